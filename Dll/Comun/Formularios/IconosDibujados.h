#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

// Small pictures of our own for buttons and tree nodes, drawn rather than shipped as files.
namespace Comun_Formularios {

// A `lado` by `lado` picture drawn by `pintar` on a transparent ground. `pintar` always draws on a
// 16 by 16 grid, scaled to the size asked for, so that one drawing serves every size.
QPixmap IconoDibujado(const std::function<void(QPainter&)>& pintar, int lado = 16);

QPixmap IconoCarpeta();
QPixmap IconoImpresora(int lado = 16);
// A globe: what goes to or comes from the Internet.
QPixmap IconoInternet(int lado = 16);
// A magnifying glass: search, show.
QPixmap IconoLupa();
// Lines from short to long beside a downward arrow: put in order.
QPixmap IconoOrden();
// The desktop theme's icon of that freedesktop name when the theme has one, else the drawn picture.
QPixmap IconoDelTema(const char* p_strNombre, const QPixmap& p_Dibujado);

} // namespace Comun_Formularios

#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

// Small pictures of our own for buttons and tree nodes, drawn rather than shipped as files.
namespace Comun_Formularios {

// A 16 by 16 picture drawn by `pintar` on a transparent ground.
QPixmap IconoDibujado(const std::function<void(QPainter&)>& pintar);

QPixmap IconoCarpeta();
QPixmap IconoImpresora();
// A globe: what goes to or comes from the Internet.
QPixmap IconoInternet();
// A magnifying glass: search, show.
QPixmap IconoLupa();
// Lines from short to long beside a downward arrow: put in order.
QPixmap IconoOrden();
// The desktop theme's icon of that freedesktop name when the theme has one, else the drawn picture.
QPixmap IconoDelTema(const char* p_strNombre, const QPixmap& p_Dibujado);

} // namespace Comun_Formularios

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

} // namespace Comun_Formularios

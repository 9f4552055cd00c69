/*
 * Draws small pictures with QPainter and returns them as pixmaps. Each picture function hands a
 * lambda to IconoDibujado, which prepares the pixmap and the painter before running it, so the
 * lambdas hold only pens, brushes and shapes. IconoDelTema takes a finished picture and gives it
 * back when the desktop theme has nothing usable.
 */
#include "Comun/Formularios/IconosDibujados.h"

#include <QIcon>
#include <QPainter>
#include <QPolygon>

namespace Comun_Formularios {

QPixmap IconoDibujado(const std::function<void(QPainter&)>& pintar, int lado)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16 grid units onto the whole side: with lado 32 a unit covers 2 pixels, so a
    // rectangle at (1, 4) starts at pixel (2, 8).
    p.scale(lado / 16.0, lado / 16.0);
    pintar(p);
    return pixmap;
}

QPixmap IconoCarpeta()
{
    return IconoDibujado([](QPainter& p) {
        p.setPen(QColor(150, 110, 0));
        p.setBrush(QColor(230, 190, 40));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
    });
}

QPixmap IconoImpresora(int lado)
{
    return IconoDibujado([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
    }, lado);
}

QPixmap IconoInternet(int lado)
{
    return IconoDibujado([](QPainter& p) {
        p.setPen(QPen(QColor(0, 70, 160), 1));
        p.setBrush(QColor(170, 210, 255));
        p.drawEllipse(1, 1, 14, 14);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(5, 1, 6, 14);
        p.drawLine(1, 8, 15, 8);
    }, lado);
}

QPixmap IconoLupa()
{
    return IconoDibujado([](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
    });
}

QPixmap IconoOrden()
{
    return IconoDibujado([](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        for (int i = 0; i < 4; ++i)
            p.drawLine(1, 2 + 4 * i, 3 + 2 * i, 2 + 4 * i);
        p.setPen(QPen(QColor(0, 70, 160), 2));
        p.drawLine(12, 1, 12, 13);
        p.setBrush(QColor(0, 70, 160));
        p.drawPolygon(QPolygon({QPoint(9, 11), QPoint(15, 11), QPoint(12, 15)}));
    });
}

QPixmap IconoDelTema(const char* p_strNombre, const QPixmap& p_Dibujado)
{
    const QString nombre = QString::fromLatin1(p_strNombre);
    if (QIcon::hasThemeIcon(nombre)) {
        const QPixmap delTema = QIcon::fromTheme(nombre).pixmap(p_Dibujado.size());
        // A theme can list an icon and still yield an empty pixmap; the drawn picture then serves.
        if (!delTema.isNull())
            return delTema;
    }
    return p_Dibujado;
}

} // namespace Comun_Formularios

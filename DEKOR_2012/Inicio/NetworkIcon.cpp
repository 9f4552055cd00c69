/*
 * Paints a 32 by 32 icon in code on a transparent background: two screens whose cables meet in a
 * common trunk.
 */
#include "Inicio/NetworkIcon.h"

#include <QPainter>

namespace DEKOR_2012_Inicio {

QPixmap NetworkIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const auto pantalla = [&p](int x, int y) {
        p.setPen(QColor(40, 40, 40));
        p.setBrush(QColor(70, 130, 200));
        p.drawRect(x, y, 12, 9);
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(x + 4, y + 10, 4, 2);
    };
    pantalla(1, 2);
    pantalla(19, 2);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // Each cable drops from the middle of its screen: 1 + 6 = 7 and 19 + 6 = 25.
    p.drawLine(7, 15, 7, 24);
    p.drawLine(25, 15, 25, 24);
    p.drawLine(7, 24, 25, 24);
    p.drawLine(16, 24, 16, 30);
    return pixmap;
}

} // namespace DEKOR_2012_Inicio

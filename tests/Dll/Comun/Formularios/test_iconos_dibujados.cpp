// The drawn pictures at the size asked for: one drawing scaled, so that a larger picture shows the
// same shape over a proportionally larger part of it, not the small drawing in its corner.
#include "Comun/Formularios/IconosDibujados.h"

#include "support/PictureButtons.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The smallest rectangle holding every pixel the picture draws.
QRect PixelesPintados(const QPixmap& dibujo)
{
    const QImage imagen = dibujo.toImage();
    QRect pintados;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (qAlpha(imagen.pixel(x, y)) > 0)
                pintados |= QRect(x, y, 1, 1);
    return pintados;
}

TEST(IconosDibujados, OneDrawingServesEverySize)
{
    const struct {
        const char* nombre;
        std::function<QPixmap(int)> dibujo;
    } casos[] = {
        {"printer", [](int lado) { return Comun_Formularios::IconoImpresora(lado); }},
        {"globe", [](int lado) { return Comun_Formularios::IconoInternet(lado); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QPixmap pequeno = c.dibujo(16), grande = c.dibujo(24);
        EXPECT_EQ(pequeno.size(), QSize(16, 16));
        EXPECT_EQ(grande.size(), QSize(24, 24));
        EXPECT_TRUE(testing_support::DrawsAPicture(QIcon(pequeno)));
        EXPECT_TRUE(testing_support::DrawsAPicture(QIcon(grande)));
        // The drawn part grows by half again, give or take the antialiased edge.
        const QRect a = PixelesPintados(pequeno), b = PixelesPintados(grande);
        EXPECT_NEAR(b.width(), a.width() * 1.5, 2.0) << a.width() << " -> " << b.width();
        EXPECT_NEAR(b.height(), a.height() * 1.5, 2.0) << a.height() << " -> " << b.height();
        EXPECT_NEAR(b.left(), a.left() * 1.5, 2.0);
        EXPECT_NEAR(b.top(), a.top() * 1.5, 2.0);
    }
    // The default is the 16-pixel picture of the other windows.
    EXPECT_EQ(Comun_Formularios::IconoImpresora().toImage(), Comun_Formularios::IconoImpresora(16).toImage());
}

} // namespace

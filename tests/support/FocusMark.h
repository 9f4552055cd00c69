#pragma once
// Whether a control shows that it has the focus, as a user sees it: its picture with the focus and its
// picture once the focus left it differ in pixels that stand out (by more than a quarter of the scale
// in a colour), not in a shade that only the colour of a highlight changes by.
//     const QImage con = testing_support::Picture(grid);   // with the focus
//     ... the focus goes elsewhere ...
//     EXPECT_GE(testing_support::FocusMarkPixels(con, testing_support::Picture(grid)), 20);
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

// The control as it draws itself now.
inline QImage Picture(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels in which two pictures of one control differ by more than a quarter of the scale in a
// colour; the pictures are compared where both have pixels.
inline int FocusMarkPixels(const QImage& with, const QImage& without)
{
    int count = 0;
    const int w = std::min(with.width(), without.width()), h = std::min(with.height(), without.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > 64)
                ++count;
        }
    return count;
}

} // namespace testing_support

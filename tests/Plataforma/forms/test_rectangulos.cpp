// The shape control and the frame without border: what they draw, their properties by name, and a
// loaded shape element that takes the look of the first.
#include "forms/Forms.h"
#include "support/ErrorNumber.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using testing_support::errorOf;

namespace {

// The widget as drawn, with its background filled white first so that a transparent part shows it.
QImage Drawn(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    // The flags leave out DrawWindowBackground, so render() does not fill the widget's own
    // background first. Where the control paints nothing, the white fill stays and can be told
    // from a painted colour.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

TEST(Shape, ARectangleWithItsBorderAndAnOpaqueOrTransparentInside)
{
    forms::Form f(QStringLiteral("F_RECTANGULO"));
    auto* s = f.Add<forms::Shape>(QStringLiteral("shaRectangulo"), 0);
    s->Move(150, 150, 1500, 750);
    // The defaults: transparent inside, the window text colour for the border.
    EXPECT_EQ(s->Get(QStringLiteral("BackStyle")).toInt(), forms::vbTransparent);
    EXPECT_EQ(s->Get(QStringLiteral("BorderColor")).toLongLong(), forms::vbWindowText);
    // A grey with three equal parts reads the same in BGR and RGB order; the yellow below is what
    // shows that the parts are swapped.
    s->Set(QStringLiteral("BorderColor"), 0x808080);
    s->Set(QStringLiteral("BackColor"), 0xC0FFFF); // &H00BBGGRR: a pale yellow
    QImage img = Drawn(s->Widget());
    // Move takes twips, 15 to a pixel here: 1500 by 750 becomes 100 by 50. The test stops on
    // another size, because the pixels read below are placed by it.
    ASSERT_EQ(img.size(), QSize(100, 50));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixelColor(99, 49), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixelColor(50, 25), QColor(Qt::white)) << "transparent: what lies under it shows";
    s->Set(QStringLiteral("BackStyle"), forms::vbOpaque);
    img = Drawn(s->Widget());
    // 0xC0FFFF holds blue C0, green FF and red FF, so QColor gets FF, FF, C0. Going opaque must
    // fill the inside without covering the border, hence the second look at the left edge.
    EXPECT_EQ(img.pixelColor(50, 25), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(img.pixelColor(0, 25), QColor(0x80, 0x80, 0x80));

    // A refused value must leave the property as it was, so the style is read again after the
    // error.
    EXPECT_EQ(errorOf([&] { s->Set(QStringLiteral("BackStyle"), 2); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(s->BackStyle(), forms::vbOpaque);
    // A shape has no caption, takes no focus and no clicks.
    EXPECT_EQ(errorOf([&] { s->Set(QStringLiteral("Caption"), "x"); }), vb::errNoSuchProperty);
    EXPECT_FALSE(s->HasProperty(QStringLiteral("TabIndex")));
    EXPECT_TRUE(s->Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(s->Widget()->focusPolicy(), Qt::NoFocus);
}

TEST(Shape, LiesBeneathTheControlsOfItsContainerAndLoadedElementsCopyItsLook)
{
    forms::Form f(QStringLiteral("F_RECTANGULO"));
    auto* lbl = f.Add<forms::Label>(QStringLiteral("lblEntidad"), 0);
    auto* s = f.Add<forms::Shape>(QStringLiteral("shaRectangulo"), 0);
    s->Move(0, 0, 3000, 1500);
    s->SetBackStyle(forms::vbOpaque);
    s->SetBackColor(0xC0FFFF);
    s->SetBorderColor(0x808080);
    const QObjectList hijos = f.Client()->children();
    // A widget's children are listed in stacking order, the lowest first. The label was added
    // before the shape, so the order of creation alone would put the shape on top; a lower index
    // shows that the shape was moved beneath.
    EXPECT_LT(hijos.indexOf(s->Widget()), hijos.indexOf(lbl->Widget())) << "the label is drawn over the shape";

    // The cast throws if the loaded element is not a Shape. The new element starts hidden and
    // takes its size, style and colours from element 0.
    auto& otro = dynamic_cast<forms::Shape&>(f.LoadControl(QStringLiteral("shaRectangulo"), 1));
    EXPECT_FALSE(otro.Visible());
    EXPECT_EQ(otro.Width(), 3000);
    EXPECT_EQ(otro.BackStyle(), forms::vbOpaque);
    EXPECT_EQ(otro.BackColor(), 0xC0FFFF);
    EXPECT_EQ(otro.BorderColor(), 0x808080);
    f.UnloadControl(QStringLiteral("shaRectangulo"), 1);
    // Unloading element 1 must leave element 0 in the array.
    EXPECT_EQ(f.ControlArray(QStringLiteral("shaRectangulo")).size(), 1);
}

TEST(Frame, WithoutBorderOnlyItsBackgroundIsDrawn)
{
    forms::Form f(QStringLiteral("F_MARCO"));
    auto* fra = f.Add<forms::Frame>(QStringLiteral("Fra"), 0);
    fra->Move(0, 0, 1500, 1500);
    fra->SetBackColor(0xE0E0E0);
    EXPECT_EQ(fra->BorderStyle(), 1);
    const QColor fondo(0xE0, 0xE0, 0xE0);
    // Counts the pixels that differ from the background colour; each comparison adds 1 or 0. It
    // draws the frame anew at each call, so the same count serves before and after the border is
    // removed.
    auto pintados = [&] {
        const QImage img = Drawn(fra->Widget());
        int otros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                otros += img.pixelColor(x, y) != fondo;
        return otros;
    };
    EXPECT_GT(pintados(), 0) << "a frame with a border draws it";
    fra->Set(QStringLiteral("BorderStyle"), 0);
    EXPECT_EQ(pintados(), 0);
    // BorderStyle 2 is refused, and the frame keeps the 0 set before it.
    EXPECT_EQ(errorOf([&] { fra->Set(QStringLiteral("BorderStyle"), 2); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(fra->BorderStyle(), 0);
}

TEST(Label, UnderlinedFontByName)
{
    forms::Form f(QStringLiteral("F_ETIQUETA"));
    auto* lbl = f.Add<forms::Label>(QStringLiteral("lbl"), 3);
    EXPECT_FALSE(lbl->Get(QStringLiteral("FontUnderline")).toBool());
    lbl->Set(QStringLiteral("FontUnderline"), true);
    EXPECT_TRUE(lbl->Font().underline());
    // The name in small letters must find the same property: names are matched without regard to
    // case.
    EXPECT_TRUE(lbl->Get(QStringLiteral("fontunderline")).toBool());
}

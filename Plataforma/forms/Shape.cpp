/*
 * Draws a rectangle with a border and an optional fill on a Qt widget of its own. The settings
 * live in the widget, not in the control: a setter writes the field and asks for a repaint, and
 * paintEvent() reads the fields when Qt paints. Colours stay as VB values and are converted at
 * each painting.
 */
#include "forms/Shape.h"

#include "forms/FormErrors.h"

#include <QFrame>
#include <QPainter>

namespace forms {

// Paints the rectangle; it keeps the shape's settings, so that it never reads the control. It is a
// box frame, as what looks at the window sees it (the rule of its border), painted its own way.
class ShapeWidget : public QFrame {
public:
    explicit ShapeWidget(QWidget* parent) : QFrame(parent)
    {
        setFrameShape(QFrame::Box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    int backStyle = vbTransparent;
    qint64 backColor = vbWindowBackground;
    qint64 borderColor = vbWindowText;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (width() <= 0 || height() <= 0)
            return;
        QPainter p(this);
        if (backStyle == vbOpaque)
            p.fillRect(rect(), ColorFromVB(backColor));
        p.setPen(ColorFromVB(borderColor));
        p.setBrush(Qt::NoBrush);
        // The one-pixel pen draws the right and bottom lines at the width and height given, so one
        // is taken off to keep them inside: a widget 100 wide has its right line at x 99.
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

Shape::Shape(const ControlInit& init) : WidgetControl(init, new ShapeWidget(init.container))
{
    // This puts it beneath the siblings that exist now; those made later are stacked above it by
    // Qt.
    Widget()->lower();
    DefineProperty(QStringLiteral("BackStyle"), &Shape::BackStyle, &Shape::SetBackStyle);
    DefineProperty(QStringLiteral("BackColor"), &Shape::BackColor, &Shape::SetBackColor);
    DefineProperty(QStringLiteral("BorderColor"), &Shape::BorderColor, &Shape::SetBorderColor);
}

ShapeWidget* Shape::widget() const
{
    return static_cast<ShapeWidget*>(Widget());
}

int Shape::BackStyle() const
{
    // Without a widget, the getters answer the same values that a new ShapeWidget starts with.
    return widget() ? widget()->backStyle : vbTransparent;
}

void Shape::SetBackStyle(int style)
{
    if (style != vbTransparent && style != vbOpaque)
        RaiseError(errInvalidPropertyValue, QStringLiteral("BackStyle"));
    if (ShapeWidget* w = widget()) {
        w->backStyle = style;
        w->update();
    }
}

qint64 Shape::BackColor() const
{
    return widget() ? widget()->backColor : vbWindowBackground;
}

void Shape::SetBackColor(qint64 vbColor)
{
    if (ShapeWidget* w = widget()) {
        w->backColor = vbColor;
        w->update();
    }
}

qint64 Shape::BorderColor() const
{
    return widget() ? widget()->borderColor : vbWindowText;
}

void Shape::SetBorderColor(qint64 vbColor)
{
    if (ShapeWidget* w = widget()) {
        w->borderColor = vbColor;
        w->update();
    }
}

} // namespace forms

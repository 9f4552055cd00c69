#pragma once
// The shape control as the windows use it: a rectangle drawn with a border of one pixel in
// BorderColor and, when BackStyle is 1 (opaque), filled with BackColor; BackStyle 0 (transparent)
// shows what lies under it. It takes no mouse clicks and no focus, and it lies beneath the other
// controls of its container, as a graphical control does.
#include "forms/Control.h"

namespace forms {

// BackStyle.
enum BackStyleConstants : int { vbTransparent = 0, vbOpaque = 1 };

class ShapeWidget;

class Shape : public WidgetControl {
    Q_OBJECT
public:
    explicit Shape(const ControlInit& init);

    int BackStyle() const;
    // 0 or 1; any other value is error 380.
    void SetBackStyle(int style);
    qint64 BackColor() const;
    void SetBackColor(qint64 vbColor);
    qint64 BorderColor() const;
    void SetBorderColor(qint64 vbColor);

private:
    ShapeWidget* widget() const;
};

} // namespace forms

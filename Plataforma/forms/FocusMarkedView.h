#pragma once
// What the views that show where the focus is share: the dotted frame they draw round the current
// cell or row while they have the focus, in the colour of its text so that it stands out on a
// highlighted one too (the style's own mark is too faint to be seen there), and a repaint whenever the
// focus comes or goes or the current cell moves. Header only, private to the library.
#include <QFocusEvent>
#include <QModelIndex>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>

namespace forms {

template <class View>
class FocusMarkedView : public View {
public:
    using View::View;

protected:
    // The dotted frame on `rect` of the viewport; `highlighted`: drawn over a highlighted cell or row.
    void DrawFocusMark(const QRect& rect, bool highlighted)
    {
        QPainter painter(this->viewport());
        painter.setPen(
            QPen(this->palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        View::focusInEvent(e);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        View::focusOutEvent(e);
        this->viewport()->update();
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        View::currentChanged(current, previous);
        this->viewport()->update();
    }
};

} // namespace forms

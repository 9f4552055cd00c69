#pragma once
// A tree widget that shows it has the focus when no item of it can: empty, or with no current item,
// it draws the focus frame round its viewport (an empty tree would otherwise show nothing focused).
// The tree view and the list view build their controls on it. Header only, private to the library.
#include <QFocusEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTreeWidget>

namespace forms {

class FocusMarkedTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QTreeWidget::paintEvent(e);
        if (!hasFocus() || currentItem())
            return;
        QStylePainter painter(viewport());
        QStyleOptionFocusRect option;
        option.initFrom(viewport());
        option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(QPalette::Base);
        // The style draws a focus frame only where the focus is to be seen.
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QTreeWidget::focusInEvent(e);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QTreeWidget::focusOutEvent(e);
        viewport()->update();
    }
};

} // namespace forms

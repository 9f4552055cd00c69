#pragma once
// A tree widget that shows where the focus is while it has it: a dotted frame round its current row,
// in the colour of the row's text so that it stands out on a highlighted row too (the style's own mark
// is too faint to be seen there); empty, or with no current row shown, the focus frame round its
// viewport (an empty tree would otherwise show nothing focused). In a list that selects several rows,
// Space selects the current row or clears it, as Ctrl and a click do: a row reached with Tab, whose
// arrival selects nothing, is chosen with the keys alone. The tree view and the list view build their
// controls on it (the frame and its repaints are `FocusMarkedView`'s). Header only, private to the library.
#include "forms/FocusMarkedView.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTreeWidget>

namespace forms {

class FocusMarkedTree : public FocusMarkedView<QTreeWidget> {
public:
    using FocusMarkedView::FocusMarkedView;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QTreeWidget::paintEvent(e);
        if (!hasFocus())
            return;
        if (currentItem()) {
            QRect fila = visualRect(currentIndex());
            if (allColumnsShowFocus() || selectionBehavior() == SelectRows)
                fila = QRect(viewport()->rect().left(), fila.top(), viewport()->width(), fila.height());
            fila = fila.intersected(viewport()->rect());
            if (fila.height() >= 3) {
                DrawFocusMark(fila.adjusted(1, 0, -2, -1), currentItem()->isSelected());
                return;
            }
        }
        QStylePainter painter(viewport());
        QStyleOptionFocusRect option;
        option.initFrom(viewport());
        option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(QPalette::Base);
        // The style draws a focus frame only where the focus is to be seen.
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool varias = selectionMode() == ExtendedSelection || selectionMode() == MultiSelection;
        if (varias && e->key() == Qt::Key_Space && !(e->modifiers() & ~Qt::KeypadModifier) && currentIndex().isValid() &&
            selectionModel()) {
            selectionModel()->select(currentIndex(), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            e->accept();
            return;
        }
        QTreeWidget::keyPressEvent(e);
    }
};

} // namespace forms

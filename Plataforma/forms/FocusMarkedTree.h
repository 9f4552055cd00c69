#pragma once
// A tree widget that shows where the focus is while it has it: a dotted frame round its current row,
// in the colour of the row's text so that it stands out on a highlighted row too (the style's own mark
// is too faint to be seen there); empty, or with no current row shown, the focus frame round its
// viewport (an empty tree would otherwise show nothing focused). In a list that selects several rows,
// Space selects the current row or clears it, as Ctrl and a click do: a row reached with Tab, whose
// arrival selects nothing, is chosen with the keys alone. The tree view and the list view build their
// controls on it. Header only, private to the library.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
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
        if (!hasFocus())
            return;
        if (currentItem()) {
            QRect fila = visualRect(currentIndex());
            if (allColumnsShowFocus() || selectionBehavior() == SelectRows)
                fila = QRect(viewport()->rect().left(), fila.top(), viewport()->width(), fila.height());
            fila = fila.intersected(viewport()->rect());
            if (fila.height() >= 3) {
                QPainter painter(viewport());
                const bool resaltada = currentItem()->isSelected();
                painter.setPen(QPen(palette().color(resaltada ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(fila.adjusted(1, 0, -2, -1));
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
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTreeWidget::currentChanged(current, previous);
        viewport()->update();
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

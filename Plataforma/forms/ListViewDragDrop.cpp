// Dragging a list view's row out as its text, and text dropped on a list view (OLEDragDrop).
#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "forms/ListView.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

namespace forms {

namespace {

// Packs the modifiers into one bit mask: Shift is 1, Control 2 and Alt 4, so Control with Alt
// gives 6.
int ShiftOf(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// A mask as well, so the middle button is 4 rather than 3; left and right held together give 3.
int ButtonOf(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

} // namespace

// Watches the view's viewport: a left-button press on a row followed by a move beyond the drag
// distance starts the drag; drops of text are raised as OLEDragDrop.
class ListView::DragDrop : public QObject {
public:
    explicit DragDrop(ListView* view) : QObject(view), m_view(view)
    {
        // Qt sends an item view's mouse and drop events to its viewport, so a filter on the tree
        // itself would miss them.
        view->Tree()->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        (void)watched;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            // A negative x means that no drag is armed; a press of another button disarms one.
            m_pressed = m->button() == Qt::LeftButton ? m->position().toPoint() : QPoint(-1, -1);
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m_view->m_oleDragMode != 1 || !(m->buttons() & Qt::LeftButton) || m_pressed.x() < 0)
                break;
            if ((m->position().toPoint() - m_pressed).manhattanLength() < QApplication::startDragDistance())
                break;
            // The row is the one under the press, not under the pointer now. The press is cleared
            // before exec, which runs its own event loop, so later moves cannot start a second
            // drag.
            QTreeWidgetItem* row = m_view->Tree()->itemAt(m_pressed);
            m_pressed = QPoint(-1, -1);
            if (ListItem* item = m_view->itemOf(row)) {
                auto* drag = new QDrag(m_view->Tree());
                drag->setMimeData(DragData(*item));
                drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
                return true;
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Qt derives the enter and move events from QDropEvent, so one cast serves both.
            // Without acceptance here no Drop would follow.
            auto* d = static_cast<QDropEvent*>(event);
            if (m_view->m_oleDropMode == 1 && d->mimeData() && d->mimeData()->hasText()) {
                d->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(event);
            if (m_view->m_oleDropMode != 1 || !d->mimeData() || !d->mimeData()->hasText())
                break;
            // The point in twips of the control, as HitTest takes it.
            const QPoint p = m_view->Tree()->viewport()->mapTo(m_view->Tree(), d->position().toPoint());
            int effect = d->dropAction() == Qt::MoveAction ? 2 : 1;
            emit m_view->OLEDragDrop(d->mimeData()->text(), effect, ButtonOf(d->buttons()), ShiftOf(d->modifiers()),
                                     float(ToTwips(p.x())), float(ToTwips(p.y())));
            // The effect is read back after the signal: 2 moves, 0 ignores and other values copy.
            // accept() keeps this action, where acceptProposedAction() would put the proposed one
            // back.
            d->setDropAction(effect == 2 ? Qt::MoveAction : effect == 0 ? Qt::IgnoreAction : Qt::CopyAction);
            d->accept();
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    ListView* m_view;
    QPoint m_pressed{-1, -1};
};

QMimeData* ListView::DragData(const ListItem& item)
{
    // The caller owns the result; QDrag::setMimeData takes it over.
    auto* data = new QMimeData;
    data->setText(item.Text());
    return data;
}

void ListView::SetOLEDragMode(int mode)
{
    if (mode != 0 && mode != 1)
        RaiseError(errInvalidPropertyValue);
    m_oleDragMode = mode;
    // Made once and kept when the mode returns to 0, since the filter reads both modes at each
    // event.
    if (mode == 1 && !m_dragDrop)
        m_dragDrop = new DragDrop(this);
}

void ListView::SetOLEDropMode(int mode)
{
    if (mode != 0 && mode != 1)
        RaiseError(errInvalidPropertyValue);
    m_oleDropMode = mode;
    // Until the viewport accepts drops, Qt delivers no drag events for the filter to see.
    m_tree->viewport()->setAcceptDrops(mode == 1);
    if (mode == 1 && !m_dragDrop)
        m_dragDrop = new DragDrop(this);
}

} // namespace forms

// A form's popup menu, and list views that drag their rows out as text and take text dropped on them.
#include "forms/Forms.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace forms::kind;

// The three views differ only in their modes: lvA drags and takes drops, lvB only takes drops, lvC
// does neither. The menu's separator takes index 1 of the array, so "Dos" reports index 2.
constexpr forms::ControlDef kControles[] = {
    {"lvA", -1, ListView, {}, {120, 120, 2400, 2400}, {{"OLEDragMode", 1}, {"OLEDropMode", 1}}},
    {"lvB", -1, ListView, {}, {2640, 120, 2400, 2400}, {{"OLEDropMode", 1}}},
    {"lvC", -1, ListView, {}, {5160, 120, 1200, 2400}},
    {"mnu", -1, Menu, {}, {}, {{"Caption", "mnu"}, {"Visible", false}}},
    {"mnuItem", 0, Menu, {"mnu"}, {}, {{"Caption", "Uno"}}},
    {"mnuItem", 1, Menu, {"mnu"}, {}, {{"Caption", "-"}}},
    {"mnuItem", 2, Menu, {"mnu"}, {}, {{"Caption", "Dos"}}},
};

// Records what its controls raise, so the tests can compare whole lists: elecciones takes the
// index of each menu item clicked, caidas one entry for each drop.
class F_ARRASTRE : public forms::Form {
public:
    F_ARRASTRE() : Form(QStringLiteral("F_ARRASTRE"))
    {
        SetClientSize(6500, 2700);
        Build(kControles);
        On("mnuItem_Click", &F_ARRASTRE::mnuItem_Click);
        for (const char* nombre : {"lvA", "lvB", "lvC"}) {
            auto& lv = Lista(nombre);
            lv.Columns().Add(QString(), QStringLiteral("Nombre"), 2000);
            for (const char* t : {"Uno", "Dos", "Tres"})
                lv.Items().Add(-1, QString(), QString::fromUtf8(t));
            // Capturing lv by reference binds to the control itself and not to the loop's
            // variable, so the handler stays valid after this step of the loop ends.
            QObject::connect(&lv, &forms::ListView::OLEDragDrop,
                             [this, &lv](const QString& Data, int& Effect, int, int, float X, float Y) {
                                 // HitTest gives null where no row lies, which is recorded as "-".
                                 // Text "Cuatro" dropped on the third row of lvB gives
                                 // "lvB:Cuatro>Tres".
                                 forms::ListItem* debajo = lv.HitTest(int(X), int(Y));
                                 caidas << lv.Name() + QLatin1Char(':') + Data + QLatin1Char('>') +
                                               (debajo ? debajo->Text() : QStringLiteral("-"));
                                 Effect = 1;
                             });
        }
    }
    forms::ListView& Lista(const char* nombre) const { return CtlAs<forms::ListView>(QString::fromUtf8(nombre)); }

    QStringList elecciones;
    QStringList caidas;

private:
    void mnuItem_Click(int Index) { elecciones << QString::number(Index); }
};

// Where a row of a list view is, in its window.
QPoint EnVentana(forms::ListView& lv, int fila)
{
    QTreeWidget* t = lv.Tree();
    // fila counts from 1 like the list items, topLevelItem from 0. The point is mapped from the
    // viewport to the window because Soltar sends its events to the window.
    return t->viewport()->mapTo(t->window(), t->visualItemRect(t->topLevelItem(fila - 1)).center());
}

// Plays a drag arriving from outside: the events go to the native window, so Qt itself looks for
// the widget under the point and respects whether it accepts drops. The enter event has to come
// first, since Qt hands the drop to the widget that accepted the drag.
void Soltar(forms::ListView& lv, QMimeData& datos, int fila)
{
    QWindow* ventana = lv.Tree()->window()->windowHandle();
    const QPoint p = EnVentana(lv, fila);
    QDragEnterEvent entrada(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana, &entrada);
    QDropEvent caida(QPointF(p), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana, &caida);
}

TEST(PopupMenu, ReturnsOnceAnItemIsChosenOrTheMenuIsClosed)
{
    F_ARRASTRE f;
    f.Show();
    EXPECT_FALSE(f.CtlAs<forms::Menu>(QStringLiteral("mnu")).Visible());
    QPoint donde;
    // Queued before the call because PopupMenu returns only once the menu has closed; the timer
    // fires while the menu is open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        donde = menu->pos();
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Dos"))
                a->trigger();
        // trigger() runs the action without closing the popup, so the menu is closed here to let
        // PopupMenu return.
        menu->close();
    });
    f.PopupMenu(f.CtlAs<forms::Menu>(QStringLiteral("mnu")));
    EXPECT_EQ(f.elecciones, QStringList({"2"})); // the item's Click ran before the return
    // The menu opens near the mouse pointer; 40 pixels of slack cover its frame and any shift.
    EXPECT_LE((donde - QCursor::pos()).manhattanLength(), 40);

    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    f.PopupMenu(f.CtlAs<forms::Menu>(QStringLiteral("mnu")));
    // Still the single entry of the first round: closing with Escape chooses nothing.
    EXPECT_EQ(f.elecciones, QStringList({"2"}));
    EXPECT_FALSE(QApplication::activePopupWidget());
}

TEST(ListViewDrop, TextDroppedRaisesOLEDragDropWithThePointOverTheRow)
{
    F_ARRASTRE f;
    f.Show();
    QMimeData texto;
    texto.setText(QStringLiteral("Cuatro"));
    Soltar(f.Lista("lvB"), texto, 3);
    Soltar(f.Lista("lvA"), texto, 1);
    // Only views with OLEDropMode 1 take drops, and only of text.
    Soltar(f.Lista("lvC"), texto, 2);
    QMimeData imagen;
    imagen.setImageData(QImage(4, 4, QImage::Format_RGB32));
    Soltar(f.Lista("lvB"), imagen, 2);
    // Four drops leave two entries, in the order they were made: the one on lvC and the image add
    // nothing, not even an entry with "-".
    EXPECT_EQ(f.caidas, QStringList({"lvB:Cuatro>Tres", "lvA:Cuatro>Uno"}));
    EXPECT_THROW(f.Lista("lvC").SetOLEDropMode(2), std::exception);
}

TEST(ListViewDrag, ARowDraggedOutCarriesItsText)
{
    F_ARRASTRE f;
    f.Show();
    // DragData hands over an object the caller must free, hence the unique_ptr. Item counts from
    // 1, so 2 is "Dos".
    std::unique_ptr<QMimeData> datos(forms::ListView::DragData(*f.Lista("lvA").Items().Item(2)));
    EXPECT_EQ(datos->text(), QStringLiteral("Dos"));

    // A press on row 2 and a move beyond the drag distance start a drag of that row's text (the
    // platform of the tests ends every drag at once, so the drop side is checked above).
    QWidget* origen = f.Lista("lvA").Tree()->viewport();
    const QPoint inicio = f.Lista("lvA").Tree()->visualItemRect(f.Lista("lvA").Tree()->topLevelItem(1)).center();
    QTest::mousePress(origen, Qt::LeftButton, Qt::NoModifier, inicio);
    // One pixel is less than the drag distance, so the press still counts as a click. The held
    // button is given in the buttons state, as a move has no button of its own.
    QMouseEvent poco(QEvent::MouseMove, QPointF(inicio + QPoint(1, 0)), origen->mapToGlobal(QPointF(inicio)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(origen, &poco);
    EXPECT_FALSE(f.Lista("lvA").Tree()->findChild<QDrag*>());
    QMouseEvent mover(QEvent::MouseMove, QPointF(inicio + QPoint(30, 0)),
                      origen->mapToGlobal(QPointF(inicio + QPoint(30, 0))), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(origen, &mover);
    // A QDrag is a child of the source it was made with, so one found under the tree shows that a
    // drag began.
    auto* arrastre = f.Lista("lvA").Tree()->findChild<QDrag*>();
    ASSERT_TRUE(arrastre);
    EXPECT_EQ(arrastre->mimeData()->text(), QStringLiteral("Dos"));

    // A view without OLEDragMode 1 starts none.
    QWidget* otro = f.Lista("lvB").Tree()->viewport();
    QTest::mousePress(otro, Qt::LeftButton, Qt::NoModifier, inicio);
    // The move made for lvA serves again: its local position is the same 30 pixels from the press,
    // enough to start a drag there, so only the drag mode can explain that none starts here.
    QApplication::sendEvent(otro, &mover);
    EXPECT_FALSE(f.Lista("lvB").Tree()->findChild<QDrag*>());
    QTest::mouseRelease(otro, Qt::LeftButton, Qt::NoModifier, inicio);
}

} // namespace

// Windows built from their control tables: the build, the check of a built window against its table,
// handlers wired by their names, and the tab order the table gives.
#include "F_MUESTRA.h"
#include "support/ErrorNumber.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using testing_support::errorOf;
using testing_support::MatchesTable;
using testing_support::MessageRecorder;

namespace {

using namespace forms::kind;

// A form built from any table.
class F_TABLA : public forms::Form {
public:
    // Build runs inside the constructor, so an error in the table leaves it as an exception and no
    // form comes to exist. buildError relies on this.
    explicit F_TABLA(forms::ControlTable table) : Form(QStringLiteral("F_TABLA")) { Build(table); }
};

// The error a table raises when a form is built from it, with its description.
struct BuildError {
    // Stays 0, with an empty description, when the form is built without an error.
    int number = 0;
    QString description;
};
BuildError buildError(forms::ControlTable table)
{
    // The form is gone again when the block ends. An exception of another type than
    // vb::RuntimeError is not caught here and fails the test that called.
    try {
        F_TABLA f(table);
    } catch (const vb::RuntimeError& e) {
        return {e.Number(), e.Description()};
    }
    return {};
}

} // namespace

TEST(TablaControles, SampleFormIsBuiltAsItsTableSays)
{
    F_MUESTRA f;
    EXPECT_TRUE(MatchesTable(f, F_MUESTRA::Controles));
    // What the table set shows on the widgets.
    auto& fra = f.CtlAs<forms::Frame>(QStringLiteral("fraTipo"));
    auto& opt = f.CtlAs<forms::OptionButton>(QStringLiteral("opt"), 1);
    EXPECT_EQ(opt.Container(), &fra);
    // The container has to hold on both levels: Container() gives the frame control, and the Qt
    // widget must also be a child of the frame's widget.
    EXPECT_EQ(opt.Widget()->parentWidget(), fra.Widget());
    // In pixels and relative to the frame, since the frame is the parent widget, not to the
    // window.
    EXPECT_EQ(opt.Widget()->geometry(), QRect(8, 36, 133, 17));
    EXPECT_EQ(opt.Caption(), QStringLiteral("&Jurídica"));
    auto& cbo = f.CtlAs<forms::ComboBox>(QStringLiteral("cboPais"));
    EXPECT_FALSE(cbo.Combo()->isEditable()); // Style 2, a design-time property
    // The build may set Style, but once the form is built the same property refuses to be set,
    // even by a valid value.
    EXPECT_EQ(errorOf([&] { cbo.Set(QStringLiteral("Style"), 0); }), forms::errReadOnlyProperty);
    EXPECT_TRUE(f.cmd(0)->Default());
    EXPECT_EQ(f.txt(3)->Get(QStringLiteral("BackColor")).toLongLong(), forms::vbButtonFace);
}

namespace {

// Entries that tables are changed with (tables live in static storage, as a window's do).
constexpr forms::ControlDef kCmdAyuda = {"cmdAyuda", -1, CommandButton, {}, {5400, 3600, 500, 375}};
// The fields are name, index, kind, container, place (left, top, width, height in twips) and the
// properties by name. An index of -1 is a control outside any array; this one is an element, so
// messages write it as txt(4).
constexpr forms::ControlDef kTxt4 = {"txt", 4, TextBox, {}, {1500, 2100, 3000, 315}};
// A label has no Text. The check must report that the property cannot be read and not let the
// error escape.
constexpr forms::ControlDef kTituloConTexto = {"lblTitulo", -1, Label, {}, {120, 60, 5000, 255}, {{"Text", "Datos"}}};

// MaxLength comes first and is valid, so the error has to name the second property and not just
// the control.
constexpr forms::ControlDef kPropiedadQueNoTiene[] = {
    {"txtNombre", -1, TextBox, {}, {120, 120, 2000, 315}, {{"MaxLength", 10}, {"Caption", "Nombre"}}}};
// Element 0 is valid and element 1 is not, which shows that the description carries the index:
// lbl(1).
constexpr forms::ControlDef kPropiedadDeUnElemento[] = {{"lbl", 0, Label, {}, {120, 120, 2000, 255}},
                                                        {"lbl", 1, Label, {}, {120, 420, 2000, 255}, {{"Text", "x"}}}};
// A timer has no place on the form; a table leaves its place empty, as the one of F_EVENTOS does
// for tmrAviso.
constexpr forms::ControlDef kLugarDeUnTemporizador[] = {{"tmrEspera", -1, Timer, {}, {120, 120, 480, 480}}};
constexpr forms::ControlDef kSoloLectura[] = {
    {"lstPaises", -1, ListBox, {}, {120, 120, 2000, 900}, {{"ListCount", 3}}}};
// MaxLength needs a number and "diez" cannot be converted to one, so the build ends in a type
// mismatch.
constexpr forms::ControlDef kTipoErroneo[] = {
    {"txtImporte", -1, TextBox, {}, {120, 120, 2000, 315}, {{"MaxLength", "diez"}}}};
// Entries are made in order, so a container has to stand before the controls that name it. Here
// the option button asks for a frame that does not exist yet.
constexpr forms::ControlDef kContenedorPosterior[] = {
    {"optSi", -1, OptionButton, {"fraRespuesta"}, {120, 240, 900, 255}},
    {"fraRespuesta", -1, Frame, {}, {120, 120, 2000, 900}}};
// Entries whose tab order runs against the order they are made in.
constexpr forms::ControlDef kOrdenInverso[] = {
    {"txtTercero", -1, TextBox, {}, {120, 120, 1200, 315}, {{"TabIndex", 2}}},
    {"txtSegundo", -1, TextBox, {}, {120, 540, 1200, 315}, {{"TabIndex", 1}}},
    {"txtPrimero", -1, TextBox, {}, {120, 960, 1200, 315}, {{"TabIndex", 0}}},
};
// Both entries have index -1, so the second is not another element of an array but the same
// control again.
constexpr forms::ControlDef kNombreRepetido[] = {{"cmdAceptar", -1, CommandButton, {}, {120, 120, 1200, 375}},
                                                 {"cmdAceptar", -1, CommandButton, {}, {120, 600, 1200, 375}}};

} // namespace

TEST(TablaControles, CheckNamesTheControlOfEachDifference)
{
    struct Case {
        const char* what;
        // Either function may be left empty, and is then not called: a case changes the form or
        // the table, and the other side stays as built.
        std::function<void(F_MUESTRA&)> change;                     // on the built form
        std::function<void(std::vector<forms::ControlDef>&)> table; // on the table it is checked against
        QStringList differences;
    };
    // The table changes go by position: t[0] is lblTitulo, t[2] is txt(1) and t[7] is opt(0). An
    // entry added to F_MUESTRA's table before them shifts these numbers. One change can give two
    // differences: moving cboPais from 5 to 6 pushes chkActivo from 6 to 5, while a Move that
    // keeps top and width reports left and height alone.
    const Case cases[] = {
        {"a control missing from the form",
         {},
         [](auto& t) { t.push_back(kCmdAyuda); },
         {QStringLiteral("cmdAyuda: missing from the form")}},
        {"an array element missing from the form",
         {},
         [](auto& t) { t.push_back(kTxt4); },
         {QStringLiteral("txt(4): missing from the form")}},
        {"a control the table lacks",
         [](F_MUESTRA& f) { f.Add<forms::PictureBox>(QStringLiteral("picLogo")); },
         {},
         {QStringLiteral("picLogo: not in the table")}},
        {"a property",
         [](F_MUESTRA& f) { f.cmd(0)->SetCaption(QStringLiteral("&Sí")); },
         {},
         {QStringLiteral("cmd(0): Caption is \"&Sí\", the table says \"&Aceptar\"")}},
        {"a boolean property",
         [](F_MUESTRA& f) { f.cmd(1)->SetCancel(false); },
         {},
         {QStringLiteral("cmd(1): Cancel is False, the table says True")}},
        {"a place and a size",
         [](F_MUESTRA& f) { f.txt(2)->Move(1515, 1260, 3000, 330); },
         {},
         {QStringLiteral("txt(2): Left is 1515, the table says 1500"),
          QStringLiteral("txt(2): Height is 330, the table says 315")}},
        {"the tab order",
         [](F_MUESTRA& f) { f.Ctl(QStringLiteral("cboPais")).Set(QStringLiteral("TabIndex"), 6); },
         {},
         {QStringLiteral("chkActivo: TabIndex is 5, the table says 6"),
          QStringLiteral("cboPais: TabIndex is 6, the table says 5")}},
        {"the kind",
         {},
         [](auto& t) { t[2].kind = Label; },
         {QStringLiteral("txt(1): is a TextBox, the table says Label")}},
        {"the container",
         {},
         [](auto& t) { t[7].container = {}; },
         {QStringLiteral("opt(0): is in fraTipo, the table says the form")}},
        {"a property the control lacks",
         {},
         [](auto& t) { t[0] = kTituloConTexto; },
         {QStringLiteral("lblTitulo: Text cannot be read (438: El objeto no acepta esta propiedad o método)")}},
    };
    // A new form for each case, so that one case's change does not show up as a difference in the
    // next.
    for (const Case& c : cases) {
        F_MUESTRA f;
        if (c.change)
            c.change(f);
        // A copy, because the sample's own table is shared by the other tests and must not change.
        std::vector<forms::ControlDef> table(F_MUESTRA::Controles.begin(), F_MUESTRA::Controles.end());
        if (c.table)
            c.table(table);
        // The whole list is compared, so an extra difference, or the same ones in another order,
        // fails the case too.
        EXPECT_EQ(forms::CompareWithTable(f, table), c.differences) << c.what;
    }
}

TEST(TablaControles, TabIndexesHoldWhateverTheOrderOfTheEntries)
{
    // An index set as soon as its control is made would go wrong here. With one control on the
    // form, txtTercero's 2 would be cut to 0; txtSegundo would take 1; then txtPrimero's 0 would
    // push them to 1 and 2, leaving the last two swapped. The indexes have to hold once all the
    // controls exist.
    F_TABLA f(kOrdenInverso);
    EXPECT_TRUE(MatchesTable(f, kOrdenInverso));
}

TEST(TablaControles, BuildFailsOnWhatTheControlCannotTake)
{
    struct Case {
        const char* what;
        forms::ControlTable table;
        int error;
        // The form is "control.property: ", with Move, Container or Name when it is the place, the
        // container or the name that fails. What follows the prefix is not checked.
        const char* named; // at the start of the description
    };
    const Case cases[] = {
        {"a property the control does not have", kPropiedadQueNoTiene, vb::errNoSuchProperty, "txtNombre.Caption: "},
        {"a property of an array element", kPropiedadDeUnElemento, vb::errNoSuchProperty, "lbl(1).Text: "},
        {"a place for a control that has none", kLugarDeUnTemporizador, vb::errNoSuchProperty, "tmrEspera.Move: "},
        {"a read-only property", kSoloLectura, forms::errReadOnlyProperty, "lstPaises.ListCount: "},
        {"a value of the wrong type", kTipoErroneo, vb::errTypeMismatch, "txtImporte.MaxLength: "},
        {"a container made later", kContenedorPosterior, forms::errControlNotFound, "optSi.Container: "},
        {"a name taken twice", kNombreRepetido, forms::errAlreadyLoaded, "cmdAceptar.Name: "},
    };
    // A table that builds without an error fails both checks, since number 0 and an empty
    // description match no case.
    for (const Case& c : cases) {
        BuildError e = buildError(c.table);
        EXPECT_EQ(e.number, c.error) << c.what;
        EXPECT_TRUE(e.description.startsWith(QString::fromUtf8(c.named)))
            << c.what << ": " << e.description.toStdString();
    }
}

namespace {

// A form whose handlers keep what they were called with.
class F_EVENTOS : public forms::Form {
public:
    static constexpr forms::ControlDef Controles[] = {
        {"cmdAceptar", -1, CommandButton, {}, {120, 120, 1200, 375}, {{"Caption", "Aceptar"}}},
        {"opt", 0, OptionButton, {}, {120, 600, 1200, 255}, {}},
        {"opt", 1, OptionButton, {}, {120, 900, 1200, 255}, {}},
        {"txt", 0, TextBox, {}, {1500, 120, 1200, 315}, {}},
        {"txt", 1, TextBox, {}, {1500, 540, 1200, 315}, {}},
        {"cbo", 0, ComboBox, {}, {1500, 960, 1200, 315}, {{"Style", 2}}},
        {"tmrAviso", -1, Timer, {}, {}, {{"Enabled", false}}},
    };
    // The calls in the order they came, with their arguments, so that a test can compare order and
    // count at once.
    QStringList llamadas;

    F_EVENTOS() : Form(QStringLiteral("F_EVENTOS"))
    {
        // The controls must exist before On is called: it looks up the control by the part of the
        // name before the event, and raises errControlNotFound when there is none.
        Build(Controles);
        On("cmdAceptar_Click", &F_EVENTOS::cmdAceptar_Click);
        On("opt_Click", &F_EVENTOS::opt_Click);
        On("txt_KeyPress", &F_EVENTOS::txt_KeyPress);
        On("tmrAviso_Timer", &F_EVENTOS::tmrAviso_Timer);
    }

    // Binds one more handler; public for the tests of wrong bindings.
    template <class... A>
    void Enlazar(const char* handler, void (F_EVENTOS::*fn)(A...))
    {
        // The argument types are taken from the method given, which lets a test hand On a
        // signature that does not fit the event.
        On(handler, fn);
    }
    void cmdAceptar_Click() { llamadas << QStringLiteral("cmdAceptar_Click"); }
    void opt_Click(int Index) { llamadas << QStringLiteral("opt_Click(%1)").arg(Index); }
    // KeyAscii comes by reference: setting it to 0 drops the key, so element 1 records what is
    // typed but its text stays empty, while element 0 keeps it.
    void txt_KeyPress(int Index, int& KeyAscii)
    {
        llamadas << QStringLiteral("txt_KeyPress(%1, %2)").arg(Index).arg(QChar(KeyAscii));
        if (Index == 1)
            KeyAscii = 0;
    }
    void tmrAviso_Timer()
    {
        llamadas << QStringLiteral("tmrAviso_Timer");
        // The timer turns itself off at its first tick; otherwise it would go on adding calls
        // every 5 milliseconds and the test could not expect exactly one.
        Ctl(QStringLiteral("tmrAviso")).Set(QStringLiteral("Enabled"), false);
    }
    void cmdAceptar_KeyDown(int& KeyCode, int Shift)
    {
        llamadas << QStringLiteral("cmdAceptar_KeyDown(%1, %2)").arg(KeyCode).arg(Shift);
    }
    // With conIndice, the wrong signatures: this one lacks the Index that an array's event needs,
    // the other has one where the control is not in an array.
    void sinIndice() { llamadas << QStringLiteral("sinIndice"); }
    void conIndice(int Index) { llamadas << QStringLiteral("conIndice(%1)").arg(Index); }
    void falla() { vb::Raise(vb::errDivisionByZero); }
};

} // namespace

TEST(TablaControles, HandlersRunWithTheElementsIndex)
{
    F_EVENTOS f;
    EXPECT_TRUE(MatchesTable(f, F_EVENTOS::Controles));
    f.Show();
    f.CtlAs<forms::CommandButton>(QStringLiteral("cmdAceptar")).Button()->click();
    // Setting Value to True raises Click just as choosing the button does, and the handler gets
    // the index of the element that was set.
    f.Ctl(QStringLiteral("opt"), 1).Set(QStringLiteral("Value"), true);
    f.Ctl(QStringLiteral("opt"), 0).Set(QStringLiteral("Value"), true);
    testing_support::KeyClicks(f.CtlAs<forms::TextBox>(QStringLiteral("txt"), 0).Edit(), QStringLiteral("a"));
    testing_support::KeyClicks(f.CtlAs<forms::TextBox>(QStringLiteral("txt"), 1).Edit(), QStringLiteral("b"));
    EXPECT_EQ(f.llamadas, (QStringList{"cmdAceptar_Click", "opt_Click(1)", "opt_Click(0)", "txt_KeyPress(0, a)",
                                       "txt_KeyPress(1, b)"}));
    EXPECT_EQ(f.CtlAs<forms::TextBox>(QStringLiteral("txt"), 1).Text(), QString()); // the handler dropped it

    // An element loaded later runs the array's handler with its own index, and takes the first
    // element's design-time properties.
    f.Ctl(QStringLiteral("opt"), 1).Set(QStringLiteral("Value"), true); // the new element copies opt(0)'s Value
    // Choosing opt(1) has just added a call of its own, and it also turned opt(0) off. Had opt(0)
    // stayed on, the new element would start with True and setting True again would change
    // nothing.
    f.llamadas.clear();
    // The handler was bound before element 5 existed, so the binding has to cover the array and
    // not just the elements of that moment.
    f.LoadControl(QStringLiteral("opt"), 5).Set(QStringLiteral("Value"), true);
    EXPECT_EQ(f.llamadas, QStringList{"opt_Click(5)"});
    // Style cannot be set on a finished control, so the new element has to get it while it is
    // being loaded.
    auto& cbo = static_cast<forms::ComboBox&>(f.LoadControl(QStringLiteral("cbo"), 1));
    EXPECT_EQ(cbo.Style(), forms::ComboBox::vbComboDropdownList);

    f.llamadas.clear();
    f.Ctl(QStringLiteral("tmrAviso")).Set(QStringLiteral("Interval"), 5);
    f.Ctl(QStringLiteral("tmrAviso")).Set(QStringLiteral("Enabled"), true);
    // Waiting runs the event loop, without which the timer would not tick. The 5000 milliseconds
    // are a limit, not a delay: the wait ends at the first call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.llamadas.isEmpty(); }, 5000));
    EXPECT_EQ(f.llamadas, QStringList{"tmrAviso_Timer"});

    // Events with arguments pass them by reference, as the event raises them.
    f.llamadas.clear();
    f.Enlazar("cmdAceptar_KeyDown", &F_EVENTOS::cmdAceptar_KeyDown);
    int code = Qt::Key_F2;
    // The event is raised directly, without a key press, so the handler sees exactly these values.
    // The code must be a variable because the event takes it by reference.
    emit f.Ctl(QStringLiteral("cmdAceptar")).KeyDown(code, 1);
    EXPECT_EQ(f.llamadas, QStringList{QStringLiteral("cmdAceptar_KeyDown(%1, 1)").arg(int(Qt::Key_F2))});
    f.Unload();
}

TEST(TablaControles, HandlersThatDoNotFitTheirEventAreRefused)
{
    F_EVENTOS f;
    struct Case {
        const char* handler;
        std::function<void()> bind;
        int error;
    };
    // In order: no such control, two events the control does not have, an array's handler without
    // Index, Index on a control outside an array, and a missing KeyAscii. The refusal comes when
    // the handler is bound, not when the event is first raised.
    const Case cases[] = {
        {"nada_Click", [&] { f.Enlazar("nada_Click", &F_EVENTOS::sinIndice); }, forms::errControlNotFound},
        {"cmdAceptar_Timer", [&] { f.Enlazar("cmdAceptar_Timer", &F_EVENTOS::sinIndice); }, vb::errNoSuchProperty},
        {"cmdAceptar_Pulsar", [&] { f.Enlazar("cmdAceptar_Pulsar", &F_EVENTOS::sinIndice); }, vb::errNoSuchProperty},
        {"opt_Click without Index", [&] { f.Enlazar("opt_Click", &F_EVENTOS::sinIndice); }, forms::errWrongArguments},
        {"cmdAceptar_Click with Index", [&] { f.Enlazar("cmdAceptar_Click", &F_EVENTOS::conIndice); },
         forms::errWrongArguments},
        {"cmdAceptar_KeyPress without KeyAscii", [&] { f.Enlazar("cmdAceptar_KeyPress", &F_EVENTOS::sinIndice); },
         forms::errWrongArguments},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.bind), c.error) << c.handler;
}

TEST(TablaControles, AnErrorEscapingAHandlerIsShownTitledWithTheForm)
{
    MessageRecorder rec;
    // The expected message and its answer are set before the click, because the box would open
    // during it.
    rec.Expect(QStringLiteral("División por cero"), vb::vbOK, QStringLiteral("F_EVENTOS"));
    F_EVENTOS f;
    // This adds a second handler to the one bound in the constructor and does not replace it. They
    // run in the order they were bound.
    f.Enlazar("cmdAceptar_Click", &F_EVENTOS::falla);
    f.CtlAs<forms::CommandButton>(QStringLiteral("cmdAceptar")).Button()->click();
    // Stops here if nothing was shown, since Last() needs a message to return.
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
    EXPECT_EQ(f.llamadas, QStringList{"cmdAceptar_Click"}); // the handler before it still ran
}

TEST(TablaControles, TabKeyFollowsTheTablesTabIndex)
{
    F_MUESTRA f;
    f.Show();
    // Until the window is active the application has no focus widget, and the Tab below would have
    // nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    f.txt(3)->SetFocus();
    testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // cboPais comes after the text boxes, though it was made after the check box and the frame.
    EXPECT_EQ(QApplication::focusWidget(), f.Ctl(QStringLiteral("cboPais")).Widget());
    f.Unload();
}

// A drop-down list keeps the focus its window gives it: the text box that the combo had before its
// Style made it a list is gone with the table's build, not left to go later, when its going would take
// the focus from the list (the access keys of a list window opened from a button then did nothing).
TEST(TablaControles, ADropDownListKeepsTheFocusItsWindowGivesIt)
{
    F_MUESTRA f;
    auto* lista = static_cast<QComboBox*>(f.Ctl(QStringLiteral("cboPais")).Widget());
    // The search goes through all levels beneath the list, so an edit left anywhere inside it
    // would be found right after the build.
    EXPECT_TRUE(lista->findChildren<QLineEdit*>().isEmpty());
    f.Show();
    lista->setFocus();
    int salidas = 0;
    struct Salidas : QObject {
        int& n;
        explicit Salidas(int& c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Adds 1 for each loss of focus. Returning false lets the event go on to the list, so
            // watching it does not alter what is watched.
            n += e->type() == QEvent::FocusOut;
            return false;
        }
    } espia(salidas);
    lista->installEventFilter(&espia);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    // Gives the event loop time to carry out deletions put off until later; one that took the
    // focus away would be counted even if the focus came back.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::focusWidget(), lista);
    EXPECT_EQ(salidas, 0);
    lista->removeEventFilter(&espia);
    f.Unload();
}

TEST(TablaControles, SettingATabIndexMovesTheOthers)
{
    F_MUESTRA f;
    auto tabIndex = [&](const char* name, int index = -1) {
        return f.Ctl(QLatin1String(name), index).Get(QStringLiteral("TabIndex")).toInt();
    };
    // Moving a control to the front makes room for it by pushing back the ones that stood before
    // its old place.
    f.Ctl(QStringLiteral("cmd"), 1).Set(QStringLiteral("TabIndex"), 0);
    EXPECT_EQ(tabIndex("cmd", 1), 0);
    EXPECT_EQ(tabIndex("lblTitulo"), 1);
    EXPECT_EQ(tabIndex("cmd", 0), 11);
    // The indexes run from 0 to 11, so 40 is cut to 11. The controls that stood behind lblTitulo
    // at 1 each move up one, which takes cmd(0) from 11 to 10.
    f.Ctl(QStringLiteral("lblTitulo")).Set(QStringLiteral("TabIndex"), 40); // beyond the last: the last
    EXPECT_EQ(tabIndex("lblTitulo"), 11);
    EXPECT_EQ(tabIndex("cmd", 0), 10);
    // A number too large is cut to the last place, but a negative one is an error.
    EXPECT_EQ(errorOf([&] { f.Ctl(QStringLiteral("txt"), 0).Set(QStringLiteral("TabIndex"), -1); }),
              forms::errInvalidPropertyValue);
    // Lines and timers have no place in the tab order.
    EXPECT_FALSE(f.Ctl(QStringLiteral("Line1")).HasProperty(QStringLiteral("TabIndex")));
    EXPECT_FALSE(f.Ctl(QStringLiteral("tmrReloj")).HasProperty(QStringLiteral("TabIndex")));
}

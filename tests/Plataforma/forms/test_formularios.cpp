// Forms and standard controls: finding controls, properties by name, twips, the sample form driven
// offscreen, modal and MDI life, loaded control array elements, timers, screen and fonts.
#include "F_MUESTRA.h"
#include "forms/Application.h"
#include "support/CaptionFit.h"
#include "support/ErrorNumber.h"
#include "support/MessageRecorder.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::errorOf;

using testing_support::MessageRecorder;

namespace {

// Ends a modal show that a test failed to end.
void Safety(forms::Form& f)
{
    QTimer::singleShot(10000, &f, [&f] {
        ADD_FAILURE() << "the modal form was still loaded";
        f.Unload();
    });
}

} // namespace

TEST(Formularios, ControlArrayFoundByNameAndIndexWithoutCase)
{
    F_MUESTRA f;
    QList<forms::Control*> array = f.ControlArray(QStringLiteral("txt"));
    ASSERT_EQ(array.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(&f.Ctl(QStringLiteral("TXT"), i), array[i]);
        EXPECT_EQ(array[i]->Index(), i);
        EXPECT_EQ(array[i]->Get(QStringLiteral("index")).toInt(), i);
    }
    EXPECT_EQ(&f.Ctl(QStringLiteral("LBLTITULO")), f.FindControl(QStringLiteral("lblTitulo")));
    // The form's order is the order in which the controls were added.
    QStringList order;
    for (forms::Control* c : f.Controls())
        order << c->Name();
    EXPECT_EQ(order.mid(0, 6), (QStringList{"lblTitulo", "txt", "txt", "txt", "txt", "chkActivo"}));
}

TEST(Formularios, MissingControlsRaiseTheirErrors)
{
    F_MUESTRA f;
    struct Case {
        const char* name;
        int index;
        int error;
    };
    const Case cases[] = {
        {"txt", 7, forms::errControlArrayElement}, // no such element of the array
        {"txt", -1, forms::errNotAnArray},         // an array needs its index
        {"lblTitulo", 0, forms::errNotAnArray},    // a single control has none
        {"nada", -1, forms::errControlNotFound},   {"nada", 0, forms::errControlNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { f.Ctl(QLatin1String(c.name), c.index); }), c.error) << c.name << "(" << c.index << ")";
    EXPECT_EQ(errorOf([&] { f.Ctl(QStringLiteral("lblTitulo")).Get(QStringLiteral("Index")); }), forms::errNotAnArray);
}

TEST(Formularios, PropertiesReadAndSetByNameInAnyCase)
{
    F_MUESTRA f;
    struct Case {
        const char* control;
        int index;
        const char* property;
        QVariant value;
    };
    const Case cases[] = {
        {"lblTitulo", -1, "Caption", QStringLiteral("Datos del declarante")},
        {"lblTitulo", -1, "Tag", QStringLiteral("M_TITULO")},
        {"txt", 0, "Text", QStringLiteral("Ana")},
        {"txt", 0, "MaxLength", 12},
        {"txt", 1, "Alignment", 1},
        {"txt", 1, "ToolTipText", QStringLiteral("Nombre")},
        {"txt", 2, "Enabled", false},
        {"txt", 2, "TabStop", false},
        {"txt", 3, "Visible", false},
        {"txt", 3, "Left", 300},
        {"txt", 3, "Top", 1000},
        {"txt", 3, "Width", 1000},
        {"txt", 3, "Height", 500},
        {"chkActivo", -1, "Value", 1},
        {"chkActivo", -1, "Caption", QStringLiteral("&Activo")},
        {"cmd", 1, "Caption", QStringLiteral("&Salir")},
        {"fraTipo", -1, "Caption", QStringLiteral("Tipo")},
        {"tmrReloj", -1, "Interval", 250},
    };
    for (const Case& c : cases) {
        forms::Control& ctl = f.Ctl(QLatin1String(c.control), c.index);
        ctl.Set(QString::fromLatin1(c.property).toUpper(), c.value);
        EXPECT_EQ(ctl.Get(QString::fromLatin1(c.property).toLower()), c.value) << c.control << "." << c.property;
    }
    f.txt(0)->SetText(QString());
    QTest::keyClicks(f.txt(0)->Edit(), QStringLiteral("1234567890ABCDEF"));
    EXPECT_EQ(f.txt(0)->Text(), QStringLiteral("1234567890AB"));
    EXPECT_TRUE(f.txt(3)->Widget()->isHidden());
}

// MaxLength limits what the user types or pastes; a text set by code is kept whole, also when a lower
// MaxLength comes afterwards, and the user may still shorten it.
TEST(Formularios, MaxLengthLimitsTypingAndPastingNotTheCode)
{
    F_MUESTRA f;
    forms::TextBox* t = f.txt(0);
    t->SetMaxLength(5);
    t->Set(QStringLiteral("Text"), QStringLiteral("1234567"));
    EXPECT_EQ(t->Text(), QStringLiteral("1234567"));
    QTest::keyClicks(t->Edit(), QStringLiteral("89"));
    EXPECT_EQ(t->Text(), QStringLiteral("1234567"));
    QTest::keyClick(t->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(t->Text(), QStringLiteral("123456"));

    t->SetText(QString());
    QTest::keyClicks(t->Edit(), QStringLiteral("1234567"));
    EXPECT_EQ(t->Text(), QStringLiteral("12345"));

    // Pasting keeps what fits, at the cursor.
    t->SetText(QStringLiteral("ab"));
    t->Edit()->setCursorPosition(1);
    t->Edit()->insert(QStringLiteral("XYZW"));
    EXPECT_EQ(t->Text(), QStringLiteral("aXYZb"));
    EXPECT_EQ(t->Edit()->cursorPosition(), 4);

    // The screen manager gives a box the field's length: a longer value set by code reads back as set.
    t->SetText(QStringLiteral("1.234.567,89"));
    t->SetMaxLength(10);
    t->SetMaxLength(3);
    EXPECT_EQ(t->Text(), QStringLiteral("1.234.567,89"));
    t->SetMaxLength(0);
    t->SetText(QString());
    QTest::keyClicks(t->Edit(), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(t->Text(), QStringLiteral("1.234.567,89"));
}

// A multi-line box: MaxLength limits what the user types or pastes (a line break counts two, as in
// Text), never what code sets.
TEST(Formularios, MultiLineMaxLengthLimitsTypingAndPastingNotTheCode)
{
    forms::Form f(QStringLiteral("F_MULTI"));
    auto* t = f.Add<forms::MultiLineTextBox>(QStringLiteral("txtNotas"));
    t->SetMaxLength(5);
    const QString largo = QStringLiteral("primera linea\r\nsegunda linea");
    t->Set(QStringLiteral("Text"), largo);
    EXPECT_EQ(t->Text(), largo);
    t->Edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(t->Edit(), QStringLiteral("xy"));
    EXPECT_EQ(t->Text(), largo);
    QTest::keyClick(t->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(t->Text(), largo.chopped(1));

    t->SetText(QString());
    QTest::keyClicks(t->Edit(), QStringLiteral("1234567"));
    EXPECT_EQ(t->Text(), QStringLiteral("12345"));

    // Pasting keeps what fits, at the cursor; a line break takes two of the characters allowed.
    t->SetText(QStringLiteral("ab"));
    QTextCursor c = t->Edit()->textCursor();
    c.setPosition(1);
    t->Edit()->setTextCursor(c);
    t->Edit()->insertPlainText(QStringLiteral("X\nYZ"));
    EXPECT_EQ(t->Text(), QStringLiteral("aX\r\nb"));
    EXPECT_EQ(t->Edit()->textCursor().position(), 3);

    t->SetMaxLength(0);
    t->SetText(QString());
    QTest::keyClicks(t->Edit(), QStringLiteral("sin limite alguno"));
    EXPECT_EQ(t->Text(), QStringLiteral("sin limite alguno"));
}

// ScrollBars: 0 none, 1 horizontal, 2 vertical, 3 both; with a horizontal bar lines do not wrap.
TEST(Formularios, MultiLineScrollBarsAndWrapping)
{
    forms::Form f(QStringLiteral("F_MULTI"));
    auto* t = f.Add<forms::MultiLineTextBox>(QStringLiteral("txtNotas"));
    EXPECT_EQ(t->Get(QStringLiteral("ScrollBars")).toInt(), 0);
    const struct {
        int barras;
        Qt::ScrollBarPolicy horizontal;
        Qt::ScrollBarPolicy vertical;
        QPlainTextEdit::LineWrapMode ajuste;
    } casos[] = {
        {0, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff, QPlainTextEdit::WidgetWidth},
        {1, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff, QPlainTextEdit::NoWrap},
        {2, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn, QPlainTextEdit::WidgetWidth},
        {3, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn, QPlainTextEdit::NoWrap},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.barras);
        t->Set(QStringLiteral("ScrollBars"), c.barras);
        EXPECT_EQ(t->ScrollBars(), c.barras);
        EXPECT_EQ(t->Edit()->horizontalScrollBarPolicy(), c.horizontal);
        EXPECT_EQ(t->Edit()->verticalScrollBarPolicy(), c.vertical);
        EXPECT_EQ(t->Edit()->lineWrapMode(), c.ajuste);
    }
    for (int malo : {-1, 4})
        EXPECT_EQ(errorOf([&] { t->Set(QStringLiteral("ScrollBars"), malo); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(t->ScrollBars(), 3);
}

// A separator item of a menu is its line alone: no text beside it, as tall as a plain separator.
TEST(Formularios, MenuSeparatorIsALineWithoutText)
{
    forms::Form f(QStringLiteral("F_MENU"));
    auto* archivo = f.Add<forms::Menu>(QStringLiteral("mnuArchivo"));
    archivo->SetCaption(QStringLiteral("&Archivo"));
    forms::Menu* items[3];
    const char* titulos[] = {"&Abrir", "-", "&Salir"};
    for (int i = 0; i < 3; ++i) {
        items[i] = f.Add<forms::Menu>(QStringLiteral("mnuItem"), i, archivo);
        items[i]->SetCaption(QString::fromUtf8(titulos[i]));
    }
    EXPECT_EQ(items[1]->Caption(), QStringLiteral("-"));
    EXPECT_TRUE(items[1]->Action()->isSeparator());
    EXPECT_TRUE(items[1]->Action()->text().isEmpty());

    QMenu* menu = archivo->SubMenu();
    QMenu referencia;
    referencia.addAction(QStringLiteral("&Abrir"));
    referencia.addSeparator();
    referencia.addAction(QStringLiteral("&Salir"));
    menu->ensurePolished();
    referencia.ensurePolished();
    EXPECT_EQ(menu->actionGeometry(items[1]->Action()).height(),
              referencia.actionGeometry(referencia.actions().at(1)).height());

    // A caption that is no longer "-" makes an ordinary item again.
    items[1]->SetCaption(QStringLiteral("&Guardar"));
    EXPECT_FALSE(items[1]->Action()->isSeparator());
    EXPECT_EQ(items[1]->Action()->text(), QStringLiteral("&Guardar"));
}

TEST(Formularios, UnknownPropertyIsError438AndCreatesNothing)
{
    F_MUESTRA f;
    forms::Control* t = f.txt(0);
    QStringList before = t->PropertyNames();
    EXPECT_EQ(errorOf([&] { t->Set(QStringLiteral("Caption"), QStringLiteral("x")); }), vb::errNoSuchProperty);
    EXPECT_EQ(errorOf([&] { t->Get(QStringLiteral("Caption")); }), vb::errNoSuchProperty);
    EXPECT_EQ(errorOf([&] { t->Call(QStringLiteral("Caption")); }), vb::errNoSuchProperty);
    EXPECT_FALSE(t->HasProperty(QStringLiteral("Caption")));
    EXPECT_EQ(t->PropertyNames(), before);
    EXPECT_FALSE(t->property("Caption").isValid()); // no dynamic Qt property either
    // A line has no enabled state.
    EXPECT_EQ(errorOf([&] { f.Ctl(QStringLiteral("Line1")).Get(QStringLiteral("Enabled")); }), vb::errNoSuchProperty);
    // Name is read-only; an indexed property needs its index.
    EXPECT_EQ(errorOf([&] { t->Set(QStringLiteral("Name"), QStringLiteral("otro")); }), forms::errReadOnlyProperty);
    EXPECT_EQ(errorOf([&] { f.Ctl(QStringLiteral("cboPais")).Get(QStringLiteral("ItemData")); }),
              forms::errWrongArguments);
    // A value that is no number is a type mismatch.
    EXPECT_EQ(errorOf([&] { t->Set(QStringLiteral("MaxLength"), QStringLiteral("mucho")); }), vb::errTypeMismatch);
}

namespace {
// A custom yes/no control: shows its value in Text and takes its tooltip in strToolTipText.
class ctlSiNo : public forms::UserControl {
public:
    explicit ctlSiNo(const forms::ControlInit& init) : UserControl(init)
    {
        DefineProperty(
            QStringLiteral("Text"), [this] { return m_text; },
            [this](const QVariant& v) { m_text = forms::ToText(v); });
        DefineProperty(
            QStringLiteral("strToolTipText"), [this] { return ToolTipText(); },
            [this](const QVariant& v) { SetToolTipText(QStringLiteral("S/N: ") + forms::ToText(v)); });
    }

private:
    QString m_text;
};
} // namespace

TEST(Formularios, CustomControlsDeclareTheirOwnProperties)
{
    F_MUESTRA f;
    forms::Control& c = *f.Add<ctlSiNo>(QStringLiteral("ctlActivo"), 0);
    c.Set(QStringLiteral("TEXT"), QStringLiteral("S"));
    c.Set(QStringLiteral("strtooltiptext"), QStringLiteral("Activo"));
    EXPECT_EQ(c.Get(QStringLiteral("Text")).toString(), QStringLiteral("S"));
    EXPECT_EQ(c.Get(QStringLiteral("ToolTipText")).toString(), QStringLiteral("S/N: Activo"));
    EXPECT_EQ(c.Get(QStringLiteral("Index")).toInt(), 0);
    EXPECT_EQ(errorOf([&] { c.Set(QStringLiteral("Caption"), QStringLiteral("x")); }), vb::errNoSuchProperty);
    // A loaded element is of the same kind and takes the first one's properties.
    forms::Control& otro = f.LoadControl(QStringLiteral("ctlActivo"), 1);
    EXPECT_NE(dynamic_cast<ctlSiNo*>(&otro), nullptr);
    EXPECT_EQ(otro.Get(QStringLiteral("Text")).toString(), QStringLiteral("S"));
    // One name is one control or one array.
    EXPECT_EQ(errorOf([&] { f.Add<ctlSiNo>(QStringLiteral("ctlActivo")); }), forms::errAlreadyLoaded);
    EXPECT_EQ(errorOf([&] { f.Add<ctlSiNo>(QStringLiteral("lblTitulo"), 0); }), forms::errNotAnArray);
}

TEST(Formularios, GeometryInTwipsFifteenToAPixel)
{
    F_MUESTRA f;
    forms::TextBox* t = f.txt(0);
    t->Move(1000, 150, 1000, 315);
    EXPECT_EQ(t->Widget()->geometry(), QRect(67, 10, 67, 21));
    EXPECT_EQ(t->Left(), 1000); // read back as set while the pixels stay
    EXPECT_EQ(t->Width(), 1000);
    t->Widget()->resize(100, 21); // moved by someone else: read from the pixels
    EXPECT_EQ(t->Width(), 1500);
    EXPECT_EQ(t->Height(), 315);
    EXPECT_EQ(errorOf([&] { t->SetWidth(-15); }), forms::errInvalidPropertyValue);

    f.Move(1500, 1200, 6000, 4500);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 1200);
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.Height(), 4500);
    f.SetClientSize(3000, 1500);
    EXPECT_EQ(f.ScaleWidth(), 3000);
    EXPECT_EQ(f.ScaleHeight(), 1500);
}

TEST(Formularios, ComboBoxEntriesWithItemData)
{
    F_MUESTRA f;
    f.Load();
    forms::Control& cbo = f.Ctl(QStringLiteral("cboPais"));
    EXPECT_EQ(cbo.Get(QStringLiteral("ListCount")).toInt(), 3);
    EXPECT_EQ(cbo.Get(QStringLiteral("ListIndex")).toInt(), -1);
    EXPECT_EQ(cbo.Get(QStringLiteral("Text")).toString(), QString());
    cbo.Set(QStringLiteral("ListIndex"), 1);
    EXPECT_EQ(cbo.Get(QStringLiteral("Text")).toString(), QStringLiteral("Francia"));
    EXPECT_EQ(cbo.Get(QStringLiteral("ItemData"), {cbo.Get(QStringLiteral("ListIndex"))}).toInt(), 7);
    cbo.Set(QStringLiteral("Text"), QStringLiteral("ITALIA")); // the entry, compared without case
    EXPECT_EQ(cbo.Get(QStringLiteral("ListIndex")).toInt(), 2);
    EXPECT_EQ(errorOf([&] { cbo.Set(QStringLiteral("Text"), QStringLiteral("Suiza")); }), forms::errReadOnlyProperty);
    EXPECT_EQ(errorOf([&] { cbo.Set(QStringLiteral("ListIndex"), 3); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(cbo.Get(QStringLiteral("ListIndex")).toInt(), 2);
    cbo.Call(QStringLiteral("AddItem"), {QStringLiteral("Bélgica"), 0});
    cbo.Set(QStringLiteral("ItemData"), {0}, 3);
    EXPECT_EQ(cbo.Get(QStringLiteral("List"), {0}).toString(), QStringLiteral("Bélgica"));
    EXPECT_EQ(cbo.Get(QStringLiteral("ListIndex")).toInt(), 3); // the selection stays on Italia
    EXPECT_EQ(cbo.Get(QStringLiteral("ItemData"), {3}).toInt(), 9);
    cbo.Set(QStringLiteral("ListIndex"), -1);
    EXPECT_EQ(cbo.Get(QStringLiteral("Text")).toString(), QString());
}

TEST(Formularios, CheckBoxAndOptionButtonValues)
{
    F_MUESTRA f;
    forms::Control& chk = f.Ctl(QStringLiteral("chkActivo"));
    int clicks = 0;
    QObject::connect(&chk, &forms::Control::Click, [&] { ++clicks; });
    for (int v : {1, 2, 0}) {
        chk.Set(QStringLiteral("Value"), v);
        EXPECT_EQ(chk.Get(QStringLiteral("Value")).toInt(), v);
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(errorOf([&] { chk.Set(QStringLiteral("Value"), 3); }), forms::errInvalidPropertyValue);

    forms::Control& o0 = f.Ctl(QStringLiteral("opt"), 0);
    forms::Control& o1 = f.Ctl(QStringLiteral("opt"), 1);
    o0.Set(QStringLiteral("Value"), true);
    o1.Set(QStringLiteral("Value"), true); // options of one frame exclude each other
    EXPECT_FALSE(o0.Get(QStringLiteral("Value")).toBool());
    o1.Set(QStringLiteral("Value"), false); // cleared by code: none selected
    EXPECT_FALSE(o0.Get(QStringLiteral("Value")).toBool());
    EXPECT_FALSE(o1.Get(QStringLiteral("Value")).toBool());
}

TEST(Formularios, SampleFormTypedClickedAndAnsweredModally)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Debe indicar el nombre"), vb::vbOK, QStringLiteral("Muestra"))
        .Expect(QStringLiteral("¿Guardar los datos?"), vb::vbNo)
        .Expect(QStringLiteral("¿Guardar los datos?"), vb::vbYes);
    F_MUESTRA f;
    Safety(f);
    bool stayedAfterNo = false;
    QTimer::singleShot(0, &f, [&] {
        QTest::mouseClick(f.cmd(0)->Button(), Qt::LeftButton); // no name yet: the exclamation box
        QTest::keyClicks(f.txt(0)->Edit(), QStringLiteral("Ana"));
        QTest::keyClicks(f.txt(1)->Edit(), QStringLiteral("lopez")); // KeyPress turns it to capitals
        QTest::mouseClick(f.cmd(0)->Button(), Qt::LeftButton);       // answered No: stays
        stayedAfterNo = f.IsLoaded() && f.strResultado.isEmpty();
        QTest::mouseClick(f.cmd(0)->Button(), Qt::LeftButton); // answered Yes: unloads
    });
    f.Show(forms::vbModal);
    // Show returned: the form has been unloaded and its controls still hold what was typed.
    EXPECT_TRUE(stayedAfterNo);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.strResultado, QStringLiteral("Ana|LOPEZ||"));
    EXPECT_EQ(f.txt(1)->Text(), QStringLiteral("LOPEZ"));
    ASSERT_EQ(rec.Count(), 3);
    EXPECT_EQ(rec.Boxes()[0].style, vb::vbExclamation);
    EXPECT_EQ(rec.Boxes()[1].style, vb::vbYesNo + vb::vbQuestion);
}

TEST(Formularios, ModalFormReturnsAfterUnloadAndQueryUnloadCanRefuse)
{
    F_MUESTRA f;
    f.intModoRechazado = forms::vbFormControlMenu;
    Safety(f);
    bool refused = false;
    QTimer::singleShot(0, &f, [&] {
        refused = !f.Window()->close() && f.IsLoaded() && f.IsVisible();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.Window()));
        QTest::keyClick(f.Window(), Qt::Key_Escape); // Escape presses the Cancel button
    });
    f.Show(forms::vbModal);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.IsVisible());
    EXPECT_FALSE(forms::Form::Forms().contains(&f));
    EXPECT_EQ(f.intCargas, 1);

    // Shown again, it loads again.
    QTimer::singleShot(0, &f, [&] { f.Unload(); });
    f.Show(forms::vbModal);
    EXPECT_EQ(f.intCargas, 2);
}

TEST(Formularios, ModelessShowLoadsResizesAndUnloads)
{
    F_MUESTRA f;
    int unloaded = 0;
    QObject::connect(&f, &forms::Form::Unloaded, [&] { ++unloaded; });
    f.Show();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.IsVisible());
    EXPECT_TRUE(forms::Form::Forms().contains(&f));
    EXPECT_EQ(errorOf([&] { f.Show(forms::vbModal); }), forms::errAlreadyShown);
    int before = f.intRedimensiones;
    f.SetWidth(f.Width() + 1500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.intRedimensiones > before; }, 2000));
    EXPECT_TRUE(f.Unload());
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(forms::Form::Forms().contains(&f));
}

TEST(Formularios, LoadedArrayElementTakesTheFirstElementsLook)
{
    F_MUESTRA f;
    f.txt(0)->SetToolTipText(QStringLiteral("Nombre"));
    forms::Control& nuevo = f.LoadControl(QStringLiteral("txt"), 5);
    EXPECT_EQ(&f.Ctl(QStringLiteral("txt"), 5), &nuevo);
    EXPECT_EQ(nuevo.Get(QStringLiteral("Width")), f.txt(0)->Get(QStringLiteral("Width")));
    EXPECT_EQ(nuevo.Get(QStringLiteral("MaxLength")).toInt(), 40);
    EXPECT_EQ(nuevo.Get(QStringLiteral("ToolTipText")).toString(), QStringLiteral("Nombre"));
    EXPECT_FALSE(nuevo.Get(QStringLiteral("Visible")).toBool());
    EXPECT_EQ(f.ControlArray(QStringLiteral("txt")).last(), &nuevo);
    EXPECT_EQ(errorOf([&] { f.LoadControl(QStringLiteral("txt"), 5); }), forms::errAlreadyLoaded);
    EXPECT_EQ(errorOf([&] { f.LoadControl(QStringLiteral("lblTitulo"), 1); }), forms::errNotAnArray);
    EXPECT_EQ(errorOf([&] { f.UnloadControl(QStringLiteral("txt"), 0); }), forms::errCannotUnload);
    f.UnloadControl(QStringLiteral("txt"), 5);
    EXPECT_EQ(f.FindControl(QStringLiteral("txt"), 5), nullptr);
    EXPECT_EQ(f.ControlArray(QStringLiteral("txt")).size(), 4);
}

TEST(Formularios, MdiChildrenLiveInTheMdiForm)
{
    forms::MDIForm mdi(QStringLiteral("MDI"));
    mdi.Show();
    F_MUESTRA hijo;
    hijo.SetMDIChild(true);
    hijo.Show();
    auto* sub = qobject_cast<QMdiSubWindow*>(hijo.Window()->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), mdi.Area());
    EXPECT_EQ(mdi.Children(), QList<forms::Form*>{&hijo});
    EXPECT_EQ(mdi.ActiveForm(), &hijo);

    // A child that refuses stops the MDI form's unload; then both go.
    hijo.intModoRechazado = forms::vbFormMDIForm;
    EXPECT_FALSE(mdi.Unload());
    EXPECT_TRUE(mdi.IsLoaded());
    EXPECT_TRUE(hijo.IsLoaded());
    hijo.intModoRechazado = -1;
    EXPECT_TRUE(mdi.Unload());
    EXPECT_FALSE(hijo.IsLoaded());
    EXPECT_FALSE(mdi.IsLoaded());
    EXPECT_TRUE(mdi.Children().isEmpty());
}

// A child whose Activate code deletes another form (as the event loop it runs may): the activation
// walks no form that is gone.
TEST(Formularios, ActivatingAChildThatDeletesAnotherFormReadsNoDeletedForm)
{
    class Activa : public forms::Form {
    public:
        Activa() : Form(QStringLiteral("Activa")) {}
        void Form_Activate() override
        {
            ++activaciones;
            delete otra;
            otra = nullptr;
        }
        forms::Form* otra = nullptr;
        int activaciones = 0;
    };
    forms::MDIForm mdi(QStringLiteral("MDI"));
    mdi.Show();
    Activa activa;
    activa.SetMDIChild(true);
    activa.Show();
    F_MUESTRA segunda;
    segunda.SetMDIChild(true);
    segunda.Show();
    activa.otra = new forms::Form(QStringLiteral("Otra"));
    ASSERT_EQ(mdi.ActiveForm(), &segunda);
    const int antes = activa.activaciones;
    mdi.Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(activa.Window()->parentWidget()));
    EXPECT_EQ(activa.activaciones, antes + 1);
    EXPECT_EQ(activa.otra, nullptr);
    EXPECT_EQ(mdi.ActiveForm(), &activa);
    mdi.Unload();
}

TEST(Formularios, TimerTicksWhileEnabled)
{
    F_MUESTRA f;
    auto& tmr = f.CtlAs<forms::Timer>(QStringLiteral("tmrReloj"));
    int ticks = 0;
    QObject::connect(&tmr, &forms::Timer::Tick, [&] { ++ticks; });
    tmr.SetInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    tmr.Set(QStringLiteral("Enabled"), false);
    int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}

TEST(Formularios, FormsAndControlsShowTheScreensCursorForEachPointer)
{
    F_MUESTRA f;
    forms::Control& txt = f.Ctl(QStringLiteral("txt"), 0);
    for (int pointer : {forms::vbIbeam, forms::vbCrosshair, forms::vbHourglass, forms::vbSizeAll}) {
        f.Set(QStringLiteral("MousePointer"), pointer);
        EXPECT_EQ(f.Client()->cursor().shape(), forms::CursorDe(pointer)) << pointer;
        txt.Set(QStringLiteral("MousePointer"), pointer);
        EXPECT_EQ(txt.Widget()->cursor().shape(), forms::CursorDe(pointer)) << pointer;
    }
    EXPECT_EQ(forms::CursorDe(forms::vbIbeam), Qt::IBeamCursor);
}

TEST(Formularios, ScreenPointerAndTextMeasures)
{
    EXPECT_GT(forms::Screen::Width(), 0);
    EXPECT_EQ(forms::Screen::Width() % forms::TwipsPerPixel, 0);
    forms::Screen::SetMousePointer(forms::vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    forms::Screen::SetMousePointer(forms::vbHourglass);
    forms::Screen::SetMousePointer(forms::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);

    // "Courier New" and "Arial" resolve to their metric twins and keep their names.
    QFont courier = forms::MakeFont(QStringLiteral("Courier New"), 10);
    EXPECT_EQ(forms::ResolvedFontName(courier), QStringLiteral("Courier New"));
    EXPECT_EQ(forms::ResolvedFontName(forms::MakeFont(QStringLiteral("Arial"), 10)), QStringLiteral("Arial"));
    double x = forms::TextWidth(QStringLiteral("X"), courier);
    EXPECT_GT(x, 0);
    EXPECT_DOUBLE_EQ(forms::TextWidth(QStringLiteral("i i."), courier), 4 * x); // fixed pitch
    // A picture box measures in its own font.
    F_MUESTRA f;
    auto* pic = f.Add<forms::PictureBox>(QStringLiteral("picMedida"));
    pic->SetFont(courier);
    EXPECT_DOUBLE_EQ(pic->Call(QStringLiteral("TextWidth"), {QStringLiteral("XX")}).toDouble(), 2 * x);
}

namespace {
using namespace forms::kind;
constexpr forms::ControlDef kCaptions[] = {
    {"chk", -1, CheckBox, {}, {120, 120, 3000, 900},
     {{"Caption", "Marque esta casilla si se trata de una declaración con operaciones de los dos primeros meses"}}},
    {"opt", -1, OptionButton, {}, {120, 1200, 3000, 255}, {{"Caption", "Una opción de una línea que no cabe en su sitio"}}},
    {"lbl", -1, Label, {}, {120, 1600, 1500, 510}, {{"Caption", "Campos por los que se ordenará la lista"}}},
    {"lblNombrada", -1, Label, {}, {120, 2200, 1500, 255}, {{"Caption", "Otra"}, {"FontName", "Courier New"}}},
};
// Parameter rows: a name and its leader dots, which run on to the label's edge.
constexpr forms::ControlDef kGuias[] = {
    {"lblGuia", 0, Label, {}, {120, 120, 3075, 255}},
    {"lblGuia", 1, Label, {}, {120, 480, 600, 255}},
    {"lblGuia", 2, Label, {}, {120, 840, 600, 255}},
};
// A heading over a frame moved up under it, a rule through a frame's title, a grid whose column is
// narrower than its heading, and two pages laid one over the other.
constexpr forms::ControlDef kSolapes[] = {
    {"lblTitulo", -1, Label, {}, {120, 120, 5000, 375}, {{"Caption", "Lista de operaciones"}, {"FontSize", 12}}},
    {"Line1", -1, Line, {}, {}, {{"X1", 120}, {"Y1", 250}, {"X2", 5000}, {"Y2", 250}}},
    {"Fra", 0, Frame, {}, {120, 200, 5000, 1200}, {{"Caption", "Datos del declarante"}}},
    {"LblDat", 0, Label, {"Fra", 0}, {120, 60, 3000, 255}, {{"Caption", "NOMBRE DEL DECLARANTE"}}},
    {"grd", -1, FlexGrid, {}, {120, 1500, 5000, 900}, {{"Cols", 2}, {"FixedCols", 0}, {"FixedRows", 1}, {"Rows", 2}}},
    {"pag", 0, Frame, {}, {120, 2500, 5000, 600}, {{"Caption", ""}}},
    {"pag", 1, Frame, {}, {120, 2500, 5000, 600}, {{"Caption", ""}}},
    {"lblPag", 0, Label, {"pag", 0}, {120, 240, 3000, 255}, {{"Caption", "Paso uno"}}},
    {"lblPag", 1, Label, {"pag", 1}, {120, 240, 3000, 255}, {{"Caption", "Paso dos"}}},
};
} // namespace

// The caption walk sees a caption drawn over another and a rule through one, and measures a grid's
// column headings; the captions of two pages laid one over the other are alternatives, not overlaps.
TEST(Formularios, CaptionWalkSeesOverlapsAndColumnHeadings)
{
    forms::Form f(QStringLiteral("F_SOLAPES"));
    f.SetClientSize(5400, 3300);
    f.Build(kSolapes);
    auto& grid = f.CtlAs<forms::FlexGrid>(QStringLiteral("grd"));
    grid.SetTextMatrix(0, 0, QStringLiteral("Estado miembro rectificado"));
    grid.SetColWidth(0, 600);
    grid.SetTextMatrix(0, 1, QStringLiteral("NIF"));
    grid.SetColWidth(1, 1500);
    f.Show();
    const QString hallados = testing_support::CutCaptions(f.Window()).join(QLatin1Char('\n'));
    EXPECT_TRUE(hallados.contains(QLatin1String("lblTitulo drawn over F_SOLAPES.LblDat")) ||
                hallados.contains(QLatin1String("LblDat drawn over F_SOLAPES.lblTitulo")))
        << hallados.toStdString();
    EXPECT_TRUE(hallados.contains(QLatin1String("line F_SOLAPES.Line1 drawn through F_SOLAPES.Fra"))) << hallados.toStdString();
    EXPECT_TRUE(hallados.contains(QLatin1String("Estado miembro rectificado column 0"))) << hallados.toStdString();
    EXPECT_FALSE(hallados.contains(QLatin1String("NIF column"))) << hallados.toStdString();
    EXPECT_FALSE(hallados.contains(QLatin1String("lblPag"))) << hallados.toStdString();
    f.Unload();
}

// The caption walk takes a label's leader dots as cut by design and measures the name before them:
// a name that fits passes, a name cut by its label is reported, as is a cut caption without leaders.
TEST(Formularios, CaptionWalkMeasuresTheNameBeforeLeaderDots)
{
    forms::Form f(QStringLiteral("F_GUIAS"));
    f.SetClientSize(4000, 1500);
    f.Build(kGuias);
    const QString guia = QStringLiteral(" .").repeated(44) + QLatin1Char(' ');
    f.Ctl(QStringLiteral("lblGuia"), 0).Set(QStringLiteral("Caption"), QStringLiteral("IDIOMA") + guia);
    f.Ctl(QStringLiteral("lblGuia"), 1).Set(QStringLiteral("Caption"), QStringLiteral("COPIASADMINISTRACION") + guia);
    f.Ctl(QStringLiteral("lblGuia"), 2).Set(QStringLiteral("Caption"), QStringLiteral("Copias de la Administración"));
    f.Show();
    const QString cortados = testing_support::CutCaptions(f.Window()).join(QLatin1Char('\n'));
    EXPECT_TRUE(cortados.contains(QLatin1String("\"COPIASADMINISTRACION\""))) << cortados.toStdString();
    EXPECT_TRUE(cortados.contains(QLatin1String("\"Copias de la Administraci"))) << cortados.toStdString();
    EXPECT_FALSE(cortados.contains(QLatin1String("IDIOMA"))) << cortados.toStdString();
    f.Unload();
}

// A table-built window draws in the design's face (8-point MS Sans Serif, its metric twin installed)
// unless the table names another; a fixed-size label wraps its caption at the words whatever its
// WordWrap; a check box as tall as two lines wraps its caption beside its box; the captions read
// back as set.
TEST(Formularios, DesignFaceAndCaptionsWrappedIntoTheirControls)
{
    forms::Form f(QStringLiteral("F_TITULOS"));
    f.SetClientSize(4000, 3000);
    f.Build(kCaptions);
    f.Show();
    const QFont cara = f.Ctl(QStringLiteral("lbl")).Widget()->font();
    EXPECT_EQ(cara.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(cara.pointSizeF(), 8.25);
    EXPECT_EQ(QFontInfo(cara).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f.Ctl(QStringLiteral("lblNombrada")).Get(QStringLiteral("FontName")).toString(), QStringLiteral("Courier New"));
    // The design's small face of tight captions draws in its twin too, not in a wider fallback.
    for (const char* disenada : {"MS Sans Serif", "Small Fonts", "Arial"})
        EXPECT_EQ(QFontInfo(forms::MakeFont(QString::fromLatin1(disenada), 6.75)).family(), QStringLiteral("Liberation Sans"))
            << disenada;

    auto* casilla = static_cast<QAbstractButton*>(f.Ctl(QStringLiteral("chk")).Widget());
    const QStringList lineas = casilla->text().split(QLatin1Char('\n'));
    EXPECT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas.join(QLatin1Char(' ')), f.Ctl(QStringLiteral("chk")).Get(QStringLiteral("Caption")).toString());
    const QFontMetrics fm(casilla->font());
    for (const QString& l : lineas)
        EXPECT_LT(fm.horizontalAdvance(l), casilla->width()) << l.toStdString();
    // One line high: no room for a second line, the caption stays whole.
    auto* opcion = static_cast<QAbstractButton*>(f.Ctl(QStringLiteral("opt")).Widget());
    EXPECT_FALSE(opcion->text().contains(QLatin1Char('\n')));
    // Narrower, the check box wraps again.
    f.Ctl(QStringLiteral("chk")).Set(QStringLiteral("Width"), 2000);
    EXPECT_GT(casilla->text().count(QLatin1Char('\n')), lineas.size() - 1);

    auto* etiqueta = static_cast<QLabel*>(f.Ctl(QStringLiteral("lbl")).Widget());
    EXPECT_TRUE(etiqueta->wordWrap());
    EXPECT_FALSE(f.Ctl(QStringLiteral("lbl")).Get(QStringLiteral("WordWrap")).toBool());
    f.Unload();
}

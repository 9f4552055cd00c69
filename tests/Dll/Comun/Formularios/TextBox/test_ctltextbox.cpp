// The masked text box: its key filter (typed, pasted and shortcut keys), the number cut when the focus
// leaves, its members by name, the focus colours and Change.
#include "Comun/Formularios/ctlTextBox.h"

#include "forms/Forms.h"
#include "forms/WaitingWindows.h"
#include "support/Activation.h"
#include "support/ErrorNumber.h"
#include "support/Keys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Comun_Formularios::ctlTextBox;

// A window with two masked boxes, shown and active, so that the focus can move between them.
class CajaTexto : public ::testing::Test {
protected:
    void SetUp() override
    {
        caja = f.Add<ctlTextBox>(QStringLiteral("txt"), 0);
        otra = f.Add<ctlTextBox>(QStringLiteral("txt"), 1);
        caja->Move(0, 0, 3000, 300);
        otra->Move(0, 400, 3000, 300);
        caja->SetlngMaxLength(20);
        otra->SetlngMaxLength(20);
        f.Show();
        ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    }
    void TearDown() override { f.Unload(); }

    void Enfocar(ctlTextBox* c)
    {
        c->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Types the text into the focused box, one key per character as the keyboard sends it, and
    // returns what the box shows.
    QString Teclear(const QString& texto)
    {
        Enfocar(caja);
        Pulsar(texto);
        return caja->Edit()->text();
    }
    void Pulsar(const QString& texto)
    {
        for (QChar c : texto) {
            const int tecla = c.unicode() < 128 && c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
            QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
            QApplication::sendEvent(caja->Edit(), &pulsada);
            QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
            QApplication::sendEvent(caja->Edit(), &soltada);
        }
    }
    // Types the text at `desde`, over `largo` characters selected there, and returns what the box shows.
    QString PulsarEn(int desde, int largo, const QString& texto)
    {
        if (largo > 0)
            caja->Edit()->setSelection(desde, largo);
        else
            caja->Edit()->setCursorPosition(desde);
        Pulsar(texto);
        return caja->Edit()->text();
    }
    void Pegar(const QString& texto)
    {
        QApplication::clipboard()->setText(texto);
        Enfocar(caja);
        testing_support::KeyClick(caja->Edit(), Qt::Key_V, Qt::ControlModifier);
    }

    forms::Form f{QStringLiteral("F_PRUEBA")};
    ctlTextBox* caja = nullptr;
    ctlTextBox* otra = nullptr;
};

struct CasoTecleo {
    const char* formato;
    bool mayusculas;
    bool signo;
    const char* tecleado;
    const char* resultado;
};

TEST_F(CajaTexto, KeyFilterByKind)
{
    const CasoTecleo casos[] = {
        {"TEXTO", true, false, "añ b", "AÑ B"},
        {"TEXTO", false, false, "añ b", "añ b"},
        {"TEXTO", false, false, "xá<>[]'\"|*#y", "xay"},
        // An accented vowel is folded to its plain vowel of the same case, so a name is never shortened
        // and an e-mail address gains no capital; Ñ and Ç stay.
        {"TEXTO", true, false, "çü", "ÇU"},
        {"TEXTO", true, false, "Gestoría Núñez", "GESTORIA NUÑEZ"},
        {"TEXTO", false, false, "àéîõüÁÈÎÓÛçÇ", "aeiouAEIOUçÇ"},
        {"TEXTO", false, false, "maría@núñez.eus", "maria@nuñez.eus"},
        {"TEXTO", false, false, "æßøý¿", ""},
        {"NUMERO", false, false, "1a2-3,4.5", "123,4.5"},
        {"NUMERO", false, true, "-1-2", "-1-2"},
        {"IMPORTE", false, false, "-7#8", "78"},
        {"CODIGO", false, false, "12,a.3", "123"},
        {"FECHA", false, false, "12/05 x", "12/05 x"},
        {"HORA", false, false, "10:30<", "10:30"},
    };
    for (const CasoTecleo& c : casos) {
        caja->SetText(QString());
        caja->SetstrFormato(QString::fromUtf8(c.formato));
        caja->SetbooMayusculas(c.mayusculas);
        caja->SetbooSigno(c.signo);
        EXPECT_EQ(Teclear(QString::fromUtf8(c.tecleado)), QString::fromUtf8(c.resultado))
            << c.formato << " " << c.tecleado;
    }
}

TEST_F(CajaTexto, TextKindWithCharacterClasses)
{
    caja->booCualquierCaracter = false;
    caja->booAlfabeticos = true;
    EXPECT_EQ(caja->strCaracteresAceptados().size(), 54);
    EXPECT_EQ(Teclear(QStringLiteral("ab1 ñ-")), QStringLiteral("abñ"));
    // A folded vowel is a plain letter of the class; Ç is no letter of it.
    caja->SetText(QString());
    EXPECT_EQ(Teclear(QStringLiteral("é1çÜ")), QStringLiteral("eU"));
    caja->SetText(QString());
    caja->booDigitos = true;
    caja->booEspacios = true;
    caja->strOtrosCaracteres = QStringLiteral("-");
    caja->strProhibidos = QStringLiteral("b");
    EXPECT_EQ(Teclear(QStringLiteral("ab1 ñ-.")), QStringLiteral("a1 ñ-"));
    // All classes off: every character but the forbidden ones.
    caja->SetText(QString());
    caja->booAlfabeticos = caja->booDigitos = caja->booEspacios = false;
    caja->strOtrosCaracteres.clear();
    caja->strProhibidos.clear();
    EXPECT_EQ(caja->strCaracteresAceptados(), QString());
    EXPECT_EQ(Teclear(QStringLiteral("a.1<")), QStringLiteral("a.1"));
}

TEST_F(CajaTexto, CharactersBeyondLatin1AreRefusedEvenAsKeys)
{
    Enfocar(caja);
    for (const QString& t : {QStringLiteral("€"), QStringLiteral("ő"), QString::fromUtf8("\xF0\x9F\x98\x80")}) {
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, t);
        QApplication::sendEvent(caja->Edit(), &pulsada);
    }
    EXPECT_EQ(caja->Edit()->text(), QString());
}

TEST_F(CajaTexto, MaximumLengthSelectionAndBackspace)
{
    caja->SetstrFormato(QStringLiteral("NUMERO"));
    caja->SetlngMaxLength(5);
    EXPECT_EQ(Teclear(QStringLiteral("123456")), QStringLiteral("12345"));
    caja->Edit()->setSelection(2, 1);
    Pulsar(QStringLiteral("9"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("12945"));
    caja->Edit()->end(false);
    testing_support::KeyClick(caja->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("1294"));
    // A maximum of 0 refuses every character while nothing is selected.
    caja->SetText(QString());
    caja->SetlngMaxLength(0);
    EXPECT_EQ(Teclear(QStringLiteral("1")), QString());
}

TEST_F(CajaTexto, EnterAndDeleteKeys)
{
    Teclear(QStringLiteral("abc"));
    testing_support::KeyClick(caja->Edit(), Qt::Key_Return);
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("abc"));
    caja->Edit()->home(false);
    testing_support::KeyClick(caja->Edit(), Qt::Key_Delete);
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("bc"));
}

TEST_F(CajaTexto, PastedTextGoesThroughTheFilter)
{
    caja->SetbooMayusculas(false);
    Pegar(QStringLiteral("a'b<c"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("abc"));

    caja->SetText(QString());
    caja->SetbooMayusculas(true);
    caja->SetlngMaxLength(4);
    Pegar(QStringLiteral("xñyzw#v"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("XÑYZ"));

    // Over a selection the pasted text takes the selected place, within the maximum length.
    caja->Edit()->setSelection(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("pqrs"));
    testing_support::KeyClick(caja->Edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("XPQZ"));

    // A drop or any other edit of the user is filtered the same way.
    caja->SetText(QString());
    caja->Edit()->insert(QStringLiteral("1|2\"3"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("123"));
    // Accented vowels pasted are folded as typed ones are: nothing of the name is lost.
    caja->SetText(QString());
    caja->SetlngMaxLength(20);
    Pegar(QStringLiteral("Gestoría Núñez"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("GESTORIA NUÑEZ"));
}

TEST_F(CajaTexto, ShortcutKeysPassOnlyWhenEveryCharacterIsAccepted)
{
    caja->SetstrFormato(QStringLiteral("NUMERO"));
    Pegar(QStringLiteral("12"));
    EXPECT_EQ(caja->Edit()->text(), QString());
    // In a full box the paste shortcut is refused too.
    caja->SetstrFormato(QStringLiteral("TEXTO"));
    caja->SetlngMaxLength(2);
    caja->SetText(QStringLiteral("ab"));
    Enfocar(caja);
    caja->Edit()->end(false);
    QApplication::clipboard()->setText(QStringLiteral("c"));
    testing_support::KeyClick(caja->Edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("ab"));
}

struct CasoSalida {
    const char* formato;
    int digitos;
    int decimales;
    const char* escrito;
    const char* resultado;
};

TEST_F(CajaTexto, NumberCutWhenTheFocusLeaves)
{
    const CasoSalida casos[] = {
        // A text set with more integer digits than the box holds keeps its first ones: no leading digit
        // is lost unseen.
        {"NUMERO", 8, 2, "1234567,891", "123456,89"},
        {"NUMERO", 8, 2, ",123", "0,12"},
        {"NUMERO", 8, 2, "-7,129", "-7,12"},
        {"NUMERO", 8, 2, "1.234.567", "123456"},
        {"NUMERO", 8, 2, "1.234,5", "1.234,5"},
        {"NUMERO", 8, 2, "12.5", "12.5"},
        {"IMPORTE", 10, 0, "12,5", "12"},
        {"IMPORTE", 0, 0, "123456789,123", "123456789,123"},
        {"FECHA", 8, 2, "1234567,891", "1234567,891"},
        {"HORA", 4, 0, "12,30", "12,30"},
        {"TEXTO", 2, 0, "12345", "12345"},
    };
    for (const CasoSalida& c : casos) {
        caja->SetstrFormato(QString::fromUtf8(c.formato));
        caja->lngNumeroMaximoDigitos = c.digitos;
        caja->lngDecimales = c.decimales;
        caja->SetText(QString::fromUtf8(c.escrito));
        Enfocar(caja);
        Enfocar(otra);
        EXPECT_EQ(caja->Text(), QString::fromUtf8(c.resultado)) << c.formato << " " << c.escrito;
    }
}

// An amount of 13 digits, 2 of them decimals: its twelfth integer digit is refused wherever it is
// typed or pasted, so that the amount shown is the amount stored. Separators still pass.
TEST_F(CajaTexto, AnIntegerDigitBeyondTheBoxIsRefusedNotShifted)
{
    caja->SetstrFormato(QStringLiteral("IMPORTE"));
    caja->lngNumeroMaximoDigitos = 13;
    caja->lngDecimales = 2;
    EXPECT_EQ(Teclear(QStringLiteral("123456789012345")), QStringLiteral("12345678901"));
    Pulsar(QStringLiteral(",25"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("12345678901,25"));
    // A digit typed at the front of a full integer part is refused too; over a selection it replaces it.
    EXPECT_EQ(PulsarEn(0, 0, QStringLiteral("9")), QStringLiteral("12345678901,25"));
    EXPECT_EQ(PulsarEn(0, 1, QStringLiteral("9")), QStringLiteral("92345678901,25"));
    // Thousands points are no digits.
    caja->SetText(QString());
    EXPECT_EQ(Teclear(QStringLiteral("12.345.678.901.234")), QStringLiteral("12.345.678.901."));
    // Leaving keeps what was typed.
    caja->SetText(QString());
    Teclear(QStringLiteral("123456789012345,678"));
    Enfocar(otra);
    EXPECT_EQ(caja->Text(), QStringLiteral("12345678901,67"));
    // Pasted digits stop at the box's capacity.
    caja->SetText(QString());
    Pegar(QStringLiteral("123456789012345"));
    EXPECT_EQ(caja->Edit()->text(), QString()) << "the paste shortcut is refused in an amount";
    caja->Edit()->insert(QStringLiteral("123456789012345"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("12345678901"));
    // A sign does not count.
    caja->SetText(QString());
    caja->SetbooSigno(true);
    EXPECT_EQ(Teclear(QStringLiteral("-123456789012")), QStringLiteral("-12345678901"));
}

// A decimal beyond the box's is refused as it is typed or pasted, wherever it would go, so that the
// amount is never cut unseen when the focus leaves (300,255 would have become 300,25). A lone point
// is no decimal separator while typing: it may be a thousands point (1.234,56).
TEST_F(CajaTexto, ADecimalBeyondTheBoxIsRefusedAsItIsTyped)
{
    struct Caso {
        int decimales;
        const char* tecleado;
        const char* mostrado;
    };
    const Caso casos[] = {
        {2, "300,255", "300,25"}, {2, "1.234,567", "1.234,56"}, {2, "1.234.567,8", "1.234.567,8"},
        {0, "12,5", "12,"},       {3, "0,12345", "0,123"},
    };
    caja->SetstrFormato(QStringLiteral("IMPORTE"));
    caja->lngNumeroMaximoDigitos = 13;
    for (const Caso& c : casos) {
        caja->lngDecimales = c.decimales;
        caja->SetText(QString());
        EXPECT_EQ(Teclear(QString::fromUtf8(c.tecleado)), QString::fromUtf8(c.mostrado)) << c.tecleado;
        Enfocar(otra);
        EXPECT_EQ(caja->Text(), QString::fromUtf8(c.mostrado)) << c.tecleado << " once the focus left";
    }
    caja->lngDecimales = 2;
    // A comma typed before the last digits would leave three decimals behind it.
    caja->SetText(QString());
    Teclear(QStringLiteral("12345"));
    EXPECT_EQ(PulsarEn(2, 0, QStringLiteral(",")), QStringLiteral("12345"));
    EXPECT_EQ(PulsarEn(3, 0, QStringLiteral(",")), QStringLiteral("123,45"));
    // A digit in the full decimals is refused; over a selected one it replaces it.
    EXPECT_EQ(PulsarEn(4, 0, QStringLiteral("9")), QStringLiteral("123,45"));
    EXPECT_EQ(PulsarEn(4, 1, QStringLiteral("9")), QStringLiteral("123,95"));
    // Inserted text stops at the box's decimals too.
    caja->SetText(QString());
    Enfocar(caja);
    caja->Edit()->insert(QStringLiteral("300,255"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("300,25"));
}

// An amount showing "0,00": a click into it, or Ctrl+A, selects it whole, so that the amount typed
// replaces it (10000 stays 10000, not 100000,00).
TEST_F(CajaTexto, AClickOrCtrlASelectsTheWholeAmount)
{
    caja->SetstrFormato(QStringLiteral("IMPORTE"));
    caja->lngNumeroMaximoDigitos = 13;
    caja->lngDecimales = 2;
    caja->SetText(QStringLiteral("0,00"));
    Enfocar(otra);
    QTest::mouseClick(caja->Edit(), Qt::LeftButton, Qt::NoModifier, QPoint(2, caja->Edit()->height() / 2));
    ASSERT_TRUE(caja->Edit()->hasFocus());
    EXPECT_EQ(caja->Edit()->selectedText(), QStringLiteral("0,00"));
    Pulsar(QStringLiteral("10000"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("10000"));
    // A second click, in a box that has the focus already, places the caret.
    QTest::mouseClick(caja->Edit(), Qt::LeftButton, Qt::NoModifier, QPoint(2, caja->Edit()->height() / 2));
    EXPECT_FALSE(caja->Edit()->hasSelectedText());
    testing_support::KeyClick(caja->Edit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(caja->Edit()->selectedText(), QStringLiteral("10000"));
    Pulsar(QStringLiteral("5"));
    EXPECT_EQ(caja->Edit()->text(), QStringLiteral("5"));
}

TEST_F(CajaTexto, FocusColoursSelectionAndValueOnEntry)
{
    Enfocar(otra);
    caja->SetText(QStringLiteral("hola"));
    Enfocar(caja);
    EXPECT_EQ(caja->lngBackColor(), 0xFF0000);
    EXPECT_EQ(caja->strValorGotFocus, QStringLiteral("hola"));
    EXPECT_EQ(caja->Edit()->selectedText(), QStringLiteral("hola"));
    Enfocar(otra);
    EXPECT_EQ(caja->lngBackColor(), 0xFFFFFF);
    EXPECT_FALSE(caja->Edit()->hasSelectedText());
    // Enfocar runs the focus handling itself.
    caja->SetText(QStringLiteral("adiós"));
    caja->Enfocar();
    EXPECT_EQ(caja->strValorGotFocus, QStringLiteral("adiós"));
    EXPECT_EQ(caja->Edit()->selectedText(), QStringLiteral("adiós"));
}

// A box over the window takes the focus away; while it is shown the focus is sent back to the other
// field (as the screen manager does after an error box). The box that had the focus loses its colour
// and its LostFocus runs once the window is active again.
TEST_F(CajaTexto, FocusColourLeavesWhenTheFocusMovesWhileTheWindowIsAway)
{
    Enfocar(caja);
    Enfocar(otra);
    ASSERT_EQ(otra->lngBackColor(), 0xFF0000);
    int salidas = 0;
    QObject::connect(otra, &forms::Control::LostFocus, otra, [&] { ++salidas; });

    QWidget aviso;
    aviso.resize(200, 100);
    aviso.show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(&aviso));
    EXPECT_EQ(otra->lngBackColor(), 0xFF0000) << "switching windows keeps the focus where it is";
    EXPECT_EQ(salidas, 0);
    caja->Call(QStringLiteral("SetFocus"));
    aviso.close();
    ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    QApplication::processEvents();

    EXPECT_TRUE(caja->Edit()->hasFocus());
    EXPECT_EQ(caja->lngBackColor(), 0xFF0000);
    EXPECT_EQ(otra->lngBackColor(), 0xFFFFFF);
    EXPECT_EQ(salidas, 1);
    // The next move out of the box that lost its colour changes nothing more in it.
    Enfocar(otra);
    Enfocar(caja);
    EXPECT_EQ(otra->lngBackColor(), 0xFFFFFF);
    EXPECT_EQ(salidas, 2);
}

// Behind a box the window is greyed, and the window system may activate it again before the program
// enables it: for that moment the window has no focused control. The focus then comes back to the box
// that had it, which has not lost it: no LostFocus runs, whichever comes first.
TEST_F(CajaTexto, AWindowActivatedWhileStillGreyedKeepsItsBoxsFocus)
{
    for (const bool activadaAntes : {true, false}) {
        SCOPED_TRACE(activadaAntes ? "activated while greyed" : "enabled, then activated");
        Enfocar(otra);
        ASSERT_EQ(otra->lngBackColor(), 0xFF0000);
        int salidas = 0;
        const QMetaObject::Connection contar =
            QObject::connect(otra, &forms::Control::LostFocus, otra, [&] { ++salidas; });
        {
            QWidget aviso;
            aviso.resize(200, 100);
            aviso.show();
            ASSERT_TRUE(testing_support::ActivateAsAClick(&aviso));
            auto espera = std::make_unique<forms::WaitingWindow>(f.Window());
            aviso.close();
            if (activadaAntes) {
                ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
                QApplication::processEvents();
            }
            espera.reset();
            ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
            QApplication::processEvents();
        }
        EXPECT_TRUE(otra->Edit()->hasFocus());
        EXPECT_EQ(otra->lngBackColor(), 0xFF0000);
        EXPECT_EQ(salidas, 0);
        QObject::disconnect(contar);
    }
}

TEST_F(CajaTexto, ChangeIsRaisedForTypedAndSetText)
{
    int cambios = 0;
    QObject::connect(caja, &forms::Control::Change, [&] { ++cambios; });
    caja->SetText(QStringLiteral("a"));
    EXPECT_EQ(cambios, 1);
    Teclear(QStringLiteral("bc"));
    EXPECT_EQ(cambios, 3);
    caja->Set(QStringLiteral("Text"), QStringLiteral("  x  "));
    EXPECT_EQ(cambios, 4);
    EXPECT_EQ(caja->Get(QStringLiteral("Text")).toString(), QStringLiteral("x"));
}

TEST_F(CajaTexto, MembersByName)
{
    // Everything the screen manager sets on a bound box.
    const struct {
        const char* nombre;
        QVariant valor;
    } miembros[] = {{"lngMaxLength", 9},          {"strFormato", "importe "},    {"booSigno", true},
                    {"booMayusculas", true},      {"lngDecimales", 2},           {"lngNumeroMaximoDigitos", 8},
                    {"strToolTipText", "ayuda"},  {"intAlineacion", 1},          {"booCualquierCaracter", false},
                    {"booAlfabeticos", true},     {"booDigitos", true},          {"booEspacios", true},
                    {"strOtrosCaracteres", "-"},  {"strProhibidos", "X"},        {"lngBackColor", 0xFFFF},
                    {"Enabled", true},            {"booTabStop", true},          {"strCodigo", " ab12 "},
                    {"Text", " uno "},            {"strValorGotFocus", "v"}};
    for (const auto& m : miembros)
        EXPECT_EQ(testing_support::errorOf([&] { caja->Set(QString::fromUtf8(m.nombre), m.valor); }), 0) << m.nombre;
    EXPECT_EQ(caja->strFormato(), QStringLiteral("IMPORTE"));
    EXPECT_EQ(caja->Get(QStringLiteral("strCodigo")).toString(), QStringLiteral("AB12"));
    EXPECT_EQ(caja->Get(QStringLiteral("lngCodigo")).toInt(), 0);
    caja->SetstrCodigo(QStringLiteral("12ab"));
    EXPECT_EQ(caja->Get(QStringLiteral("lngCodigo")).toInt(), 12);
    EXPECT_EQ(caja->lngDecimales, 2);
    EXPECT_EQ(caja->Edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(caja->Edit()->toolTip(), QStringLiteral("ayuda"));
    EXPECT_EQ(caja->strCaracteresAceptados(), QStringLiteral("0123456789,.-"));
    for (const char* soloEscritura :
         {"lngMaxLength", "strToolTipText", "intAlineacion", "booSigno", "strFormato", "booMayusculas"})
        EXPECT_EQ(testing_support::errorOf([&] { caja->Get(QString::fromUtf8(soloEscritura)); }), 394)
            << soloEscritura;
    EXPECT_EQ(testing_support::errorOf([&] { caja->Set(QStringLiteral("lngCodigo"), 1); }), 383);
    caja->SetstrFormato(QStringLiteral("MONEDA"));
    EXPECT_EQ(caja->strFormato(), QStringLiteral("TEXTO"));
    // Disabling also whitens the box.
    caja->Set(QStringLiteral("Enabled"), false);
    EXPECT_FALSE(caja->Edit()->isEnabled());
    EXPECT_EQ(caja->lngBackColor(), 0xFFFFFF);
}

} // namespace

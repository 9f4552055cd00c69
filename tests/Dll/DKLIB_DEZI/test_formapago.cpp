// The payment-method windows: the change of payment method with its bank-account check, the
// payment-letter warning, the payment-method notice with the application's bank-data recorder, and
// the manager's members that show them.
#include "GestorFixture.h"

#include "DKLIB_DEZI/Formularios/F_AVISOFORMAPAGO.h"
#include "DKLIB_DEZI/Formularios/F_CAMBIARFP.h"
#include "DKLIB_DEZI/Formularios/F_CARTAPAGO.h"
#include "forms/Controls.h"
#include "support/FormTable.h"
#include "support/Keys.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <functional>

using dezi_test::GestorFixture;
using DKLIB_DEZI_Formularios::clsGesPresentacion;
using DKLIB_DEZI_Formularios::F_AVISOFORMAPAGO;
using DKLIB_DEZI_Formularios::F_CAMBIARFP;
using DKLIB_DEZI_Formularios::F_CARTAPAGO;

namespace {

// Shows the form modally and runs `pasos` once it is up; the steps must close it.
void Modal(forms::Form& f, const std::function<void()>& pasos)
{
    // Show() does not return while the window is open, so the steps are queued first and run from
    // the window's own event loop. The flag proves that they ran; without it, a window that closed
    // by itself would let every check inside the steps go unnoticed. Capturing by reference works
    // because this function is still waiting while they run.
    bool corrido = false;
    QTimer::singleShot(0, [&] {
        corrido = true;
        pasos();
    });
    f.Show(forms::vbModal);
    EXPECT_TRUE(corrido);
}

// The first window of type T that is loaded (a window that another window created).
template <class T>
T* Abierta()
{
    // Being loaded is not enough: the window must also be visible, so a hidden one of the same
    // type is passed over.
    for (forms::Form* f : forms::Form::Forms())
        if (auto* t = dynamic_cast<T*>(f); t && t->IsVisible())
            return t;
    return nullptr;
}

// Sets the four boxes in the order entity, branch, check digits and account. A list that is too
// short leaves the remaining boxes empty. The text is set directly, without going through the
// keyboard.
void Escribir(F_CAMBIARFP& f, const QStringList& partes)
{
    for (int i = 0; i < 4; ++i)
        f.Txt(i).SetText(partes.value(i));
}

// A bank-data recorder that keeps what it is given, in order, and answers as told.
class Grabador : public DKLIB_DEZI::BankDataRecorder {
public:
    // One list for all the setters and the final store, so a test can compare the order of the
    // calls and not just their values.
    QStringList llamadas;
    bool resultado = true;
    void strNif(const QString& v) override { llamadas << "strNif=" + v; }
    void strCuenta(const QString& v) override { llamadas << "strCuenta=" + v; }
    void strDC(const QString& v) override { llamadas << "strDC=" + v; }
    void strEntidad(const QString& v) override { llamadas << "strEntidad=" + v; }
    void strSucursal(const QString& v) override { llamadas << "strSucursal=" + v; }
    void strIdioma(const QString& v) override { llamadas << "strIdioma=" + v; }
    void lngEjercicio(int32_t v) override { llamadas << "lngEjercicio=" + QString::number(v); }
    void strPeriodo(const QString& v) override { llamadas << "strPeriodo=" + v; }
    void lngContador(int32_t v) override { llamadas << "lngContador=" + QString::number(v); }
    void strModelo(const QString& v) override { llamadas << "strModelo=" + v; }
    bool booMEM_BAS() override
    {
        // Noted before answering, so a store that fails is counted too.
        llamadas << "booMEM_BAS";
        return resultado;
    }
};

} // namespace

TEST(FormaPagoDiseno, EachWindowIsBuiltFromItsTable)
{
    F_CAMBIARFP cambio;
    EXPECT_TRUE(testing_support::MatchesTable(cambio, F_CAMBIARFP::Controles));
    F_CARTAPAGO carta;
    EXPECT_TRUE(testing_support::MatchesTable(carta, F_CARTAPAGO::Controles));
    // The design size is checked here because the tests of the growing list take 2535 as their
    // starting height.
    EXPECT_EQ(carta.ScaleWidth(), 7155);
    EXPECT_EQ(carta.ScaleHeight(), 2535);
    F_AVISOFORMAPAGO aviso;
    EXPECT_TRUE(testing_support::MatchesTable(aviso, F_AVISOFORMAPAGO::Controles));
    // The boxes hold 4, 4, 2 and 10 digits.
    for (const auto& [i, largo] : {std::pair{0, 4}, {1, 4}, {2, 2}, {3, 10}})
        EXPECT_EQ(cambio.Txt(i).MaxLength(), largo);
}

// ---- The change of payment method ---------------------------------------------------------------------

class CambiarFP : public ::testing::Test {
protected:
    // Declared before the window and so destroyed after it: the recorder is still there while the
    // window goes away.
    testing_support::MessageRecorder rec;
    F_CAMBIARFP f;
};

TEST_F(CambiarFP, TheLetterEmptiesAndDisablesTheBoxesAndDirectDebitEnablesThemEmpty)
{
    // The window takes its method and account from these members when it is shown, and they carry
    // the result back once it has closed.
    f.booDomiciliacion = true;
    f.strEntidad = QStringLiteral("2100");
    f.strSucursal = QStringLiteral("0418");
    f.strDC = QStringLiteral("45");
    f.strCuenta = QStringLiteral("0200051332");
    Modal(f, [&] {
        EXPECT_EQ(f.Caption(), "Forma de Pago");
        EXPECT_EQ(f.Opt(0).Caption(), "Domiciliación");
        EXPECT_TRUE(f.Opt(0).Value());
        EXPECT_EQ(f.Txt(3).Text(), "0200051332");
        // Choosing the letter empties the boxes for good: going back to direct debit enables them
        // again but does not bring the first account back.
        f.Opt(1).SetValue(true);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.Txt(i).Text(), "") << i;
            EXPECT_FALSE(f.Txt(i).Enabled()) << i;
        }
        f.Opt(0).SetValue(true);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.Txt(i).Text(), "") << i;
            EXPECT_TRUE(f.Txt(i).Enabled()) << i;
        }
        // Ends on the letter, so Aceptar is pressed with empty boxes. With direct debit the same
        // empty boxes would be rejected.
        f.Opt(1).SetValue(true);
        f.cmd(0).PerformClick();
    });
    // Aceptar with the letter: no check, four empty parts.
    EXPECT_TRUE(f.booAceptar);
    EXPECT_FALSE(f.booDomiciliacion);
    EXPECT_EQ(QStringList({f.strEntidad, f.strSucursal, f.strDC, f.strCuenta}), QStringList(4, QString()));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(CambiarFP, TheAccountIsCheckedBeforeItIsAccepted)
{
    struct Caso {
        QStringList partes;
        bool aceptada;
        QStringList devueltas;
    };
    // The check digits follow the weighted sums modulo 11 of Spanish account numbers. For 2100
    // 0418 the sum is 95, which leaves 7, and 11 - 7 = 4; for 0200051332 it is 105, which leaves
    // 6, and 11 - 6 = 5: hence 45, while 46 fails. With entity 0182 the first sum is 147, which
    // leaves 4 and gives 7: hence 75.
    const Caso casos[] = {
        {{"2100", "0418", "45", "0200051332"}, true, {"2100", "0418", "45", "0200051332"}},
        {{"2100", "0418", "46", "0200051332"}, false, {}},
        {{"0000", "0418", "45", "0200051332"}, false, {}},
        {{"2100", "0418", "45", ""}, false, {}},
        // A short entity is checked as 0182 and handed back as typed.
        {{" 182", "0418", "75", "0200051332"}, true, {"182", "0418", "75", "0200051332"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.partes.join(QLatin1Char(' ')).toStdString());
        // A new window for each case, so no account or flag passes from one to the next.
        F_CAMBIARFP v;
        v.booDomiciliacion = true;
        bool abierta = false;
        // A box is announced just for the rejected accounts; an accepted one closes the window
        // without a message.
        if (!c.aceptada)
            rec.Expect("Datos Bancarios Incorrectos", vb::vbOK, QStringLiteral("Ostelmark"));
        Modal(v, [&] {
            Escribir(v, c.partes);
            v.cmd(0).PerformClick();
            // Whether the window is still up after Aceptar tells a rejection from an acceptance.
            // It has to be noted here, since the window is closed in both cases by the time
            // Modal() returns.
            abierta = v.IsVisible();
            // After a rejection the test must cancel by itself, or Show() would wait forever.
            if (abierta)
                v.cmd(1).PerformClick();
        });
        EXPECT_EQ(abierta, !c.aceptada);
        EXPECT_EQ(v.booAceptar, c.aceptada);
        if (c.aceptada) {
            EXPECT_EQ(QStringList({v.strEntidad, v.strSucursal, v.strDC, v.strCuenta}), c.devueltas);
            EXPECT_TRUE(v.booDomiciliacion);
        }
    }
    // Three of the five cases are rejected, with one box each.
    EXPECT_EQ(rec.Boxes().size(), 3);
    EXPECT_EQ(rec.Last().style, vb::vbExclamation);
}

TEST_F(CambiarFP, TheCloseBoxAfterARejectedAccountIsACancel)
{
    f.booDomiciliacion = true;
    rec.Expect("Datos Bancarios Incorrectos");
    bool aceptadaAntes = false;
    Modal(f, [&] {
        Escribir(f, {"2100", "0418", "46", "0200051332"});
        f.cmd(0).PerformClick();
        // Read while the window is still open, because closing it changes the flag.
        aceptadaAntes = f.booAceptar;
        // Closes the window by its frame and not by the Cancelar button, so the withdrawal of the
        // flag is tested on that path.
        f.Window()->close();
    });
    // The flag is set before the check, as the window keeps it; the frame's close withdraws it.
    EXPECT_TRUE(aceptadaAntes);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.booAceptar);
}

TEST_F(CambiarFP, BoxesTakeDigitsOnlyAndShowTheirTextSelectedWhileEntered)
{
    f.booDomiciliacion = true;
    Modal(f, [&] {
        QLineEdit* cuenta = f.Txt(3).Edit();
        // Twelve digits are typed among letters, a hyphen and a blank. The filter drops what is
        // not a digit and the length of 10 stops the last two, which leaves 1234567890.
        testing_support::KeyClicks(cuenta, QStringLiteral("12ab3-4 56789012"));
        EXPECT_EQ(f.Txt(3).Text(), "1234567890");
        testing_support::KeyClick(cuenta, Qt::Key_Backspace);
        EXPECT_EQ(f.Txt(3).Text(), "123456789");
        // The handler gets the key by reference and sets it to 0 to discard it. Digits, Backspace
        // (8) and Tab (9) pass unchanged, so correcting and moving on still work; a letter or a
        // blank becomes 0.
        for (const auto& [tecla, queda] : {std::pair{'7', '7'}, {'x', 0}, {8, 8}, {9, 9}, {' ', 0}}) {
            int k = tecla;
            emit f.Txt(0).KeyPress(k);
            EXPECT_EQ(k, queda) << tecla;
        }
        // The focus signals are emitted by hand, so the result does not depend on which window the
        // desktop has active. Nine characters are selected, since the Backspace above removed one
        // of the ten, and the box turns to white text until it is left.
        emit f.Txt(3).GotFocus();
        EXPECT_EQ(f.Txt(3).SelStart(), 0);
        EXPECT_EQ(f.Txt(3).SelLength(), 9);
        EXPECT_EQ(f.Txt(3).BackColor(), 0xFF0000);
        EXPECT_EQ(f.Txt(3).ForeColor(), 0xFFFFFF);
        emit f.Txt(3).LostFocus();
        EXPECT_EQ(f.Txt(3).SelLength(), 0);
        EXPECT_EQ(f.Txt(3).BackColor(), 0xFFFFFF);
        EXPECT_EQ(f.Txt(3).ForeColor(), 0x000000);
        f.cmd(1).PerformClick();
    });
    EXPECT_FALSE(f.booAceptar);
}

TEST_F(CambiarFP, ADisabledWindowOnlyShowsAndTheNextShowingIsEditableAgain)
{
    f.booDomiciliacion = true;
    f.booDeshabilitado = true;
    f.strCuenta = QStringLiteral("0200051332");
    Modal(f, [&] {
        // The frame is disabled as a whole, and Aceptar with it. Cancelar stays enabled because it
        // is the way out of a window that just shows the account.
        EXPECT_FALSE(f.Fra().Enabled());
        EXPECT_FALSE(f.cmd(0).Enabled());
        EXPECT_TRUE(f.cmd(1).Enabled());
        EXPECT_EQ(f.Txt(3).Text(), "0200051332");
        f.cmd(1).PerformClick();
    });
    EXPECT_FALSE(f.booAceptar);
    // The same window is shown again: the disabled state has to be worked out at each showing and
    // not merely switched off once.
    f.booDeshabilitado = false;
    Modal(f, [&] {
        EXPECT_TRUE(f.Fra().Enabled());
        EXPECT_TRUE(f.cmd(0).Enabled());
        f.cmd(1).PerformClick();
    });
}

TEST_F(CambiarFP, TheManagersLanguageGivesTheTexts)
{
    clsGesPresentacion g;
    // The window has no language of its own here: its captions and the text of its message follow
    // the manager's.
    g.strIdioma = QStringLiteral("E");
    f.objGesPresentacion = &g;
    f.booDomiciliacion = true;
    rec.Expect("Banku-Datuak oker daude", vb::vbOK, QStringLiteral("Ostelmark"));
    Modal(f, [&] {
        EXPECT_EQ(f.Caption(), "Ordainketa Mota");
        EXPECT_EQ(f.cmd(1).Caption(), "&Utzi");
        EXPECT_EQ(f.Lbl(3).Caption(), "Kontuaren Zenbakia");
        Escribir(f, {"0000", "0000", "00", "0000000000"});
        f.cmd(0).PerformClick();
        f.cmd(1).PerformClick();
    });
    // "c" is not "C".
    g.strIdioma = QStringLiteral("c");
    Modal(f, [&] {
        EXPECT_EQ(f.Opt(1).Caption(), "Ordain gutuna");
        f.cmd(1).PerformClick();
    });
    // The manager is local to this test and is destroyed before the window of the fixture, so the
    // window must not keep pointing to it.
    f.objGesPresentacion = nullptr;
}

// ---- The payment-letter warning -----------------------------------------------------------------------

namespace {

vb::CollectionPtr Lineas(int n)
{
    auto col = vb::Collection::New();
    for (int i = 1; i <= n; ++i) {
        auto linea = vb::Collection::New();
        linea->Add(QStringLiteral("Modelo 349"));
        linea->Add(QStringLiteral("1111111%1H").arg(i));
        col->Add(vb::ToVariant(linea));
    }
    return col;
}

} // namespace

class CartaPago : public ::testing::Test {
protected:
    testing_support::MessageRecorder rec;
    // Kept for the whole test, so one window can be shown twice and checked for remains of the
    // first showing.
    F_CARTAPAGO f;
};

TEST_F(CartaPago, ThreeLinesGrowTheListByTwoPitches)
{
    f.strIdioma = QStringLiteral("C");
    f.colMensajes = Lineas(3);
    Modal(f, [&] {
        for (int i = 0; i < 3; ++i) {
            // The first line is the one of the design, at 225; the following ones go 245 lower
            // each, at 470 and 715.
            EXPECT_EQ(f.LblDescripcion(i).Top(), 225 + 245 * i) << i;
            EXPECT_EQ(f.LblIdentificativo(i).Top(), 225 + 245 * i) << i;
            EXPECT_EQ(f.LblIdentificativo(i).Left(), 2685) << i;
            EXPECT_TRUE(f.LblDescripcion(i).Visible()) << i;
            // The labels count from 0 and the lines from 1, hence the + 1.
            EXPECT_EQ(f.LblIdentificativo(i).Caption(), QStringLiteral("1111111%1H").arg(i + 1));
        }
        // The design already has room for one line, so three lines add two pitches, 2 x 245 = 490.
        // The list frame grows to 985, the frame below moves down to 1120 and the window grows by
        // the same amount, which keeps the buttons in view.
        EXPECT_EQ(f.Fra(0).Height(), 495 + 490);
        // The window's client area is whole pixels of 15 twips.
        EXPECT_NEAR(f.ScaleHeight(), 2535 + 490, 14);
        EXPECT_EQ(f.Fra(1).Top(), 630 + 490);
        EXPECT_EQ(f.Caption(), "Ostelmark");
        EXPECT_EQ(f.cmd(0).Caption(), "&SI");
        EXPECT_EQ(f.cmd(2).Caption(), "Si a &Todo");
        EXPECT_TRUE(f.Lbl(1).Caption().startsWith("No ha consignado datos bancarios"));
        EXPECT_TRUE(f.cmd(2).Visible());
        f.cmd(2).PerformClick();
    });
    EXPECT_EQ(f.intBoton(), 2);
    // Shown again with one line: the design comes back, with no line of the earlier showing.
    f.colMensajes = Lineas(1);
    Modal(f, [&] {
        // The labels added for the earlier lines must be gone, not merely hidden, or the array
        // would still hold three.
        EXPECT_EQ(f.ControlArray(QStringLiteral("LblDescripcion")).size(), 1);
        EXPECT_EQ(f.Fra(0).Height(), 495);
        // Compared exactly this time: 2535 twips are 169 pixels of 15, so nothing is lost to
        // rounding.
        EXPECT_EQ(f.ScaleHeight(), 2535);
        EXPECT_EQ(f.Fra(1).Top(), 630);
        f.cmd(1).PerformClick();
    });
    EXPECT_EQ(f.intBoton(), 1);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(CartaPago, AnyLanguageButCSpeaksBasqueAndTheWarningIsAnAt)
{
    // An empty language and a small "c" count as Basque too: the test is for an exact "C" and not
    // for "E".
    for (const char* idioma : {"E", "", "c"}) {
        F_CARTAPAGO v;
        v.strIdioma = QString::fromLatin1(idioma);
        // With this flag set the third button, which answers for all the lines at once, is not
        // offered. The first test leaves it unset and sees the button.
        v.booSiUnica = true;
        v.colMensajes = Lineas(1);
        Modal(v, [&] {
            EXPECT_EQ(v.cmd(0).Caption(), "&Bai");
            EXPECT_EQ(v.cmd(1).Caption(), "&Ez");
            EXPECT_EQ(v.Lbl(1).Caption(), "@");
            EXPECT_EQ(v.Lbl(2).Caption(), "Jarraitu nahi al duzu?");
            EXPECT_FALSE(v.cmd(2).Visible());
            v.cmd(0).PerformClick();
        });
        EXPECT_EQ(v.intBoton(), 0);
    }
}

TEST_F(CartaPago, TheCloseBoxAnswersNoAndAnEmptyListShrinksByOnePitch)
{
    // The height follows the number of lines less one, so an empty list gives -1 pitch: the list
    // shrinks from 495 to 250 and the window from 2535 to about 2290. The design's own line stays,
    // with its original captions.
    f.colMensajes = vb::Collection::New();
    Modal(f, [&] {
        EXPECT_EQ(f.LblDescripcion(0).Caption(), "Modelo_");
        EXPECT_EQ(f.LblIdentificativo(0).Caption(), "@");
        EXPECT_EQ(f.Fra(0).Height(), 495 - 245);
        EXPECT_NEAR(f.ScaleHeight(), 2535 - 245, 14);
        f.Window()->close();
    });
    // Same answer as the No button, so a caller does not take a closed window for a Yes.
    EXPECT_EQ(f.intBoton(), 1);
}

// ---- The payment-method notice ------------------------------------------------------------------------

class AvisoFormaPago : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window reaches the recorder through the manager, so both links are set before each
        // test. The method is left alone: unless a test calls Domiciliacion(), the notice is about
        // a payment letter.
        g.objGrabDatosBanco = grabador;
        f.objGesPresentacion = &g;
        f.strNif = QStringLiteral("11111111H");
        f.lngEjercicio = 2013;
        f.strPeriodo = QStringLiteral("1T");
        f.lngContador = 7;
        f.strModelo = QStringLiteral("349");
    }
    // Detaches the window from the manager before the fixture is taken apart.
    void TearDown() override { f.objGesPresentacion = nullptr; }
    // The blanks in the branch and in the account are there on purpose: they tell the text shown,
    // which is trimmed, from the values stored, which are not.
    void Domiciliacion()
    {
        f.booDomiciliacion = true;
        f.strEntidad = QStringLiteral("2100");
        f.strSucursal = QStringLiteral(" 0418");
        f.strDC = QStringLiteral("45");
        f.strCuenta = QStringLiteral("0200051332 ");
    }

    testing_support::MessageRecorder rec;
    // The test keeps its own share of the recorder, so the calls can still be read after the
    // manager has given up its share.
    std::shared_ptr<Grabador> grabador = std::make_shared<Grabador>();
    clsGesPresentacion g;
    F_AVISOFORMAPAGO f;
};

TEST_F(AvisoFormaPago, ADirectDebitShowsTheAccountAndAcceptingStoresTheTenValuesInOrder)
{
    Domiciliacion();
    Modal(f, [&] {
        EXPECT_EQ(f.Caption(), "Forma de Pago");
        EXPECT_EQ(f.Lbl(1).Caption(), "Domiciliación");
        // The label joins the trimmed parts with hyphens. The note for the letter is hidden
        // meanwhile: the two labels exclude each other.
        EXPECT_EQ(f.Lbl(2).Caption(), "2100-0418-45-0200051332");
        EXPECT_TRUE(f.Lbl(2).Visible());
        EXPECT_FALSE(f.Lbl(3).Visible());
        EXPECT_TRUE(f.cmd(1).Enabled());
        f.cmd(0).PerformClick();
    });
    EXPECT_TRUE(f.booAceptar);
    // The parts go to the recorder as they were given, blanks included, and the account goes
    // before the entity. booMEM_BAS comes last because it stores what the setters have handed
    // over. The language C comes from the manager, although the test sets none.
    EXPECT_EQ(grabador->llamadas,
              (QStringList{"strNif=11111111H", "strCuenta=0200051332 ", "strDC=45", "strEntidad=2100",
                           "strSucursal= 0418", "strIdioma=C", "lngEjercicio=2013", "strPeriodo=1T", "lngContador=7",
                           "strModelo=349", "booMEM_BAS"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(AvisoFormaPago, ALetterShowsTheNoteAndAChangeSwitchesTheNoticeAtOnce)
{
    Modal(f, [&] {
        EXPECT_EQ(f.Lbl(1).Caption(), "Carta de Pago");
        EXPECT_TRUE(f.Lbl(3).Visible());
        EXPECT_FALSE(f.Lbl(2).Visible());
        // A change cancelled in the change window leaves everything as it was.
        QTimer::singleShot(0, [&] {
            // The change window is created by the notice itself, so the step has to look for it
            // among the loaded forms. This runs inside the loop of the second modal window, which
            // is why it was queued before the click that opens it.
            auto* cambio = Abierta<F_CAMBIARFP>();
            ASSERT_NE(cambio, nullptr);
            EXPECT_FALSE(cambio->Opt(0).Value());
            cambio->cmd(1).PerformClick();
        });
        // The click returns once the change window has closed, so the checks that follow see the
        // final state of the notice.
        f.cmd(1).PerformClick();
        EXPECT_FALSE(f.booModificado);
        EXPECT_EQ(f.Lbl(1).Caption(), "Carta de Pago");
        // An accepted change shows the new method at once.
        QTimer::singleShot(0, [&] {
            auto* cambio = Abierta<F_CAMBIARFP>();
            ASSERT_NE(cambio, nullptr);
            // The notice passes its declaration's identification and its manager on to the change
            // window.
            EXPECT_EQ(cambio->strNif, "11111111H");
            EXPECT_EQ(cambio->objGesPresentacion, &g);
            // Direct debit is chosen before writing the account, because choosing it empties the
            // boxes.
            cambio->Opt(0).SetValue(true);
            Escribir(*cambio, {"2100", "0418", "45", "0200051332"});
            cambio->cmd(0).PerformClick();
        });
        f.cmd(1).PerformClick();
        EXPECT_TRUE(f.booModificado);
        EXPECT_TRUE(f.booDomiciliacion);
        EXPECT_EQ(f.Lbl(1).Caption(), "Domiciliación");
        EXPECT_EQ(f.Lbl(2).Caption(), "2100-0418-45-0200051332");
        EXPECT_TRUE(f.Lbl(2).Visible());
        EXPECT_FALSE(f.Lbl(3).Visible());
        f.cmd(2).PerformClick();
    });
    // Cancelar after the change: nothing stored, the change kept for the caller.
    EXPECT_FALSE(f.booAceptar);
    // The two flags are independent: booModificado tells that the method was changed, booAceptar
    // that the notice was accepted and its data stored. A caller that looks at just one of them
    // misses the other half.
    EXPECT_TRUE(f.booModificado);
    EXPECT_EQ(f.strCuenta, "0200051332");
    EXPECT_TRUE(grabador->llamadas.isEmpty());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(AvisoFormaPago, DataTheRecorderDidNotStoreKeepTheNoticeOpen)
{
    grabador->resultado = false;
    // Announced twice, once for the recorder that fails and once for the manager without a
    // recorder.
    rec.Expect("No se han podido guardar los datos bancarios.", vb::vbOK, QStringLiteral("cmd_Click"));
    rec.Expect("No se han podido guardar los datos bancarios.", vb::vbOK, QStringLiteral("cmd_Click"));
    Modal(f, [&] {
        // The notice is about a letter here, and it is stored all the same: the recorder is not
        // reserved for direct debits.
        f.cmd(0).PerformClick();
        EXPECT_TRUE(f.IsVisible());
        EXPECT_FALSE(f.booAceptar);
        EXPECT_EQ(grabador->llamadas.count("booMEM_BAS"), 1);
        // No recorder at all: the same.
        g.objGrabDatosBanco.reset();
        // Pressed again in the same showing, so the window must still work after a failed store.
        f.cmd(0).PerformClick();
        EXPECT_TRUE(f.IsVisible());
        EXPECT_FALSE(f.booAceptar);
        // The notice did not close by itself, so the test closes it to let Show() return.
        f.Window()->close();
    });
    EXPECT_FALSE(f.booAceptar);
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
}

TEST_F(AvisoFormaPago, NoChangeButtonWhenTheCallerForbidsItAndBasqueFromTheManager)
{
    g.strIdioma = QStringLiteral("E");
    // The ban disables the button but leaves the account in view and Aceptar at work.
    f.booNoCambiarFP = true;
    Domiciliacion();
    Modal(f, [&] {
        EXPECT_FALSE(f.cmd(1).Enabled());
        EXPECT_EQ(f.Lbl(1).Caption(), "Banku Helbideraketa");
        EXPECT_EQ(f.cmd(0).Caption(), "&Onartu");
        f.cmd(0).PerformClick();
    });
    EXPECT_TRUE(f.booAceptar);
    EXPECT_TRUE(grabador->llamadas.contains("strIdioma=E"));
    // The close box after an accepted showing is a Cancelar.
    f.booNoCambiarFP = false;
    // The same window is shown a second time. The button must come back once the ban is lifted,
    // and the acceptance of the first showing must not survive being closed by the frame.
    Modal(f, [&] {
        EXPECT_TRUE(f.cmd(1).Enabled());
        f.Window()->close();
    });
    EXPECT_FALSE(f.booAceptar);
}

// ---- The manager's members ----------------------------------------------------------------------------

using FormaPagoGestor = GestorFixture;

TEST_F(FormaPagoGestor, TheCountsMessageAndTheCallersWindow)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    forms::Form llamante(QStringLiteral("F_LLAMANTE"));
    llamante.Show();
    struct Caso {
        int16_t domi;
        int16_t cp;
        int respuesta; // 0: no box
        QString texto;
        bool cancelado;
    };
    const QString m1 = QStringLiteral("Declaraciones con domiciliación bancaria: ");
    const QString m2 = QStringLiteral("Declaraciones con carta de pago: ");
    // A count of 0 leaves its line out, and with both at 0 there is no box and nothing is
    // cancelled. The first line carries its own line break, so "3\r\n" ends the text when it
    // stands alone, while the second line has none. Cancelar in the box is what sets the result to
    // true.
    const Caso casos[] = {
        {0, 0, 0, QString(), false},
        {3, 0, vb::vbOK, m1 + "3\r\n", false},
        {0, 2, vb::vbOK, m2 + "2", false},
        {3, 2, vb::vbCancel, m1 + "3\r\n" + m2 + "2", true},
    };
    for (const Caso& c : casos) {
        // Clears the record so that the count below concerns this case alone.
        rec.Clear();
        bool oculta = false;
        if (c.respuesta) {
            rec.Expect(c.texto, c.respuesta, QStringLiteral("Forma de pago"));
        }
        // Starts with the opposite of the expected result, so the check fails if the method leaves
        // the variable untouched, even when no box is shown.
        bool cancelado = !c.cancelado;
        g->MostrarMensajeDomiciliacionCartaPago(c.domi, c.cp, cancelado, llamante);
        // Looked at after the call: the caller's window must be visible once the message has been
        // answered.
        oculta = !llamante.IsVisible();
        EXPECT_EQ(cancelado, c.cancelado) << c.domi << " " << c.cp;
        EXPECT_FALSE(oculta);
        EXPECT_EQ(rec.Count(), c.respuesta ? 1 : 0);
        if (c.respuesta) {
            EXPECT_EQ(rec.Last().text, c.texto);
            EXPECT_EQ(rec.Last().style, vb::vbInformation | vb::vbOKCancel);
        }
    }
    rec.Expect("Seleccione una sola declaración", vb::vbOK, QStringLiteral("Cambio de forma de pago"));
    // The argument is the key of a message and not its text; the manager finds the text and shows
    // it in a box.
    g->MostrarMensajeSinOpcionCambioFP(QStringLiteral("M_FP_SELUNA"));
    llamante.Unload();
}

TEST_F(FormaPagoGestor, TheManagersWindowsAreShownModallyWithTheCallerHidden)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    auto grabador = std::make_shared<Grabador>();
    g->objGrabDatosBanco = grabador;
    forms::Form llamante(QStringLiteral("F_LLAMANTE"));
    llamante.Show();
    bool ocultaDurante = false;
    g->frmAvisoCartaPago->objGesPresentacion = g.get();
    // Queued before the call, since the manager shows its window modally. The caller's visibility
    // has to be noted from inside, as it is hidden just while the notice is up and visible again
    // when the call returns.
    QTimer::singleShot(0, [&] {
        ocultaDurante = !llamante.IsVisible();
        g->frmAvisoCartaPago->cmd(0).PerformClick();
    });
    g->MostrarFormularioAvisoCartaPago(llamante);
    EXPECT_TRUE(ocultaDurante);
    EXPECT_TRUE(llamante.IsVisible());
    EXPECT_TRUE(g->frmAvisoCartaPago->booAceptar);
    // Accepting the notice through the manager reaches the recorder too, with the store as the
    // last call.
    EXPECT_EQ(grabador->llamadas.last(), "booMEM_BAS");

    g->frmCambiarFP->objGesPresentacion = g.get();
    // With the letter chosen Aceptar needs no account, so one click is enough to close the window.
    // This member takes no caller's window, so there is none to hide.
    g->frmCambiarFP->booDomiciliacion = false;
    QTimer::singleShot(0, [&] { g->frmCambiarFP->cmd(0).PerformClick(); });
    g->MostrarFormularioCambiarFP();
    EXPECT_TRUE(g->frmCambiarFP->booAceptar);
    EXPECT_FALSE(g->frmCambiarFP->IsVisible());
    llamante.Unload();
    EXPECT_EQ(rec.Count(), 0);
}

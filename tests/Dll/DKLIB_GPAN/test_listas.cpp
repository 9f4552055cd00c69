// The pick lists as the screen manager opens them: modal, driven by the user once shown.
#include "DKLIB_GPAN/F_LISTA.h"
#include "DKLIB_GPAN/F_LISTA_EXTENDIDA.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using DKLIB_GPAN::PickListWindow;

// The three keys are the ones the pick list reads: CODIGO fills column 0, and column 1 takes
// DES_EUS for language "E" and DES_CAS for the other languages tested here.
vb::CollectionPtr Entrada(const char* codigo, const char* cas, const char* eus)
{
    auto e = vb::Collection::New();
    e->Add(QString::fromUtf8(codigo), QStringLiteral("CODIGO"));
    e->Add(QString::fromUtf8(cas), QStringLiteral("DES_CAS"));
    e->Add(QString::fromUtf8(eus), QStringLiteral("DES_EUS"));
    return e;
}

// Reads the rows as the grid holds them at that moment, so the result follows any sorting done
// before the call.
QStringList Columna(const forms::FlexGrid& g, int col)
{
    QStringList l;
    for (int r = 0; r < g.Rows(); ++r)
        l << g.TextMatrix(r, col);
    return l;
}

// Codes whose text order, number order and description order all differ.
vb::Collection Lista()
{
    // As given, the codes run 10, 2, 33, which is also their order as text. By number they run 2,
    // 10, 33, and by description 2 (Alfa), 33 (Beta), 10 (Zeta). A wrong kind of sort therefore
    // shows up in the rows.
    vb::Collection l;
    for (const auto& e :
         {Entrada("10", "Zeta uno", "Zeta bat"), Entrada("2", "Alfa", "Alfa bat"), Entrada("33", "Beta", "Beta bat")})
        l.Add(QVariant::fromValue(e));
    return l;
}

// Opens pick lists through the manager and plays the user's part. Call AlAbrir before Desplegar:
// the latter blocks in the modal window until it closes, so the action has to be queued by then.
// `codigo` and `descripcion` start with texts no list contains, which tells a written result from
// an untouched one.
class Listas : public ::testing::Test {
protected:
    // Runs `accion` on the pick list once it is shown and active; the action must close it (a window
    // it leaves open fails the test and is cancelled). A list that never opens leaves no timer behind
    // the test.
    void AlAbrir(std::function<void(PickListWindow&)> accion)
    {
        // The timer fires from the event loop the modal window runs. `contexto` is its receiver,
        // so destroying the fixture drops a call still pending. The action is copied into the
        // lambda, and what it captures by reference stays valid while Desplegar runs in the same
        // scope.
        QTimer::singleShot(0, &contexto, [accion] {
            for (forms::Form* f : forms::Form::Forms())
                if (auto* l = dynamic_cast<PickListWindow*>(f); l && l->IsModal()) {
                    // A non-fatal check on purpose: the action has to run even when activation
                    // fails, because it is what closes the window and lets Desplegar return.
                    EXPECT_TRUE(testing_support::WaitUntilActive(l->Window()));
                    accion(*l);
                    // Without this cancel a forgotten window would keep the modal loop, and so the
                    // whole test run, waiting for a user.
                    if (l->IsLoaded()) {
                        ADD_FAILURE() << "the pick list is still open";
                        l->Cancelar();
                    }
                    // One list is handled for each call. Leaving here also avoids walking on
                    // through the forms after the action has closed one.
                    return;
                }
            ADD_FAILURE() << "no pick list is open";
        });
    }

    // Puts the arguments in the order the tests vary them; the manager takes `extendida` last. A
    // width and height of 0 keep the designed size, and empty titles or option texts leave the
    // defaults in place.
    bool Desplegar(vb::Collection lista, const QString& idioma = QStringLiteral("C"), bool extendida = false,
                   const QString& titulo = QString(), bool ordenable = true, int ancho = 0, int alto = 0,
                   const QString& opcion1 = QString(), const QString& opcion2 = QString())
    {
        return gestor.booDesplegarListaDescripciones(lista, idioma, codigo, descripcion, titulo, ancho, alto, ordenable,
                                                     opcion1, opcion2, extendida);
    }

    // Keys go to the grid's own view and not to the window, as they would with the focus on the
    // list.
    static void Tecla(PickListWindow& l, Qt::Key tecla) { testing_support::KeyClick(l.grdLista().View(), tecla); }

    QObject contexto;
    DKLIB_GPAN::clsGestorPantallas gestor;
    QString codigo = QStringLiteral("previo");
    QString descripcion = QStringLiteral("previa");
};

} // namespace

TEST_F(Listas, LasVentanasSonComoSuTabla)
{
    // Both windows are built directly and never shown, so the sizes compared are those of the
    // design, before any requested size is applied.
    DKLIB_GPAN::F_LISTA lista;
    DKLIB_GPAN::F_LISTA_EXTENDIDA extendida;
    EXPECT_TRUE(testing_support::MatchesTable(lista, DKLIB_GPAN::F_LISTA::Controles));
    EXPECT_TRUE(testing_support::MatchesTable(extendida, DKLIB_GPAN::F_LISTA_EXTENDIDA::Controles));
    EXPECT_EQ(lista.ScaleWidth(), 5400);
    EXPECT_EQ(lista.ScaleHeight(), 4470);
    EXPECT_EQ(extendida.ScaleWidth(), 12375);
    EXPECT_EQ(extendida.ScaleHeight(), 5580);
}

TEST_F(Listas, AceptarNadaMasAbrirDaLaPrimeraEntrada)
{
    for (bool extendida : {false, true}) {
        SCOPED_TRACE(extendida);
        AlAbrir([](PickListWindow& l) {
            // The list opens in the order of the collection although the option to order by code
            // is already marked; sorting starts only when an option is changed.
            EXPECT_EQ(Columna(l.grdLista(), 0), (QStringList{"10", "2", "33"})) << "the list's order";
            // With no title given, the caption is a blank followed by this default name.
            EXPECT_EQ(l.Caption(), " Ostelmark");
            EXPECT_TRUE(l.opt(0).Value());
            l.cmdAceptar().PerformClick();
        });
        EXPECT_TRUE(Desplegar(Lista(), QStringLiteral("C"), extendida));
        EXPECT_EQ(codigo, "10");
        EXPECT_EQ(descripcion, "Zeta uno");
    }
}

TEST_F(Listas, TrasOrdenarSeAceptaLaFilaElegidaNoLaDeLaLista)
{
    testing_support::MessageRecorder boxes;
    // The language is "E", so descriptions come from DES_EUS. The first entry, code 10, is
    // selected on opening and its "Zeta bat" is already in the panel.
    AlAbrir([](PickListWindow& l) {
        auto& panel = dynamic_cast<DKLIB_GPAN::F_LISTA_EXTENDIDA&>(l).lblDescripcion();
        EXPECT_EQ(panel.Caption(), "Zeta bat");
        l.opt(1).SetValue(true);
        EXPECT_EQ(Columna(l.grdLista(), 1), (QStringList{"Alfa bat", "Beta bat", "Zeta bat"}));
        // Sorting puts the selection back on the first row and refreshes the panel, so the text
        // shown always matches the new row 0.
        EXPECT_EQ(l.grdLista().Row(), 0);
        EXPECT_EQ(panel.Caption(), "Alfa bat");
        l.opt(0).SetValue(true);
        EXPECT_EQ(Columna(l.grdLista(), 0), (QStringList{"2", "10", "33"})) << "codes by number";
        // Sorted by description again the rows are 2, 33, 10, and Down goes from row 0 to row 1,
        // code 33. The entry at index 1 of the collection is code 2, so a result of 33 can only
        // come from the grid's row.
        l.opt(1).SetValue(true);
        Tecla(l, Qt::Key_Down);
        EXPECT_EQ(l.grdLista().Row(), 1);
        EXPECT_EQ(l.grdLista().ColSel(), 1) << "the whole row";
        EXPECT_EQ(panel.Caption(), "Beta bat");
        Tecla(l, Qt::Key_Return);
    });
    EXPECT_TRUE(Desplegar(Lista(), QStringLiteral("E"), true));
    EXPECT_EQ(codigo, "33");
    EXPECT_EQ(descripcion, "Beta bat");
}

TEST_F(Listas, EscapeNoEligeYVaciaLosTextos)
{
    AlAbrir([](PickListWindow& l) { Tecla(l, Qt::Key_Escape); });
    // The fixture's "previo" and "previa" must both be gone: a cancelled list clears the caller's
    // variables instead of leaving them as they were.
    EXPECT_FALSE(Desplegar(Lista()));
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(descripcion, "");
}

TEST_F(Listas, UnaListaVaciaSoloSePuedeCancelar)
{
    AlAbrir([](PickListWindow& l) {
        // The grid keeps one blank row even with no entries, so the row count cannot tell an empty
        // list. Disabling the grid and the accept button is what keeps that blank row from being
        // picked.
        EXPECT_EQ(l.grdLista().Rows(), 1);
        EXPECT_EQ(Columna(l.grdLista(), 0), (QStringList{""}));
        EXPECT_FALSE(l.grdLista().Enabled());
        EXPECT_FALSE(l.cmdAceptar().Enabled());
        l.cmdCancelar().PerformClick();
    });
    EXPECT_FALSE(Desplegar(vb::Collection()));
    EXPECT_EQ(codigo, "");
}

TEST_F(Listas, TextosDelIdioma)
{
    struct Caso {
        const char* idioma;
        const char* opcion1;
        const char* aceptar;
        const char* cancelar;
        const char* orden1;
        const char* orden2;
        const char* descripcion;
    };
    // Only a capital "E" selects the Basque texts; "e" and an empty language give the Spanish
    // ones. An option text that is empty or only blanks is replaced by the default of the
    // language, while "Por clave" is kept as given. The second option always gets a single blank,
    // so its default appears in each case.
    const Caso casos[] = {
        {"E", "  ", "&Onartu", "&Utzi", "Ordenatu kodearen arabera", "Ordenatu deskripzioaren arabera", "Zeta bat"},
        {"", "", "&Aceptar", "&Cancelar", "Ordenar por código", "Ordenar por descripción", "Zeta uno"},
        {"e", "Por clave", "&Aceptar", "&Cancelar", "Por clave", "Ordenar por descripción", "Zeta uno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        AlAbrir([&c](PickListWindow& l) {
            EXPECT_EQ(l.cmdAceptar().Caption(), QString::fromUtf8(c.aceptar));
            EXPECT_EQ(l.cmdCancelar().Caption(), QString::fromUtf8(c.cancelar));
            EXPECT_EQ(l.opt(0).Caption(), QString::fromUtf8(c.orden1));
            EXPECT_EQ(l.opt(1).Caption(), QString::fromUtf8(c.orden2));
            EXPECT_EQ(l.grdLista().TextMatrix(0, 1), QString::fromUtf8(c.descripcion));
            l.Aceptar();
        });
        EXPECT_TRUE(Desplegar(Lista(), QString::fromUtf8(c.idioma), false, QString(), true, 0, 0,
                              QString::fromUtf8(c.opcion1), QStringLiteral(" ")));
    }
}

TEST_F(Listas, SinOrdenarLasOpcionesNoSeVenYElTituloVaTrasUnBlanco)
{
    AlAbrir([](PickListWindow& l) {
        EXPECT_FALSE(l.opt(0).Visible());
        EXPECT_FALSE(l.opt(1).Visible());
        EXPECT_EQ(l.Caption(), " Provincias");
        // With ordering switched off the entries stay as the collection has them.
        EXPECT_EQ(Columna(l.grdLista(), 0), (QStringList{"10", "2", "33"}));
        l.Cancelar();
    });
    EXPECT_FALSE(Desplegar(Lista(), QStringLiteral("C"), false, QStringLiteral("Provincias"), false));
}

TEST_F(Listas, AnchosDeColumnaYDeVentana)
{
    vb::Collection larga = Lista();
    // Eighty wide letters make a description that cannot fit the smallest column, so the column
    // has to grow.
    const QString texto(80, QLatin1Char('w'));
    larga.Add(QVariant::fromValue(Entrada("4", texto.toUtf8().constData(), "x")));
    AlAbrir([&texto](PickListWindow& l) {
        const auto& g = l.grdLista();
        EXPECT_EQ(g.ColWidth(0), 1000);
        // The widest description and the margins its cell keeps beside it, so that it stays on one line.
        EXPECT_GT(g.ColWidth(1), int(std::ceil(l.picMedida().TextWidth(texto.toUpper()))));
        // The text is measured in upper case. Together with the check above this allows some
        // margin beside the text, but less than 200.
        EXPECT_LT(g.ColWidth(1), int(std::ceil(l.picMedida().TextWidth(texto.toUpper()))) + 200);
        EXPECT_GT(g.ColWidth(1), 3500);
        EXPECT_EQ(l.ScaleHeight(), 4470) << "height 0 keeps the designed one";
        EXPECT_GT(l.ScaleWidth(), 5400);
        // The grid stretches and the buttons move by the window's growth.
        EXPECT_EQ(g.Width() - 5295, l.cmdAceptar().Left() - 2820);
        // The options stay at their designed position; only the buttons follow the growth.
        EXPECT_EQ(l.opt(0).Left(), 60);
        l.Cancelar();
    });
    Desplegar(larga, QStringLiteral("C"), false, QString(), true, 8000, 0);

    // The same window with short descriptions: the column goes no narrower than 3500, which is why
    // the long list had to exceed it.
    AlAbrir([](PickListWindow& l) {
        EXPECT_EQ(l.grdLista().ColWidth(1), 3500);
        l.Cancelar();
    });
    Desplegar(Lista());
}

// The keys' list as the operation form opens it: every description whole in its row, the longest
// (key H) too, in both languages.
TEST_F(Listas, LasDescripcionesLargasSeVenEnteras)
{
    vb::Collection claves;
    for (const auto& e :
         {Entrada("E", "ENTREGAS INTRACOMUNITARIAS DE BIENES", "ONDASUNEN ERKIDEGOBARRUKO EMATEAK"),
          Entrada("M", "ENTREGAS INTRACOMUNITARIAS DE BIENES POSTERIORES A UNA IMPORTACIÓN EXENTA",
                  "SALBUETSITAKO INPORTAZIO BATEN ONDOKO ONDASUNEN ERKIDEGOBARRUKO EMATEAK"),
          Entrada("H",
                  "ENTREGAS INTRACOMUNITARIAS DE BIENES POSTERIORES A UNA IMPORTACIÓN EXENTA, POR EL "
                  "REPRESENTANTE FISCAL",
                  "SALBUETSITAKO INPORTAZIO BATEN ONDOKO ONDASUNEN ERKIDEGOBARRUKO EMATEAK, ORDEZKARI "
                  "FISKALAK EGINAK")})
        claves.Add(QVariant::fromValue(e));
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        // Filled while the window is open and checked after Desplegar returns, so a failure is
        // reported with no modal window left behind.
        QStringList cortados;
        AlAbrir([&](PickListWindow& l) {
            cortados = testing_support::CutCaptions(l.Window());
            l.Cancelar();
        });
        Desplegar(claves, idioma, false, QStringLiteral("Claves"), true, 8000, 0);
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST_F(Listas, ElPanelSeMuestraEnUnaCajaSinTitulo)
{
    testing_support::MessageRecorder boxes;
    // The expected box is announced before the list opens, because the click that raises it
    // happens inside Desplegar. The text is the first entry's description, as row 0 is selected on
    // opening.
    boxes.Expect("Zeta uno", vb::vbOK, QString());
    AlAbrir([](PickListWindow& l) {
        auto& panel = dynamic_cast<DKLIB_GPAN::F_LISTA_EXTENDIDA&>(l).lblDescripcion();
        QTest::mouseClick(panel.Widget(), Qt::LeftButton);
        l.Cancelar();
    });
    Desplegar(Lista(), QStringLiteral("C"), true);
    EXPECT_EQ(boxes.Count(), 1);
}

// Typing the first letters of an entry moves to the first row whose description (or code) begins
// with them, as list boxes do: the letters typed one after another make one text; Enter picks it.
TEST_F(Listas, LasPrimerasLetrasLlevanALaPrimeraEntradaQueEmpiezaPorEllas)
{
    // The letters of one spell make one text, however slowly the machine takes them.
    const int intervalo = QApplication::keyboardInputInterval();
    // Ten minutes, in milliseconds. The setting belongs to the whole application, so the old value
    // is put back at the end of the test.
    QApplication::setKeyboardInputInterval(600000);
    vb::Collection provincias;
    for (const auto& e : {Entrada("01", "ÁLAVA", "ARABA"), Entrada("02", "ALBACETE", "ALBACETE"),
                          Entrada("46", "VALENCIA", "VALENTZIA"), Entrada("47", "VALLADOLID", "VALLADOLID"),
                          Entrada("48", "VIZCAYA", "BIZKAIA"), Entrada("49", "ZAMORA", "ZAMORA")})
        provincias.Add(QVariant::fromValue(e));
    // Case is ignored and the first matching row wins: "VAL" stops at VALENCIA, and one more
    // letter, "vall", moves on to VALLADOLID. "al" passes over ÁLAVA, whose accented letter does
    // not match, and finds ALBACETE. "4" begins no description, so it goes by code to 46. "vx"
    // matches nothing as a whole, so the selection stays where "v" had led, on 46.
    const struct {
        bool extendida;
        const char* tecleado;
        const char* codigo;
    } casos[] = {{false, "viz", "48"}, {false, "VAL", "46"}, {false, "vall", "47"}, {true, "z", "49"},
                 {true, "al", "02"}, {false, "4", "46"}, {false, "49", "49"}, {false, "vx", "46"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        AlAbrir([&c](PickListWindow& l) {
            // A failed assertion leaves only this lambda; AlAbrir then finds the list still open
            // and cancels it.
            ASSERT_TRUE(testing_support::FocusKeyClicks(l.Window(), QString::fromUtf8(c.tecleado)));
            // Lets events still queued be handled before the selected row is read.
            QApplication::processEvents();
            EXPECT_EQ(l.grdLista().TextMatrix(l.grdLista().Row(), 0), QString::fromUtf8(c.codigo));
            EXPECT_EQ(l.grdLista().ColSel(), 1) << "the whole row";
            Tecla(l, Qt::Key_Return);
        });
        EXPECT_TRUE(Desplegar(provincias, QStringLiteral("C"), c.extendida));
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigo));
    }
    // Later tests share the application and would otherwise inherit the long interval.
    QApplication::setKeyboardInputInterval(intervalo);
}

// The selection screen: its filters, list and buttons, the presentations it hands to the application
// with the controls locked, the change of payment method, the sort-order dialog, the list printout
// and the manager's wait for the screen.
#include "GestorFixture.h"

#include "DKLIB_DEZI/Formularios/F_ORDEN.h"
#include "DKLIB_DEZI/Formularios/F_SELECCION.h"
#include "DKLIB_DEZI/Formularios/F_TELVIRA.h"
#include "forms/Controls.h"
#include "forms/ListView.h"
#include "forms/Printer.h"
#include "forms/QtMessageService.h"
#include "support/AccessKeys.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/DrawnDisabled.h"
#include "support/FormTable.h"
#include "support/FocusMark.h"
#include "support/Keys.h"
#include "support/PictureButtons.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using dezi_test::GestorFixture;
using DKLIB_DEZI_Formularios::clsGesPresentacion;
using DKLIB_DEZI_Formularios::F_ORDEN;
using DKLIB_DEZI_Formularios::F_SELECCION;

namespace {

// An application's presentation object that records what it is handed and answers as told.
class Aplicacion : public DKLIB_DEZI_Formularios::PresentationApplication {
public:
    // One entry per call, in order, such as "validar P 2": the action letter and then the number
    // of rows. Tests compare the whole list, so a missing, extra or misplaced call shows up.
    QStringList llamadas;
    bool validar = true;
    QStringList errores;
    bool resultado = true;
    bool refrescar = false;
    bool lanzar = false;
    // The screen flag of the last check: rows of the selection screen are not a form's records.
    bool pantalla = true;
    // Runs inside booRealizarPresentacion, with the manager it was handed.
    std::function<void(clsGesPresentacion*)> durante;
    // The rows are kept as pointers, which lets a test check that they are the manager's own
    // objects and not copies with the same values.
    QList<vb::CollectionPtr> filas;
    clsGesPresentacion* gestor = nullptr;

    // The errors are added whatever the answer is, so a test can set the answer and the messages
    // separately.
    bool booValidarSeleccion(vb::Collection& p_colDeclaraciones, QString& p_strAccion, vb::Collection& p_colErrores,
                             bool p_booPantalla) override
    {
        pantalla = p_booPantalla;
        llamadas << QStringLiteral("validar %1 %2").arg(p_strAccion).arg(p_colDeclaraciones.Count());
        for (const QString& e : errores)
            p_colErrores.Add(e);
        return validar;
    }
    // The call is recorded first, with the refresh flag as it came in, and then `durante` runs. An
    // error is raised before the flag is written, so in that case the caller keeps its own value
    // and gets no result.
    bool booRealizarPresentacion(vb::Collection& p_colDeclaraciones, QString& p_strAccion, bool& p_booRefrescar,
                                 clsGesPresentacion* p_objGesPresentacion) override
    {
        llamadas << QStringLiteral("presentar %1 %2 %3")
                        .arg(p_strAccion)
                        .arg(p_colDeclaraciones.Count())
                        .arg(p_booRefrescar ? "S" : "N");
        filas.clear();
        for (const QVariant& item : p_colDeclaraciones)
            filas << vb::ToCollection(item);
        gestor = p_objGesPresentacion;
        if (durante)
            durante(p_objGesPresentacion);
        if (lanzar)
            vb::Raise(5, QStringLiteral("Fallo de la aplicación"), QString());
        p_booRefrescar = refrescar;
        return resultado;
    }
};

// It adds the optional payment interface to the recording object. The plain Aplicacion remains
// without it, for the test in which the application lacks that member.
class AplicacionConPago : public Aplicacion, public DKLIB_DEZI_Formularios::PaymentMethodChange {
public:
    bool cambiar = true;
    bool booModificarFormaPago(clsGesPresentacion&, vb::CollectionPtr& p_colDeclaracion) override
    {
        llamadas << QStringLiteral("forma de pago ") + p_colDeclaracion->ItemText(QStringLiteral("NIF"));
        return cambiar;
    }
};

// The enabled state of every control that has one, as "name(index)=1/0".
QStringList Estados(const forms::Form& f)
{
    // Two of these lists can be compared directly, because they follow the form's own order of
    // controls. Controls without an Enabled property are left out.
    QStringList estados;
    for (forms::Control* c : f.Controls())
        if (c->HasProperty(QStringLiteral("Enabled")))
            estados << forms::ControlLabel(c->Name(), c->Index()) + QLatin1Char('=') +
                           (c->Get(QStringLiteral("Enabled")).toBool() ? "1" : "0");
    return estados;
}

} // namespace

// The screen holds a plain pointer to the manager, so TearDown unloads and destroys the screen
// before the manager. GestorFixture's SetUp runs first and provides the database and the ini file
// that the tests use; the application object is new for each test.
class Seleccion : public GestorFixture {
protected:
    void SetUp() override
    {
        GestorFixture::SetUp();
        app = std::make_shared<AplicacionConPago>();
    }
    void TearDown() override
    {
        if (pantalla && pantalla->IsLoaded()) {
            pantalla->Unload();
        }
        pantalla.reset();
        g.reset();
    }
    // A manager over `configuracion` (the shipped one by default) and its screen, shown; in `idioma`
    // when given.
    F_SELECCION& Abrir(const QString& configuracion = QString(), bool internet = true, bool formaPago = true,
                       const QString& idioma = QString())
    {
        // The switches, caption, language and application are in place before the configuration is
        // loaded and the screen shown. The manager is replaced before the old screen is, so a test
        // that calls this repeatedly unloads the earlier screen first.
        g = Nuevo();
        if (!idioma.isEmpty())
            g->strIdioma = idioma;
        g->booHabilitarInternet = internet;
        g->booHabilitarFormaPago = formaPago;
        g->strCaption = QStringLiteral("Presentaciones");
        g->objPresentacion = app;
        // EXPECT is used because ASSERT returns without a value, which a function that returns a
        // reference cannot do.
        EXPECT_TRUE(g->booCargarConfiguracion(configuracion.isEmpty() ? Referencia() : configuracion));
        pantalla = std::make_unique<F_SELECCION>();
        pantalla->objGesPresentacion = g.get();
        pantalla->Show();
        return *pantalla;
    }
    // The list view's rows: each row's texts (visible columns) joined by "|".
    QStringList Lista() const
    {
        // Rows and subitems count from 1; the first visible column is the row's own text and the
        // others are its subitems. A row thus reads "11111111H|2012|4T".
        QStringList filas;
        forms::ListView& lv = pantalla->lstPresentacion();
        for (int i = 1; i <= lv.Items().Count(); ++i) {
            forms::ListItem* it = lv.Items().Item(i);
            QStringList v{it->Text()};
            for (int c = 1; c <= it->SubItemCount(); ++c)
                v << it->SubItems(c);
            filas << v.join(QLatin1Char('|'));
        }
        return filas;
    }
    QStringList Nombres() const
    {
        // Section 1 is the second visible column, which holds the name in the reference
        // configuration. With the small configuration the name is hidden and that place holds the
        // exercise.
        QStringList n;
        for (const QString& f : Lista())
            n << f.section(QLatin1Char('|'), 1, 1).trimmed();
        return n;
    }
    // The rows count from 1, and selecting one leaves the others selected, so {2, 4} ends with
    // both chosen.
    void Seleccionar(std::initializer_list<int> filas)
    {
        for (int i : filas)
            pantalla->lstPresentacion().Items().Item(i)->SetSelected(true);
    }
    // A small configuration: NIF shown, NOMBRE hidden, EJERCICIO shown right-aligned, PER_COD shown.
    // The screen's messages are the reference texts in both languages.
    QString ConfiguracionPequena(const QList<QStringList>& combos = {}) const
    {
        // The S or N in the fifth place says whether the column is shown, and the sixth its place
        // in the initial order: NOMBRE, NIF, EJERCICIO, with 0 for none. PERIODO carries the name
        // PERIODO_CAS, which is the column the query reads for it.
        const QString ruta = Configuracion({{"NIF", "STR", "9", "I", "S", "2"},
                                            {"NOMBRE", "STR", "12", "I", "N", "1"},
                                            {"EJERCICIO", "NUM", "4", "D", "S", "3"},
                                            {"PER_COD", "STR", "2", "I", "S", "0"},
                                            {"DES_EJERCICIO", "STR", "4", "I", "N", "0"},
                                            {"PERIODO", "STR", "20", "I", "N", "0", "", "PERIODO_CAS"}},
                                           combos);
        QStringList sql;
        const char* const mensajes[][3] = {
            {"M_SEL_TODAS", "&Todas", "&Guztiak"},
            {"M_SELECCIONAR_TODAS", "Seleccionar todas las declaraciones de la lista",
             "Zerrendako aitorpen guztiak aukeratu"},
            {"M_LISTA", "&Lista", "&Zerrenda"},
            {"M_IMPRIMIR_LISTA", "Imprimir la lista de declaraciones", "Aitorpenen zerrenda inprimatu"},
            {"M_TECLAS", "Mantenga pulsada la tecla Ctrl o Mayúsculas para seleccionar varias declaraciones.",
             "Eutsi Ctrl edo Maiuskulak tekla sakatuta hainbat aitorpen aukeratzeko."},
            {"M_ORDENAR", "&Ordenar", "&Ordenatu"},
            {"M_FORMA_PAGO", "Forma de &pago", "Ordainketa &modua"},
            {"M_IMPRIMIR", "&Imprimir", "I&nprimatu"},
            {"M_INTERNET", "&Fichero para Internet", "Interneterako &fitxategia"},
            {"M_SALIR", "&Salir", "&Irten"},
            {"M_FORM_ORDEN", "Orden de la lista", "Zerrendaren ordena"},
            {"M_LISTA_DISP", "Columnas disponibles", "Zutabe erabilgarriak"},
            {"M_LISTA_ORDEN", "Orden elegido", "Aukeratutako ordena"},
            {"M_IMPRESO_TITULO", "Lista de declaraciones", "Aitorpenen zerrenda"},
            {"M_IMPRESO_NUMERO", "Número de declaraciones", "Aitorpen kopurua"},
        };
        // The three texts are filled in by one call of arg, so a percent sign inside a text would
        // not be taken for the next place.
        for (const auto& m : mensajes)
            sql << QStringLiteral("INSERT INTO [PRESENTACION_MENSAJES] VALUES ('%1', '%2', '%3')")
                       .arg(QLatin1String(m[0]), QString::fromUtf8(m[1]), QString::fromUtf8(m[2]));
        testing_support::ExecuteIn(ruta, sql);
        return ruta;
    }

    // Members are destroyed in reverse order, so the screen goes before the manager it points to,
    // even when TearDown did not do it.
    std::shared_ptr<AplicacionConPago> app;
    std::unique_ptr<clsGesPresentacion> g;
    std::unique_ptr<F_SELECCION> pantalla;
};

TEST(SeleccionDiseno, EachWindowIsBuiltFromItsTable)
{
    // Both windows are built without a manager and are never shown: the table alone decides what
    // is compared here.
    F_SELECCION seleccion;
    EXPECT_TRUE(testing_support::MatchesTable(seleccion, F_SELECCION::Controles));
    EXPECT_EQ(seleccion.ScaleWidth(), 11205);
    EXPECT_EQ(seleccion.ScaleHeight(), 7155);
    F_ORDEN orden;
    EXPECT_TRUE(testing_support::MatchesTable(orden, F_ORDEN::Controles));
    // The two lists side by side, the arrows stacked between them, the close button bottom right.
    EXPECT_LT(orden.lst(0).Left() + orden.lst(0).Width(), orden.cmd(0).Left());
    EXPECT_LT(orden.cmd(0).Left() + orden.cmd(0).Width(), orden.lst(1).Left());
    // In whole numbers, a top greater than the former bottom less one means that the buttons may
    // touch but not overlap: after a bottom at 1000, a top of 1000 passes and 999 fails.
    for (int i = 1; i <= 3; ++i)
        EXPECT_GT(orden.cmd(i).Top(), orden.cmd(i - 1).Top() + orden.cmd(i - 1).Height() - 1);
    EXPECT_EQ(orden.cmdSalir().Left() + orden.cmdSalir().Width(), orden.Fra().Left() + orden.Fra().Width());
}

TEST_F(Seleccion, ThreeFiltersStandAHundredTwipsApartUnderTheirLabels)
{
    // F2 gives a width of 0 and so keeps the 2100 of the first combo box. The left edges are
    // therefore 180, 2380 and 4580, each one the former edge plus its width plus 100.
    F_SELECCION& s = Abrir(ConfiguracionPequena({{"F1", "EJERCICIO", "DES_EJERCICIO", "S", "2100"},
                                                 {"F2", "PER_COD", "PERIODO", "S", "0"},
                                                 {"F3", "NIF", "NOMBRE", "S", "2000"}}));
    EXPECT_EQ(s.cboSeleccion(0).Left(), 180);
    EXPECT_EQ(s.cboSeleccion(0).Width(), 2100);
    EXPECT_EQ(s.cboSeleccion(1).Left(), 180 + 2100 + 100);
    EXPECT_EQ(s.cboSeleccion(1).Width(), 2100);
    EXPECT_EQ(s.cboSeleccion(2).Left(), 180 + 2100 + 100 + 2100 + 100);
    EXPECT_EQ(s.cboSeleccion(2).Width(), 2000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.cboSeleccion(i).Top(), 480) << i;
        EXPECT_TRUE(s.cboSeleccion(i).Visible()) << i;
        if (i > 0) {
            EXPECT_EQ(s.lblCombo(i).Left(), s.cboSeleccion(i).Left()) << i;
        }
        EXPECT_EQ(s.lblCombo(i).Top(), 240) << i;
        EXPECT_TRUE(s.lblCombo(i).Visible()) << i;
        // The tab positions must be consecutive, so that Tab goes through the filters from left to
        // right, including those loaded at run time.
        EXPECT_EQ(s.cboSeleccion(i).Get("TabIndex").toInt(), s.cboSeleccion(0).Get("TabIndex").toInt() + i) << i;
    }
    EXPECT_EQ(s.lblCombo(0).Width(), 2100);
    EXPECT_EQ(s.lblCombo(1).Width(), 2100); // as element 0 stood when it was loaded
    EXPECT_EQ(s.lblCombo(2).Width(), 2000);
    EXPECT_EQ(s.lblCombo(1).Caption(), "Filtro F2");
    // Entry 0 stands for no filter, so the first value from the data is entry 1. This filter shows
    // the name while it selects by NIF.
    EXPECT_EQ(s.cboSeleccion(2).List(1), "ALFA SL");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Seleccion, WithoutFiltersTheFirstComboAndItsLabelAreHidden)
{
    F_SELECCION& s = Abrir(ConfiguracionPequena());
    // The first element of each control array belongs to the form's design and exists even without
    // filters, so it has to be hidden.
    EXPECT_FALSE(s.cboSeleccion(0).Visible());
    EXPECT_FALSE(s.lblCombo(0).Visible());
}

TEST_F(Seleccion, CaptionsComeFromTheMessagesAndTheRowsInQueryOrder)
{
    F_SELECCION& s = Abrir();
    EXPECT_EQ(s.Caption(), "Presentaciones");
    EXPECT_EQ(s.cmd(0).Caption(), "&Ordenar");
    EXPECT_EQ(s.cmd(4).Caption(), "&Salir");
    EXPECT_EQ(s.Lbl(1).Caption(), "&Imprimir");
    // Print, Internet file and payment method show pictures; the other buttons their captions.
    EXPECT_TRUE(testing_support::NoBlankButtons(s.Window()));
    EXPECT_EQ(s.cmdSelAll().ToolTipText(), "Seleccionar todas las declaraciones de la lista");
    EXPECT_EQ(s.cmdImprimirLista().ToolTipText(), "Imprimir la lista de declaraciones");
    EXPECT_EQ(s.Lbl(0).Caption(), g->strListaOrdenacion());
    EXPECT_EQ(Nombres(), (QStringList{"ALFA SL", "ALFA SL", "BETA SA", "O'BRIEN LTD"}));
    // value(0) gives an empty text if the list has no rows, so the test fails there without
    // reading outside the list.
    EXPECT_EQ(Lista().value(0).section(QLatin1Char('|'), 2, 2).trimmed(), "2012");
    // The list view's rows are the manager's rows.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(s.lstPresentacion().Items().Item(i)->Text(),
                  g->colDeclaraciones->ItemCollection(i)->ItemText(QStringLiteral("NIF")));
    // The buttons are enabled although nothing is selected yet; a list with rows is enough.
    for (int i : {1, 2, 3})
        EXPECT_TRUE(s.cmd(i).Visible() && s.cmd(i).Enabled()) << i;
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Seleccion, AHiddenColumnTakesNoPlaceAndLaterValuesStayUnderTheirTitles)
{
    F_SELECCION& s = Abrir(ConfiguracionPequena());
    forms::ListView& lv = s.lstPresentacion();
    // Six fields are configured and three are shown. If a hidden field still used up a subitem,
    // the exercise would stand under the wrong title.
    ASSERT_EQ(lv.Columns().Count(), 3);
    EXPECT_EQ(lv.Columns().Item(1)->Text(), "NIF");
    EXPECT_EQ(lv.Columns().Item(2)->Text(), "EJERCICIO");
    EXPECT_EQ(lv.Columns().Item(3)->Text(), "PER_COD");
    EXPECT_EQ(lv.Columns().Item(2)->Alignment(), forms::lvwColumnRight);
    // The rows are ordered by name although the name is hidden, then by NIF and exercise: 2012
    // comes before 2013 for the same declarant.
    EXPECT_EQ(Lista(),
              (QStringList{"11111111H|2012|4T", "11111111H|2013|1T", "22222222J|2013|1T", "33333333P|2013|02"}));
}

TEST_F(Seleccion, TheOfferedButtonsFollowTheManagersSwitches)
{
    struct Caso {
        bool internet;
        bool formaPago;
    };
    // The case with both switches on is the default of Abrir and is checked by the test of the
    // captions.
    for (const Caso c : {Caso{false, true}, Caso{true, false}, Caso{false, false}}) {
        F_SELECCION& s = Abrir(QString(), c.internet, c.formaPago);
        EXPECT_EQ(s.cmd(2).Visible(), c.internet);
        EXPECT_EQ(s.Lbl(2).Visible(), c.internet);
        EXPECT_EQ(s.cmd(3).Visible(), c.formaPago);
        EXPECT_EQ(s.Lbl(3).Visible(), c.formaPago);
        EXPECT_EQ(s.cmd(3).Enabled(), c.formaPago);
        EXPECT_TRUE(s.cmd(1).Visible());
        // The next turn replaces the manager, so this screen must be closed while its own manager
        // still exists.
        s.Unload();
    }
}

TEST_F(Seleccion, WithNoDeclarationsPrintAndInternetAreDisabledAndDoNothing)
{
    // The tables are emptied before Abrir, since the list is filled when the screen opens.
    testing_support::ExecuteIn(bd, {QStringLiteral("DELETE FROM [RECTIFICACIONES]"),
                                    QStringLiteral("DELETE FROM [OPERACIONES]"),
                                    QStringLiteral("DELETE FROM [DECLARACIONES]")});
    F_SELECCION& s = Abrir();
    EXPECT_EQ(s.lstPresentacion().Items().Count(), 0);
    // Payment method is disabled too, although its switch is on: without rows there is nothing to
    // change. The click on each button must then not reach the application, while the sort button
    // stays available.
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(s.cmd(i).Enabled()) << i;
        EXPECT_FALSE(s.Lbl(i).Enabled()) << i;
        s.cmd(i).PerformClick();
    }
    EXPECT_TRUE(app->llamadas.isEmpty());
    EXPECT_TRUE(s.cmd(0).Enabled());
    EXPECT_EQ(rec.Count(), 0);
}

// Escape, wherever the focus is, presses Salir: the screen closes and its wait ends.
TEST_F(Seleccion, EscapeClosesTheScreenAsSalirDoes)
{
    F_SELECCION& s = Abrir();
    // The window has to be active for the key to follow the normal path from the focused control.
    ASSERT_TRUE(testing_support::ActivateAsAClick(s.Window()));
    // The focus is put on the list, away from Salir, so Escape has to find the closing button from
    // another control.
    s.lstPresentacion().Widget()->setFocus(Qt::TabFocusReason);
    testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(s.booActivo);
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Seleccion, AFilterPickReloadsTheListAndTheAllEntryClearsIt)
{
    F_SELECCION& s = Abrir();
    forms::ComboBox& ejercicio = s.cboSeleccion(0);
    ASSERT_EQ(ejercicio.List(1), "2012");
    // Setting the index from code acts like a pick by the user. Entry 1 is 2012, the exercise of a
    // single declaration; going back to entry 0 empties the stored value and brings back the four
    // rows.
    ejercicio.SetListIndex(1);
    EXPECT_EQ(g->Campo("EJERCICIO")->strValorSeleccion, "2012");
    EXPECT_EQ(Nombres(), QStringList{"ALFA SL"});
    ejercicio.SetListIndex(0);
    EXPECT_EQ(g->Campo("EJERCICIO")->strValorSeleccion, "");
    EXPECT_EQ(s.lstPresentacion().Items().Count(), 4);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Seleccion, PrintHandsTheVeryRowsWithTheControlsLockedAndGivesThemBack)
{
    F_SELECCION& s = Abrir();
    // If the screen simply enabled its controls at the end, this button would come back enabled
    // and the comparison with `antes` would fail.
    s.cmd(0).SetEnabled(false); // a state of its own, which the presentation must give back
    const QStringList antes = Estados(s);
    Seleccionar({2, 4});
    QStringList durante;
    bool cerrada = true;
    bool cerradaPorElMarco = true;
    // This runs in the middle of the presentation. It notes the controls' states and tries both
    // ways of closing, from code and by the window's frame; both must be refused, because the
    // presentation still has to return to this screen.
    app->durante = [&](clsGesPresentacion*) {
        durante = Estados(s);
        EXPECT_TRUE(s.booPresentando());
        cerrada = s.Unload();
        s.Window()->close();
        cerradaPorElMarco = !s.IsVisible();
    };
    s.cmd(1).PerformClick();
    EXPECT_EQ(app->llamadas, (QStringList{"validar P 2", "presentar P 2 N"}));
    // The recorder starts with true, so false can only come from the check made by this run.
    EXPECT_FALSE(app->pantalla);
    ASSERT_EQ(app->filas.size(), 2);
    // The comparison is between pointers: the application receives the same row objects that the
    // manager holds, at the selected positions 2 and 4.
    EXPECT_EQ(app->filas[0], g->colDeclaraciones->ItemCollection(2));
    EXPECT_EQ(app->filas[1], g->colDeclaraciones->ItemCollection(4));
    EXPECT_EQ(app->gestor, g.get());
    // Without this check an empty snapshot would let the loop below pass without examining a
    // single control.
    ASSERT_FALSE(durante.isEmpty());
    for (const QString& e : durante)
        EXPECT_TRUE(e.endsWith("=0")) << e.toStdString();
    EXPECT_FALSE(cerrada);
    EXPECT_FALSE(cerradaPorElMarco);
    EXPECT_TRUE(s.booActivo);
    // The states must match the ones taken before, including the sort button that the test itself
    // had disabled.
    EXPECT_EQ(Estados(s), antes);
    EXPECT_FALSE(s.booPresentando());
    EXPECT_EQ(rec.Count(), 0);
}

// Behind a real box shown while a presentation runs, the screen is greyed whole: the filter loaded at
// run time (its label and combo box take the first one's look) as much as the controls of its table.
TEST_F(Seleccion, BehindABoxOfTheRunEveryControlIsDrawnDisabled)
{
    F_SELECCION& s = Abrir();
    // The second filter must exist, since it is the control loaded at run time that this test is
    // about.
    ASSERT_TRUE(s.lblCombo(1).Visible());
    Seleccionar({2});
    bool mostrada = false;
    QStringList habilitados;
    app->durante = [&](clsGesPresentacion*) {
        // The real Qt message service is used here in place of the recorder, because only a window
        // that is really drawn lets the screen behind it be examined.
        forms::ServicioMensajesQt servicio;
        QObject contexto;
        // The timer fires inside the box's own event loop. It is tied to `contexto`, so if the box
        // returned earlier, the end of this function would cancel it and its references to local
        // variables would not be used.
        QTimer::singleShot(0, &contexto, [&] {
            auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            mostrada = testing_support::WaitUntilExposed(caja);
            habilitados = testing_support::DrawnEnabled(s.Window());
            // If Escape does not close the box, reject() does; otherwise MsgBox would never return
            // and the test would hang.
            if (!testing_support::FocusKeyClick(caja, Qt::Key_Escape) || caja->isVisible())
                caja->reject();
        });
        servicio.MsgBox(QStringLiteral("Preparando la presentación."), vb::vbInformation, QStringLiteral("Presentaciones"));
    };
    s.cmd(1).PerformClick();
    // The list of controls is also empty when no box appeared, so this check must pass for the
    // next one to mean anything.
    EXPECT_TRUE(mostrada) << "no box was shown";
    EXPECT_TRUE(habilitados.isEmpty()) << "drawn as enabled behind the box:\n  "
                                       << habilitados.join(QStringLiteral("\n  ")).toStdString();
}

// A width the list's configuration remembers, written in the other language or for shorter texts,
// still shows each heading and cell whole: a Basque session's widths hold the Spanish headings
// ("Operaciones", right-aligned) and a Spanish one's the Basque periods ("LAUGARREN HIRUHILEKOA").
TEST_F(Seleccion, RememberedWidthsOfTheOtherLanguageKeepHeadingsAndCellsWhole)
{
    // Each pair is two sessions in a row: the first letter is the language whose widths are
    // remembered, the second the language that then opens with them. Both directions are tried
    // because neither language has the longer texts throughout.
    for (const char* idiomas : {"EC", "CE"}) {
        SCOPED_TRACE(idiomas);
        // The file is removed once per pair and not between its two sessions, since the second has
        // to read what the first left.
        QFile::remove(ini);
        for (const char idioma : {idiomas[0], idiomas[1]}) {
            Abrir(QString(), true, true, QString(QLatin1Char(idioma)));
            ASSERT_TRUE(testing_support::WaitUntilExposed(pantalla->Window()));
            const QStringList cortados = testing_support::CutCaptions(pantalla->Window());
            EXPECT_TRUE(cortados.isEmpty()) << "language " << idioma << ", cut:\n  "
                                            << cortados.join(QStringLiteral("\n  ")).toStdString();
            // Unloading is what writes the layout to the ini file, so it must come before the
            // other language opens.
            pantalla->Unload();
            pantalla.reset();
        }
    }
}

// The list by keys: Tab reaches it with its first row current and visibly so, none selected; Space
// selects the current row and clears it again, Ctrl and an arrow move on without changing the choice,
// and Imprimir, reached with Tab and pressed with Space, hands over the rows chosen so.
TEST_F(Seleccion, SpaceChoosesTheRowsThatTabAndTheArrowsReach)
{
    F_SELECCION& s = Abrir();
    ASSERT_TRUE(testing_support::ActivateAsAClick(s.Window()));
    QWidget* w = s.Window();
    auto* lista = qobject_cast<QTreeWidget*>(s.lstPresentacion().Widget());
    ASSERT_TRUE(lista);
    ASSERT_GE(lista->topLevelItemCount(), 3);
    // It returns the selected rows counted from 1, as the manager's collection counts them,
    // although the Qt list counts from 0.
    const auto elegidas = [&] {
        QList<int> filas;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->isSelected())
                filas << i + 1;
        return filas;
    };
    lista->clearSelection();
    // The focus starts on the button just before the list, so a single Tab must lead to the list.
    s.cmdImprimirLista().Widget()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), lista) << "Tab did not reach the list";
    ASSERT_TRUE(lista->currentItem());
    EXPECT_EQ(lista->indexOfTopLevelItem(lista->currentItem()), 0);
    EXPECT_EQ(elegidas(), QList<int>());
    // The current row is seen to be: the list looks otherwise once the focus left it.
    const QImage conFoco = testing_support::Picture(lista);
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_NE(QApplication::focusWidget(), lista);
    EXPECT_GE(testing_support::FocusMarkPixels(conFoco, testing_support::Picture(lista)), 20)
        << "the row that Tab made current is not seen to be";
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), lista);
    // Space selects row 1, clears it and selects it again, so the steps with Ctrl start from a
    // selected row 1.
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Space));
    EXPECT_EQ(elegidas(), QList<int>{1}) << "Space did not select the current row";
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Space));
    EXPECT_EQ(elegidas(), QList<int>()) << "Space did not clear the current row";
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Space));
    // Two steps down move the current row from 1 to 3 while row 1 stays selected and row 2 is
    // passed over; Space then adds row 3. Without Ctrl an arrow would move the selection as well.
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Down, Qt::ControlModifier));
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Down, Qt::ControlModifier));
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Space));
    EXPECT_EQ(elegidas(), (QList<int>{1, 3}));
    // Imprimir, the second picture button after the list.
    for (int i = 0; i < 6 && QApplication::focusWidget() != s.cmd(1).Widget(); ++i)
        ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Tab));
    // The loop before this stops after six Tabs at most, so a button that cannot be reached fails
    // here and does not loop for ever.
    ASSERT_EQ(QApplication::focusWidget(), s.cmd(1).Widget());
    ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Space));
    EXPECT_EQ(app->llamadas, (QStringList{"validar P 2", "presentar P 2 N"}));
    ASSERT_EQ(app->filas.size(), 2);
    EXPECT_EQ(app->filas[0], g->colDeclaraciones->ItemCollection(1));
    EXPECT_EQ(app->filas[1], g->colDeclaraciones->ItemCollection(3));
    EXPECT_EQ(rec.Count(), 0);
}

// Print, the Internet file and the payment method are picture buttons: the label beside each gives it
// its access key, in either language, and Alt with that letter presses it. No two of the screen's
// buttons and labels share a letter.
TEST_F(Seleccion, TheLabelsBesideThePictureButtonsGiveThemTheirLetters)
{
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        F_SELECCION& s = Abrir(QString(), true, true, QString::fromLatin1(idioma));
        ASSERT_TRUE(testing_support::ActivateAsAClick(s.Window()));
        EXPECT_EQ(testing_support::MissingAccessKeys(s.Window()), QStringList());
        EXPECT_EQ(testing_support::SharedAccessKeys(s.Window()), QStringList());
        // The application refuses, so a pressed button goes no further than the check and its box,
        // and no presentation is started. The controls are then free for the next letter.
        app->validar = false;
        app->errores = {QStringLiteral("Ninguna declaración")};
        app->llamadas.clear();
        // Nothing is selected, so the checks report 0 rows. The third button stops before it
        // reaches the application and is recognised only by its click.
        const struct {
            int boton;
            const char* llamada;
        } botones[] = {{1, "validar P 0"}, {2, "validar I 0"}, {3, nullptr}};
        for (const auto& b : botones) {
            SCOPED_TRACE(b.boton);
            // The key is taken from the label's caption, so "&Imprimir" gives Alt+I, and
            // "I&nprimatu" gives Alt+N in Basque.
            const QKeySequence letra = QKeySequence::mnemonic(s.Lbl(b.boton).Caption());
            ASSERT_FALSE(letra.isEmpty()) << s.Lbl(b.boton).Caption().toStdString();
            int pulsado = 0;
            // The click is counted at the button itself, which works for the button without a
            // recorded call and also shows a double press.
            const QMetaObject::Connection c =
                QObject::connect(s.cmd(b.boton).Button(), &QAbstractButton::clicked, [&pulsado] { ++pulsado; });
            if (b.llamada)
                rec.Expect(QStringLiteral("Ninguna declaración"), vb::vbOK, QStringLiteral("Presentaciones"));
            ASSERT_TRUE(testing_support::WindowKeyClick(s.Window(), letra[0].key(), letra[0].keyboardModifiers()));
            // The key may arrive through the X server, so its effect is awaited and not read at
            // once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado == 1; }, testing_support::kXServerWait))
                << "Alt and the label's letter did not press the button";
            // The connection refers to the local counter `pulsado`, so it must end before the
            // counter does.
            QObject::disconnect(c);
            if (b.llamada) {
                EXPECT_EQ(app->llamadas.value(app->llamadas.size() - 1), QString::fromLatin1(b.llamada));
            }
        }
        rec.VerifyAllShown();
        pantalla->Unload();
        pantalla.reset();
    }
}

TEST_F(Seleccion, ARefusedSelectionShowsItsFirstErrorAndPresentsNothing)
{
    F_SELECCION& s = Abrir();
    const QStringList antes = Estados(s);
    app->validar = false;
    // Of the two errors only the first is shown; the count of one box below would reveal the
    // second.
    app->errores = {QStringLiteral("Seleccione declaraciones del mismo ejercicio"), QStringLiteral("Otro")};
    rec.Expect("Seleccione declaraciones del mismo ejercicio", vb::vbOK, QStringLiteral("Presentaciones"));
    s.cmd(2).PerformClick();
    EXPECT_EQ(app->llamadas, QStringList{"validar I 0"});
    EXPECT_EQ(rec.Count(), 1);
    // The controls are given back after a refusal as well as after a finished presentation.
    EXPECT_EQ(Estados(s), antes);
}

TEST_F(Seleccion, AnInternetSuccessOffersTheOnlineChannelOnce)
{
    ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("Telvira"), "Mostrar", "S"));
    F_SELECCION& s = Abrir();
    int ofertas = 0;
    // The timer repeats on purpose. It would count and close a second, unwanted offer, whereas a
    // single shot would leave that window open and the test waiting.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* oferta = dynamic_cast<DKLIB_DEZI_Formularios::F_TELVIRA*>(f); oferta && oferta->IsVisible()) {
                ++ofertas;
                oferta->cmd(1).Button()->click();
            }
    });
    vigia.start(10);
    Seleccionar({1});
    s.cmd(2).PerformClick();
    EXPECT_EQ(ofertas, 1);
    // A failed presentation and a print make no offer.
    app->resultado = false;
    s.cmd(2).PerformClick();
    app->resultado = true;
    s.cmd(1).PerformClick();
    EXPECT_EQ(ofertas, 1);
    // Three clicks give two calls each, the check and the presentation, which makes six.
    EXPECT_EQ(app->llamadas.size(), 6);
}

TEST_F(Seleccion, ARefreshReloadsTheFiltersThenTheListAndKeepsThePickedFilter)
{
    F_SELECCION& s = Abrir();
    // Entry 0 is the one for no filter, 1 is 2012 and 2 is 2013, the exercise of three of the four
    // declarations.
    s.cboSeleccion(0).SetListIndex(2); // 2013
    ASSERT_EQ(s.lstPresentacion().Items().Count(), 3);
    Seleccionar({1});
    app->refrescar = true;
    // The row is added during the run, when the filters have already been filled, so 2014 can
    // appear only if they are read again afterwards.
    app->durante = [&](clsGesPresentacion*) {
        // The application adds a declaration of a new exercise while it presents.
        testing_support::ExecuteIn(
            bd, {QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
                                "VALUES ('22222222J', 2014, '1T', 1)")});
    };
    s.cmd(1).PerformClick();
    // The new exercise takes entry 3, which proves the filters were reloaded. The list still has
    // three rows because 2013 stays picked and the new declaration belongs to 2014.
    EXPECT_EQ(s.cboSeleccion(0).List(3), "2014");
    EXPECT_EQ(s.cboSeleccion(0).List(s.cboSeleccion(0).ListIndex()), "2013");
    EXPECT_EQ(g->Campo("EJERCICIO")->strValorSeleccion, "2013");
    EXPECT_EQ(s.lstPresentacion().Items().Count(), 3);
    // The reloaded list consists of new rows, so the selection made before the presentation is
    // gone.
    EXPECT_EQ(s.lstPresentacion().SelectedItem(), nullptr);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Seleccion, AnErrorOfTheApplicationIsShownAsCmdClickAndTheControlsComeBack)
{
    F_SELECCION& s = Abrir();
    const QStringList antes = Estados(s);
    // The offer is switched on, so its absence after the error is due to the failure and not to
    // the setting.
    ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("Telvira"), "Mostrar", "S"));
    app->lanzar = true;
    rec.Expect("Fallo de la aplicación", vb::vbOK, QStringLiteral("cmd Click"));
    s.cmd(2).PerformClick();
    // Both calls were recorded: the error comes from the presentation itself, after the check had
    // passed.
    EXPECT_EQ(app->llamadas.size(), 2);
    EXPECT_EQ(Estados(s), antes);
    EXPECT_FALSE(s.booPresentando());
    // Closing is refused while a presentation runs, so a success here shows that the error did not
    // leave that lock behind.
    EXPECT_TRUE(s.Unload());
}

TEST_F(Seleccion, PaymentMethodWantsOneRowAndAnApplicationWithoutItIsError438)
{
    F_SELECCION& s = Abrir();
    // Two rows are one too many: the box appears and the application is not called.
    Seleccionar({1, 2});
    rec.Expect("Seleccione una sola declaración", vb::vbOK, QStringLiteral("Cambiar Forma de Pago"));
    s.cmd(3).PerformClick();
    EXPECT_TRUE(app->llamadas.isEmpty());
    // Only row 2 remains selected. The first two rows belong to the same declarant, which is why
    // the recorded NIF is 11111111H.
    s.lstPresentacion().Items().Item(1)->SetSelected(false);
    s.cmd(3).PerformClick();
    EXPECT_EQ(app->llamadas, QStringList{"forma de pago 11111111H"});
    // The same row is still selected after a change that the application accepted.
    EXPECT_EQ(s.lstPresentacion().Items().Item(2)->Selected(), true);
    // Nothing selected: nothing.
    s.lstPresentacion().Items().Item(2)->SetSelected(false);
    s.cmd(3).PerformClick();
    EXPECT_EQ(app->llamadas.size(), 1);

    // An application without the member: error 438 under "cmd Click", and no reload.
    auto sinPago = std::make_shared<Aplicacion>();
    g->objPresentacion = sinPago;
    // The extra declaration makes a reload visible: reading the list again would show five rows,
    // so the four counted at the end mean that the failed call did not reload it.
    testing_support::ExecuteIn(bd, {QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], "
                                                   "[SECUENCIA]) VALUES ('22222222J', 2014, '1T', 1)")});
    Seleccionar({3});
    rec.Expect("", vb::vbOK, QStringLiteral("cmd Click"));
    s.cmd(3).PerformClick();
    // The text may carry the number or the description of the error, so either one is accepted.
    EXPECT_TRUE(rec.Last().text.contains("438") || rec.Last().text.contains("propiedad"));
    EXPECT_EQ(s.lstPresentacion().Items().Count(), 4);
}

TEST_F(Seleccion, ThePaymentTitleIsInTheUsersLanguage)
{
    g = Nuevo();
    // The language is set before the configuration is loaded. The box's text, its title and the
    // caption of the closing button must then all come out in Basque.
    g->strIdioma = QStringLiteral("E");
    g->booHabilitarFormaPago = true;
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    pantalla = std::make_unique<F_SELECCION>();
    pantalla->objGesPresentacion = g.get();
    pantalla->Show();
    // Two selected rows are enough to bring up the box, which is the only place where this title
    // is seen.
    Seleccionar({1, 3});
    rec.Expect("Aukeratu aitorpen bakar bat", vb::vbOK, QStringLiteral("Aldatu Ordainera"));
    pantalla->cmd(3).PerformClick();
    EXPECT_EQ(pantalla->cmd(4).Caption(), "&Irten");
}

TEST_F(Seleccion, ARememberedSortedStateDoesNotReorderTheRows)
{
    const QString seccion = QStringLiteral("Configuracion");
    // These values ask for a descending sort by the first column. The list must ignore them,
    // because a row's position in it is used to find the same row in the manager's collection.
    ASSERT_TRUE(win::WriteProfileString(ini, seccion, "Sorted", "S"));
    ASSERT_TRUE(win::WriteProfileString(ini, seccion, "SortKey", "0"));
    ASSERT_TRUE(win::WriteProfileString(ini, seccion, "SortOrder", QString::number(forms::lvwDescending)));
    F_SELECCION& s = Abrir(ConfiguracionPequena());
    EXPECT_FALSE(s.lstPresentacion().Sorted());
    // By name then NIF: 11111111H twice, then 22222222J and 33333333P; sorted descending by NIF
    // would start with 33333333P.
    EXPECT_EQ(Lista().value(0), "11111111H|2012|4T");
    // Row 4 on the screen must be the manager's fourth row. In a list sorted by itself the same
    // position would belong to another declarant, and the wrong declaration would be printed.
    Seleccionar({4});
    s.cmd(1).PerformClick();
    ASSERT_EQ(app->filas.size(), 1);
    EXPECT_EQ(app->filas[0]->ItemText(QStringLiteral("NIF")), "33333333P");
}

TEST_F(Seleccion, TheSortDialogReordersTheListThroughTheManager)
{
    F_SELECCION& s = Abrir(ConfiguracionPequena());
    bool visto = false;
    // The timer acts while the click on the sort button waits for the dialog. It empties the
    // order, takes the first available column, which is NIF, and closes the window.
    QTimer::singleShot(0, [&] {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* orden = dynamic_cast<F_ORDEN*>(f)) {
                visto = true;
                EXPECT_EQ(orden->Caption(), "Orden de la lista");
                orden->cmd(3).PerformClick(); // "<<"
                orden->lst(0).SetListIndex(0);
                orden->cmd(0).PerformClick(); // ">": NIF
                orden->Window()->close();
            }
    });
    // The click returns once the dialog is closed, so the checks after it see the new order in the
    // label, in the manager and in the query.
    s.cmd(0).PerformClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(g->strListaOrdenacion(), "Desc NIF");
    EXPECT_EQ(s.Lbl(0).Caption(), "Desc NIF");
    // The whole former order is gone from the query, and NIF alone follows ORDER BY. PERIODO is
    // read from PERIODO_CAS, the column named for it in the configuration.
    EXPECT_EQ(g->strSQL_SELECT(),
              "SELECT NIF,NOMBRE,EJERCICIO,PER_COD,DES_EJERCICIO,PERIODO_CAS FROM LST06 ORDER BY NIF");
}

// The sort dialog is opened here directly on a manager, without the selection screen. Each test
// works on the lists and then looks at the manager's colOrden, which the dialog changes at every
// step and not only when it closes.
class Orden : public Seleccion {
protected:
    F_ORDEN& Dialogo()
    {
        g = Nuevo();
        EXPECT_TRUE(g->booCargarConfiguracion(Referencia()));
        dialogo = std::make_unique<F_ORDEN>();
        dialogo->objGesPresentacion = g.get();
        dialogo->Show();
        return *dialogo;
    }
    // Each entry joins the text with the number stored beside it, as in "Ejercicio=3", so one
    // comparison covers the order, the texts and the numbers.
    static QStringList Entradas(const forms::ListBox& l)
    {
        QStringList e;
        for (int i = 0; i < l.ListCount(); ++i)
            e << l.List(i) + QLatin1Char('=') + QString::number(l.ItemData(i));
        return e;
    }
    // It hides the function of the same name in Seleccion and reads the manager's sort order, not
    // the rows of a list.
    QStringList Nombres() const
    {
        QStringList n;
        for (const QVariant& item : *g->colOrden)
            n << DKLIB_DEZI::clsCampoConsulta::De(item)->strNombre;
        return n;
    }
    void TearDown() override
    {
        // The dialog points to the manager that the base TearDown destroys, so it has to go first.
        if (dialogo && dialogo->IsLoaded())
            dialogo->Unload();
        dialogo.reset();
        Seleccion::TearDown();
    }
    std::unique_ptr<F_ORDEN> dialogo;
};

TEST_F(Orden, TheListsShowTheSortableColumnsAndTheOrderWithTheirPositions)
{
    F_ORDEN& d = Dialogo();
    EXPECT_EQ(d.Caption(), "Orden de la lista");
    EXPECT_EQ(d.lbl(0).Caption(), "Columnas disponibles");
    EXPECT_EQ(d.lbl(1).Caption(), "Orden elegido");
    EXPECT_EQ(d.cmdSalir().Caption(), "&Salir");
    EXPECT_EQ(d.cmd(1).Caption(), ">>");
    // The initial order is NOMBRE, NIF, EJERCICIO, PER_COD, SECUENCIA; SECUENCIA is not sortable
    // but is listed on the right.
    EXPECT_EQ(Entradas(d.lst(1)), (QStringList{"Nombre del declarante=1", "NIF del declarante=2", "Ejercicio=3",
                                               "Código de periodo=4", "Secuencia=5"}));
    // A column is in one list or the other: the left one offers just the sortable columns that are
    // not yet part of the order.
    EXPECT_EQ(Entradas(d.lst(0)), (QStringList{"Periodo=4", "Tipo de declaración=5"}));
    EXPECT_FALSE(d.booDatosModificados);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Orden, ArrowsWithoutSelectionChangeNothingAndAnAddThenRemoveStillCounts)
{
    F_ORDEN& d = Dialogo();
    const QStringList antes = Nombres();
    // Nothing is selected in either list, so the single arrows must leave the order and the flag
    // alone.
    d.cmd(0).PerformClick();
    d.cmd(2).PerformClick();
    EXPECT_FALSE(d.booDatosModificados);
    EXPECT_EQ(Nombres(), antes);
    d.lst(0).SetListIndex(1); // Tipo de declaración
    d.cmd(0).PerformClick();
    // An added column goes to the end of the order. Five were there, so it is the sixth and stands
    // at index 5 of the right list, which counts from 0.
    EXPECT_EQ(Nombres(), antes + QStringList{"TIPO"});
    EXPECT_EQ(d.lst(1).List(5), "Tipo de declaración");
    d.lst(1).SetListIndex(5);
    d.cmd(2).PerformClick();
    EXPECT_EQ(Nombres(), antes);
    // The order is the same as at the start, but the flag stays true: it records that something
    // was moved and doesn't compare the result with the beginning.
    EXPECT_TRUE(d.booDatosModificados);
}

TEST_F(Orden, AllOutGivesAQueryWithoutOrderAndAnUnsortableColumnIsNoLongerOffered)
{
    F_ORDEN& d = Dialogo();
    // "<<" empties the order. Secuencia, which was in it without being sortable, leaves the right
    // list and does not appear on the left, so it can't be chosen again in this dialog.
    d.cmd(3).PerformClick();
    EXPECT_TRUE(g->colOrden->IsEmpty());
    EXPECT_FALSE(g->strSQL_SELECT().contains("ORDER BY"));
    EXPECT_EQ(d.lst(1).ListCount(), 0);
    for (int i = 0; i < d.lst(0).ListCount(); ++i)
        EXPECT_NE(d.lst(0).List(i), "Secuencia");
    // ">>" takes every offered column in the left list's order; "<<" on an empty right list and
    // ">>" on an empty left list change nothing.
    const int ofrecidas = d.lst(0).ListCount();
    d.cmd(1).PerformClick();
    EXPECT_EQ(g->colOrden->Count(), ofrecidas);
    // The columns are taken in the order of the left list, so NIF comes first now, although the
    // initial order began with NOMBRE.
    EXPECT_EQ(Nombres().first(), "NIF");
    EXPECT_EQ(d.lst(0).ListCount(), 0);
    // The flag is lowered by hand, so that a ">>" with nothing left to move can be seen not to
    // raise it.
    d.booDatosModificados = false;
    d.cmd(1).PerformClick();
    EXPECT_FALSE(d.booDatosModificados);
    d.Window()->close();
    // The close box keeps the changes.
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(g->colOrden->Count(), ofrecidas);
}

TEST_F(Seleccion, TheScreensListPrintoutReadsBackAsItsLines)
{
    auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{"LASER"}));
    F_SELECCION& s = Abrir();
    // It turns a printed PDF back into lines by means of the external program pdftotext, which
    // must be installed. Blank lines are dropped and runs of blanks reduced to one, so the
    // expected lines are simplified in the same way.
    auto leer = [&](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("4.8"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList lineas;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lineas << l.simplified();
        return lineas;
    };
    const QString pdf = dir.file("lista.pdf");
    // The printer is set just before each printout, so that each one goes to a file of its own.
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    testing_support::KeyClick(s.cmdImprimirLista().Button(), Qt::Key_Space);
    EXPECT_EQ(forms::CurrentPrinter().Orientation(), forms::vbPRORLandscape);
    EXPECT_DOUBLE_EQ(forms::CurrentPrinter().FontSize(), 8);
    // pdftotext places words by their position, so runs of blanks are compared as one.
    const QString cabecera = g->strLineaTitulos().simplified();
    // The rule is ten characters longer than the line of titles, measured before its blanks are
    // reduced.
    const QString raya(g->strLineaTitulos().size() + 10, QLatin1Char('-'));
    QStringList esperado{raya, "Lista de declaraciones", raya, cabecera, raya};
    for (const QVariant& item : *g->colDeclaraciones)
        esperado << g->strLineaDeclaracion(*vb::ToCollection(item)).simplified();
    esperado << raya << "Número de declaraciones: 4" << raya;
    // The lines are compared as one text, so a failure shows the whole difference at once.
    EXPECT_EQ(leer(pdf).join('\n').toStdString(), esperado.join('\n').toStdString());

    // An empty list prints its frame and 0; with every column hidden the heading is ten blanks.
    g->colDeclaraciones->Clear();
    for (const QVariant& item : *g->colCampos)
        DKLIB_DEZI::clsCampoConsulta::De(item)->booVisible = false;
    const QString vacio = dir.file("vacia.pdf");
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(vacio));
    s.ImprimirLista();
    const QString diez(10, QLatin1Char('-'));
    // The heading is blank and therefore dropped by `leer`, and there are no rows. Three rules
    // thus follow each other: the one under the title, the one under the heading and the one
    // before the count.
    EXPECT_EQ(leer(vacio).join('\n').toStdString(),
              QStringList({diez, "Lista de declaraciones", diez, diez, diez, "Número de declaraciones: 0", diez})
                  .join('\n')
                  .toStdString());

    // No printer installed: one box says so, and nothing is printed.
    EXPECT_EQ(rec.Count(), 0);
    forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{}));
    rec.Expect("No hay ninguna impresora disponible.", vb::vbOK, s.Caption());
    testing_support::KeyClick(s.cmdImprimirLista().Button(), Qt::Key_Space);
    rec.VerifyAllShown();
    // The former provider returns before the last checks, so that a test that follows in the same
    // process does not find an empty list of printers.
    forms::SetPrinterProvider(std::move(previo));
    EXPECT_EQ(rec.Count(), 1);
    // The manager's own printout has nothing to print.
    g->ImprimirLista();
}

TEST_F(Seleccion, TheManagerWaitsForItsScreenAndAPrintRunsThePrintModuleOnce)
{
    ASSERT_TRUE(QDir().mkpath(dir.file("MODIMP")));
    const QString programa = dir.file("MODIMP/DKPRN");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEZI_MODULO_IMPRESION), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString parametros = dir.file("parametros.txt");
    {
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line asks for exit code 0 and the second for an end after 50 ms.
        f.write("0\n50\n");
    }
    auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{"LASER"}));
    g = Nuevo();
    g->objPresentacion = app;
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    g->frmImpresora->booHabilPrevisualizacion = false;
    bool modulo = false;
    bool delante = false;
    // This is what an application does with the manager it receives: it shows the print options,
    // starts the print module and brings the selection screen back. The timer is set first because
    // showing the options blocks until they are accepted.
    app->durante = [&](clsGesPresentacion* gestor) {
        QTimer::singleShot(0, [&] {
            gestor->frmImpresora->Txt(0).SetText(QStringLiteral("BILBAO"));
            gestor->frmImpresora->cmd(0).Button()->click();
        });
        gestor->MostrarFormularioImpresion();
        ASSERT_TRUE(gestor->frmImpresora->booAceptarPulsado);
        modulo = gestor->booLlamarModuloImpresion(QLatin1Char('"') + programa + QStringLiteral("\" \"") + parametros +
                                                  QLatin1Char('"'));
        // The screen is hidden on purpose, so that finding it visible afterwards is the work of
        // the manager's call.
        gestor->frmSeleccion->Hide();
        gestor->booActivarFormularioSeleccion();
        delante = gestor->frmSeleccion->IsVisible();
    };
    F_SELECCION* vista = nullptr;
    // The timer fires while the manager waits for its screen, which is the only time the screen
    // can be reached through frmSeleccion.
    QTimer::singleShot(0, [&] {
        vista = dynamic_cast<F_SELECCION*>(g->frmSeleccion.data());
        ASSERT_NE(vista, nullptr);
        EXPECT_TRUE(vista->IsVisible());
        EXPECT_EQ(vista->objGesPresentacion, g.get());
        vista->lstPresentacion().Items().Item(3)->SetSelected(true);
        // The click runs the whole presentation before it returns. Only then is the second timer
        // set, whose click on Salir closes the screen and ends the manager's wait.
        vista->cmd(1).Button()->click();
        QTimer::singleShot(0, [&] { vista->cmd(4).Button()->click(); });
    });
    // The call returns after the screen is closed, so the values noted on the way are complete by
    // the time they are checked.
    EXPECT_TRUE(g->booMostrarPantallaSeleccion());
    forms::SetPrinterProvider(std::move(previo));
    EXPECT_EQ(app->llamadas, (QStringList{"validar P 1", "presentar P 1 N"}));
    EXPECT_TRUE(modulo);
    EXPECT_TRUE(delante);
    QFile args(parametros + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // A single line with the path shows that the module received its parameter file as one
    // argument.
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{parametros});
    // The screen is gone once the call returns; its layout was written to the manager's file.
    EXPECT_FALSE(g->frmSeleccion);
    // The answer "?" stands for a key that is not there, so any other value shows that closing the
    // screen wrote the layout.
    EXPECT_NE(win::ReadProfileString(ini, QStringLiteral("Configuracion"), QStringLiteral("Sorted"), "?"), "?");
    EXPECT_EQ(rec.Count(), 0);
}

// Shown by the manager without an owner, the screen opens whole inside the screen's free area (on the
// X server of the window tests, 1280 by 1024, with its frame).
TEST_F(Seleccion, OpensWhollyInsideTheScreen)
{
    F_SELECCION& s = Abrir();
    QWidget* w = s.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // On X the window manager adds the frame after the window appears. Until its margins are
    // known, the frame's geometry is that of the bare window, and the check could pass without
    // counting the title bar.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->windowHandle()->frameMargins().isNull(); }, 10000));
    }
    // A short pause lets a late move or change of size arrive before the position is read.
    QTest::qWait(50);
    // frameGeometry includes the title bar and borders, and availableGeometry leaves out areas
    // reserved for panels, so the whole window has to fit in the space that is really free.
    const QRect area = w->screen()->availableGeometry(), marco = w->frameGeometry();
    EXPECT_TRUE(area.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
}

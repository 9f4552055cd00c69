// The operations list and the operator pick list: the list's rows, header and printout texts, and the
// new, modify, delete, rectifications and exit buttons, with the operator pick list and the operation
// form driven from the list's click handler.
#include "OperacionesFixture.h"

#include "DEKOR_2012/ListaPaginada/CierreDuranteBusqueda.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"

#include "EntradaDatos/F_OPERACION.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "EntradaDatos/F_OPERADOR_LISTA.h"
#include "ListaPaginada/ctrlLista.h"
#include "forms/ListView.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/FormTable.h"
#include "support/KeyboardRule.h"
#include "support/Keys.h"

#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_OPERACION;
using DEKOR_2012_EntradaDatos::F_OPERACION_LISTA;
using DEKOR_2012_EntradaDatos::F_OPERADOR_LISTA;
using testing_support::DialogDriver;

// Both forms are only constructed here, neither loaded by a Show, so this pins the state a caller
// finds before setting anything. colDatos already exists and is empty, so a caller can fill it or
// replace it. The two Cancel buttons are cmd 4 on the operations list and cmd 1 on the pick list.
TEST(F_OPERACION_LISTA_Tabla, TheFormsAreBuiltFromTheirTables)
{
    F_OPERACION_LISTA lista;
    EXPECT_TRUE(testing_support::MatchesTable(lista, F_OPERACION_LISTA::Controles));
    EXPECT_TRUE(lista.MDIChild());
    EXPECT_FALSE(lista.KeyPreview());
    EXPECT_TRUE(lista.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 4).Cancel());
    EXPECT_EQ(lista.strIdioma, QStringLiteral("C"));
    EXPECT_TRUE(lista.colDatos && lista.colDatos->IsEmpty());
    EXPECT_FALSE(lista.booFinPantalla);
    EXPECT_FALSE(lista.booRectificaciones);

    F_OPERADOR_LISTA operadores;
    EXPECT_TRUE(testing_support::MatchesTable(operadores, F_OPERADOR_LISTA::Controles));
    EXPECT_FALSE(operadores.MDIChild());
    EXPECT_TRUE(operadores.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).Cancel());
    EXPECT_TRUE(operadores.colDatos && operadores.colDatos->IsEmpty());
    // A null colDatosGrabados means that nothing was accepted. It is the sign by which a cancelled
    // pick list is told from an accepted one in the tests further down.
    EXPECT_FALSE(operadores.colDatosGrabados);
}

// SustituirElemento works on a bare collection, with no form needed. Replacing the middle element
// and then the first shows that the new value goes in at the old place: a plain remove and add
// would move DOS to the end and give UNO, TRES, DOS.
TEST(F_OPERACION_LISTA_Tabla, ReplacingAnItemKeepsItsPositionAndKey)
{
    vb::Collection fila;
    fila.Add(QStringLiteral("a"), QStringLiteral("UNO"));
    fila.Add(QStringLiteral("b"), QStringLiteral("DOS"));
    fila.Add(QStringLiteral("c"), QStringLiteral("TRES"));
    F_OPERACION_LISTA::SustituirElemento(fila, QStringLiteral("x"), QStringLiteral("DOS"));
    F_OPERACION_LISTA::SustituirElemento(fila, QStringLiteral("y"), QStringLiteral("UNO"));
    ASSERT_EQ(fila.Count(), 3);
    EXPECT_EQ(fila.KeyAt(1), QStringLiteral("UNO"));
    EXPECT_EQ(fila.KeyAt(2), QStringLiteral("DOS"));
    EXPECT_EQ(fila.KeyAt(3), QStringLiteral("TRES"));
    EXPECT_EQ(fila.ItemText(1), QStringLiteral("y"));
    EXPECT_EQ(fila.ItemText(2), QStringLiteral("x"));
}

// Holds the list form under test and reads it from two sides: FilasLista and Iconos give what the
// user sees, while Seleccionada gives the record behind the selected row. The database, the
// declaration data and the message box recorder come from OperacionesFixture.
class F_OPERACION_LISTA_Test : public OperacionesFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns from here at once, so the global state is not
        // pointed at a folder that may not be ready.
        ASSERT_NO_FATAL_FAILURE(OperacionesFixture::SetUp());
        // The program folder, where the list keeps its settings in DEKOR_2012.INI.
        g.strRutaAplicacion = dir.path();
    }
    void TearDown() override
    {
        // The form goes before the base tears down what it was working with. Left to the member's
        // own destructor, it would be destroyed only after TearDown had finished.
        f.reset();
        OperacionesFixture::TearDown();
    }
    // Language and data are set before Show, because the form takes them as it opens. The events
    // are then run so that a test reads a settled list. An earlier form still held in f is
    // destroyed by the assignment, after the new one has been constructed, so tests that open the
    // list twice close the first one beforehand.
    void AbrirLista(const QString& idioma = QStringLiteral("C"))
    {
        f = std::make_unique<F_OPERACION_LISTA>();
        f->strIdioma = idioma;
        f->colDatos = Datos();
        f->Show();
        QApplication::processEvents();
    }
    DEKOR_2012_ListaPaginada::ctrlLista& Lista() const { return f->grdOperaciones(); }
    // The rows shown: each row's cells joined by "|", blanks trimmed.
    QStringList FilasLista() const
    {
        QStringList filas;
        // A row is the item's own text followed by its subitems, which count from 1 up to and
        // including SubItemCount. Empty cells are kept, so a row without a state name starts with
        // the bar, as in "|333|DESCONOCIDO|A|30,00|3".
        for (forms::ListItem* item : Lista().lsvLista().Items().All()) {
            QStringList celdas{item->Text().trimmed()};
            for (int i = 1; i <= item->SubItemCount(); ++i)
                celdas << item->SubItems(i).trimmed();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }
    // Gives one entry for each row, in row order, with an empty string where the row has no icon,
    // so that the result can be compared position by position with the rows.
    QStringList Iconos() const
    {
        QStringList iconos;
        for (forms::ListItem* item : Lista().lsvLista().Items().All())
            iconos << item->SmallIcon().toString();
        return iconos;
    }
    // Reads the record, not the visible cells, so it can also ask for fields with no column of
    // their own, such as NIF_COMEXT. The text "<ninguna>" keeps a missing selection apart from a
    // field that is empty.
    QString Seleccionada(const char* campo) const
    {
        const vb::CollectionPtr& s = Lista().colElementoSeleccionado();
        return s ? s->ItemText(QString::fromUtf8(campo)) : QStringLiteral("<ninguna>");
    }
    // Selects a row as a click would: the row is moved by code, then ItemClick is emitted by hand
    // so that the handlers connected to a user's click run too. The events are run before the test
    // looks at the record.
    void Seleccionar(int registro)
    {
        Lista().SeleccionarFilaLista(registro);
        emit Lista().lsvLista().ItemClick(Lista().lsvLista().SelectedItem());
        QApplication::processEvents();
    }
    // The list's buttons by index are 0 new, 1 modify, 2 delete, 3 rectifications and 4 exit.
    bool Habilitado(int i) const { return f->Ctl(QStringLiteral("cmd"), i).Get(QStringLiteral("Enabled")).toBool(); }
    // The operation form as a step of the dialog driver: the action runs on it once it is active.
    static std::function<void(F_OPERACION&)> EnElEditor(std::function<void(F_OPERACION&)> accion)
    {
        // The action is captured by copy, because the driver calls this lambda after EnElEditor
        // has returned and its parameter is gone. A failed activation is recorded without stopping
        // the action, so the form still gets its steps and can close.
        return [accion](F_OPERACION& editor) {
            EXPECT_TRUE(testing_support::ActivateAsAClick(editor.Window()));
            accion(editor);
        };
    }

    // Null until a test opens the list. The object outlives the closing of its window, which lets
    // a test read booFinPantalla and booRectificaciones after IsLoaded has turned false.
    std::unique_ptr<F_OPERACION_LISTA> f;
};

TEST_F(F_OPERACION_LISTA_Test, TheListShowsTheDeclarationsOperationsWithStateNamesAndMarks)
{
    // The rows are inserted as FR, DE, QQ and expected as DE, FR, QQ, so the order shown cannot be
    // just the order of insertion.
    Operacion("FR", "22222222222", "E", "ZETA", 10);
    Operacion("DE", "111111111", "S", "ALFA", 20, QStringLiteral("*"));
    // QQ has no member state name. Its row must still be listed, with an empty first cell, so the
    // lookup of names may not drop operations whose code it does not find.
    Operacion("QQ", "333", "A", "DESCONOCIDO", 30, QStringLiteral("X"));
    // Another declaration of the declarant is not listed.
    Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
                            "VALUES (?, 2013, '2T', 1)"),
             {kNif});
    // This operation has the same declarant, year and sequence and differs in the period, so a
    // count of 3 below shows that the period takes part in the filter.
    Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                            "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) "
                            "VALUES (?, 2013, '2T', 1, 'IT', '1', 'E', 'OTRA', 1)"),
             {kNif});
    AbrirLista();
    EXPECT_EQ(f->Caption(), QStringLiteral("Lista de operaciones"));
    // The leading blank is part of each heading caption, and the printout's subtitle below carries
    // it too.
    EXPECT_EQ(Etiqueta(*f, "LblDat", 0), QStringLiteral(" CONSERVAS ONDARROA SL"));
    EXPECT_EQ(Etiqueta(*f, "LblDat", 1), QStringLiteral(" 2013"));
    EXPECT_EQ(Etiqueta(*f, "LblDat", 2), QStringLiteral(" PRIMER TRIMESTRE"));
    EXPECT_EQ(Lista().lngNumRegistros(), 3);
    // The member state's name in place of its code; the mark's column shows nothing.
    EXPECT_EQ(FilasLista(), (QStringList{"ALEMANIA|111111111|ALFA|S|20,00|1", "FRANCIA|22222222222|ZETA|E|10,00|2",
                                         "|333|DESCONOCIDO|A|30,00|3"}));
    // Any mark shows the error icon, never the tax-number icon.
    EXPECT_EQ(Iconos(), (QStringList{"MARCA_ERR", "", "MARCA_ERR"}));
    EXPECT_TRUE(Habilitado(1));
    EXPECT_TRUE(Habilitado(2));
    // A count of zero means that no message box was shown while the list loaded and was read.
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_OPERACION_LISTA_Test, TheStateNamesFollowTheFormsLanguageAndThePrintoutTakesTheHeader)
{
    Operacion("FR", "22222222222", "E", "ZETA", 10);
    AbrirLista(QStringLiteral("E"));
    EXPECT_EQ(f->Caption(), QStringLiteral("Eragiketen zerrenda"));
    EXPECT_EQ(FilasLista(), QStringList{QStringLiteral("FRANTZIA|22222222222|ZETA|E|10,00|1")});
    EXPECT_EQ(f->CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).Caption(), QStringLiteral("&Berria"));
    // The signal is emitted by hand, so the handler that fills in the print settings runs without
    // anything being printed.
    emit Lista().BeforePrint();
    EXPECT_EQ(Lista().TipoImpresion(), 3);
    EXPECT_EQ(Lista().strTituloImpresion(), QStringLiteral("Eragiketen zerrenda"));
    // The subtitle is put together from the three heading captions with their leading blanks. The
    // period stays in Spanish although the form is in Basque, because a list being opened shows
    // the period text that came with colDatos.
    EXPECT_EQ(Lista().strSubTituloImpresion(), QStringLiteral(" CONSERVAS ONDARROA SL     2013 PRIMER TRIMESTRE"));
    EXPECT_EQ(Lista().strTituloModelo(), QStringLiteral("349"));
    EXPECT_EQ(Lista().intTamañoFuenteImpresion(), 9);
    ASSERT_TRUE(Lista().colTotalesImpresion());
    EXPECT_EQ(Lista().colTotalesImpresion()->Count(), 1);
    // BASE_IMP is the one column totalled at the foot of the printout.
    EXPECT_EQ(Lista().colTotalesImpresion()->ItemText(1), QStringLiteral("BASE_IMP"));
}

// The language changed while the list is open reaches it whole at once, as a list opened in that
// language shows it: its caption, buttons, headings and rows with the member states' names, and the
// period of its heading; and back again, the row chosen kept.
TEST_F(F_OPERACION_LISTA_Test, TheLanguageChangedWhileOpenReachesItsHeadingsRowsAndPeriod)
{
    Operacion("FR", "22222222222", "E", "ZETA", 10);
    Operacion("DE", "136695976", "E", "TRES", 3);
    // Gathers the caption, the first button, the column headings and the rows into one list, so
    // that a single comparison covers them all and a part left in the old language shows up as a
    // difference.
    const auto vista = [&] {
        QStringList v{f->Caption(), f->CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).Caption()};
        for (forms::ColumnHeader* c : Lista().lsvLista().Columns().All())
            v << c->Text();
        return v + FilasLista();
    };
    // The period is kept out of vista on purpose. A list opened in Basque shows the period text it
    // was given, here in Spanish, while a change of language on an open list translates it, so the
    // two views would differ there.
    const auto periodo = [&] { return f->CtlAs<forms::Label>(QStringLiteral("LblDat"), 2).Caption(); };
    AbrirLista(QStringLiteral("E"));
    // The Basque view is recorded first from a list opened in that language and serves as the
    // model for the switch made below.
    const QStringList euskera = vista();
    ASSERT_TRUE(euskera.contains(QStringLiteral("FRANTZIA|22222222222|ZETA|E|10,00|2")));
    f->Unload();
    AbrirLista();
    const QStringList castellano = vista();
    // If both views were equal, the comparisons after each switch would pass without the language
    // having changed anything.
    ASSERT_NE(castellano, euskera);
    // The second row is chosen because the first is selected on opening. A reload that fell back
    // to the first row would otherwise go unnoticed.
    Lista().SeleccionarFilaLista(2);
    emit Lista().lsvLista().ItemClick(Lista().lsvLista().Items().Item(2));
    QApplication::processEvents();
    const QString elegida = Lista().colElementoSeleccionado()->ItemText(QStringLiteral("NIF_COM"));
    // The call names only the language and not the form, so the open list has to be reached by the
    // library itself.
    DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(QStringLiteral("E"));
    EXPECT_EQ(vista(), euskera);
    EXPECT_EQ(periodo(), QStringLiteral(" LEHEN HIRUHILEKOA"));
    EXPECT_EQ(Lista().colElementoSeleccionado()->ItemText(QStringLiteral("NIF_COM")), elegida);
    DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(QStringLiteral("C"));
    EXPECT_EQ(vista(), castellano);
    EXPECT_EQ(periodo(), QStringLiteral(" PRIMER TRIMESTRE"));
    EXPECT_EQ(cajas.Count(), 0);
}

// The list reads the member state's name in its own language: sorting on "Estado miembro" orders by
// the names shown, and the column searched holds them.
// The declaration's heading holds the longest period texts of either language on its line.
TEST_F(F_OPERACION_LISTA_Test, TheHeadingHoldsTheLongestPeriodOfEitherLanguage)
{
    for (const char* periodo : {"HIRUGARREN HIRUHILEKOA", "SEGUNDO TRIMESTRE"}) {
        SCOPED_TRACE(periodo);
        f = std::make_unique<F_OPERACION_LISTA>();
        // The form stays in Basque in both passes. Only the period text changes, since the heading
        // shows the text it is given whatever the form's language.
        f->strIdioma = QStringLiteral("E");
        f->colDatos = Datos(periodo);
        f->Show();
        QApplication::processEvents();
        // CutCaptions has to come back empty: any caption that does not fit its control would be
        // listed in the failure message.
        EXPECT_EQ(testing_support::CutCaptions(f->Window()), QStringList());
        // The form is closed before the next pass replaces it, so the two windows are not open
        // together.
        f->Unload();
    }
}

TEST_F(F_OPERACION_LISTA_Test, SortAndSearchOnTheStateWorkOnTheNamesShown)
{
    // The codes are picked so that sorting on them gives the wrong names. In code order DE, EL,
    // FR, HR the Spanish names would read ALEMANIA, GRECIA, FRANCIA, CROACIA. Croatia also moves
    // with the language: second as CROACIA, last as KROAZIA.
    Operacion("EL", "094259216", "E", "UNO", 1);
    Operacion("FR", "40303265045", "E", "DOS", 2);
    Operacion("DE", "136695976", "E", "TRES", 3);
    Operacion("HR", "33392005961", "E", "CUATRO", 4);
    const struct {
        const char* idioma;
        QStringList nombres;
    } casos[] = {
        {"C", {"ALEMANIA", "CROACIA", "FRANCIA", "GRECIA"}},
        {"E", {"ALEMANIA", "FRANTZIA", "GREZIA", "KROAZIA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        AbrirLista(QString::fromLatin1(c.idioma));
        auto entrada = vb::Collection::New();
        // Add takes the value first and the key second, so this entry says that CAMPO is PAIS_C
        // and TIPO_ORDEN is ASC. The order itself is a collection of such entries, here with one.
        entrada->Add(QStringLiteral("PAIS_C"), QStringLiteral("CAMPO"));
        entrada->Add(QStringLiteral("ASC"), QStringLiteral("TIPO_ORDEN"));
        auto orden = vb::Collection::New();
        orden->Add(vb::ToVariant(entrada));
        Lista().SetOrden(orden);
        // The new order is set first and the data loaded again afterwards, so that the rows read
        // below come from a load made under that order.
        Lista().CargarDatos(true, true);
        QStringList mostrados;
        // Section 0 of the joined row is its first cell: "GRECIA|094259216|UNO|E|1,00|4" gives
        // "GRECIA".
        for (const QString& fila : FilasLista())
            mostrados << fila.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(mostrados, c.nombres);
        // What the search reads: the list's own query, column "PAIS_C".
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(Lista().strSQLSelect() +
                                                            QStringLiteral(" where NIF_DECL = ? order by PAIS_C"),
                                                        {kNif}, dao::dbOpenSnapshot);
        // The where and order by are appended to the list's query text, so strSQLSelect must end
        // before any such clause and must offer PAIS_C as a column that can be sorted on. A state
        // code in that column would make this list differ from the names expected.
        QStringList leidos;
        for (; !rs->Eof(); rs->MoveNext())
            leidos << rs->Value(QStringLiteral("PAIS_C")).toString();
        EXPECT_EQ(leidos, c.nombres);
        f->Unload();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// Closing the list while its search dialog waits: the window stays until the search handler has
// returned, the dialog goes, then the window closes and the caller's wait ends.
TEST_F(F_OPERACION_LISTA_Test, ClosingWithTheSearchDialogOpenEndsTheSearchFirstThenCloses)
{
    Operacion("FR", "22222222222", "E", "ZETA", 10);
    AbrirLista();
    // The helper opens the search, asks the form to close while the dialog waits, and reports what
    // it saw at each point. What is checked below it is the state after everything has ended.
    const listas_tests::CierreDuranteBusqueda visto = listas_tests::CerrarDuranteBusqueda(*f, Lista());
    EXPECT_TRUE(visto.dialogo);
    // Still loaded straight after the request to close: the window must not go while the search
    // handler is running on it.
    EXPECT_TRUE(visto.cargadaTrasCerrar);
    EXPECT_FALSE(Lista().Buscador());
    EXPECT_FALSE(f->IsLoaded());
    // The flag is raised even though the closing was put off, so a caller waiting on it is
    // released.
    EXPECT_TRUE(f->booFinPantalla);
}

TEST_F(F_OPERACION_LISTA_Test, ADeclarantWhoseNifHoldsAQuoteListsItsOperations)
{
    DeclaranteConDeclaraciones(QStringLiteral("O'X"), QStringLiteral("COMILLA"), {{2013, "1T"}});
    // The quote is doubled because this statement is written out as text; the value stored is O'X.
    // The list has to find it by that value, so a query built with the bare quote would fail or
    // match nothing.
    Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                            "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) "
                            "VALUES ('O''X', 2013, '1T', 1, 'IT', '1', 'E', 'UNA', 1)"));
    f = std::make_unique<F_OPERACION_LISTA>();
    f->colDatos = Datos();
    // Registro gives access to the record inside colDatos, so changing NIF here changes what the
    // form reads. It has to happen before Show, which is why this test does not use AbrirLista.
    DEKOR_2012_EntradaDatos::Registro(*f->colDatos, QStringLiteral("DECLARANTE"))
        ->SetItem(QStringLiteral("NIF"), QStringLiteral("O'X"));
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Lista().lngNumRegistros(), 1);
    // The first row is selected on opening, so the record can be read without choosing it.
    EXPECT_EQ(Seleccionada("NOMBRE"), QStringLiteral("UNA"));
}

TEST_F(F_OPERACION_LISTA_Test, OnAnEmptyListModifyDeleteAndRectificationsDoNothing)
{
    AbrirLista();
    EXPECT_EQ(Lista().lngNumRegistros(), 0);
    EXPECT_FALSE(Habilitado(1));
    EXPECT_FALSE(Habilitado(2));
    {
        // A driver with no steps is used just to record: any dialog opened by the clicks would
        // appear in Shown.
        DialogDriver dialogos;
        for (int i : {1, 2, 3})
            f->CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i).PerformClick();
        // The double click does not pass through a button, so a disabled Modify does not stop it.
        // The handler itself has to notice that there is no record.
        emit Lista().DblClick();
        QApplication::processEvents();
        EXPECT_TRUE(dialogos.Shown().isEmpty());
    }
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_TRUE(f->IsLoaded());
    // With no operations, the rectifications button neither closes the list nor raises its flags,
    // unlike the case with a row in the last test of this file.
    EXPECT_FALSE(f->booRectificaciones);
    EXPECT_FALSE(f->booFinPantalla);
}

TEST_F(F_OPERACION_LISTA_Test, WithoutOperatorsNewOpensTheFormDirectlyAndSelectsTheSavedOperation)
{
    Operacion("DE", "111111111", "S", "ALFA", 20);
    AbrirLista();
    {
        DialogDriver dialogos;
        // The step is queued before the click, because the operation form opens from inside the
        // click's handler and the step runs before Clic returns. The declarant has no operators
        // here, so no pick list comes first.
        dialogos.ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), EnElEditor([&](F_OPERACION& editor) {
            // While the editor is open the list is disabled and refuses to close.
            EXPECT_FALSE(f->Enabled());
            EXPECT_FALSE(f->CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).Button()->isEnabled());
            // Unload returns false when the form refuses to close. The list must stay, since the
            // click handler that opened the editor still has work to do on it.
            EXPECT_FALSE(f->Unload());
            EXPECT_TRUE(f->IsLoaded());
            EXPECT_TRUE(editor.booAlta);
            EXPECT_EQ(editor.txt(0).Text(), QString());
            // The texts are typed in lower case and expected in capitals in the saved row. Box 4
            // takes the key and box 3 the amount, so the boxes are not filled in index order.
            Teclear(editor, 0, QStringLiteral("fr"));
            Teclear(editor, 1, QStringLiteral("12345678901"));
            Teclear(editor, 2, QStringLiteral("societe"));
            Teclear(editor, 4, QStringLiteral("e"));
            Teclear(editor, 3, QStringLiteral("5"));
            // Tab leaves the amount box before the save, so whatever the form does on leaving a
            // field has been done for the last one too.
            Tab();
            Pulsar(editor, "cmd", 0);
        }));
        Clic(*f, "cmd", 0);
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_OPERACION")});
    }
    EXPECT_TRUE(f->Enabled());
    EXPECT_EQ(Operaciones(), (QStringList{"DE|111111111|S|ALFA|20|", "FR|12345678901|E|SOCIETE|5|"}));
    EXPECT_EQ(Lista().lngNumRegistros(), 2);
    // After the reload DE comes first and the new FR operation second, so the selection has moved
    // from the first row to the one just saved.
    EXPECT_EQ(Lista().lngRegistroSeleccionado(), 2);
    // NIF_COMEXT joins the state code and the number with a blank between them.
    EXPECT_EQ(Seleccionada("NIF_COMEXT"), QStringLiteral("FR 12345678901"));
    EXPECT_EQ(Seleccionada("CLAVE"), QStringLiteral("E"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_OPERACION_LISTA_Test, ThePickListOffersTheDeclarantsOperatorsAndItsChoiceStartsTheOperation)
{
    Operador("FR", "12345678901", "SOCIETE OC");
    Operador("DE", "111111111", "ALFA GMBH");
    // This operator belongs to another declarant and must not appear in the grid.
    Operador("AT", "U999", "OTRO DECLARANTE", QStringLiteral("A48000001"));
    AbrirLista();
    QStringList filas;
    DialogDriver dialogos;
    dialogos
        .Then<F_OPERADOR_LISTA>(QStringLiteral("F_OPERADOR_LISTA"),
                                [&](F_OPERADOR_LISTA& operadores) {
                                    auto& grid = operadores.grdOperadores();
                                    // Starting at FixedRows skips the heading rows, so an empty
                                    // grid would give an empty list.
                                    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
                                        filas << grid.TextMatrix(r, 2) + QLatin1Char('|') + grid.TextMatrix(r, 3);
                                    EXPECT_EQ(grid.ColWidth(2), 1400);
                                    EXPECT_EQ(grid.ColWidth(3), 5400);
                                    // Column 0 is in the grid but hidden by its zero width.
                                    EXPECT_EQ(grid.ColWidth(0), 0);
                                    EXPECT_TRUE(operadores.CtlAs<forms::OptionButton>(QStringLiteral("optOperador"), 0)
                                                    .Value());
                                    // Row 2 is the French operator, although it was inserted
                                    // first: the grid sorts by state, which puts DE in row 1 and
                                    // FR in row 2.
                                    operadores.Controlador().SeleccionarFilaGrid(grid, 2);
                                    Clic(operadores, "cmd", 0);
                                })
        .ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), EnElEditor([&](F_OPERACION& editor) {
                                     EXPECT_EQ(editor.txt(0).Text(), QStringLiteral("FR"));
                                     EXPECT_EQ(editor.txt(1).Text(), QStringLiteral("12345678901"));
                                     EXPECT_EQ(editor.txt(2).Text(), QStringLiteral("SOCIETE OC"));
                                     EXPECT_EQ(Etiqueta(editor, "LblDat", 4), QStringLiteral("FRANCIA"));
                                     // Closed unchanged: no question, nothing saved.
                                     Pulsar(editor, "cmd", 1);
                                 }));
    Clic(*f, "cmd", 0);
    EXPECT_EQ(dialogos.Shown(), (QStringList{"F_OPERADOR_LISTA", "F_OPERACION"}));
    // Only the declarant's operators, by member state, each as its code and number, and its name.
    EXPECT_EQ(filas, (QStringList{"DE 111111111|ALFA GMBH", "FR 12345678901|SOCIETE OC"}));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_TRUE(Operaciones().isEmpty());
    EXPECT_EQ(Lista().lngNumRegistros(), 0);
}

// With keys alone: Down chooses the next operator in the pick list's grid and Enter accepts it.
TEST_F(F_OPERACION_LISTA_Test, EnterInThePickListAcceptsTheOperatorChosenWithTheArrows)
{
    Operador("FR", "12345678901", "SOCIETE OC");
    Operador("DE", "111111111", "ALFA GMBH");
    AbrirLista();
    DialogDriver dialogos;
    dialogos
        .Then<F_OPERADOR_LISTA>(QStringLiteral("F_OPERADOR_LISTA"),
                                [&](F_OPERADOR_LISTA& operadores) {
                                    EXPECT_TRUE(testing_support::ActivateAsAClick(operadores.Window()));
                                    operadores.grdOperadores().Widget()->setFocus(Qt::TabFocusReason);
                                    // One Down reaches FR, the second operator, which also shows
                                    // that the first row was the current one when the grid got the
                                    // focus.
                                    Tecla(Qt::Key_Down);
                                    Tecla(Qt::Key_Return);
                                    // Accepting unloads the pick list during the key press itself,
                                    // so no waiting is needed here.
                                    EXPECT_FALSE(operadores.IsLoaded()) << "Enter did not accept";
                                })
        .ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), EnElEditor([&](F_OPERACION& editor) {
                                     EXPECT_EQ(editor.txt(0).Text(), QStringLiteral("FR"));
                                     EXPECT_EQ(editor.txt(1).Text(), QStringLiteral("12345678901"));
                                     editor.Unload();
                                 }));
    Clic(*f, "cmd", 0);
    EXPECT_EQ(dialogos.Shown(), (QStringList{"F_OPERADOR_LISTA", "F_OPERACION"}));
    EXPECT_EQ(cajas.Count(), 0);
}

// The pick list by keys, in Spanish and in Basque: its grid shows the focus as the list opens, Tab
// leaves the grid for the chosen option and goes on to the buttons, the arrows choose between the two
// options, and each option's access letter chooses it; Escape leaves the list.
TEST_F(F_OPERACION_LISTA_Test, ThePickListsOptionsAreReachedAndChosenByKeys)
{
    Operador("FR", "12345678901", "SOCIETE OC");
    Operador("DE", "111111111", "ALFA GMBH");
    const struct Caso {
        const char* idioma;
        Qt::Key otro, seleccionado; // the access letters of the two options
    } casos[] = {{"C", Qt::Key_T, Qt::Key_N}, {"E", Qt::Key_B, Qt::Key_H}};
    // Each language gets its own pass because the access letters come from the translated
    // captions: T and N in Spanish, B and H in Basque.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        AbrirLista(QString::fromLatin1(c.idioma));
        DialogDriver dialogos;
        dialogos.Then<F_OPERADOR_LISTA>(QStringLiteral("F_OPERADOR_LISTA"), [&](F_OPERADOR_LISTA& operadores) {
            QWidget* ventana = operadores.Window();
            auto& opcion0 = operadores.CtlAs<forms::OptionButton>(QStringLiteral("optOperador"), 0);
            auto& opcion1 = operadores.CtlAs<forms::OptionButton>(QStringLiteral("optOperador"), 1);
            const auto foco = [] { return QApplication::focusWidget(); };
            ASSERT_TRUE(testing_support::WidgetForKeys(ventana));
            // The focus is in the grid before any key is sent; the Tab below depends on starting
            // from there.
            EXPECT_EQ(foco(), operadores.grdOperadores().Widget());
            EXPECT_EQ(testing_support::KeyboardRuleBroken(), "") << "as it opens";
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, Qt::Key_Tab));
            EXPECT_EQ(foco(), opcion0.Widget()) << "Tab did not leave the grid for the chosen option";
            EXPECT_EQ(testing_support::KeyboardRuleBroken(), "") << "after a Tab";
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, Qt::Key_Down));
            EXPECT_EQ(foco(), opcion1.Widget());
            // Focus and choice are checked apart, because an arrow could move the focus to the
            // other option and leave the first one chosen.
            EXPECT_TRUE(opcion1.Value()) << "Down moved the focus without the choice";
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, Qt::Key_Up));
            EXPECT_TRUE(opcion0.Value()) << "Up moved the focus without the choice";
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, c.otro, Qt::AltModifier));
            // The choice is waited for because the key may take effect after the call that sends
            // it has returned.
            EXPECT_TRUE(QTest::qWaitFor([&] { return opcion1.Value(); }, testing_support::kXServerWait))
                << "the other operator's access letter did not choose it";
            // The letters are tried starting from the first option: the other option is chosen and
            // then the first again, so each letter has to make a real change.
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, c.seleccionado, Qt::AltModifier));
            EXPECT_TRUE(QTest::qWaitFor([&] { return opcion0.Value(); }, testing_support::kXServerWait))
                << "the chosen operator's access letter did not choose it";
            // On to the buttons.
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, Qt::Key_Tab));
            EXPECT_EQ(foco(), operadores.Ctl(QStringLiteral("cmd"), 0).Widget());
            ASSERT_TRUE(testing_support::WindowKeyClick(ventana, Qt::Key_Escape));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !operadores.IsLoaded(); }, testing_support::kXServerWait))
                << "Escape left the pick list open";
        });
        // Leaving the pick list with Escape does not call off the new operation. The form still
        // opens, empty, so a step is needed to close it before the next language.
        dialogos.ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), EnElEditor([](F_OPERACION& editor) { editor.Unload(); }));
        Clic(*f, "cmd", 0);
        EXPECT_EQ(dialogos.Shown(), (QStringList{"F_OPERADOR_LISTA", "F_OPERACION"}));
        f.reset();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_OPERACION_LISTA_Test, AnotherOperatorOrACancelledPickListStartsAnEmptyOperation)
{
    Operador("FR", "12345678901", "SOCIETE OC");
    AbrirLista();
    // Both ways out must lead to the same empty form: first accepting with the second option
    // chosen, then cancelling.
    for (bool cancelar : {false, true}) {
        DialogDriver dialogos;
        dialogos
            .Then<F_OPERADOR_LISTA>(QStringLiteral("F_OPERADOR_LISTA"),
                                    [&](F_OPERADOR_LISTA& operadores) {
                                        if (cancelar) {
                                            Tecla(Qt::Key_Escape, operadores.Window());
                                            // If Escape has not closed the window, the Cancel
                                            // button does, so that the pass can go on to the
                                            // operation form.
                                            if (operadores.IsLoaded())
                                                Clic(operadores, "cmd", 1);
                                            EXPECT_FALSE(operadores.colDatosGrabados);
                                            return;
                                        }
                                        operadores.CtlAs<forms::OptionButton>(QStringLiteral("optOperador"), 1)
                                            .SetValue(true);
                                        Clic(operadores, "cmd", 0);
                                        // Accepting "another operator" does return data: an
                                        // OPERADOR record whose three fields are present but
                                        // empty, together with the DECLARACION record. Cancelling
                                        // returns null instead.
                                        ASSERT_TRUE(operadores.colDatosGrabados);
                                        const vb::CollectionPtr operador = DEKOR_2012_EntradaDatos::Registro(
                                            *operadores.colDatosGrabados, QStringLiteral("OPERADOR"));
                                        ASSERT_TRUE(operador);
                                        for (const char* p : {"COD_PAIS", "NIF", "NOMBRE"})
                                            EXPECT_EQ(operador->ItemText(QString::fromLatin1(p)), QString()) << p;
                                        EXPECT_TRUE(DEKOR_2012_EntradaDatos::Registro(*operadores.colDatosGrabados,
                                                                                     QStringLiteral("DECLARACION")));
                                    })
            .ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), EnElEditor([&](F_OPERACION& editor) {
                                         for (int i : {0, 1, 2})
                                             EXPECT_EQ(editor.txt(i).Text(), QString()) << cancelar << " " << i;
                                         editor.Unload();
                                     }));
        Clic(*f, "cmd", 0);
        EXPECT_EQ(dialogos.Shown(), (QStringList{"F_OPERADOR_LISTA", "F_OPERACION"})) << cancelar;
    }
}

// The pick list is opened directly here, because the list's New button skips it when the declarant
// has no operators, and so this state cannot be reached from there.
TEST_F(F_OPERACION_LISTA_Test, TheFirstOptionWithoutARowKeepsThePickListOpen)
{
    F_OPERADOR_LISTA operadores;
    operadores.colDatos = Datos();
    operadores.Show();
    QApplication::processEvents();
    EXPECT_EQ(operadores.Controlador().lngFilas(), 0);
    // The first option stands for the operator chosen in the grid. With no row there is nothing to
    // return, so accepting must leave the window open and colDatosGrabados null.
    Clic(operadores, "cmd", 0);
    EXPECT_TRUE(operadores.IsLoaded());
    EXPECT_FALSE(operadores.colDatosGrabados);
    Clic(operadores, "cmd", 1);
    EXPECT_FALSE(operadores.IsLoaded());
    EXPECT_FALSE(operadores.colDatosGrabados);
}

TEST_F(F_OPERACION_LISTA_Test, ADoubleClickModifiesAndANewKeyIsSelectedAfterTheSave)
{
    Operacion("DE", "111111111", "S", "ALFA", 20);
    Operacion("FR", "12345678901", "E", "SOCIETE OC", 10);
    AbrirLista();
    // Row 2 is the FR operation, as DE sorts first.
    Seleccionar(2);
    DialogDriver dialogos;
    dialogos.ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), EnElEditor([&](F_OPERACION& editor) {
                                         EXPECT_FALSE(editor.booAlta);
                                         EXPECT_EQ(editor.txt(2).Text(), QStringLiteral("SOCIETE OC"));
                                         // The key goes from E to A, and it is one of the values
                                         // by which the row is told apart. Looking for the old key
                                         // after the save would find nothing, so the list has to
                                         // select by the values just saved.
                                         Teclear(editor, 4, QStringLiteral("a"));
                                         Tab();
                                         Pulsar(editor, "cmd", 0);
                                     }));
    emit Lista().DblClick();
    QApplication::processEvents();
    EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_OPERACION")});
    EXPECT_EQ(Operaciones(), (QStringList{"DE|111111111|S|ALFA|20|", "FR|12345678901|A|SOCIETE OC|10|"}));
    EXPECT_EQ(Seleccionada("NIF_COMEXT"), QStringLiteral("FR 12345678901"));
    EXPECT_EQ(Seleccionada("CLAVE"), QStringLiteral("A"));
}

TEST_F(F_OPERACION_LISTA_Test, DeleteAsksItsQuestionAndOnYesDeletesAndReloads)
{
    Operacion("DE", "111111111", "S", "ALFA", 20);
    Operacion("FR", "12345678901", "E", "SOCIETE OC", 10);
    AbrirLista();
    Seleccionar(1);
    // The first answer is No, with the box's title checked as well. The row must survive and the
    // box must have offered Yes and No with a question icon.
    cajas.Expect(QStringLiteral("¿Desea borrar la operación seleccionada?"), vb::vbNo,
                 QStringLiteral("Borrar operación"));
    Clic(*f, "cmd", 2);
    cajas.VerifyAllShown();
    EXPECT_EQ(Operaciones().size(), 2);
    EXPECT_EQ(cajas.Last().style, vb::vbYesNo | vb::vbQuestion);

    cajas.Expect(QStringLiteral("¿Desea borrar la operación seleccionada?"), vb::vbYes);
    // No new selection is made before this second click: answering No leaves the same row
    // selected.
    Clic(*f, "cmd", 2);
    cajas.VerifyAllShown();
    EXPECT_EQ(Operaciones(), QStringList{QStringLiteral("FR|12345678901|E|SOCIETE OC|10|")});
    EXPECT_EQ(Lista().lngNumRegistros(), 1);
    // The deleted row was the selected one, so after the reload the selection has to pass to the
    // row that remains.
    EXPECT_EQ(Seleccionada("NIF_COMEXT"), QStringLiteral("FR 12345678901"));
}

// The keys move the highlighted row and Delete acts on that row; with no row highlighted it does nothing.
TEST_F(F_OPERACION_LISTA_Test, DeleteActsOnTheRowTheKeysHighlightedAndOnNothingWithoutOne)
{
    Operacion("DE", "111111111", "S", "ALFA", 20);
    Operacion("FR", "12345678901", "E", "SOCIETE OC", 10);
    Operacion("IT", "22222222222", "E", "ITALIA SRL", 30);
    AbrirLista();
    // The keys go to the Qt tree inside the list, the widget that handles the arrows.
    QTreeWidget* arbol = Lista().lsvLista().Tree();
    // On opening the selected record is the highlighted first row.
    ASSERT_TRUE(Lista().lsvLista().Items().Item(1)->Selected());
    EXPECT_EQ(Seleccionada("COD_PAIS"), QStringLiteral("DE"));
    arbol->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    testing_support::KeyClick(arbol, Qt::Key_Down);
    testing_support::KeyClick(arbol, Qt::Key_Down);
    QApplication::processEvents();
    // Two Downs lead from DE past FR to IT. No ItemClick is emitted by hand here, so the record
    // has to follow the highlight from the keys alone.
    EXPECT_EQ(Seleccionada("COD_PAIS"), QStringLiteral("IT"));
    cajas.Expect(QStringLiteral("¿Desea borrar la operación seleccionada?"), vb::vbYes);
    Clic(*f, "cmd", 2);
    cajas.VerifyAllShown();
    EXPECT_EQ(Operaciones(), (QStringList{"DE|111111111|S|ALFA|20|", "FR|12345678901|E|SOCIETE OC|10|"}));
    // The recorder is emptied so that the count of zero further down covers just the clicks made
    // without a highlighted row.
    cajas.Clear();

    // Ctrl+Space takes the highlight off the current row: Modify and Delete then do nothing.
    arbol->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Ctrl+Space takes away the highlight but not the current row, so the handlers have to go by
    // the highlight. Going by the current row would ask to delete it.
    testing_support::KeyClick(arbol, Qt::Key_Space, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(arbol->selectedItems().isEmpty());
    {
        DialogDriver dialogos;
        Clic(*f, "cmd", 2);
        Clic(*f, "cmd", 1);
        EXPECT_TRUE(dialogos.Shown().isEmpty());
    }
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(Operaciones().size(), 2);
}

// Inside the program's main window, from the keyboard alone: Alt+N opens the operation form over the
// list at once, Escape closes it, and the list, enabled again, takes the next key (its Alt+N again,
// then its Alt+S, which closes it).
TEST_F(F_OPERACION_LISTA_Test, AfterTheOperationFormClosesWithEscapeTheListTakesTheNextKey)
{
    using testing_support::TypeKey;
    Operacion("DE", "111111111", "S", "ALFA", 20);
    // The list is an MDI child, so the main window is loaded and active before the list opens. It
    // is local while f belongs to the fixture, so the list is closed by Alt+S before this window
    // is unloaded and destroyed.
    forms::MDIForm principal(QStringLiteral("MDI"));
    principal.Load();
    principal.Move(300, 300, 15000, 11000);
    principal.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(principal.Window()));
    AbrirLista();
    ASSERT_TRUE(f->MDIChild());
    // Having the keyboard takes both conditions: the form holds it and some widget has the focus.
    // With no focus widget the next key would have nowhere to go.
    const auto lista = [&] { return f->HoldsKeyboard() && QApplication::focusWidget(); };
    ASSERT_TRUE(QTest::qWaitFor(lista, testing_support::kXServerWait)) << "the list never had the keyboard";
    DialogDriver dialogos;
    // The second round repeats the same key, which works only if closing the form has given the
    // keyboard back to the list and enabled it.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        bool editorConTeclado = false;
        // EnElEditor is not used here, because it activates the form as a click would. This test
        // needs to see the form get the keyboard without that help.
        dialogos.ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), [&](F_OPERACION& editor) {
            editorConTeclado = QTest::qWaitFor([&] { return editor.HoldsKeyboard(); }, testing_support::kXServerWait);
            EXPECT_TRUE(TypeKey(Qt::Key_Escape));
        });
        ASSERT_TRUE(TypeKey(Qt::Key_N, Qt::AltModifier)) << "no window has the keyboard";
        // Shown keeps adding up over the rounds, so one dialog is expected after the first and two
        // after the second. Waiting for Enabled as well makes sure the form has closed again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogos.Shown().size() == vez + 1 && f->Enabled(); },
                                    testing_support::kXServerWait))
            << "Alt+N did not open the operation form";
        EXPECT_TRUE(editorConTeclado) << "the operation form never had the keyboard";
        // The focus is noted before the wait so that a failure can name the widget that had it
        // when the form closed.
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(QTest::qWaitFor(lista, testing_support::kXServerWait))
            << "the list does not have the keyboard back; focus on "
            << (foco ? foco->metaObject()->className() : "nothing");
    }
    ASSERT_TRUE(TypeKey(Qt::Key_S, Qt::AltModifier)) << "no window has the keyboard";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f->IsLoaded(); }, testing_support::kXServerWait))
        << "Alt+S did not close the list";
    // Escape closed the form twice without saving, so the one operation inserted at the start is
    // still the only one.
    EXPECT_EQ(Operaciones().size(), 1);
    EXPECT_EQ(cajas.Count(), 0);
    principal.Unload();
}

TEST_F(F_OPERACION_LISTA_Test, RectificationsAndExitCloseTheList)
{
    Operacion("DE", "111111111", "S", "ALFA", 20);
    AbrirLista();
    // Rectifications and exit both close the list and raise booFinPantalla. booRectificaciones is
    // what tells the caller to go on to the rectifications.
    Clic(*f, "cmd", 3);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_TRUE(f->booFinPantalla);
    EXPECT_TRUE(f->booRectificaciones);

    // A new form is opened for the exit button, so booRectificaciones starts out false again.
    AbrirLista();
    Clic(*f, "cmd", 4);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_TRUE(f->booFinPantalla);
    EXPECT_FALSE(f->booRectificaciones);
    // The list's settings went to the program's INI file.
    f.reset();
    // The form is destroyed before the file is looked for, so the settings must have been written
    // by then. The file lies in the test folder because SetUp made that the program folder.
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("DEKOR_2012.INI"))).isFile());
}

} // namespace
} // namespace entrada_tests

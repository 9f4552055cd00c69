// The rectifications list: its table, the condition of its rows, how a row shows (mark, countries,
// order), New and Modify through the editor with the list reloaded and the row selected again,
// Delete, Operations, the printout's settings, and the window held while the editor is open.
#include "RectificacionesFixture.h"

#include "DEKOR_2012/ListaPaginada/CierreDuranteBusqueda.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"

#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_OPERADOR_LISTA.h"
#include "EntradaDatos/IListaRectificaciones.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_RECTIFICACION.h"
#include "Listas/Formularios/F_RECTIFICACION_LISTA.h"
#include "Listas/Formularios/ListaRectificaciones.h"
#include "forms/ListView.h"
#include "support/FormTable.h"
#include "support/Activation.h"

namespace rectificaciones_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_OPERADOR_LISTA;
using DEKOR_2012_ListaPaginada::ctrlLista;
using testing_support::DialogDriver;
using DEKOR_2012_Listas_Formularios::F_RECTIFICACION;
using DEKOR_2012_Listas_Formularios::F_RECTIFICACION_LISTA;

// This test uses no fixture and never shows the form, so what it checks holds from construction
// alone: controls that match the static table, a page of 18 rows, and both flags the caller reads
// after closing still false.
TEST(F_RECTIFICACION_LISTA_Tabla, TheFormIsBuiltFromItsTable)
{
    F_RECTIFICACION_LISTA f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_RECTIFICACION_LISTA::Controles));
    EXPECT_TRUE(f.MDIChild());
    EXPECT_EQ(f.grdRectificaciones().FilasPagina(), 18);
    EXPECT_FALSE(f.booFinPantalla);
    EXPECT_FALSE(f.booOperaciones);
}

TEST(F_RECTIFICACION_LISTA_Condicion, TheDeclarationsKeyWithQuotesDoubled)
{
    // Text values go between quotes while the year and the sequence are written bare. The four
    // fields together identify one declaration, so dropping one would let in rows of another.
    EXPECT_EQ(F_RECTIFICACION_LISTA::strCondicion(QStringLiteral("nif"), 2012, QStringLiteral("4T"), 1),
              QStringLiteral("NIF_DECL = 'nif' AND EJER_DECL = 2012 AND PERIODO_DECL = '4T' AND SECUENCIA = 1"));
    // A quote inside a value is doubled so that it doesn't end the SQL literal. O'X becomes
    // 'O''X', and 0' becomes '0''': the opening quote, the 0, two quotes for the one in the value,
    // and the closing quote.
    EXPECT_EQ(F_RECTIFICACION_LISTA::strCondicion(QStringLiteral("O'X"), 2013, QStringLiteral("0'"), 12),
              QStringLiteral("NIF_DECL = 'O''X' AND EJER_DECL = 2013 AND PERIODO_DECL = '0''' AND SECUENCIA = 12"));
}

// Drives a real list window against the rows each test stores. Rows go in with Guardar before
// AbrirLista, since the list reads them when it opens; a row stored later shows only after a
// reload. Row numbers in the helpers count from 1, in the order shown.
class F_RECTIFICACION_LISTA_Test : public RectificacionesFixture {
protected:
    // Opens the list of the declaration 2013 "1T" as the declaration form does.
    void AbrirLista(const QString& idioma = QStringLiteral("C"))
    {
        // Held in a member so that the declaration's collections last as long as the list that is
        // given them.
        declaracion = Declaracion();
        // The language and both collections must be in place before Show, because the headings and
        // the rows are built from them while the window opens.
        lista.strIdioma = idioma;
        lista.colDatos->Add(declaracion->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        lista.colDatos->Add(declaracion->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        lista.Show();
        // Handles the events queued by showing the window, so that a test looks at a list that has
        // finished opening.
        QApplication::processEvents();
    }
    ctrlLista& Grid() { return lista.grdRectificaciones(); }
    // The rows shown: each row's cells joined by "|", blanks trimmed.
    QStringList Vistas()
    {
        // An empty cell is kept as an empty string, so positions don't move: a row whose country
        // has no name starts with "|", as in "|999|ZETA|...".
        QStringList filas;
        for (forms::ListItem* item : Grid().lsvLista().Items().All()) {
            QStringList celdas{item->Text().trimmed()};
            // The first cell is the item's own text. The others are subitems counted from 1, which
            // is why the loop includes SubItemCount itself.
            for (int i = 1; i <= item->SubItemCount(); ++i)
                celdas << item->SubItems(i).trimmed();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }
    QStringList Iconos()
    {
        // One entry for each row, in the order of Vistas, so the two lists can be compared by
        // position. A row without an icon gives an empty string.
        QStringList iconos;
        for (forms::ListItem* item : Grid().lsvLista().Items().All())
            iconos << item->SmallIcon().toString();
        return iconos;
    }
    // Selects the row as a click does.
    void Seleccionar(int fila)
    {
        // Selecting from code is followed by the ItemClick signal, raised by hand, so that
        // whatever the list does on a user's click runs too. The row must exist, because its item
        // is passed with the signal.
        Grid().SeleccionarFilaLista(fila);
        emit Grid().lsvLista().ItemClick(Grid().lsvLista().Items().Item(fila));
        QApplication::processEvents();
    }
    QString Seleccionado(const char* columna)
    {
        const vb::CollectionPtr& fila = Grid().colElementoSeleccionado();
        return fila ? fila->ItemText(QString::fromLatin1(columna)) : QStringLiteral("<none>");
    }
    void Boton(int i)
    {
        // The indexes are 0 New, 1 Modify, 2 Delete, 3 Operations and 4 close. When the click
        // opens an editor or a message, the answer must be queued beforehand, and the tests read
        // the outcome as soon as this returns.
        lista.cmd(i).PerformClick();
        QApplication::processEvents();
    }
    // An action on the editor, once its window is active.
    static std::function<void(F_RECTIFICACION&)> EnElEditor(std::function<void(F_RECTIFICACION&)> accion)
    {
        // The action is captured by value because the returned function runs after this one has
        // ended. What the action itself captures by reference are the test's locals, which are
        // still alive during the click.
        return [accion](F_RECTIFICACION& editor) {
            // EXPECT lets the action run even if activation fails. The action is what closes the
            // editor, so leaving here early would keep the list waiting.
            EXPECT_TRUE(testing_support::ActivateAsAClick(editor.Window()));
            accion(editor);
        };
    }
    // The editor's action: the declared values typed and accepted.
    static void Nueva(F_RECTIFICACION& e)
    {
        // Values are typed in lower case on purpose: the tests later find "DE 136695976" and
        // period "3T", so the editor turns them into capitals.
        Teclear(e, 0, QStringLiteral("de"));
        Teclear(e, 1, QStringLiteral("136695976"));
        Teclear(e, 2, QStringLiteral("gesellschaft"));
        Teclear(e, 3, QStringLiteral("a"));
        Teclear(e, 4, QStringLiteral("2012"));
        Teclear(e, 5, QStringLiteral("3t"));
        Teclear(e, 6, QStringLiteral("50"));
        // Box 11 is the rectified base: typing 333 there in the Modify test changes that amount in
        // the stored row. Boxes 7 to 10 are left as the editor has them.
        Teclear(e, 11, QStringLiteral("75"));
        // Button 0 accepts and button 1 cancels; either one ends the editor and so the list's
        // wait.
        Pulsar(e, "cmd", 0);
    }

    // Members are destroyed in reverse order, so the list goes first, while this collection and
    // the base fixture still exist.
    vb::CollectionPtr declaracion;
    F_RECTIFICACION_LISTA lista;
};

// Closing the list while its search dialog waits: the window stays until the search handler has
// returned, the dialog goes, then the window closes and the caller's wait ends.
TEST_F(F_RECTIFICACION_LISTA_Test, ClosingWithTheSearchDialogOpenEndsTheSearchFirstThenCloses)
{
    // Guardar with no values stores the default row in the declaration 2013 "1T": FR 40303265045
    // SOCIETE, key E, period 2012 4T, bases 100 and 150. Tests name only the fields that differ.
    Guardar({});
    AbrirLista();
    const listas_tests::CierreDuranteBusqueda visto = listas_tests::CerrarDuranteBusqueda(lista, Grid());
    EXPECT_TRUE(visto.dialogo);
    // Asking to close does not unload the list at once; it is found unloaded only by the later
    // check, once the search has ended.
    EXPECT_TRUE(visto.cargadaTrasCerrar);
    EXPECT_FALSE(Grid().Buscador());
    EXPECT_FALSE(lista.IsLoaded());
    EXPECT_TRUE(lista.booFinPantalla);
}

TEST_F(F_RECTIFICACION_LISTA_Test, RowsOfTheDeclarationWithTheirMarksAndCountries)
{
    // The rows are stored out of order and with three kinds of mark, "*", "@" and a blank, so the
    // order and the icons expected below can't come from the order of storing.
    Guardar({.marca = "*"});
    Guardar({.paisD = "DE", .nifD = "136695976", .claveD = "A", .nomD = "GESELLSCHAFT", .paisR = "DE",
             .nifR = "136695976", .nomR = "GESELLSCHAFT", .marca = "@"});
    Guardar({.paisD = "ZZ", .nifD = "999", .nomD = "ZETA", .paisR = "QQ", .marca = " "});
    // This row belongs to the declaration 2012 "4T". The condition on the key must leave it out,
    // so three rows are expected and not four.
    Guardar({.nomD = "OTRA DECLARACION"}, 2012, "4T");
    AbrirLista(QStringLiteral("E"));
    EXPECT_EQ(lista.Caption(), QStringLiteral("Zuzenketen zerrenda"));
    EXPECT_EQ(lista.cmd(3).Caption(), QStringLiteral("E&ragiketak"));
    EXPECT_EQ(lista.CtlAs<forms::Label>(QStringLiteral("lblDat"), 0).Caption(), QLatin1Char(' ') + kNombre);
    EXPECT_EQ(lista.CtlAs<forms::Label>(QStringLiteral("lblDat"), 1).Caption(), QStringLiteral(" 2013"));
    EXPECT_EQ(lista.CtlAs<forms::Label>(QStringLiteral("lblDat"), 2).Caption(), QStringLiteral(" PRIMER TRIMESTRE"));
    // Ordered by country code, name and key; countries by name in the language, an unknown code empty;
    // any stored mark is the row's error mark and the mark column holds nothing.
    EXPECT_EQ(Vistas(), (QStringList{
                            QStringLiteral("ALEMANIA|136695976|GESELLSCHAFT|A|2012|4T|ALEMANIA|100,00|150,00|1"),
                            QStringLiteral("FRANTZIA|40303265045|SOCIETE|E|2012|4T|FRANTZIA|100,00|150,00|2"),
                            QStringLiteral("|999|ZETA|E|2012|4T||100,00|150,00|3"),
                        }));
    // Both "*" and "@" give the same icon, while a mark of one blank counts as no mark.
    EXPECT_EQ(Iconos(), (QStringList{QStringLiteral("MARCA_ERR"), QStringLiteral("MARCA_ERR"), QString()}));
    QStringList marcas;
    // Qt calls slots in the order they were connected, so this one, connected last, sees the row
    // and the mark as earlier slots left them. The French row, stored with "*", arrives with mark
    // "@" and an empty MARCA.
    QObject::connect(&Grid(), &ctrlLista::BeforeShow, [&](vb::Collection& fila, QString& marca) {
        marcas << marca + QLatin1Char('|') + fila.ItemText(QStringLiteral("MARCA")) + QLatin1Char('|') +
                      fila.ItemText(QStringLiteral("NIF_COM_D_EXT"));
    });
    // The rows were already shown before the slot above was connected, so they have to be loaded
    // again for it to be called.
    Grid().CargarDatos(true, true);
    EXPECT_EQ(marcas, (QStringList{QStringLiteral("@||DE 136695976"), QStringLiteral("@||FR 40303265045"),
                                   QStringLiteral("||ZZ 999")}));
    // The selection keeps the stored codes.
    Seleccionar(2);
    // Row 2 shows FRANTZIA and an empty mark column, yet the selected element still gives "FR" and
    // "*". Changes made for display must not reach it, since the codes are what identify the row.
    EXPECT_EQ(Seleccionado("COD_PAIS_D"), QStringLiteral("FR"));
    EXPECT_EQ(Seleccionado("MARCA"), QStringLiteral("*"));
    lista.Unload();
    EXPECT_TRUE(lista.booFinPantalla);
}

// The language changed while the list is open names the declaration's period of its heading in it,
// and back again.
TEST_F(F_RECTIFICACION_LISTA_Test, TheLanguageChangedWhileOpenNamesItsPeriodInIt)
{
    AbrirLista();
    // A function and not a stored string, because the label has to be read again after each change
    // of language.
    const auto periodo = [&] { return lista.CtlAs<forms::Label>(QStringLiteral("lblDat"), 2).Caption(); };
    // The starting text is asserted because the comparisons after it prove a change only if the
    // heading began in the other language.
    ASSERT_EQ(periodo(), QStringLiteral(" PRIMER TRIMESTRE"));
    // The call is static and is given no form, so it has to reach the open list by itself.
    DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(QStringLiteral("E"));
    EXPECT_EQ(periodo(), QStringLiteral(" LEHEN HIRUHILEKOA"));
    EXPECT_EQ(lista.Caption(), QStringLiteral("Zuzenketen zerrenda"));
    DKLIB_GPAN::clsDefinicionPantalla::ReaplicarIdioma(QStringLiteral("C"));
    EXPECT_EQ(periodo(), QStringLiteral(" PRIMER TRIMESTRE"));
    lista.Unload();
}

// Operations is greyed with Modify and Delete, and does nothing when its click comes anyway.
TEST_F(F_RECTIFICACION_LISTA_Test, AnEmptyListDisablesModifyDeleteAndOperations)
{
    // Nothing was stored, so the list opens with no rows and no selection.
    AbrirLista();
    EXPECT_EQ(Grid().lngNumRegistros(), 0);
    EXPECT_FALSE(lista.cmd(1).Enabled());
    EXPECT_FALSE(lista.cmd(2).Enabled());
    EXPECT_FALSE(lista.cmd(3).Enabled());
    // The click is sent to the greyed button all the same. The list must stay loaded and must not
    // raise booOperaciones, since there is no row to work on.
    Boton(3);
    EXPECT_TRUE(lista.IsLoaded());
    EXPECT_FALSE(lista.booOperaciones);
    Boton(4);
    EXPECT_FALSE(lista.IsLoaded());
    EXPECT_TRUE(lista.booFinPantalla);
    // Closing with button 4 sets booFinPantalla alone. The caller tells a plain close from a
    // request for the operations by booOperaciones.
    EXPECT_FALSE(lista.booOperaciones);
}

TEST_F(F_RECTIFICACION_LISTA_Test, OperationsWithASelectedRowClosesAskingForTheOperations)
{
    Guardar({});
    AbrirLista();
    Seleccionar(1);
    // Operations closes the list itself and leaves both flags set; the caller reads them from the
    // form after it has unloaded.
    Boton(3);
    EXPECT_FALSE(lista.IsLoaded());
    EXPECT_TRUE(lista.booFinPantalla);
    EXPECT_TRUE(lista.booOperaciones);
}

TEST_F(F_RECTIFICACION_LISTA_Test, NewWithoutOperatorsOpensTheEditorAndSelectsTheSavedRectification)
{
    // A row is already there so that selecting the new one means finding it: after the reload the
    // German row comes before the French one. No operator is stored, so the picker is not shown.
    Guardar({});
    AbrirLista();
    // Copied out of the callback because the editor is gone by the time it is checked.
    bool alta = false;
    DialogDriver dialogos;
    // The answer is queued before the click, since the test gets control back only once the editor
    // has been dealt with.
    dialogos.ThenWindow<F_RECTIFICACION>(QStringLiteral("F_RECTIFICACION"), EnElEditor([&](F_RECTIFICACION& e) {
                                             alta = e.booAlta;
                                             // The list waits with its controls disabled and refuses to close;
                                             // a second New does nothing.
                                             EXPECT_TRUE(lista.booEsperandoEditor());
                                             EXPECT_FALSE(lista.Ctl(QStringLiteral("Fra"), 0)
                                                              .Get(QStringLiteral("Enabled"))
                                                              .toBool());
                                             // Unload reports the refusal by returning false, and
                                             // the window must still be loaded afterwards.
                                             EXPECT_FALSE(lista.Unload());
                                             EXPECT_TRUE(lista.IsLoaded());
                                             // If this click opened a second editor, the list of
                                             // shown windows checked after Boton would hold two
                                             // names.
                                             lista.cmd(0).PerformClick();
                                             Nueva(e);
                                         }));
    Boton(0);
    EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_RECTIFICACION")});
    EXPECT_TRUE(alta);
    // The wait must be undone completely: the flag cleared and the frame enabled again, or the
    // list would stay unusable.
    EXPECT_FALSE(lista.booEsperandoEditor());
    EXPECT_TRUE(lista.Ctl(QStringLiteral("Fra"), 0).Get(QStringLiteral("Enabled")).toBool());
    EXPECT_EQ(Grid().lngNumRegistros(), 2);
    EXPECT_EQ(Seleccionado("NIF_COM_D_EXT"), QStringLiteral("DE 136695976"));
    EXPECT_EQ(Seleccionado("COD_PERIODO"), QStringLiteral("3T"));
    EXPECT_EQ(Rectificaciones().size(), 2);
    lista.Unload();
    EXPECT_TRUE(lista.booFinPantalla);
}

TEST_F(F_RECTIFICACION_LISTA_Test, ACancelledEditorStillReloadsTheList)
{
    // The list starts empty and the edit is cancelled, so the one row counted at the end can come
    // only from reading the table again.
    AbrirLista();
    DialogDriver dialogos;
    dialogos.ThenWindow<F_RECTIFICACION>(QStringLiteral("F_RECTIFICACION"), EnElEditor([&](F_RECTIFICACION& e) {
                                             // Meanwhile another rectification was stored.
                                             Guardar({});
                                             Pulsar(e, "cmd", 1);
                                         }));
    Boton(0);
    EXPECT_EQ(Grid().lngNumRegistros(), 1);
    EXPECT_EQ(Rectificaciones().size(), 1);
}

TEST_F(F_RECTIFICACION_LISTA_Test, ModifyAndDoubleClickOpenTheSelectedRectification)
{
    Guardar({});
    Guardar({.paisD = "DE", .nifD = "136695976", .claveD = "A", .nomD = "GESELLSCHAFT", .paisR = "DE",
             .nifR = "136695976", .nomR = "GESELLSCHAFT"});
    AbrirLista();
    // Rows are ordered by country code, so the German one stored second is row 1 and the French
    // one is row 2.
    Seleccionar(2);
    {
        // The block ends this driver before the second one is created, so each answers only its
        // own editor.
        DialogDriver dialogos;
        dialogos.ThenWindow<F_RECTIFICACION>(QStringLiteral("F_RECTIFICACION"), EnElEditor([&](F_RECTIFICACION& e) {
                                                 EXPECT_FALSE(e.booAlta);
                                                 EXPECT_EQ(e.txt(1).Text(), QStringLiteral("40303265045"));
                                                 Teclear(e, 11, QStringLiteral("333"));
                                                 Pulsar(e, "cmd", 0);
                                             }));
        Boton(1);
    }
    EXPECT_EQ(Seleccionado("NIF_COM_D_EXT"), QStringLiteral("FR 40303265045"));
    // Compared with an untouched default row, the rectified base goes from 150 to 333 and the last
    // field from empty to 1. The other fields must come through the edit unchanged.
    EXPECT_TRUE(Rectificaciones().contains(
        QStringLiteral("FR|40303265045|SOCIETE|E|2012|4T|100|FR|40303265045|SOCIETE|E|333|1")));

    // A double click acts as Modify; a cancelled edit selects the row again.
    Seleccionar(1);
    {
        DialogDriver dialogos;
        dialogos.ThenWindow<F_RECTIFICACION>(QStringLiteral("F_RECTIFICACION"), EnElEditor([&](F_RECTIFICACION& e) {
                                                 EXPECT_FALSE(e.booAlta);
                                                 EXPECT_EQ(e.txt(1).Text(), QStringLiteral("136695976"));
                                                 Pulsar(e, "cmd", 1);
                                             }));
        // The signal is raised straight from the grid, without a button, to show that the double
        // click is connected to the same path as Modify.
        emit Grid().DblClick();
        QApplication::processEvents();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_RECTIFICACION")});
    }
    // The list is reloaded even after a cancel, so the selection has to be found again by the
    // row's own values.
    EXPECT_EQ(Seleccionado("NIF_COM_D_EXT"), QStringLiteral("DE 136695976"));
}

TEST_F(F_RECTIFICACION_LISTA_Test, NewWithOperatorsShowsThePickerFirstAndTheChosenOneFillsTheDeclaredSide)
{
    // Stored operators are what make New show the picker; without any, the editor opens directly.
    Operador("DE", "136695976", "GESELLSCHAFT MBH");
    Operador("FR", "40303265045", "SOCIETE");
    AbrirLista();
    DialogDriver dialogos;
    dialogos
        .Then<F_OPERADOR_LISTA>(QStringLiteral("F_OPERADOR_LISTA"),
                                [&](F_OPERADOR_LISTA& operadores) {
                                    // Row 1 of the picker is the German operator. Button 0 accepts
                                    // the selected row.
                                    operadores.Controlador().SeleccionarFilaGrid(operadores.grdOperadores(), 1);
                                    operadores.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).PerformClick();
                                })
        .ThenWindow<F_RECTIFICACION>(QStringLiteral("F_RECTIFICACION"), EnElEditor([&](F_RECTIFICACION& e) {
                                         EXPECT_TRUE(e.booAlta);
                                         EXPECT_EQ(e.txt(0).Text(), QStringLiteral("DE"));
                                         EXPECT_EQ(e.txt(1).Text(), QStringLiteral("136695976"));
                                         EXPECT_EQ(e.txt(2).Text(), QStringLiteral("GESELLSCHAFT MBH"));
                                         // The picker's choice also brings the name of its
                                         // country, both in this label and in the collection the
                                         // editor works on, checked below.
                                         EXPECT_EQ(e.CtlAs<forms::Label>(QStringLiteral("LblDat"), 4).Caption(),
                                                   QStringLiteral("ALEMANIA"));
                                         const vb::CollectionPtr r =
                                             e.colDatos->ItemCollection(QStringLiteral("RECTIFICACION"));
                                         EXPECT_EQ(r->ItemText(QStringLiteral("PAIS_D")), QStringLiteral("ALEMANIA"));
                                         // Cancelling shows that choosing an operator stores
                                         // nothing by itself: no rectification is found afterwards
                                         // and no message was shown.
                                         Pulsar(e, "cmd", 1);
                                     }));
    Boton(0);
    EXPECT_EQ(dialogos.Shown(), (QStringList{QStringLiteral("F_OPERADOR_LISTA"), QStringLiteral("F_RECTIFICACION")}));
    EXPECT_EQ(Rectificaciones(), QStringList());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_RECTIFICACION_LISTA_Test, APickerClosedWithoutAChoiceStillOpensAnEmptyEditor)
{
    Operador("DE", "136695976", "GESELLSCHAFT MBH");
    // Another declarant's operators do not count.
    Operador("AT", "U999", "OTRO", QStringLiteral("A48000001"));
    AbrirLista();
    DialogDriver dialogos;
    dialogos
        .Then<F_OPERADOR_LISTA>(QStringLiteral("F_OPERADOR_LISTA"),
                                [&](F_OPERADOR_LISTA& operadores) {
                                    // Button 1 leaves the picker without a choice. New goes on to
                                    // the editor all the same instead of being given up.
                                    operadores.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
                                })
        .ThenWindow<F_RECTIFICACION>(QStringLiteral("F_RECTIFICACION"), EnElEditor([&](F_RECTIFICACION& e) {
                                         // The three boxes a chosen operator would fill must be
                                         // empty. The index is added to the message so that a
                                         // failure says which box it was.
                                         for (int i : {0, 1, 2})
                                             EXPECT_EQ(e.txt(i).Text(), QString()) << i;
                                         // Filling in the empty editor shows that it is fully
                                         // usable without an operator: the row is stored, and then
                                         // selected in the list.
                                         Nueva(e);
                                     }));
    Boton(0);
    EXPECT_EQ(dialogos.Shown(), (QStringList{QStringLiteral("F_OPERADOR_LISTA"), QStringLiteral("F_RECTIFICACION")}));
    EXPECT_EQ(Grid().lngNumRegistros(), 1);
    EXPECT_EQ(Seleccionado("NIF_COM_D_EXT"), QStringLiteral("DE 136695976"));
}

TEST_F(F_RECTIFICACION_LISTA_Test, DeleteAsksAndRemovesTheRowAndItsCounterparty)
{
    Guardar({});
    Guardar({.paisD = "DE", .nifD = "136695976", .claveD = "A", .nomD = "GESELLSCHAFT", .paisR = "DE",
             .nifR = "136695976", .nomR = "GESELLSCHAFT"});
    // One operator for each row, so that the end of the test can tell the removal of one
    // counterparty from the removal of them all.
    Operador("DE", "136695976", "GESELLSCHAFT");
    Operador("FR", "40303265045", "SOCIETE");
    AbrirLista();
    Seleccionar(1);
    // The question is answered No first: both rows must remain in the list and in the table. The
    // expected message is queued before the click because the click waits for its answer.
    cajas.Expect(QStringLiteral("¿Desea borrar el registro seleccionado?"), vb::vbNo, QStringLiteral("Borrar rectificación"));
    Boton(2);
    cajas.VerifyAllShown();
    EXPECT_EQ(Grid().lngNumRegistros(), 2);
    EXPECT_EQ(Rectificaciones().size(), 2);

    // The same row is still selected after the No, so Delete can be pressed again without choosing
    // it anew.
    cajas.Expect(QStringLiteral("¿Desea borrar el registro seleccionado?"), vb::vbYes, QStringLiteral("Borrar rectificación"));
    Boton(2);
    cajas.VerifyAllShown();
    EXPECT_EQ(Grid().lngNumRegistros(), 1);
    EXPECT_EQ(Rectificaciones(), QStringList{QStringLiteral("FR|40303265045|SOCIETE|E|2012|4T|100|FR|40303265045|SOCIETE|E|150|")});
    // The German operator goes with its rectification, while the French one stays, as its row is
    // still there.
    EXPECT_EQ(Operadores(), QStringList{QStringLiteral("FR|40303265045|SOCIETE")});
}

TEST_F(F_RECTIFICACION_LISTA_Test, ThePrintoutsTitlesFontAndTotals)
{
    Guardar({});
    AbrirLista();
    // Raising the signal by hand runs the list's preparation without printing anything; the
    // settings are then read from the grid.
    emit Grid().BeforePrint();
    EXPECT_EQ(Grid().TipoImpresion(), 0);
    EXPECT_EQ(Grid().strTituloImpresion(), QStringLiteral("Lista de rectificaciones"));
    // The subtitle is made of the same declarant, year and period as the heading, and keeps the
    // blank in front of the name.
    EXPECT_EQ(Grid().strSubTituloImpresion(),
              QLatin1Char(' ') + kNombre + QStringLiteral("     2013 PRIMER TRIMESTRE"));
    EXPECT_EQ(Grid().strTituloModelo(), QStringLiteral("349"));
    EXPECT_EQ(Grid().intTamañoFuenteImpresion(), 6);
    // ASSERT stops the test on a null collection, which the next lines would dereference.
    ASSERT_TRUE(Grid().colTotalesImpresion());
    EXPECT_EQ(Grid().colTotalesImpresion()->Count(), 2);
    // Items are read by position, counted from 1: the columns to be totalled are the declared base
    // and then the rectified base.
    EXPECT_EQ(Grid().colTotalesImpresion()->ItemText(1), QStringLiteral("BASE_DECL"));
    EXPECT_EQ(Grid().colTotalesImpresion()->ItemText(2), QStringLiteral("BASE_RECT"));
    lista.Unload();
}

} // namespace
} // namespace rectificaciones_tests

namespace rectificaciones_tests {
namespace {

// A separate fixture, because here the declaration form creates the list through an installed hook
// instead of the test owning it.
class ListaDesdeDeclaracion : public RectificacionesFixture {
protected:
    void TearDown() override
    {
        // The hook is global to the process, so it is taken out after each test, failed ones
        // included; otherwise later tests would run with it still installed.
        DEKOR_2012_EntradaDatos::IListaRectificaciones::Instalar(nullptr);
        RectificacionesFixture::TearDown();
    }
};

TEST_F(ListaDesdeDeclaracion, TheDeclarationFormsRectificationsButtonOpensTheList)
{
    // Must come before the button is pressed, since the declaration form reaches the list only
    // through what is installed here.
    DEKOR_2012_Listas_Formularios::InstalarListaRectificaciones();
    Guardar({});
    DEKOR_2012_EntradaDatos::F_DECLARACION declaracion;
    vb::CollectionPtr datos = Declaracion();
    declaracion.colDatos->Add(datos->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
    declaracion.colDatos->Add(datos->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
    declaracion.Show();
    QApplication::processEvents();
    // Starts at -1 so that a list that never opened can't be mistaken for one that opened with 0
    // rows.
    int32_t filas = -1;
    QString titulo;
    {
        DialogDriver dialogos;
        dialogos.ThenWindow<F_RECTIFICACION_LISTA>(
            QStringLiteral("F_RECTIFICACION_LISTA"), [&](F_RECTIFICACION_LISTA& lista) {
                // The values are copied while the list is open, because the click on button 4
                // closes it and the form can't be read afterwards.
                filas = lista.grdRectificaciones().lngNumRegistros();
                titulo = lista.CtlAs<forms::Label>(QStringLiteral("lblDat"), 2).Caption();
                lista.cmd(4).PerformClick();
            });
        declaracion.cmd(2).PerformClick();
        QApplication::processEvents();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_RECTIFICACION_LISTA")});
    }
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(titulo, QStringLiteral(" PRIMER TRIMESTRE"));
    // Closing the list must return to the declaration form, not take it down too.
    EXPECT_TRUE(declaracion.IsLoaded());
    declaracion.Unload();
}

} // namespace
} // namespace rectificaciones_tests

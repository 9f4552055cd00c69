// The declarations list of one declarant: the window's table, the exercise, period and type filters,
// the rows as shown, delete, the copy of a declaration in one unit, and the way back to the declarants
// list with its filter and the declarant's lock, through a stand-in main window and the real one.
#include "DEKOR_2012/Listas/Formularios/ListasFixture.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_PERIODO.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/Mdi.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_DECLARACION_LISTA.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"
#include "Listas/Formularios/ListasDeclaracion.h"
#include "Listas/ListFilters.h"
#include "forms/Controls.h"
#include "forms/ListView.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "vb/Conversions.h"
#include "support/Activation.h"

#include <sqlite3.h>

namespace declaraciones_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_DECLARACION;
using DEKOR_2012_EntradaDatos::F_PERIODO;
using DEKOR_2012_Listas_Formularios::F_DECLARACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARANTE_LISTA;
using listas_tests::MdiFalsa;

// Both declarants hold a 2012 "1T" declaration. A list that ignored the NIF would show five rows
// for kDiego where the tests expect his four.
const QString kDiego = QStringLiteral("33333333P");
const QString kAna = QStringLiteral("11111111H");

TEST(F_DECLARACION_LISTA_Tabla, TheWindowIsBuiltFromItsTable)
{
    F_DECLARACION_LISTA f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_DECLARACION_LISTA::Controles));
    // The indexes of the cmd array have a gap at 4. The tests below press 0 for new, 2 for delete,
    // 3 for copy and 5 for exit, so a renumbered button breaks them.
    EXPECT_FALSE(f.FindControl(QStringLiteral("cmd"), 4));
    // A new window starts with the language "C" and a collection that is empty but not null. Abrir
    // relies on this when it adds to colDatos without creating it.
    EXPECT_EQ(f.strIdioma, QStringLiteral("C"));
    EXPECT_TRUE(f.colDatos && f.colDatos->IsEmpty());
}

// Checks the text-building functions alone, with no window or database. The list uses the same
// form of condition, as the tests on strSQLWhere show further down.
TEST(FiltroDeclaraciones, TheConditionStartsWithTheNifAndQuotesTexts)
{
    vb::Collection condiciones;
    EXPECT_EQ(DEKOR_2012_Listas::DeclarationFilterCondition(QStringLiteral("O'X"), condiciones),
              QStringLiteral("NIF ='O''X'"));
    // Entries come out in the order they were stored, joined with AND after the NIF. The LNG entry
    // is written bare (EJERCICIO=2012), while the text entry is quoted with its inner quote
    // doubled. The blanks around " STR " do not stop it from counting as text.
    DEKOR_2012_Listas::StoreFilterEntry(
        condiciones, DEKOR_2012_Listas::FilterEntry(2012, QStringLiteral("EJERCICIO"), "=", QStringLiteral("LNG")),
        QStringLiteral("EJERCICIO"));
    DEKOR_2012_Listas::StoreFilterEntry(
        condiciones, DEKOR_2012_Listas::FilterEntry(QStringLiteral("1'T"), QStringLiteral("COD_PERIODO"), "=", " STR "),
        QStringLiteral("COD_PERIODO"));
    EXPECT_EQ(DEKOR_2012_Listas::DeclarationFilterCondition(QStringLiteral("X"), condiciones),
              QStringLiteral("NIF ='X' AND EJERCICIO=2012 AND COD_PERIODO='1''T'"));
    // Entries 1 to 4 are the quarters, 5 to 16 the months and 17 the whole year. A month's number
    // is the entry less 4, so entry 12 gives "08" and entry 16 gives "12". The values just outside
    // the range, 0 and 18, give an empty code.
    const struct {
        int dato;
        const char* codigo;
    } periodos[] = {{1, "1T"}, {4, "4T"}, {5, "01"}, {12, "08"}, {16, "12"}, {17, "0A"}, {0, ""}, {18, ""}};
    for (const auto& p : periodos)
        EXPECT_EQ(DEKOR_2012_Listas::PeriodCodeOfEntry(p.dato), QString::fromLatin1(p.codigo)) << p.dato;
}

// Opens the real list window over the base fixture's database. Each test calls Abrir first, then
// acts through Elegir, Seleccionar and Pulsar, and reads the result from three places: the rows
// shown (Filas), the list's stored selection (Seleccionada) and the database (Contar and the
// helpers built on it).
class ListaDeclaraciones : public listas_tests::ListasFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ListasFixture::SetUp());
        // The periods are written out of key order ("1T", "0A", "01"), so the opening test can
        // tell a list ordered by key from one that follows the order of insertion.
        DeclaranteConDeclaraciones(kDiego, QStringLiteral("Diego"), {{2012, "1T"}, {2013, "0A"}, {2012, "01"}});
        DeclaranteConDeclaraciones(kAna, QStringLiteral("Ana"), {{2012, "1T"}});
        // Sequence 5 leaves 2 to 4 free: a copy of the 2012 "1T" declaration must take 6, one
        // above the highest, and not fill the gap. The type is stored as a small 's', yet the row
        // must read SUSTITUTIVA and be found by TIPO='S'.
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], "
                                "[SUSTITUTIVA]) VALUES (?, 2012, '1T', 5, 's')"),
                 {kDiego});
        // Two operations that differ only in the counterparty's number, both under sequence 1.
        // Sequence 5 gets none, so Hijas tells the source of a copy from its neighbour.
        for (const char* nif : {"12345678901", "98765432109"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, 2012, '1T', 1, "
                                    "'FR', ?, 'E', 'DUPONT SA', 100)"),
                     {kDiego, QString::fromLatin1(nif)});
        // The single rectification of sequence 1. The copy tests expect one more under sequence 6,
        // or none when a trigger rejects it.
        Ejecutar(
            QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                           "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [NOMBRE_D], [EJERCICIO], [PERIODO], [COD_PAIS_R], "
                           "[NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_DECL], [BASE_RECT]) VALUES (?, 2012, '1T', 1, "
                           "'DE', '123456789', 'A', 'MULLER GMBH', 2011, '4T', 'DE', '123456789', 'A', "
                           "'MULLER GMBH', 50, 75)"),
            {kDiego});
    }
    void TearDown() override
    {
        // The window has to go before the base class unloads the remaining forms and tears down
        // the globals. Left to the member's own destructor, it would outlive them, because that
        // runs only after TearDown.
        lista.reset();
        ListasFixture::TearDown();
    }

    // The record the declarants list hands over: the declarant and a declaration without a key.
    vb::CollectionPtr Registro(const QString& nif)
    {
        vb::CollectionPtr registro = vb::Collection::New();
        DEKOR_2012_Datos::clsDeclarante declarante;
        DEKOR_2012_Datos::clsDeclaracion declaracion;
        EXPECT_TRUE(declarante.booObtenerDeclarante(*registro, nif));
        // With exercise 0 and no period the call still returns true and leaves a DECLARACION entry
        // in the collection, which Abrir then passes on.
        EXPECT_TRUE(declaracion.booObtenerDeclaracion(*registro, 0, QString(), 1, QStringLiteral("C")));
        return registro;
    }
    // Sets the data, language, NIF and filter before Show, so that the window opens on them. The
    // default arguments open kDiego's list in the language "C".
    F_DECLARACION_LISTA& Abrir(const QString& nif = kDiego, const QString& idioma = QStringLiteral("C"))
    {
        const vb::CollectionPtr registro = Registro(nif);
        // On a second call the new window is built before the assignment destroys the old one, so
        // for a moment both exist. A test that opens twice should unload the first window
        // beforehand.
        lista = std::make_unique<F_DECLARACION_LISTA>();
        lista->colDatos->Add(registro->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        lista->colDatos->Add(registro->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        lista->strIdioma = idioma;
        lista->strNif = nif;
        // The list receives the fixture's own collection, not a copy made here, which lets the
        // exit test compare pointers to see that the same filter comes back.
        lista->colAcotacionDeclarantes = acotacion;
        lista->Show();
        EXPECT_TRUE(testing_support::ActivateAsAClick(lista->Window()));
        return *lista;
    }
    DEKOR_2012_ListaPaginada::ctrlLista& Lista() const { return lista->grdDeclaraciones(); }
    // The rows shown: exercise, period and sequence and type as displayed.
    QStringList Filas() const
    {
        QStringList filas;
        for (forms::ListItem* item : Lista().lsvLista().Items().All()) {
            QStringList celdas{item->Text().trimmed()};
            // Subitems count from 1 because the first column is the item's own text. A row reads,
            // for example, "2012|PRIMER TRIMESTRE|5|SUSTITUTIVA".
            for (int i = 1; i < item->SubItemCount(); ++i)
                celdas << item->SubItems(i).trimmed();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }
    // Moves the selection to a declaration by its stored key, so the period is a code such as "1T"
    // and not the text shown. The collection is initialised before its four key fields are set. A
    // failed assertion leaves only this helper: the test is marked as failed, but its next lines
    // still run.
    void Seleccionar(int ejercicio, const QString& periodo, int secuencia)
    {
        vb::CollectionPtr s = vb::Collection::New();
        Lista().InicializarColeccionSeleccion(*s);
        Lista().ModificarCampoElementoSel(*s, QStringLiteral("NIF"), lista->strNif);
        Lista().ModificarCampoElementoSel(*s, QStringLiteral("EJERCICIO"), QString::number(ejercicio));
        Lista().ModificarCampoElementoSel(*s, QStringLiteral("COD_PERIODO"), periodo);
        Lista().ModificarCampoElementoSel(*s, QStringLiteral("SECUENCIA"), QString::number(secuencia));
        Lista().Posicionar(s);
        ASSERT_EQ(Seleccionada(), QStringLiteral("%1|%2|%3").arg(ejercicio).arg(periodo).arg(secuencia));
    }
    // The key of the selected record as "2012|1T|5", made of stored values, or an empty string
    // when nothing is selected. CLng brings exercise and sequence to plain numbers whatever type
    // the variant holds.
    QString Seleccionada() const
    {
        const vb::CollectionPtr& s = Lista().colElementoSeleccionado();
        if (!s || s->IsEmpty())
            return QString();
        return QStringLiteral("%1|%2|%3")
            .arg(vb::CLng(s->Item(QStringLiteral("EJERCICIO"))))
            .arg(s->ItemText(QStringLiteral("COD_PERIODO")))
            .arg(vb::CLng(s->Item(QStringLiteral("SECUENCIA"))));
    }
    // Chooses an entry by its visible text, which depends on the window's language, and lets
    // pending events run so that callers can read the filtered list at once. A text that is not
    // there fails the test without stopping it.
    void Elegir(int caja, const QString& texto)
    {
        forms::ComboBox& c = lista->cbo(caja);
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == texto) {
                c.SetListIndex(i);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    }
    // Presses a button and runs the events it leaves pending. If the button opens a dialog or a
    // message box, its answer must be prepared before this call, with a DialogDriver or cajas.
    void Pulsar(int boton)
    {
        lista->cmd(boton).PerformClick();
        QApplication::processEvents();
    }
    int Declaraciones(int secuencia)
    {
        // Counts over every exercise and period of kDiego: at the start sequence 1 gives 3 (2012
        // "1T", 2012 "01", 2013 "0A") and sequence 5 gives 1.
        return Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ? AND [SECUENCIA] = ?"),
                      {kDiego, secuencia});
    }
    int Hijas(const char* tabla, int secuencia)
    {
        // The table's name goes into the text because SQL cannot bind an identifier as a
        // parameter; the values are bound. The count covers only kDiego's 2012 "1T", the one
        // declaration period that has operations and rectifications here.
        return Contar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [NIF_DECL] = ? AND [EJER_DECL] = 2012 AND "
                                     "[PERIODO_DECL] = '1T' AND [SECUENCIA] = ?")
                          .arg(QString::fromLatin1(tabla)),
                      {kDiego, secuencia});
    }
    // The sequence of the window's current declaration, the one in colDatos. It is kept apart from
    // the row selected in the list, so tests that create, copy or open a declaration check both.
    int SecuenciaActual() const
    {
        return vb::CLng(
            lista->colDatos->ItemCollection(QStringLiteral("DECLARACION"))->Item(QStringLiteral("SECUENCIA")));
    }

    vb::CollectionPtr acotacion = vb::Collection::New();
    std::unique_ptr<F_DECLARACION_LISTA> lista;
};

TEST_F(ListaDeclaraciones, OpensOnTheDeclarantsDeclarationsWithTheFirstRowHighlightedAndSelected)
{
    Abrir();
    EXPECT_EQ(lista->Caption(), QStringLiteral("Lista de declaraciones"));
    EXPECT_EQ(lista->CtlAs<forms::Label>(QStringLiteral("LblDat"), 0).Caption(),
              QStringLiteral(" Declarante:  ") + kDiego + QStringLiteral(" - Diego"));
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NIF ='") + kDiego + QLatin1Char('\''));
    EXPECT_EQ(Lista().strNumRegistros(), QStringLiteral("Declaraciones:"));
    // Every row shows its period's text and its type's text, a normal declaration's too.
    // No order of its own: the declarations' key order.
    EXPECT_EQ(Filas(), QStringList({"2012|ENERO|1|NORMAL", "2012|PRIMER TRIMESTRE|1|NORMAL",
                                    "2012|PRIMER TRIMESTRE|5|SUSTITUTIVA", "2013|ANUAL|1|NORMAL"}));
    // The selected record is the row shown highlighted.
    EXPECT_EQ(Lista().lsvLista().SelectedItem(), Lista().lsvLista().Items().Item(1));
    // Checked apart from SelectedItem, because the list could hold a current item without drawing
    // it as highlighted.
    EXPECT_TRUE(Lista().lsvLista().Items().Item(1)->Selected());
    EXPECT_EQ(Lista().lngPaginaActual(), 1);
    // What the list keeps of the selection are the stored values.
    EXPECT_EQ(Lista().colElementoSeleccionado()->ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("01"));
    for (int caja : {0, 1, 2})
        EXPECT_EQ(lista->cbo(caja).Text(), QStringLiteral("(Todos)"));
    EXPECT_EQ(lista->cbo(0).ListCount(), 4);
    EXPECT_EQ(lista->cbo(1).ListCount(), 18);
    EXPECT_EQ(lista->cbo(2).List(2), QStringLiteral("SUSTITUTIVA"));
    EXPECT_EQ(cajas.Count(), 0);
}

// Closing the list while its search dialog waits: the window stays until the search handler has
// returned, the dialog goes, then the window closes.
TEST_F(ListaDeclaraciones, ClosingWithTheSearchDialogOpenEndsTheSearchFirstThenCloses)
{
    Abrir();
    // The helper opens the search dialog and closes the list while the dialog waits. It reports
    // whether the dialog was seen and whether the list was still loaded just after the close was
    // asked for.
    const listas_tests::CierreDuranteBusqueda visto = listas_tests::CerrarDuranteBusqueda(*lista, Lista());
    EXPECT_TRUE(visto.dialogo);
    EXPECT_TRUE(visto.cargadaTrasCerrar);
    EXPECT_FALSE(Lista().Buscador());
    EXPECT_FALSE(lista->IsLoaded());
    // A form may stay registered after it is unloaded, so a search window counts as left behind
    // only if it is still loaded.
    for (forms::Form* f : forms::Form::Forms())
        EXPECT_FALSE(f->IsLoaded() && dynamic_cast<DEKOR_2012_ListaPaginada::frmListaBuscar*>(f));
}

TEST_F(ListaDeclaraciones, FiltersJoinInTheOrderLastChosen)
{
    Abrir();
    Elegir(0, QStringLiteral("2012"));
    EXPECT_EQ(Lista().strSQLWhere(), "NIF ='" + kDiego + "' AND EJERCICIO=2012");
    Elegir(1, QStringLiteral("PRIMER TRIMESTRE"));
    EXPECT_EQ(Lista().strSQLWhere(), "NIF ='" + kDiego + "' AND EJERCICIO=2012 AND COD_PERIODO='1T'");
    // Sequences 1 and 5 of 2012 "1T"; the January declaration drops out.
    EXPECT_EQ(Filas().size(), 2);
    Elegir(2, QStringLiteral("SUSTITUTIVA"));
    EXPECT_EQ(Lista().strSQLWhere(), "NIF ='" + kDiego + "' AND EJERCICIO=2012 AND COD_PERIODO='1T' AND TIPO='S'");
    EXPECT_EQ(Filas(), QStringList({"2012|PRIMER TRIMESTRE|5|SUSTITUTIVA"}));
    // Choosing the exercise again moves it last.
    Elegir(0, QStringLiteral("2013"));
    // The old exercise condition is replaced, not joined by a second one. Nothing matches now,
    // since the only 2013 declaration is the annual one, and an empty result must not raise a
    // message.
    EXPECT_EQ(Lista().strSQLWhere(), "NIF ='" + kDiego + "' AND COD_PERIODO='1T' AND TIPO='S' AND EJERCICIO=2013");
    EXPECT_TRUE(Filas().isEmpty());
    Elegir(2, QStringLiteral("(Todos)"));
    Elegir(1, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().strSQLWhere(), "NIF ='" + kDiego + "' AND EJERCICIO=2013");
    EXPECT_EQ(Filas(), QStringList({"2013|ANUAL|1|NORMAL"}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ListaDeclaraciones, ThePeriodEntriesFilterOnTheirCodes)
{
    Abrir();
    forms::ComboBox& c = lista->cbo(1);
    for (const auto& [indice, codigo] :
         {std::pair{1, "1T"}, std::pair{4, "4T"}, std::pair{5, "01"}, std::pair{16, "12"}, std::pair{17, "0A"}}) {
        SCOPED_TRACE(indice);
        // The entry's data equals its position, which is the number PeriodCodeOfEntry turns into a
        // code.
        EXPECT_EQ(c.ItemData(indice), indice);
        c.SetListIndex(indice);
        QApplication::processEvents();
        // Only the end of the condition is compared: the period is the one filter in use, and each
        // choice replaces the one before.
        EXPECT_TRUE(
            Lista().strSQLWhere().endsWith(QStringLiteral("COD_PERIODO='%1'").arg(QString::fromLatin1(codigo))));
    }
    // The loop ends on the annual entry, so the list must show the only "0A" declaration.
    EXPECT_EQ(Filas(), QStringList({"2013|ANUAL|1|NORMAL"}));
}

TEST_F(ListaDeclaraciones, TheAllEntryWhereNoFilterIsInForceDoesNotReload)
{
    Abrir();
    // A row written behind the list's back shows whether it reloads: the count stays at 4 until
    // the list reads the table again, and then becomes 5.
    Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES (?, 2011, "
                            "'2T', 1)"),
             {kDiego});
    lista->cbo(2).SetListIndex(-1);
    Elegir(2, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().lngNumRegistros(), 4);
    Elegir(2, QStringLiteral("NORMAL"));
    Elegir(2, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().lngNumRegistros(), 5);
}

TEST_F(ListaDeclaraciones, InBasqueTheEntriesAndRowsAreBasque)
{
    Abrir(kDiego, QStringLiteral("E"));
    EXPECT_EQ(lista->cbo(0).List(0), QStringLiteral("(Denak)"));
    EXPECT_EQ(lista->cbo(1).List(1), QStringLiteral("LEHEN HIRUHILEKOA"));
    EXPECT_EQ(lista->cbo(1).List(17), QStringLiteral("URTEKOA"));
    EXPECT_EQ(lista->cbo(2).List(2), QStringLiteral("ORDEZKOA"));
    EXPECT_EQ(Filas().at(2), QStringLiteral("2012|LEHEN HIRUHILEKOA|5|ORDEZKOA"));
    EXPECT_EQ(lista->CtlAs<forms::Label>(QStringLiteral("LblDat"), 0).Caption(),
              QStringLiteral(" Aitortzailea:  ") + kDiego + QStringLiteral(" - Diego"));
    Elegir(2, QStringLiteral("ARRUNTA"));
    // The condition carries the stored code 'N' whatever the language of the entry; only the texts
    // are translated.
    EXPECT_TRUE(Lista().strSQLWhere().endsWith(QStringLiteral(" AND TIPO='N'")));
    Elegir(1, QStringLiteral("URTARRILA"));
    EXPECT_EQ(Filas(), QStringList({"2012|URTARRILA|1|ARRUNTA"}));
}

// The language changed while the list is open reaches at once what the list shows in it: its filters'
// entries (the one chosen stays chosen), its headings and its rows, as a list opened in that language
// shows them; and its filters go on filtering on their codes.
TEST_F(ListaDeclaraciones, TheLanguageChangedWhileOpenReachesItsEntriesHeadingsAndRows)
{
    // Gathers in a fixed order all that the list shows in its language: the entries of the three
    // boxes, the column headings and the rows. Two equal results mean two lists that look the
    // same.
    const auto vista = [&] {
        QStringList v;
        for (int caja = 0; caja <= 2; ++caja)
            for (int i = 0; i < lista->cbo(caja).ListCount(); ++i)
                v << lista->cbo(caja).List(i);
        for (forms::ColumnHeader* c : Lista().lsvLista().Columns().All())
            v << c->Text();
        return v + Filas();
    };
    // The reference is a list opened in Basque from the start. It is unloaded before the second
    // one opens in "C" and is switched while on screen.
    Abrir(kDiego, QStringLiteral("E"));
    const QStringList euskera = vista();
    lista->Unload();
    Abrir();
    lista->cbo(2).SetListIndex(0);
    lista->CambiarIdioma(QStringLiteral("E"));
    EXPECT_EQ(vista(), euskera);
    EXPECT_EQ(lista->cbo(2).ListIndex(), 0);
    // The filters are tried again after the switch, because refilled boxes could show the right
    // texts and still have lost the link to their codes.
    Elegir(2, QStringLiteral("ARRUNTA"));
    EXPECT_TRUE(Lista().strSQLWhere().endsWith(QStringLiteral(" AND TIPO='N'")));
    Elegir(1, QStringLiteral("URTARRILA"));
    EXPECT_EQ(Filas(), QStringList({"2012|URTARRILA|1|ARRUNTA"}));
}

TEST_F(ListaDeclaraciones, ANifWithAQuoteListsWithoutError)
{
    const QString nif = QStringLiteral("O'X");
    // The quote has to survive on the way into the database as well as in the list's condition,
    // where it is doubled.
    DeclaranteConDeclaraciones(nif, QStringLiteral("Comillas"), {{2012, "2T"}});
    Abrir(nif);
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NIF ='O''X'"));
    // A filter rebuilds the condition, so the NIF's quote must be doubled again and not only when
    // the window opens.
    Elegir(0, QStringLiteral("2012"));
    EXPECT_EQ(Filas(), QStringList({"2012|SEGUNDO TRIMESTRE|1|NORMAL"}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ListaDeclaraciones, DeleteDeclinedChangesNothingAndAcceptedDeletesTheDeclarationAndItsOperations)
{
    Abrir();
    Seleccionar(2012, QStringLiteral("1T"), 1);
    // The answer is prepared before the click, since the question is asked while the button's
    // handler runs.
    cajas.Expect(Mensaje("PAN", 1), vb::vbNo, Mensaje("PAN", 30));
    Pulsar(2);
    cajas.VerifyAllShown();
    // The mask keeps only the icon bits of the message style. A Yes/No question has style 4 + 32 =
    // 36, and 36 & 0x70 = 32, which is vbQuestion.
    EXPECT_EQ(cajas.Last().style & 0x70, vb::vbQuestion);
    EXPECT_EQ(Declaraciones(1), 3);
    EXPECT_EQ(Seleccionada(), QStringLiteral("2012|1T|1"));

    cajas.Expect(Mensaje("PAN", 1), vb::vbYes, Mensaje("PAN", 30));
    Pulsar(2);
    cajas.VerifyAllShown();
    // Three declarations had sequence 1 and one is gone. The other two belong to other periods, so
    // a delete that matched on the sequence alone would leave 0.
    EXPECT_EQ(Declaraciones(1), 2);
    EXPECT_EQ(Hijas("OPERACIONES", 1), 0);
    EXPECT_EQ(Hijas("RECTIFICACIONES", 1), 0);
    // Sequence 5 shares exercise and period with the deleted declaration and must stay: the delete
    // goes by the whole key.
    EXPECT_EQ(Filas(),
              QStringList({"2012|ENERO|1|NORMAL", "2012|PRIMER TRIMESTRE|5|SUSTITUTIVA", "2013|ANUAL|1|NORMAL"}));
}

TEST_F(ListaDeclaraciones, CopyStoresTheNextSequenceWithEveryOperationAndRectification)
{
    Abrir();
    Seleccionar(2012, QStringLiteral("1T"), 1);
    Pulsar(3);
    EXPECT_EQ(cajas.Count(), 0);
    // The highest sequence of 2012 "1T" is 5, so the copy is 6.
    EXPECT_EQ(Declaraciones(6), 1);
    EXPECT_EQ(Hijas("OPERACIONES", 6), 2);
    EXPECT_EQ(Hijas("RECTIFICACIONES", 6), 1);
    // The source keeps its two operations: they are copied, not moved.
    EXPECT_EQ(Hijas("OPERACIONES", 1), 2);
    EXPECT_EQ(Seleccionada(), QStringLiteral("2012|1T|6"));
    EXPECT_EQ(SecuenciaActual(), 6);
    EXPECT_EQ(Filas().size(), 5);
    // A declaration without operations is copied alone.
    Seleccionar(2013, QStringLiteral("0A"), 1);
    Pulsar(3);
    // Sequences count within one exercise and period: the annual declaration of 2013 goes from 1
    // to 2, although 2012 "1T" has already reached 6.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = 2013"), {kDiego}),
        2);
    EXPECT_EQ(Seleccionada(), QStringLiteral("2013|0A|2"));
}

TEST_F(ListaDeclaraciones, ACopyThatCannotBeStoredWholeLeavesNothingAndTheCurrentDeclaration)
{
    // Makes the database reject the copy's rectification. In SQLite, ABORT undoes only the
    // statement that failed and leaves the transaction open, so a declaration or operations
    // already stored for sequence 6 disappear only if the copy itself rolls back.
    const char* disparador = "CREATE TRIGGER [NO_COPIA] BEFORE INSERT ON [RECTIFICACIONES] WHEN NEW.[SECUENCIA] = 6 "
                             "BEGIN SELECT RAISE(ABORT, 'rectificación rechazada'); END";
    ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), disparador, nullptr, nullptr, nullptr), SQLITE_OK);
    Abrir();
    const int operadores = Contar(QStringLiteral("SELECT COUNT(*) FROM [OPERADORES]"));
    // Taken before the selection moves and compared by pointer at the end: neither selecting rows
    // nor the failed copy may replace the current declaration.
    const vb::CollectionPtr actual = lista->colDatos->ItemCollection(QStringLiteral("DECLARACION"));
    Seleccionar(2012, QStringLiteral("1T"), 5);
    Seleccionar(2012, QStringLiteral("1T"), 1);
    // The test asks for at least one message and fixes neither its text nor the number of boxes.
    cajas.AllowAny();
    Pulsar(3);
    EXPECT_GE(cajas.Count(), 1);
    EXPECT_EQ(Declaraciones(6), 0);
    EXPECT_EQ(Hijas("OPERACIONES", 6), 0);
    EXPECT_EQ(Hijas("RECTIFICACIONES", 6), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [OPERADORES]")), operadores);
    EXPECT_EQ(lista->colDatos->ItemCollection(QStringLiteral("DECLARACION")), actual);
    EXPECT_EQ(Filas().size(), 4);
}

TEST_F(ListaDeclaraciones, NewAcceptedPositionsOnTheNewDeclarationAndOpensItWhileTheListWaits)
{
    Abrir();
    QString seleccionada, clave;
    // Both start with the value opposite to the one expected, so the test fails if the step that
    // sets them never runs.
    bool cerrada = true, habilitada = true;
    testing_support::DialogDriver usuario;
    // The steps are queued before Pulsar(0), because the dialog and the declaration window appear
    // while that call is still running.
    usuario.Then<F_PERIODO>(QStringLiteral("F_PERIODO"), [](F_PERIODO& p) {
        EXPECT_TRUE(p.booAlta);
        EXPECT_EQ(p.strNif, kDiego);
        EXPECT_EQ(p.lngEjercicio, 0);
        p.CboEjercicio().SetText(QStringLiteral("2012"));
        p.CboPeriodo().SetText(QStringLiteral("SEGUNDO TRIMESTRE"));
        p.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).PerformClick();
    });
    usuario.ThenWindow<F_DECLARACION>(QStringLiteral("F_DECLARACION"), [&](F_DECLARACION& d) {
        // Read while the declaration window is open: the list must have moved to the new
        // declaration before opening it, not after it closes.
        seleccionada = Seleccionada();
        const vb::CollectionPtr declaracion = d.colDatos->ItemCollection(QStringLiteral("DECLARACION"));
        clave = QStringLiteral("%1|%2|%3")
                    .arg(vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO"))))
                    .arg(declaracion->ItemText(QStringLiteral("COD_PERIODO")))
                    .arg(vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA"))));
        // Tries to close and use the waiting list: Unload must refuse, the frame must be disabled,
        // and the click on delete must ask nothing, as the message count shows later.
        cerrada = lista->Unload();
        habilitada = lista->Ctl(QStringLiteral("Fra"), 0).Get(QStringLiteral("Enabled")).toBool();
        lista->cmd(2).PerformClick();
        // Closing the declaration window ends the list's wait, after which the list reloads and
        // its frame is enabled again.
        d.Unload();
    });
    Pulsar(0);
    EXPECT_EQ(usuario.Shown(), QStringList({"F_PERIODO", "F_DECLARACION"}));
    EXPECT_EQ(seleccionada, QStringLiteral("2012|2T|1"));
    EXPECT_EQ(clave, QStringLiteral("2012|2T|1"));
    // While the declaration form was open the list could not be closed nor used.
    EXPECT_FALSE(cerrada);
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(lista->IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);
    // Afterwards: reloaded on the declaration the form left, the current one.
    EXPECT_EQ(Seleccionada(), QStringLiteral("2012|2T|1"));
    EXPECT_EQ(SecuenciaActual(), 1);
    EXPECT_EQ(lista->colDatos->ItemCollection(QStringLiteral("DECLARACION"))->ItemText(QStringLiteral("COD_PERIODO")),
              QStringLiteral("2T"));
    EXPECT_EQ(Filas().size(), 5);
    EXPECT_TRUE(lista->Ctl(QStringLiteral("Fra"), 0).Get(QStringLiteral("Enabled")).toBool());
}

TEST_F(ListaDeclaraciones, NewCancelledReloadsTheListAndOpensNothing)
{
    Abrir();
    // Written after the list was loaded, so a count of 5 afterwards shows that cancelling reloads
    // it.
    Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES (?, 2011, "
                            "'2T', 1)"),
             {kDiego});
    testing_support::DialogDriver usuario;
    usuario.Then<F_PERIODO>(QStringLiteral("F_PERIODO"), [](F_PERIODO& p) {
        p.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
    });
    Pulsar(0);
    EXPECT_EQ(usuario.Shown(), QStringList({"F_PERIODO"}));
    EXPECT_EQ(Lista().lngNumRegistros(), 5);
    // Four declarations from SetUp and the one inserted above: the cancelled dialog stored
    // nothing.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ?"), {kDiego}), 5);
}

TEST_F(ListaDeclaraciones, ADoubleClickOpensTheSelectedDeclaration)
{
    Abrir();
    Seleccionar(2012, QStringLiteral("1T"), 5);
    QString clave;
    testing_support::DialogDriver usuario;
    usuario.ThenWindow<F_DECLARACION>(QStringLiteral("F_DECLARACION"), [&](F_DECLARACION& d) {
        const vb::CollectionPtr declaracion = d.colDatos->ItemCollection(QStringLiteral("DECLARACION"));
        clave = declaracion->ItemText(QStringLiteral("COD_PERIODO")) + QLatin1Char('|') +
                declaracion->ItemText(QStringLiteral("SECUENCIA"));
        // Compared by pointer: the declaration window works on the list's own declarant
        // collection, not on a copy with equal contents.
        EXPECT_EQ(d.colDatos->ItemCollection(QStringLiteral("DECLARANTE")),
                  lista->colDatos->ItemCollection(QStringLiteral("DECLARANTE")));
        d.Unload();
    });
    // Emits the list's signal directly, so the test needs no mouse position over a row.
    emit Lista().DblClick();
    QApplication::processEvents();
    EXPECT_EQ(clave, QStringLiteral("1T|5"));
    EXPECT_EQ(Seleccionada(), QStringLiteral("2012|1T|5"));
    EXPECT_EQ(SecuenciaActual(), 5);
}

TEST_F(ListaDeclaraciones, ExitHandsTheDeclarantAndTheFilterBackToTheMainWindow)
{
    MdiFalsa mdi;
    // Loaded before the list, because the lists take the first loaded form as the main window.
    mdi.Load();
    // Takes the lock that the declarants list would hold on the way here; the test opens the
    // declarations list without passing through it.
    ASSERT_TRUE(g.objGestorRed->booBloquear(QStringLiteral("DECLARANTE"), kDiego));
    Abrir();
    Pulsar(5);
    EXPECT_FALSE(lista->IsLoaded());
    ASSERT_EQ(mdi.declarantes, 1);
    EXPECT_EQ(mdi.datos->ItemText(QStringLiteral("NIF")), kDiego);
    EXPECT_EQ(mdi.acotacion, acotacion);
    EXPECT_FALSE(mdi.nuevo);
    EXPECT_TRUE(mdi.seleccionar);
    // The declarants list that opens again releases the lock, not this one.
    EXPECT_EQ(Bloqueos(), QStringList({"DECLARANTE|" + kDiego}));
}

TEST_F(ListaDeclaraciones, TheRoundTripThroughTheMainWindowKeepsTheFilterAndTheLockWhileOpen)
{
    // The real factory lets the main window open real lists. Instalar returns the one before,
    // which is put back once the block below has destroyed the main window.
    auto anterior = DEKOR_2012_Inicio::IListasDeclaracion::Instalar(
        std::make_shared<DEKOR_2012_Listas_Formularios::ListasDeclaracion>());
    // The argument is a null pointer that only carries the window's type. The lambda returns the
    // loaded window of that type, activated and with its events run, or null if there is none.
    const auto abierta = [](auto* tipo) {
        using T = std::remove_pointer_t<decltype(tipo)>;
        T* encontrada = nullptr;
        for (forms::Form* f : forms::Form::Forms())
            if (auto* l = dynamic_cast<T*>(f); l && l->IsLoaded())
                encontrada = l;
        if (encontrada) {
            encontrada->Window()->activateWindow();
            QApplication::processEvents();
        }
        return encontrada;
    };
    {
        DEKOR_2012_Inicio::Mdi mdi;
        mdi.Load();
        auto vacio = vb::Collection::New();
        vacio->Add(QString(), QStringLiteral("NIF"));
        mdi.ListaDeclarantes(vacio, nullptr);
        F_DECLARANTE_LISTA* declarantes = abierta(static_cast<F_DECLARANTE_LISTA*>(nullptr));
        ASSERT_TRUE(declarantes);
        for (const auto& [caja, letra] : {std::pair{0, "B"}, std::pair{1, "D"}}) {
            forms::ComboBox& c = declarantes->cbo(caja);
            for (int i = 0; i < c.ListCount(); ++i)
                if (c.List(i) == QLatin1String(letra))
                    c.SetListIndex(i);
        }
        QApplication::processEvents();
        // The upper limit is the letter after the one chosen: "Diego" sorts after 'D', so a limit
        // of 'D' would leave him out, while 'E' keeps him in.
        ASSERT_EQ(declarantes->grdDeclarantes().strSQLWhere(),
                  QStringLiteral("NOMBRE_DESDE>='B' AND NOMBRE_HASTA<='E'"));
        vb::CollectionPtr s = vb::Collection::New();
        declarantes->grdDeclarantes().InicializarColeccionSeleccion(*s);
        declarantes->grdDeclarantes().ModificarCampoElementoSel(*s, QStringLiteral("C010_NIF"), kDiego);
        declarantes->grdDeclarantes().Posicionar(s);
        declarantes->cmd(3).PerformClick();
        QApplication::processEvents();

        F_DECLARACION_LISTA* declaraciones = abierta(static_cast<F_DECLARACION_LISTA*>(nullptr));
        ASSERT_TRUE(declaraciones);
        // The declarants list closes when it opens the declarations, so its old pointer must not
        // be used again. The lock it took stays in place.
        EXPECT_FALSE(abierta(static_cast<F_DECLARANTE_LISTA*>(nullptr)));
        EXPECT_EQ(declaraciones->strNif, kDiego);
        EXPECT_EQ(declaraciones->grdDeclaraciones().lngNumRegistros(), 4);
        EXPECT_EQ(Bloqueos(), QStringList({"DECLARANTE|" + kDiego}));
        declaraciones->cmd(5).PerformClick();
        QApplication::processEvents();

        // Looked up again, because the main window opens a new declarants list on return; it must
        // show the same letters, condition and selected declarant.
        declarantes = abierta(static_cast<F_DECLARANTE_LISTA*>(nullptr));
        ASSERT_TRUE(declarantes);
        EXPECT_EQ(declarantes->cbo(0).Text(), QStringLiteral("B"));
        EXPECT_EQ(declarantes->cbo(1).Text(), QStringLiteral("D"));
        EXPECT_EQ(declarantes->grdDeclarantes().strSQLWhere(),
                  QStringLiteral("NOMBRE_DESDE>='B' AND NOMBRE_HASTA<='E'"));
        EXPECT_EQ(declarantes->grdDeclarantes().colElementoSeleccionado()->ItemText(QStringLiteral("C010_NIF")),
                  kDiego);
        EXPECT_TRUE(Bloqueos().isEmpty());

        // Closed by the frame, the declarations list releases the lock itself.
        declarantes->cmd(3).PerformClick();
        QApplication::processEvents();
        declaraciones = abierta(static_cast<F_DECLARACION_LISTA*>(nullptr));
        ASSERT_TRUE(declaraciones);
        EXPECT_EQ(Bloqueos(), QStringList({"DECLARANTE|" + kDiego}));
        // Closes the window directly instead of pressing the exit button. No declarants list opens
        // to release the lock, so this one has to do it.
        EXPECT_TRUE(declaraciones->Unload());
        QApplication::processEvents();
        EXPECT_TRUE(Bloqueos().isEmpty());
        EXPECT_FALSE(abierta(static_cast<F_DECLARANTE_LISTA*>(nullptr)));
    }
    DEKOR_2012_Inicio::IListasDeclaracion::Instalar(anterior);
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
} // namespace declaraciones_tests

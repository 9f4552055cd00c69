// The declarants list on the program's globals, a fresh user database and a network file shared with
// another running copy (the helper inicio_network_copy): the window's table, the name filter, the
// record locks of Edit, Delete and Declarations, the wait for the declarant's editor, the change of
// NIF, the way in from the main window and the attached-documents menu.
#include "Comun/Formularios/ctlTextBox.h"
#include "DEKOR_2012/Listas/Formularios/ListasFixture.h"
#include "EntradaDatos/F_DECLARANTE.h"
#include "EntradaDatos/F_RD349.h"
#include "Inicio/IDocumentosAdjuntos.h"
#include "Inicio/IEntradaDatos.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/IListasMdi.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/IVisor.h"
#include "Inicio/Mdi.h"
#include "Inicio/clsGestorRed.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"
#include "Listas/Formularios/F_NIF.h"
#include "Listas/Formularios/ListasDeclaracion.h"
#include "Listas/ListFilters.h"
#include "forms/Controls.h"
#include "forms/ListView.h"
#include "forms/QtMessageService.h"
#include "support/Activation.h"
#include "support/DialogDriver.h"
#include "support/DrawnDisabled.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "support/VentanaPrincipalMostrada.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace declarantes_tests {
namespace {

using DEKOR_2012_Listas_Formularios::F_DECLARANTE_LISTA;
using DEKOR_2012_Listas_Formularios::F_NIF;
using listas_tests::MdiFalsa;
using network_tests::RunningCopy;

// The four declarants that the list fixture creates. Their names begin with A, b, D and E, so no
// name begins with C: a lower bound of C shows the same first row as a lower bound of D, and the
// lower-case "beatriz" tells whether sorting and filtering heed case.
const QString kAna = QStringLiteral("11111111H");
const QString kBeatriz = QStringLiteral("22222222J");
const QString kDiego = QStringLiteral("33333333P");
const QString kEva = QStringLiteral("44444444A");
// The fixture's declarants do not include this NIF. The attached-documents fixture adds it to
// PERSONAS and makes it Diego's representative.
const QString kRepresentante = QStringLiteral("55555555K");
// Both the caption of the window and the title expected on the message boxes that the list shows
// for itself.
const QString kTitulo = QStringLiteral("Lista de declarantes");

TEST(F_DECLARANTE_LISTA_Tabla, TheWindowIsBuiltFromItsTable)
{
    // The form is constructed but not loaded, so these are the values it has before a caller sets
    // its variables. The filter collection must already exist and be empty, not null.
    F_DECLARANTE_LISTA f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_DECLARANTE_LISTA::Controles));
    EXPECT_FALSE(f.FindControl(QStringLiteral("cmd"), 6));
    EXPECT_EQ(f.ControlArray(QStringLiteral("mnuDAdjuntos")).size(), 3);
    EXPECT_EQ(f.strIdioma, QStringLiteral("C"));
    EXPECT_FALSE(f.booNUEVO);
    EXPECT_TRUE(f.colAcotacion && f.colAcotacion->IsEmpty());
}

// The bounds of the name filter, every code of the letters table against Python's cp1252 codec.
TEST(FiltroNombres, TheUpperBoundIsTheNextCharacterOfWindows1252)
{
    // Z is left out because it has no upper bound, as the last check shows. Ñ is there because its
    // next character depends on the code page and not on the alphabet.
    const QStringList letras = {"A", "B", "D", "M", "N", "Ñ", "Y"};
    QProcess py;
    py.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"), QStringLiteral("import sys\nfor l in sys.stdin.read().split():\n"
                                              "    print(bytes([l.encode('cp1252')[0] + 1]).decode('cp1252'))\n")});
    ASSERT_TRUE(py.waitForStarted(30000));
    py.write(letras.join(QLatin1Char('\n')).toUtf8());
    // The script reads its input to the end before it prints anything. Without the closed channel
    // it would go on waiting and the wait below would run out its 30 seconds.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList esperados =
        QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // This has to stop the test, since the loop reads both lists with the same index. It also
    // catches a script that failed and printed fewer lines.
    ASSERT_EQ(esperados.size(), letras.size());
    for (int i = 0; i < letras.size(); ++i) {
        // The upper bound is the character after the chosen letter, so that longer names still
        // fall under it: for D it is E, and "Diego" is above "D" but below "E". The lower bound is
        // the letter itself.
        EXPECT_EQ(DEKOR_2012_Listas::NameBound(QStringLiteral("NOMBRE_HASTA"), letras[i]), esperados[i]) << i;
        EXPECT_EQ(DEKOR_2012_Listas::NameBound(QStringLiteral("NOMBRE_DESDE"), letras[i]), letras[i]);
    }
    // Ñ is sixth in the list, code 0xD1 in Windows-1252, and 0xD2 is Ò. Fixing the value here
    // keeps the test from passing when Python and the program agree on a wrong character.
    EXPECT_EQ(esperados[5], QStringLiteral("Ò"));
    EXPECT_EQ(DEKOR_2012_Listas::NameBound(QStringLiteral("NOMBRE_HASTA"), QStringLiteral("Z")), QString());
}

// What the attached documents receive, one line per member: "AsignarNIF(value,repre)".
class DocumentoGrabado : public DEKOR_2012_Inicio::IDocumentoAdjunto {
public:
    // Keeps a reference to the factory's list and not a list of its own. The record therefore
    // outlives the document, but the list must outlive the document too.
    explicit DocumentoGrabado(QStringList& llamadas) : m_llamadas(llamadas) {}
    void AsignarNIF(const QString& v, bool r) override { Anotar("AsignarNIF", v, r); }
    void AsignarNombre(const QString& v, bool r) override { Anotar("AsignarNombre", v, r); }
    void AsignarDomicilio(const QString& v, bool r) override { Anotar("AsignarDomicilio", v, r); }
    void AsignarNumero(const QString& v, bool r) override { Anotar("AsignarNumero", v, r); }
    void AsignarPiso(const QString& v, bool r) override { Anotar("AsignarPiso", v, r); }
    void AsignarEscalera(const QString& v, bool r) override { Anotar("AsignarEscalera", v, r); }
    void AsignarPuerta(const QString& v, bool r) override { Anotar("AsignarPuerta", v, r); }
    void AsignarCPO(const QString& v, bool r) override { Anotar("AsignarCPO", v, r); }
    void AsignarMunicipio(const QString& v, bool r) override { Anotar("AsignarMunicipio", v, r); }
    void AsignarProvincia(const QString& v, bool r) override { Anotar("AsignarProvincia", v, r); }
    void AsignarTelefono(const QString& v, bool r) override { Anotar("AsignarTelefono", v, r); }
    void AsignarEmail(const QString& v, bool r) override { Anotar("AsignarEmail", v, r); }
    // The two paths are recorded as "name=value", unlike the method calls, and land in the same
    // list, so their place among the other calls is checked as well.
    void setStrBDZuvozazaZazaz(const QString& v) override { m_llamadas << QStringLiteral("strBDZuvozazaZazaz=") + v; }
    void setStrBDEscrituraQJ(const QString& v) override { m_llamadas << QStringLiteral("strBDEscrituraQJ=") + v; }
    void MostrarRectificacion(QString& i, const QString& m, bool p) override
    {
        Mostrar("MostrarRectificacion", i, m, p);
    }
    void MostrarRequerimiento(QString& i, const QString& m, bool p) override
    {
        Mostrar("MostrarRequerimiento", i, m, p);
    }
    void MostrarRecurso(QString& i, const QString& m, bool p) override { Mostrar("MostrarRecurso", i, m, p); }

private:
    void Anotar(const char* miembro, const QString& v, bool r)
    {
        // The three values are filled in by one arg call, so a percent sign inside a value is not
        // taken for a placeholder. For Diego's NIF with the flag off the line is
        // "AsignarNIF(33333333P,0)".
        m_llamadas << QStringLiteral("%1(%2,%3)").arg(QString::fromLatin1(miembro), v, r ? "1" : "0");
    }
    void Mostrar(const char* miembro, const QString& i, const QString& m, bool p)
    {
        // The first argument comes from a parameter the interface passes by non-const reference.
        // This recorder reads it and leaves it unchanged.
        m_llamadas << QStringLiteral("%1(%2,%3,%4)").arg(QString::fromLatin1(miembro), i, m, p ? "1" : "0");
    }
    QStringList& m_llamadas;
};

// Stands in for the attached-documents library. It notes the type requested and then hands its own
// list to the new document, so creation, values, paths and the final show call read as one
// sequence.
class DocumentosGrabados : public DEKOR_2012_Inicio::IDocumentosAdjuntos {
public:
    std::unique_ptr<DEKOR_2012_Inicio::IDocumentoAdjunto> Crear(DEKOR_2012_Inicio::TipoDocumentoAdjunto t) override
    {
        llamadas << QStringLiteral("Crear(%1)").arg(static_cast<int>(t));
        return std::make_unique<DocumentoGrabado>(llamadas);
    }
    // Open to the tests, which compare it whole and clear it between documents. The documents
    // write into it by reference, so the factory must live as long as they do.
    QStringList llamadas;
};

// Prepares four declarants with two declarations each, but no window: a test calls Abrir when its
// own data, locks and expectations are ready. The helpers then drive the list through its combos,
// buttons and paged grid and read back what it shows.
class ListaDeclarantes : public listas_tests::ListasFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp would return from that function alone. The wrapper
        // ends this one too, so no declarants are inserted into a database that may not be ready.
        ASSERT_NO_FATAL_FAILURE(ListasFixture::SetUp());
        for (const auto& [nif, nombre] : {std::pair{kAna, "Ana"}, std::pair{kBeatriz, "beatriz"},
                                          std::pair{kDiego, "Diego"}, std::pair{kEva, "Eva"}})
            DeclaranteConDeclaraciones(nif, QString::fromUtf8(nombre), {{2012, "1T"}, {2013, "0A"}});
    }
    void TearDown() override
    {
        // The form is destroyed first, while what the base fixture set up for it is still in
        // place.
        lista.reset();
        ListasFixture::TearDown();
    }

    // Creates the list, lets `preparar` set its variables, shows and activates it.
    F_DECLARANTE_LISTA& Abrir(const std::function<void(F_DECLARANTE_LISTA&)>& preparar = {})
    {
        // The variables are set between construction and Show because loading reads them: the
        // tests pass the filter, the NIF to stand on, the language and the new-declarant flag this
        // way. Setting them afterwards would miss the load.
        lista = std::make_unique<F_DECLARANTE_LISTA>();
        if (preparar)
            preparar(*lista);
        lista->Show();
        Activar();
        return *lista;
    }
    void Activar()
    {
        EXPECT_TRUE(testing_support::ActivateAsAClick(lista->Window()));
    }
    DEKOR_2012_ListaPaginada::ctrlLista& Lista() const { return lista->grdDeclarantes(); }
    // The declarants list that the main window opened, while it is loaded.
    static F_DECLARANTE_LISTA* Abierta()
    {
        // The type alone is not enough, since a form that was closed must not count as open. After
        // the list's close button this gives null, which the main-window test relies on.
        for (forms::Form* f : forms::Form::Forms())
            if (auto* l = dynamic_cast<F_DECLARANTE_LISTA*>(f); l && l->IsLoaded())
                return l;
        return nullptr;
    }
    // The rows shown, as "NIF|name".
    QStringList Filas() const
    {
        QStringList filas;
        // Both cells are trimmed, so padding in the stored values does not disturb the comparison.
        // Diego's row reads "33333333P|Diego".
        for (forms::ListItem* item : Lista().lsvLista().Items().All())
            filas << item->Text().trimmed() + QLatin1Char('|') + item->SubItems(1).trimmed();
        return filas;
    }
    QString Seleccionado() const
    {
        // With no collection, or an empty one, the answer is an empty string, so a test sees a
        // plain mismatch and not an error for a missing item.
        const vb::CollectionPtr& s = Lista().colElementoSeleccionado();
        return s && !s->IsEmpty() ? s->ItemText(QStringLiteral("C010_NIF")) : QString();
    }
    void Seleccionar(const QString& nif)
    {
        // The list itself gives the key collection its shape, then the NIF is put in and the list
        // is asked to move there. The final ASSERT leaves this helper alone: the failure is
        // recorded, but the calling test goes on.
        vb::CollectionPtr s = vb::Collection::New();
        Lista().InicializarColeccionSeleccion(*s);
        Lista().ModificarCampoElementoSel(*s, QStringLiteral("C010_NIF"), nif);
        Lista().Posicionar(s);
        ASSERT_EQ(Seleccionado(), nif);
    }
    // Chooses the entry of that text in the box, as the user does.
    void Elegir(int caja, const QString& texto)
    {
        forms::ComboBox& c = lista->cbo(caja);
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == texto) {
                // Setting the index is what makes the form react as to a choice. Events are then
                // processed so that anything the change has queued is done before the test looks
                // at the rows.
                c.SetListIndex(i);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    }
    // The buttons by index, as the tests use them: 0 new, 1 edit, 2 delete, 3 declarations, 4
    // close, 5 change of NIF. Expected boxes and dialog steps must be registered before the call,
    // since the click itself brings them up.
    void Pulsar(int boton)
    {
        lista->cmd(boton).PerformClick();
        QApplication::processEvents();
    }

    // Null until Abrir. It keeps the form object after its window has closed, which lets the tests
    // ask IsLoaded afterwards.
    std::unique_ptr<F_DECLARANTE_LISTA> lista;
};

// The record count is named from the load on, before the window is first active: it never reads the
// list's own "Núm. Registros:" first and then "Declarantes:".
TEST_F(ListaDeclarantes, TheCountIsNamedBeforeTheWindowIsActive)
{
    lista = std::make_unique<F_DECLARANTE_LISTA>();
    // Load without Show or activation, so a name set only by the activation handler would be
    // caught here.
    lista->Load();
    EXPECT_EQ(Lista().strNumRegistros(), QStringLiteral("Declarantes:"));
}

TEST_F(ListaDeclarantes, LoadsSortedByNameWithCaptionsAndTheLettersInBothBoxes)
{
    Abrir();
    EXPECT_EQ(lista->Caption(), kTitulo);
    EXPECT_EQ(lista->cmd(0).Caption(), QStringLiteral("&Nuevo"));
    EXPECT_EQ(lista->CtlAs<forms::Menu>(QStringLiteral("mnuDAdjuntos"), 3).Caption(),
              QStringLiteral("&Recurso de reposición"));
    // A case-sensitive order would put "beatriz" after "Eva"; the list must place it between Ana
    // and Diego.
    EXPECT_EQ(Filas(), QStringList({kAna + "|Ana", kBeatriz + "|beatriz", kDiego + "|Diego", kEva + "|Eva"}));
    EXPECT_EQ(Lista().strSQLWhere(), QString());
    EXPECT_EQ(Lista().strNumRegistros(), QStringLiteral("Declarantes:"));
    for (int caja : {0, 1}) {
        forms::ComboBox& c = lista->cbo(caja);
        // The all-names entry at index 0 and 27 letters, the 26 of the Latin alphabet and Ñ. N is
        // the fourteenth letter and so has index 14, Ñ follows it at 15, and Z closes the list at
        // 27.
        ASSERT_EQ(c.ListCount(), 28);
        EXPECT_EQ(c.Text(), QStringLiteral("(Todos)"));
        EXPECT_EQ(c.List(14), QStringLiteral("N"));
        EXPECT_EQ(c.List(15), QStringLiteral("Ñ"));
        EXPECT_EQ(c.List(27), QStringLiteral("Z"));
    }
    // No attached-documents library: its items are disabled.
    EXPECT_FALSE(lista->CtlAs<forms::Menu>(QStringLiteral("mnuDAdjuntos"), 1).Enabled());
    // The order is set at each load, not written to the INI file.
    EXPECT_FALSE(QFileInfo::exists(place.program + QStringLiteral("/DEKOR_2012.INI")));
}

// Closing the list while its search dialog waits: the window stays until the search handler has
// returned, the dialog goes, then the window closes.
TEST_F(ListaDeclarantes, ClosingWithTheSearchDialogOpenEndsTheSearchFirstThenCloses)
{
    Abrir();
    // The helper closes the window while the search dialog is up and notes what it saw: that the
    // dialog was there, and that the form was still loaded just after the close. The checks after
    // it look at the state once the search has ended.
    const listas_tests::CierreDuranteBusqueda visto = listas_tests::CerrarDuranteBusqueda(*lista, Lista());
    EXPECT_TRUE(visto.dialogo);
    EXPECT_TRUE(visto.cargadaTrasCerrar);
    EXPECT_FALSE(Lista().Buscador());
    EXPECT_FALSE(lista->IsLoaded());
    for (forms::Form* f : forms::Form::Forms())
        EXPECT_FALSE(f->IsLoaded() && dynamic_cast<DEKOR_2012_ListaPaginada::frmListaBuscar*>(f));
}

TEST_F(ListaDeclarantes, TheNameFilterNarrowsTheListBetweenTheChosenLetters)
{
    Abrir();
    Elegir(0, QStringLiteral("B"));
    Elegir(1, QStringLiteral("D"));
    // The box shows D but the condition uses the next letter. "Diego" is not greater than "E" and
    // stays, "Eva" is greater and goes, and "Ana" falls below the lower bound.
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>='B' AND NOMBRE_HASTA<='E'"));
    EXPECT_EQ(Filas(), QStringList({kBeatriz + "|beatriz", kDiego + "|Diego"}));
    // Choosing the lower bound again moves it last.
    Elegir(0, QStringLiteral("C"));
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_HASTA<='E' AND NOMBRE_DESDE>='C'"));
    EXPECT_EQ(Filas(), QStringList({kDiego + "|Diego"}));
    // Upper Z adds nothing.
    Elegir(1, QStringLiteral("Z"));
    // Z must also take away the bound that D had left in force, not just add none of its own. That
    // is why Eva is listed again.
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>='C'"));
    EXPECT_EQ(Filas(), QStringList({kDiego + "|Diego", kEva + "|Eva"}));
    // Upper Ñ: every name up to those that begin with Ñ.
    Elegir(1, QStringLiteral("Ñ"));
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>='C' AND NOMBRE_HASTA<='Ò'"));
    // The all-names entry where a bound was in force removes it and reloads.
    Elegir(0, QStringLiteral("(Todos)"));
    Elegir(1, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().strSQLWhere(), QString());
    EXPECT_EQ(Filas().size(), 4);
    EXPECT_TRUE(lista->colAcotacion->IsEmpty());
    EXPECT_EQ(cajas.Count(), 0);
}

// Tells a reload from no reload by adding a declarant behind the list's back: the count stays at 4
// until the list reads the table again, and becomes 5 when it does.
TEST_F(ListaDeclarantes, TheAllNamesEntryWhereNoBoundIsInForceDoesNotReload)
{
    Abrir();
    Seleccionar(kDiego);
    DeclaranteConDeclaraciones(QStringLiteral("66666666Q"), QStringLiteral("Carla"), {});
    // The box already stands on the all-names entry. Clearing the index first makes the next
    // choice a real change, so the handler has something to decide.
    lista->cbo(1).SetListIndex(-1);
    Elegir(1, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().lngNumRegistros(), 4);
    EXPECT_EQ(Seleccionado(), kDiego);
    // Where the bound is in force it reloads, and the list stays on the declarant it was on.
    Elegir(0, QStringLiteral("A"));
    Elegir(0, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().lngNumRegistros(), 5);
    EXPECT_EQ(Seleccionado(), kDiego);
}

TEST_F(ListaDeclarantes, ACodeWithAQuoteListsWithoutError)
{
    // The four quotes are an SQL literal for a single quote character. The row has to be in the
    // table before the list opens, because the letters are loaded into the boxes with it.
    Ejecutar(QStringLiteral("INSERT INTO [ABECEDARIO] ([CODIGO]) VALUES ('''')"));
    Abrir();
    Elegir(0, QStringLiteral("'"));
    // The quote is doubled inside the condition, giving a valid literal of one quote. All four
    // names sort after that character, so every row stays, and no error box may have been shown.
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>=''''"));
    EXPECT_EQ(Filas().size(), 4);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ListaDeclarantes, AFilterHandedInIsInForceShownAndTheListIsOnTheDeclarant)
{
    auto acotacion = vb::Collection::New();
    // An entry holds the chosen letter, the field and the operator, and is stored under the
    // field's name. The letter is kept as chosen: D goes in here, and it becomes E only when the
    // condition is built.
    acotacion->Add(vb::ToVariant(DEKOR_2012_Listas::FilterEntry(QStringLiteral("B"), QStringLiteral("NOMBRE_DESDE"),
                                                                QStringLiteral(">="))),
                   QStringLiteral("NOMBRE_DESDE"));
    acotacion->Add(vb::ToVariant(DEKOR_2012_Listas::FilterEntry(QStringLiteral("D"), QStringLiteral("NOMBRE_HASTA"),
                                                                QStringLiteral("<="))),
                   QStringLiteral("NOMBRE_HASTA"));
    Abrir([&](F_DECLARANTE_LISTA& f) {
        f.colAcotacion = acotacion;
        f.strNif = kDiego;
    });
    EXPECT_EQ(lista->cbo(0).Text(), QStringLiteral("B"));
    EXPECT_EQ(lista->cbo(1).Text(), QStringLiteral("D"));
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>='B' AND NOMBRE_HASTA<='E'"));
    EXPECT_EQ(Filas(), QStringList({kBeatriz + "|beatriz", kDiego + "|Diego"}));
    EXPECT_EQ(Seleccionado(), kDiego);
    // The same collection object must still be in use, not an equal copy, so that the caller's
    // filter and the list's remain one.
    EXPECT_EQ(lista->colAcotacion, acotacion);
    // The restored bounds count as in force.
    Elegir(1, QStringLiteral("(Todos)"));
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>='B'"));
}

TEST_F(ListaDeclarantes, ADeclarantLockedByAnotherCopyIsNeitherEditedDeletedNorOpened)
{
    // The other copy runs against the same place and keeps its lock until the test ends. Lock
    // answers with a text that begins with "true" when the lock was obtained, and without it the
    // refusals below would prove nothing.
    RunningCopy otra(place);
    otra.Start();
    ASSERT_TRUE(otra.Lock(QStringLiteral("DECLARANTE"), kDiego).startsWith(QLatin1String("true")));
    Abrir();
    for (int boton : {1, 2, 3}) {
        SCOPED_TRACE(boton);
        Seleccionar(kDiego);
        // The selection and the expected box are set anew for each button, and the recorder is
        // cleared at the end of the round, so a box missed by one button cannot be covered by
        // another's.
        cajas.Expect(Mensaje("PAN", 19), vb::vbOK, kTitulo);
        Pulsar(boton);
        cajas.VerifyAllShown();
        EXPECT_TRUE(lista->IsLoaded());
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?"), {kDiego}), 1);
        EXPECT_EQ(Filas().size(), 4);
        cajas.Clear();
    }
    // After three refusals the one lock left is the other copy's: the list has neither added a
    // lock nor removed the one it ran into.
    EXPECT_EQ(Bloqueos(), QStringList({"DECLARANTE|" + kDiego}));
}

TEST_F(ListaDeclarantes, ADeclarantDeletedMeanwhileIsReportedAndTheListReloaded)
{
    // Counts the requests to open the declarations list. It must stay at zero, since the third
    // button meets a declarant that no longer exists.
    MdiFalsa mdi;
    mdi.Load();
    Abrir();
    // Each button gets a declarant of its own because each round removes one from the table.
    for (const auto& [boton, nif] : {std::pair{1, kAna}, std::pair{2, kBeatriz}, std::pair{3, kDiego}}) {
        SCOPED_TRACE(boton);
        Seleccionar(nif);
        // Deleted after it was selected, so the list still shows a row whose record has gone when
        // the button is pressed. The box reports it and the reload drops the row.
        Ejecutar(QStringLiteral("DELETE FROM [DECLARANTES] WHERE [NIF] = ?"), {nif});
        cajas.Expect(Mensaje("PAN", 17), vb::vbOK, kTitulo);
        Pulsar(boton);
        cajas.VerifyAllShown();
        EXPECT_FALSE(Filas().join(QLatin1Char(' ')).contains(nif));
        cajas.Clear();
    }
    EXPECT_TRUE(lista->IsLoaded());
    EXPECT_EQ(mdi.declaraciones, 0);
    EXPECT_TRUE(Bloqueos().isEmpty());
}

TEST_F(ListaDeclarantes, DeleteDeclinedReleasesTheLockAndAcceptedDeletesTheDeclarantAndItsDeclarations)
{
    Abrir();
    Seleccionar(kDiego);
    // Two passes over the same declarant: No must leave the record, its two declarations and the
    // row as they were and free the lock, and Yes then removes them all. The freed lock is what
    // lets the second pass start afresh.
    cajas.Expect(Mensaje("PAN", 2), vb::vbNo, Mensaje("PAN", 31));
    Pulsar(2);
    cajas.VerifyAllShown();
    // The mask 0x70 keeps the icon bits of a message-box style. vbQuestion is 32, or 0x20, so the
    // buttons and the default button do not affect the comparison.
    EXPECT_EQ(cajas.Last().style & 0x70, vb::vbQuestion);
    EXPECT_TRUE(Bloqueos().isEmpty());
    EXPECT_EQ(Filas().size(), 4);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ?"), {kDiego}), 2);

    cajas.Expect(Mensaje("PAN", 2), vb::vbYes, Mensaje("PAN", 31));
    Pulsar(2);
    cajas.VerifyAllShown();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?"), {kDiego}), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ?"), {kDiego}), 0);
    EXPECT_EQ(Filas(), QStringList({kAna + "|Ana", kBeatriz + "|beatriz", kEva + "|Eva"}));
    EXPECT_TRUE(Bloqueos().isEmpty());
}

// Escape on the delete question, answered by the windowed boxes the program shows, keeps the declarant.
TEST_F(ListaDeclarantes, EscapeOnTheDeleteQuestionKeepsTheDeclarant)
{
    Abrir();
    Seleccionar(kDiego);
    // Real boxes replace the recorder for this test, since a recorded answer would not exercise
    // the Escape key. The recorder is kept in hand and put back before the checks.
    std::unique_ptr<vb::MessageService> grabadora = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
    QString pregunta;
    QObject contexto;
    // The key press below does not return while the box is open, so the answer has to be arranged
    // beforehand. The timer fires once events are processed, which the box's own loop does, and
    // the context object cancels it if the test ends first.
    QTimer::singleShot(0, &contexto, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        pregunta = box->text();
        testing_support::KeyClick(box, Qt::Key_Escape);
    });
    QWidget* borrar = lista->cmd(2).Widget();
    borrar->setFocus();
    testing_support::KeyClick(borrar, Qt::Key_Space);
    QApplication::processEvents();
    vb::SetMessageService(std::move(grabadora));
    // The question names the declarant: its NIF and its name.
    EXPECT_EQ(pregunta, Mensaje("PAN", 2) + QStringLiteral("\r\n\r\n") + kDiego + QStringLiteral(" Diego"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?"), {kDiego}), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ?"), {kDiego}), 2);
    EXPECT_EQ(Filas().size(), 4);
    EXPECT_TRUE(Bloqueos().isEmpty());
}

TEST_F(ListaDeclarantes, DeclarationsLocksTheDeclarantHandsItOverWithTheFilterAndCloses)
{
    MdiFalsa mdi;
    mdi.Load();
    Abrir();
    Elegir(0, QStringLiteral("B"));
    Seleccionar(kDiego);
    // Taken before the click, because the list closes during it. The main window must receive this
    // same collection, so that the filter is still there on the way back.
    const vb::CollectionPtr acotacion = lista->colAcotacion;
    Pulsar(3);
    EXPECT_FALSE(lista->IsLoaded());
    ASSERT_EQ(mdi.declaraciones, 1);
    EXPECT_EQ(mdi.acotacion, acotacion);
    EXPECT_FALSE(mdi.seleccionar);
    ASSERT_TRUE(mdi.datos);
    EXPECT_EQ(mdi.datos->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF")), kDiego);
    EXPECT_EQ(mdi.datos->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NOM")),
              QStringLiteral("Diego"));
    const vb::CollectionPtr declaracion = mdi.datos->ItemCollection(QStringLiteral("DECLARACION"));
    // The declaration part is handed over with year 0 and a blank period: a declarant has been
    // chosen, but no declaration yet.
    EXPECT_EQ(vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO"))), 0);
    EXPECT_EQ(declaracion->ItemText(QStringLiteral("COD_PERIODO")).trimmed(), QString());
    // Closing the list does not release this lock. It goes on protecting the declarant while the
    // declarations list works on it.
    EXPECT_EQ(Bloqueos(), QStringList({"DECLARANTE|" + kDiego}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ListaDeclarantes, DeclarationsClosesTheListEvenWhenTheDeclarationsListCannotOpen)
{
    // No main window: the list is the first form.
    Abrir();
    Seleccionar(kEva);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Lista de declarantes"));
    Pulsar(3);
    cajas.VerifyAllShown();
    EXPECT_FALSE(lista->IsLoaded());
    // The lock taken for Eva stays even though no declarations list was opened, and the list
    // closes all the same.
    EXPECT_EQ(Bloqueos(), QStringList({"DECLARANTE|" + kEva}));
}

TEST_F(ListaDeclarantes, NewOpensTheEditorBeforeTheListIsShown)
{
    // Starts as true, the opposite of what is expected, so the test also fails if the editor never
    // opens and the step below never runs.
    bool visible = true;
    testing_support::DialogDriver usuario;
    // The step must be registered before Abrir, because with the new-declarant flag the editor
    // opens during that call. The step cancels the editor with its button 1, after which the list
    // appears.
    usuario.ThenWindow<DEKOR_2012_EntradaDatos::F_DECLARANTE>(
        QStringLiteral("F_DECLARANTE"), [&](DEKOR_2012_EntradaDatos::F_DECLARANTE& editor) {
            visible = lista->IsVisible();
            EXPECT_TRUE(editor.colDatos->ItemCollection(QStringLiteral("DECLARANTE")));
            editor.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
        });
    Abrir([](F_DECLARANTE_LISTA& f) { f.booNUEVO = true; });
    EXPECT_FALSE(visible);
    EXPECT_TRUE(lista->IsVisible());
    EXPECT_EQ(usuario.Shown(), QStringList({"F_DECLARANTE"}));
    EXPECT_TRUE(Bloqueos().isEmpty());
}

TEST_F(ListaDeclarantes, WhileTheEditorIsOpenTheListIsLockedAndItStaysAfterACancel)
{
    Abrir();
    Seleccionar(kDiego);
    // Added after the list has loaded, so that a reload would show 5 records. The count of 4 at
    // the end proves that a cancelled edit does not read the table again.
    DeclaranteConDeclaraciones(QStringLiteral("66666666Q"), QStringLiteral("Carla"), {});
    // Both start at the value that would fail, so a step that never runs cannot pass for a locked
    // list.
    bool cerrada = true, habilitada = true;
    QStringList bloqueos;
    testing_support::DialogDriver usuario;
    usuario.ThenWindow<DEKOR_2012_EntradaDatos::F_DECLARANTE>(
        QStringLiteral("F_DECLARANTE"), [&](DEKOR_2012_EntradaDatos::F_DECLARANTE& editor) {
            EXPECT_EQ(editor.txt(0).Text(), kDiego);
            bloqueos = Bloqueos();
            // With the editor open the list must refuse to unload, and its frame must be disabled.
            // The close button is then pressed as well, and the list has to be still loaded
            // afterwards.
            cerrada = lista->Unload();
            habilitada = lista->Ctl(QStringLiteral("Fra"), 0).Get(QStringLiteral("Enabled")).toBool();
            lista->cmd(4).PerformClick();
            editor.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
        });
    Pulsar(1);
    EXPECT_FALSE(cerrada);
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(lista->IsLoaded());
    EXPECT_EQ(bloqueos, QStringList({"DECLARANTE|" + kDiego}));
    // Cancelled: the lock is released and the list is not reloaded.
    EXPECT_TRUE(Bloqueos().isEmpty());
    EXPECT_EQ(Lista().lngNumRegistros(), 4);
    EXPECT_TRUE(lista->Ctl(QStringLiteral("Fra"), 0).Get(QStringLiteral("Enabled")).toBool());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ListaDeclarantes, EditAcceptedReloadsOnTheDeclarantAndKeepsTheChosenLetters)
{
    Abrir();
    Elegir(0, QStringLiteral("C"));
    Seleccionar(kDiego);
    // Any box is answered No and not left waiting. None is expected, as the count of zero after
    // the click confirms, but if the editor refuses the data the text of its last box goes into
    // the failure.
    cajas.AllowAny(vb::vbNo);
    testing_support::DialogDriver usuario;
    usuario.ThenWindow<DEKOR_2012_EntradaDatos::F_DECLARANTE>(
        QStringLiteral("F_DECLARANTE"), [&](DEKOR_2012_EntradaDatos::F_DECLARANTE& editor) {
            editor.txt(1).SetText(QStringLiteral("DIEZ ARANA JUAN"));
            editor.Opt(1).SetValue(true);
            editor.txt(27).SetText(QStringLiteral("944000000"));
            editor.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).PerformClick();
            QApplication::processEvents();
            // An editor that did not accept is unloaded here; otherwise the list would go on
            // waiting for it and the test would not end.
            if (editor.IsLoaded()) {
                ADD_FAILURE() << "the editor did not accept: "
                              << (cajas.Count() ? cajas.Last().text.toStdString() : std::string());
                editor.Unload();
            }
        });
    Pulsar(1);
    EXPECT_EQ(cajas.Count(), 0);
    // The new name still lies above the lower bound C, so the declarant remains in the filtered
    // list and can be selected again. It also stays ahead of Eva in the order.
    EXPECT_EQ(Filas(), QStringList({kDiego + "|DIEZ ARANA JUAN", kEva + "|Eva"}));
    EXPECT_EQ(Seleccionado(), kDiego);
    EXPECT_EQ(lista->cbo(0).Text(), QStringLiteral("C"));
    EXPECT_EQ(lista->cbo(1).Text(), QStringLiteral("(Todos)"));
    EXPECT_TRUE(Bloqueos().isEmpty());
}

TEST_F(ListaDeclarantes, ChangeNifReloadsOnTheNewNifAndKeepsTheCombos)
{
    Abrir();
    Elegir(0, QStringLiteral("C"));
    Seleccionar(kDiego);
    testing_support::DialogDriver usuario;
    usuario.Then<F_NIF>(QStringLiteral("F_NIF"), [](F_NIF& f) {
        // The NIF is typed in lower case with real key presses into the edit box, not assigned,
        // and must be stored in upper case. The accepting click is a mouse click for the same
        // reason.
        QLineEdit* caja = f.txt(0).Edit();
        caja->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        testing_support::KeyClicks(caja, QStringLiteral("y0000000z"));
        QTest::mouseClick(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).Button(), Qt::LeftButton);
    });
    Pulsar(5);
    EXPECT_EQ(usuario.Shown(), QStringList({"F_NIF"}));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = 'Y0000000Z'")), 1);
    EXPECT_EQ(Seleccionado(), QStringLiteral("Y0000000Z"));
    EXPECT_EQ(lista->cbo(0).Text(), QStringLiteral("C"));
    // The change touches the NIF and not the name, so Diego still passes the filter and the list
    // can stand on the row under its new key.
    EXPECT_EQ(Lista().strSQLWhere(), QStringLiteral("NOMBRE_DESDE>='C'"));
    // Shared access again: another copy can start.
    RunningCopy otra(place);
    EXPECT_FALSE(otra.Start().isEmpty());
}

TEST_F(ListaDeclarantes, ChangeNifWhileAnotherCopyRunsIsRefused)
{
    RunningCopy otra(place);
    // The other copy is merely running and holds no lock on Diego. That is enough for the refusal,
    // because the change of NIF needs the database to itself.
    otra.Start();
    Abrir();
    Seleccionar(kDiego);
    cajas.Expect(Mensaje("PAN", 9), vb::vbOK, kTitulo);
    Pulsar(5);
    cajas.VerifyAllShown();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?"), {kDiego}), 1);
}

TEST_F(ListaDeclarantes, TheMainWindowOpensTheListPositionedOnTheDeclarant)
{
    // Instalar returns the service that was there before, which is put back at the end. The main
    // window lives in the inner block and so is gone by then.
    auto anterior = DEKOR_2012_Inicio::IListasDeclaracion::Instalar(
        std::make_shared<DEKOR_2012_Listas_Formularios::ListasDeclaracion>());
    {
        DEKOR_2012_Inicio::Mdi mdi;
        auto declarante = vb::Collection::New();
        // The spaces around the NIF are deliberate: the list must take it trimmed into its own
        // variable, while the collection itself is handed on as the same object.
        declarante->Add(QStringLiteral(" ") + kEva + QStringLiteral(" "), QStringLiteral("NIF"));
        mdi.ListaDeclarantes(declarante, nullptr);
        F_DECLARANTE_LISTA* abierta = Abierta();
        ASSERT_TRUE(abierta);
        // The window is activated before the selected row is read, as it would be when the user
        // sees it.
        abierta->Window()->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(abierta->strNif, kEva);
        EXPECT_EQ(abierta->colDatos->ItemCollection(QStringLiteral("DECLARANTE")), declarante);
        EXPECT_EQ(abierta->grdDeclarantes().colElementoSeleccionado()->ItemText(QStringLiteral("C010_NIF")), kEva);
        abierta->cmd(4).PerformClick();
        QApplication::processEvents();
        EXPECT_FALSE(Abierta());
    }
    DEKOR_2012_Inicio::IListasDeclaracion::Instalar(anterior);
}

// The main window's services that its declarants menu needs, the real lists among them, while it
// lives; the earlier ones after.
class ServiciosDeLaVentanaPrincipal {
public:
    ServiciosDeLaVentanaPrincipal()
        : m_listas(DEKOR_2012_Inicio::IListasDeclaracion::Instalar(
              std::make_shared<DEKOR_2012_Listas_Formularios::ListasDeclaracion>())),
          m_entrada(DEKOR_2012_Inicio::IEntradaDatos::Instalar(nullptr)),
          m_pantalla(DEKOR_2012_Inicio::IPantallaInformacion::Instalar(nullptr))
    {
        // Runs after the initialisers have taken the earlier services out, so what it installs
        // cannot be saved by mistake as the state to go back to.
        DEKOR_2012_EntradaDatos::InstalarServiciosArranque();
    }
    ~ServiciosDeLaVentanaPrincipal()
    {
        // Put back in the reverse of the order in which they were taken.
        DEKOR_2012_Inicio::IPantallaInformacion::Instalar(m_pantalla);
        DEKOR_2012_Inicio::IEntradaDatos::Instalar(m_entrada);
        DEKOR_2012_Inicio::IListasDeclaracion::Instalar(m_listas);
    }

private:
    // The call inside decltype is not evaluated: it names the type that Instalar returns and
    // installs nothing. The order of these members is also the order in which the constructor
    // saves the services.
    decltype(DEKOR_2012_Inicio::IListasDeclaracion::Instalar(nullptr)) m_listas;
    decltype(DEKOR_2012_Inicio::IEntradaDatos::Instalar(nullptr)) m_entrada;
    decltype(DEKOR_2012_Inicio::IPantallaInformacion::Instalar(nullptr)) m_pantalla;
};

TEST_F(ListaDeclarantes, TheMainWindowsDeclarantsMenuOpensTheList)
{
    const ServiciosDeLaVentanaPrincipal servicios;
    {
        // The inner block destroys the main window before the services object restores the earlier
        // ones, so the window does not outlive the services it uses.
        DEKOR_2012_Inicio::Mdi mdi;
        mdi.Load();
        mdi.Menu(QStringLiteral("MnuDec"), 1).Action()->trigger();
        QApplication::processEvents();
        F_DECLARANTE_LISTA* abierta = Abierta();
        ASSERT_TRUE(abierta);
        // The menu entry must open the plain list. With the flag set the declarant's editor would
        // come up first.
        EXPECT_FALSE(abierta->booNUEVO);
        EXPECT_EQ(abierta->grdDeclarantes().lngNumRegistros(), 4);
        abierta->cmd(4).PerformClick();
        QApplication::processEvents();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// The language chosen in the main window's menu reaches the list already open at once: its captions
// are those of its screen definition in that language, and back again; the main window's too.
TEST_F(ListaDeclarantes, AnOpenListTakesTheLanguageChosenInTheMainWindowAtOnce)
{
    const ServiciosDeLaVentanaPrincipal servicios;
    // No information screen at the main window's first activation.
    DEKOR_2012_Inicio::IPantallaInformacion::Instalar(nullptr);
    {
        DEKOR_2012_Inicio::Mdi mdi;
        mdi.strIdioma(QStringLiteral("C"));
        mdi.Load();
        ASSERT_TRUE(testing_support::ShowMainWindow(mdi, QSize(1000, 740)));
        mdi.Menu(QStringLiteral("MnuDec"), 1).Action()->trigger();
        QApplication::processEvents();
        F_DECLARANTE_LISTA* abierta = Abierta();
        ASSERT_TRUE(abierta);
        // The name filter chosen, so that the change is seen to keep it.
        abierta->cbo(0).SetListIndex(1);
        const QString letra = abierta->cbo(0).Text();
        // Reads the captions from the controls at each call, so the same function serves before
        // and after a change. The order must match the two expected lists, and the main window's
        // own language menu is among the texts.
        const auto titulos = [&] {
            const auto columnas = abierta->grdDeclarantes().lsvLista().Columns().All();
            return QStringList{abierta->Caption(),
                               abierta->CtlAs<forms::Label>(QStringLiteral("lblTitulo"), 0).Caption(),
                               abierta->CtlAs<forms::Label>(QStringLiteral("Lbl"), 0).Caption(),
                               abierta->cmd(0).Caption(),
                               abierta->cmd(5).Caption(),
                               mdi.Menu(QStringLiteral("mnuIdioma")).Caption(),
                               columnas.size() > 1 ? columnas.at(1)->Text() : QString(),
                               abierta->cbo(0).List(0)};
        };
        const QStringList castellano{"Lista de declarantes",
                                     "Lista de declarantes",
                                     "Desde la letra",
                                     "&Nuevo",
                                     "Cambiar N&IF",
                                     "&Idioma",
                                     "Apellidos y nombre o razón social",
                                     "(Todos)"};
        const QStringList euskera{"Aitortzaileen zerrenda",
                                  "Aitortzaileen zerrenda",
                                  "Letra honetatik",
                                  "&Berria",
                                  "I&FZa aldatu",
                                  "&Hizkuntza",
                                  "Abizenak eta izena edo sozietatearen izena",
                                  "(Denak)"};
        EXPECT_EQ(titulos(), castellano);
        const int filas = abierta->grdDeclarantes().lngNumRegistros();
        mdi.Menu(QStringLiteral("mnuIdEus")).Action()->trigger();
        // No events are processed between the menu action and this check, so the captions must
        // have changed by the time the action returns.
        EXPECT_EQ(titulos(), euskera);
        EXPECT_TRUE(abierta->IsVisible());
        EXPECT_EQ(abierta->cbo(0).Text(), letra) << "the filter chosen stays";
        EXPECT_EQ(abierta->grdDeclarantes().lngNumRegistros(), filas) << "the rows shown stay";
        EXPECT_EQ(abierta->strIdioma, QStringLiteral("E"));
        mdi.Menu(QStringLiteral("mnuIdCas")).Action()->trigger();
        EXPECT_EQ(titulos(), castellano);
        abierta->cmd(4).PerformClick();
        QApplication::processEvents();
        // A window closed since is left alone.
        mdi.Menu(QStringLiteral("mnuIdEus")).Action()->trigger();
        // The list is closed by now. The change must still go through for the main window, and the
        // Spanish choice after it leaves the language as it was at the start.
        EXPECT_EQ(mdi.Menu(QStringLiteral("mnuIdioma")).Caption(), QStringLiteral("&Hizkuntza"));
        mdi.Menu(QStringLiteral("mnuIdCas")).Action()->trigger();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// A viewer whose window shows a real box as it opens (as the viewer tells of a file it cannot read).
class VisorConCaja : public DEKOR_2012_Inicio::IVisor {
public:
    // The new viewer gets a reference back to this object, where the count is kept, so this object
    // must outlive the viewers it creates.
    std::unique_ptr<DEKOR_2012_Inicio::IClsVisor> CrearVisor() override { return std::make_unique<Vista>(*this); }
    int mostrados = 0;

private:
    struct Vista : DEKOR_2012_Inicio::IClsVisor {
        explicit Vista(VisorConCaja& v) : visor(v) {}
        void strFicheroConfiguracion(const QString&) override {}
        void strIdioma(const QString&) override {}
        void strFormatoDesconocido(const QString&) override {}
        void strBDL(const QString&) override {}
        void strTablaFormatoEntrada(const QString&) override {}
        void strMascaraFicDisquete(const QString&) override {}
        void strMascaraFicInternet(const QString&) override {}
        bool booInicializar() override { return true; }
        void Mostrar() override
        {
            // Uses the real box service directly and not the recorder, because the test needs a
            // window on the screen. The call returns when the box is closed, so the count rises
            // only after that.
            forms::ServicioMensajesQt().MsgBox(QStringLiteral("No se puede leer el fichero."), vb::vbInformation,
                                               QStringLiteral("DEKOR"));
            ++visor.mostrados;
        }
        VisorConCaja& visor;
    };
};

// Behind a real box the main window waits disabled, as the program disables it behind the viewer's
// window (and the restore's, the import wizard's), and its open list is greyed whole with it: the
// paged list's rows, coloured by the program, too.
TEST_F(ListaDeclarantes, BehindABoxTheMainWindowAndItsListAreGreyedWhole)
{
    const ServiciosDeLaVentanaPrincipal servicios;
    const auto visor = std::make_shared<VisorConCaja>();
    const auto anterior = DEKOR_2012_Inicio::IVisor::Instalar(visor);
    {
        DEKOR_2012_Inicio::Mdi mdi;
        mdi.Load();
        mdi.Menu(QStringLiteral("MnuDec"), 1).Action()->trigger();
        QApplication::processEvents();
        F_DECLARANTE_LISTA* abierta = Abierta();
        ASSERT_TRUE(abierta);
        // Tells the two reasons for an empty list apart: nothing drawn as enabled, which is
        // wanted, or no box found at all, in which case this stays false.
        bool mostrada = false;
        QStringList habilitados;
        QObject contexto;
        // Arranged in advance because the menu action below does not return until the box is
        // closed. Everything that has to be seen behind the box is therefore collected inside this
        // step.
        QTimer::singleShot(0, &contexto, [&] {
            QDialog* caja = nullptr;
            // The single equals sign is meant: each poll stores the modal dialog it finds and
            // waits on while there is none. The message box is a QDialog, so the cast accepts it.
            if (!QTest::qWaitFor([&] { return (caja = qobject_cast<QDialog*>(QApplication::activeModalWidget())); },
                                 testing_support::kXServerWait))
                return;
            // The box must be on the screen before the main window's drawing is examined, and the
            // rejection comes last, because it ends the wait and the window is enabled again.
            mostrada = testing_support::WaitUntilExposed(caja);
            habilitados = testing_support::DrawnEnabled(mdi.Window());
            caja->reject();
        });
        // The viewer's command, as the user chooses it.
        mdi.Menu(QStringLiteral("mnuVisor")).Action()->trigger();
        EXPECT_EQ(visor->mostrados, 1) << "the viewer did not open";
        EXPECT_TRUE(mostrada) << "no box was shown";
        EXPECT_TRUE(habilitados.isEmpty()) << "drawn as enabled behind the box:\n  "
                                           << habilitados.join(QStringLiteral("\n  ")).toStdString();
        abierta->cmd(4).PerformClick();
        QApplication::processEvents();
    }
    DEKOR_2012_Inicio::IVisor::Instalar(anterior);
}

// Adds to the four declarants a representative for Diego alone, and a recording factory in place
// of the documents library. Ana and the others remain without one, which gives the second test its
// case.
class AdjuntosDeclarantes : public ListaDeclarantes {
protected:
    void SetUp() override
    {
        ListaDeclarantes::SetUp();
        // The values differ from one another so that a swapped field shows. Two of them do not map
        // by name: SIGLAS and VIA are joined into the address "CL MAYOR", and MANO is what the
        // document receives as the door.
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [SIGLAS], [VIA], [NUMERO], [ESCALERA], "
                                "[PISO], [MANO], [MUNICIPIO], [PROVINCIA], [COD_POSTAL], [TELEFONO]) VALUES (?, "
                                "'PEREZ RUIZ LUIS', 'CL', 'MAYOR', '7', 'B', '3', 'IZ', 'BILBAO', 'BIZKAIA', '48001', "
                                "'944000000')"),
                 {kRepresentante});
        Ejecutar(QStringLiteral("UPDATE [DECLARANTES] SET [NIF_REPR] = ? WHERE [NIF] = ?"), {kRepresentante, kDiego});
        fabrica = std::make_shared<DocumentosGrabados>();
        // Installed before any test opens the list, since without a library the menu items are
        // disabled at load.
        anterior = DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(fabrica);
        g.intAppRevision = 1;
    }
    void TearDown() override
    {
        // The earlier factory is put back first, and the base then destroys the list and takes
        // down its own set-up.
        DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(anterior);
        ListaDeclarantes::TearDown();
    }
    void ElegirDocumento(int item)
    {
        lista->CtlAs<forms::Menu>(QStringLiteral("mnuDAdjuntos"), item).Action()->trigger();
        QApplication::processEvents();
    }
    QStringList Rutas() const
    {
        // The first path lies in the program's folder and the second in the working folder. The
        // tests expect them in this order, after the values and before the document is shown.
        return {QStringLiteral("strBDZuvozazaZazaz=") + place.program + QStringLiteral("/REZIRE12.DOZ"),
                QStringLiteral("strBDEscrituraQJ=") + g.strCarpetaTrabajo + QStringLiteral("/ZEZUVI12.MDB")};
    }

    std::shared_ptr<DocumentosGrabados> fabrica;
    std::shared_ptr<DEKOR_2012_Inicio::IDocumentosAdjuntos> anterior;
};

TEST_F(AdjuntosDeclarantes, EachDocumentReceivesTheDeclarantAndItsRepresentativeInOrder)
{
    Abrir();
    Seleccionar(kDiego);
    EXPECT_TRUE(lista->CtlAs<forms::Menu>(QStringLiteral("mnuDAdjuntos"), 1).Enabled());
    // The first two calls carry the declarant with the flag 0, and the ten after them the
    // representative with the flag 1. The order is part of the check, since the whole list is
    // compared.
    const QStringList representante = {"AsignarNIF(" + kDiego + ",0)",
                                       "AsignarNombre(Diego,0)",
                                       "AsignarNIF(" + kRepresentante + ",1)",
                                       "AsignarNombre(PEREZ RUIZ LUIS,1)",
                                       "AsignarCPO(48001,1)",
                                       "AsignarDomicilio(CL MAYOR,1)",
                                       "AsignarMunicipio(BILBAO,1)",
                                       "AsignarNumero(7,1)",
                                       "AsignarPiso(3,1)",
                                       "AsignarEscalera(B,1)",
                                       "AsignarPuerta(IZ,1)",
                                       "AsignarProvincia(BIZKAIA,1)"};
    // The menu index is also the number expected in Crear. The last column marks the documents
    // that receive the telephone: the third one does not, so its list goes straight from the
    // province to the paths.
    const struct {
        int item;
        const char* mostrar;
        bool telefono;
    } casos[] = {{1, "MostrarRectificacion", true}, {2, "MostrarRequerimiento", true}, {3, "MostrarRecurso", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        // Without this the calls of the previous document would still stand in front of "Crear".
        fabrica->llamadas.clear();
        ElegirDocumento(c.item);
        QStringList esperadas = QStringList{QStringLiteral("Crear(%1)").arg(c.item)} + representante;
        if (c.telefono)
            esperadas << QStringLiteral("AsignarTelefono(944000000,1)");
        // For the first document this ends in "MostrarRectificacion(C,349,1)": C is the list's
        // language, and the final 1 comes from the revision that SetUp put in the globals.
        esperadas << Rutas() << QString::fromLatin1(c.mostrar) + QStringLiteral("(C,349,1)");
        EXPECT_EQ(fabrica->llamadas, esperadas);
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(AdjuntosDeclarantes, WithoutARepresentativeItsValuesAreEmpty)
{
    // Overrides the 1 from SetUp, so that the last argument of the show call is seen to follow
    // this global. The language is changed to E for the same purpose.
    g.intAppRevision = 0;
    Abrir([](F_DECLARANTE_LISTA& f) { f.strIdioma = QStringLiteral("E"); });
    Seleccionar(kAna);
    ElegirDocumento(2);
    QStringList esperadas = {"Crear(2)", "AsignarNIF(" + kAna + ",0)", "AsignarNombre(Ana,0)"};
    // All eleven representative calls must still be made, with empty values, and not be left out.
    // Document 2 is one that takes the telephone, so that call is among them.
    for (const char* m :
         {"AsignarNIF", "AsignarNombre", "AsignarCPO", "AsignarDomicilio", "AsignarMunicipio", "AsignarNumero",
          "AsignarPiso", "AsignarEscalera", "AsignarPuerta", "AsignarProvincia", "AsignarTelefono"})
        esperadas << QString::fromLatin1(m) + QStringLiteral("(,1)");
    esperadas << Rutas() << QStringLiteral("MostrarRequerimiento(E,349,0)");
    EXPECT_EQ(fabrica->llamadas, esperadas);
}

} // namespace
} // namespace declarantes_tests

// The stored-documents list over documents stored by the document classes in a fresh user database:
// its design, the documents of one NIF or all, the two orders, choosing, the columns by language and
// kind, and the printed list.
#include "DKDOC/Formularios/F_LISTA.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "DKLIB_GPAN/clsControladorGrid.h"
#include "Dll/DKDOC/Formularios/PersonasListaFixture.h"
#include "forms/Application.h"
#include "forms/FlexGrid.h"
#include "forms/Printer.h"
#include "support/FormTable.h"
#include "support/Keys.h"

#include <QTableView>

using namespace DKDOC_Formularios;
using namespace dkdoc_per;

namespace {

// Names of one document kind as the document classes know them. Guardar joins `prefijo` and `nif`
// with a field name to get the full key, so "CONT_" gives CONT_MODELO and "CONT_CON_" gives
// CONT_CON_NIF; `cabecera`, `documento` and `persona` are the three groups it stores, in that
// order.
struct ClaseLista {
    const char* ventana; // the main window that opens the list
    const char* prefijo;
    const char* cabecera;
    const char* documento;
    const char* persona;
    const char* nif;
};
const ClaseLista kListaReq = {"F_REQUER",  "CONT_", "CABECERA_REQUERIMIENTO", "CONTESTACION_REQUERIMIENTO",
                              "PERSONA_CONTRIBUYENTE_REQ", "CONT_CON_"};
const ClaseLista kListaRect = {"F_RECTIF",  "RECT_", "CABECERA_RECTIFICACION", "ESCRITO_RECTIFICACION",
                               "PERSONA_CONTRIBUYENTE_REC", "RECT_CON_"};

// Decodes UTF-8, so literals with accents keep their letters as long as the source stays saved in
// that encoding.
QString Lat(const char* s)
{
    return QString::fromUtf8(s);
}

// Guardar and TresRequerimientos fill the database, Mostrar opens the list modally, and the static
// helpers work on it from inside the action. The tests call Iniciar on a document of their own
// before storing or showing anything.
class Lista : public PersonasListaTest {
protected:
    // Stores a document of the kind with its header and contributor, as its windows do; its number.
    template <class Doc>
    int32_t Guardar(const ClaseLista& c, const char* nif, const char* nombre, const char* periodo = "2")
    {
        // A new object per call makes each stored document get a number of its own. It is not
        // passed to Iniciar here, so the calling test must have done that with its own document
        // first.
        Doc d;
        const QString p = Lat(c.prefijo);
        vb::Collection datos = NuevosDatos(d);
        Poner(d, datos, p + QStringLiteral("MODELO"), QStringLiteral("349"));
        Poner(d, datos, p + QStringLiteral("EJERCICIO"), qint32(2012));
        Poner(d, datos, p + QStringLiteral("PERIODO"), Lat(periodo));
        Poner(d, datos, Lat(c.nif) + QStringLiteral("NIF"), Lat(nif));
        Poner(d, datos, Lat(c.nif) + QStringLiteral("NOM"), Lat(nombre));
        // The header is stored first, the person last, and the number is read after the three
        // calls. A fatal ASSERT cannot be used in a function that returns a value, so a failed
        // store is recorded and the number is returned anyway.
        EXPECT_TRUE(d.booMEM_BAS(datos, QStringLiteral("C"), Lat(c.cabecera), true, false));
        EXPECT_TRUE(d.booMEM_BAS(datos, QStringLiteral("C"), Lat(c.documento), false, false));
        EXPECT_TRUE(d.booMEM_BAS(datos, QStringLiteral("C"), Lat(c.persona), true, true));
        return d.lngSecuencia;
    }
    // Three requirement responses: two of ZAPATA, one of ALONSO.
    void TresRequerimientos()
    {
        // The storing order matters: in a fresh database it gives the numbers 1, 2 and 3. ALONSO
        // goes in the middle so that the order by name differs from the order of storing, and the
        // two ZAPATA documents can be told apart by their number alone.
        zapata1 = Guardar<DKDOC::clsRequerimiento>(kListaReq, "12345678Z", "ZAPATA");
        alonso = Guardar<DKDOC::clsRequerimiento>(kListaReq, "00000000T", "ALONSO", "7");
        zapata2 = Guardar<DKDOC::clsRequerimiento>(kListaReq, "12345678Z", "ZAPATA");
    }
    // Shows the list of a kind; `accion` runs on it once shown and must close it. Its lngSecuencia.
    int32_t Mostrar(bool rectificacion, bool requerimiento, bool recurso, const QString& nif, const QString& lengua,
                    std::function<void(F_LISTA&)> accion)
    {
        // The script must be in place before MostrarModal, which does not return until the list
        // closes; the action therefore runs inside that call.
        testing_support::DialogDriver guion;
        guion.Then<F_LISTA>(QStringLiteral("F_LISTA"), Activa<F_LISTA>([accion](F_LISTA& l) {
                                accion(l);
                                // An action that forgets to close the list, or leaves early on a
                                // failed ASSERT, would keep MostrarModal waiting for good. The
                                // list is unloaded here so that the test fails instead of hanging.
                                if (l.IsLoaded()) {
                                    ADD_FAILURE() << "the list was left open";
                                    l.Unload();
                                }
                            }));
        // The list object outlives its window, so the number chosen can still be read after the
        // modal call. It is 0 when the list was left without choosing.
        F_LISTA l;
        l.Inicializar(rectificacion, requerimiento, recurso, nif, QStringLiteral("Contestación"), lengua);
        l.MostrarModal();
        return l.lngSecuencia;
    }
    // The documents' numbers in grid order.
    static QList<int32_t> Numeros(F_LISTA& l)
    {
        // Rows and collection items count from 1, hence the loop from 1 to lngFilas() inclusive.
        QList<int32_t> n;
        for (int i = 1; i <= l.Controlador().lngFilas(); ++i)
            n << l.Controlador().Datos->ItemCollection(i)->Item(QStringLiteral("SECUENCIA")).toInt();
        return n;
    }
    // Gives the document's number rather than the row, so that a test can follow one document
    // while its row changes with the order. It needs a list with a selected row.
    static int32_t Seleccionado(F_LISTA& l)
    {
        const int32_t fila = l.Controlador().lngFilaSeleccionada();
        return l.Controlador().Datos->ItemCollection(fila)->Item(QStringLiteral("SECUENCIA")).toInt();
    }
    // Moves the grid's selection with the arrow keys to the row of that document.
    static void Elegir(F_LISTA& l, int32_t numero)
    {
        // The view needs the focus before it is sent keys, and the pending events are processed
        // after each key so that the selection is up to date when it is compared.
        QTableView* vista = l.grdLista().View();
        vista->setFocus();
        QApplication::processEvents();
        // The row count bounds the loop, so a number that is not listed ends in the failure below
        // instead of looping for ever. The keys only go down: a document above the starting row is
        // not reached.
        for (int i = 0; i < l.Controlador().lngFilas() && Seleccionado(l) != numero; ++i) {
            testing_support::KeyClick(vista, Qt::Key_Down);
            QApplication::processEvents();
        }
        // A failed ASSERT leaves this helper but not the action that called it, which goes on with
        // whatever row is selected.
        ASSERT_EQ(Seleccionado(l), numero);
    }
    static void DobleClic(F_LISTA& l, int fila)
    {
        QTableView* vista = l.grdLista().View();
        // `fila` counts from 1 and the view's model from 0, so row 3 of the grid is index 2. The
        // click goes to the viewport, the widget of a Qt item view that receives the mouse.
        const QRect celda = vista->visualRect(vista->model()->index(fila - 1, 1));
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        QApplication::processEvents();
    }
    QString Mensaje(int codigo, const char* lengua = "C")
    {
        // Expected texts come from the program's own messages, so a reworded message does not
        // break the tests. Codes 3 and 4 are the captions of the order button, 5 the printed title
        // and 6 the start of the printed subtitle.
        return G().objGestorMensajes->strMensaje(QStringLiteral("PAN"), codigo, Lat(lengua));
    }

    // Filled by TresRequerimientos. Until then they are 0, the same value Mostrar returns for no
    // choice, so comparing with them before storing proves nothing.
    int32_t zapata1 = 0, alonso = 0, zapata2 = 0;
};

TEST_F(Lista, TheListMatchesItsTableAndItsScreenNamesItsControls)
{
    {
        // This instance is compared with its table without being shown, and its scope ends before
        // Mostrar creates another one.
        F_LISTA l;
        EXPECT_TRUE(testing_support::MatchesTable(l, F_LISTA::Controles));
    }
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    // Rows come back as one text with the columns parted by "|", here CONTROL|INDICE|TIPOCONTROL,
    // which the loop splits again.
    const QStringList filas = testing_support::ReadRows(
        programa + QStringLiteral("/_DA/DED12.MDB"),
        QStringLiteral("SELECT CONTROL, INDICE, TIPOCONTROL FROM DEFINICIONES_PAN WHERE PANTALLA = 'F_LISTA'"));
    ASSERT_EQ(filas.size(), 5);
    for (const char* lengua : {"C", "E"})
        Mostrar(false, true, false, QString(), Lat(lengua), [&](F_LISTA& l) {
            for (const QString& fila : filas) {
                const QStringList v = fila.split(u'|');
                // The row of type FORM describes the window itself, which is not looked up as a
                // control.
                if (v[2] != QLatin1String("FORM")) {
                    EXPECT_NO_THROW(l.Ctl(v[0], v[1].toInt())) << fila.toStdString();
                }
            }
            EXPECT_FALSE(l.Caption().endsWith(u'_'));
            for (forms::Control* c : l.ControlArray(QStringLiteral("cmd")))
                EXPECT_FALSE(forms::ToText(c->Get(QStringLiteral("Caption"))).endsWith(u'_'));
            EXPECT_EQ(l.cmd(1).Caption(), Mensaje(3, lengua));
            // The headings are the list object's descriptions.
            EXPECT_FALSE(l.grdLista().TextMatrix(0, 1).isEmpty());
            Pulsar(l.cmd(3));
        });
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Lista, ABlankNifListsEveryDocumentOfTheKindAndANifOnlyItsOwn)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    TresRequerimientos();
    // A document of another kind with the same NIF as two of the responses: it must not add to
    // their count, and it must be the one row of the rectifications' list below.
    Guardar<DKDOC::clsRectificacion>(kListaRect, "12345678Z", "ZAPATA");
    const struct Caso {
        const char* nif;
        int filas;
    } casos[] = {{"", 3}, {"   ", 3}, {"12345678Z", 2}, {"00000000T", 1}, {"X' OR '1'='1", 0}};
    // A NIF made of blanks counts as no NIF and lists the three documents. The text with quotes
    // must be compared as a plain value: it matches no NIF, giving 0 rows, whereas read as part of
    // the condition it would let the three through.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nif);
        Mostrar(false, true, false, Lat(c.nif), QStringLiteral("C"), [&](F_LISTA& l) {
            EXPECT_EQ(l.Controlador().lngFilas(), c.filas);
            Pulsar(l.cmd(3));
        });
    }
    Mostrar(true, false, false, QString(), QStringLiteral("C"), [&](F_LISTA& l) {
        EXPECT_EQ(l.Controlador().lngFilas(), 1);
        Pulsar(l.cmd(3));
    });
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Lista, TwoOrdersBringBackTheNameOrderItsCaptionAndTheSameDocument)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    TresRequerimientos();
    Mostrar(false, true, false, QString(), QStringLiteral("C"), [&](F_LISTA& l) {
        // The list opens by name, which puts ALONSO first although it was stored second. By NIF it
        // comes first too, 00000000T before 12345678Z, so the change of order is checked through
        // strOrden and the button's caption.
        EXPECT_EQ(l.strOrden(), QStringLiteral("NOMBRE"));
        EXPECT_EQ(Numeros(l).first(), alonso);
        // The second ZAPATA document shares its name and NIF with the first, so keeping the
        // selection by either would not be enough; the number shows that the same document stays
        // selected.
        Elegir(l, zapata2);
        Pulsar(l.cmd(1));
        EXPECT_EQ(l.strOrden(), QStringLiteral("NIF"));
        EXPECT_EQ(l.cmd(1).Caption(), Mensaje(4));
        EXPECT_EQ(Seleccionado(l), zapata2);
        Pulsar(l.cmd(1));
        EXPECT_EQ(l.strOrden(), QStringLiteral("NOMBRE"));
        EXPECT_EQ(l.cmd(1).Caption(), Mensaje(3));
        EXPECT_EQ(Seleccionado(l), zapata2);
        EXPECT_EQ(Numeros(l).first(), alonso);
        Pulsar(l.cmd(3));
    });
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Lista, ModifyAndADoubleClickChooseTheDocumentExitAndTheCloseBoxChooseNone)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    TresRequerimientos();
    // Mostrar returns the number left in the list once it has closed, so the comparison covers
    // both the choice and its handing over to the caller.
    EXPECT_EQ(Mostrar(false, true, false, QString(), QStringLiteral("C"),
                      [&](F_LISTA& l) {
                          Elegir(l, zapata1);
                          Pulsar(l.cmd(2));
                      }),
              zapata1);
    EXPECT_EQ(Mostrar(false, true, false, QString(), QStringLiteral("C"),
                      [&](F_LISTA& l) {
                          Elegir(l, zapata2);
                          DobleClic(l, l.Controlador().lngFilaSeleccionada());
                      }),
              zapata2);
    // Enter moves from the grid to the modify button, whose Enter chooses.
    EXPECT_EQ(Mostrar(false, true, false, QString(), QStringLiteral("C"),
                      [&](F_LISTA& l) {
                          Elegir(l, alonso);
                          testing_support::KeyClick(l.grdLista().View(), Qt::Key_Return);
                          QApplication::processEvents();
                          // The first Enter must only move the focus. If it does not, the ASSERT
                          // ends the action and Mostrar closes the list.
                          ASSERT_EQ(QApplication::focusWidget(), l.cmd(2).Button());
                          testing_support::KeyClick(l.cmd(2).Button(), Qt::Key_Return);
                          QApplication::processEvents();
                      }),
              alonso);
    EXPECT_EQ(Mostrar(false, true, false, QString(), QStringLiteral("C"),
                      [&](F_LISTA& l) {
                          // A document is selected before leaving, here and in the close box's
                          // case, so that the 0 shows that the selection is dropped and not that
                          // there was none.
                          Elegir(l, zapata1);
                          Pulsar(l.cmd(3));
                      }),
              0);
    EXPECT_EQ(Mostrar(false, true, false, QString(), QStringLiteral("C"),
                      [&](F_LISTA& l) {
                          Elegir(l, zapata1);
                          l.Window()->close();
                          QApplication::processEvents();
                      }),
              0);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Lista, AnEmptyListDisablesItsButtonsAndADoubleClickDoesNothing)
{
    // No appeal is stored in the fresh database, so the list opens without rows. Printing,
    // ordering and modifying need a row; leaving does not, and its button stays enabled.
    DKDOC::clsRecurso d;
    Iniciar(d);
    EXPECT_EQ(Mostrar(false, false, true, QString(), QStringLiteral("E"),
                      [&](F_LISTA& l) {
                          EXPECT_EQ(l.Controlador().lngFilas(), 0);
                          for (int i = 0; i <= 2; ++i)
                              EXPECT_FALSE(l.cmd(i).Enabled()) << i;
                          EXPECT_TRUE(l.cmd(3).Enabled());
                          DobleClic(l, 1);
                          // A choice closes the list, so finding it still loaded shows that the
                          // double click was ignored.
                          EXPECT_TRUE(l.IsLoaded());
                          Pulsar(l.cmd(3));
                      }),
              0);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Lista, ColumnsByLanguageAndTheNumberColumnOfTheRequirementResponses)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    Guardar<DKDOC::clsRequerimiento>(kListaReq, "12345678Z", "ZAPATA");
    // The numbers in these names count columns from 1 while the grid counts from 0: `alin5` is
    // checked on column 4, `alin6` on 5 and `ancho7` on 6.
    const struct Caso {
        bool rect, req, recu;
        const char* lengua;
        int ancho5, ancho6, alin5, alin6, ancho7;
    } casos[] = {
        {false, true, false, "C", 1700, 0, 1, 7, 1500},
        {false, true, false, "E", 0, 1700, 7, 1, 1500},
        {true, false, false, "C", 1700, 0, 1, 7, 0},
        {false, false, true, "E", 0, 1700, 7, 1, 0},
    };
    // The period's column of the language shown is at least its width; a column narrower than its
    // texts grows to them, and the grid and the buttons at its right follow what the columns grew.
    int anchoReq = 0, anchoOtro = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lengua);
        Mostrar(c.rect, c.req, c.recu, QString(), Lat(c.lengua), [&](F_LISTA& l) {
            forms::FlexGrid& g = l.grdLista();
            // Columns 4 and 5 hold the period, one per language. A nonzero `ancho5`, the "C"
            // cases, means that column 4 shows and column 5 has width 0; the "E" cases are the
            // reverse.
            const int periodo = c.ancho5 ? 4 : 5;
            EXPECT_EQ(g.ColWidth(periodo == 4 ? 5 : 4), 0);
            EXPECT_GE(g.ColWidth(periodo), 1700);
            EXPECT_EQ(g.ColAlignment(4), c.alin5);
            EXPECT_EQ(g.ColAlignment(5), c.alin6);
            EXPECT_GE(g.ColWidth(6), c.ancho7);
            EXPECT_EQ(g.ColWidth(7), 0);
            // What the grid gained over its designed width, which is 8985, or 8985 + 1500 = 10485
            // with the number column. A grid 10600 wide has thus grown 115, and the two buttons
            // below must have moved right by the same 115.
            const int crecido = g.Width() - (8985 + c.ancho7);
            EXPECT_GE(crecido, g.ColWidth(periodo) - 1700);
            EXPECT_EQ(l.cmd(2).Left(), 6735 + c.ancho7 + crecido);
            EXPECT_EQ(l.cmd(3).Left(), 7890 + c.ancho7 + crecido);
            // The print button stands at the left, so neither the number column nor the growth
            // moves it.
            EXPECT_EQ(l.cmd(0).Left(), 240);
            (c.req ? anchoReq : anchoOtro) = l.ScaleWidth() - crecido;
            Pulsar(l.cmd(3));
        });
    }
    // With the growth taken off, the window of the requirement responses is wider than the others
    // by exactly the number column's 1500, give or take the rounding.
    EXPECT_NEAR(anchoReq - anchoOtro, 1500, 15); // whole pixels
    EXPECT_NEAR(anchoOtro, 9135, 15);
}

TEST_F(Lista, ThePrintedListIsLandscapeAtSize7AndItsSubtitleEndsWithTheRowsShown)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    TresRequerimientos();
    auto proveedor = std::make_unique<forms::RecordingPrinterProvider>(
        QStringList{QStringLiteral("Oficina"), QStringLiteral("Planta 2")});
    // The log is taken before the provider is moved away. Being shared, it can still be read after
    // the earlier provider is put back.
    const std::shared_ptr<forms::PrintLog> registro = proveedor->Log();
    auto anterior = forms::SetPrinterProvider(std::move(proveedor));
    // A known title is set so that the check after printing shows whether the printing left the
    // application's title as it was.
    forms::App::SetTitle(QStringLiteral("DEKOR"));
    // The NIF leaves two of the three documents, the "2" that ends the subtitle and the two
    // printed lines with that NIF.
    Mostrar(false, true, false, QStringLiteral("12345678Z"), QStringLiteral("C"), [&](F_LISTA& l) {
        Pulsar(l.cmd(0));
        Pulsar(l.cmd(3));
    });
    // The earlier provider returns before the assertions, since a failed ASSERT would otherwise
    // leave the recording one in place for the tests that follow.
    forms::SetPrinterProvider(std::move(anterior));
    EXPECT_EQ(forms::App::Title(), QStringLiteral("DEKOR"));
    ASSERT_EQ(registro->documents.size(), 1);
    const forms::PrintedDocument& doc = registro->documents.first();
    EXPECT_EQ(doc.printer, QStringLiteral("Oficina"));
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.title, Mensaje(5));
    QStringList lineas;
    for (const forms::PrintedText& t : doc.texts) {
        EXPECT_EQ(t.fontSize, 7);
        EXPECT_EQ(t.orientation, forms::vbPRORLandscape);
        lineas << t.text.trimmed();
    }
    // The message is printed in capitals, so the expected text is put in capitals before the row
    // count is added.
    EXPECT_TRUE(lineas.contains(Mensaje(6).toUpper() + QStringLiteral(" 2"))) << lineas.join(u'\n').toStdString();
    EXPECT_EQ(lineas.filter(QStringLiteral("12345678Z")).size(), 2);
    EXPECT_EQ(cajas.Count(), 0);
}

// The view of each list gives the document's number twice and the period in both languages.
TEST_F(Lista, TheListViewsGiveTheNumberTwiceAndThePeriodInBothLanguages)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    // The defaults in Guardar give both ZAPATA documents period "2", which the view turns into the
    // first quarter; ALONSO's "7" becomes February.
    TresRequerimientos();
    // Read through the database layer: the view joins on columns of the JET collation.
    EXPECT_EQ(testing_support::ReadRows(escritura, QStringLiteral("SELECT NIF, NOMBRE, NUMERO, SECUENCIA, PERIODO_CAS, "
                                                                  "PERIODO_EUS FROM LISTA_REQUERIMIENTO ORDER BY "
                                                                  "SECUENCIA")),
              (QStringList{QStringLiteral("12345678Z|ZAPATA|1|1|PRIMER TRIMESTRE|LEHEN HIRUHILEKOA"),
                           QStringLiteral("00000000T|ALONSO|2|2|FEBRERO|OTSAILA"),
                           QStringLiteral("12345678Z|ZAPATA|3|3|PRIMER TRIMESTRE|LEHEN HIRUHILEKOA")}));
}

// The requirement response's reopen button lists through the registered list and loads the choice.
TEST_F(Lista, TheMainWindowsReopenButtonUsesTheList)
{
    {
        // The documents are stored and the program part is ended inside this scope, so the object
        // below starts anew and finds them in the database alone.
        DKDOC::clsRequerimiento d;
        Iniciar(d);
        TresRequerimientos();
        DKDOC::PRINCIPAL::Finalizar();
    }
    int32_t elegido = 0;
    testing_support::DialogDriver guion;
    // The steps nest: pressing the reopen button opens the list modally, so the second step runs
    // while the first is still inside Pulsar. The number read on the next line is therefore the
    // one already chosen.
    guion
        .Then<VentanaDocumento>(QStringLiteral("F_REQUER"), Activa<VentanaDocumento>([&](VentanaDocumento& v) {
                                    Pulsar(v.cmd(v.intBotonRecuperar()));
                                    elegido = v.lngSecuencia;
                                    EXPECT_TRUE(v.cmd(1).Enabled());
                                    EXPECT_FALSE(v.booAlta());
                                    Pulsar(v.cmd(v.intBotonSalir()));
                                }))
        .Then<F_LISTA>(QStringLiteral("F_LISTA"), Activa<F_LISTA>([&](F_LISTA& l) {
                           // Two rows and not three: the NIF assigned to the document below
                           // reaches the list.
                           EXPECT_EQ(l.Controlador().lngFilas(), 2);
                           Elegir(l, zapata2);
                           Pulsar(l.cmd(2));
                       }));
    DKDOC::clsRequerimiento d;
    // Both database paths and the NIF are set before MostrarRequerimiento, which returns once the
    // window has closed. The chosen number must then still be in the document.
    d.strBDZuvozazaZazaz = referencia;
    d.strBDEscrituraQJ = escritura;
    d.AsignarNIF(QStringLiteral("12345678Z"));
    d.MostrarRequerimiento(QStringLiteral("C"), QStringLiteral("349"), false);
    EXPECT_EQ(elegido, zapata2);
    EXPECT_EQ(d.lngSecuencia, zapata2);
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace

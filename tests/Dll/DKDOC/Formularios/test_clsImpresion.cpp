// The page printer of the attached documents: texts cut into print lines, annex sheets counted, the
// rows of a list kept on its page or sent on to its annex page, as a recording print document sees
// them; and a requirement response's allegations composed by the print engine over the shipped
// definitions, against a golden composed file and read back from the PDF.
#include "DKDOC/Formularios/clsImpresion.h"
#include "dao/Dao.h"
#include "giix/clsCampoImpresion.h"
#include "giix/clsListadoImpresion.h"
#include "giix/clsPaginaImpresion.h"
#include "giix/clsProcesadorImpresion.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using DKDOC_Formularios::clsImpresion;

namespace doc_pag {
namespace {

// Cuts a text through TextoAColeccion into a local collection and flattens it to strings, so a
// test can compare all the lines, their order and their trailing blanks with a single ==.
QStringList Lineas(const QString& texto, int ancho)
{
    vb::Collection c;
    clsImpresion::TextoAColeccion(c, texto, ancho);
    QStringList l;
    for (const QVariant& v : c)
        l << v.toString();
    return l;
}

// The cases are built by position, so the order of these members is the order of the values in
// each row of the table.
struct Corte {
    const char* nombre;
    QString texto;
    int ancho;
    QStringList lineas;
};

// Each row pins one rule of the cut. At width 8, "uno dos tres" breaks after the blank in eighth
// place, which counts towards the width and stays on the line. At width 5, "ab cd" would just fit,
// yet its fifth character is no blank, so the cut goes back to the blank in third place and leaves
// "AB " and "CD". Only a word with no blank to go back to is split.
TEST(CortarTexto, UnaTablaDeCasos)
{
    const QString crlf = QStringLiteral("\r\n");
    const Corte casos[] = {
        {"corto", QStringLiteral("hola"), 10, {"HOLA"}},
        {"corte tras el último blanco, que se queda", QStringLiteral("uno dos tres"), 8, {"UNO DOS ", "TRES"}},
        {"palabra más larga que el ancho", QStringLiteral("abcdefghij"), 4, {"ABCD", "EFGH", "IJ"}},
        {"línea llena seguida de salto", QStringLiteral("ab cd") + crlf + QStringLiteral("ef"), 5, {"AB ", "CD", "EF"}},
        {"salto final da una última línea vacía", QStringLiteral("ab") + crlf, 10, {"AB", ""}},
        {"línea vacía en medio", QStringLiteral("a") + crlf + crlf + QStringLiteral("b"), 10, {"A", "", "B"}},
        {"retorno solo: se guarda el carácter siguiente", QStringLiteral("a\rb"), 10, {"A", "B"}},
        {"caracteres del host en mayúsculas", QStringLiteral("ñandú"), 10, {"ÑANDU"}},
        // The page printer cuts no blank text; cut, it is one line up to the break added at its end.
        {"solo blancos", QStringLiteral("   "), 10, {"   "}},
        {"vacío", QString(), 10, {""}},
    };
    for (const Corte& c : casos)
        EXPECT_EQ(Lineas(c.texto, c.ancho), c.lineas) << c.nombre;
}

// A width below one could never move the cut forward, so the cutter must show its box and add no
// line at all.
TEST(CortarTexto, UnAnchoMenorQueUnoDaSuAvisoYNingunaLinea)
{
    for (int ancho : {0, -3}) {
        // The recorder lives for one pass only, so each width has its own expected box.
        testing_support::MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Texto a colección"));
        EXPECT_TRUE(Lineas(QStringLiteral("uno dos"), ancho).isEmpty()) << ancho;
    }
}

// The sheet count is rows divided by rows per sheet, rounded up: 5 rows at 5 a sheet fill one
// sheet, and 6 need a second. No rows, or a negative number of them, need no sheet and show no
// box.
TEST(CalcularHojas, FilasPorHoja)
{
    const struct {
        int16_t filas, porHoja, hojas;
    } casos[] = {{0, 5, 0}, {-2, 5, 0}, {4, 5, 1}, {5, 5, 1}, {6, 5, 2}, {4, 2, 2}, {4, 4, 1}, {1, 1, 1}};
    for (const auto& c : casos)
        EXPECT_EQ(clsImpresion::intCalcularHojas(c.filas, c.porHoja), c.hojas) << c.filas << "/" << c.porHoja;
}

// Rows per sheet is the divisor, so zero or less has to be caught before the division. The answer
// is then 0 sheets even though 7 rows are waiting.
TEST(CalcularHojas, CeroOMenosFilasPorHojaDanSuAvisoYCero)
{
    for (int16_t porHoja : {int16_t(0), int16_t(-1)}) {
        testing_support::MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Calcular nº Hojas"));
        EXPECT_EQ(clsImpresion::intCalcularHojas(7, porHoja), 0);
    }
}

// ---- A recording print document -----------------------------------------------------------------

struct Llamada {
    QString miembro, pagina, titulo;
    // Held by pointer, not copied: a test sees the collection as it stands when the test reads it,
    // not as it stood at the call.
    vb::CollectionPtr listas;
};

// Stands in for the print document by overriding its two composing calls. ImprimirPaginaNormal
// ends in ComponerPagina and ImprimirPaginaAnexo in booComponerPaginaAnexo, so the tests see
// exactly what would be composed without writing a composed file.
class DocumentoGrabador : public giix::clsProcesadorImpresion {
public:
    void ComponerPagina(const vb::Collection&, const QString& p_strPagina, const QString& p_strTitulo, int16_t,
                        const vb::CollectionPtr& p_colListas, bool) override
    {
        // Recorded before the failure is raised, so a call that fails still counts in llamadas.
        llamadas << Llamada{QStringLiteral("ComponerPagina"), p_strPagina, p_strTitulo, p_colListas};
        if (falla)
            vb::Raise(vb::errPathFileAccess, QStringLiteral("No se puede escribir el fichero compuesto"), QString());
    }
    bool booComponerPaginaAnexo(const QString& p_strPagina, const vb::Collection&, const vb::CollectionPtr& p_colListas,
                                int16_t, bool) override
    {
        llamadas << Llamada{QStringLiteral("booComponerPaginaAnexo"), p_strPagina, QString(), p_colListas};
        // The annex call reports failure through its answer rather than by raising, so the page
        // printer has to handle both ways.
        return !falla;
    }
    QList<Llamada> llamadas;
    // The composed file cannot be written: a normal page raises, an annex page answers False.
    bool falla = false;
};

// Builds one field of a list. The counter is also the key of its value: counter 10 reads or writes
// K_10 in the collections. The width matters to DETALLE fields, whose text is cut to it; TOTAL
// fields leave it at 0.
std::shared_ptr<giix::clsCampoImpresion> Campo(const char* tipo, int contador, int ancho = 0)
{
    auto c = std::make_shared<giix::clsCampoImpresion>();
    c->strTipo = QString::fromLatin1(tipo);
    c->lngContador = contador;
    c->lngAncho = ancho;
    return c;
}

// Builds a list that prints enPagina rows on its own page and sends the rest to the page named by
// anexo, counted at porHoja rows a sheet. The order of campos matters, since the first and last
// TOTAL fields are the ones given the sheet count.
std::shared_ptr<giix::clsListadoImpresion> Lista(const char* id, int enPagina, int porHoja, const char* anexo,
                                                 std::initializer_list<std::shared_ptr<giix::clsCampoImpresion>> campos)
{
    auto l = std::make_shared<giix::clsListadoImpresion>();
    l->strID_Lista = QString::fromLatin1(id);
    l->lngLineasPagina = enPagina;
    l->lngLineasAnexo = porHoja;
    l->strPaginaAnexo = QString::fromLatin1(anexo);
    // Collections hold variants, so the field goes in as a variant around the object pointer.
    for (const auto& c : campos)
        l->colCampos->Add(vb::ToVariant(vb::ObjectPtr(c)));
    return l;
}

// Builds a page definition. The anexo argument is a flag here, "N" for a normal page and "S" for
// an annex page, whereas in Lista the argument of that name is the annex page's name.
giix::clsPaginaImpresion Pagina(const char* nombre, const char* anexo,
                                std::initializer_list<std::shared_ptr<giix::clsListadoImpresion>> listas)
{
    giix::clsPaginaImpresion p;
    p.strNombre = QString::fromLatin1(nombre);
    p.strAnexo = QString::fromLatin1(anexo);
    for (const auto& l : listas)
        p.colListados->Add(vb::ToVariant(vb::ObjectPtr(l)));
    return p;
}

// The lines of rows (each a collection with one line under `clave`).
QStringList Filas(const vb::CollectionPtr& filas, const QString& clave)
{
    QStringList l;
    // A missing collection gives no lines, so the test fails on its comparison instead of crashing
    // on a null pointer.
    if (!filas)
        return l;
    for (const QVariant& v : *filas) {
        const vb::CollectionPtr fila = vb::ToCollection(v);
        // A row that is null, has more than one entry or lacks the key becomes "?", which matches
        // no expected line and shows in the failure message which row is malformed.
        l << (fila && fila->Count() == 1 && fila->Contains(clave) ? fila->ItemText(clave) : QStringLiteral("?"));
    }
    return l;
}

// Reaches into what the page printer hands over, which is nested by list id and then by part:
// DATOS holds the rows, TOTALES the sheet counts.
vb::CollectionPtr Parte(const vb::CollectionPtr& datos, const QString& lista, const char* parte)
{
    return vb::ToCollection(vb::ToCollection(datos->Item(lista))->Item(QString::fromLatin1(parte)));
}

// Seven words of one line each at width 4.
const QString kSiete = QStringLiteral("l1  l2  l3  l4  l5  l6  l7");

class PaginaNormal : public ::testing::Test {
protected:
    vb::Collection mac;
    // Collects the overflow, keyed by annex page name and then by list id. ImprimirPaginaNormal
    // fills it; the entry of one annex page is what ImprimirPaginaAnexo takes as its last
    // argument.
    vb::Collection anexos;
    DocumentoGrabador doc;
    clsImpresion impresion;
};

// Seven rows meet a capacity of 3, so L1 to L3 stay and 4 go on to A1. With three TOTAL fields
// around the detail, K_12 in the middle must get no entry at all.
TEST_F(PaginaNormal, LaCapacidadDeLaPaginaYElRestoEnElAnexoConLasHojasEnSusDosTotales)
{
    mac.Add(kSiete, QStringLiteral("K_10"));
    const auto pagina =
        Pagina("P1", "N",
               {Lista("L", 3, 2, "A1",
                      {Campo("TOTAL", 11), Campo("DETALLE", 10, 4), Campo("TOTAL", 12), Campo("TOTAL", 13)})});
    impresion.ImprimirPaginaNormal(doc, pagina, mac, QStringLiteral("Título"), anexos);
    ASSERT_EQ(doc.llamadas.size(), 1);
    const Llamada& l = doc.llamadas[0];
    EXPECT_EQ(l.miembro, QStringLiteral("ComponerPagina"));
    EXPECT_EQ(l.pagina, QStringLiteral("P1"));
    EXPECT_EQ(l.titulo, QStringLiteral("Título"));
    // TOTALES first, then DATOS.
    const vb::CollectionPtr datosLista = vb::ToCollection(l.listas->Item(QStringLiteral("L")));
    EXPECT_EQ(datosLista->KeyAt(1), QStringLiteral("TOTALES"));
    EXPECT_EQ(datosLista->KeyAt(2), QStringLiteral("DATOS"));
    EXPECT_EQ(Filas(Parte(l.listas, "L", "DATOS"), "K_10"), (QStringList{"L1  ", "L2  ", "L3  "}));
    // Four rows left at 2 a sheet: 2 sheets, under the first and the last totals key only.
    const vb::CollectionPtr totales = Parte(l.listas, "L", "TOTALES");
    ASSERT_EQ(totales->Count(), 2);
    EXPECT_EQ(totales->KeyAt(1), QStringLiteral("K_11"));
    EXPECT_EQ(totales->KeyAt(2), QStringLiteral("K_13"));
    EXPECT_EQ(vb::CStr(totales->Item(1)), QStringLiteral("2"));
    EXPECT_EQ(vb::CStr(totales->Item(2)), QStringLiteral("2"));
    ASSERT_TRUE(anexos.Contains(QStringLiteral("A1")));
    // The overflow is stored as bare rows directly under the list id, without the DATOS and
    // TOTALES level that the composed lists have.
    EXPECT_EQ(Filas(vb::ToCollection(anexos.ItemCollection(QStringLiteral("A1"))->Item(QStringLiteral("L"))), "K_10"),
              (QStringList{"L4  ", "L5  ", "L6  ", "L7"}));
}

// The sheet count comes from the rows left over, not from the whole text. With 7 rows, a capacity
// of 2 leaves 5, which is one full sheet at 5 a sheet; a capacity of 0 leaves all 7, which need
// two.
TEST_F(PaginaNormal, HojasSegunLasFilasQueSobran)
{
    const struct {
        int capacidad, porHoja;
        QString hojas;
        int sobrantes;
    } casos[] = {{3, 5, "1", 4}, {3, 2, "2", 4}, {3, 4, "1", 4}, {7, 5, "", 0}, {0, 5, "2", 7}, {2, 5, "1", 5}};
    mac.Add(kSiete, QStringLiteral("K_10"));
    for (const auto& c : casos) {
        // Overflow rows add up from call to call, so every case needs its own annex collection and
        // its own recorder.
        vb::Collection anexo;
        DocumentoGrabador d;
        const auto pagina = Pagina(
            "P1", "N", {Lista("L", c.capacidad, c.porHoja, "A1", {Campo("DETALLE", 10, 4), Campo("TOTAL", 11)})});
        impresion.ImprimirPaginaNormal(d, pagina, mac, QString(), anexo);
        ASSERT_EQ(d.llamadas.size(), 1);
        const vb::CollectionPtr totales = Parte(d.llamadas[0].listas, "L", "TOTALES");
        // The totals key is there even when nothing is left over; its value is then an empty text
        // rather than "0". A single TOTAL field is both first and last and gives one entry.
        ASSERT_EQ(totales->Count(), 1) << c.capacidad;
        EXPECT_EQ(vb::CStr(totales->Item(QStringLiteral("K_11"))), c.hojas) << c.capacidad << "/" << c.porHoja;
        EXPECT_EQ(Parte(d.llamadas[0].listas, "L", "DATOS")->Count(), 7 - c.sobrantes) << c.capacidad;
        EXPECT_EQ(anexo.Contains(QStringLiteral("A1")), c.sobrantes > 0) << c.capacidad;
    }
}

// The page printer tests for blank text before cutting it. Without that, the three blanks of K_10
// would give one blank row, as the cutter's own cases show.
TEST_F(PaginaNormal, UnTextoVacioNoDaFilasYSusHojasSonUnTextoVacio)
{
    mac.Add(QStringLiteral("   "), QStringLiteral("K_10"));
    mac.Add(QString(), QStringLiteral("K_20"));
    const auto pagina = Pagina("P1", "N",
                               {Lista("L", 3, 5, "A1", {Campo("DETALLE", 10, 4), Campo("TOTAL", 11)}),
                                Lista("M", 3, 5, "A1", {Campo("DETALLE", 20, 4)})});
    impresion.ImprimirPaginaNormal(doc, pagina, mac, QString(), anexos);
    ASSERT_EQ(doc.llamadas.size(), 1);
    EXPECT_TRUE(Parte(doc.llamadas[0].listas, "L", "DATOS")->IsEmpty());
    EXPECT_EQ(vb::CStr(Parte(doc.llamadas[0].listas, "L", "TOTALES")->Item(QStringLiteral("K_11"))), QString());
    // A list without totals fields has empty totals.
    EXPECT_TRUE(Parte(doc.llamadas[0].listas, "M", "TOTALES")->IsEmpty());
    // A list that fits leaves no entry behind, and the print run relies on this to skip its annex
    // page.
    EXPECT_TRUE(anexos.IsEmpty());
}

// K_10 is not in mac, so list L shows the box and ends with no rows. The failure stops there: list
// M is still filled and the page is still composed.
TEST_F(PaginaNormal, UnaClaveDeDetalleQueFaltaDaSuAvisoYLaListaQuedaSinFilas)
{
    testing_support::MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir página normal"));
    mac.Add(QStringLiteral("texto"), QStringLiteral("K_20"));
    const auto pagina =
        Pagina("P1", "N",
               {Lista("L", 3, 5, "A1", {Campo("DETALLE", 10, 4)}), Lista("M", 3, 5, "A1", {Campo("DETALLE", 20, 10)})});
    impresion.ImprimirPaginaNormal(doc, pagina, mac, QString(), anexos);
    ASSERT_EQ(doc.llamadas.size(), 1);
    EXPECT_TRUE(Parte(doc.llamadas[0].listas, "L", "DATOS")->IsEmpty());
    EXPECT_EQ(Filas(Parte(doc.llamadas[0].listas, "M", "DATOS"), "K_20"), QStringList{"TEXTO"});
}

// Two lists of one page going on to one annex page both print there, each under its own id, in the
// annex page's order.
TEST_F(PaginaNormal, DosListasQueSiguenEnUnaPaginaAnexaSeImprimenAmbasAlli)
{
    mac.Add(kSiete, QStringLiteral("K_10"));
    mac.Add(QStringLiteral("m1  m2  m3"), QStringLiteral("K_20"));
    // L keeps 5 of its 7 rows and M keeps 1 of its 3, so each sends two rows on to A1.
    const auto pagina =
        Pagina("P1", "N",
               {Lista("L", 5, 5, "A1", {Campo("DETALLE", 10, 4)}), Lista("M", 1, 5, "A1", {Campo("DETALLE", 20, 4)})});
    impresion.ImprimirPaginaNormal(doc, pagina, mac, QString(), anexos);
    ASSERT_EQ(anexos.Count(), 1);
    const vb::CollectionPtr anexo = anexos.ItemCollection(QStringLiteral("A1"));
    EXPECT_EQ(Filas(vb::ToCollection(anexo->Item(QStringLiteral("L"))), "K_10"), (QStringList{"L6  ", "L7"}));
    EXPECT_EQ(Filas(vb::ToCollection(anexo->Item(QStringLiteral("M"))), "K_20"), (QStringList{"M2  ", "M3"}));

    // M comes before L here, the reverse of the order in which the overflow was collected, to show
    // that the annex definition decides. SIN collected no rows, so it must not appear among the
    // composed lists.
    const auto paginaAnexa =
        Pagina("A1", "S",
               {Lista("M", 5, 5, "", {Campo("DETALLE", 20, 4)}), Lista("L", 5, 5, "", {Campo("DETALLE", 10, 4)}),
                Lista("SIN", 5, 5, "", {Campo("DETALLE", 30, 4)})});
    impresion.ImprimirPaginaAnexo(doc, paginaAnexa, mac, anexo);
    ASSERT_EQ(doc.llamadas.size(), 2);
    const Llamada& l = doc.llamadas[1];
    EXPECT_EQ(l.miembro, QStringLiteral("booComponerPaginaAnexo"));
    EXPECT_EQ(l.pagina, QStringLiteral("A1"));
    ASSERT_EQ(l.listas->Count(), 2);
    EXPECT_EQ(l.listas->KeyAt(1), QStringLiteral("M"));
    EXPECT_EQ(l.listas->KeyAt(2), QStringLiteral("L"));
    EXPECT_EQ(Filas(Parte(l.listas, "L", "DATOS"), "K_10"), (QStringList{"L6  ", "L7"}));
    // Annex lists have the same two parts as normal ones, with TOTALES empty because this list has
    // no TOTAL field.
    EXPECT_TRUE(Parte(l.listas, "L", "TOTALES")->IsEmpty());
}

// A second page whose list goes on to the same annex page adds its rows after the first page's.
TEST_F(PaginaNormal, OtraPaginaQueSigueEnElMismoAnexoAnadeSusFilas)
{
    mac.Add(QStringLiteral("a1  a2"), QStringLiteral("K_10"));
    const auto p1 = Pagina("P1", "N", {Lista("L", 1, 5, "A1", {Campo("DETALLE", 10, 4)})});
    const auto p2 = Pagina("P2", "N", {Lista("L", 1, 5, "A1", {Campo("DETALLE", 10, 4)})});
    impresion.ImprimirPaginaNormal(doc, p1, mac, QString(), anexos);
    impresion.ImprimirPaginaNormal(doc, p2, mac, QString(), anexos);
    // Both pages read the same K_10, so each keeps A1 and sends on A2; the repeated row shows that
    // the second page appended instead of replacing.
    EXPECT_EQ(Filas(vb::ToCollection(anexos.ItemCollection(QStringLiteral("A1"))->Item(QStringLiteral("L"))), "K_10"),
              (QStringList{"A2", "A2"}));
}

// Having nothing to print is not a failure: both an empty collection and a null one answer True,
// and the document is not called.
TEST_F(PaginaNormal, UnaPaginaAnexaSinFilasNoSeCompone)
{
    const auto paginaAnexa = Pagina("A1", "S", {Lista("L", 5, 5, "", {Campo("DETALLE", 10, 4)})});
    EXPECT_TRUE(impresion.ImprimirPaginaAnexo(doc, paginaAnexa, mac, vb::Collection::New()));
    EXPECT_TRUE(impresion.ImprimirPaginaAnexo(doc, paginaAnexa, mac, nullptr));
    EXPECT_TRUE(doc.llamadas.isEmpty());
}

// A page that could not be composed answers False, the normal page after its failure's box; one that
// was composed answers True.
TEST_F(PaginaNormal, UnaPaginaQueNoSePudoComponerLoDice)
{
    mac.Add(kSiete, QStringLiteral("K_10"));
    const auto pagina = Pagina("P1", "N", {Lista("L", 3, 5, "A1", {Campo("DETALLE", 10, 4)})});
    const auto paginaAnexa = Pagina("A1", "S", {Lista("L", 5, 5, "", {Campo("DETALLE", 10, 4)})});
    EXPECT_TRUE(impresion.ImprimirPaginaNormal(doc, pagina, mac, QString(), anexos));
    EXPECT_TRUE(impresion.ImprimirPaginaAnexo(doc, paginaAnexa, mac, anexos.ItemCollection(QStringLiteral("A1"))));

    testing_support::MessageRecorder rec;
    rec.Expect(QStringLiteral("No se puede escribir el fichero compuesto"), vb::vbOK,
               QStringLiteral("Imprimir página normal"));
    doc.falla = true;
    // A fresh collection, because the successful run above has already put its overflow into
    // anexos.
    vb::Collection otrosAnexos;
    EXPECT_FALSE(impresion.ImprimirPaginaNormal(doc, pagina, mac, QString(), otrosAnexos));
    rec.VerifyAllShown();
    // An annex page without rows would answer True and not be composed. That this one is composed
    // and fails shows that the normal page's overflow was collected even though its own
    // composition failed.
    EXPECT_FALSE(
        impresion.ImprimirPaginaAnexo(doc, paginaAnexa, mac, otrosAnexos.ItemCollection(QStringLiteral("A1"))));
    EXPECT_EQ(doc.llamadas.size(), 4);
    // Only the normal page showed a box; the annex page's failure is told by its answer alone.
    EXPECT_EQ(rec.Count(), 1);
}

// ---- The print engine over the shipped definitions -----------------------------------------------

QString Ejecutar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << qPrintable(programa);
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of pdftotext's output (each ends in a form feed).
QStringList Paginas(const QString& texto)
{
    QStringList paginas;
    // The form feed after the last page leaves an empty piece at the end, which must not count as
    // a page. A page with no text at all is dropped as well, so the page counts are of pages with
    // text.
    for (const QString& p : texto.split(QLatin1Char('\f')))
        if (!p.trimmed().isEmpty())
            paginas << p;
    return paginas;
}

// Runs the real print engine on the shipped definition tables. Componer writes the composed file
// and ComoTexto turns it into a PDF and back into text, so the tests can check either stage.
class RequerimientoImpreso : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TMPDIR belongs to the whole process, so its value is kept for TearDown to put back. The
        // directory it is pointed at must exist, hence the mkdir first, and all this comes before
        // the engine does any work.
        m_tmpdir = qgetenv("TMPDIR");
        QDir(dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("tmp"))));
        // Opened shared and read-only, so a test run cannot alter the shipped definitions.
        db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_DA/DED12.MDB")), false,
                                 true);
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(proc.booInicializar(*db, QStringLiteral("C"), QStringLiteral("REQ"),
                                        QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_DA/_WMF")),
                                        QStringLiteral("VU12"), 1, 2, 1, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                        QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                        QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP"),
                                        QStringLiteral("PARTIDAS MAESTRO")));
    }
    void TearDown() override
    {
        proc.Terminar();
        qputenv("TMPDIR", m_tmpdir);
    }

    // Composes the document's pages as the print run does: the normal pages, then each annex page
    // that collected rows. The values are the ones the counters of CONTESTACION give.
    std::shared_ptr<giix::clsProcesadorImpresion> Componer(const QString& alegaciones, const QString& documentacion)
    {
        // Each key is K_ and the counter of a field in the definitions. K_33, the allegations, and
        // K_34, the documentation, are the two that vary between tests; the rest are fixed because
        // the reference file contains them.
        mac.Add(QStringLiteral("349"), QStringLiteral("K_2"));
        mac.Add(QStringLiteral("2012"), QStringLiteral("K_3"));
        mac.Add(QStringLiteral("B12345678"), QStringLiteral("K_9"));
        mac.Add(QStringLiteral("Talleres Ibarra, S.L."), QStringLiteral("K_10"));
        mac.Add(alegaciones, QStringLiteral("K_33"));
        mac.Add(documentacion, QStringLiteral("K_34"));
        mac.Add(QStringLiteral("BILBAO 01/02/2013"), QStringLiteral("K_35"));
        auto doc = proc.objCrearDocumento(QString(), QString(), true, QString(), nullptr);
        EXPECT_TRUE(doc);
        // A null document goes back to the caller, whose ASSERT_TRUE ends the test before it is
        // used.
        if (!doc)
            return doc;
        vb::Collection anexos;
        const vb::CollectionPtr paginas = doc->colPaginas();
        // Every normal page has to be printed before any annex page: several normal pages may send
        // rows to one annex page, and anexos is complete only after this loop.
        for (const QVariant& v : *paginas) {
            const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v);
            if (p->strAnexo == QLatin1String("N"))
                impresion.ImprimirPaginaNormal(*doc, *p, mac, QStringLiteral("Contestación"), anexos);
        }
        for (const QVariant& v : *paginas) {
            const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v);
            if (p->strAnexo == QLatin1String("S") && anexos.Contains(p->strNombre))
                impresion.ImprimirPaginaAnexo(*doc, *p, mac, anexos.ItemCollection(p->strNombre));
        }
        // The composition is closed before the document is returned, since the callers go on to
        // read or print the composed file.
        doc->CerrarComposicion();
        return doc;
    }

    QString ComoTexto(const std::shared_ptr<giix::clsProcesadorImpresion>& doc)
    {
        const QString pdf = dir.file(QStringLiteral("req.pdf"));
        pdf::clsDocumentoPDF documento;
        EXPECT_TRUE(documento.Crear(pdf));
        // The PDF document lives on the stack, so the shared pointer gets a deleter that does
        // nothing; the default one would delete a local variable. The pointer is only good until
        // this method returns.
        EXPECT_TRUE(doc->booImprimirPDF(doc->strObtenerImpresion(),
                                        std::shared_ptr<pdf::clsDocumentoPDF>(&documento, [](pdf::clsDocumentoPDF*) {}),
                                        QString(), QString(), false, QString(), nullptr));
        // The PDF has to be closed before pdftotext reads it from disk. The -layout option keeps
        // each printed line on one line of text, which the searches for whole lines need, and the
        // final "-" sends the text to standard output.
        EXPECT_TRUE(documento.Cerrar(false));
        return Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    // Members are destroyed in reverse order, so the scratch directory, declared before the
    // engine, the database and the processor, outlives them all.
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    std::shared_ptr<dao::Database> db;
    giix::clsProcesadorImpresion proc;
    clsImpresion impresion;
    vb::Collection mac;

private:
    QByteArray m_tmpdir;
};

// 150 words of 10 characters: 22 lines of 85 characters at most; 12 fit on the page.
QString Alegaciones()
{
    QStringList palabras;
    // Padding the number to three digits keeps every word at 10 characters, and numbering makes
    // every line unique, so finding a line on a page identifies it. Seven words go on a line,
    // which leaves three for the last: 21 * 7 + 3 = 150.
    for (int i = 1; i <= 150; ++i)
        palabras << QStringLiteral("palabra%1").arg(i, 3, 10, QLatin1Char('0'));
    return palabras.join(QLatin1Char(' '));
}

// Compares the whole composed file, so any change to the fixed values, the definitions or the cut
// shows up here. The documentation has a line break to cover a text that gives more than one row.
TEST_F(RequerimientoImpreso, LasPaginasCompuestasSonLasDelFicheroDeReferencia)
{
    const auto doc = Componer(Alegaciones(), QStringLiteral("Copia del contrato.\r\nFacturas de 2012."));
    ASSERT_TRUE(doc);
    QFile compuesto(doc->strObtenerImpresion());
    ASSERT_TRUE(compuesto.open(QIODevice::ReadOnly));
    QFile referencia(testing_support::Fixture(QStringLiteral("Dll/DKDOC/Formularios/fixtures/req_alegaciones.txt")));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    // Both sides are decoded from Windows-1252, so a mismatch is reported as readable text with
    // its accents.
    EXPECT_EQ(vb::CodePage::FromWindows1252(compuesto.readAll()), vb::CodePage::FromWindows1252(referencia.readAll()));
}

TEST_F(RequerimientoImpreso, ElTextoSaleCortadoAlAnchoYLoQueNoCabeEnLaHojaAnexa)
{
    const auto doc = Componer(Alegaciones(), QStringLiteral("Copia del contrato."));
    ASSERT_TRUE(doc);
    const QStringList paginas = Paginas(ComoTexto(doc));
    // Fatal, because the checks below index both pages.
    ASSERT_EQ(paginas.size(), 2);
    // Within 85 characters the last blank follows the seventh word: 77 characters a line, 22 lines.
    vb::Collection lineas;
    clsImpresion::TextoAColeccion(lineas, Alegaciones(), 85);
    ASSERT_EQ(lineas.Count(), 22);
    for (int j = 1; j <= 22; ++j) {
        // A cut line ends in the blank it was cut after, which need not survive in the extracted
        // text, so it is trimmed before the search.
        const QString linea = lineas.ItemText(j).trimmed();
        EXPECT_TRUE(paginas[j <= 12 ? 0 : 1].contains(linea)) << j << " " << qPrintable(linea);
        EXPECT_FALSE(paginas[j <= 12 ? 1 : 0].contains(linea)) << j;
    }
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("COPIA DEL CONTRATO.")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("BILBAO 01/02/2013")));
    // This heading is not among the values passed in, and it keeps its lower case because it does
    // not go through the cutter, which turns text into capitals.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Alegaciones (continuación)")));
}

// One line of allegations fits and the empty documentation gives no rows, so nothing overflows and
// Componer passes over the annex page.
TEST_F(RequerimientoImpreso, SinFilasSobrantesNoSeComponeLaHojaAnexa)
{
    const auto doc = Componer(QStringLiteral("Breve."), QString());
    ASSERT_TRUE(doc);
    const QStringList paginas = Paginas(ComoTexto(doc));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("BREVE.")));
}

} // namespace
} // namespace doc_pag

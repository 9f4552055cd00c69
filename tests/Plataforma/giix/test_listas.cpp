// Lists of a page: the pages a document shows with their lists and fields, a normal page whose list
// rows and totals come from the list data, an annex page composed sheet by sheet, and list rows
// printed one under the other.
#include "EscenarioImpresion.h"

#include "giix/Mensajes.h"
#include "giix/clsCampoImpresion.h"
#include "giix/clsListadoImpresion.h"
#include "giix/clsPaginaImpresion.h"
#include "support/Databases.h"

using giix::clsProcesadorImpresion;

namespace giix_pruebas {
namespace {

// Document "LST": page LST01 (normal) with lists A (detail 10, totals 11 and 12) and B (detail 20),
// going on to the annex page LST02, which holds A at 2 rows a sheet and B at 3; LST03, an annex
// page without lists, comes first by ORDEN.
const char* const kListas[] = {
    "INSERT INTO [MI_DEFIMP_DOCUMENTOS] ([DOCUMENTO], [DES_CAS], [DES_EUS]) VALUES ('LST', 'Listas', 'Zerrendak')",
    "INSERT INTO [MI_DEFIMP_PAGINAS] ([DOCUMENTO], [PAGINA], [ORDEN], [ANEXO], [ORIENTACION], [FONDO]) VALUES "
    "('LST', 'LST01', 2, 'N', 1, ''), ('LST', 'LST02', 3, 'S', 1, ''), ('LST', 'LST03', 1, 'x', 1, '')",
    "INSERT INTO [MI_DEFIMP_LISTAS] ([DOCUMENTO], [PAGINA], [ID_LISTA], [LINEAS_PAGINA], [LINEAS_ANEXO], "
    "[PAGINA_ANEXO]) VALUES ('LST', 'LST01', 'A', 3, 2, 'LST02'), ('LST', 'LST01', 'B', 4, 3, 'LST02'), "
    "('LST', 'LST02', 'A', 2, 2, ''), ('LST', 'LST02', 'B', 3, 3, '')",
    "INSERT INTO [MI_DEFIMP_CAMPOS] ([DOCUMENTO], [PAGINA], [ORDEN], [TIPO], [CONTADOR], [X], [Y], [ANCHO], [ALTO], "
    "[FUENTE], [TAMANO], [NEGRITA], [ALINEACION], [LONGITUD], [REPETIR_X], [REPETIR_Y], [PASO_X], [PASO_Y], "
    "[ID_LISTA]) VALUES "
    "('LST', 'LST01', 1, 'TEXTO', 1, 100, 100, 500, 50, 'Liberation Sans', 9, 'N', 'I', 0, 1, 1, 0, 0, ''), "
    "('LST', 'LST01', 2, 'TEXTO', 11, 100, 200, 200, 50, 'Liberation Sans', 9, 'N', 'I', 0, 1, 1, 0, 0, 'A'), "
    "('LST', 'LST01', 3, 'DETALLE', 10, 100, 300, 1800, 40, 'Liberation Mono', 9, 'N', 'I', 30, 1, 1, 0, 45, 'A'), "
    "('LST', 'LST01', 4, 'TEXTO', 12, 300, 200, 200, 50, 'Liberation Sans', 9, 'N', 'I', 0, 1, 1, 0, 0, 'A'), "
    "('LST', 'LST01', 5, 'DETALLE', 20, 100, 1000, 1800, 40, 'Liberation Mono', 9, 'N', 'I', 40, 1, 1, 0, 45, 'B'), "
    "('LST', 'LST02', 1, 'DETALLE', 10, 100, 300, 1800, 40, 'Liberation Mono', 9, 'N', 'I', 30, 1, 1, 0, 45, 'A'), "
    "('LST', 'LST02', 2, 'DETALLE', 20, 100, 1000, 1800, 40, 'Liberation Mono', 9, 'N', 'I', 40, 1, 1, 0, 45, 'B'), "
    "('LST', 'LST02', 3, 'TEXTO', 1, 100, 100, 500, 50, 'Liberation Sans', 9, 'N', 'I', 0, 1, 1, 0, 0, '')",
};

// Fixture for the list tests: it adds document LST to the scenario's database, opens a processor
// on it and one document, doc, that the tests compose with. List data travels as nested
// collections: list id, then TOTALES or DATOS, then for DATOS one collection per row, whose values
// sit under K_ plus the field's CONTADOR.
class Listas : public EscenarioImpresion {
protected:
    void SetUp() override
    {
        EscenarioImpresion::SetUp();
        // The base class's handle is let go before the statements write to the same database. The
        // handle opened afterwards, neither exclusive nor for writing, is the one the processor
        // gets, with the LST rows already in place.
        db.reset();
        QStringList sentencias;
        for (const char* s : kListas)
            sentencias << QString::fromUtf8(s);
        testing_support::ExecuteIn(base, sentencias);
        db = engine.OpenDatabase(base, false, true);
        proc = std::make_unique<clsProcesadorImpresion>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use proc and
        // doc without checking them again. TearDown still runs.
        ASSERT_TRUE(proc->booInicializar(*db, QStringLiteral("C"), QStringLiteral("LST"), imagenes,
                                         QStringLiteral("VU12"), 1, 2, 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                         QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                         QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP"),
                                         QStringLiteral("PARTIDAS MAESTRO")));
        doc = proc->objCrearDocumento(QString(), QString(), true, QString(), nullptr);
        ASSERT_TRUE(doc);
        valores.Add(QStringLiteral("Cabecera"), QStringLiteral("K_1"));
        // K_11 gets a value here although list A's totals may carry one too, so that a test can
        // tell which of the two sources a totals field was filled from.
        valores.Add(QStringLiteral("valor 11"), QStringLiteral("K_11"));
        valores.Add(QStringLiteral("valor 12"), QStringLiteral("K_12"));
    }
    void TearDown() override
    {
        // Released in the reverse order of their making: doc came from proc, and proc was
        // initialised on the base class's db, so both go before the base class tears down.
        doc.reset();
        proc.reset();
        EscenarioImpresion::TearDown();
    }

    // Rows of `n` lines "<prefijo>1".."<prefijo>n", each under `clave`.
    static vb::CollectionPtr Filas(const QString& prefijo, int n, const QString& clave)
    {
        // Each row is a collection of its own, which lets every row use the same key; the outer
        // collection holds the rows by position, without keys. Filas("A", 3, "K_10") gives three
        // rows holding A1, A2 and A3, each under K_10, and n = 0 gives no rows.
        vb::CollectionPtr filas = vb::Collection::New();
        for (int i = 1; i <= n; ++i) {
            vb::CollectionPtr fila = vb::Collection::New();
            fila->Add(prefijo + QString::number(i), clave);
            filas->Add(vb::ToVariant(fila));
        }
        return filas;
    }
    // Wraps one list's rows and totals as the processor's calls take them and files the pair under
    // the list's id. A list without totals still gets an empty TOTALES collection, not a missing
    // key.
    static void AnadirLista(vb::Collection& listas, const QString& id, const vb::CollectionPtr& filas,
                            const vb::CollectionPtr& totales)
    {
        vb::CollectionPtr lista = vb::Collection::New();
        lista->Add(vb::ToVariant(totales), QStringLiteral("TOTALES"));
        lista->Add(vb::ToVariant(filas), QStringLiteral("DATOS"));
        listas.Add(vb::ToVariant(lista), id);
    }

    std::unique_ptr<clsProcesadorImpresion> proc;
    std::shared_ptr<clsProcesadorImpresion> doc;
    vb::Collection valores;
};

TEST_F(Listas, ElDocumentoMuestraSusPaginasConSusListasYCampos)
{
    const vb::CollectionPtr paginas = doc->colPaginas();
    ASSERT_EQ(paginas->Count(), 3);
    QStringList nombres, anexos;
    for (const QVariant& v : *paginas) {
        const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v);
        ASSERT_TRUE(p);
        nombres << p->strNombre;
        anexos << p->strAnexo;
    }
    // LST03 was inserted last but has ORDEN 1, so this order can only come from ORDEN. Its ANEXO,
    // stored as a small x, is expected back as a capital.
    EXPECT_EQ(nombres, (QStringList{"LST03", "LST01", "LST02"}));
    EXPECT_EQ(anexos, (QStringList{"X", "N", "S"}));

    // Item counts from 1, so this is LST01, the second page by ORDEN.
    const auto normal = vb::ToObjectAs<giix::clsPaginaImpresion>(paginas->Item(2));
    ASSERT_EQ(normal->colListados->Count(), 2);
    const auto a = vb::ToObjectAs<giix::clsListadoImpresion>(normal->colListados->Item(1));
    EXPECT_EQ(a->strID_Lista, QStringLiteral("A"));
    EXPECT_EQ(a->lngLineasPagina, 3);
    EXPECT_EQ(a->lngLineasAnexo, 2);
    EXPECT_EQ(a->strPaginaAnexo, QStringLiteral("LST02"));
    // The list's fields in definition order; the field outside lists is no list's.
    QStringList campos;
    for (const QVariant& v : *a->colCampos) {
        const auto c = vb::ToObjectAs<giix::clsCampoImpresion>(v);
        // lngAncho carries the definition's LONGITUD, not its ANCHO: the detail field gives 30,
        // where its ANCHO is 1800, and the two text fields give 0.
        campos << QStringLiteral("%1 %2 %3").arg(c->strTipo).arg(c->lngContador).arg(c->lngAncho);
    }
    EXPECT_EQ(campos, (QStringList{"TEXTO 11 0", "DETALLE 10 30", "TEXTO 12 0"}));
    EXPECT_EQ(vb::ToObjectAs<giix::clsListadoImpresion>(normal->colListados->Item(2))->colCampos->Count(), 1);
}

TEST_F(Listas, UnaPaginaNormalEscribeCadaFilaYLosTotalesDeSuLista)
{
    vb::CollectionPtr listas = vb::Collection::New();
    vb::CollectionPtr totales = vb::Collection::New();
    // Only K_11 is put in the totals, as a number. The expected 3 instead of "valor 11" shows that
    // the totals win over the print values, while K_12 has to fall back on them.
    totales->Add(QVariant(int16_t(3)), QStringLiteral("K_11"));
    AnadirLista(*listas, QStringLiteral("A"), Filas(QStringLiteral("A"), 3, QStringLiteral("K_10")), totales);
    AnadirLista(*listas, QStringLiteral("B"), vb::Collection::New(), vb::Collection::New());
    // The page is asked for in small letters and still found; its record carries the name as
    // defined, LST01.
    doc->ComponerPagina(valores, QStringLiteral("lst01"), QStringLiteral("T"), 0, listas, true);
    doc->CerrarComposicion();
    // A's total from its totals, its second totals field (not in the totals) from the print values;
    // B without rows writes no record of its detail field.
    EXPECT_EQ(Registros(doc->strObtenerImpresion()).mid(1),
              (QStringList{"PAG:GRUPO='1' PAGINA='LST01' TITULO='T'", "CAM:1|Cabecera", "CAM:11|3", "CAM:10|A1",
                           "CAM:10|A2", "CAM:10|A3", "CAM:12|valor 12"}));
}

// Each sheet takes the next rows of each list, up to that list's own limit, until the longest list
// runs out. Sheet 2 gets A3, A4 and B4; sheet 3 gets A5 and nothing of B. Every sheet is a page
// record with the next GRUPO and repeats the field outside lists, which comes last because its
// ORDEN is 3.
TEST_F(Listas, UnaPaginaAnexaSeComponeHojaAHojaConLasFilasDeCadaLista)
{
    vb::CollectionPtr listas = vb::Collection::New();
    AnadirLista(*listas, QStringLiteral("A"), Filas(QStringLiteral("A"), 5, QStringLiteral("K_10")),
                vb::Collection::New());
    AnadirLista(*listas, QStringLiteral("B"), Filas(QStringLiteral("B"), 4, QStringLiteral("K_20")),
                vb::Collection::New());
    EXPECT_TRUE(doc->booComponerPaginaAnexo(QStringLiteral("LST02"), valores, listas, 0, false));
    doc->CerrarComposicion();
    // A at 2 a sheet needs 3 sheets, B at 3 a sheet 2.
    EXPECT_EQ(Registros(doc->strObtenerImpresion()).mid(1),
              (QStringList{"PAG:GRUPO='1' PAGINA='LST02' TITULO=''", "CAM:10|A1", "CAM:10|A2", "CAM:20|B1", "CAM:20|B2",
                           "CAM:20|B3", "CAM:1|Cabecera", "PAG:GRUPO='2' PAGINA='LST02' TITULO=''", "CAM:10|A3",
                           "CAM:10|A4", "CAM:20|B4", "CAM:1|Cabecera", "PAG:GRUPO='3' PAGINA='LST02' TITULO=''",
                           "CAM:10|A5", "CAM:1|Cabecera"}));
}

TEST_F(Listas, UnaPaginaAnexaSinFilasOSinDefinicionNoSeCompone)
{
    vb::CollectionPtr listas = vb::Collection::New();
    // A list that is present but has no rows must be refused just like the empty set of lists
    // passed further down.
    AnadirLista(*listas, QStringLiteral("A"), vb::Collection::New(), vb::Collection::New());
    EXPECT_FALSE(doc->booComponerPaginaAnexo(QStringLiteral("LST02"), valores, listas, 0, false));
    EXPECT_FALSE(doc->booComponerPaginaAnexo(QStringLiteral("LST02"), valores, vb::Collection::New(), 0, false));
    // The expected message is announced before the call that raises it.
    rec->Expect(QStringLiteral("LST09"));
    // With a row in B there is something to compose, so the refusal of LST09 comes from its
    // missing definition and not from empty lists.
    AnadirLista(*listas, QStringLiteral("B"), Filas(QStringLiteral("B"), 1, QStringLiteral("K_20")),
                vb::Collection::New());
    EXPECT_FALSE(doc->booComponerPaginaAnexo(QStringLiteral("LST09"), valores, listas, 0, false));
    doc->CerrarComposicion();
    // The three refused calls must leave no page record behind.
    EXPECT_EQ(Registros(doc->strObtenerImpresion()).size(), 1); // the DOC record alone
}

TEST_F(Listas, LasFilasSeImprimenUnaBajoOtraDesdeElSitioDelCampo)
{
    vb::CollectionPtr listas = vb::Collection::New();
    // The row number is the 44th character, past the cut at 30, so the three rows print the same
    // text and only their positions tell them apart.
    AnadirLista(*listas, QStringLiteral("A"),
                Filas(QStringLiteral("fila larga que se corta al ancho del campo "), 3, QStringLiteral("K_10")),
                vb::Collection::New());
    doc->ComponerPagina(valores, QStringLiteral("LST01"), QString(), 0, listas, true);
    doc->CerrarComposicion();
    ASSERT_TRUE(doc->booImprimir(doc->strObtenerImpresion(), QStringLiteral("Oficina"), true, QString(), nullptr));
    ASSERT_EQ(log->documents.size(), 1);
    // These point into the log's own texts, so nothing may be printed or cleared until the checks
    // below are done.
    QList<const forms::PrintedText*> filas;
    for (const forms::PrintedText& t : log->documents[0].texts)
        if (t.text.startsWith(QLatin1String("fila")))
            filas << &t;
    ASSERT_EQ(filas.size(), 3);
    for (int k = 0; k < 3; ++k) {
        // Cut to LONGITUD (30), at the field's X, PASO_Y (4.5 mm) below the row before.
        EXPECT_EQ(filas[k]->text, QStringLiteral("fila larga que se corta al anc"));
        // Definitions measure in tenths of a millimetre: X 100 is 10 mm.
        EXPECT_NEAR(filas[k]->x, Mm(10), 1e-6);
        if (k > 0) {
            // REPETIR_Y is 1 for this field, so the step down comes from the successive rows and
            // not from a repeated field.
            EXPECT_NEAR(filas[k]->y - filas[k - 1]->y, Mm(4.5), 1e-6);
        }
    }
    // The first row must start inside the field's box, Y 300 and ALTO 40, that is from 30 to 34
    // mm. A range is checked because the exact height within the box is not fixed here.
    EXPECT_GE(filas[0]->y, Mm(30));
    EXPECT_LT(filas[0]->y, Mm(34));
}

} // namespace
} // namespace giix_pruebas

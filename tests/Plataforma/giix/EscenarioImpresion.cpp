/*
 * Builds the scene that the print-composition tests run in, inside a scratch folder. SetUp points
 * the environment there, copies the reference database, inserts the definitions of document TST,
 * then opens db and installs recording printers; TearDown puts the earlier printers and
 * environment values back. Procesador starts a processor on db, the Valores methods supply field
 * values by key, and TresPaginas joins them into a closed three-page document, whose file
 * Registros reads back as lines. The numbers after K_ in the values must agree with the CONTADOR
 * column of the definitions.
 */
#include "EscenarioImpresion.h"

#include "DKLIB_VAZO/clsPDF.h"
#include "support/Databases.h"
#include "vb/CodePage.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace giix_pruebas {

class CodigoDeBarras {
public:
    DKLIB_VAZO::clsPDF pdf;
};

namespace {

// A field finds its value through CONTADOR: the IMAGEN row has 5, so it takes K_5 and is written
// as IMG:5|. Rows with CONTADOR 0 are fixed and take no value. Both pages use 1 and 3, each with
// the values passed for that page.
const char* const kDefiniciones[] = {
    "INSERT INTO [MI_DEFIMP_DOCUMENTOS] ([DOCUMENTO], [DES_CAS], [DES_EUS]) VALUES ('TST', 'Prueba', 'Proba')",
    "INSERT INTO [MI_DEFIMP_PAGINAS] ([DOCUMENTO], [PAGINA], [ORDEN], [ANEXO], [ORIENTACION], [FONDO]) VALUES "
    "('TST', 'TST01', 1, 'N', 1, ''), ('TST', 'TST02', 2, 'N', 2, 'fondo.png')",
    "INSERT INTO [MI_DEFIMP_CAMPOS] ([DOCUMENTO], [PAGINA], [ORDEN], [TIPO], [CONTADOR], [X], [Y], [ANCHO], [ALTO], "
    "[FUENTE], [TAMANO], [NEGRITA], [ALINEACION], [LONGITUD], [LITERAL_CAS], [LITERAL_EUS], [REPETIR_X], "
    "[REPETIR_Y], [PASO_X], [PASO_Y]) VALUES "
    "('TST', 'TST01', 1, 'LITERAL', 0, 100, 100, 1000, 60, 'Liberation Sans', 10, 'S', 'I', 0, 'Declarante', "
    "'Aitorpena', 1, 1, 0, 0), "
    "('TST', 'TST01', 2, 'TEXTO', 1, 200, 300, 400, 60, 'Liberation Mono', 10, 'N', 'I', 9, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 3, 'TEXTO', 2, 200, 400, 1200, 60, 'Liberation Sans', 9, 'N', 'I', 20, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 4, 'MARCA', 3, 1500, 400, 50, 50, 'Liberation Sans', 10, 'S', 'C', 1, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 5, 'TEXTO', 4, 200, 500, 600, 60, 'Liberation Sans', 9, 'N', 'D', 0, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 6, 'LINEA', 0, 100, 700, 1900, 0, '', 1, 'N', '', 0, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 7, 'RECUADRO', 0, 100, 250, 1900, 400, '', 0.5, 'N', '', 0, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 8, 'IMAGEN', 5, 300, 1000, 1500, 500, '', 0, 'N', '', 0, '', '', 1, 1, 0, 0), "
    "('TST', 'TST01', 9, 'TEXTO', 6, 200, 2500, 300, 50, 'Liberation Sans', 8, 'N', 'I', 0, '', '', 2, 3, 1000, "
    "100), "
    "('TST', 'TST02', 1, 'TEXTO', 1, 2000, 1500, 400, 60, 'Liberation Mono', 10, 'N', 'I', 9, '', '', 1, 1, 0, 0), "
    "('TST', 'TST02', 2, 'MARCA', 3, 100, 100, 50, 50, 'Liberation Sans', 10, 'S', 'C', 1, '', '', 1, 1, 0, 0)",
};

} // namespace

void EscenarioImpresion::SetUp()
{
    m_windir = qgetenv("DEKOR_WINDIR");
    m_tmpdir = qgetenv("TMPDIR");
    QDir raiz(dir.path());
    raiz.mkdir(QStringLiteral("windows"));
    raiz.mkdir(QStringLiteral("tmp"));
    raiz.mkdir(QStringLiteral("_WMF"));
    qputenv("DEKOR_WINDIR", QFile::encodeName(dir.file(QStringLiteral("windows"))));
    qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("tmp"))));
    imagenes = dir.file(QStringLiteral("_WMF"));
    // A grey background with a black corner mark.
    QImage fondo(297, 210, QImage::Format_RGB32);
    fondo.fill(qRgb(230, 230, 230));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            fondo.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(fondo.save(QDir(imagenes).filePath(QStringLiteral("fondo.png")), "PNG"));

    base = dir.file(QStringLiteral("REZIRE12.DOZ"));
    ASSERT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), base));
    // QFile::copy carries the source's permissions over, so a read-only original would give a copy
    // that the INSERTs below could not write.
    QFile::setPermissions(base, QFile::permissions(base) | QFileDevice::WriteOwner);
    QStringList sentencias;
    for (const char* s : kDefiniciones)
        sentencias << QString::fromUtf8(s);
    testing_support::ExecuteIn(base, sentencias);
    db = engine.OpenDatabase(base, false, true);

    rec = std::make_unique<testing_support::MessageRecorder>();
    auto proveedor = std::make_unique<forms::RecordingPrinterProvider>(
        QStringList{QStringLiteral("Oficina"), QStringLiteral("Planta 2")}, QStringLiteral("Oficina"));
    // Taken before the move, which leaves proveedor empty.
    log = proveedor->Log();
    m_previa = forms::SetPrinterProvider(std::move(proveedor));
}

void EscenarioImpresion::TearDown()
{
    // These objects go while the environment still points into the scratch folder, so their
    // destructors see the same folders as the test did.
    m_codigo.reset();
    forms::SetPrinterProvider(std::move(m_previa));
    rec.reset();
    db.reset();
    qputenv("DEKOR_WINDIR", m_windir);
    qputenv("TMPDIR", m_tmpdir);
}

std::unique_ptr<giix::clsProcesadorImpresion> EscenarioImpresion::Procesador(const QString& idioma)
{
    auto p = std::make_unique<giix::clsProcesadorImpresion>();
    // EXPECT, since gtest's ASSERT needs a function returning void; a processor that failed to
    // start is therefore still returned. The 1 and the 3 appear in the document record as
    // FORMATO='1' and REVISION='3'.
    EXPECT_TRUE(p->booInicializar(*db, idioma, QStringLiteral("TST"), imagenes, QStringLiteral("DKPRN"), 1, 0, 3,
                                  QStringLiteral("MI_DEFIMP_DOCUMENTOS"), QStringLiteral("MI_DEFIMP_PAGINAS"),
                                  QStringLiteral("MI_DEFIMP_CAMPOS"), QStringLiteral("MI_DEFIMP_LISTAS"),
                                  QStringLiteral("MI_MENSAJES_PROIMP"), QStringLiteral("PARTIDAS MAESTRO")));
    return p;
}

QString EscenarioImpresion::Codigo()
{
    // Generated on the first call only. BorrarCodigo keeps m_codigo, so a call after it asks for
    // block 1 again without a new run.
    if (!m_codigo) {
        m_codigo = std::make_shared<CodigoDeBarras>();
        m_codigo->pdf.strNF_Origen(testing_support::Fixture(QStringLiteral("Dll/DKLIB_VAZO/fixtures/pdf/un_simbolo.txt")));
        EXPECT_TRUE(m_codigo->pdf.booGenerar());
    }
    return m_codigo->pdf.strNF_Bloque(1);
}

void EscenarioImpresion::BorrarCodigo()
{
    if (m_codigo)
        m_codigo->pdf.Borrar();
}

vb::CollectionPtr EscenarioImpresion::ValoresPagina1(const QString& imagen)
{
    // Add takes the value and then its key. K_4 is left out, so that field comes out empty as
    // CAM:4|, and K_99 matches no field. The line break in K_2 becomes a space, since CR LF ends a
    // record in the composed file.
    vb::CollectionPtr v = vb::Collection::New();
    v->Add(QStringLiteral("($0001$NIF$)"), QStringLiteral("K_1"));
    v->Add(QStringLiteral("Muñoz Ibáñez, José\r\nsegunda línea"), QStringLiteral("K_2"));
    v->Add(QStringLiteral("X"), QStringLiteral("K_3"));
    v->Add(imagen, QStringLiteral("K_5"));
    v->Add(QStringLiteral("Rep"), QStringLiteral("K_6"));
    v->Add(QStringLiteral("no se usa"), QStringLiteral("K_99"));
    return v;
}

vb::CollectionPtr EscenarioImpresion::ValoresPagina2()
{
    vb::CollectionPtr v = vb::Collection::New();
    v->Add(QStringLiteral("B12345678"), QStringLiteral("K_1"));
    v->Add(QStringLiteral(" "), QStringLiteral("K_3"));
    return v;
}

std::shared_ptr<giix::clsProcesadorImpresion> EscenarioImpresion::TresPaginas(giix::clsProcesadorImpresion& proc,
                                                                             const QString& copia)
{
    auto doc = proc.objCrearDocumento(copia, QStringLiteral("REF '0001'"), true, QString(), vb::Collection::New());
    // A null document is reported here and handed back, so the caller must check it before use.
    EXPECT_TRUE(doc);
    if (!doc)
        return doc;
    EXPECT_TRUE(doc->booComponerPagina(*ValoresPagina1(Codigo()), QStringLiteral("TST01"),
                                       QStringLiteral("Declaración de prueba"), false, vb::Collection::New(), true));
    // The page is found though its name is in lower case. The title comes out as Hoja apaisada:
    // quotes delimit the properties of a page record, so they cannot stay inside one.
    EXPECT_TRUE(doc->booComponerPagina(*ValoresPagina2(), QStringLiteral("tst02"), QStringLiteral("Hoja \"apaisada\""),
                                       false, vb::Collection::New(), true));
    EXPECT_TRUE(doc->booComponerPagina(*ValoresPagina1(QString()), QStringLiteral("TST01"), QStringLiteral("Otra"),
                                       false, vb::Collection::New(), true));
    doc->CerrarComposicion();
    return doc;
}

QStringList Registros(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = vb::CodePage::FromWindows1252(f.readAll());
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
    // Without the last CR LF the split adds no empty record at the end: two lines give two
    // entries. A file that cannot be opened has already given an empty list.
    texto.chop(2);
    return texto.split(QStringLiteral("\r\n"));
}

} // namespace giix_pruebas

// The printed forms of a paper presentation over the built reference database: the labels sheet, the
// presenter cover and the declarant pages with their barcode pages, composed by the print-composition
// library and read back from its composed files; the administration's copy written into a PDF and
// read back with poppler's tools, ZXingReader and StormLib.
#include "Salida/clsPresentacion.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsPresentador.h"
#include "dao/Dao.h"
#include "giix/FicheroCompuesto.h"
#include "giix/clsProcesadorImpresion.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/Files.h"
#include "support/LecturaPdf417.h"
#include "support/MessageRecorder.h"
#include "support/ProgresoGrabado.h"
#include "support/StormLibJudge.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <climits>

namespace DKPRN_Salida {

// The test's way to the output stage's page members and its support-file count.
class ImpresosAcceso {
public:
    // These forwarders add no logic of their own: each passes its arguments on and returns the
    // page member's answer, so a test judges the member itself. Mind the flags, which are plain
    // booleans. The cover takes the copy first and the Internet switch last, while the declarant
    // pages take the copy and then whether the presentation is a collective one.
    static bool Etiquetas(clsPresentacion& p, bool presentador, giix::clsProcesadorImpresion& doc)
    {
        return p.booImprimirEtiquetas(presentador, doc);
    }
    static bool Caratula(clsPresentacion& p, bool administracion, giix::clsProcesadorImpresion& doc, bool internet)
    {
        return p.booImprimirCaratulaPresentador(administracion, doc, internet);
    }
    static bool Declarantes(clsPresentacion& p, bool administracion, bool presentador,
                            giix::clsProcesadorImpresion& doc, int32_t avance, bool internet)
    {
        return p.booImprimirCaratulaDeclarante(administracion, presentador, doc, avance, internet);
    }
    // The labels step works out its share of the progress bar from this count, so a test can set
    // it without having to write any support file.
    static void Soportes(clsPresentacion& p, int16_t n) { p.intNumSoportes = n; }
    static bool Documento(clsPresentacion& p, giix::clsProcesadorImpresion& doc, const QString& pagina)
    {
        // The collection is empty and the title fixed, because the caller is only interested in
        // whether the page code can be composed. The answer belongs to that one page.
        return p.booImprimirDocumento(doc, vb::Collection(), pagina, QStringLiteral("Etiquetas Modelo 349"));
    }
};

} // namespace DKPRN_Salida

namespace impresos_prueba {

using DKPRN_Salida::clsPresentacion;
using DKPRN_Salida::ImpresosAcceso;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// Text lines of capitals and digits that the implode method hardly shrinks: `lineas` lines of 60.
QByteArray DatosCodigoBarras(int lineas, uint32_t semilla)
{
    // The result depends only on the two arguments, so a test can rebuild the same bytes on every
    // run. Each line is 60 characters plus CR and LF, 62 bytes in all: 20 lines give 1240 bytes,
    // 60 give 3720 and 400 give 24800.
    QByteArray datos;
    uint32_t x = semilla;
    for (int l = 0; l < lineas; ++l) {
        for (int c = 0; c < 60; ++c) {
            // The unsigned product wraps modulo 2^32 by the rules of the language, which makes
            // this a linear congruential generator. The low bits of such a generator repeat after
            // a short cycle, so the next line takes the character from bit 16 upwards.
            x = x * 1664525u + 1013904223u;
            datos += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[(x >> 16) % 36];
        }
        datos += "\r\n";
    }
    return datos;
}

QString Ejecutar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // The wait is in milliseconds, so a tool has two minutes to finish. The check is an EXPECT
    // because the function returns a value, and gtest's ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(p.waitForFinished(120000)) << qPrintable(programa);
    // Standard output is read as UTF-8, which the accented and Basque texts compared later depend
    // on.
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Impresos : public ::testing::Test {
protected:
    // The constructor prepares everything a form needs, and the destructor puts back whatever
    // lives outside the fixture. The checks here are EXPECT ones because gtest's fatal assertions
    // cannot be used in a constructor, so after a failure the remaining steps still run.
    Impresos()
    {
        // The old values have to be read before the variables are overwritten below, since the
        // destructor restores them from these members.
        m_windir = qgetenv("DEKOR_WINDIR");
        m_tmpdir = qgetenv("TMPDIR");
        QDir(dir.path()).mkpath(QStringLiteral("windows"));
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
        // The folders already exist at this point. Pointing both variables into the scratch folder
        // keeps what the test writes apart from the machine's own, and lets Temporales() find
        // leftover bitmaps.
        qputenv("DEKOR_WINDIR", dir.file(QStringLiteral("windows")).toLocal8Bit());
        qputenv("TMPDIR", dir.file(QStringLiteral("tmp")).toLocal8Bit());

        // The shipped reference database, with an Internet page of two of the builder's values.
        const QString copia = dir.file(QStringLiteral("REZIRE12.DOZ"));
        EXPECT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), copia));
        // QFile::copy takes the permissions along with the contents, so a read-only source would
        // give a read-only copy and the statements below could not change it.
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        {
            // This writable handle lives only in the inner block. It is released before the same
            // file is opened again read-only for the tests.
            auto db = motor.OpenDatabase(copia, false, false);
            // Any 34921 definition already in the database is removed first, fields and then page,
            // so the page ends up with just the two fields inserted below.
            db->Execute(QStringLiteral("DELETE FROM [MI_DEFIMP_CAMPOS] WHERE [PAGINA] = '34921'"));
            db->Execute(QStringLiteral("DELETE FROM [MI_DEFIMP_PAGINAS] WHERE [PAGINA] = '34921'"));
            db->Execute(QStringLiteral("INSERT INTO [MI_DEFIMP_PAGINAS] ([DOCUMENTO], [PAGINA], [ORDEN], [ANEXO], "
                                       "[ORIENTACION], [FONDO]) VALUES ('349', '34921', 9, 'N', 1, '')"));
            // The two fields carry counters 1 and 2. The Internet tests add the builder's values
            // under the keys K_1 and K_2, and those values come out in these two fields.
            db->Execute(QStringLiteral("INSERT INTO [MI_DEFIMP_CAMPOS] ([DOCUMENTO], [PAGINA], [ORDEN], [TIPO], "
                                       "[CONTADOR], [X], [Y], [ANCHO], [ALTO], [FUENTE], [TAMANO]) VALUES "
                                       "('349', '34921', 1, 'TEXTO', 1, 100, 100, 500, 50, 'Liberation Sans', 9), "
                                       "('349', '34921', 2, 'TEXTO', 2, 100, 200, 500, 50, 'Liberation Sans', 9)"));
            // A filing format of one element in each of the builder's declaration groups.
            db->Execute(QStringLiteral("CREATE TABLE [FORMATO_PRUEBA] ([TIPO_REG] TEXT(10) NOT NULL, [ORDEN] LONG NOT "
                                       "NULL PRIMARY KEY, [NOMBRE] TEXT(50), [CONTADOR] TEXT(10), [VALOR] TEXT(255), "
                                       "[OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), [TRATABLE] TEXT(10), [IMPRIMIBLE] "
                                       "TEXT(10), [TIPO_DATO] TEXT(20), [LONGITUD] TEXT(10), [TABLA] TEXT(50), [FTO] "
                                       "TEXT(20), [BILING] TEXT(10), [GENERABLE] TEXT(10))"));
            // One row goes in the RI group with counter 1 and one in the RP group with counter 2.
            // Constructor() loads this table by name, so a change to its columns has to be made in
            // both statements.
            db->Execute(QStringLiteral("INSERT INTO [FORMATO_PRUEBA] VALUES ('RI', 1, 'NIF', '1', '', '', '', 'N', "
                                       "'S', 'TEXTO', '9', '', '', 'N', 'S'), ('RP', 2, 'NOMBRE', '2', '', '', '', "
                                       "'N', 'S', 'TEXTO', '40', '', '', 'N', 'S')"));
        }
        referencia = motor.OpenDatabase(copia, false, true);

        // Principal() holds state shared by the whole process. The reference database, language
        // and version are saved before being replaced, because a test that left its own values
        // behind would change the results of those run after it.
        auto& g = DKPRN_Trabajo::Principal();
        anterior = g.dtbReferencia;
        idioma = g.strIdioma;
        version = {g.intMajor, g.intMinor, g.intRevision};
        g.dtbReferencia = referencia;
        g.strIdioma = QStringLiteral("C");
        // The three numbers 1, 2 and 3 come back in the printed version text as 1.2.3, and the
        // print processor below is started with the same ones.
        g.intMajor = 1;
        g.intMinor = 2;
        g.intRevision = 3;
        // A fixed clock keeps anything taken from the current time equal from run to run, which a
        // byte comparison with a stored file needs.
        vb::SetNow(QDateTime(QDate(2013, 7, 1), QTime(10, 0)));

        EXPECT_TRUE(mensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES")));
        EXPECT_TRUE(errores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG")));
        // The path has to be set before the file is opened on the next line. Hallazgos() later
        // reads the log back from this same member.
        errores->strFicheroErrores = dir.file(QStringLiteral("ERR.TXT"));
        EXPECT_TRUE(errores->booAbrirFicErrores());
        EXPECT_TRUE(objetos->booCargarGestorObjetos(referencia, QStringLiteral("MI_OBJETOS")));
        Parametros();

        pres = std::make_unique<clsPresentacion>();
        pres->strCarpetaPrograma = dir.path();
        pres->objGestorParametros = parametros;
        pres->objGestorObjetos = objetos;
        pres->objGestorMensajes = mensajes;
        pres->objGestorErrores = errores;
        pres->objGestorProgreso = progreso;
        pres->strSelloElectronico = QStringLiteral("SELLO0000001");
        // Presentador() looks the instance up under this key, so it must exist before a test sets
        // any presenter value.
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("PRESENTADOR"),
                                                           *pres->Presentador()->colValores));
        EXPECT_TRUE(pres->booInicializar());
        // This runs after Parametros() has loaded the configuration. A test that changes the
        // parameters later has to call it again for the presentation to take them up.
        EXPECT_TRUE(pres->booAsignarValoresPorDefecto());
        // The outputs run makes the forms' shared instance before the first page.
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DEC349"), *pres->colOtros));

        EXPECT_TRUE(procesador.booInicializar(
            *referencia, QStringLiteral("C"), QStringLiteral("349"), dir.file(QStringLiteral("_WMF")),
            QStringLiteral("DKPRN"), 1, 2, 3, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
            QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"), QStringLiteral("MI_DEFIMP_LISTAS"),
            QStringLiteral("MI_MENSAJES_PROIMP"), QStringLiteral("PARTIDAS MAESTRO")));
    }
    ~Impresos() override
    {
        // The presentation and the print processor are ended while the globals and the environment
        // are still the test's own. Only then is the outside state put back.
        pres->Terminar();
        procesador.Terminar();
        auto& g = DKPRN_Trabajo::Principal();
        g.dtbReferencia = anterior;
        g.strIdioma = idioma;
        g.intMajor = std::get<0>(version);
        g.intMinor = std::get<1>(version);
        g.intRevision = std::get<2>(version);
        vb::SetNow(QDateTime());
        qputenv("DEKOR_WINDIR", m_windir);
        qputenv("TMPDIR", m_tmpdir);
    }

    // Rewrites the INI file and loads it over the configuration table, so it can be called again
    // in the middle of a test. A failed ASSERT leaves only this method, not the constructor or the
    // test that called it.
    void Parametros(bool tzk = false)
    {
        const QString ini = dir.file(QStringLiteral("PAR.INI"));
        testing_support::WriteBytes(ini, QStringLiteral("[Parametros]\r\nTZK=%1\r\nTIPO_ORIGEN=T\r\nIMPRESORA=\r\n"
                                                        "FicheroPDF=\r\nIDIOMA=C\r\n")
                                             .arg(tzk ? QStringLiteral("S") : QStringLiteral("N"))
                                             .toUtf8());
        bool aceptado = false;
        ASSERT_TRUE(parametros->booCargarConfiguracion(referencia, QStringLiteral("MI_PARAMETROS")));
        ASSERT_TRUE(parametros->booCargar_FicParametros(ini, aceptado));
    }

    // The reference is to the live instance that the forms read and change. A value set through it
    // reaches the next page, and a value cleared by a page can be seen through it afterwards.
    vb::Collection& Presentador() const
    {
        return *pres->Presentador()->colValores->ItemCollection(QStringLiteral("PRESENTADOR"));
    }
    vb::Collection& Dec349() const { return *pres->colOtros->ItemCollection(QStringLiteral("DEC349")); }
    // Writes through the object manager but reads back from the instance itself. A property that
    // dropped or altered the value therefore fails here under its own name, instead of later as a
    // puzzling difference on a printed page.
    void Poner(const char* objeto, vb::Collection& instancia, const char* propiedad, const QVariant& valor)
    {
        objetos->AsignarValor(QString::fromLatin1(objeto), QString::fromLatin1(propiedad), valor, instancia);
        EXPECT_EQ(instancia.Item(QString::fromLatin1(propiedad)), valor) << propiedad;
    }
    // Wraps the number as a 32-bit integer variant, so Poner() compares like with like when it
    // reads the value back.
    static QVariant N(qint32 n) { return QVariant::fromValue<qint32>(n); }
    QString Valor(const vb::Collection& instancia, const char* propiedad) const
    {
        return vb::CStr(instancia.Item(QString::fromLatin1(propiedad)));
    }

    // A presenter with its totals, name, contact, period and signature.
    void ConPresentador(qint32 relaciones = 10, qint32 declarantes = 3)
    {
        // With the default totals the labels count 10 + 3 + 1 = 14 records. The tests rely on
        // these figures and texts, so a change here moves the expected values of several of them.
        vb::Collection& p = Presentador();
        Poner("PRESENTADOR", p, "EJERCICIO", N(2013));
        Poner("PRESENTADOR", p, "PERIODO", QStringLiteral("2T"));
        Poner("PRESENTADOR", p, "NIF_PRESENTADOR", QStringLiteral("B12345674"));
        Poner("PRESENTADOR", p, "NOMBRE_PRESENTADOR", QStringLiteral("ASESORIA GORBEA SL"));
        Poner("PRESENTADOR", p, "NOM_RELACION", QStringLiteral("LANDA URIBE MIREN"));
        Poner("PRESENTADOR", p, "TELF_RELACION", N(945123456));
        Poner("PRESENTADOR", p, "TOT_RELACIONES", N(relaciones));
        Poner("PRESENTADOR", p, "TOT_DECLARANTES", N(declarantes));
        Poner("PRESENTADOR", p, "NOMBRE_REPRESENTANTE", QStringLiteral("LANDA URIBE MIREN"));
        Poner("PRESENTADOR", p, "CARGO_ADIC", QStringLiteral("GERENTE"));
        Poner("PRESENTADOR", p, "CARGO_EMPLEO", QStringLiteral("ADMINISTRADORA"));
        // The postal code is stored as a number and so has lost its leading zero. The cover has to
        // print 1001 as 01001.
        Poner("PRESENTADOR", p, "COD_POSTAL_ADIC", N(1001));
        Poner("PRESENTADOR", p, "FIRMA_LOCALIDAD_ADIC", QStringLiteral("Vitoria-Gasteiz"));
        Poner("PRESENTADOR", p, "FIRMA_FECHA_DIA_ADIC", N(15));
        Poner("PRESENTADOR", p, "FIRMA_FECHA_MES_ADIC", QStringLiteral("julio"));
        Poner("PRESENTADOR", p, "FIRMA_FECHA_ANO_ADIC", N(2013));
    }

    // A declaration of the declarant with its reference and its barcode data.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> Declaracion(const char* nif, const char* nombre, const char* ref,
                                                               const QByteArray& datos = DatosCodigoBarras(20, 7))
    {
        // Builds a declaration as the output stage expects to find it: tied to the presentation,
        // with its own declarant instance, its barcode data on disk and its place in the
        // collection. Callers may still change the declarant through Declarante() before printing.
        auto d = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
        // The declaration gets the bare address of the presentation, which stays owned by the
        // fixture's unique_ptr.
        d->objPresentacion = pres.get();
        d->objDeclarante->colValores = vb::Collection::New();
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DECLARANTE"),
                                                           *d->objDeclarante->colValores));
        vb::Collection& inst = *d->objDeclarante->colValores->ItemCollection(QStringLiteral("DECLARANTE"));
        Poner("DECLARANTE", inst, "NIF_DECLARANTE", QString::fromLatin1(nif));
        Poner("DECLARANTE", inst, "NOMBRE_DECLARANTE", QString::fromLatin1(nombre));
        Poner("DECLARANTE", inst, "EJERCICIO", N(2013));
        Poner("DECLARANTE", inst, "PERIODO", QStringLiteral("2T"));
        Poner("DECLARANTE", inst, "NOM_RELACION", QStringLiteral("ETXEBERRIA ARANA JON"));
        Poner("DECLARANTE", inst, "TELF_RELACION", N(944000111));
        // The two operation counts are kept apart here and added on the labels of an individual
        // presentation: 5 + 2 = 7.
        Poner("DECLARANTE", inst, "NUM_OPER_INTRA", N(5));
        Poner("DECLARANTE", inst, "NUM_OPER_INTRA_REC", N(2));
        Poner("DECLARANTE", inst, "CARGO_ADIC", QStringLiteral("CONSEJERO"));
        Poner("DECLARANTE", inst, "CARGO_EMPLEO", QStringLiteral("CONTABLE"));
        d->strReferencia = QString::fromLatin1(ref);
        testing_support::WriteBytes(d->strFicheroPDF, datos);
        pres->colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(d)));
        // The number is taken after the declaration has been added, so numbering starts at 1: the
        // second declaration made in a test is number 2.
        d->intNumeroDeclaracion = pres->colDeclaraciones->Count();
        return d;
    }
    static vb::Collection& Declarante(const std::shared_ptr<DKPRN_Trabajo::clsDeclaracion>& d)
    {
        return *d->objDeclarante->colValores->ItemCollection(QStringLiteral("DECLARANTE"));
    }

    // The filing-file builder over the test's format, quiet about missing values.
    std::shared_ptr<DKPRN_GXML::clsGestor_XML> Constructor()
    {
        // The builder is also attached to the presentation, where the Internet pages look for it.
        // A caller may therefore ignore the returned pointer, as the test without presenter values
        // does.
        auto xml = std::make_shared<DKPRN_GXML::clsGestor_XML>();
        EXPECT_TRUE(xml->booCargarFormato(referencia, QStringLiteral("FORMATO_PRUEBA")));
        xml->booDesarrollo = true;
        pres->objGestorXML = xml;
        return xml;
    }

    std::shared_ptr<giix::clsProcesadorImpresion> Documento(const char* copia = "A")
    {
        auto doc = procesador.objCrearDocumento(QString::fromLatin1(copia), QStringLiteral("REF0000001"), true,
                                                QString(), vb::Collection::New());
        EXPECT_TRUE(doc);
        return doc;
    }
    static giix::DocumentoCompuesto Compuesto(const giix::clsProcesadorImpresion& doc)
    {
        // If the composed file cannot be read, the result has no pages and only a non-fatal
        // failure is recorded. Callers therefore check the number or list of pages before they
        // index into it.
        giix::DocumentoCompuesto d;
        EXPECT_TRUE(giix::LeerFicheroCompuesto(doc.strObtenerImpresion(), d));
        return d;
    }
    static QStringList Paginas(const giix::DocumentoCompuesto& d)
    {
        // The codes are in the order of composition, so one comparison checks which pages were
        // made, how many and in what sequence.
        QStringList l;
        for (const giix::PaginaCompuesta& p : d.paginas)
            l << p.pagina;
        return l;
    }
    QStringList Hallazgos() const
    {
        QStringList r;
        // The log is decoded as Windows-1252, and simplified() reduces each run of spaces to one.
        // The expected findings can then be written without regard to the padding between columns.
        for (const QString& l : vb::CodePage::FromWindows1252(testing_support::ReadBytes(errores->strFicheroErrores))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.simplified();
        return r;
    }
    QStringList Temporales(const QString& filtro) const
    {
        QStringList l;
        // The search goes into subfolders as well, so a bitmap left in a working folder of its own
        // below tmp is found too.
        for (QDirIterator it(dir.file(QStringLiteral("tmp")), {filtro}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            l << it.next();
        return l;
    }

    MessageRecorder rec; // any box fails the test unless expected
    // Members are destroyed in reverse order of declaration. With the folder declared this early,
    // the database handles, the print processor and the presentation are gone before it, so keep
    // it above them.
    ScratchDir dir;
    QByteArray m_windir, m_tmpdir;
    dao::DBEngine motor;
    // The first is the test's own database. The second keeps the pointer that was in the global
    // state, only so that it can be put back.
    dao::DatabasePtr referencia, anterior;
    QString idioma;
    std::tuple<int, int, int> version;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> mensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> errores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> parametros = std::make_shared<DKPRN_GMI::clsGestorParametros>();
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objetos =
        std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN());
    std::shared_ptr<testing_support::ProgresoGrabado> progreso = std::make_shared<testing_support::ProgresoGrabado>();
    giix::clsProcesadorImpresion procesador;
    std::unique_ptr<clsPresentacion> pres;
};

// Print counters of the labels, the cover and the pages (BaseDatos/CONTADORES.tsv).
enum Contador {
    kNifPresentador = 5,
    kNombrePresentador = 6,
    kNifDeclarante = 28,
    kNombreDeclarante = 29,
    kCargoAdicPresentador = 67,
    kDecSustitutiva = 101,
    kEjemplarAdministracion = 102,
    kEjemplarInteresado = 103,
    kSoporteIndividual = 104,
    kSoporteColPres = 105,
    kSoporteColDecl = 106,
    kSoporteCinta = 107,
    kSoporteDisco = 108,
    kSoporteImpreso = 109,
    kFirmaPersona = 111,
    kFechaImpresion = 112,
    kPeriodoTexto = 113,
    kSello = 114,
    kVersion = 115,
    kPostalPresentador = 121,
    kPostalDeclarante = 122,
    kCargoEmpleoPresentador = 123,
    kEtqPeriodo = 131,
    kEtqSello = 132,
    kEtqEjercicio = 133,
    kEtqRegistros = 134,
    kEtqComplemento = 135,
    kEtqTipo = 136,
    kEtqNif = 137,
    kEtqContacto = 138,
    kEtqNombre = 139,
    kEtqTelefono = 140,
    kEtqDeclarantes = 141,
    kEtqOperaciones = 142,
    // This is the first picture of the barcode page's grid. The eight cells use consecutive
    // counters, so kBmp1 + 7 is the last of them.
    kBmp1 = 151,
};

// ---- Labels ------------------------------------------------------------------------------------------------

TEST_F(Impresos, LabelsOfACollectivePresentationCountItsRecords)
{
    ConPresentador(10, 3);
    // The labels print the period text held in the shared DEC349 instance. The cover is what
    // derives it from the period 2T, and no cover is composed here, so the test sets the text
    // itself.
    Poner("DEC349", Dec349(), "PERIODO_TEXTO", QStringLiteral("SEGUNDO TRIMESTRE"));
    auto doc = Documento();
    EXPECT_TRUE(ImpresosAcceso::Etiquetas(*pres, true, *doc));
    const giix::DocumentoCompuesto d = Compuesto(*doc);
    ASSERT_EQ(Paginas(d), QStringList{"34904"});
    const QHash<int, QString>& v = d.paginas[0].valores;
    EXPECT_EQ(d.paginas[0].titulo, QStringLiteral("Etiquetas Modelo 349"));
    // The total is 10 relations plus 3 declarants plus one more record: 10 + 3 + 1 = 14.
    EXPECT_EQ(v.value(kEtqRegistros), QStringLiteral("14"));
    EXPECT_EQ(v.value(kEtqDeclarantes), QStringLiteral("3"));
    EXPECT_EQ(v.value(kEtqOperaciones), QStringLiteral("10"));
    EXPECT_EQ(v.value(kEtqTipo), QStringLiteral("Taldekakoa / Colectiva"));
    // The normal or substitute wording belongs to individual presentations. A collective one
    // leaves the field blank.
    EXPECT_EQ(v.value(kEtqComplemento), QString());
    EXPECT_EQ(v.value(kEtqNif), QStringLiteral("B12345674"));
    EXPECT_EQ(v.value(kEtqNombre), QStringLiteral("ASESORIA GORBEA SL"));
    EXPECT_EQ(v.value(kEtqContacto), QStringLiteral("LANDA URIBE MIREN"));
    EXPECT_EQ(v.value(kEtqTelefono), QStringLiteral("945123456"));
    EXPECT_EQ(v.value(kEtqEjercicio), QStringLiteral("2013"));
    EXPECT_EQ(v.value(kEtqPeriodo), QStringLiteral("SEGUNDO TRIMESTRE"));
    EXPECT_EQ(v.value(kEtqSello), QStringLiteral("SELLO0000001"));
    // No support file written yet: the bar stays, the step in hand is the labels'.
    EXPECT_EQ(progreso->progreso, vb::Currency());
    EXPECT_EQ(progreso->enCurso.value(progreso->enCurso.size() - 1), QStringLiteral("Imprimiendo las etiquetas"));
}

TEST_F(Impresos, LabelsOfAnIndividualPresentationShowTheFirstDeclarantAndItsKind)
{
    // The mark is compared without its surrounding spaces and without regard to case, so " s "
    // counts as S. Everything else, including an empty mark and C, gives the normal wording.
    const struct {
        const char* sustitutiva;
        const char* complemento;
    } casos[] = {{" s ", "Ordezkoa / Sutitutiva"},
                 {"S", "Ordezkoa / Sutitutiva"},
                 {"N", "Normala / Normal"},
                 {"", "Normala / Normal"},
                 {"C", "Normala / Normal"}};
    const auto primera = Declaracion("11111111H", "ARANA SA", "R1");
    // The second declaration is there to be ignored. With it in the collection, the labels must
    // still show one declarant and the name, contact and counts of the first.
    Declaracion("22222222J", "BIDEA SL", "R2");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sustitutiva);
        Poner("DECLARANTE", Declarante(primera), "DECL_SUSTITUTIVA", QString::fromLatin1(c.sustitutiva));
        auto doc = Documento();
        EXPECT_TRUE(ImpresosAcceso::Etiquetas(*pres, false, *doc));
        const giix::DocumentoCompuesto d = Compuesto(*doc);
        ASSERT_EQ(d.paginas.size(), 1);
        const QHash<int, QString>& v = d.paginas[0].valores;
        // The first declarant has 5 + 2 = 7 operations, and one more record makes 8.
        EXPECT_EQ(v.value(kEtqRegistros), QStringLiteral("8"));
        EXPECT_EQ(v.value(kEtqDeclarantes), QStringLiteral("1"));
        EXPECT_EQ(v.value(kEtqOperaciones), QStringLiteral("7"));
        EXPECT_EQ(v.value(kEtqTipo), QStringLiteral("Banakoa / Individual"));
        EXPECT_EQ(v.value(kEtqComplemento), QString::fromLatin1(c.complemento));
        EXPECT_EQ(v.value(kEtqNif), QStringLiteral("11111111H"));
        EXPECT_EQ(v.value(kEtqNombre), QStringLiteral("ARANA SA"));
        EXPECT_EQ(v.value(kEtqContacto), QStringLiteral("ETXEBERRIA ARANA JON"));
        EXPECT_EQ(v.value(kEtqTelefono), QStringLiteral("944000111"));
    }
}

TEST_F(Impresos, ALabelTotalPastThe32BitRangeIsARunTimeErrorThatLeavesItZero)
{
    // The sum would be 2147483647 + 3 + 1 = 2147483651, past the largest signed 32-bit value.
    // Neither total is out of range by itself, so only the addition fails.
    ConPresentador(INT_MAX, 3);
    // The box must be announced before the call, because the recorder fails the test on any box it
    // was not told to expect.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir Etiquetas"));
    auto doc = Documento();
    EXPECT_FALSE(ImpresosAcceso::Etiquetas(*pres, true, *doc));
    EXPECT_EQ(rec.Count(), 1);
    const giix::DocumentoCompuesto d = Compuesto(*doc);
    ASSERT_EQ(d.paginas.size(), 1);
    // The page still goes out, the total at 0 (a whole number 0 prints blank) and the rest filled.
    EXPECT_EQ(d.paginas[0].valores.value(kEtqRegistros), QString());
    EXPECT_EQ(d.paginas[0].valores.value(kEtqDeclarantes), QStringLiteral("3"));
    EXPECT_EQ(d.paginas[0].valores.value(kEtqOperaciones), QStringLiteral("2147483647"));
}

TEST_F(Impresos, LabelsAdvanceTheBarByTheSupportFilesWritten)
{
    // The step is 100 divided by the number of support files, in whole units: 1 file gives 100 and
    // 3 give 33. With no files there is nothing to divide by and the bar stays at 0.
    ConPresentador();
    for (const auto& [soportes, avance] :
         {std::pair{int16_t(0), 0}, std::pair{int16_t(1), 100}, std::pair{int16_t(3), 33}}) {
        SCOPED_TRACE(soportes);
        // The bar adds up from call to call, so it goes back to zero each round to leave just this
        // round's step in the comparison.
        progreso->progreso = vb::Currency();
        ImpresosAcceso::Soportes(*pres, soportes);
        auto doc = Documento();
        EXPECT_TRUE(ImpresosAcceso::Etiquetas(*pres, true, *doc));
        EXPECT_EQ(progreso->progreso, vb::Currency::FromUnits(avance));
    }
}

// ---- Presenter cover -----------------------------------------------------------------------------------

TEST_F(Impresos, CoverMarksItsCopyAndSupportAndSignsWithTheRepresentative)
{
    ConPresentador();
    for (bool administracion : {false, true}) {
        SCOPED_TRACE(administracion);
        // A page before it left other marks set: the cover clears them.
        for (const char* marca :
             {"DEC_SUSTITUTIVA", "SOPORTE_INDIVIDUAL", "SOPORTE_COL_DECL", "SOPORTE_CINTA", "SOPORTE_IMPRESO"})
            Poner("DEC349", Dec349(), marca, QStringLiteral("X"));
        // A fresh document for each copy keeps the two covers apart, while the DEC349 and
        // presenter instances are the same in both rounds. Marks left by the first cover would
        // therefore show on the second.
        auto doc = Documento(administracion ? "A" : "I");
        EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, administracion, *doc, false));
        const giix::DocumentoCompuesto d = Compuesto(*doc);
        ASSERT_EQ(Paginas(d), QStringList{"34911"});
        const QHash<int, QString>& v = d.paginas[0].valores;
        EXPECT_EQ(d.paginas[0].titulo, administracion ? QStringLiteral("Ejemplar Administración Mod.349")
                                                      : QStringLiteral("Ejemplar Interesado Mod.349"));
        EXPECT_EQ(v.value(kEjemplarAdministracion), administracion ? QStringLiteral("X") : QString());
        EXPECT_EQ(v.value(kEjemplarInteresado), administracion ? QString() : QStringLiteral("X"));
        // Only the collective presenter's support and the disc are marked.
        EXPECT_EQ(v.value(kSoporteColPres), QStringLiteral("X"));
        EXPECT_EQ(v.value(kSoporteDisco), QStringLiteral("X"));
        for (int marca : {kDecSustitutiva, kSoporteIndividual, kSoporteColDecl, kSoporteCinta, kSoporteImpreso})
            EXPECT_EQ(v.value(marca), QString()) << marca;
        EXPECT_EQ(v.value(kNifPresentador), QStringLiteral("B12345674"));
        EXPECT_EQ(v.value(kNombrePresentador), QStringLiteral("ASESORIA GORBEA SL"));
        EXPECT_EQ(v.value(kFirmaPersona), QStringLiteral("LANDA URIBE MIREN"));
        EXPECT_EQ(v.value(kFechaImpresion), QStringLiteral("Vitoria-Gasteiz, 15 de julio de 2013"));
        EXPECT_EQ(v.value(kPostalPresentador), QStringLiteral("01001"));
        // The test never sets this text: the cover works it out from the period 2T and stores it
        // in the shared instance, where a later labels page finds it.
        EXPECT_EQ(v.value(kPeriodoTexto), QStringLiteral("SEGUNDO TRIMESTRE"));
        EXPECT_EQ(v.value(kSello), QStringLiteral("SELLO0000001"));
        // The barcode record's label, then the version without TZK.
        EXPECT_EQ(v.value(kVersion), QStringLiteral("OV1.2.3 2-2010"));
        // A representative signs: his position stays, the signer's own is cleared.
        EXPECT_EQ(v.value(kCargoAdicPresentador), QStringLiteral("GERENTE"));
        EXPECT_EQ(v.value(kCargoEmpleoPresentador), QString());
    }
}

TEST_F(Impresos, CoverSignatureAndPostalCodeCases)
{
    ConPresentador();
    // In Basque the year comes first with its ending, the month in the genitive, the day last.
    const struct {
        // C selects the Spanish date and E the Basque one. The empty dates among the cases show
        // the common rule: a blank place or month, or a zero day or year, gives no date at all
        // rather than a partial one.
        const char* idioma;
        const char* localidad;
        qint32 dia;
        const char* mes;
        qint32 ano;
        const char* fecha;
    } firmas[] = {{"C", "Villanueva", 5, "mayo", 2013, "Villanueva, 5 de mayo de 2013"},
                  {"C", "Villanueva", 0, "mayo", 2013, ""},
                  {"C", "Villanueva", 5, "mayo", 0, ""},
                  {"C", "Villanueva", 5, "   ", 2013, ""},
                  {"C", "  ", 5, "mayo", 2013, ""},
                  {"E", "BILBAO", 25, "ABENDUA", 2026, "BILBAO, 2026ko ABENDUAREN 25a"},
                  {"E", "Bilbao", 7, "martxoa", 2013, "Bilbao, 2013ko martxoaren 7a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2025, "BILBAO, 2025eko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2021, "BILBAO, 2021eko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2011, "BILBAO, 2011ko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2010, "BILBAO, 2010eko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2020, "BILBAO, 2020ko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2030, "BILBAO, 2030eko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2000, "BILBAO, 2000ko URTARRILAREN 1a"},
                  {"E", "BILBAO", 1, "URTARRILA", 2100, "BILBAO, 2100eko URTARRILAREN 1a"},
                  {"E", "BILBAO", 0, "URTARRILA", 2013, ""},
                  {"E", "  ", 1, "URTARRILA", 2013, ""}};
    // The Basque ending of the year follows how the number is spoken. 2011 ends in hamaika and
    // 2020 in hogei, both vowels, so they take -ko; 2010 ends in hamar and 2021 in bat, both
    // consonants, so they take -eko. The last two digits are not enough for round years: 2000 ends
    // in mila and takes -ko, 2100 ends in ehun and takes -eko. The month's ending copies its case,
    // as in ABENDUAREN and martxoaren.
    for (const auto& f : firmas) {
        SCOPED_TRACE(f.fecha);
        // The language is read from the global state when the page is composed, so it has to be
        // set before the call. The destructor restores it.
        DKPRN_Trabajo::Principal().strIdioma = QString::fromLatin1(f.idioma);
        Poner("PRESENTADOR", Presentador(), "FIRMA_LOCALIDAD_ADIC", QString::fromLatin1(f.localidad));
        Poner("PRESENTADOR", Presentador(), "FIRMA_FECHA_DIA_ADIC", N(f.dia));
        Poner("PRESENTADOR", Presentador(), "FIRMA_FECHA_MES_ADIC", QString::fromLatin1(f.mes));
        Poner("PRESENTADOR", Presentador(), "FIRMA_FECHA_ANO_ADIC", N(f.ano));
        auto doc = Documento();
        EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, true, *doc, false));
        // The date is read from the shared instance. Since that instance lives through all the
        // rounds, an empty expected date also proves that the previous round's date was cleared.
        EXPECT_EQ(Valor(Dec349(), "FECHA_IMPRESION"), QString::fromLatin1(f.fecha));
    }
    for (const auto& [codigo, texto] :
         {std::pair{1234, "01234"}, std::pair{48001, "48001"}, std::pair{0, ""}, std::pair{123456, "123456"}}) {
        SCOPED_TRACE(codigo);
        // The code is padded with zeros to five digits, so 1234 becomes 01234. Zero counts as no
        // code and prints blank, and 123456 is already longer than five digits and stays whole.
        Poner("PRESENTADOR", Presentador(), "COD_POSTAL_ADIC", N(codigo));
        auto doc = Documento();
        EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, true, *doc, false));
        EXPECT_EQ(Valor(Presentador(), "COD_POSTAL_AUXILIAR_REP"), QString::fromLatin1(texto));
        EXPECT_EQ(Compuesto(*doc).paginas.value(0).valores.value(kPostalPresentador), QString::fromLatin1(texto));
    }
}

TEST_F(Impresos, ABlankRepresentativeSignsAsReadAndClearsThePosition)
{
    ConPresentador();
    // Three spaces count as no representative when the position to keep is chosen, yet the
    // signature takes the text as it stands, untrimmed. The outcome is the reverse of the signed
    // case: CARGO_ADIC is cleared and CARGO_EMPLEO stays.
    Poner("PRESENTADOR", Presentador(), "NOMBRE_REPRESENTANTE", QStringLiteral("   "));
    auto doc = Documento();
    EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, false, *doc, false));
    EXPECT_EQ(Valor(Dec349(), "FIRMA_PERSONA"), QStringLiteral("   "));
    EXPECT_EQ(Valor(Presentador(), "CARGO_ADIC"), QString());
    EXPECT_EQ(Valor(Presentador(), "CARGO_EMPLEO"), QStringLiteral("ADMINISTRADORA"));
}

TEST_F(Impresos, CoverWithTzkAndARevisionlessVersion)
{
    Parametros(true);
    // The constructor already assigned the defaults with TZK off, so they must be assigned again
    // after the reload. The presenter's values are set after that, where the defaults can no
    // longer replace them.
    EXPECT_TRUE(pres->booAsignarValoresPorDefecto());
    // A zero revision is left out of the version together with its dot, giving 1.2 instead of
    // 1.2.0.
    DKPRN_Trabajo::Principal().intRevision = 0;
    ConPresentador();
    auto doc = Documento();
    EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, true, *doc, false));
    // TIPO_ORIGEN is the label with TZK.
    EXPECT_EQ(Valor(Dec349(), "VERSION"), QStringLiteral("TV1.2 1-2010"));
}

TEST_F(Impresos, CoverWithInternetDataIsThe34921PageOfTheBuildersValues)
{
    ConPresentador();
    auto xml = Constructor();
    auto rp = vb::Collection::New();
    // The number in each key is the print counter of the field that shows the value: K_1 fills the
    // field with counter 1 and K_2 the one with counter 2.
    rp->Add(QStringLiteral("B12345674"), QStringLiteral("K_1"));
    rp->Add(QStringLiteral("ASESORIA GORBEA SL"), QStringLiteral("K_2"));
    // The fourth argument is true for the presenter's values, as here, and false where the
    // declarants' values are added.
    xml->AddDeclaracion(rp, nullptr, vb::Collection::New(), true, QString());
    auto doc = Documento("I");
    EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, false, *doc, true));
    const giix::DocumentoCompuesto d = Compuesto(*doc);
    ASSERT_EQ(Paginas(d), QStringList{"34921"});
    EXPECT_EQ(d.paginas[0].titulo, QStringLiteral("Ejemplar Interesado Mod.349"));
    EXPECT_EQ(d.paginas[0].valores.value(1), QStringLiteral("B12345674"));
    EXPECT_EQ(d.paginas[0].valores.value(2), QStringLiteral("ASESORIA GORBEA SL"));
    // The shared instances are filled all the same.
    EXPECT_EQ(Valor(Dec349(), "SOPORTE_COL_PRES"), QStringLiteral("X"));
    EXPECT_EQ(Valor(Presentador(), "COD_POSTAL_AUXILIAR_REP"), QStringLiteral("01001"));
}

TEST_F(Impresos, ABuilderWithoutThePresentersValuesComposesNoCover)
{
    ConPresentador();
    // The builder is attached with its format loaded but no values added, which is the state under
    // test.
    Constructor();
    // Two boxes are expected: first the builder's own about the missing presenter values, then the
    // one shown when the document is printed.
    rec.Expect(QStringLiteral("No se ha agregado ningún MAC_RP"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir documento"));
    auto doc = Documento("I");
    // Each side reported its own failure: the cover's procedure itself did not fail.
    EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, false, *doc, true));
    EXPECT_TRUE(Compuesto(*doc).paginas.isEmpty());
}

// Composing one page answers whether the page was composed: a page the document does not define
// is reported by the print library and answered False.
TEST_F(Impresos, ComposingAPageAnswersWhetherItWasComposed)
{
    auto doc = Documento();
    EXPECT_TRUE(ImpresosAcceso::Documento(*pres, *doc, QStringLiteral("34904")));
    rec.Expect(QString());
    EXPECT_FALSE(ImpresosAcceso::Documento(*pres, *doc, QStringLiteral("99999")));
    // The expected box must really have been shown, and the count that follows proves that it was
    // the only one. The page composed first has to survive the failure of the second.
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_EQ(Paginas(Compuesto(*doc)), QStringList{"34904"});
}

// ---- Declarant pages -------------------------------------------------------------------------------------

TEST_F(Impresos, DeclarantPagesOfTheInterestedPartyMakeNoBitmaps)
{
    for (bool presentador : {false, true}) {
        SCOPED_TRACE(presentador);
        // The second round starts from an empty collection. Otherwise it would print four
        // declarations instead of two, and their numbers would not begin at 1.
        pres->colDeclaraciones = vb::Collection::New();
        const auto primera = Declaracion("11111111H", "ARANA SA", "R1");
        const auto segunda = Declaracion("22222222J", "BIDEA SL", "R2");
        // Only the first declarant gets a representative, a postal code, a substitute mark and a
        // signing date. The second goes without, so each of these is seen filled on one page and
        // blank on the next.
        Poner("DECLARANTE", Declarante(primera), "NOMBRE_REPRESENTANTE_ADIC", QStringLiteral("ARANA GOIKO ANE"));
        Poner("DECLARANTE", Declarante(primera), "COD_POSTAL_ADIC", N(1234));
        Poner("DECLARANTE", Declarante(primera), "DECL_SUSTITUTIVA", QStringLiteral("S"));
        Poner("DECLARANTE", Declarante(primera), "CAMBIO_PERIODO", QStringLiteral("X"));
        Poner("DECLARANTE", Declarante(primera), "FIRMA_LOCALIDAD_ADIC", QStringLiteral("Villanueva"));
        Poner("DECLARANTE", Declarante(primera), "FIRMA_FECHA_DIA_ADIC", N(5));
        Poner("DECLARANTE", Declarante(primera), "FIRMA_FECHA_MES_ADIC", QStringLiteral("mayo"));
        Poner("DECLARANTE", Declarante(primera), "FIRMA_FECHA_ANO_ADIC", N(2012));
        progreso->progreso = vb::Currency();
        auto doc = Documento("I");
        EXPECT_TRUE(ImpresosAcceso::Declarantes(*pres, false, presentador, *doc, 10, false));
        const giix::DocumentoCompuesto d = Compuesto(*doc);
        ASSERT_EQ(Paginas(d), (QStringList{"34901", "34901"}));
        // The bar moves by the given step once for each declaration: 10 + 10 = 20.
        EXPECT_EQ(progreso->progreso, vb::Currency::FromUnits(20));
        EXPECT_EQ(progreso->general.value(progreso->general.size() - 1), QStringLiteral("Declaración R2"));
        for (const giix::PaginaCompuesta& p : d.paginas) {
            EXPECT_EQ(p.titulo, QStringLiteral("Ejemplar Interesado Mod.349"));
            // The two support marks exclude each other: the declarant's page carries the
            // individual mark or the collective one, depending on whether there is a presenter.
            EXPECT_EQ(p.valores.value(kSoporteIndividual), presentador ? QString() : QStringLiteral("X"));
            EXPECT_EQ(p.valores.value(kSoporteColDecl), presentador ? QStringLiteral("X") : QString());
            EXPECT_EQ(p.valores.value(kSoporteColPres), QString());
            EXPECT_EQ(p.valores.value(kSoporteDisco), QStringLiteral("X"));
            EXPECT_EQ(p.valores.value(kEjemplarInteresado), QStringLiteral("X"));
            EXPECT_EQ(p.valores.value(kEjemplarAdministracion), QString());
            EXPECT_EQ(p.valores.value(kPeriodoTexto), QStringLiteral("SEGUNDO TRIMESTRE"));
            EXPECT_EQ(p.valores.value(kVersion), QStringLiteral("OV1.2.3 2-2010"));
            // The interested party's copy carries neither the presenter nor pictures.
            EXPECT_EQ(p.valores.value(kNifPresentador), QString());
            EXPECT_TRUE(p.imagenes.isEmpty());
        }
        const QHash<int, QString>& a = d.paginas[0].valores;
        EXPECT_EQ(a.value(kNifDeclarante), QStringLiteral("11111111H"));
        EXPECT_EQ(a.value(kFirmaPersona), QStringLiteral("ARANA GOIKO ANE"));
        EXPECT_EQ(a.value(kFechaImpresion), QStringLiteral("Villanueva, 5 de mayo de 2012"));
        EXPECT_EQ(a.value(kPostalDeclarante), QStringLiteral("01234"));
        EXPECT_EQ(a.value(kDecSustitutiva), QStringLiteral("X"));
        // With a representative the signer's own position is cleared and the additional one kept.
        // The second declarant has none, so its own name signs and the clearing goes the other
        // way.
        EXPECT_EQ(Valor(Declarante(primera), "CARGO_EMPLEO"), QString());
        EXPECT_EQ(Valor(Declarante(primera), "CARGO_ADIC"), QStringLiteral("CONSEJERO"));
        const QHash<int, QString>& b = d.paginas[1].valores;
        EXPECT_EQ(b.value(kNifDeclarante), QStringLiteral("22222222J"));
        EXPECT_EQ(b.value(kFirmaPersona), QStringLiteral("BIDEA SL"));
        // The date and the marks pass through the one DEC349 instance, so blanks here show that
        // nothing of the first declarant's page is carried over to the second.
        EXPECT_EQ(b.value(kFechaImpresion), QString());
        EXPECT_EQ(b.value(kPostalDeclarante), QString());
        EXPECT_EQ(b.value(kDecSustitutiva), QString());
        EXPECT_EQ(Valor(Declarante(segunda), "CARGO_ADIC"), QString());
        EXPECT_EQ(Valor(Declarante(segunda), "CARGO_EMPLEO"), QStringLiteral("CONTABLE"));
        EXPECT_TRUE(Temporales(QStringLiteral("*.bmp")).isEmpty());
        // The data file, like the bitmaps, belongs to the administration's copy alone, as only
        // that copy has barcode pages.
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("TZKPDF.txt"))));
    }
}

TEST_F(Impresos, TheAdministrationsCopyPutsEachBarcodePageAfterItsDeclarantPage)
{
    ConPresentador();
    // Different seeds and lengths give the two declarations different data. Without that, the
    // later check that their pictures differ could not tell a correct page from one that repeats
    // the first declaration's symbols.
    Declaracion("11111111H", "ARANA SA", "R1", DatosCodigoBarras(20, 1));
    const auto segunda = Declaracion("22222222J", "BIDEA SL", "R2", DatosCodigoBarras(60, 2));
    auto doc = Documento("A");
    EXPECT_TRUE(ImpresosAcceso::Declarantes(*pres, true, true, *doc, 0, false));
    const giix::DocumentoCompuesto d = Compuesto(*doc);
    ASSERT_EQ(Paginas(d), (QStringList{"34901", "34902", "34901", "34902"}));
    for (const giix::PaginaCompuesta& p : d.paginas) {
        EXPECT_EQ(p.titulo, QStringLiteral("Ejemplar Administración Mod.349"));
        if (p.pagina != QLatin1String("34901"))
            continue;
        EXPECT_EQ(p.valores.value(kEjemplarAdministracion), QStringLiteral("X"));
        EXPECT_EQ(p.valores.value(kNifPresentador), QStringLiteral("B12345674"));
    }
    EXPECT_EQ(d.paginas[1].valores.value(kNifDeclarante), QStringLiteral("11111111H"));
    EXPECT_EQ(d.paginas[3].valores.value(kNifDeclarante), QStringLiteral("22222222J"));
    // Each barcode page holds its own declaration's symbols, the rest of the grid blank.
    for (int p : {1, 3}) {
        // The first cell must be filled and the eighth empty: both sets of data fit in fewer
        // symbols than the grid has cells, and unused cells must not keep a picture.
        EXPECT_FALSE(d.paginas[p].imagenes.value(kBmp1).isEmpty()) << p;
        EXPECT_TRUE(d.paginas[p].imagenes.value(kBmp1 + 7).isEmpty()) << p;
    }
    EXPECT_NE(d.paginas[1].imagenes.value(kBmp1), d.paginas[3].imagenes.value(kBmp1));
    // The bitmaps are gone; the last declaration's data stays as TZKPDF.txt.
    EXPECT_TRUE(Temporales(QStringLiteral("*.bmp")).isEmpty());
    // The name is the same for every declaration, so each one replaces the file of the one before
    // and the second declaration's bytes are those left at the end.
    EXPECT_EQ(testing_support::ReadBytes(dir.file(QStringLiteral("TZKPDF.txt"))),
              testing_support::ReadBytes(segunda->strFicheroPDF));
    EXPECT_TRUE(Hallazgos().isEmpty());
    EXPECT_EQ(progreso->enCurso.value(progreso->enCurso.size() - 1),
              QStringLiteral("Imprimiendo el ejemplar de la Administración"));
}

TEST_F(Impresos, DataNeedingNineSymbolsPrintsThePageWithoutItsBarcodesAndLogsWhy)
{
    Declaracion("11111111H", "ARANA SA", "REFUNO", DatosCodigoBarras(20, 1));
    // The 400 lines make 24800 bytes that hardly shrink, too much for the eight cells of the
    // barcode page. The first declaration is small and must print as usual.
    Declaracion("22222222J", "BIDEA SL", "REFDOS", DatosCodigoBarras(400, 3));
    auto doc = Documento("A");
    EXPECT_TRUE(ImpresosAcceso::Declarantes(*pres, true, false, *doc, 0, false));
    // Only the barcode page of the second declaration is missing. Its declarant page is still
    // composed, and the call as a whole still answers True.
    EXPECT_EQ(Paginas(Compuesto(*doc)), (QStringList{"34901", "34902", "34901"}));
    const QStringList hallazgos = Hallazgos();
    ASSERT_EQ(hallazgos.size(), 1) << qPrintable(hallazgos.join(QLatin1Char('\n')));
    // The line starts with the number and the reference of the declaration concerned, so the
    // finding can be traced to the second one and not to the first.
    EXPECT_TRUE(hallazgos[0].startsWith(QStringLiteral("2 REFDOS 407 AVI"))) << qPrintable(hallazgos[0]);
    EXPECT_TRUE(hallazgos[0].contains(QStringLiteral("códigos de barras"))) << qPrintable(hallazgos[0]);
    EXPECT_TRUE(Temporales(QStringLiteral("*.bmp")).isEmpty());
}

TEST_F(Impresos, InternetDeclarantPagesAreThe34921PagesOfTheBuilder)
{
    auto xml = Constructor();
    for (const char* nif : {"11111111H", "22222222J"}) {
        auto rp = vb::Collection::New();
        rp->Add(QString::fromLatin1(nif), QStringLiteral("K_1"));
        // The builder's entries and the declarations are added in step, because the pages pair
        // them by position: the first page must show the first NIF and the second page the second.
        xml->AddDeclaracion(rp, nullptr, vb::Collection::New(), false, QString());
        Declaracion(nif, "ARANA SA", "R");
    }
    auto doc = Documento("I");
    EXPECT_TRUE(ImpresosAcceso::Declarantes(*pres, false, false, *doc, 0, true));
    const giix::DocumentoCompuesto d = Compuesto(*doc);
    ASSERT_EQ(Paginas(d), (QStringList{"34921", "34921"}));
    EXPECT_EQ(d.paginas[0].valores.value(1), QStringLiteral("11111111H"));
    EXPECT_EQ(d.paginas[1].valores.value(1), QStringLiteral("22222222J"));
}

// ---- The interested party's copy against its golden composed file --------------------------------------

TEST_F(Impresos, TheInterestedPartysCopyComposesAsItsGoldenFile)
{
    ConPresentador(12, 2);
    const auto primera = Declaracion("11111111H", "ARANA SA", "R1");
    Poner("DECLARANTE", Declarante(primera), "NOMBRE_REPRESENTANTE_ADIC", QStringLiteral("ARANA GOIKO ANE"));
    Poner("DECLARANTE", Declarante(primera), "COD_POSTAL_ADIC", N(48001));
    // The amount is given as a currency value rather than through N(), so the stored variant has
    // the type that Poner() compares against.
    Poner("DECLARANTE", Declarante(primera), "IMPORTE_OPER_INTRA", QVariant::fromValue(vb::Currency::FromUnits(15000)));
    Poner("DECLARANTE", Declarante(primera), "FIRMA_LOCALIDAD_ADIC", QStringLiteral("Bilbao"));
    Poner("DECLARANTE", Declarante(primera), "FIRMA_FECHA_DIA_ADIC", N(1));
    Poner("DECLARANTE", Declarante(primera), "FIRMA_FECHA_MES_ADIC", QStringLiteral("julio"));
    Poner("DECLARANTE", Declarante(primera), "FIRMA_FECHA_ANO_ADIC", N(2013));
    Declaracion("22222222J", "BIDEA SL", "R2");
    auto doc = Documento("I");
    // All three kinds of page go into one document, in the order of the printed copy. The order
    // also matters for the contents, since the cover and the declarant pages leave the period text
    // in the shared instance before the labels read it.
    EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, false, *doc, false));
    EXPECT_TRUE(ImpresosAcceso::Declarantes(*pres, false, true, *doc, 0, false));
    EXPECT_TRUE(ImpresosAcceso::Etiquetas(*pres, true, *doc));
    const QByteArray compuesto = testing_support::ReadBytes(doc->strObtenerImpresion());
    const QString dorado = testing_support::Fixture(QStringLiteral("DKPRN/Salida/fixtures/impresos_interesado.txt"));
    // With the variable set, the golden file is rewritten just before the comparison, so such a
    // run records a new reference. Only a run without it judges the output against what was stored
    // earlier.
    if (qEnvironmentVariableIsSet("DEKOR_SALIDA_ESCRIBIR_REFERENCIAS"))
        testing_support::WriteBytes(dorado, compuesto);
    EXPECT_EQ(compuesto, testing_support::ReadBytes(dorado));
}

// ---- The administration's copy in a PDF, judged by outside tools ------------------------------------

TEST_F(Impresos, BarcodePageOfThePdfReadsBackToTheDeclarationsData)
{
    ConPresentador();
    // The 3720 bytes cannot fit in one symbol: a PDF417 symbol holds at most 1108 bytes, and
    // characters drawn from 36 carry about 5.2 bits each, some 2300 bytes in all. The test thus
    // always deals with a series of several symbols.
    const auto declaracion = Declaracion("11111111H", "ARANA SA", "R1", DatosCodigoBarras(60, 5));
    auto doc = Documento("A");
    EXPECT_TRUE(ImpresosAcceso::Caratula(*pres, true, *doc, false));
    EXPECT_TRUE(ImpresosAcceso::Declarantes(*pres, true, true, *doc, 0, false));
    EXPECT_TRUE(ImpresosAcceso::Etiquetas(*pres, true, *doc));
    // The composition is closed before its file is printed, and the PDF is closed before the
    // outside tools open it.
    doc->CerrarComposicion();
    const QString ruta = dir.file(QStringLiteral("Modelo 349.pdf"));
    auto pdf = std::make_shared<pdf::clsDocumentoPDF>();
    ASSERT_TRUE(pdf->Crear(ruta));
    ASSERT_TRUE(doc->booImprimirPDF(doc->strObtenerImpresion(), pdf, QString(), QString(), false, QString(), nullptr));
    ASSERT_TRUE(pdf->Cerrar(false));

    // If this variable names a folder, the finished PDF is copied there for inspection. The copy
    // is made before the checks, so it is available even when they fail.
    if (const QString conservar = qEnvironmentVariable("DEKOR_PRUEBAS_CONSERVAR"); !conservar.isEmpty())
        QFile::copy(ruta, QDir(conservar).filePath(QStringLiteral("impresos_administracion.pdf")));

    // Cover, declarant page, barcode page and labels, each showing its own values.
    const QStringList paginas =
        Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // pdftotext ends each page with a form feed, so the split leaves an empty piece at the end,
    // which SkipEmptyParts drops. The four pieces are then the four pages.
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Aurkezlearen azala / Carátula del presentador")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ASESORIA GORBEA SL")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Vitoria-Gasteiz, 15 de julio de 2013")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("OV1.2.3 2-2010")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Aitortzailearen orria / Hoja del declarante")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("ARANA SA")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("SEGUNDO TRIMESTRE")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Barra-kodeak / Códigos de barras")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("11111111H")));
    // The sheet repeats the same label 14 times, so the presentation type and the seal must each
    // appear that often.
    EXPECT_EQ(paginas[3].count(QStringLiteral("Taldekakoa / Colectiva")), 14);
    EXPECT_EQ(paginas[3].count(QStringLiteral("SELLO0000001")), 14);

    // The symbols: where the page's grid puts them, read at 300 and at 200 dpi as one series.
    const QByteArray datos = testing_support::ReadBytes(declaracion->strFicheroPDF);
    for (int ppp : {300, 200}) {
        SCOPED_TRACE(ppp);
        const QString raiz = dir.file(QStringLiteral("barras%1").arg(ppp));
        Ejecutar(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-f"),
                  QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"), QStringLiteral("-singlefile"),
                  QStringLiteral("-png"), ruta, raiz});
        // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly the
        // given root plus .png. Both page options are 3, the barcode page.
        QImage pagina(raiz + QStringLiteral(".png"));
        ASSERT_FALSE(pagina.isNull());
        pagina = pagina.convertToFormat(QImage::Format_Grayscale8);
        // Each pixel becomes pure black or white, split at the middle of the scale. This removes
        // the grey edges of the rendering, which at 200 dpi take up a fair part of a narrow bar.
        // The 8-bit format set above makes one byte one pixel.
        for (int y = 0; y < pagina.height(); ++y) {
            uchar* l = pagina.scanLine(y);
            for (int x = 0; x < pagina.width(); ++x)
                l[x] = l[x] < 128 ? 0 : 255;
        }
        QString serie;
        int simbolos = 0;
        for (int k = 0; k < 8; ++k) {
            // Column and row of the grid (tenths of a millimetre), the corner on 1/100 inch.
            const double xmm = (100 + (k % 2) * 1000) / 10.0, ymm = (500 + (k / 2) * 600) / 10.0;
            // Cell 0 lies at 10.0 mm across and 50.0 mm down, which is 0.39 and 1.97 inches once
            // rounded to hundredths, or about pixel 117, 591 at 300 dpi. Cell 3 is column 1, row
            // 1: 110.0 mm both ways, 4.33 inches, about pixel 1299.
            const int px = int(std::round(xmm / 25.4 * 100) / 100 * ppp),
                      py = int(std::round(ymm / 25.4 * 100) / 100 * ppp);
            // The crop leaves 30 pixels around the symbol on every side, as the reader needs white
            // space there and the corner may be off by a pixel. At 300 dpi the area is 1095 by 594
            // pixels, at 200 dpi 750 by 416.
            const QRect area(px - 30, py - 30, 1035 * ppp / 300 + 60, 534 * ppp / 300 + 60);
            const QString recorte = raiz + QStringLiteral("_%1.png").arg(k + 1);
            ASSERT_TRUE(pagina.copy(area).save(recorte, "PNG"));
            const testing_support::SeriePdf417 s =
                testing_support::SerieDe(testing_support::LeerPdf417(recorte).informe);
            // A negative index means that no symbol of a series was read. The cells are filled in
            // order from the first, so the first blank one ends the search.
            if (s.indice < 0)
                break;
            ++simbolos;
            EXPECT_EQ(s.indice, k);
            // The first symbol sets the reference, its series identifier and announced count, and
            // each later one must carry the same pair.
            if (serie.isEmpty())
                serie = s.id + QLatin1Char('/') + QString::number(s.cuenta);
            EXPECT_EQ(s.id + QLatin1Char('/') + QString::number(s.cuenta), serie);
        }
        EXPECT_GE(simbolos, 2);
        // The part after the slash is the count that the symbols announce. It must equal the
        // number found, so a symbol lost from the end of the series is noticed.
        EXPECT_EQ(serie.section(QLatin1Char('/'), 1).toInt(), simbolos);
    }

    // The page's pictures, joined by their place in the series and exploded by StormLib: the control
    // record and then the declaration's data, byte for byte.
    const QString carpeta = dir.file(QStringLiteral("imagenes"));
    QDir().mkpath(carpeta);
    Ejecutar(QStringLiteral("pdfimages"),
             {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"),
              QStringLiteral("3"), ruta, carpeta + QStringLiteral("/s")});
    // QMap keeps its keys sorted, so going through it yields the segments in series order,
    // whatever the order in which the pictures were extracted and listed.
    QMap<int, QByteArray> segmentos;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
        const auto lectura = testing_support::LeerPdf417(f.filePath());
        const testing_support::SeriePdf417 s = testing_support::SerieDe(lectura.informe);
        // pdfimages takes the pictures out as they are stored in the PDF, without rendering the
        // page. Each one on the page must be a symbol of the series, so any other picture there
        // stops the test.
        ASSERT_GE(s.indice, 0) << qPrintable(lectura.informe);
        segmentos.insert(s.indice, lectura.bytes);
    }
    ASSERT_GE(segmentos.size(), 2);
    QByteArray flujo;
    for (const QByteArray& s : segmentos)
        flujo += s;
    // The segments are pieces of one compressed stream and cannot be expanded separately, hence
    // the joining first. The output size allows for the 100 bytes of the control record plus the
    // declaration's data.
    const auto vuelta = testing_support::StormExplode(flujo, datos.size() + 100);
    ASSERT_TRUE(vuelta.has_value());
    EXPECT_TRUE(vuelta->startsWith("TZKCORVELA1"));
    // The data starts right after the 100-byte record. The comparison is wrapped in EXPECT_TRUE,
    // so a mismatch does not print thousands of bytes into the test log.
    EXPECT_TRUE(vuelta->mid(100) == datos);
    EXPECT_TRUE(vuelta->mid(100) == testing_support::ReadBytes(dir.file(QStringLiteral("TZKPDF.txt"))));
}

} // namespace impresos_prueba

// The paper run of the output stage driven in the job driver's order: the processor started from the
// job's parameters, the support file written and copied into the UNIDAD folder, then the copies
// printed on recording printers or written into one PDF, read back with pdfinfo and pdftotext.
#include "Salida/clsPresentacion.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsPresentador.h"
#include "dao/Dao.h"
#include "forms/Printer.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ProgresoGrabado.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace salidas_prueba {

using DKPRN_Salida::clsPresentacion;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// Runs an external tool and returns its standard output decoded as UTF-8. A tool that does not
// start, or takes longer than 120 seconds, records a failure naming it, and the caller still
// receives whatever text had arrived.
QString Programa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << qPrintable(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The job's parameters as the parameter file names them.
struct Parametros {
    // All values are text because they go into the parameter file as they stand. That lets a test
    // pass "dos" as a number of copies or tell "X" from "x".
    QString copiasInteresado = QStringLiteral("1");
    QString copiasAdministracion = QStringLiteral("1");
    QString soloUnDocumento = QStringLiteral("N");
    QString tzk = QStringLiteral("N");
    QString pdf;
};

// Fixture that builds the managers once per test and the output stage on demand. A test calls
// Crear first, then ConPresentador if it wants a presenter, then Declaracion for each declarant,
// and then runs a stage. ConPresentador and Declaracion both dereference pres, so neither works
// before Crear.
class Salidas : public ::testing::Test {
protected:
    // Everything process-wide that the tests touch is saved here and put back by the destructor:
    // two environment variables, the printer provider, and the database and language in the global
    // Principal object.
    Salidas()
    {
        m_windir = qgetenv("DEKOR_WINDIR");
        m_tmpdir = qgetenv("TMPDIR");
        // Two of these folders become the environment's windows and temporary folders. "unidad" is
        // the destination named in the parameter file, and "_WMF" lies under the folder Crear
        // assigns to strCarpetaPrograma.
        for (const char* carpeta : {"windows", "tmp", "_WMF", "unidad"})
            QDir(dir.path()).mkpath(QString::fromLatin1(carpeta));
        qputenv("DEKOR_WINDIR", dir.file(QStringLiteral("windows")).toLocal8Bit());
        qputenv("TMPDIR", dir.file(QStringLiteral("tmp")).toLocal8Bit());
        auto proveedor = std::make_unique<forms::RecordingPrinterProvider>(QStringList{QStringLiteral("Oficina")},
                                                                           QStringLiteral("Oficina"));
        // The log must be fetched before the next statement, which moves the provider away and
        // leaves this pointer empty. The shared log stays readable for the whole test.
        log = proveedor->Log();
        m_impresoras = forms::SetPrinterProvider(std::move(proveedor));

        // The reference database comes from the program folder, not the scratch folder. The
        // managers below all load their tables from it, so it has to be open first.
        referencia = motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")),
                                        false, true);
        auto& g = DKPRN_Trabajo::Principal();
        anterior = g.dtbReferencia;
        idioma = g.strIdioma;
        g.dtbReferencia = referencia;
        g.strIdioma = QStringLiteral("C");
        EXPECT_TRUE(mensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES")));
        EXPECT_TRUE(errores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG")));
        // The path is set before the file is opened, and Crear writes the same path into the
        // parameter file as FICHEROERRORES, so both agree.
        errores->strFicheroErrores = dir.file(QStringLiteral("ERR.TXT"));
        EXPECT_TRUE(errores->booAbrirFicErrores());
        EXPECT_TRUE(objetos->booCargarGestorObjetos(referencia, QStringLiteral("MI_OBJETOS")));
        EXPECT_TRUE(formatos->booFormatos_Cargar(referencia, QStringLiteral("MI_FORMATO_ENTRADA")));
    }
    ~Salidas() override
    {
        // pres is null when a test has already finished and reset it. Terminar runs before the
        // globals and the printer provider are restored, so the output stage ends in the same
        // surroundings it worked in.
        if (pres)
            pres->Terminar();
        auto& g = DKPRN_Trabajo::Principal();
        g.dtbReferencia = anterior;
        g.strIdioma = idioma;
        forms::SetPrinterProvider(std::move(m_impresoras));
        qputenv("DEKOR_WINDIR", m_windir);
        qputenv("TMPDIR", m_tmpdir);
    }

    // The output stage made and handed its managers as the job driver does, with these parameters.
    void Crear(const Parametros& p = {})
    {
        // The seven placeholders are filled in a single pass, so a percent sign inside a path is
        // not taken for another placeholder. The arguments must stay in the order of their
        // numbers: %5 is soloUnDocumento, %6 the folder and %7 the PDF.
        const QString ini = dir.file(QStringLiteral("PAR.INI"));
        testing_support::WriteBytes(
            ini, QStringLiteral("[Parametros]\r\nTZK=%1\r\nFICHEROERRORES=%2\r\nIDIOMA=C\r\nIMPRESORA=Oficina\r\n"
                                "CopiasInteresado=%3\r\nCOPIASADMINISTRACION=%4\r\nSoloUnDocumento=%5\r\nUnidad=%6\r\n"
                                "FicheroPDF=%7\r\nTIPO_ORIGEN=T\r\n")
                     .arg(p.tzk, errores->strFicheroErrores, p.copiasInteresado, p.copiasAdministracion,
                          p.soloUnDocumento, dir.file(QStringLiteral("unidad")), p.pdf)
                     .toUtf8());
        bool aceptado = false;
        // The parameter definitions are loaded before the file that gives them values. ASSERT_TRUE
        // needs a function returning void, which is why Crear returns nothing; a failed step stops
        // the ones after it.
        ASSERT_TRUE(parametros->booCargarConfiguracion(referencia, QStringLiteral("MI_PARAMETROS")));
        ASSERT_TRUE(parametros->booCargar_FicParametros(ini, aceptado));
        // The new object is built before the assignment would delete an old one. Tests that call
        // Crear again therefore run Terminar and reset pres first, so that two output stages never
        // overlap on the same managers.
        pres = std::make_unique<clsPresentacion>();
        pres->strCarpetaPrograma = dir.path();
        pres->objProcesadorFicheros = formatos;
        pres->objGestorParametros = parametros;
        pres->objGestorObjetos = objetos;
        pres->objGestorMensajes = mensajes;
        pres->objGestorErrores = errores;
        pres->objGestorProgreso = progreso;
        // Creates the PRESENTADOR instance among the presenter's values. ConPresentador looks it
        // up by that key, so it has to exist by then.
        ASSERT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("PRESENTADOR"),
                                                           *pres->Presentador()->colValores));
        ASSERT_TRUE(pres->booInicializar());
        ASSERT_TRUE(pres->booAsignarValoresPorDefecto());
        // Assigned after the defaults, so nothing booAsignarValoresPorDefecto sets can replace it.
        pres->strSelloElectronico = QStringLiteral("SELLO0000002");
    }

    // A record of a data-file format by counter, the other fields at their defaults.
    QString Registro(const char* formato, std::initializer_list<std::pair<int, QString>> valores)
    {
        // Values are found by counter, so callers may list them in any order, as Declaracion does
        // with 25, 28, 29, 26. A counter that the format does not have is simply not used.
        QHash<int, QString> dados;
        for (const auto& [contador, valor] : valores)
            dados.insert(contador, valor);
        vb::Collection mac;
        auto rs = referencia->OpenRecordset(
            QStringLiteral("SELECT [CONTADOR], [VAL_DEF] FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = ?"),
            QVariantList{QString::fromUtf8(formato)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int contador = rs->Value(0).toInt();
            const QString clave = QStringLiteral("K_%1").arg(contador);
            // Counter 0 is passed over, and of several rows with one counter only the first is
            // used, because a key can be added to the collection just once.
            if (contador == 0 || mac.Contains(clave))
                continue;
            // A value given by the caller wins over the format's default, and a null default
            // becomes empty text. For format "2", counter 45 gives "DE" from Declaracion, while a
            // counter not passed gives its VAL_DEF.
            mac.Add(dados.value(contador, rs->Value(1).isNull() ? QString() : rs->Value(1).toString()), clave);
        }
        return formatos->strGenerarRegistro(QString::fromUtf8(formato), mac);
    }
    void Poner(vb::Collection& instancia, const char* objeto, const char* propiedad, const QVariant& valor)
    {
        objetos->AsignarValor(QString::fromLatin1(objeto), QString::fromLatin1(propiedad), valor, instancia);
    }
    // The presenter's record "0" as the records keep it, and its values.
    void ConPresentador(int declarantes, int relaciones, const char* periodo = "2T")
    {
        // The same figures are stored twice, as a text record here and as typed values below.
        // Change both together, or the copied file and the printed pages would work from different
        // data.
        pres->Presentador()->colRegistros->Add(Registro("0", {{3, QStringLiteral("2013")},
                                                              {4, QString::fromLatin1(periodo)},
                                                              {5, QStringLiteral("B12345674")},
                                                              {6, QStringLiteral("ASESORIA GORBEA SL")},
                                                              {7, QString::number(declarantes)},
                                                              {8, QString::number(relaciones)}}));
        // The reference points into the collection held by pres, so the assignments below change
        // the presenter itself and not a copy.
        vb::Collection& p = *pres->Presentador()->colValores->ItemCollection(QStringLiteral("PRESENTADOR"));
        Poner(p, "PRESENTADOR", "EJERCICIO", QVariant::fromValue<qint32>(2013));
        Poner(p, "PRESENTADOR", "PERIODO", QString::fromLatin1(periodo));
        Poner(p, "PRESENTADOR", "NIF_PRESENTADOR", QStringLiteral("B12345674"));
        Poner(p, "PRESENTADOR", "NOMBRE_PRESENTADOR", QStringLiteral("ASESORIA GORBEA SL"));
        Poner(p, "PRESENTADOR", "TOT_DECLARANTES", QVariant::fromValue<qint32>(declarantes));
        Poner(p, "PRESENTADOR", "TOT_RELACIONES", QVariant::fromValue<qint32>(relaciones));
    }
    // A declaration with its declarant record and one operation as support lines, and barcode data.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> Declaracion(const QString& nif, const char* periodo = "2T",
                                                               qint32 ejercicio = 2013)
    {
        auto d = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
        // pres remains the owner and the declaration gets a plain pointer to it. A declaration
        // kept by a test must not be used to reach its presentation after pres.reset().
        d->objPresentacion = pres.get();
        // The collection is replaced by a new one first, since the next call dereferences it to
        // add the DECLARANTE instance.
        d->objDeclarante->colValores = vb::Collection::New();
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DECLARANTE"),
                                                           *d->objDeclarante->colValores));
        vb::Collection& inst = *d->objDeclarante->colValores->ItemCollection(QStringLiteral("DECLARANTE"));
        Poner(inst, "DECLARANTE", "NIF_DECLARANTE", nif);
        Poner(inst, "DECLARANTE", "NOMBRE_DECLARANTE", QStringLiteral("DECLARANTE ") + nif);
        Poner(inst, "DECLARANTE", "EJERCICIO", QVariant::fromValue<qint32>(ejercicio));
        Poner(inst, "DECLARANTE", "PERIODO", QString::fromLatin1(periodo));
        // Two records, each closed by CR LF: the declarant as "1" and one operation as "2". Every
        // declaration therefore adds two lines to the support file.
        const QString lineas = Registro("1", {{25, QString::number(ejercicio)},
                                              {28, nif},
                                              {29, QStringLiteral("DECLARANTE ") + nif},
                                              {26, QString::fromLatin1(periodo)},
                                              {33, QStringLiteral("1")}}) +
                               QStringLiteral("\r\n") +
                               Registro("2", {{43, QString::number(ejercicio)},
                                              {44, nif},
                                              {45, QStringLiteral("DE")},
                                              {46, QStringLiteral("136695976")},
                                              {47, QStringLiteral("MÜLLER GMBH")},
                                              {48, QStringLiteral("E")},
                                              {85, QStringLiteral("150000")}}) +
                               QStringLiteral("\r\n");
        // The encoding decides the length. The Ü of MÜLLER is one byte in Windows-1252 but two in
        // UTF-8, where a record of 500 characters would take 501 bytes and fail the line length
        // check of the support file test.
        testing_support::WriteBytes(d->strFicheroDisco, vb::CodePage::ToWindows1252(lineas));
        // Barcode data of 400 bytes, the four digits a hundred times, plus CR LF.
        testing_support::WriteBytes(d->strFicheroPDF, QByteArray("1349").repeated(100) + "\r\n");
        pres->colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(d)));
        // Numbered from the count after adding, so the first declaration is 1, the second 2.
        d->intNumeroDeclaracion = pres->colDeclaraciones->Count();
        return d;
    }
    // Hidden entries are not listed because the filter lacks QDir::Hidden. An empty result means
    // no visible file, not necessarily an empty folder.
    QStringList Unidad() const { return QDir(dir.file(QStringLiteral("unidad"))).entryList(QDir::Files); }
    // The processor started, the support file copied and the copies output, as the driver runs them.
    bool Ejecutar(bool normal, bool pdf, vb::ObjectPtr* documentoPDF = nullptr)
    {
        vb::ObjectPtr doc;
        bool impresion = false, escritura = false;
        EXPECT_TRUE(pres->booIniciarProcesadorImpresion(doc, impresion, escritura));
        // Starts as true so that the check below proves the call itself set it to false.
        bool cancelado = true;
        QString soporte;
        EXPECT_TRUE(pres->booSeleccionarUnidad(cancelado, soporte));
        EXPECT_FALSE(cancelado);
        // Handed over before the copies are output, so the caller holds the document even if that
        // step fails. The PDF test needs it to close the file.
        if (documentoPDF)
            *documentoPDF = doc;
        return pres->booObtenerSalidas(doc, normal, pdf);
    }

    // Members are destroyed in reverse order, so pres, declared last, goes first, while the
    // managers, the database, the scratch folder and the recorder still exist. Keep it last, and
    // keep motor ahead of the databases it opens.
    MessageRecorder rec;
    ScratchDir dir;
    QByteArray m_windir, m_tmpdir;
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> m_impresoras;
    dao::DBEngine motor;
    dao::DatabasePtr referencia, anterior;
    QString idioma;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> mensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> errores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> parametros = std::make_shared<DKPRN_GMI::clsGestorParametros>();
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objetos =
        std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN());
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> formatos = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    std::shared_ptr<testing_support::ProgresoGrabado> progreso = std::make_shared<testing_support::ProgresoGrabado>();
    std::unique_ptr<clsPresentacion> pres;
};

// ---- Support file ------------------------------------------------------------------------------------

TEST_F(Salidas, SupportFileNamesFollowExercisePeriodAndDeclarants)
{
    // The expected name is CE, the year, a letter and two digits for the period, then "c" in the
    // rows with two declarants or "i" and a NIF in those with one. " ../x1234567l " loses its
    // blanks, dots and slash, is put in capitals and cut to eight characters: X1234567. A wrong
    // number falls back to 00 with a message, while "1A2T" and "123T" give no name and no message.
    const struct {
        const char* periodo;
        bool presentador;
        QStringList nifs;
        const char* nombre;
        const char* caja;
    } casos[] = {
        {"0A", true, {"B12345674", "A11111111"}, "CE2013_A00c", nullptr},
        {"12", false, {"B12345674"}, "CE2013_M12iB1234567", nullptr},
        {"99", true, {"B12345674", "A11111111"}, "CE2013_M00c", "Número de periodo erróneo '99' se asume 0"},
        {"5T",
         true,
         {"B12345674", "A11111111"},
         "CE2013_T00c",
         "Número de periodo erróneo '5' para una periodicidad 'T'.(Se asume 0)."},
        {"3s",
         true,
         {"B12345674", "A11111111"},
         "CE2013_S00c",
         "Número de periodo erróneo '3' para una periodicidad 'S'.(Se asume 0)."},
        {"1A2T", true, {"B12345674"}, "", nullptr},
        {"123T", true, {"B12345674"}, "", nullptr},
        {"1T", false, {" ../x1234567l "}, "CE2013_T01iX1234567", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        Crear();
        if (c.presentador)
            ConPresentador(int(c.nifs.size()), 1, c.periodo);
        // With a presenter the declarations carry 2099 while the presenter carries 2013. The 2013
        // in the expected name thus shows that the presenter's year is the one used.
        for (const QString& nif : c.nifs)
            Declaracion(nif, c.periodo, c.presentador ? 2099 : 2013);
        // The message is announced before the call that raises it. The count checked afterwards is
        // exact, so a case without a message must raise none.
        if (c.caja)
            rec.Expect(QString::fromUtf8(c.caja));
        EXPECT_EQ(pres->strNombreFicheroSoporte(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(rec.Count(), c.caja ? 1 : 0);
        if (c.caja) {
            EXPECT_EQ(rec.Last().text, QString::fromUtf8(c.caja));
        }
        rec.Clear();
        pres->Terminar();
        pres.reset();
    }
}

// "1A2T" yields no file name, so the copy must fail. The caller has to be able to tell this from
// the user backing out, hence cancelado turning false along with the false result.
TEST_F(Salidas, AnUnreadablePeriodCopiesNothingAndIsNoCancel)
{
    Crear();
    ConPresentador(1, 1, "1A2T");
    Declaracion(QStringLiteral("B12345674"), "1A2T");
    bool cancelado = true;
    // A marker value: finding it unchanged afterwards shows that a failed call leaves the path
    // argument alone.
    QString soporte = QStringLiteral("x");
    EXPECT_FALSE(pres->booSeleccionarUnidad(cancelado, soporte));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(soporte, QStringLiteral("x"));
    EXPECT_TRUE(Unidad().isEmpty());
}

TEST_F(Salidas, SupportFileCopiesThePresenterAndEveryDeclarationIntoUnidad)
{
    for (const bool presentador : {true, false}) {
        SCOPED_TRACE(presentador);
        // Both rounds share one scratch folder. The file confirmed in the first round has to go,
        // or the check for exactly one file would find two in the second.
        for (const QString& f : Unidad())
            QFile::remove(QDir(dir.file(QStringLiteral("unidad"))).filePath(f));
        Parametros p;
        p.tzk = QStringLiteral("s");
        Crear(p);
        if (presentador)
            ConPresentador(2, 2);
        Declaracion(QStringLiteral("A11111111"));
        Declaracion(QStringLiteral("B22222222"));
        bool cancelado = true;
        QString soporte;
        ASSERT_TRUE(pres->booSeleccionarUnidad(cancelado, soporte));
        EXPECT_FALSE(cancelado);
        // Copied whole under a temporary name; it takes its own when the job's products are confirmed.
        EXPECT_TRUE(Unidad().isEmpty()) << Unidad().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(soporte));
        ASSERT_TRUE(pres->booConfirmarSalidas());
        ASSERT_EQ(Unidad().size(), 1);
        EXPECT_EQ(QFileInfo(soporte).absolutePath(), QFileInfo(dir.file(QStringLiteral("unidad"))).absoluteFilePath());
        // Period 2T gives T02, and two declarants give "c" in both rounds, with or without a
        // presenter. Only the start of the name is compared.
        EXPECT_TRUE(QFileInfo(soporte).fileName().startsWith(QStringLiteral("CE2013_T02c")));
        const QByteArray copia = testing_support::ReadBytes(soporte);
        const QString dorado =
            testing_support::Fixture(presentador ? QStringLiteral("DKPRN/Salida/fixtures/soporte_presentador.txt")
                                                 : QStringLiteral("DKPRN/Salida/fixtures/soporte_declaraciones.txt"));
        // With this variable set, the fresh copy overwrites the expected file, and the comparison
        // that follows then holds by itself. Set it only to renew the references after an intended
        // change of format, and look over the new files.
        if (qEnvironmentVariableIsSet("DEKOR_SALIDA_ESCRIBIR_REFERENCIAS"))
            testing_support::WriteBytes(dorado, copia);
        EXPECT_EQ(copia, testing_support::ReadBytes(dorado));
        // Every line as long as its record and ended by CR LF.
        ASSERT_TRUE(copia.endsWith("\r\n"));
        // The final CR LF is cut so that no empty piece follows the last line. Splitting at LF
        // leaves the CR on every line but the last: 501 bytes, then 500 for the last. The count is
        // two lines for each of two declarations, plus one for the presenter.
        const QList<QByteArray> lineas = copia.chopped(2).split('\n');
        ASSERT_EQ(lineas.size(), presentador ? 5 : 4);
        for (int i = 0; i < lineas.size(); ++i)
            EXPECT_EQ(lineas[i].size(), i + 1 < lineas.size() ? 501 : 500) << i; // 500 and the CR
        if (presentador) {
            EXPECT_TRUE(lineas[0].startsWith("0349"));
            // The CR left by the split is dropped before decoding, so that only the record is
            // searched for fields. ConPresentador passes neither "C" nor "1" in this round, so the
            // two values checked do not come from the test's own data.
            const QString registro = vb::CodePage::FromWindows1252(lineas[0].chopped(1));
            EXPECT_EQ(formatos->strFTO_ExtraerCampo(registro, QStringLiteral("SOPORTE"), QString(), 0),
                      QStringLiteral("C"));
            EXPECT_EQ(formatos->strFTO_ExtraerCampo(registro, QStringLiteral("ORIG_FICH_PRES"), QString(), 0),
                      QStringLiteral("1"));
        }
        pres->Terminar();
        pres.reset();
    }
}

// ---- Printed copies --------------------------------------------------------------------------------

TEST_F(Salidas, CopiesPrintedAsTheJobAsks)
{
    // Any positive number of administration copies shown here prints once, while the interested
    // party's are repeated. Only a capital X joins them: 3 + 3 + 6 = 12 pages in one job, against
    // three jobs with "x". Without a presenter the covers disappear, leaving 2 pages, and 2 x 2 +
    // 1 = 5 for the administration.
    const struct {
        const char* nombre;
        const char* interesado;
        const char* administracion;
        const char* unDocumento;
        bool presentador;
        int trabajos;
        QList<int> paginas;
    } casos[] = {
        // Interested party: cover and 2 declarant pages; administration: cover, 2 declarant pages with
        // their barcode pages, labels.
        {"sin copias", "0", "0", "N", true, 0, {}},
        {"tres de la administracion son una", "0", "3", "N", true, 1, {6}},
        {"un documento", "2", "1", "X", true, 1, {3 + 3 + 6}},
        {"un documento en minusculas no lo es", "2", "1", "x", true, 3, {3, 3, 6}},
        {"sin presentador", "1", "1", "N", false, 2, {2, 5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The log belongs to the fixture and gathers the jobs of all rounds, so it is emptied
        // before each one.
        log->documents.clear();
        Parametros p;
        p.copiasInteresado = QString::fromLatin1(c.interesado);
        p.copiasAdministracion = QString::fromLatin1(c.administracion);
        p.soloUnDocumento = QString::fromLatin1(c.unDocumento);
        Crear(p);
        if (c.presentador)
            ConPresentador(2, 2);
        Declaracion(QStringLiteral("A11111111"));
        Declaracion(QStringLiteral("B22222222"));
        EXPECT_TRUE(Ejecutar(true, false));
        // Stops the test when the number of jobs differs, since the loop below indexes both lists
        // by it.
        ASSERT_EQ(log->documents.size(), c.trabajos);
        for (int i = 0; i < c.trabajos; ++i) {
            EXPECT_EQ(log->documents[i].pages, c.paginas[i]) << i;
            EXPECT_TRUE(log->documents[i].ended) << i;
            EXPECT_EQ(log->documents[i].printer, QStringLiteral("Oficina"));
        }
        pres->Terminar();
        pres.reset();
    }
}

// Both output flags are false while one copy of each kind is still asked for. The run must succeed
// all the same and leave no print job.
TEST_F(Salidas, NoOutputFlagComposesButPrintsNothing)
{
    Crear();
    ConPresentador(1, 1);
    Declaracion(QStringLiteral("A11111111"));
    EXPECT_TRUE(Ejecutar(false, false));
    EXPECT_TRUE(log->documents.isEmpty());
}

TEST_F(Salidas, TheInterestedPartysStepSharesOutItsPages)
{
    Parametros p;
    // Two copies for three declarants and none for the administration, so the only pages to share
    // out are the interested party's: 8 in all.
    p.copiasInteresado = QStringLiteral("2");
    p.copiasAdministracion = QStringLiteral("0");
    Crear(p);
    ConPresentador(3, 3);
    for (const char* nif : {"A11111111", "B22222222", "C33333333"})
        Declaracion(QString::fromLatin1(nif));
    vb::ObjectPtr doc;
    bool normal = false, pdf = false, cancelado = true;
    QString soporte;
    ASSERT_TRUE(pres->booIniciarProcesadorImpresion(doc, normal, pdf));
    ASSERT_TRUE(pres->booSeleccionarUnidad(cancelado, soporte));
    // Starting the processor and copying the file may report progress too. Clearing here leaves
    // only the steps of booObtenerSalidas, whose first four are compared by position.
    progreso->pasos.clear();
    progreso->enCurso.clear();
    EXPECT_TRUE(pres->booObtenerSalidas(doc, false, false));
    // 100 / ((3 + 1) x 2) = 12.5, to the even 12: the first step after the start (0, 404 and 402
    // at 0) is 12.
    ASSERT_GE(progreso->pasos.size(), 4);
    EXPECT_EQ(progreso->pasos.mid(0, 4),
              (QList<vb::Currency>{vb::Currency(), vb::Currency(), vb::Currency(), vb::Currency::FromUnits(12)}));
    EXPECT_EQ(progreso->enCurso.value(0), QStringLiteral("Preparando los impresos"));
    EXPECT_EQ(progreso->pasos.last(), vb::Currency());
}

TEST_F(Salidas, RunTimeErrorsOfTheRunAreReportedAndFail)
{
    // An administration copy of nothing: no declaration and no presenter.
    Parametros p;
    // The administration's copy keeps its default of 1, so there is a copy to make but nothing to
    // put in it.
    p.copiasInteresado = QStringLiteral("0");
    Crear(p);
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Salidas"));
    vb::ObjectPtr doc;
    bool normal = false, pdf = false;
    ASSERT_TRUE(pres->booIniciarProcesadorImpresion(doc, normal, pdf));
    // The error has to end inside the call: a false result, one message box titled Obtener Salidas
    // and no print job, with no exception reaching the test.
    EXPECT_FALSE(pres->booObtenerSalidas(doc, true, false));
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_TRUE(log->documents.isEmpty());
    pres->Terminar();
    pres.reset();

    // Copies that are no number.
    p.copiasInteresado = QStringLiteral("dos");
    Crear(p);
    ConPresentador(1, 1);
    Declaracion(QStringLiteral("A11111111"));
    // The first half left one message in the recorder. Without clearing it, the final count would
    // be 2.
    rec.Clear();
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Salidas"));
    ASSERT_TRUE(pres->booIniciarProcesadorImpresion(doc, normal, pdf));
    EXPECT_FALSE(pres->booObtenerSalidas(doc, true, false));
    EXPECT_EQ(rec.Count(), 1);
}

TEST_F(Salidas, OneCopyOfEachIntoOnePdf)
{
    Parametros p;
    p.pdf = dir.file(QStringLiteral("Modelo 349.pdf"));
    Crear(p);
    ConPresentador(2, 2);
    Declaracion(QStringLiteral("A11111111"));
    Declaracion(QStringLiteral("B22222222"));
    vb::ObjectPtr doc;
    EXPECT_TRUE(Ejecutar(false, true, &doc));
    const auto trabajo = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(doc);
    ASSERT_TRUE(trabajo);
    // The run leaves the document open, so the test closes it before pdfinfo and pdftotext read
    // the file.
    ASSERT_TRUE(trabajo->objDocumento->Cerrar(false));
    EXPECT_TRUE(log->documents.isEmpty());

    const QString info = Programa(QStringLiteral("pdfinfo"), {p.pdf});
    // The line break after the 9 keeps a count such as 90 from matching, and the blanks before it
    // rule out 19.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+9\\n")))) << qPrintable(info);
    // pdftotext ends each page with a form feed, so the empty piece after the last one is skipped.
    // A page without text would be dropped as well and show up as a count below 9.
    const QStringList paginas =
        Programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), p.pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 9);
    // The pages in order: 1 to 3 are the interested party's copy and 4 to 9 the administration's,
    // where each declarant page is followed by its barcode page. The labels close the file and
    // carry the presenter's NIF.
    const struct {
        const char* clase;
        const char* nif;
    } esperadas[] = {{"Carátula del presentador", "B12345674"}, {"Hoja del declarante", "A11111111"},
                     {"Hoja del declarante", "B22222222"},      {"Carátula del presentador", "B12345674"},
                     {"Hoja del declarante", "A11111111"},      {"Códigos de barras", "A11111111"},
                     {"Hoja del declarante", "B22222222"},      {"Códigos de barras", "B22222222"},
                     {"Taldekakoa / Colectiva", "B12345674"}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(paginas[i].contains(QString::fromUtf8(esperadas[i].clase))) << qPrintable(paginas[i]);
        EXPECT_TRUE(paginas[i].contains(QString::fromUtf8(esperadas[i].nif)));
    }
}

} // namespace salidas_prueba

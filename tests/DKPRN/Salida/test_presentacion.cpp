// The output stage of a print job driven as the job driver drives it, over the built reference
// database's messages, errors-file format, object definitions (with a barcode record PDF349 of the
// test's own) and print definitions; findings read back from the errors file.
#include "Salida/clsPresentacion.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsGrupoOperadores.h"
#include "Trabajo/clsPresentador.h"
#include "Trabajo/clsValidaciones349.h"
#include "dao/Dao.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/ProgresoGrabado.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using DKPRN_Salida::clsPresentacion;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// One line of the errors file cut at its fixed columns. The members stay text, so the tests
// compare the number with "0" and the codes with strings such as "846".
struct HallazgoSalida {
    QString numero, referencia, codigo, tipo;
};

// The reference database copied with a barcode record PDF349 of its defaults.
QString ReferenciaConPDF349(const ScratchDir& dir)
{
    // The copy keeps the name REZIRE12.DOZ because the barcode language test opens it again under
    // that name to change a default.
    const QString copia = dir.file(QStringLiteral("REZIRE12.DOZ"));
    EXPECT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), copia));
    // QFile::copy carries the source's permissions over, so a read-only source would give a
    // read-only copy and the DELETE and INSERT below would fail.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    dao::DBEngine motor;
    auto db = motor.OpenDatabase(copia, false, false);
    // The test's own definition of the barcode record replaces the shipped one.
    db->Execute(QStringLiteral("DELETE FROM [MI_OBJETOS] WHERE [OBJETO] = 'PDF349'"));
    // Incremented before use, so the nine fields get ORDEN 1 to 9 in the order of the list.
    int orden = 0;
    // FECHA_PRESENTACION is the one field typed LNG, so its value is read back as a number and not
    // as text. IDIOMA is the one field with a default, "x", which is neither C nor E, so a test
    // can tell a corrected language from a copied one.
    for (const char* campo : {"ORIGEN_GRABACION_PDF", "ETIQUETA", "IDIOMA", "FECHA_PRESENTACION", "ORIGEN_GRABACION",
                              "LETRA_CAJA", "NUMERO_CAJA", "VERSION", "SUBVERSION"})
        db->Execute(QStringLiteral("INSERT INTO [MI_OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [TIPO], [OBLIGATORIO], "
                                   "[VAL_DEF], [NUM], [TIPO_DATO]) VALUES ('PDF349', ?, ?, ?, 'N', ?, 8, 'TEXTO')"),
                    {++orden, QString::fromLatin1(campo),
                     QLatin1String(campo) == QLatin1String("FECHA_PRESENTACION") ? QStringLiteral("LNG")
                                                                                 : QStringLiteral("STR"),
                     QLatin1String(campo) == QLatin1String("IDIOMA") ? QStringLiteral("x") : QString()});
    return copia;
}

// Fixture that builds a presentation ready for use, wired to real managers loaded from the scratch
// copy of the reference database. The job-wide state in Principal() is shared by the whole
// process, so it is saved on the way in and put back on the way out; a test may change it freely.
class Presentacion : public ::testing::Test {
protected:
    // Checks here are EXPECT and not ASSERT because the fatal form returns from the function,
    // which gtest does not allow in a constructor. A failed step therefore does not stop the ones
    // after it.
    Presentacion()
    {
        // The writable handle used to prepare the copy has gone out of scope by now; the tests
        // work on this read-only one.
        referencia = motor.OpenDatabase(ReferenciaConPDF349(dir), false, true);
        // The old values must be read before the next assignment replaces the database, or the
        // destructor would put back the test's own.
        anterior = DKPRN_Trabajo::Principal().dtbReferencia;
        idioma = DKPRN_Trabajo::Principal().strIdioma;
        version = {DKPRN_Trabajo::Principal().intMajor, DKPRN_Trabajo::Principal().intMinor};
        DKPRN_Trabajo::Principal().dtbReferencia = referencia;
        EXPECT_TRUE(mensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES")));
        EXPECT_TRUE(errores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG")));
        errores->strFicheroErrores = dir.file(QStringLiteral("ERR.TXT"));
        EXPECT_TRUE(errores->booAbrirFicErrores());
        EXPECT_TRUE(objetos->booCargarGestorObjetos(referencia, QStringLiteral("MI_OBJETOS")));
        // A failed ASSERT inside Parametros leaves that function alone; the constructor carries on
        // with whatever was loaded.
        Parametros(false, QString());
        pres = std::make_unique<clsPresentacion>();
        pres->strCarpetaPrograma = dir.path();
        // The managers are shared, not copied: a later call of Parametros or strParametro on the
        // fixture's object changes what the presentation reads as well.
        pres->objGestorParametros = parametros;
        pres->objGestorObjetos = objetos;
        pres->objGestorMensajes = mensajes;
        pres->objGestorErrores = errores;
        // Creates the PRESENTADOR record with its defined fields. ValorPresentador looks that
        // record up by name, so it has to exist before a test sets a value.
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("PRESENTADOR"),
                                                           *pres->Presentador()->colValores));
        EXPECT_TRUE(pres->booInicializar());
    }
    // The presentation ends first, while Principal() still points at the test's database, and the
    // saved globals go back afterwards. Tests that have already called Terminar get a further call
    // here, so a repeated end has to be harmless.
    ~Presentacion() override
    {
        if (pres)
            pres->Terminar();
        DKPRN_Trabajo::Principal().dtbReferencia = anterior;
        DKPRN_Trabajo::Principal().strIdioma = idioma;
        DKPRN_Trabajo::Principal().intMajor = version.first;
        DKPRN_Trabajo::Principal().intMinor = version.second;
        // A null time withdraws the fixed date that the barcode defaults test sets, so it doesn't
        // reach the next test.
        vb::SetNow(QDateTime());
    }

    // The job's parameters: TZK of the parameter file, F_INTERNET and the others.
    void Parametros(bool tzk, const QString& internet, const QString& tipoOrigen = QStringLiteral("T"))
    {
        // The same PAR.INI is truncated and rewritten at each call, so nothing from an earlier set
        // of parameters is left in it.
        const QString ini = dir.file(QStringLiteral("PAR.INI"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Parametros]\r\nTZK=%1\r\nFICHEROINTERNET=%2\r\nTIPO_ORIGEN=%3\r\nIMPRESORA=\r\n"
                               "FicheroPDF=\r\nIDIOMA=C\r\n")
                    .arg(tzk ? QStringLiteral("S") : QStringLiteral("N"), internet, tipoOrigen)
                    .toUtf8());
        f.close();
        bool aceptado = false;
        // The definitions in MI_PARAMETROS are loaded before the file's values. Loading both again
        // at each call also replaces values that a test set by hand with strParametro, so such
        // changes must come after this call.
        ASSERT_TRUE(parametros->booCargarConfiguracion(referencia, QStringLiteral("MI_PARAMETROS")));
        ASSERT_TRUE(parametros->booCargar_FicParametros(ini, aceptado));
    }
    void ValorPresentador(const char* propiedad, const QVariant& valor)
    {
        // The value goes through the object manager, into the PRESENTADOR record held in the
        // presenter's colValores, and not straight into the collection.
        objetos->AsignarValor(QStringLiteral("PRESENTADOR"), QString::fromLatin1(propiedad), valor,
                              *pres->Presentador()->colValores->ItemCollection(QStringLiteral("PRESENTADOR")));
    }
    // A declaration of the declarant, exercise and period, with its operators and reference.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> Declaracion(const char* nif, int32_t ejercicio = 2013,
                                                               const char* periodo = "2T", int32_t operadores = 0,
                                                               const char* strRef = "")
    {
        // The declaration is tied to the presentation both ways: it holds a plain pointer to pres,
        // which doesn't keep pres alive, while the presentation's collection shares ownership of
        // it.
        auto d = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
        d->objPresentacion = pres.get();
        // The declarant gets a collection of its own before the DECLARANTE record is created in
        // it, since the values below are assigned to that instance.
        d->objDeclarante->colValores = vb::Collection::New();
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DECLARANTE"),
                                                           *d->objDeclarante->colValores));
        auto& inst = *d->objDeclarante->colValores->ItemCollection(QStringLiteral("DECLARANTE"));
        const QString obj = QStringLiteral("DECLARANTE");
        objetos->AsignarValor(obj, QStringLiteral("NIF_DECLARANTE"), QString::fromLatin1(nif), inst);
        objetos->AsignarValor(obj, QStringLiteral("EJERCICIO"), QVariant::fromValue<qint32>(ejercicio), inst);
        objetos->AsignarValor(obj, QStringLiteral("PERIODO"), QString::fromLatin1(periodo), inst);
        d->objOperador->lngTotalOperadores = operadores;
        d->strReferencia = QString::fromLatin1(strRef);
        // The number is taken from Count() after the addition, so the first declaration is 1 and
        // the number matches its position in the 1-based collection. Returning the pointer lets a
        // test look at the declaration after the collection has been released.
        pres->colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(d)));
        d->intNumeroDeclaracion = pres->colDeclaraciones->Count();
        return d;
    }
    QList<HallazgoSalida> Hallazgos() const
    {
        // Reads the file by its path while the errors manager still has it open. A file that can't
        // be opened gives an empty list, so a test expecting no findings would not notice it.
        QFile f(errores->strFicheroErrores);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The columns counted from 0 are: number 0 to 9, reference 11 to 40, code 42 to 44 and
        // type 46 to 50, with one separator between neighbours. The code fills its three places,
        // so it alone is not trimmed.
        QList<HallazgoSalida> r;
        for (const QString& l :
             vb::CodePage::FromWindows1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << HallazgoSalida{l.left(10).trimmed(), l.mid(11, 30).trimmed(), l.mid(42, 3), l.mid(46, 5).trimmed()};
        return r;
    }
    QStringList Codigos() const
    {
        QStringList r;
        for (const HallazgoSalida& h : Hallazgos())
            r << h.codigo;
        return r;
    }
    void Vaciar()
    {
        // Closing and opening again has to leave an empty file, because the cases that follow
        // compare the complete list of codes and would otherwise see the findings of the case
        // before.
        errores->booCerrarFicErrores();
        ASSERT_TRUE(errores->booAbrirFicErrores());
    }
    QString PDF349(const char* propiedad) const
    {
        return vb::CStr(pres->colPDF->ItemCollection(QStringLiteral("PDF349"))->Item(QString::fromLatin1(propiedad)));
    }

    MessageRecorder rec; // any box fails the test unless expected
    // Members are destroyed in reverse order of declaration, so the scratch folder outlives the
    // engine, the databases and the managers that use files in it.
    ScratchDir dir;
    dao::DBEngine motor;
    dao::DatabasePtr referencia, anterior;
    QString idioma;
    std::pair<int, int> version;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> mensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> errores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> parametros = std::make_shared<DKPRN_GMI::clsGestorParametros>();
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objetos =
        std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN());
    // Declared last and so destroyed first, while the managers it was given still exist.
    std::unique_ptr<clsPresentacion> pres;
};

} // namespace

// ---- Set-up and release ---------------------------------------------------------------------------------

TEST_F(Presentacion, CreationMakesThePresenterValidatorAndSupportFile)
{
    EXPECT_TRUE(QFileInfo(pres->strFicheroDisco).fileName().startsWith(QStringLiteral("TZD")));
    EXPECT_TRUE(QFileInfo::exists(pres->strFicheroDisco));
    ASSERT_TRUE(pres->Presentador());
    // The presenter and the validator point back to their owner with its plain address, so both
    // must refer to this very object.
    EXPECT_EQ(pres->Presentador()->objPresentacion, pres.get());
    const auto validador = pres->Validador();
    ASSERT_TRUE(validador);
    EXPECT_EQ(validador->objPresentacion, pres.get());
    // The validator must work with the same manager instances, not equal ones: findings it writes
    // have to land in the errors file that the presentation closes.
    EXPECT_EQ(validador->objGestorObjetos, objetos);
    EXPECT_EQ(validador->objGestorErrores, errores);
    EXPECT_EQ(validador->objGestorMensajes, mensajes);
    EXPECT_EQ(validador->objGestorParametros, parametros);
    EXPECT_FALSE(pres->booSoporteH);
    EXPECT_EQ(pres->colDeclaraciones->Count(), 0);
}

TEST_F(Presentacion, TheExerciseIsThePresentersOnceItHoldsARecord)
{
    // Setting the value isn't enough: the exercise stays 0 until the presenter's colRegistros
    // holds something. The text added below contains no exercise, so 2013 can come from the
    // EJERCICIO value alone.
    ValorPresentador("EJERCICIO", QVariant::fromValue<qint32>(2013));
    EXPECT_EQ(pres->lngEjercicio(), 0);
    pres->Presentador()->colRegistros->Add(QStringLiteral("0349..."));
    EXPECT_EQ(pres->lngEjercicio(), 2013);
}

TEST_F(Presentacion, TheRecordCounterKeepsItsValuePastTheRange)
{
    // 5 + (INT32_MAX - 5) lands exactly on the largest 32-bit value, which is still accepted
    // without a box. One more shows the expected box and leaves the counter where it was, with no
    // wrap to a negative number.
    pres->lngIncrNumRegDeclaracion(5);
    pres->lngIncrNumRegDeclaracion(INT32_MAX - 5);
    EXPECT_EQ(pres->lngNumRegDeclaracion(), INT32_MAX);
    // The expectation has to be registered before the call, since an unexpected box fails the
    // test.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Número Reg Declaración"));
    pres->lngIncrNumRegDeclaracion(1);
    rec.VerifyAllShown();
    EXPECT_EQ(pres->lngNumRegDeclaracion(), INT32_MAX);
}

TEST_F(Presentacion, TerminarEndsTheDeclarationsDeletesTheWorkFilesAndReleases)
{
    const auto d1 = Declaracion("12345678Z");
    const auto d2 = Declaracion("87654321X");
    // The path is copied beforehand so that the check on the deleted file doesn't depend on what
    // Terminar does to the member.
    const QString disco = pres->strFicheroDisco;
    // The test creates this work file itself, so that there is something at
    // strFicheroTrabajoInternet to delete.
    pres->strFicheroTrabajoInternet = dir.file(QStringLiteral("TZI1.TMP"));
    QFile tzi(pres->strFicheroTrabajoInternet);
    ASSERT_TRUE(tzi.open(QIODevice::WriteOnly));
    tzi.write("formularios compuestos");
    tzi.close();
    pres->Terminar();
    EXPECT_FALSE(QFileInfo::exists(disco));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("TZI1.TMP"))));
    // d1 and d2 are still held by the test, so their members can be examined after the
    // presentation has let its collection go. The null pointers show that each declaration was
    // ended and not merely dropped.
    EXPECT_FALSE(d1->objDeclarante);
    EXPECT_FALSE(d2->objOperador);
    EXPECT_FALSE(pres->colDeclaraciones);
    EXPECT_FALSE(pres->objPresentador);
    EXPECT_FALSE(pres->objValidador);
    EXPECT_FALSE(pres->objGestorErrores);
    EXPECT_FALSE(pres->objGestorObjetos);
    // The errors file is closed: a finding cannot be written until it is opened anew.
    rec.AllowAny();
    EXPECT_FALSE(errores->booActualizarFicheroErrores(0, QStringLiteral("098"), QStringLiteral("MEN"),
                                                      QStringLiteral("x"), QStringLiteral("R")));
    pres->Terminar(); // a second end finds nothing to do
}

TEST_F(Presentacion, TheProcessorStartsOnceAndTheOutputIsSetAtEveryCall)
{
    // A reference database without the print definitions: the start fails, the output is still set.
    DKPRN_Trabajo::Principal().dtbReferencia =
        motor.OpenDatabase(testing_support::CreateScratchDatabase(dir, QStringLiteral("VACIA.MDB"),
                                                                  {QStringLiteral("CREATE TABLE [X] ([A] TEXT)")}),
                           false, true);
    vb::ObjectPtr documento;
    // Both flags start as the opposite of what the first call should give, so a call that failed
    // without setting them would be caught.
    bool normal = true, enPDF = false;
    parametros->strParametro(QStringLiteral("F_PDF"), dir.file(QStringLiteral("SALIDA.PDF")));
    rec.AllowAny();
    EXPECT_FALSE(pres->booIniciarProcesadorImpresion(documento, normal, enPDF));
    // The number of boxes after the failed start is the yardstick for the second call: an equal
    // count means that the start was not tried again.
    const int cajas = rec.Count();
    EXPECT_GE(cajas, 1);
    EXPECT_FALSE(normal);
    EXPECT_TRUE(enPDF);
    EXPECT_FALSE(documento); // no PDF document after a failed start
    // The second call starts no second processor (no second start and its boxes) and sets the output.
    parametros->strParametro(QStringLiteral("F_PDF"), QString());
    // The second call is expected to succeed although the first one failed, so a start that has
    // been attempted counts as done. With F_PDF empty the output turns back to normal and no
    // document is handed out.
    EXPECT_TRUE(pres->booIniciarProcesadorImpresion(documento, normal, enPDF));
    EXPECT_EQ(rec.Count(), cajas);
    EXPECT_TRUE(normal);
    EXPECT_FALSE(enPDF);
    EXPECT_FALSE(documento);
}

TEST_F(Presentacion, APDFOutputGetsANewDocumentAtEveryCall)
{
    // The module's folder with the forms' pictures as the build lays them out, in the scratch folder.
    const QDir fondos(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("MODIMP/_WMF")));
    // The fixture uses the scratch folder as strCarpetaPrograma, so the pictures have to be in
    // _WMF below it for the start to succeed.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("_WMF")));
    for (const QString& fondo : fondos.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fondos.filePath(fondo), dir.file(QStringLiteral("_WMF/") + fondo)));
    parametros->strParametro(QStringLiteral("F_PDF"), dir.file(QStringLiteral("SALIDA.PDF")));
    vb::ObjectPtr primero, segundo;
    bool normal = true, enPDF = false;
    ASSERT_TRUE(pres->booIniciarProcesadorImpresion(primero, normal, enPDF));
    EXPECT_FALSE(normal);
    EXPECT_TRUE(enPDF);
    ASSERT_TRUE(pres->booIniciarProcesadorImpresion(segundo, normal, enPDF));
    // The document comes back as a generic object pointer. The casts give null for another type,
    // and the ASSERT stops the test before either is dereferenced.
    const auto a = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(primero);
    const auto b = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(segundo);
    ASSERT_TRUE(a && b);
    // Both calls name the same SALIDA.PDF, yet the second must bring a document object of its own,
    // already open on that path.
    EXPECT_NE(a->objDocumento, b->objDocumento);
    EXPECT_EQ(b->objDocumento->strFichero(), dir.file(QStringLiteral("SALIDA.PDF")));
    EXPECT_TRUE(b->objDocumento->booAbierto());
}

TEST_F(Presentacion, TheLastBarcodeDataIsKeptForItsOwnerOnly)
{
    const QString fuente = dir.file(QStringLiteral("TZP1.TMP"));
    QFile f(fuente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2349201312345678Z");
    f.close();
    pres->CopiarFicheroPDF(fuente);
    const QString copia = dir.file(QStringLiteral("TZKPDF.txt"));
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), QByteArray("2349201312345678Z"));
    // Qt may report the current user's rights in the User bits beside the Owner bits, so those are
    // masked out. What is left must be read and write for the owner; a right for the group or
    // others would make the comparison fail.
    EXPECT_EQ(QFile::permissions(copia) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    pres->CopiarFicheroPDF(dir.file(QStringLiteral("NO_EXISTE.TMP"))); // passed over silently
}

// ---- Checks of the presentation ---------------------------------------------------------------------------

TEST_F(Presentacion, ThePresentationAsAWholeAgreesWithThePresenter)
{
    // At most one code is expected per case, which fixes the order of the checks. Two NIFs with 5
    // and 9 stated give 864 alone, so the repeated NIF comes before the totals. Two declarations
    // against 3, with 2 operators against 99, give 846 alone, so the number of declarants comes
    // before the operators. The last case reaches 847 because 10 + 0 + 5 is 15, not 16.
    const struct {
        const char* caso;
        std::vector<std::pair<const char*, int32_t>> declaraciones; // NIF, operators
        int32_t declarantes, relaciones;
        QStringList codigos;
    } casos[] = {
        {"right", {{"12345678Z", 10}, {"87654321X", 0}, {"A58818501", 5}}, 3, 15, {}},
        {"3 stated, 2 read", {{"12345678Z", 1}, {"87654321X", 1}}, 3, 99, {"846"}},
        {"one NIF twice, totals wrong too", {{"12345678Z", 1}, {" 12345678z ", 1}}, 5, 9, {"864"}},
        {"operators 10, 0 and 5 against 16", {{"12345678Z", 10}, {"87654321X", 0}, {"A58818501", 5}}, 3, 16, {"847"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Vaciar();
        // The previous case's declarations end, so that their work files go.
        while (pres->colDeclaraciones->Count() > 0) {
            // Positions count from 1 and the rest move up after a removal, so taking the first
            // until none is left visits each declaration. Terminar comes before Remove, which may
            // drop the last reference.
            vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(pres->colDeclaraciones->Item(1))->Terminar();
            pres->colDeclaraciones->Remove(1);
        }
        for (const auto& [nif, operadores] : c.declaraciones)
            Declaracion(nif, 2013, "2T", operadores);
        ValorPresentador("TOT_DECLARANTES", QVariant::fromValue<qint32>(c.declarantes));
        ValorPresentador("TOT_RELACIONES", QVariant::fromValue<qint32>(c.relaciones));
        // The result and the file must agree: true goes with no finding, false with the listed
        // code.
        EXPECT_EQ(pres->booValidar(), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
        for (const HallazgoSalida& h : Hallazgos()) {
            EXPECT_EQ(h.tipo, QStringLiteral("GRV"));
            EXPECT_EQ(h.numero, QStringLiteral("0"));
        }
    }
}

TEST_F(Presentacion, AnInternetFilingHoldsAtMost50000Records)
{
    ValorPresentador("REFERENCIA_IMP", QStringLiteral("TZK 1234"));
    EXPECT_EQ(pres->strReferencia(), QStringLiteral("TZK 1234"));
    // 80000 is above the limit on purpose: without an Internet file, and a name of two blanks
    // counts as none, the number of records doesn't matter.
    pres->lngIncrNumRegDeclaracion(80000);
    Parametros(false, QStringLiteral("  "));
    EXPECT_TRUE(pres->booValidar_NumRegPresentacion()); // no Internet file
    // From here on pres sees the Internet file too, because it shares this parameters object; its
    // 80000 records are then refused further down.
    Parametros(false, dir.file(QStringLiteral("NET.XML")));
    // The counter can be added to but is not set back in this test, so the exact limit is tried on
    // a second presentation that starts from 0: 50000 passes and 50001 fails.
    clsPresentacion otra;
    otra.objGestorParametros = parametros;
    otra.objGestorObjetos = objetos;
    otra.objGestorMensajes = mensajes;
    otra.objGestorErrores = errores;
    ASSERT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("PRESENTADOR"),
                                                       *otra.Presentador()->colValores));
    otra.lngIncrNumRegDeclaracion(50000);
    EXPECT_TRUE(otra.booValidar_NumRegPresentacion());
    otra.lngIncrNumRegDeclaracion(1);
    EXPECT_FALSE(otra.booValidar_NumRegPresentacion()); // no presenter records: 886
    // With a record present the finding changes from 886 to 885 and carries the presenter's
    // REFERENCIA_IMP as its reference.
    pres->Presentador()->colRegistros->Add(QStringLiteral("0349..."));
    EXPECT_FALSE(pres->booValidar_NumRegPresentacion());
    EXPECT_FALSE(pres->booValidar_NumRegPresentacion()); // again at every later declaration
    const QList<HallazgoSalida> h = Hallazgos();
    // One finding from otra and two from pres, in the order of the calls; the refused call is
    // repeated to show that it writes its finding again.
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0].codigo, QStringLiteral("886"));
    EXPECT_EQ(h[1].codigo, QStringLiteral("885"));
    EXPECT_EQ(h[1].referencia, QStringLiteral("TZK 1234"));
    EXPECT_EQ(h[2].codigo, QStringLiteral("885"));
    otra.objGestorErrores.reset(); // the fixture's errors file stays open for the fixture
    otra.Terminar();
}

TEST_F(Presentacion, EveryDeclarationOfAnInternetFilingSharesTheFirstsExerciseAndPeriod)
{
    // With a single declaration there is nothing to compare it with, so the check passes.
    Declaracion("12345678Z", 2013, "2T", 0, "REF-1");
    EXPECT_TRUE(pres->booValidarEjercicioPeriodoXML());
    // " 2t" counts as "2T", since blanks and case are ignored, and REF-2 must not appear among the
    // findings. The third declaration differs in both exercise and period and gets two separate
    // findings, 866 written before 865.
    Declaracion("87654321X", 2013, " 2t", 0, "REF-2");
    Declaracion("A58818501", 2012, "3T", 0, "REF-3");
    EXPECT_FALSE(pres->booValidarEjercicioPeriodoXML());
    const QList<HallazgoSalida> h = Hallazgos();
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].codigo, QStringLiteral("866"));
    EXPECT_EQ(h[1].codigo, QStringLiteral("865"));
    for (const HallazgoSalida& x : h) {
        EXPECT_EQ(x.referencia, QStringLiteral("REF-3"));
        EXPECT_EQ(x.tipo, QStringLiteral("GRV"));
        EXPECT_EQ(x.numero, QStringLiteral("0"));
    }
}

// ---- Barcode record defaults, period texts, declarants --------------------------------------------------

TEST_F(Presentacion, TheBarcodeRecordsDefaultsFollowTheParameters)
{
    // A fixed clock makes FECHA_PRESENTACION predictable: 2013 * 10000 + 7 * 100 + 4 gives
    // 20130704.
    vb::SetNow(QDateTime(QDate(2013, 7, 4), QTime(10, 0)));
    // Single digits are chosen to show the padding: 1 and 2 must come out as "01" and "02".
    DKPRN_Trabajo::Principal().intMajor = 1;
    DKPRN_Trabajo::Principal().intMinor = 2;
    DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("E");
    const struct {
        bool tzk;
        const char* internet;
        const char* tipoOrigen;
        QStringList valores; // ORIGEN_GRABACION_PDF, ETIQUETA, ORIGEN_GRABACION, LETRA_CAJA, NUMERO_CAJA
    } casos[] = {
        {false, "", "T", {"2", "O", "3", "G", "9999999"}},
        {true, "", "T", {"1", "T", "3", "G", "9999999"}},
        {true, "C:/NET.XML", "", {"1", "", "2", "I", "NTERNET"}},
        {false, " x ", "T", {"2", "O", "2", "I", "NTERNET"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.internet);
        // Parametros writes TIPO_ORIGEN=T by default, so the case's own value is set after it.
        Parametros(c.tzk, QString::fromLatin1(c.internet));
        parametros->strParametro(QStringLiteral("TIPO_ORIGEN"), QString::fromLatin1(c.tipoOrigen));
        EXPECT_TRUE(pres->booAsignarValoresPorDefecto());
        // The loop calls the assignment repeatedly on the same presentation, so a count of 1 also
        // shows that the former record is replaced and not added to.
        ASSERT_EQ(pres->colPDF->Count(), 1);
        EXPECT_EQ((QStringList{PDF349("ORIGEN_GRABACION_PDF"), PDF349("ETIQUETA"), PDF349("ORIGEN_GRABACION"),
                               PDF349("LETRA_CAJA"), PDF349("NUMERO_CAJA")}),
                  c.valores);
        EXPECT_EQ(PDF349("IDIOMA"), QStringLiteral("C")); // the definition's "x"
        EXPECT_EQ(pres->colPDF->ItemCollection(QStringLiteral("PDF349"))->Item(QStringLiteral("FECHA_PRESENTACION")),
                  QVariant::fromValue<qint32>(20130704));
        EXPECT_EQ(PDF349("VERSION"), QStringLiteral("01"));
        EXPECT_EQ(PDF349("SUBVERSION"), QStringLiteral("02"));
    }
}

TEST_F(Presentacion, PeriodCodesGiveTheirTextsComparedExactly)
{
    // Months map to 275 plus their number, so "01" is 276 and "12" is 287; the first quarter is
    // 288, the third 290 and the year 292. Anything else falls to 293, including "1t" and " 3T",
    // because here, unlike in the comparison of periods between declarations, neither case nor
    // blanks are forgiven.
    const std::pair<const char*, const char*> casos[] = {
        {"01", "276"}, {"12", "287"}, {"1T", "288"}, {"3T", "290"},  {"0A", "292"},
        {"13", "293"}, {"1t", "293"}, {"", "293"},   {" 3T", "293"},
    };
    for (const auto& [codigo, mensaje] : casos)
        EXPECT_EQ(
            pres->strLiteralPeriodo(QString::fromLatin1(codigo)),
            mensajes->strMensaje(QString::fromLatin1(mensaje), QStringLiteral("MEN"), QStringLiteral("C")).trimmed())
            << codigo;
    EXPECT_EQ(pres->strLiteralPeriodo(QStringLiteral("3T")), QStringLiteral("TERCER TRIMESTRE"));
    // The text follows the job's language at the moment of the call, so the same presentation
    // answers in the other language without being initialised again.
    DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("E");
    EXPECT_EQ(pres->strLiteralPeriodo(QStringLiteral("0A")), QStringLiteral("URTEA"));
}

TEST_F(Presentacion, DeclarantNifsAreOneWhateverTheirCaseAndBlanks)
{
    // The check runs after each addition, as the collection grows. The third NIF differs from the
    // second in blanks and case alone and must be refused.
    Declaracion("12345678Z");
    EXPECT_TRUE(pres->booAgregarNifsDeclarantes());
    Declaracion("87654321X");
    EXPECT_TRUE(pres->booAgregarNifsDeclarantes());
    Declaracion(" 87654321x ");
    EXPECT_FALSE(pres->booAgregarNifsDeclarantes());
    // The refusal is reported through the result and nothing is written here; the finding for a
    // repeated NIF, 864, is expected from booValidar.
    EXPECT_TRUE(Hallazgos().isEmpty());
}

TEST_F(Presentacion, TheBarcodeRecordsLanguageIsCOrE)
{
    DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("E");
    // With the job's language at E, an empty default takes that language and " E " is accepted
    // once trimmed. "e" and "x" give C, so the comparison respects case and an unknown default
    // does not fall back to the job's language.
    const std::pair<const char*, const char*> casos[] = {{"e", "C"}, {"", "E"}, {" E ", "E"}, {"C", "C"}, {"x", "C"}};
    for (const auto& [defecto, idiomaEsperado] : casos) {
        SCOPED_TRACE(defecto);
        // The fixture's handle is read-only, so the default is changed through a second, writable
        // one, which is released at the end of the statement.
        motor.OpenDatabase(dir.file(QStringLiteral("REZIRE12.DOZ")), false, false)
            ->Execute(QStringLiteral(
                          "UPDATE [MI_OBJETOS] SET [VAL_DEF] = ? WHERE [OBJETO] = 'PDF349' AND [CAMPO] = 'IDIOMA'"),
                      {QString::fromLatin1(defecto)});
        // The object manager works from the definitions it has loaded, so it must load them again
        // to see the changed default.
        ASSERT_TRUE(objetos->booCargarGestorObjetos(referencia, QStringLiteral("MI_OBJETOS")));
        EXPECT_TRUE(pres->booAsignarValoresPorDefecto());
        EXPECT_EQ(PDF349("IDIOMA"), QString::fromLatin1(idiomaEsperado));
    }
}

TEST_F(Presentacion, TheProgressShowsTheMessagesOfTheStepInHand)
{
    auto progreso = std::make_shared<testing_support::ProgresoGrabado>();
    // Starting at 10 and not 0 shows that the steps are added to the progress already made: 10 +
    // 25 + 5 = 40.
    progreso->progreso = vb::Currency::FromUnits(10);
    pres->objGestorProgreso = progreso;
    pres->ActualizarVentanaProgreso(QStringLiteral("290"), 25);
    // The last two arguments are the code of the general message and a text to go after it:
    // message 292 with "2013" gives "AÑO 2013". The call before leaves them out and its general
    // text is empty.
    pres->ActualizarVentanaProgreso(QStringLiteral("288"), 5, QStringLiteral("292"), QStringLiteral("2013"));
    EXPECT_EQ(progreso->progreso, vb::Currency::FromUnits(40));
    EXPECT_EQ(progreso->enCurso, (QStringList{"TERCER TRIMESTRE", "PRIMER TRIMESTRE"}));
    EXPECT_EQ(progreso->general, (QStringList{"", "AÑO 2013"}));
}

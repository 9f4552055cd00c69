// Internet mode of the output stage over the built reference database (object definitions, filing-file
// elements, data-file formats, period list, messages) with the real filing-file builder: the values of
// the blocks read back from the builder, their support records and header from the plain copy of the
// filing file, findings from the errors file.
#include "Salida/clsPresentacion.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsLstDescrip.h"
#include "Trabajo/clsPresentador.h"
#include "dao/Dao.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/EntradasErrores.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ProgresoGrabado.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace DKPRN_Salida {
// The private steps of the Internet run, as the run calls them.
class InternetAcceso {
public:
    // The job behind trabajo: booDatosInternet puts the path of the run's work file into it, and
    // the tests then fill that file with page lines. Calling a private member from here needs
    // clsPresentacion to name this class, in this namespace, as a friend, so a rename or a move
    // must be made on both sides.
    static bool booDatosInternet(clsPresentacion& p, QString& trabajo) { return p.booDatosInternet(trabajo); }
    static bool booDatosComunesXML(clsPresentacion& p) { return p.booDatosComunesXML(); }
    static bool booCalcularPresentadorXML(clsPresentacion& p) { return p.booCalcularPresentadorXML(); }
};
} // namespace DKPRN_Salida

namespace presentacion_internet {

using DKPRN_Salida::clsPresentacion;
using DKPRN_Salida::InternetAcceso;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// A declarant record of the published design ("1"), 500 characters, its support mark "C".
QString RegistroUno(const QString& nif)
{
    // The pieces measure 8 + 9 + 40 + 1 characters, so the mark "C" stands at index 57, the
    // position the block test overwrites to build its expected line. leftJustified pads but does
    // not cut, so a nif longer than 9 characters would push the mark to the right.
    return (QStringLiteral("13492013") + nif.leftJustified(9) + QStringLiteral("EMPRESA").leftJustified(40) +
            QStringLiteral("C"))
        .leftJustified(500, u' ');
}
// An operation record ("2"), 500 characters.
QString RegistroDos(const QString& nif)
{
    // Position by position: 17 characters up to the nif, 58 blanks, the country at index 75, its
    // number at 77, the name at 92, the key "E" at 132 and 13 digits of amount from 133. The
    // padding then brings the record to the same 500 characters as the declarant's.
    return (QStringLiteral("23492013") + nif.leftJustified(9) + QString(58, u' ') + QStringLiteral("DE") +
            QStringLiteral("136695976").leftJustified(15) + QStringLiteral("MULLER GMBH").leftJustified(40) +
            QStringLiteral("E") + QStringLiteral("0000000012345"))
        .leftJustified(500, u' ');
}

// The parts of a postal address as a test gives them. The tests fill it by position, as in {"CL",
// "Uno", "A", "", "2", "D", 48001}, so changing the order of the fields silently changes the
// meaning of those lists. A part left out stays empty.
struct Domicilio {
    const char* siglas = "";
    const char* via = "";
    const char* letra = "";
    const char* escalera = "";
    const char* piso = "";
    const char* puerta = "";
    // Held as a number, so leading zeros are lost here and come back when the block is formed:
    // 1234 is expected as "01234", 20 as "00020", and 0 as an empty text.
    int32_t postal = 0;
};

// Fixture that wires one clsPresentacion to real managers, all loaded from the same reference
// database, with its output files in a scratch folder. Tests set up a presenter and declarations,
// call single steps through InternetAcceso, and read the result from the builder's blocks, the
// plain copy or the errors file. It changes process-wide state, namely Principal() and the
// environment, and puts it back in the destructor.
class Internet : public ::testing::Test {
protected:
    // The checks here are EXPECT because gtest's ASSERT macros return from the function and cannot
    // be used in a constructor. A load that fails is therefore reported, and the construction goes
    // on.
    Internet()
    {
        // Read before the next statement overwrites the variable, so that the destructor can put
        // the earlier value back for the other tests of the process.
        m_windir = qgetenv("DEKOR_WINDIR");
        qputenv("DEKOR_WINDIR",
                testing_support::Fixture(QStringLiteral("DKPRN/DKPRN_GXML/fixtures/windows")).toLocal8Bit());
        // In DAO's argument order the last two values mean not exclusive and read-only: the
        // database is shared by the tests and must not be changed by one of them.
        referencia = motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")),
                                        false, true);
        // The global database and language are saved before being replaced. They are set ahead of
        // the loads because the period list below receives no database argument, unlike the loads
        // around it.
        anterior = DKPRN_Trabajo::Principal().dtbReferencia;
        idioma = DKPRN_Trabajo::Principal().strIdioma;
        DKPRN_Trabajo::Principal().dtbReferencia = referencia;
        DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("C");
        EXPECT_TRUE(mensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES")));
        EXPECT_TRUE(errores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG")));
        // The path has to be in place before the file is opened on the next line. The file stays
        // in use during the test, and Hallazgos reads it through a handle of its own.
        errores->strFicheroErrores = dir.file(QStringLiteral("ERR.TXT"));
        EXPECT_TRUE(errores->booAbrirFicErrores());
        EXPECT_TRUE(objetos->booCargarGestorObjetos(referencia, QStringLiteral("MI_OBJETOS")));
        EXPECT_TRUE(formatos->booFormatos_Cargar(referencia, QStringLiteral("MI_FORMATO_ENTRADA")));
        EXPECT_TRUE(periodos->booCargar_Descripciones(QStringLiteral("LISTA_PERIODOS"), QStringLiteral("VALOR")));
        EXPECT_TRUE(xml->booCargarFormato(referencia, QStringLiteral("MI_FORMATO_XML")));
        // Where the builder leaves the plain copy of the filing file, which Envio reads back.
        // Tests inspect this copy instead of unpacking the filing file.
        xml->strTZKNET = dir.file(QStringLiteral("TZKNET.TXT"));
        // Limits wide enough for the ordinary tests. Those about refusals lower this one to 2 and
        // use two declarations.
        xml->lngMaxDeclaraciones = 101;
        xml->lngMaxTamaño = 2000000;
        Parametros(true);
        pres = std::make_unique<clsPresentacion>();
        pres->strCarpetaPrograma = dir.path();
        // The managers are shared, not copied, so a test may later call Parametros again or change
        // xml->lngMaxDeclaraciones and the run sees the new values without any rewiring.
        pres->objGestorParametros = parametros;
        pres->objGestorObjetos = objetos;
        pres->objGestorMensajes = mensajes;
        pres->objGestorErrores = errores;
        pres->objProcesadorFicheros = formatos;
        pres->objListaPeriodos = periodos;
        pres->objGestorXML = xml;
        pres->objGestorProgreso = progreso;
        pres->strSelloElectronico = QStringLiteral("SELLO00000001");
        // The presenter's instance goes into colValores under the name PRESENTADOR, the key
        // InstPresentador looks it up by. Without it, none of the presenter's properties could be
        // set.
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("PRESENTADOR"),
                                                           *pres->Presentador()->colValores));
        EXPECT_TRUE(pres->booInicializar());
        EXPECT_TRUE(pres->booAsignarValoresPorDefecto());
        // The single steps called by the tests write into these instances, so they must exist
        // beforehand. A complete run makes its own, which is why EjecucionInternet replaces both
        // collections with empty ones.
        for (const char* objeto : {"DEC349", "INTERNET", "OPERADOR"})
            DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QString::fromLatin1(objeto), *pres->colInternet);
        // A second, separate DEC349 instance: a value set in colOtros does not show in the one of
        // colInternet.
        DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DEC349"), *pres->colOtros);
    }
    ~Internet() override
    {
        // The presentation ends while the globals still point to the reference database. The
        // members are destroyed after this body in reverse order of declaration, so pres goes
        // before the managers it uses and the scratch folder goes later still.
        if (pres)
            pres->Terminar();
        DKPRN_Trabajo::Principal().dtbReferencia = anterior;
        DKPRN_Trabajo::Principal().strIdioma = idioma;
        qputenv("DEKOR_WINDIR", m_windir);
        vb::SetNow(QDateTime());
    }

    // The job's parameters: TZK of the parameter file and the filing file F_INTERNET.
    void Parametros(bool tzk, const QString& ficheroPDF = QString(), bool abrirPDF = false)
    {
        // Turns the flag into the letter of the parameter file and passes on to the overload that
        // takes the text.
        Parametros(tzk ? QStringLiteral("S") : QStringLiteral("N"), ficheroPDF, abrirPDF);
    }
    // Pass a QString here and not a plain literal: a const char* converts to bool in preference to
    // QString, so Parametros("N") would choose the other overload and write "S".
    void Parametros(const QString& tzk, const QString& ficheroPDF = QString(), bool abrirPDF = false)
    {
        // The same file is rewritten on each call, so a later call replaces all the parameters,
        // including the PDF ones when they are left at their defaults.
        const QString ini = dir.file(QStringLiteral("PAR.INI"));
        QFile f(ini);
        // A failed ASSERT leaves just this helper. The calling test or constructor carries on,
        // with the failure already recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The four values are inserted by one arg call, so a path that happened to contain "%3"
        // would not be filled in again. Fichero() is read at this moment: a test that changes
        // ficheroInternet must set it first and then call this function.
        f.write(QStringLiteral("[Parametros]\r\nTZK=%1\r\nFICHEROINTERNET=%2\r\nTIPO_ORIGEN=T\r\nIMPRESORA=\r\n"
                               "FicheroPDF=%3\r\nAbrirPDF=%4\r\nIDIOMA=C\r\n")
                    .arg(tzk, Fichero(), ficheroPDF, abrirPDF ? QStringLiteral("S") : QStringLiteral("N"))
                    .toUtf8());
        // Closing writes out the buffered text. The parameter manager opens the file by name two
        // statements later and could otherwise read it incomplete.
        f.close();
        bool aceptado = false;
        // The parameter definitions are loaded first, then the values of the job's file are read
        // over them. Both are repeated on each call because the manager is reused.
        ASSERT_TRUE(parametros->booCargarConfiguracion(referencia, QStringLiteral("MI_PARAMETROS")));
        ASSERT_TRUE(parametros->booCargar_FicParametros(ini, aceptado));
    }
    QString Fichero() const
    {
        // Both the parameter file and the expectations take the name from here, so they cannot
        // drift apart.
        return ficheroInternet.isEmpty() ? dir.file(QStringLiteral("PRESENTACION.349")) : ficheroInternet;
    }

    vb::Collection& Instancia(const vb::CollectionPtr& c, const char* objeto)
    {
        // An instance is a collection inside a collection, keyed by the object's name. The
        // reference leads to the stored instance, so writes reach the run; it must not be kept
        // after the outer collection has been replaced.
        return *c->ItemCollection(QString::fromLatin1(objeto));
    }
    vb::Collection& InstPresentador() { return Instancia(pres->Presentador()->colValores, "PRESENTADOR"); }
    void Asignar(const char* objeto, vb::Collection& inst, const char* propiedad, const QVariant& valor)
    {
        // Values go in through the object manager, by the property's definition, instead of
        // straight into the collection. The instance must be one created for that same object.
        objetos->AsignarValor(QString::fromLatin1(objeto), QString::fromLatin1(propiedad), valor, inst);
    }
    void DomicilioDe(const char* objeto, vb::Collection& inst, const Domicilio& d)
    {
        // Presenter and declarant name their address properties alike, so one helper serves both.
        // The texts are stored as given, blanks included, because trimming is part of what the
        // tests check in the blocks.
        Asignar(objeto, inst, "SIGLAS_ADIC", QString::fromLatin1(d.siglas));
        Asignar(objeto, inst, "VIA_ADIC", QString::fromLatin1(d.via));
        Asignar(objeto, inst, "LETRA_ADIC", QString::fromLatin1(d.letra));
        Asignar(objeto, inst, "ESCALERA_ADIC", QString::fromLatin1(d.escalera));
        Asignar(objeto, inst, "PISO_ADIC", QString::fromLatin1(d.piso));
        Asignar(objeto, inst, "PUERTA_ADIC", QString::fromLatin1(d.puerta));
        Asignar(objeto, inst, "COD_POSTAL_ADIC", QVariant::fromValue<qint32>(d.postal));
    }
    // The presenter with its record "0" and its totals.
    void Presentador(int32_t declarantes, int32_t relaciones, const Domicilio& d = {})
    {
        // These values feed the presenter's block. The record "0" built further down does not take
        // them: it is made from the default values of its format.
        vb::Collection& p = InstPresentador();
        Asignar("PRESENTADOR", p, "EJERCICIO", QVariant::fromValue<qint32>(2013));
        Asignar("PRESENTADOR", p, "PERIODO", QStringLiteral("2T"));
        Asignar("PRESENTADOR", p, "NIF_PRESENTADOR", QStringLiteral("A11111111"));
        Asignar("PRESENTADOR", p, "NOMBRE_PRESENTADOR", QStringLiteral("ASESORES SA"));
        Asignar("PRESENTADOR", p, "TOT_DECLARANTES", QVariant::fromValue<qint32>(declarantes));
        Asignar("PRESENTADOR", p, "TOT_RELACIONES", QVariant::fromValue<qint32>(relaciones));
        DomicilioDe("PRESENTADOR", p, d);
        // Collects the default value of each field of record type "0" under the key "K_" plus its
        // counter, the form in which strGenerarRegistro and the builder's blocks hold values.
        vb::Collection mac;
        auto rs = referencia->OpenRecordset(
            QStringLiteral("SELECT [CONTADOR], [VAL_DEF] FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = '0'"),
            dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            // A field with counter 7 becomes "K_7". Fields with counter 0 are left out, and of
            // several fields sharing a counter the first one stands, since a collection takes a
            // key once. A null default is stored as an empty text.
            const QString clave = QStringLiteral("K_%1").arg(rs->Value(0).toInt());
            if (rs->Value(0).toInt() != 0 && !mac.Contains(clave))
                mac.Add(rs->Value(1).isNull() ? QString() : rs->Value(1).toString(), clave);
        }
        // Kept in the fixture as well as in colRegistros, so that a test can check that filing
        // marks a copy and leaves this record as it was.
        registroPresentador = formatos->strGenerarRegistro(QStringLiteral("0"), mac);
        ASSERT_FALSE(registroPresentador.isEmpty());
        pres->Presentador()->colRegistros->Add(registroPresentador);
    }
    // A declaration of the declarant with its support-data file of the lines.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> Declaracion(const char* nif, const QStringList& lineas,
                                                               const Domicilio& d = {}, int32_t intra = 0,
                                                               int32_t rectificados = 0, const char* sustitutiva = "")
    {
        // Builds a declaration in the order the run relies on: values first, then its support-data
        // file, then its place in the presentation. The zero or empty defaults give a declaration
        // without operations that replaces no other.
        auto decl = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
        // A plain pointer that does not keep the presentation alive, so the declaration must not
        // be used after pres has gone.
        decl->objPresentacion = pres.get();
        decl->objDeclarante->colValores = vb::Collection::New();
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DECLARANTE"),
                                                           *decl->objDeclarante->colValores));
        vb::Collection& inst = Instancia(decl->objDeclarante->colValores, "DECLARANTE");
        Asignar("DECLARANTE", inst, "MODELO", QVariant::fromValue<qint32>(349));
        Asignar("DECLARANTE", inst, "NIF_DECLARANTE", QString::fromLatin1(nif));
        Asignar("DECLARANTE", inst, "NOMBRE_DECLARANTE", QStringLiteral("EMPRESA ") + QString::fromLatin1(nif));
        Asignar("DECLARANTE", inst, "EJERCICIO", QVariant::fromValue<qint32>(2013));
        Asignar("DECLARANTE", inst, "PERIODO", QStringLiteral("2T"));
        // The total of relations for a single declaration is the sum of these two figures: 7 and 3
        // give 10.
        Asignar("DECLARANTE", inst, "NUM_OPER_INTRA", QVariant::fromValue<qint32>(intra));
        Asignar("DECLARANTE", inst, "NUM_OPER_INTRA_REC", QVariant::fromValue<qint32>(rectificados));
        Asignar("DECLARANTE", inst, "DECL_SUSTITUTIVA", QString::fromLatin1(sustitutiva));
        DomicilioDe("DECLARANTE", inst, d);
        // The declaration already has the name of its support-data file when created; nothing here
        // sets it. The run later reads the lines from that file, not from memory.
        QFile f(decl->strFicheroDisco);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written in Windows-1252 with CRLF line ends. An empty list still leaves one blank line
        // in the file, which is harmless because blank lines are not filed.
        f.write(vb::CodePage::ToWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        f.close();
        pres->colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(decl)));
        // Must follow Add: the count then equals the declaration's own position, starting at 1,
        // which is also the number used to ask the builder for its block.
        decl->intNumeroDeclaracion = pres->colDeclaraciones->Count();
        return decl;
    }

    // The value of the property in the block's values, by its counter (alternative or normal).
    QString EnBloque(const vb::CollectionPtr& bloque, const char* objeto, const char* propiedad,
                     bool alternativo = false)
    {
        // Blocks are keyed by the counter of the object definitions, not by property name, so the
        // name is translated first.
        const int32_t n =
            alternativo ? objetos->lngContadorAlternativo(QString::fromLatin1(objeto), QString::fromLatin1(propiedad))
                        : objetos->lngContador(QString::fromLatin1(objeto), QString::fromLatin1(propiedad));
        // A counter of 0 is taken as a property absent from the definitions, for instance a
        // misspelt name. Reporting it here avoids mistaking it for a value the run left out.
        EXPECT_NE(n, 0) << objeto << "." << propiedad;
        const QString clave = QStringLiteral("K_%1").arg(n);
        // A marker distinct from the empty text, so that a value that was not handed over cannot
        // pass for one handed over blank.
        if (!bloque || !bloque->Contains(clave))
            return QStringLiteral("<ninguno>");
        return vb::CStr(bloque->Item(clave));
    }
    QString Internet_(const char* propiedad)
    {
        // Reads the instance as the run left it, before the block is formed. The two can differ:
        // an unset mark is one blank here and empty in EnBloque.
        return vb::CStr(Instancia(pres->colInternet, "INTERNET").Item(QString::fromLatin1(propiedad)));
    }
    // The filing file's plain copy, once written.
    QString Envio() const { return vb::CodePage::FromWindows1252(testing_support::ReadBytes(xml->strTZKNET)); }
    // The data lines of REG n of the copy's DATOS.
    QStringList Lineas(int reg) const
    {
        // REG elements appear under IMPRESOS as well, so the search for REG n starts at DATOS. In
        // a collective presentation REG 1 is the presenter's and the declarations follow from 2;
        // with a single declaration REG 1 is that declaration.
        const QString envio = Envio();
        const qsizetype datos = envio.indexOf(QStringLiteral("<DATOS>"));
        const qsizetype desde = envio.indexOf(QStringLiteral("<REG NAME='%1'>").arg(reg), datos);
        const qsizetype hasta = envio.indexOf(QStringLiteral("</REG>"), desde);
        QStringList r;
        // Both positions are checked before any text is cut. A test then compares against an empty
        // list and fails visibly.
        if (datos < 0 || desde < 0)
            return r;
        // Each record stands on a line of its own, so the greedy group takes everything up to the
        // closing tag, trailing blanks included. The 500-character records can thus be compared
        // whole.
        static const QRegularExpression subreg(QStringLiteral("<SUBREG ORDEN='\\d+'>(.*)</SUBREG>"));
        for (const QString& l : envio.mid(desde, hasta - desde).split(QStringLiteral("\r\n")))
            if (const auto m = subreg.match(l); m.hasMatch())
                r << m.captured(1);
        return r;
    }
    // The work file filled as the composed forms would fill it: one page per block.
    void ImpresosEnTrabajo(const QString& trabajo, int paginas)
    {
        // Call this after booDatosInternet, which gives the path, and before
        // booGenerarFicheroInternet, which reads the pages. Without a page line the builder fails
        // with "E3"; a single page is enough even for the test with four blocks.
        QStringList l{QStringLiteral("DOC:349")};
        for (int i = 1; i <= paginas; ++i)
            l << QStringLiteral("PAG:GRUPO='%1' N='%1'").arg(i);
        QFile f(trabajo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(l.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    QStringList Hallazgos() const
    {
        // Cuts the fixed columns of each entry: number in 0 to 9, reference from 11, code from 42
        // and type from 46, with one character between columns. An entry thus reads
        // "2|----------|105|GRV".
        QFile f(errores->strFicheroErrores);
        QStringList r;
        if (!f.open(QIODevice::ReadOnly))
            return r;
        for (const QString& l :
             vb::CodePage::FromWindows1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.left(10).trimmed() + QLatin1Char('|') + l.mid(11, 30).trimmed() + QLatin1Char('|') + l.mid(42, 3) +
                     QLatin1Char('|') + l.mid(46, 5).trimmed();
        return r;
    }
    QString Campo(const QString& registro, const char* campo) const
    {
        // Locates the field by name through the loaded formats, so the tests need not repeat its
        // position.
        return formatos->strFTO_ExtraerCampo(registro, QString::fromLatin1(campo), QString(), 0, QString());
    }

    // Declared first and therefore destroyed last, so it still covers boxes shown while the other
    // members are being destroyed.
    MessageRecorder rec; // any box fails the test unless expected
    ScratchDir dir;
    QByteArray m_windir;
    dao::DBEngine motor;
    dao::DatabasePtr referencia, anterior;
    QString idioma;
    QString registroPresentador;
    QString ficheroInternet; // F_INTERNET; PRESENTACION.349 of the scratch folder when empty
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> mensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> errores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> parametros = std::make_shared<DKPRN_GMI::clsGestorParametros>();
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objetos =
        std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN());
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> formatos = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    std::shared_ptr<DKPRN_Trabajo::clsLstDescrip> periodos = std::make_shared<DKPRN_Trabajo::clsLstDescrip>();
    std::shared_ptr<DKPRN_GXML::clsGestor_XML> xml = std::make_shared<DKPRN_GXML::clsGestor_XML>();
    std::shared_ptr<testing_support::ProgresoGrabado> progreso = std::make_shared<testing_support::ProgresoGrabado>();
    // Declared last so that it is destroyed first, before the managers, the database and the
    // scratch folder.
    std::unique_ptr<clsPresentacion> pres;
};

// ---- Common data ------------------------------------------------------------------------------------------

TEST_F(Internet, CommonDataOfACollectivePresentationAreThePresenters)
{
    // The figures agree with each other: two declarations, and 4 + 1 + 7 + 0 = 12 relations.
    Presentador(2, 12);
    Declaracion("B00000001", {}, {}, 4, 1, "S");
    Declaracion("B00000002", {}, {}, 7, 0);
    ASSERT_TRUE(InternetAcceso::booDatosComunesXML(*pres));
    EXPECT_EQ(Internet_("XML_IDENTIFICADOR"), QStringLiteral("AURKEZLEA / PRESENTADOR"));
    EXPECT_EQ(Internet_("DESCTIPODECL_INTER"), QStringLiteral("Taldekakoa / Colectiva"));
    EXPECT_EQ(Internet_("XML_TOTAL_DEC"), QStringLiteral("2"));
    EXPECT_EQ(Internet_("XML_TOTAL_DEC_IMP"), QStringLiteral("2"));
    EXPECT_EQ(Internet_("XML_TOTAL_PERC"), QStringLiteral("12"));
    EXPECT_EQ(Internet_("XML_TOTAL_PERC_IMP"), QStringLiteral("12"));
    EXPECT_EQ(Internet_("XML_NIF"), QStringLiteral("A11111111"));
    EXPECT_EQ(Internet_("XML_NOMBRE"), QStringLiteral("ASESORES SA"));
    EXPECT_EQ(Internet_("XML_EJERCICIO"), QStringLiteral("2013"));
    // The code "2T" assigned by the fixture becomes its description from the period list.
    EXPECT_EQ(Internet_("XML_LIT_PERIODO"), QStringLiteral("SEGUNDO TRIMESTRE"));
    // Stays empty although the first declaration is marked "S": the kind of a declaration is not
    // shown for a collective presentation.
    EXPECT_EQ(Internet_("DESCTIPODECLCOMPLEMT_INTER"), QString());
}

TEST_F(Internet, CommonDataOfOneDeclarationAreItsDeclarantsWhateverThePresenter)
{
    // The mark is compared without regard to blanks or case, so " s " counts as "S". "N" and the
    // empty text both mean a normal declaration.
    const struct {
        const char* sustitutiva;
        const char* texto;
    } casos[] = {{" s ", "Ordezkoa / Sutitutiva"},
                 {"S", "Ordezkoa / Sutitutiva"},
                 {"N", "Normala / Normal"},
                 {"", "Normala / Normal"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sustitutiva);
        // The previous case's declaration ends, so that its work files go.
        for (int i = 1; i <= pres->colDeclaraciones->Count(); ++i)
            vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(pres->colDeclaraciones->Item(i))->Terminar();
        // A fresh collection keeps the count at 1 in each pass. A second declaration would turn
        // the presentation into a collective one.
        pres->colDeclaraciones = vb::Collection::New();
        // Marker values. For one declaration the common step fills the two _IMP totals and leaves
        // these two alone, so 77 and 88 must still be there afterwards.
        Asignar("INTERNET", Instancia(pres->colInternet, "INTERNET"), "XML_TOTAL_DEC", QVariant::fromValue<qint32>(77));
        Asignar("INTERNET", Instancia(pres->colInternet, "INTERNET"), "XML_TOTAL_PERC",
                QVariant::fromValue<qint32>(88));
        Declaracion("B00000001", {}, {}, 7, 3, c.sustitutiva);
        ASSERT_TRUE(InternetAcceso::booDatosComunesXML(*pres));
        EXPECT_EQ(Internet_("XML_IDENTIFICADOR"), QStringLiteral("AITORTZAILEA / DECLARANTE"));
        EXPECT_EQ(Internet_("DESCTIPODECL_INTER"), QStringLiteral("Banakoa / Individual"));
        // 7 operations plus 3 rectified ones.
        EXPECT_EQ(Internet_("XML_TOTAL_PERC_IMP"), QStringLiteral("10"));
        EXPECT_EQ(Internet_("XML_TOTAL_DEC_IMP"), QStringLiteral("1"));
        EXPECT_EQ(Internet_("XML_TOTAL_DEC"), QStringLiteral("77"));
        EXPECT_EQ(Internet_("XML_TOTAL_PERC"), QStringLiteral("88"));
        EXPECT_EQ(Internet_("XML_NIF"), QStringLiteral("B00000001"));
        EXPECT_EQ(Internet_("DESCTIPODECLCOMPLEMT_INTER"), QString::fromUtf8(c.texto));
    }
    // A presenter record does not make one declaration collective.
    Presentador(1, 99);
    // The last case's declaration is still the sole one. The presenter now brings a total of 99,
    // and the expected 10 shows that what decides is the number of declarations, not the existence
    // of a presenter.
    ASSERT_TRUE(InternetAcceso::booDatosComunesXML(*pres));
    EXPECT_EQ(Internet_("XML_NIF"), QStringLiteral("B00000001"));
    EXPECT_EQ(Internet_("XML_TOTAL_PERC_IMP"), QStringLiteral("10"));
}

TEST_F(Internet, CommonDataFailWithABoxWhenThereIsNoDeclaration)
{
    // Announced before the call, because a box that was not announced fails the test.
    // VerifyAllShown then makes sure that it did appear.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Datos Comunes XML"));
    EXPECT_FALSE(InternetAcceso::booDatosComunesXML(*pres));
    rec.VerifyAllShown();
}

// ---- The blocks -------------------------------------------------------------------------------------------

TEST_F(Internet, OneDeclarationIsOneBlockWithTheWorkFileAndItsRecords)
{
    const QString uno = RegistroUno(QStringLiteral("B00000001"));
    const QString dos = RegistroDos(QStringLiteral("B00000001"));
    // The line of blanks and the empty one must be dropped, while the repeated operation record
    // must be filed twice: blank lines are skipped, duplicates are not.
    Declaracion("B00000001", {uno, QStringLiteral("   "), dos, QString(), dos},
                {"CL", " Mayor ", "A", "", "2", "D", 1234});
    QString trabajo;
    ASSERT_TRUE(InternetAcceso::booDatosInternet(*pres, trabajo));
    EXPECT_TRUE(QFileInfo(trabajo).fileName().startsWith(QStringLiteral("TZI")));
    EXPECT_TRUE(QFileInfo::exists(trabajo));
    EXPECT_EQ(pres->strFicheroTrabajoInternet, trabajo);
    // Progress ends at 200 for a single declaration, against 100 in the collective test. The list
    // of current steps is one longer than the number of declarations: 2 here, 1 with none and 3
    // with two.
    EXPECT_EQ(progreso->progreso, vb::Currency::FromUnits(200));
    EXPECT_EQ(progreso->enCurso.size(), 2);

    // The first argument chooses between the presenter's block (true) and a declaration's (false);
    // the second is the position, starting at 1.
    const vb::CollectionPtr bloque = xml->colObtenerMAC_RP(false, 1);
    ASSERT_TRUE(bloque);
    // One of the three support marks is set per block: SOPORTE_INDIVIDUAL for a lone declaration,
    // SOPORTE_COL_PRES for the presenter and SOPORTE_COL_DECL for each declaration of a collective
    // presentation.
    EXPECT_EQ(EnBloque(bloque, "DEC349", "SOPORTE_INDIVIDUAL"), QStringLiteral("X"));
    EXPECT_EQ(EnBloque(bloque, "DEC349", "SOPORTE_COL_DECL"), QString());
    EXPECT_EQ(EnBloque(bloque, "DEC349", "SOPORTE_COL_PRES"), QString());
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_DOMI_REPR"), QStringLiteral("Mayor"));
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_CODCALLER"), QStringLiteral("CL"));
    // Letter, staircase, floor and door joined by one blank. The staircase is empty and takes no
    // separator, so "A", "", "2", "D" give "A 2 D".
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_ELEMS_DOMI_REP"), QStringLiteral("A 2 D"));
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_CODPOSTALR"), QStringLiteral("01234"));
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_RDO"), QStringLiteral("5"));
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_IDIOMA"), QStringLiteral("B"));
    EXPECT_EQ(EnBloque(bloque, "INTERNET", "XML_SELLOHOJA"), QStringLiteral("SELLO00000001"));
    EXPECT_TRUE(EnBloque(bloque, "INTERNET", "VERSION").startsWith(QStringLiteral("TV")));
    EXPECT_EQ(EnBloque(bloque, "DECLARANTE", "NIF_DECLARANTE"), QStringLiteral("B00000001"));

    // The filing file of the block: its header from the declaration, its lines without the blank ones.
    ImpresosEnTrabajo(trabajo, 1);
    Asignar("DEC349", Instancia(pres->colOtros, "DEC349"), "VERSION", QStringLiteral("V1"));
    ASSERT_TRUE(pres->booGenerarFicheroInternet());
    const QString envio = Envio();
    EXPECT_TRUE(envio.contains(QStringLiteral("<MODELO>349</MODELO>"))) << qPrintable(envio.left(400));
    EXPECT_TRUE(envio.contains(QStringLiteral("<RD NUMERO='1'>")));
    EXPECT_TRUE(envio.contains(QStringLiteral("<EJERCICIO>2013</EJERCICIO>")));
    // The header carries "T" where the declaration's period is "2T".
    EXPECT_TRUE(envio.contains(QStringLiteral("<PERIODO>T</PERIODO>")));
    QString marcado = uno;
    // Index 57 is the support mark of the declarant's record. Filing changes it from "C" to "I"
    // and leaves the operation records untouched, so the rest of the line must match character by
    // character.
    marcado[57] = u'I';
    EXPECT_EQ(Lineas(1), (QStringList{marcado, dos, dos}));
    EXPECT_EQ(Campo(Lineas(1).value(0), "SOPORTE"), QStringLiteral("I"));
}

TEST_F(Internet, ThreeDeclarationsFollowThePresentersBlock)
{
    // The total of 21 differs from the declarations, which bring no relations, so finding 21 in
    // the block proves that it comes from the presenter.
    Presentador(3, 21, {"AV", "  Sabino Arana ", "B", "  ", "3", "", 0});
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))}, {"CL", "Uno", "A", "", "2", "D", 48001});
    Declaracion("B00000002", {RegistroUno(QStringLiteral("B00000002"))}, {"", "   ", "", "", "", "", 0});
    Declaracion("B00000003", {RegistroUno(QStringLiteral("B00000003"))}, {"PZ", "Tres", "", "1", "", "", 20});
    QString trabajo;
    ASSERT_TRUE(InternetAcceso::booDatosInternet(*pres, trabajo));
    EXPECT_EQ(progreso->progreso, vb::Currency::FromUnits(100));

    const vb::CollectionPtr p = xml->colObtenerMAC_RP(true, 1);
    ASSERT_TRUE(p);
    // The presenter's identification under the declarants' counters.
    EXPECT_EQ(EnBloque(p, "DECLARANTE", "NIF_DECLARANTE"), QStringLiteral("A11111111"));
    EXPECT_EQ(EnBloque(p, "DECLARANTE", "EJERCICIO"), QStringLiteral("2013"));
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_TOTAL_DEC"), QStringLiteral("3"));
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_TOTAL_PERC"), QStringLiteral("21"));
    // The presenter's total of relations also fills the declarant's counter of operations, since
    // this block presents the presenter as if it were the declarant.
    EXPECT_EQ(EnBloque(p, "DECLARANTE", "NUM_OPER_INTRA"), QStringLiteral("21"));
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_DOMI_PRES"), QStringLiteral("Sabino Arana"));
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_DOMI_REPR"), QStringLiteral("Sabino Arana"));
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_CODCALLEP"), QStringLiteral("AV"));
    // A part made of blanks is not the same as an empty one: it adds no characters but keeps its
    // separator. "B", two blanks and "3" therefore give "B  3", with two blanks between.
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_ELEMS_DOMI_REP"), QStringLiteral("B  3"));
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_CODPOSTALR"), QString());
    // The presenter's unset marks (one blank) print blank.
    EXPECT_EQ(EnBloque(p, "INTERNET", "XML_SUSTITUTIVA"), QString());
    EXPECT_EQ(EnBloque(p, "DEC349", "SOPORTE_COL_PRES"), QStringLiteral("X"));
    EXPECT_EQ(EnBloque(p, "DEC349", "SOPORTE_COL_DECL"), QString());
    EXPECT_EQ(EnBloque(p, "DEC349", "SOPORTE_INDIVIDUAL"), QString());

    const char* const banco[] = {"XML_CODENTIDAD_DECL", "XML_SUCURSAL_DECL", "XML_DC_DECL", "XML_CUENTA_DECL"};
    for (const char* b : banco)
        EXPECT_EQ(EnBloque(p, "INTERNET", b), QString()) << b;
    // One row per declaration, in the order they were added. The second has a street of blanks and
    // postal code 0, and prints neither.
    const struct {
        const char* domi;
        const char* elementos;
        const char* postal;
    } esperados[] = {{"Uno", "A 2 D", "48001"}, {"", "", ""}, {"Tres", "1", "00020"}};
    // i counts from 1, as the builder numbers the blocks, so the table of expected values is read
    // at i - 1.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const vb::CollectionPtr d = xml->colObtenerMAC_RP(false, i);
        ASSERT_TRUE(d);
        EXPECT_EQ(EnBloque(d, "DECLARANTE", "NIF_DECLARANTE"), QStringLiteral("B0000000%1").arg(i));
        EXPECT_EQ(EnBloque(d, "DEC349", "SOPORTE_COL_DECL"), QStringLiteral("X"));
        EXPECT_EQ(EnBloque(d, "DEC349", "SOPORTE_INDIVIDUAL"), QString());
        // Both totals 0, which prints blank.
        EXPECT_EQ(EnBloque(d, "INTERNET", "XML_TOTAL_DEC"), QString());
        EXPECT_EQ(EnBloque(d, "INTERNET", "XML_TOTAL_PERC"), QString());
        // XML_DOMI_REPR follows the declaration's own address in each block. A blank one must come
        // out empty rather than keep the street of the block before it.
        EXPECT_EQ(EnBloque(d, "INTERNET", "XML_DOMI_REPR"), QString::fromLatin1(esperados[i - 1].domi));
        EXPECT_EQ(EnBloque(d, "INTERNET", "XML_ELEMS_DOMI_REP"), QString::fromLatin1(esperados[i - 1].elementos));
        EXPECT_EQ(EnBloque(d, "INTERNET", "XML_CODPOSTALR"), QString::fromLatin1(esperados[i - 1].postal));
        // The presenter's own address stays.
        EXPECT_EQ(EnBloque(d, "INTERNET", "XML_DOMI_PRES"), QStringLiteral("Sabino Arana"));
        for (const char* b : banco)
            EXPECT_EQ(EnBloque(d, "INTERNET", b), QString()) << b;
    }

    // The presenter's record is filed as a copy marked with the TZK value and "I"; its own is kept.
    ImpresosEnTrabajo(trabajo, 1);
    ASSERT_TRUE(pres->booGenerarFicheroInternet());
    const QStringList presentador = Lineas(1);
    ASSERT_EQ(presentador.size(), 1);
    EXPECT_EQ(Campo(presentador[0], "ORIG_FICH_PRES"), QStringLiteral("S"));
    EXPECT_EQ(Campo(presentador[0], "SOPORTE"), QStringLiteral("I"));
    // Compares against the text kept by the fixture: the marks belong to the filed copy, and the
    // record held in memory must not change.
    EXPECT_EQ(pres->Presentador()->colRegistros->ItemText(1), registroPresentador);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(Campo(Lineas(i).value(0), "SOPORTE"), QStringLiteral("I")) << i;
}

TEST_F(Internet, ThePresentersValuesLeaveOneBlankInItsUnsetMarks)
{
    // Calls the presenter's step alone and looks at the raw instance, where an unset mark is a
    // single blank. The previous test sees the same marks as empty texts once they are in the
    // block.
    Presentador(2, 5, {"", "", "A", "", "", "1", 0});
    Declaracion("B00000001", {});
    Declaracion("B00000002", {});
    ASSERT_TRUE(InternetAcceso::booCalcularPresentadorXML(*pres));
    const vb::Collection& dec349 = Instancia(pres->colInternet, "DEC349");
    EXPECT_EQ(vb::CStr(dec349.Item(QStringLiteral("SOPORTE_COL_DECL"))), QStringLiteral(" "));
    EXPECT_EQ(vb::CStr(dec349.Item(QStringLiteral("SOPORTE_INDIVIDUAL"))), QStringLiteral(" "));
    EXPECT_EQ(vb::CStr(dec349.Item(QStringLiteral("SOPORTE_COL_PRES"))), QStringLiteral("X"));
    EXPECT_EQ(Internet_("XML_SUSTITUTIVA"), QStringLiteral(" "));
    EXPECT_EQ(Internet_("XML_DISNIF_DECL"), QString());
    EXPECT_EQ(Internet_("XML_DOMI_PRES"), QString());
    // Only the letter and the door are given, so one blank separates them.
    EXPECT_EQ(Internet_("XML_ELEMS_DOMI_REP"), QStringLiteral("A 1"));
    EXPECT_EQ(Internet_("XML_TOTAL_DEC"), QStringLiteral("2"));
    EXPECT_EQ(Internet_("XML_TOTAL_PERC"), QStringLiteral("5"));
}

TEST_F(Internet, ThePresentersCopyCarriesTheTzkValueAsRead)
{
    // Rewrites the parameter file with TZK=N after the fixture loaded it with S. The presentation
    // shares the parameter manager, so nothing else needs setting.
    Parametros(false);
    Presentador(2, 0);
    Declaracion("B00000001", {});
    Declaracion("B00000002", {});
    QString trabajo;
    ASSERT_TRUE(InternetAcceso::booDatosInternet(*pres, trabajo));
    ImpresosEnTrabajo(trabajo, 1);
    ASSERT_TRUE(pres->booGenerarFicheroInternet());
    EXPECT_EQ(Campo(Lineas(1).value(0), "ORIG_FICH_PRES"), QStringLiteral("N"));
}

TEST_F(Internet, NoDeclarationHandsNoBlockAndFailsInTheCommonStep)
{
    // With no declarations the reading has nothing to do, and the failure comes from the common
    // step with the same box as when that step is called alone. The work file has its name by
    // then.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Datos Comunes XML"));
    QString trabajo;
    EXPECT_FALSE(InternetAcceso::booDatosInternet(*pres, trabajo));
    rec.VerifyAllShown();
    EXPECT_FALSE(trabajo.isEmpty());
    EXPECT_EQ(progreso->progreso, vb::Currency());
    EXPECT_EQ(progreso->enCurso.size(), 1);
}

TEST_F(Internet, AFailedAssignmentStopsTheReadingButHandsEveryBlockOver)
{
    // A presenter's record of no known format: its fields cannot be set.
    Presentador(2, 0);
    // Positions start at 1. The valid record is replaced by one whose type "X" has no format, so
    // marking its fields fails.
    pres->Presentador()->colRegistros->Remove(1);
    pres->Presentador()->colRegistros->Add(QStringLiteral("X349"));
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    Declaracion("B00000002", {RegistroUno(QStringLiteral("B00000002"))});
    rec.AllowAny(vb::vbOK);
    QString trabajo;
    EXPECT_FALSE(InternetAcceso::booDatosInternet(*pres, trabajo));
    rec.AllowAny(vb::vbOK);
    EXPECT_TRUE(xml->colObtenerMAC_RP(true, 1));
    EXPECT_TRUE(xml->colObtenerMAC_RP(false, 2));
    // One entry for each of the two declarations plus the initial one, although no support-data
    // file was read.
    EXPECT_EQ(progreso->enCurso.size(), 3);
    // No line of any support-data file was read.
    ImpresosEnTrabajo(trabajo, 1);
    ASSERT_TRUE(pres->booGenerarFicheroInternet());
    // The record is filed exactly as it stands, without marks, since setting its fields failed.
    EXPECT_EQ(Lineas(1), QStringList{QStringLiteral("X349")});
    EXPECT_TRUE(Lineas(2).isEmpty());
    EXPECT_TRUE(Lineas(3).isEmpty());
}

// ---- The filing file --------------------------------------------------------------------------------------

TEST_F(Internet, TheBuildersRefusalsAreLoggedByTheirCode)
{
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    Declaracion("B00000002", {RegistroUno(QStringLiteral("B00000002"))});
    Presentador(2, 0);
    // Too many declarations for the builder.
    QString trabajo;
    ASSERT_TRUE(InternetAcceso::booDatosInternet(*pres, trabajo));
    // Lowered after the blocks have been handed over: the limit is applied when the filing file is
    // generated, so booDatosInternet succeeds and the refusal comes afterwards, with finding 105
    // and no file.
    xml->lngMaxDeclaraciones = 2;
    EXPECT_FALSE(pres->booGenerarFicheroInternet());
    EXPECT_EQ(Hallazgos(), QStringList{QStringLiteral("2|----------|105|GRV")});
    EXPECT_FALSE(QFileInfo::exists(Fichero()));
}

TEST_F(Internet, ABuilderFailureWithoutItsOwnCodeIs107)
{
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    QString trabajo;
    ASSERT_TRUE(InternetAcceso::booDatosInternet(*pres, trabajo));
    // The work file holds no page: the print information is missing ("E3").
    rec.AllowAny(vb::vbOK);
    // "E3" is the builder's code, and 107 is the general finding under which it is logged, unlike
    // the excess of declarations, which has 105 for itself.
    EXPECT_FALSE(pres->booGenerarFicheroInternet());
    EXPECT_EQ(xml->strCodigoError, QStringLiteral("E3"));
    EXPECT_EQ(Hallazgos(), QStringList{QStringLiteral("1|----------|107|GRV")});
}

TEST_F(Internet, AFilingFileThatCannotBeWrittenIs107AndNamed)
{
    // The folder "falta" is not created, so opening the file fails whatever the user's
    // permissions. Parametros must run again because the constructor has already loaded the
    // default name.
    ficheroInternet = dir.file(QStringLiteral("falta/PRESENTACION.349"));
    Parametros(true);
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    QString trabajo;
    ASSERT_TRUE(InternetAcceso::booDatosInternet(*pres, trabajo));
    ImpresosEnTrabajo(trabajo, 1);
    rec.AllowAny(vb::vbOK);
    EXPECT_FALSE(pres->booGenerarFicheroInternet());
    // The builder gives no code for this failure, so it falls under 107. The second entry, of type
    // MEN, is the one that tells the user which path failed.
    EXPECT_EQ(xml->strCodigoError, QString());
    // The builder's entry, then the one that names the file, as a PDF that cannot be written is named.
    const QList<testing_support::EntradaErrores> e = testing_support::EntradasErrores(errores->strFicheroErrores);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].numero + u'|' + e[0].referencia + u'|' + e[0].codigo + u'|' + e[0].tipo,
              QStringLiteral("1|----------|107|GRV"));
    EXPECT_EQ(e[1].numero + u'|' + e[1].referencia + u'|' + e[1].codigo + u'|' + e[1].tipo, QStringLiteral("0||088|MEN"));
    EXPECT_EQ(e[1].descripcion,
              QStringLiteral("No se ha podido escribir el fichero de la presentación por Internet: ") + ficheroInternet);
}

// ---- The Internet run -------------------------------------------------------------------------------------

QByteArray Salida(const QString& programa, const QStringList& argumentos, int* codigo = nullptr)
{
    // Runs an external tool and returns its standard output alone; error text is not mixed in, so
    // the bytes can be compared with a file. The wait of 60 seconds also reports a program that
    // cannot be started, so unzip and pdftotext must be on the path.
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << qPrintable(programa);
    if (codigo)
        *codigo = p.exitCode();
    return p.readAllStandardOutput();
}

// Runs the whole Internet step instead of its parts: data, composed forms, filing file and sheet.
// The pages come from the real composition here, so these tests do not use ImpresosEnTrabajo.
class EjecucionInternet : public Internet {
protected:
    EjecucionInternet()
    {
        // The scratch folder acts as the program folder of the presentation, so the _WMF folder
        // has to be made inside it before a run.
        QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
        // The run makes its own instances.
        pres->colInternet = vb::Collection::New();
        pres->colOtros = vb::Collection::New();
    }
    bool Ejecutar(bool presentador, bool normal = false, bool pdf = false)
    {
        // Both flags are filled in by the call from the job's parameters but are not passed on.
        // The arguments of Ejecutar decide which outputs the sheet goes to.
        bool papel = false;
        bool enPDF = false;
        EXPECT_TRUE(pres->booIniciarProcesadorImpresion(documentoPDF, papel, enPDF));
        return pres->booObtenerInternet(presentador, documentoPDF, normal, pdf);
    }
    // The REG of the print information: each first line.
    QStringList PrimerasDeImpresos() const
    {
        // Cuts out the IMPRESOS part and takes the line after each opening REG, which should be
        // the start of a document. The loop stops one line early so that i + 1 stays inside the
        // list.
        const QString envio = Envio();
        const qsizetype desde = envio.indexOf(QStringLiteral("<IMPRESOS>"));
        const qsizetype hasta = envio.indexOf(QStringLiteral("</IMPRESOS>"));
        QStringList primeras;
        if (desde < 0 || hasta < desde)
            return primeras;
        const QStringList lineas = envio.mid(desde, hasta - desde).split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i + 1 < lineas.size(); ++i)
            if (lineas[i].startsWith(QStringLiteral("<REG NAME=")))
                primeras << lineas[i + 1];
        return primeras;
    }

    // Filled by Ejecutar. As a member of the derived class it is released before the base
    // destructor calls Terminar on the presentation.
    vb::ObjectPtr documentoPDF;
};

TEST_F(EjecucionInternet, OneDeclarationFilesOneBlockWithItsPagesAndPrintsTheSheet)
{
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001")), RegistroDos(QStringLiteral("B00000001"))});
    ASSERT_TRUE(Ejecutar(false));
    // The filing file takes its name only when the job driver confirms the job's outputs.
    EXPECT_FALSE(QFileInfo::exists(Fichero()));
    // Gives the filing file its final name; the size and date checked below can be read from disk
    // only after this.
    ASSERT_TRUE(pres->booConfirmarSalidas());
    ASSERT_TRUE(QFileInfo::exists(Fichero()));
    int codigo = -1;
    // The -t option checks the whole archive and returns 0 when it is sound. The code starts at -1
    // so that a result that was not written cannot pass.
    Salida(QStringLiteral("unzip"), {QStringLiteral("-t"), Fichero()}, &codigo);
    EXPECT_EQ(codigo, 0);
    // Unpacks to standard output and compares byte for byte, which justifies the other tests in
    // reading just the plain copy.
    EXPECT_EQ(Salida(QStringLiteral("unzip"), {QStringLiteral("-p"), Fichero()}),
              testing_support::ReadBytes(xml->strTZKNET));
    EXPECT_TRUE(Envio().contains(QStringLiteral("<MODELO>349</MODELO>")));
    EXPECT_EQ(Lineas(1).size(), 2);
    const QStringList primeras = PrimerasDeImpresos();
    ASSERT_EQ(primeras.size(), 1);
    EXPECT_TRUE(primeras[0].startsWith(QStringLiteral("<SUBREG ORDEN='1'>DOC:"))) << qPrintable(primeras[0]);
    // The sheet's values: the file's path, date and size as the program groups it.
    const QFileInfo fichero(Fichero());
    EXPECT_EQ(Internet_("XML_FIC_NOM"), Fichero());
    EXPECT_EQ(Internet_("XML_FIC_FECHA"), fichero.lastModified().date().toString(QStringLiteral("dd/MM/yyyy")));
    // Thousands are grouped with a dot, so 1234 bytes read "1.234". The next check expects a dot
    // and so relies on a file of at least 1000 bytes.
    EXPECT_EQ(Internet_("XML_FIC_TAM"), vb::FormatNumber(double(fichero.size()), QStringLiteral("#,##0")));
    EXPECT_TRUE(Internet_("XML_FIC_TAM").contains(u'.'));
    EXPECT_LE(Internet_("XML_NOM_FIC_AJUSTADO").size(), 60);
    // The work file the builder took its pages from is gone with the run.
    EXPECT_FALSE(pres->strFicheroTrabajoInternet.isEmpty());
}

TEST_F(EjecucionInternet, APresenterAndThreeDeclarationsFileFourBlocksAndOnePagePerBlock)
{
    Presentador(3, 0);
    for (const char* nif : {"B00000001", "B00000002", "B00000003"})
        Declaracion(nif, {RegistroUno(QString::fromLatin1(nif))});
    // The run is not confirmed, and need not be: the plain copy is already written when it ends.
    ASSERT_TRUE(Ejecutar(true));
    const QString envio = Envio();
    EXPECT_TRUE(envio.contains(QStringLiteral("<RD NUMERO='4'>")));
    const QStringList primeras = PrimerasDeImpresos();
    // One REG of pages for the presenter and one for each of the three declarations.
    ASSERT_EQ(primeras.size(), 4);
    for (const QString& p : primeras)
        EXPECT_TRUE(p.startsWith(QStringLiteral("<SUBREG ORDEN='1'>DOC:"))) << qPrintable(p);
    EXPECT_EQ(Campo(Lineas(1).value(0), "ORIG_FICH_PRES"), QStringLiteral("S"));
}

TEST_F(EjecucionInternet, TooManyDeclarationsLogs105AndPrintsNoSheet)
{
    xml->lngMaxDeclaraciones = 2;
    Presentador(2, 0);
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    Declaracion("B00000002", {RegistroUno(QStringLiteral("B00000002"))});
    EXPECT_FALSE(Ejecutar(true));
    EXPECT_EQ(Hallazgos(), QStringList{QStringLiteral("2|----------|105|GRV")});
    EXPECT_FALSE(QFileInfo::exists(Fichero()));
    // The run has made its INTERNET instance, so the property can be read, but a refused filing
    // file must leave the sheet's values unset.
    EXPECT_EQ(Internet_("XML_FIC_NOM"), QString());
}

TEST_F(EjecucionInternet, TheSheetGoesIntoThePdfWithThePathDateAndGroupedSize)
{
    const QString ruta = dir.file(QStringLiteral("Hoja.pdf"));
    Parametros(false, ruta, true);
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    ASSERT_TRUE(Ejecutar(false, false, true));
    // The document travels as a generic object, so it is cast back to reach the PDF inside it.
    const auto documento = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(documentoPDF);
    ASSERT_TRUE(documento);
    // The PDF has to be closed before pdftotext opens it, as the run leaves it open for further
    // pages.
    ASSERT_TRUE(documento->objDocumento->Cerrar(false));
    const QString texto =
        QString::fromUtf8(Salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")}));
    const QFileInfo fichero(Fichero());
    EXPECT_TRUE(texto.contains(QStringLiteral("Hoja Internet"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(Fichero())) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(fichero.lastModified().date().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(texto.contains(vb::FormatNumber(double(fichero.size()), QStringLiteral("#,##0"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("AITORTZAILEA / DECLARANTE")));
    // pdftotext ends each page with a form feed, so one of them means that the sheet takes exactly
    // one page.
    EXPECT_EQ(texto.count(u'\f'), 1);
}

TEST_F(EjecucionInternet, WithoutOutputsTheSheetIsComposedAndNothingPrinted)
{
    // The last argument and the normal output are both off, yet the run succeeds and fills in the
    // sheet's values: composing the sheet does not depend on having somewhere to print it.
    Declaracion("B00000001", {RegistroUno(QStringLiteral("B00000001"))});
    EXPECT_TRUE(Ejecutar(false, false, false));
    EXPECT_EQ(Internet_("XML_FIC_NOM"), Fichero());
}

} // namespace presentacion_internet

/*
 * Runs one print job from start to end: it loads the parameters and tables, checks the data file,
 * reads it record by record into a presentation object and then produces the outputs.
 * booRealizarDeclaraciones drives the job; the start-up loads the helpers that the constructor
 * created empty, and the reading lends them to the presentation. During the reading the flags of
 * one Lectura object carry the state from record to record, and an error set there stops the loop
 * but not the closing stage, which still logs the result and closes the errors file. Start-up
 * failures happen before that file is opened, so they go through RegistrarFalloInicio instead.
 * Most steps run inside small wrappers that turn an exception into a flag, so the order of the
 * steps and the flags they test decide what still runs after a failure.
 */
#include "Principal/clsMain.h"

#include "Comun/FuncionesBasicas.h"
#include "Comun/FuncionesBasicasHOST.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_STR.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GMI/clsInspectorFicheros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "Salida/clsPresentacion.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsGrupoOperadores.h"
#include "Trabajo/clsLstDescrip.h"
#include "Trabajo/clsPresentador.h"
#include "Trabajo/clsReferencia.h"
#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/Printer.h"
#include "forms/QtMessageService.h"
#include "pdf/clsDocumentoPDF.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"
#include "vb/Rounding.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace DKPRN_Principal {

using DKPRN_Trabajo::Componente;
using DKPRN_Trabajo::IPresentacion;
using DKPRN_Trabajo::Principal;
using DKPRN_Trabajo::RegistrarError;
using DKPRN_Trabajo::strTextoReferencia;

namespace {

// Separates the step's name from the error text in the start-up box; RegistrarFalloInicio turns it
// back into a blank, so that an entry of the errors file stays on one line.
const QString kCrLf = QStringLiteral("\r\n");
// The message type under which plain texts are looked up, and the type of the closing "099" entry
// of a failed start.
const QString kMEN = QStringLiteral("MEN");

// The data file open as a numbered file for the reading; closed when the reading ends.
struct FicheroDatos {
    // Zero means that no file is open; the reading stores the number only after the open has
    // succeeded, so the destructor does not close a number it never got.
    int numero = 0;
    ~FicheroDatos()
    {
        // A destructor must not let an exception out, least of all while another one is unwinding
        // the stack, so a failed close is dropped.
        if (numero > 0)
            vb::IgnoreErrors([&] { vb::Close(numero); });
    }
};

// Qt's file classes take "/" as separator, while the parameters may carry Windows paths:
// "C:\TZK\DAT.TXT" becomes "C:/TZK/DAT.TXT". The argument is copied first, so the caller's text
// keeps its form for messages.
QString Ruta(const QString& p_strRuta)
{
    return QString(p_strRuta).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Removes the errors file of an earlier job (a link itself, never its target), so that this job's
// entries do not go after the earlier ones. False when something is still there under its name.
bool booQuitarErroresAnteriores(const QString& p_strErrores)
{
    // With no errors file named there is nothing that could be mixed with this job's entries,
    // which counts as success.
    if (vb::Trim(p_strErrores).isEmpty())
        return true;
    const QString ruta = Ruta(vb::Trim(p_strErrores));
    // exists() follows links, so a link whose target is gone reads as absent; isSymLink finds that
    // case.
    const auto presente = [&] { return QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink(); };
    if (presente())
        QFile::remove(ruta);
    // The name is tested again instead of trusting the result of remove, so a file that was never
    // there and one just removed both give true.
    return !presente();
}

// The file a path names, links and "." and ".." resolved; for a file not there yet, its folder's
// resolved path and its name. Empty for an empty path.
QString RutaCanonica(const QString& p_strRuta)
{
    // The path is trimmed and its separators unified before anything else, so two spellings that
    // differ only in that give the same result.
    const QString ruta = Ruta(vb::Trim(p_strRuta));
    if (ruta.isEmpty())
        return QString();
    const QFileInfo info(ruta);
    // Qt returns an empty text here when the file does not exist, which is what sends an output
    // not yet written to the folder-based path below.
    const QString canonica = info.canonicalFilePath();
    if (!canonica.isEmpty())
        return canonica;
    const QString carpeta = info.absoluteDir().canonicalPath();
    // When the folder does not exist either, no link can be resolved and the absolute path is only
    // tidied: "/a/b/../c.txt" gives "/a/c.txt". Otherwise the resolved folder and the plain file
    // name are joined.
    return carpeta.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(carpeta).filePath(info.fileName());
}

// A copy of a job's file beside the print module: a new file of the module's folder, readable by the
// owner only from its creation (it holds tax data), synced and renamed over the copy's name, so that
// a link planted there is replaced rather than written through and a kill leaves no half copy.
void CopiarJunto(const QString& p_strOrigen, const QString& p_strDestino)
{
    const QFileInfo destino(Ruta(p_strDestino));
    // The file itself, however its path is spelt, is not copied over itself.
    if (Ruta(p_strOrigen) == destino.filePath() || RutaCanonica(p_strOrigen) == RutaCanonica(destino.filePath()))
        return;
    QFile origen(Ruta(p_strOrigen));
    // A source that cannot be opened leaves any earlier copy untouched and raises no error here,
    // so the job's result does not change.
    if (!origen.open(QIODevice::ReadOnly))
        return;
    win::WriteFileInPlaceOf(
        destino.filePath(),
        [&](QFile& copia) {
            char bloque[64 * 1024];
            for (;;) {
                const qint64 leidos = origen.read(bloque, sizeof bloque);
                // read gives 0 at the end of the file and -1 on an error, so only a source read to
                // its end reports success; a broken read returns false and the copy is not taken
                // as whole.
                if (leidos <= 0)
                    return leidos == 0;
                // A short write, as on a full disk, counts as a failure just like an error.
                if (copia.write(bloque, leidos) != leidos)
                    return false;
            }
        },
        true);
}

// Gives the presenter as its concrete type. A missing presenter, or one of another type, raises
// error 91 (object not set), so callers use the result without testing it and their own trap deals
// with the failure.
std::shared_ptr<DKPRN_Trabajo::clsPresentador> PresentadorDe(const IPresentacion& p)
{
    auto presentador = std::dynamic_pointer_cast<DKPRN_Trabajo::clsPresentador>(p.objPresentador);
    if (!presentador)
        vb::Raise(91);
    return presentador;
}

// The collection counts from 1, so the item at Count() is the last one added. Callers make sure
// first that there is at least one declaration, since an empty collection would be asked for item
// 0.
std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> UltimaDeclaracion(const IPresentacion& p)
{
    auto declaracion =
        vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(p.colDeclaraciones->Item(p.colDeclaraciones->Count()));
    if (!declaracion)
        vb::Raise(91);
    return declaracion;
}

// Closes the work files of the last declaration, which has had its last record.
void CerrarUltimaDeclaracion(const IPresentacion& p)
{
    // With no declaration yet, as at the first type "1" record, there is nothing to close. The
    // reading calls this both when a new declaration begins and after the last line.
    const int total = p.colDeclaraciones->Count();
    if (total == 0)
        return;
    if (auto declaracion = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(p.colDeclaraciones->Item(total)))
        declaracion->CerrarFicheros();
}

// The dialogs' own texts (the boxes' buttons, the file chooser's) in the job's language, from the group
// "DLG" of the reference database's message table, which gives the main program's; a table that
// cannot be read leaves them in Spanish.
void PonerIdiomaDialogos(const dao::DatabasePtr& p_dtbReferencia, const QString& p_strIdioma)
{
    // Only "E", in either case and with blanks around it allowed, selects Basque; any other value,
    // an empty one included, gives Spanish.
    const bool euskera = vb::UCase(vb::Trim(p_strIdioma)) == QLatin1String("E");
    QHash<int, QString> textos;
    try {
        if (p_dtbReferencia) {
            const dao::RecordsetPtr rs = p_dtbReferencia->OpenRecordset(
                QStringLiteral("SELECT CODIGO, TXT_CAS, TXT_EUS FROM MENSAJES WHERE OBJETO=?"),
                QVariantList{QStringLiteral("DLG")}, dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly);
            const QString columna = euskera ? QStringLiteral("TXT_EUS") : QStringLiteral("TXT_CAS");
            for (; !rs->Eof(); rs->MoveNext())
                textos.insert(vb::CLng(rs->Value(QStringLiteral("CODIGO"))), vb::Trim(vb::CStr(rs->Value(columna))));
            rs->Close();
        }
    } catch (const std::exception&) {
        // A read that broke off halfway may have left some texts in the table; they are dropped so
        // that the dialogs do not mix two sources.
        textos.clear();
    }
    // The texts are captured by reference, so this relies on them being fetched before the
    // function returns; a number without a row gives an empty text.
    forms::SetDialogLanguage(euskera ? QStringLiteral("eu") : QStringLiteral("es"),
                             forms::NumberedDialogTexts([&](int numero) { return textos.value(numero); }));
}

} // namespace

// The state of one reading of the data file.
struct clsMain::Lectura {
    // The reading creates it through the factory and releases it before returning. The
    // declarations keep a plain pointer to it, so it has to live as long as they are used.
    std::shared_ptr<IPresentacion> objPresentacion;
    std::shared_ptr<DKPRN_GPRO::IGestorProgreso> objProgreso;
    // Once true it stays true for the rest of the reading: the loop ends, later checks are skipped
    // and the closing stage produces no outputs.
    bool booError = false;
    bool booHayRegistro0 = false;
    // Type "6" completes type "0": a "6" without a "0" is entry 817, and a "0" without its "6"
    // when the first declaration begins is entry 805.
    bool booHayRegistro6 = false;
    bool booHayRegistro1 = false;
    bool booHayRegistro8 = false;
    // Set by the first operation or rectification of a declaration and cleared when the next
    // declaration begins, so it tells whether the current one has any.
    bool booHayOperaciones = false;
    // Passed to the record loaders, which report through it that a record was read but its content
    // is wrong; it is set back to true before a new declarant is loaded.
    bool booRegistroCorrecto = true;
    // Tells the closing stage that the content of the file failed validation; like booError it
    // leads to the closing code 099.
    bool booErroresValidacion = false;
    int32_t intNumDeclaraciones = 0;
    // Sum of the record lengths counted so far, without line ends, so it stays a little below the
    // file's size. It serves only the progress percentage.
    vb::Currency curBytesProcesados;
    qint64 lngTamanoFichero = 0;
    QString strReferenciaDeclaracion;

    // Declarations already in the collection. While a new one is being loaded it is not counted
    // yet, unlike in intNumDeclaraciones, which goes up first.
    int32_t Declaraciones() const { return objPresentacion->colDeclaraciones->Count(); }
};

// The helpers are created here but hold no definitions; booInicializarAplicacion fills them from
// the reference database. They are shared pointers because the presentation receives the same
// objects later.
clsMain::clsMain(FabricaPresentacion p_fabrica)
    : strCarpetaPrograma(win::ProgramFolder()), m_fabrica(std::move(p_fabrica)),
      objGestorParametros(std::make_shared<DKPRN_GMI::clsGestorParametros>()),
      objProcesadorFicheros(std::make_shared<DKLIB_VURU::clsProcesadorFicheros>()),
      objProcesadorPDF(std::make_shared<DKLIB_VURU::clsProcesadorFicheros>()),
      objGestorObjetos(std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN())),
      objGestorErrores(std::make_shared<DKPRN_GMI::ClsGestorErrores>()),
      objGestorXML(std::make_shared<DKPRN_GXML::clsGestor_XML>()),
      objLstProvincias(std::make_shared<DKPRN_Trabajo::clsLstDescrip>()),
      objLstPeriodos(std::make_shared<DKPRN_Trabajo::clsLstDescrip>()),
      objLstPeriodosNoMensual(std::make_shared<DKPRN_Trabajo::clsLstDescrip>()),
      objLstClaves(std::make_shared<DKPRN_Trabajo::clsLstDescrip>()),
      objLstPaises(std::make_shared<DKPRN_Trabajo::clsLstDescrip>()),
      objGestorMensajes(std::make_shared<DKPRN_GMI::clsGestorMensajes>())
{
}

clsMain::~clsMain() = default;

// The revision appears only when it is above zero: version 3, 2, 1 ends in "(Test V.3.2.1)" and
// version 3, 2, 0 in "(Test V.3.2)".
QString clsMain::strTituloPrograma()
{
    const auto& g = Principal();
    QString titulo = QStringLiteral("Ostelmark 349 - 2013 (Test V.") + QString::number(g.intMajor) + QLatin1Char('.') +
                     QString::number(g.intMinor);
    if (g.intRevision > 0)
        titulo += QLatin1Char('.') + QString::number(g.intRevision);
    return titulo + QLatin1Char(')');
}

// Looks the code up among the plain messages in the job's language. It needs the messages loaded,
// which is one of the last steps of start-up.
QString clsMain::strTextoMensaje(const QString& p_strCodigo)
{
    return vb::Trim(objGestorMensajes->strMensaje(p_strCodigo, kMEN, Principal().strIdioma));
}

// ---- The job ------------------------------------------------------------------------------------------

bool clsMain::booRealizarDeclaraciones(const std::shared_ptr<DKPRN_GPRO::IGestorProgreso>& p_objGestorProgreso)
{
    bool resultado = true;
    // An unexpected failure marks the job as failed and the job goes on.
    const auto paso = [&](auto&& cuerpo) {
        // Each step has its own try, so a failed copy beside the module lowers the result but does
        // not keep the data file from being read.
        try {
            cuerpo();
        } catch (const std::exception&) {
            resultado = false;
        }
    };
    // What earlier jobs killed on the way left in the module's folder.
    paso([&] { win::RemoveLeftovers(strCarpetaPrograma); });
    // It starts as false and is set only by a completed call, so an exception inside start-up also
    // ends the job here.
    bool inicializada = false;
    paso([&] { inicializada = booInicializarAplicacion(); });
    if (!inicializada)
        return false;
    bool comprobado = false;
    // This runs after start-up because the data file's name comes from the parameters and the
    // failure's text from the message table.
    paso([&] { comprobado = booComprobarFicheroDatos(); });
    if (!comprobado)
        return false;
    // The parameter and data files are copied before the reading, so the copies exist even when
    // the reading then fails.
    paso([&] {
        CopiarJunto(objGestorParametros->strFicheroParametros,
                    VUV_FIC::strComponerRuta(strCarpetaPrograma, QStringLiteral("TZKPAR.TXT")));
    });
    paso([&] {
        CopiarJunto(objGestorParametros->strParametro(QStringLiteral("F_DATOS")),
                    VUV_FIC::strComponerRuta(strCarpetaPrograma, QStringLiteral("TZKDAT.TXT")));
    });
    paso([&] {
        // The object definitions stay as loaded for the whole job: what every record asks of them is
        // read once.
        struct Fijacion {
            const DKDOC_GOBJ::clsgestorObjetos& gestor;
            // Fixing and releasing the definitions are tied to this object's life, so they are
            // released even when the reading ends with an exception.
            explicit Fijacion(const DKDOC_GOBJ::clsgestorObjetos& g) : gestor(g) { gestor.FijarDefiniciones(); }
            ~Fijacion() { gestor.SoltarDefiniciones(); }
        } fijacion(*objGestorObjetos);
        if (!booLeerFicheroDatos(p_objGestorProgreso))
            resultado = false;
    });
    // The errors file is copied last because the reading writes its entries and closes it at its
    // end; a copy made earlier would lack them.
    paso([&] {
        CopiarJunto(objGestorParametros->strParametro(QStringLiteral("F_ERRORES")),
                    VUV_FIC::strComponerRuta(strCarpetaPrograma, QStringLiteral("TZKERR.TXT")));
    });
    return resultado;
}

// Runs the start as a chain of named steps in which the first failure makes the later ones do
// nothing. The order matters: the parameters name the errors file and the language, and the
// reference database feeds the tables. Two parts stand outside the chain: the mark H test, which
// cannot fail the start, and the language, which is set even after a failure once the parameters
// are in.
bool clsMain::booInicializarAplicacion()
{
    QString paso;
    bool fallo = false;
    // The text of the box the failure showed, for the grave entry of a failed start.
    QString textoFallo;
    // Only its title is used here, for the box of a step that ended with an exception.
    const vb::ErrorHandler manejador(QStringLiteral("Inicializando Aplicación"), vb::vbInformation, false,
                                     [](const std::exception&) {});
    const auto ejecutar = [&](const char* texto, auto&& cuerpo) {
        // After a failure the remaining steps are skipped, so paso keeps the name of the step that
        // failed.
        if (fallo)
            return;
        paso = QString::fromUtf8(texto);
        try {
            if (!cuerpo()) {
                fallo = true;
                // A step that already stored its own explanation keeps it, as the parameter
                // validation does; otherwise the step's name serves as the text.
                if (textoFallo.isEmpty())
                    textoFallo = paso;
            }
        } catch (const std::exception& e) {
            fallo = true;
            // An exception replaces any earlier text with the step's name and the error's
            // description on a second line.
            textoFallo = paso + kCrLf + vb::ErrDescription(e);
            vb::IgnoreErrors([&] { Componente().MsgBox(textoFallo, vb::vbCritical, manejador.Title); });
        }
    };
    // Taken once for all the loading steps; the caller opened this database before starting the
    // job.
    const dao::DatabasePtr referencia = Principal().dtbReferencia;
    QString fichero;

    ejecutar("Inicializando variables ...", [&] {
        fichero = strLineaComandos;
        return true;
    });
    ejecutar("Cargando fichero de configuración ...",
             [&] { return objGestorParametros->booCargarConfiguracion(referencia, QStringLiteral("MI_PARAMETROS")); });
    ejecutar("Cargando fichero de parámetros ...", [&] {
        bool aceptado = false;
        const bool cargado = objGestorParametros->booCargar_FicParametros(fichero, aceptado, false);
        // Both answers are needed: the file was read and it was accepted. The flag outlives this
        // step, since the language and the entry of a failed start depend on it.
        m_booParametrosCargados = cargado && aceptado;
        return m_booParametrosCargados;
    });
    ejecutar("Validando Fichero de parámetros ...", [&] {
        QString error;
        // The clash between input and output files is looked for only when the parameters are
        // valid in themselves, so the first problem found is the one shown.
        if (objGestorParametros->booValidarParametros(error))
            error = strSalidaSobreEntrada();
        if (error.isEmpty())
            return true;
        vb::MsgBox(error, vb::vbExclamation, QStringLiteral("Fichero INI"));
        // The same text goes to the box and to the errors file, instead of the step's general
        // name.
        textoFallo = error;
        return false;
    });
    // Declared outside the step because the mark H test below needs the name as well.
    QString datos;
    ejecutar("Obteniendo nombre del fichero de datos ...", [&] {
        datos = objGestorParametros->strParametro(QStringLiteral("F_DATOS"));
        return true;
    });
    // A job that names an Internet file skips this test altogether, since the mark is only for
    // printed output.
    if (!fallo && vb::Trim(objGestorParametros->strParametro(QStringLiteral("F_INTERNET"))).isEmpty()) {
        // Printed output: a data file above the inspector's limit gets the mark H. Never a failure.
        try {
            DKPRN_GMI::clsInspectorFicheros inspector;
            if (inspector.booCalculoGeneral_MarcaH(datos))
                booSoporteH = true;
        } catch (const std::exception&) {
        }
    }
    // The job's language, also after a failure once the parameters are in; the boxes from here on
    // speak it.
    if (m_booParametrosCargados) {
        // If the parameter cannot be read, the language set earlier stays in force and is the one
        // used for the dialogs.
        vb::IgnoreErrors([&] { Principal().strIdioma = objGestorParametros->strParametro(QStringLiteral("IDIOMA")); });
        PonerIdiomaDialogos(referencia, Principal().strIdioma);
    }
    ejecutar("Cargando el gestor de Objetos ...",
             [&] { return objGestorObjetos->booCargarGestorObjetos(referencia, QStringLiteral("MI_OBJETOS")); });
    ejecutar("Cargando el gestor de Ficheros ...", [&] {
        return objProcesadorFicheros->booFormatos_Cargar(referencia, QStringLiteral("MI_FORMATO_ENTRADA"));
    });
    // The same class as the input processor with another table: one knows the layout of the data
    // file's records, the other that of the PDF, and the two must not be swapped.
    ejecutar("Cargando el procesador del PDF ...",
             [&] { return objProcesadorPDF->booFormatos_Cargar(referencia, QStringLiteral("MI_FORMATO_PDF")); });
    ejecutar("Cargando el gestor XML ...", [&] {
        objGestorXML->strTZKNET = VUV_FIC::strComponerRuta(strCarpetaPrograma, QStringLiteral("TZKNET.TXT"));
        // The limit counts calls of AddDeclaracion, and the presenter takes one too, so 101 leaves
        // room for the presenter and 100 declarants.
        objGestorXML->lngMaxDeclaraciones = 101;
        // In bytes, and measured on the final file. The value replaces the builder's own default
        // of 10000, so it has to be set before any filing file is made.
        objGestorXML->lngMaxTamaño = 2000000;
        return objGestorXML->booCargarFormato(referencia, QStringLiteral("MI_FORMATO_XML"));
    });
    ejecutar("Cargando el gestor de Errores ...", [&] {
        const QString errores = objGestorParametros->strParametro(QStringLiteral("F_ERRORES"));
        objGestorErrores->strFicheroErrores = errores;
        // The earlier file has to go before the manager is initialised. If it cannot be removed,
        // the raised error fails the start rather than letting two jobs share one file.
        if (!booQuitarErroresAnteriores(errores))
            vb::Raise(vb::errPathFileAccess);
        // Remembered so that RegistrarFalloInicio does not initialise the manager, and remove the
        // file, a second time.
        m_booErroresCargados = objGestorErrores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG"));
        return m_booErroresCargados;
    });
    ejecutar("Cargando gestor de mensajes ...", [&] {
        m_booMensajesCargados = objGestorMensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES"));
        return m_booMensajesCargados;
    });
    ejecutar("Cargando listas de descripciones ...", [&] {
        // Each row pairs a list with its table and key column; two of the tables are keyed by
        // CODIGO and the other three by VALOR.
        const struct {
            DKPRN_Trabajo::clsLstDescrip* lista;
            const char* tabla;
            const char* clave;
        } listas[] = {{objLstProvincias.get(), "MI_PROVINCIAS", "VALOR"},
                      {objLstPeriodos.get(), "LISTA_PERIODOS", "VALOR"},
                      {objLstPeriodosNoMensual.get(), "LISTA_PERIODOS_NOMENSUAL", "VALOR"},
                      {objLstClaves.get(), "LISTA_CLAVES", "CODIGO"},
                      {objLstPaises.get(), "LISTA_PAISES", "CODIGO"}};
        bool cargadas = true;
        // The loop goes on after a list that fails, so each of them is tried, but one failure is
        // enough to fail the step.
        for (const auto& l : listas)
            if (!l.lista->booCargar_Descripciones(QString::fromUtf8(l.tabla), QString::fromUtf8(l.clave)))
                cargadas = false;
        return cargadas;
    });
    // Without the parameters the errors file has no known name, so in that case the box is the
    // only notice of the failure.
    if (fallo && m_booParametrosCargados)
        RegistrarFalloInicio(QStringLiteral("870"), textoFallo);
    return !fallo;
}

// Checks that the parameters name a data file and that it exists. A failure is shown in a box and
// also recorded as entry 874, because the reading that normally opens the errors file will not
// run.
bool clsMain::booComprobarFicheroDatos()
{
    bool correcto = true;
    QString adicional;
    QString datos;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Realizar Copia")), [&] {
            datos = objGestorParametros->strParametro(QStringLiteral("F_DATOS"));
            // A lone "-" stands for no file, the same as an empty value. In both cases no name is
            // added to the message, since there is none worth showing.
            if (vb::Trim(datos) == QLatin1String("-") || vb::Trim(datos).isEmpty()) {
                correcto = false;
            } else if (!VUV_FIC::booExisteFichero(datos)) {
                correcto = false;
                // The path is added only when one was given but nothing was found there: the
                // message then ends in " (C:/TZK/DAT.TXT)".
                adicional = QStringLiteral(" (") + datos + QLatin1Char(')');
            }
        }))
        correcto = false;
    if (!correcto) {
        QString texto;
        // The box has a trap of its own, so a failure while composing or showing it does not keep
        // the entry from being recorded.
        vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Realizar Copia")), [&] {
            texto = objGestorMensajes->strMensaje(QStringLiteral("874"), kMEN, Principal().strIdioma) + adicional;
            // The job cannot start: the grave failure its errors file records.
            vb::MsgBox(texto, vb::MsgBoxIconOfKind(QStringLiteral("GRV")), strTituloPrograma());
        });
        RegistrarFalloInicio(QStringLiteral("874"), adicional);
    }
    return correcto;
}

// Finds an output that names the same file as an input or as another output, and returns the text
// for the box, or an empty one when there is no clash. Paths are compared in canonical form, so a
// link or a ".." does not hide that two names mean one file.
QString clsMain::strSalidaSobreEntrada()
{
    QString error;
    vb::IgnoreErrors([&] {
        const auto parametro = [&](const char* nombre) {
            return objGestorParametros->strParametro(QString::fromLatin1(nombre));
        };
        const QString ficheroParametros = objGestorParametros->strFicheroParametros;
        // The import-marks file is also an input of the run, but it is named in the parameter file
        // itself and not among the manager's parameters.
        const QString marcas = win::ReadProfileString(ficheroParametros, QStringLiteral("TZK"),
                                                      QStringLiteral("FicheroMarcasImportacion"), QString(), 256);
        const dao::DatabasePtr referencia = Principal().dtbReferencia;
        QStringList vistas;
        for (const QString& entrada :
             {parametro("F_DATOS"), ficheroParametros, marcas, referencia ? referencia->Name() : QString()})
            vistas << RutaCanonica(entrada);
        // The errors file first: when it names another file, nothing is written to it.
        const QString errores = parametro("F_ERRORES");
        for (const QString& salida : {errores, parametro("F_INTERNET"), parametro("F_PDF")}) {
            const QString canonica = RutaCanonica(salida);
            // An output that is not named has an empty path and is skipped; otherwise two unused
            // outputs would seem to clash.
            if (!canonica.isEmpty() && vistas.contains(canonica)) {
                // The first clash gives the text, but the loop goes on, because a later output may
                // still turn out to share the errors file's path.
                if (error.isEmpty())
                    error = QStringLiteral("El fichero '%1' es a la vez un fichero de entrada y de salida del trabajo.")
                                .arg(vb::Trim(salida));
                // True both when the errors file itself names an input and when a later output
                // names the errors file. With F_ERRORES and F_PDF both at /a/x.txt, the first turn
                // only stores the path and the turn of F_PDF sets the flag.
                if (canonica == RutaCanonica(errores))
                    m_booErroresSobreEntrada = true;
            }
            // Each output joins the list after its own test, so the next ones are compared with it
            // too but it is never compared with itself.
            vistas << canonica;
        }
    });
    return error;
}

// Records a start that failed before the reading could open the errors file. It loads the errors
// manager and the messages itself if the chain stopped before them, then writes the grave entry
// and the closing one together. What fails in here is ignored, since the user has already had the
// box.
void clsMain::RegistrarFalloInicio(const QString& p_strCodigo, const QString& p_strDescripcion)
{
    // An errors file that names another of the job's files is not written at all.
    if (m_booErroresSobreEntrada)
        return;
    vb::IgnoreErrors([&] {
        const dao::DatabasePtr referencia = Principal().dtbReferencia;
        if (!m_booErroresCargados) {
            const QString errores = vb::Trim(objGestorParametros->strParametro(QStringLiteral("F_ERRORES")));
            // Without a name for the file, or without the database that holds its format, no entry
            // can be written.
            if (errores.isEmpty() || !referencia)
                return;
            objGestorErrores->strFicheroErrores = errores;
            // An errors file of an earlier job must not pass for this one's, nor take this one's entries.
            if (!booQuitarErroresAnteriores(errores))
                return;
            m_booErroresCargados = objGestorErrores->booInicializar(referencia, QStringLiteral("MI_FORMATO_LOG"));
            if (!m_booErroresCargados)
                return;
        }
        // The messages load after the errors manager, so they may still be missing here. If they
        // cannot be loaded, the entries carry just the additional text.
        if (!m_booMensajesCargados && referencia)
            m_booMensajesCargados = objGestorMensajes->booCargarMensajes(referencia, QStringLiteral("MI_MENSAJES"));
        const QString idioma = Principal().strIdioma;
        const auto texto = [&](const QString& codigo, const QString& tipo, const QString& adicional) {
            QString d = m_booMensajesCargados ? objGestorMensajes->strMensaje(codigo, tipo, idioma) : QString();
            const QString extra = QString(adicional).replace(kCrLf, QStringLiteral(" "));
            // Joins message and addition with a single blank: "No existe" and " (C:/DAT.TXT)" give
            // "No existe (C:/DAT.TXT)". Without a message the addition stands alone.
            if (!vb::Trim(extra).isEmpty())
                d = vb::Trim(d).isEmpty() ? vb::Trim(extra) : d + QLatin1Char(' ') + vb::Trim(extra);
            return d;
        };
        vb::Collection entradas;
        objGestorErrores->booActualizarColeccionErrores(0, p_strCodigo, QStringLiteral("GRV"),
                                                        texto(p_strCodigo, QStringLiteral("GRV"), p_strDescripcion),
                                                        QString(), entradas);
        // Code 099 also closes the file of a job whose reading failed, so both kinds of failed job
        // end with the same code.
        objGestorErrores->booActualizarColeccionErrores(0, QStringLiteral("099"), kMEN,
                                                        texto(QStringLiteral("099"), kMEN, QString()),
                                                        QString(), entradas);
        // Both entries were gathered in the collection first and are written in one go, as the
        // file is not held open at this stage.
        objGestorErrores->booGrabarListaErrores(entradas);
    });
}

// ---- The reading of the data file -------------------------------------------------------------------

bool clsMain::booLeerFicheroDatos(const std::shared_ptr<DKPRN_GPRO::IGestorProgreso>& p_objGestorProgreso)
{
    // Holds the state of this reading only, so nothing of it carries over to another call.
    Lectura l;
    l.objProgreso = p_objGestorProgreso;
    // Dereferenced without a test: the caller has to supply a progress manager.
    DKPRN_GPRO::IGestorProgreso& progreso = *p_objGestorProgreso;
    const vb::ErrorHandler manejador(QStringLiteral("Leer Fichero de Datos"));
    // A trapped exception becomes booError. The steps after it still run unless they test the
    // flag, which is how the closing stage is reached after any failure.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            l.booError = true;
    };
    QString datos;
    QString caracteres;
    paso([&] {
        datos = objGestorParametros->strParametro(QStringLiteral("F_DATOS"));
        caracteres = objGestorParametros->strParametro(QStringLiteral("TIPO_CARACTERES"));
    });
    paso([&] {
        l.objPresentacion = m_fabrica();
        if (!l.objPresentacion)
            vb::Raise(91);
    });
    // Without a presentation there is nowhere to log or to close, so the reading ends here and
    // skips the closing stage.
    if (!l.objPresentacion)
        return false;
    IPresentacion& presentacion = *l.objPresentacion;
    paso([&] {
        if (!booInicializarPresentacion(presentacion, p_objGestorProgreso))
            l.booError = true;
    });
    // Lines end at CR, LF or CR LF; bytes are Windows-1252. A read that fails ends the reading as an error.
    FicheroDatos fichero;
    // The file number is stored only once the open has succeeded; if the open fails, the loop
    // below is not entered.
    paso([&] {
        const int numero = vb::FreeFile();
        vb::Open(datos, vb::FileMode::Input, numero);
        fichero.numero = numero;
        l.lngTamanoFichero = QFileInfo(Ruta(datos)).size();
    });
    const auto fin = [&] {
        // It starts as true so that a failing end-of-file test ends the loop instead of repeating
        // for ever.
        bool r = true;
        paso([&] { r = vb::Eof(fichero.numero); });
        return r;
    };
    // This is compared without trimming. Any value other than ASCII leaves the bytes to be taken
    // as they are.
    const bool ascii = vb::UCase(caracteres) == QLatin1String("ASCII");
    if (fichero.numero > 0 && !l.booError) {
        while (!l.booError && !progreso.booCancelado() && !fin()) {
            paso([&] {
                QString registro = vb::LineInput(fichero.numero);
                // The OEM conversion comes before any field is read, since the later checks and
                // the saved record expect the converted characters.
                if (ascii)
                    registro = FuncionesBasicas::strConvertir_OEM_ANSI(registro);
                if (!FuncionesBasicas::booConvertirHOST(registro, FuncionesBasicas::OpcionesHOST::Todas))
                    l.booError = true;
                // A blank line is passed over without an entry, so empty lines at the end of the
                // file do no harm.
                if (vb::Trim(registro).isEmpty())
                    return;
                QString tipo =
                    objProcesadorFicheros->strFTO_ExtraerCampo(registro, QStringLiteral("TIPO_REG"), QString(), 0);
                // Operations and rectifications both arrive as "2". This call tells them apart
                // and, for a rectification, changes the record itself, so from here on the record
                // and its type must be used together.
                if (tipo == QLatin1String("2"))
                    tipo = strTipoRegistroEspecial(registro);
                vb::Collection errores;
                // A rectification rewritten to begin with "9" no longer carries the type its format
                // is recognised by (the main program writes it as a "2"): it is checked against the
                // rectification's format by name.
                const bool valido = tipo == QLatin1String("9")
                                        ? objProcesadorFicheros->booFTO_VerificarRegistro(registro, errores, tipo)
                                        : objProcesadorFicheros->booFTO_Validar(registro, errores, true);
                if (!valido) {
                    // A record may break several format rules at once; each gives its own entry
                    // 050 with the rule's text after a colon.
                    for (const QVariant& error : errores)
                        RegistrarError(presentacion, QStringLiteral("050"), 0, QString(),
                                       QStringLiteral(": ") + vb::CStr(error));
                    l.booError = true;
                }
                // A record that failed its conversion or its format is not interpreted, as its
                // fields could not be relied on.
                if (l.booError)
                    return;
                ProcesarRegistro(l, registro, tipo);
            });
            // Processing a record lets window events run, so the user may have cancelled
            // meanwhile; the test comes before the next record is asked for.
            if (progreso.booCancelado())
                break;
        }
    }

    // After the last line: the end-of-file checks on what was read.
    paso([&] { CerrarUltimaDeclaracion(presentacion); });
    // A declaration is normally completed by the type "1" record of the next one. The last has no
    // successor, so the same tests are made here: it must have operations and it must validate.
    paso([&] {
        // A file that was read without errors but held no type "1" record, one of blank lines for
        // instance, gets entry 875.
        if (!l.booError && l.Declaraciones() == 0) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("875"), 0, QString());
        }
        if (l.booError)
            return;
        const auto declaracion = UltimaDeclaracion(presentacion);
        if (!l.booHayOperaciones) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("876"), l.Declaraciones(), declaracion->strReferencia);
        }
        if (!declaracion->booValidarDeclaracion()) {
            l.booRegistroCorrecto = false;
            l.booErroresValidacion = true;
            l.booError = true;
        }
        l.strReferenciaDeclaracion = declaracion->strReferencia;
        // Several declarations in one file need a presenter: two type "1" records and no type "0"
        // give entry 817, while a single declaration passes without one.
        if (!l.booError && l.Declaraciones() > 1 && !l.booHayRegistro0) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("817"), l.Declaraciones(), l.strReferenciaDeclaracion,
                           strTextoReferencia(l.strReferenciaDeclaracion));
        }
        // The presenter's totals can be checked only now, when all the declarations are in; a file
        // without type "0" skips it.
        if (!l.booError && PresentadorDe(presentacion)->colRegistros->Count() > 0 && l.booHayRegistro0) {
            if (!presentacion.booValidar())
                l.booError = true;
        }
        ActualizarProgreso(l, QStringLiteral("149"), declaracion->intNumeroDeclaracion, false);
    });
    // This runs even after an error or a cancellation, because it writes the closing entry and
    // closes the errors file.
    paso([&] {
        if (!booFinalizarPresentacion(presentacion, progreso, l.booErroresValidacion, l.booError, l.booHayRegistro0,
                                      l.strReferenciaDeclaracion))
            l.booError = true;
    });
    // The presentation is ended and released before returning, so that what it holds does not
    // outlast the reading; a failure in that does not alter a result already logged.
    vb::IgnoreErrors([&] { presentacion.Terminar(); });
    l.objPresentacion.reset();
    return !l.booError;
}

// Applies the order of the file: "0" and "6" for the presenter, then for each declaration a "1",
// its "8" and its "2" or "9" records. Each branch checks that what it depends on has come before
// and logs an entry otherwise. It returns nothing; the caller learns of a failure through
// booError.
void clsMain::ProcesarRegistro(Lectura& l, QString& p_strRegistro, const QString& p_strTipo)
{
    IPresentacion& presentacion = *l.objPresentacion;
    const int longitud = p_strRegistro.size();
    if (p_strTipo == QLatin1String("0") || p_strTipo == QLatin1String("6")) {
        if (!booValidarLongitudRegistro(p_strRegistro, p_strTipo, longitud, l.curBytesProcesados, presentacion))
            l.booError = true;
        if (p_strTipo == QLatin1String("0"))
            l.booHayRegistro0 = true;
        else
            l.booHayRegistro6 = true;
        // For a type "0" record the flag has just been set, so this fires only for a "6" that came
        // first.
        if (l.booHayRegistro6 && !l.booHayRegistro0) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("817"), 0, QString());
        }
        if (!l.booError) {
            // Two results come back: the return value tells whether the record could be loaded,
            // and the reference argument whether its content is valid.
            if (!PresentadorDe(presentacion)->booCargarRegistro(p_strRegistro, p_strTipo, l.booRegistroCorrecto))
                l.booError = true;
            if (!l.booRegistroCorrecto) {
                l.booErroresValidacion = true;
                l.booError = true;
            }
            if (l.booHayRegistro1 || l.booHayOperaciones) {
                l.booError = true;
                l.booErroresValidacion = true;
                RegistrarError(presentacion, QStringLiteral("883"), 0, presentacion.strReferencia());
            }
        }
    } else if (p_strTipo == QLatin1String("1")) {
        // A new declaration means that the previous one has had its last record, so its work files
        // are closed before it is validated.
        CerrarUltimaDeclaracion(presentacion);
        l.booHayRegistro1 = true;
        // The presenter's two records go together: once a "0" has come, its "6" has to be there
        // before the first declaration.
        if (l.booHayRegistro0 && !l.booHayRegistro6) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("805"), l.Declaraciones(), QString());
        }
        if (l.Declaraciones() > 0 && !l.booError) {
            const auto anterior = UltimaDeclaracion(presentacion);
            if (!l.booHayOperaciones) {
                l.booError = true;
                RegistrarError(presentacion, QStringLiteral("876"), l.Declaraciones(), anterior->strReferencia);
            }
            if (!l.booError) {
                // Cleared as soon as the previous declaration has passed the test, so that the new
                // one has to bring operations of its own.
                l.booHayOperaciones = false;
                if (!anterior->booValidarDeclaracion()) {
                    l.booRegistroCorrecto = false;
                    l.booErroresValidacion = true;
                    l.booError = true;
                }
                // The reference is kept for the closing entry, which otherwise would not name a
                // declaration when the next one fails early.
                l.strReferenciaDeclaracion = anterior->strReferencia;
                forms::DoEvents();
            }
            l.booHayRegistro1 = false;
            l.booHayRegistro8 = false;
        }
        if (!booValidarLongitudRegistro(p_strRegistro, p_strTipo, longitud, l.curBytesProcesados, presentacion))
            l.booError = true;
        if (!l.booError) {
            auto declaracion = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
            ++l.intNumDeclaraciones;
            l.booRegistroCorrecto = true;
            // The declaration is not in the collection yet, so its number is the count plus one:
            // with two already read, this one is number 3.
            declaracion->intNumeroDeclaracion = l.Declaraciones() + 1;
            // A plain pointer, not an owning one: the presentation owns the declarations through
            // its collection, and a shared pointer back would keep both alive for ever.
            declaracion->objPresentacion = &presentacion;
            if (!declaracion->objDeclarante->booCargarRegistro(p_strRegistro, p_strTipo, l.booRegistroCorrecto))
                l.booError = true;
            if (!l.booRegistroCorrecto) {
                l.booErroresValidacion = true;
                l.booError = true;
            }
            // It joins the collection even when its record was wrong, so the entries and the
            // closing count include the declaration that caused the failure.
            presentacion.colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(declaracion)));
            forms::DoEvents();
            // The raw record is stored only after the declaration has its number and its
            // presentation.
            if (!declaracion->booGuardarRegistro(p_strRegistro, p_strTipo))
                l.booError = true;
            ActualizarProgreso(l, QStringLiteral("149"), declaracion->intNumeroDeclaracion);
        }
    } else if (p_strTipo == QLatin1String("8")) {
        l.booHayRegistro8 = true;
        if (!booValidarLongitudRegistro(p_strRegistro, p_strTipo, longitud, l.curBytesProcesados, presentacion))
            l.booError = true;
        if (l.Declaraciones() > 0) {
            const auto declaracion = UltimaDeclaracion(presentacion);
            // The reference travels in the type "8" record, and it is set before the tests so that
            // an entry about a repeated "8" already carries it.
            declaracion->strReferencia =
                objProcesadorFicheros->strFTO_ExtraerCampo(p_strRegistro, QStringLiteral("REFERENCIA"), QString(), 0);
            // One type "8" record per declaration: a second one finds the declarant's additional
            // data loaded and gives entry 803.
            if (declaracion->objDeclarante->booAdicionalCargado) {
                l.booError = true;
                RegistrarError(presentacion, QStringLiteral("803"), l.intNumDeclaraciones, declaracion->strReferencia);
            } else {
                if (!declaracion->objDeclarante->booCargarRegistro(p_strRegistro, p_strTipo, l.booRegistroCorrecto))
                    l.booError = true;
                if (!l.booRegistroCorrecto) {
                    l.booErroresValidacion = true;
                    l.booError = true;
                }
                l.strReferenciaDeclaracion = declaracion->strReferencia;
                l.objProgreso->strProcesoGeneral(strTextoMensaje(QStringLiteral("120")) + QLatin1Char(' ') +
                                                 l.strReferenciaDeclaracion);
            }
        } else {
            // A type "8" before any type "1" has no declarant to complete.
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("803"), l.intNumDeclaraciones, QString());
        }
    } else if (p_strTipo == QLatin1String("2") || p_strTipo == QLatin1String("9")) {
        if (l.booHayRegistro1 && !l.booHayRegistro8) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("804"), l.Declaraciones(), QString());
        }
        if (!l.booError && l.Declaraciones() > 0) {
            const auto declaracion = UltimaDeclaracion(presentacion);
            if (!booValidarLongitudRegistro(p_strRegistro, p_strTipo, longitud, l.curBytesProcesados, presentacion))
                l.booError = true;
            l.booHayOperaciones = true;
            // The declarant must hold exactly two records before an operation is accepted; any
            // other number gives entry 804, the same as an operation that arrives before its type
            // "8".
            if (declaracion->objDeclarante->colRegistros->Count() == 2) {
                // The declaration has one operator object that serves for each of its records in
                // turn, and it needs to know the declaration before it validates.
                declaracion->objOperador->objDeclaracion = declaracion.get();
                if (!declaracion->objOperador->booValidar(p_strRegistro)) {
                    l.booRegistroCorrecto = false;
                    l.booErroresValidacion = true;
                    l.booError = true;
                }
                // Only a validated operation is saved, so the declaration's stored records do not
                // include a rejected one.
                if (!l.booError && !declaracion->booGuardarRegistro(p_strRegistro, p_strTipo))
                    l.booError = true;
                // Operations are counted here and not in the length check. A file with "0", "6",
                // "1", "8" and ten operations adds up to 500 + 300 + 500 + 400 + 5000 = 6700.
                l.curBytesProcesados += vb::Currency::FromUnits(500);
            } else {
                l.booError = true;
                RegistrarError(presentacion, QStringLiteral("804"), l.intNumDeclaraciones, QString());
            }
        }
        // An operation before any declaration skipped the block above without a trace, so it gets
        // its entry 803 here.
        if (!l.booError && l.Declaraciones() == 0) {
            l.booError = true;
            RegistrarError(presentacion, QStringLiteral("803"), l.intNumDeclaraciones, QString());
        }
        ActualizarProgreso(l, QStringLiteral("149"), l.intNumDeclaraciones);
    } else {
        // Also reached by a "2" whose figures fit neither an operation nor a rectification, as its
        // type then comes back empty.
        l.booError = true;
        QString referencia;
        if (l.Declaraciones() > 0)
            referencia = UltimaDeclaracion(presentacion)->strReferencia;
        RegistrarError(presentacion, QStringLiteral("809"), l.Declaraciones(), referencia);
    }
}

// Shows the percentage read and a message with a number. The caller passes false for the events
// when the reading is over and nothing is left to cancel.
void clsMain::ActualizarProgreso(Lectura& l, const QString& p_strCodigo, int32_t p_lngNumero, bool p_booEventos)
{
    int64_t porcentaje = 0;
    // The size is zero when the file could not be opened; the percentage then stays at 0 and
    // nothing is divided by zero.
    if (l.lngTamanoFichero > 0) {
        // Raw() holds the amount multiplied by kScale, so it is divided by that first: 6700 bytes
        // of a file of 6728 give 99.58 percent.
        const double bruto =
            double(l.curBytesProcesados.Raw()) / double(vb::Currency::kScale) / double(l.lngTamanoFichero) * 100.0;
        // The value is rounded to two decimals and then to a whole number, which can differ from
        // rounding once: 13.496 becomes 13.5 and then 14, not 13.
        const double dosDecimales = vb::RoundHalfEven(bruto * 100.0) / 100.0;
        porcentaje = int64_t(vb::RoundHalfEven(dosDecimales));
    }
    l.objProgreso->curProgreso(vb::Currency::FromUnits(porcentaje));
    l.objProgreso->strProcesoEnCurso(strTextoMensaje(p_strCodigo) + QLatin1Char(' ') + QString::number(p_lngNumero));
    if (p_booEventos)
        forms::DoEvents();
}

// Tells an operation ("2") from a rectification ("9") by which numeric fields hold digits, reading
// the same text with each format by name. An empty result, also given when an exception is
// trapped, means neither. For a rectification the caller's record is changed.
QString clsMain::strTipoRegistroEspecial(QString& p_strRegistro)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("strTipoRegistroEspecial")), QString(), [&] {
        const auto campo = [&](const char* nombre, const char* formato) {
            return objProcesadorFicheros->strFTO_ExtraerCampo(p_strRegistro, QString::fromUtf8(nombre), QString(), 0,
                                                              QString::fromUtf8(formato));
        };
        // An operation's base decides alone; the rectification's fields are read only without it.
        if (VUV_STR::booTodoDigitos(campo("BASE_IMP", "2")))
            return QStringLiteral("2");
        if (VUV_STR::booTodoDigitos(campo("EJERCICIO_RECT", "9")) &&
            VUV_STR::booTodoDigitos(campo("BASE_IMP_RECT", "9")) &&
            VUV_STR::booTodoDigitos(campo("BASE_IMP_DECL", "9"))) {
            // Only the first character changes and the length stays the same, so the positions of
            // the other fields and the length check are not affected.
            p_strRegistro.replace(0, 1, QStringLiteral("9"));
            return QStringLiteral("9");
        }
        return QString();
    });
}

// Compares the length of the record with the one its type requires: 500 for "0", "1", "2" and "9",
// 300 for "6" and 400 for "8". A match adds the length to the bytes read, except for operations;
// any other length gives entry 007 with the tax number found in the record.
bool clsMain::booValidarLongitudRegistro(const QString& p_strRegistro, const QString& p_strTipo, int p_intLongitud,
                                         vb::Currency& p_curBytes, IPresentacion& p_objPresentacion)
{
    bool correcto = true;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booValidarLongitudRegistro")), [&] {
        // The record read with the format of the type the reading found: a rectification rewritten to
        // begin with "9" is no longer recognised by its type field, and would pass untested.
        const auto campo = [&](const QString& nombre) {
            return objProcesadorFicheros->strFTO_ExtraerCampo(p_strRegistro, nombre, QString(), 0, p_strTipo);
        };
        const QString tipo = campo(QStringLiteral("TIPO_REG"));
        int esperada = 0;
        // It stays at zero for operations, because the caller adds their 500 itself; adding them
        // here as well would count them twice.
        int suma = 0;
        QString codigo;
        QString campoNif;
        QString tipoMostrado = tipo;
        QString referencia;
        if (tipo == QLatin1String("0") || tipo == QLatin1String("6")) {
            esperada = tipo == QLatin1String("0") ? 500 : 300;
            suma = esperada;
            codigo = QStringLiteral("501");
            campoNif = QStringLiteral("NIF_PRESENTADOR");
        } else if (tipo == QLatin1String("1") || tipo == QLatin1String("8")) {
            esperada = tipo == QLatin1String("1") ? 500 : 400;
            suma = esperada;
            codigo = QStringLiteral("502");
            campoNif = QStringLiteral("NIF_DECLARANTE");
        } else if (tipo == QLatin1String("2") || tipo == QLatin1String("9")) {
            esperada = 500;
            codigo = QStringLiteral("503");
            campoNif = QStringLiteral("NIF_OPERADOR");
            // The user's file has a "2" there, since the "9" is put in during the reading, so the
            // message shows the digit that the user can find.
            tipoMostrado = QStringLiteral("2");
        } else {
            // A record of another type has no length to compare with and is left for the caller to
            // reject.
            return;
        }
        if (p_intLongitud == esperada) {
            p_curBytes += vb::Currency::FromUnits(suma);
            return;
        }
        correcto = false;
        const QString nif = campo(campoNif);
        // A type "1" record has no reference yet, so its tax number stands in for it; a type "8"
        // has its own, and for the rest the entry goes without.
        if (tipo == QLatin1String("1"))
            referencia = nif;
        else if (tipo == QLatin1String("8"))
            referencia = campo(QStringLiteral("REFERENCIA"));
        // For a short type "1" record the text reads "(", message 102, " 1): ", message 502, " = "
        // and the tax number.
        const QString adicional = QStringLiteral("(") + strTextoMensaje(QStringLiteral("102")) + QLatin1Char(' ') +
                                  tipoMostrado + QStringLiteral("): ") + strTextoMensaje(codigo) +
                                  QStringLiteral(" = ") + nif;
        RegistrarError(p_objPresentacion, QStringLiteral("007"), p_objPresentacion.colDeclaraciones->Count(),
                       referencia, adicional);
    });
    return correcto;
}

// ---- The output stage -------------------------------------------------------------------------------

bool clsMain::booInicializarPresentacion(IPresentacion& p_objPresentacion,
                                         const std::shared_ptr<DKPRN_GPRO::IGestorProgreso>& p_objGestorProgreso)
{
    // Prepares the progress window, lends the helpers to the presentation and opens the errors
    // file. False marks the reading as failed, so that no record is read; the steps are trapped
    // one by one, and a failure in one does not keep the errors file from being opened.
    bool correcto = true;
    const vb::ErrorHandler manejador(QStringLiteral("Inicializar presentación"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(Componente(), manejador, cuerpo); };
    QString datos;
    QString internet;
    paso([&] {
        datos = objGestorParametros->strParametro(QStringLiteral("F_DATOS"));
        internet = objGestorParametros->strParametro(QStringLiteral("F_INTERNET"));
    });
    paso([&] {
        const auto& g = Principal();
        DKPRN_GPRO::IGestorProgreso& progreso = *p_objGestorProgreso;
        progreso.strIdioma(g.strIdioma);
        QString titulo = QStringLiteral("Ostelmark (2013) V.") + QString::number(g.intMajor) + QLatin1Char('.') +
                         QString::number(g.intMinor);
        if (g.intRevision > 0)
            titulo += QLatin1Char('.') + QString::number(g.intRevision);
        progreso.strTituloProceso(titulo);
        progreso.strMensajeCancelacion(strTextoMensaje(QStringLiteral("229")));
        // Set to zero before the window is shown, so that it does not open with an old value.
        progreso.curProgreso(vb::Currency());
        progreso.Mostrar();
    });
    // The presentation must have its helpers before booInicializar and the default values below,
    // which run on it. They are the same objects that start-up loaded, not copies.
    paso([&] {
        p_objPresentacion.objProcesadorFicheros = objProcesadorFicheros;
        p_objPresentacion.objGestorParametros = objGestorParametros;
        p_objPresentacion.objGestorObjetos = objGestorObjetos;
        p_objPresentacion.objGestorMensajes = objGestorMensajes;
        p_objPresentacion.objGestorErrores = objGestorErrores;
        p_objPresentacion.objProcesadorPDF = objProcesadorPDF;
        p_objPresentacion.objListaProvincias = objLstProvincias;
        p_objPresentacion.objListaIntraComunitario = objLstPaises;
        p_objPresentacion.objListaPeriodos = objLstPeriodos;
        p_objPresentacion.objListaPeriodosNoMensual = objLstPeriodosNoMensual;
        p_objPresentacion.objListaClavesOp = objLstClaves;
        p_objPresentacion.objGestorXML = objGestorXML;
        p_objPresentacion.objGestorProgreso = p_objGestorProgreso;
    });
    // The presenter's value collection gets its fields here, before any record is loaded into it.
    paso([&] {
        if (!DKPRN_Trabajo::booCrearObjetoColeccion(*objGestorObjetos, QStringLiteral("PRESENTADOR"),
                                                    *PresentadorDe(p_objPresentacion)->colValores))
            correcto = false;
    });
    paso([&] { p_objPresentacion.booInicializar(); });
    paso([&] {
        if (!p_objPresentacion.booAsignarValoresPorDefecto())
            correcto = false;
    });
    paso([&] {
        p_objPresentacion.booSoporteH = booSoporteH;
        p_objPresentacion.strSelloElectronico = DKPRN_Trabajo::clsReferencia().strValor();
    });
    paso([&] {
        // The file has to be open before the first entry, and the tests on the output name and the
        // data size come after it so that their entries are recorded.
        objGestorErrores->booAbrirFicErrores();
        const QString momento = vb::Now().toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
        // The first entry of the log: the moment of the run followed by the data file's path.
        RegistrarError(p_objPresentacion, QStringLiteral("094"), 0, QString(), momento + QLatin1Char(' ') + datos,
                       true);
    });
    paso([&] {
        // An Internet file must have the extension 349; a job that names none is printed and is
        // not tested.
        if (!vb::Trim(internet).isEmpty() && VUV_FIC::strExtraerExtension(internet) != QLatin1String("349")) {
            correcto = false;
            RegistrarError(p_objPresentacion, QStringLiteral("869"), 0, QString());
        }
    });
    paso([&] {
        // Qt also gives size 0 for a file that is not there, so a data file that vanished after
        // the check at the start ends in entry 826 too.
        if (QFileInfo(Ruta(datos)).size() == 0) {
            correcto = false;
            RegistrarError(p_objPresentacion, QStringLiteral("826"), 0, QString());
        }
    });
    return correcto;
}

// Decides whether the job may produce outputs, produces them and logs the closing code: 098 for
// success, 099 for failure and 111 for a cancellation. The outputs are first prepared and take
// their final names only when all of them are whole; otherwise they are discarded. False is also
// returned for a cancelled job.
bool clsMain::booFinalizarPresentacion(IPresentacion& p_objPresentacion,
                                       DKPRN_GPRO::IGestorProgreso& p_objGestorProgreso, bool p_booErroresValidacion,
                                       bool p_booError, bool p_booHayRegistro0, const QString& p_strReferencia)
{
    const vb::ErrorHandler manejador(QStringLiteral("booFinalizarPresentacion"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(Componente(), manejador, cuerpo); };
    QString internet;
    paso([&] { internet = vb::Trim(objGestorParametros->strParametro(QStringLiteral("F_INTERNET"))); });
    bool salidas = false;
    QString codigo;
    if (p_objGestorProgreso.booCancelado() || p_booErroresValidacion || p_booError) {
        // An error outranks a cancellation: a job that was both cancelled and faulty closes with
        // 099, and only a plain cancellation with 111.
        codigo = (p_booError || p_booErroresValidacion) ? QStringLiteral("099") : QStringLiteral("111");
    } else {
        // It starts as true and each stage may only lower it, so later stages need to test just
        // this one flag.
        salidas = true;
        vb::ObjectPtr documento;
        bool papel = false;
        bool pdf = false;
        QString soporte;
        // The job's PDF, when the start of the outputs failed because it could not be written.
        QString pdfNoEscrito;
        paso([&] {
            p_objGestorProgreso.curProgreso(vb::Currency());
            // It fills the document and tells whether the output goes to paper or to a PDF; the
            // later stages receive the same three values.
            if (!p_objPresentacion.booIniciarProcesadorImpresion(documento, papel, pdf)) {
                salidas = false;
                auto pdfTrabajo = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(documento);
                // The path is kept only when the PDF itself is not open, so a start that failed
                // for some other reason is not blamed on it.
                if (pdf && pdfTrabajo && pdfTrabajo->objDocumento && !pdfTrabajo->objDocumento->booAbierto())
                    pdfNoEscrito = pdfTrabajo->objDocumento->strFichero();
            }
        });
        if (!internet.isEmpty()) {
            paso([&] {
                // The year and period are checked even if the start of the outputs failed, so that
                // their errors reach the log too; the filing file is built only when both
                // succeeded.
                if (!p_objPresentacion.booValidarEjercicioPeriodoXML())
                    salidas = false;
                if (salidas && !p_objPresentacion.booObtenerInternet(p_booHayRegistro0, documento, papel, pdf))
                    salidas = false;
                if (!pdfNoEscrito.isEmpty())
                    RegistrarError(p_objPresentacion, QStringLiteral("086"), 0, QString(), pdfNoEscrito, true);
            });
        } else {
            paso([&] {
                // Once an output has failed no support file is copied. When the PDF is what failed,
                // not the choice of the drive, the entry names it.
                const auto registrarFallo = [&] {
                    // An entry 086 carries the path of the PDF that could not be written, while
                    // 085 is the general one and names no file.
                    if (!pdfNoEscrito.isEmpty())
                        RegistrarError(p_objPresentacion, QStringLiteral("086"), 0, QString(), pdfNoEscrito, true);
                    else
                        RegistrarError(p_objPresentacion, QStringLiteral("085"), 0, QString(), QString(), true);
                };
                if (!salidas) {
                    registrarFallo();
                    return;
                }
                bool cancelado = false;
                if (!p_objPresentacion.booSeleccionarUnidad(cancelado, soporte))
                    salidas = false;
                // Giving up the choice of the drive adds an entry 111 of its own, but the outputs
                // then count as failed and the closing code is 099.
                if (cancelado) {
                    salidas = false;
                    RegistrarError(p_objPresentacion, QStringLiteral("111"), 0, QString(), QString(), true);
                } else if (salidas) {
                    if (!p_objPresentacion.booObtenerSalidas(documento, papel, pdf))
                        salidas = false;
                } else {
                    registrarFallo();
                }
            });
        }
        // A PDF with pages that cannot be written whole fails the job (the document says why); the
        // file of that name is then left as it was. A whole one takes its name after the job's other
        // products, so that a kill between them never leaves a new PDF beside an old filing file.
        std::shared_ptr<pdf::clsDocumentoPDF> pdfTerminado;
        bool abrirPdf = false;
        paso([&] {
            auto pdfTrabajo = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(documento);
            if (salidas && pdf && pdfTrabajo && pdfTrabajo->objDocumento) {
                abrirPdf = objGestorParametros->BooTzk() && objGestorParametros->BooAbrirPDF();
                const forms::Printer* impresora = pdfTrabajo->objDocumento->Impresora();
                // Asked before Terminar, which ends the document: afterwards it could no longer be
                // told whether there were pages to lose.
                const bool conPaginas = impresora && impresora->InDocument();
                // A PDF that does not finish fails the job only if it had pages; a document with
                // none is simply not kept.
                if (pdfTrabajo->objDocumento->Terminar())
                    pdfTerminado = pdfTrabajo->objDocumento;
                else if (conPaginas)
                    salidas = false;
            }
        });
        // The job's document is let go before the names are taken; pdfTerminado keeps the finished
        // PDF alive for its closing below.
        documento.reset();
        // The products of a job take their names only when it is whole; those of a failed job go.
        paso([&] {
            // The other products are confirmed before the PDF is closed, and a failure here leaves
            // the PDF without its final name.
            if (salidas && !p_objPresentacion.booConfirmarSalidas())
                salidas = false;
        });
        paso([&] {
            if (salidas && pdfTerminado && !pdfTerminado->Cerrar(abrirPdf))
                salidas = false;
        });
        // The path is read while the object still exists; it stays empty when there was no PDF or
        // when something failed, and the closing box then leaves out its line.
        const QString pdfEscrito = salidas && pdfTerminado ? pdfTerminado->strFichero() : QString();
        pdfTerminado.reset();
        if (!salidas) {
            // Clearing up after a failure must not hide it, so errors in it are ignored and the
            // closing code is still logged.
            vb::IgnoreErrors([&] { p_objPresentacion.DescartarSalidas(); });
        } else {
            // The closing box names every file the job wrote: the support file on paper, the filing
            // file over the Internet, and the PDF of the forms when they went to one.
            paso([&] {
                QStringList lineas;
                if (internet.isEmpty())
                    lineas << strTextoMensaje(QStringLiteral("096")) + QLatin1Char(' ') + soporte;
                else
                    lineas << strTextoMensaje(QStringLiteral("097")) + QLatin1Char(' ') + internet;
                if (!pdfEscrito.isEmpty())
                    lineas << strTextoMensaje(QStringLiteral("093")) + QLatin1Char(' ') + pdfEscrito;
                vb::MsgBox(lineas.join(QStringLiteral("\r\n")), vb::vbInformation, strTituloPrograma());
            });
        }
        codigo = salidas ? QStringLiteral("098") : QStringLiteral("099");
    }
    // The closing entry has to be written before the errors file is closed a few steps below; it
    // carries the number of declarations and the last reference known.
    paso([&] {
        RegistrarError(p_objPresentacion, codigo, p_objPresentacion.colDeclaraciones->Count(), p_strReferencia,
                       strTextoReferencia(p_strReferencia), true);
    });
    paso([&] {
        if (!p_objGestorProgreso.booCancelado())
            p_objGestorProgreso.strProcesoEnCurso(strTextoMensaje(QStringLiteral("114")));
    });
    paso([&] { objGestorErrores->booCerrarFicErrores(); });
    paso([&] {
        // It adds 50 to whatever the progress shows, rather than setting a fixed value, and leaves
        // the window alone after a cancellation.
        if (!p_objGestorProgreso.booCancelado())
            p_objGestorProgreso.curProgreso(p_objGestorProgreso.curProgreso() + vb::Currency::FromUnits(50));
    });
    return salidas;
}

} // namespace DKPRN_Principal

/*
 * Holds one 349 presentation while it is checked and output: the presenter, the declarations, the
 * managers and lists lent by the job, and the collections the outputs draw on. The managers must
 * be set before booInicializar, which passes them on to the validator. The checks run inside
 * vb::Trap and answer with a bool, recording numbered errors; the instance lookups they use raise
 * VB errors 91 (object not set) and 13 (type mismatch), which the traps turn into a failed result.
 * booAsignarValoresPorDefecto builds the PDF349 record that strEtiquetaPDF later reads. Terminar
 * closes the job and deletes the working files, whereas the destructor only drops references.
 */
#include "Salida/clsPresentacion.h"

#include "Comun/VUV_FIC.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VAL7/clsFicheroTemporal.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesBasicas.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsGrupoOperadores.h"
#include "Trabajo/clsPresentador.h"
#include "Trabajo/clsValidaciones349.h"
#include "giix/clsProcesadorImpresion.h"
#include "pdf/clsDocumentoPDF.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstdlib>
#include <iterator>

namespace DKPRN_Salida {

using DKPRN_Trabajo::Componente;
using DKPRN_Trabajo::Principal;

namespace {

// These names serve both as object names for the object manager and as keys of the instance inside
// a value collection, so the two uses must stay the same text.
const QString kPresentadorObjeto = QStringLiteral("PRESENTADOR");
const QString kDeclaranteObjeto = QStringLiteral("DECLARANTE");
const QString kPDF349 = QStringLiteral("PDF349");

// Fetches a declaration by position, counted from 1 as in VB. An entry that is not a
// clsDeclaracion raises error 91, so callers can use the result without testing it for null.
std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> DeclaracionEn(const vb::Collection& p_colDeclaraciones, int p_intPos)
{
    const auto declaracion = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(p_colDeclaraciones.Item(p_intPos));
    if (!declaracion)
        vb::Raise(91);
    return declaracion;
}

} // namespace

clsPresentacion::clsPresentacion()
{
    // A failure here is swallowed and leaves objPresentador null, which is why the methods below
    // test Presentador() before using it.
    vb::IgnoreErrors([&] {
        auto presentador = std::make_shared<DKPRN_Trabajo::clsPresentador>();
        // The back pointer comes from this, so it is valid only while this object lives; Liberar
        // drops the presenter for that reason as well.
        presentador->objPresentacion = this;
        objPresentador = presentador;
    });
    objValidador = std::make_shared<DKPRN_Trabajo::clsValidaciones349>();
    strCarpetaPrograma = win::ProgramFolder();
    CrearFicherosTemporales();
}

// Drops references only. Closing the errors file and deleting the temporary files belong to
// Terminar, so the owner has to call that first.
clsPresentacion::~clsPresentacion()
{
    Liberar();
}

// Null both when no presenter is held and when the held object is of another type, so callers need
// a single test.
std::shared_ptr<DKPRN_Trabajo::clsPresentador> clsPresentacion::Presentador() const
{
    return std::dynamic_pointer_cast<DKPRN_Trabajo::clsPresentador>(objPresentador);
}

std::shared_ptr<DKPRN_Trabajo::clsValidaciones349> clsPresentacion::Validador() const
{
    return std::dynamic_pointer_cast<DKPRN_Trabajo::clsValidaciones349>(objValidador);
}

// If the temporary file cannot be created the trap absorbs the error and strFicheroDisco stays
// empty; Terminar skips blank names when it deletes.
void clsPresentacion::CrearFicherosTemporales()
{
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Creacion de ficheros temporales DISCO y PDF")), [&] {
        DKLIB_VAL7::clsFicheroTemporal temporal;
        strFicheroDisco = temporal.strCrear(QString(), QStringLiteral("TZD"), 0);
    });
}

// ---- Set-up and release -------------------------------------------------------------------------------

bool clsPresentacion::booInicializar()
{
    // The validator takes the managers as they stand at this moment. One replaced on this object
    // afterwards would not reach it, so set them all before this call.
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Inicializar Presentacion")), [&] {
        colInternet = vb::Collection::New();
        DKPRN_Trabajo::clsValidaciones349& validador = vb::Establecido(Validador());
        validador.objGestorErrores = objGestorErrores;
        validador.objGestorMensajes = objGestorMensajes;
        validador.objGestorObjetos = objGestorObjetos;
        validador.objGestorParametros = objGestorParametros;
        validador.objPresentacion = this;
    });
}

// Ends the job in a fixed order: declarations, unfinished outputs, working files, print engine,
// errors file, and last the references. The managers must still be held until the end, because the
// print engine and the errors file are closed through them.
void clsPresentacion::Terminar()
{
    // Guarded apart from the steps below, so that an error while releasing these objects does not
    // stop the files from being deleted and closed.
    vb::IgnoreErrors([&] {
        objPresentador.reset();
        colOtros.reset();
        colPDF.reset();
    });
    if (colDeclaraciones) {
        // Takes the first declaration each time until none is left, so positions never need
        // adjusting after a removal.
        while (colDeclaraciones->Count() > 0) {
            try {
                if (auto declaracion = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(colDeclaraciones->Item(1)))
                    declaracion->Terminar();
            } catch (const std::exception&) {
            }
            // Outside the try on purpose: a declaration whose Terminar throws is still removed.
            // Inside it, the same element would come back as Item(1) and the loop would not end.
            colDeclaraciones->Remove(1);
        }
    }
    colDeclaraciones.reset();
    // A filing file that has not taken its name by now belongs to a job that did not end well.
    DescartarSalidas();
    for (const QString& fichero : {strFicheroDisco, strFicheroTrabajoInternet})
        if (!vb::Trim(fichero).isEmpty())
            VUV_FIC::booBorrarFichero(fichero);
    // Forgets the name once the file is dealt with, so nothing later takes it for a pending filing
    // file.
    strFicheroTrabajoInternet.clear();
    vb::IgnoreErrors([&] {
        if (objProcImp)
            objProcImp->Terminar();
    });
    vb::IgnoreErrors([&] {
        if (objGestorErrores)
            objGestorErrores->booCerrarFicErrores();
    });
    Liberar();
}

// Resetting an empty pointer does nothing, so this can run twice, as it does when Terminar is
// followed by the destructor.
void clsPresentacion::Liberar()
{
    objPresentador.reset();
    colDeclaraciones.reset();
    objProcesadorFicheros.reset();
    objProcImp.reset();
    objGestorParametros.reset();
    objGestorErrores.reset();
    objGestorObjetos.reset();
    objGestorMensajes.reset();
    objGestorXML.reset();
    objGestorProgreso.reset();
    objProcesadorPDF.reset();
    objListaProvincias.reset();
    objListaPeriodos.reset();
    objListaPeriodosNoMensual.reset();
    objListaClavesOp.reset();
    objListaIntraComunitario.reset();
    colOtros.reset();
    colInternet.reset();
    colPDF.reset();
    objValidador.reset();
}

// Finds the presenter's own values inside its collection. Error 91 means the presenter or its
// values do not exist yet; error 13 means the PRESENTADOR entry holds no collection. Call it from
// inside a trap, as the methods below do.
vb::CollectionPtr clsPresentacion::InstanciaPresentador() const
{
    const auto presentador = Presentador();
    if (!presentador || !presentador->colValores)
        vb::Raise(91);
    const vb::CollectionPtr instancia = presentador->colValores->ItemCollection(kPresentadorObjeto);
    if (!instancia)
        vb::Raise(13);
    return instancia;
}

// The same lookup for the declarant of one declaration, whose position counts from 1, with the
// same meaning for errors 91 and 13.
vb::CollectionPtr clsPresentacion::InstanciaDeclarante(int p_intDeclaracion) const
{
    const auto declaracion = DeclaracionEn(vb::Establecido(colDeclaraciones), p_intDeclaracion);
    if (!declaracion->objDeclarante || !declaracion->objDeclarante->colValores)
        vb::Raise(91);
    const vb::CollectionPtr instancia = declaracion->objDeclarante->colValores->ItemCollection(kDeclaranteObjeto);
    if (!instancia)
        vb::Raise(13);
    return instancia;
}

// Gives 0 when the presenter has no records yet and also when the read fails, so a caller cannot
// tell the two apart by the value.
int32_t clsPresentacion::lngEjercicio()
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("EJERCICIO")), 0, [&]() -> int32_t {
        const auto presentador = Presentador();
        if (!presentador || !presentador->colRegistros)
            vb::Raise(91);
        if (presentador->colRegistros->Count() == 0)
            return 0;
        // A typed zero, so that the conversion at the end still gives 0 if the read leaves the
        // variant as it is.
        QVariant ejercicio = QVariant::fromValue<qint32>(0);
        vb::Establecido(objGestorObjetos)
            .RecuperarValor(kPresentadorObjeto, QStringLiteral("EJERCICIO"), ejercicio, *InstanciaPresentador());
        return ejercicio.value<qint32>();
    });
}

int32_t clsPresentacion::lngNumRegDeclaracion()
{
    return lngNumRegistros;
}

// The sum goes to a local first, so an overflow leaves the counter unchanged: adding 1 to
// 2147483647 raises the VB overflow error, the trap handles it and lngNumRegistros stays at
// 2147483647.
void clsPresentacion::lngIncrNumRegDeclaracion(int32_t p_lngIncremento)
{
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Número Reg Declaración")), [&] {
        int32_t suma = 0;
        if (__builtin_add_overflow(lngNumRegistros, p_lngIncremento, &suma))
            vb::Raise(vb::errOverflow);
        lngNumRegistros = suma;
    });
}

// Each step has its own trap, so a failed step marks the result false and the next one still runs.
// Only the PDF document at the end depends on all the earlier steps having succeeded.
bool clsPresentacion::booIniciarProcesadorImpresion(vb::ObjectPtr& p_objDocPDF, bool& p_booImpresionNormal,
                                                    bool& p_booImpresionPDF)
{
    bool resultado = true;
    const vb::ErrorHandler manejador(QStringLiteral("booIniciarProcesadorImpresion"));
    QString impresora;
    QString ficheroPDF;
    // If this fails, whatever was not read stays empty and the later steps work with the empty
    // text.
    if (!vb::Trap(Componente(), manejador, [&] {
            DKPRN_GMI::clsGestorParametros& parametros = vb::Establecido(objGestorParametros);
            impresora = parametros.strParametro(QStringLiteral("IMPRESORA"));
            ficheroPDF = parametros.strParametro(QStringLiteral("F_PDF"));
        }))
        resultado = false;
    if (!vb::Trap(Componente(), manejador, [&] {
            // The engine is built once per presentation; a later call keeps the existing one and
            // only configures its output again.
            if (objProcImp)
                return;
            objProcImp = std::make_shared<giix::clsProcesadorImpresion>();
            const dao::DatabasePtr referencia = Principal().dtbReferencia;
            if (!referencia)
                vb::Raise(91);
            if (!objProcImp->booInicializar(*referencia, Principal().strIdioma, QStringLiteral("349"),
                                            VUV_FIC::strComponerRuta(strCarpetaPrograma, QStringLiteral("_WMF")),
                                            QStringLiteral("DKPRN"), Principal().intMajor, Principal().intMinor,
                                            Principal().intRevision, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                            QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                            QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP"),
                                            QStringLiteral("PARTIDAS MAESTRO")))
                resultado = false;
        }))
        resultado = false;
    if (!vb::Trap(Componente(), manejador, [&] {
            bool configurar = false;
            vb::Establecido(objProcImp)
                .booConfigurarSalida(impresora, ficheroPDF, p_booImpresionNormal, p_booImpresionPDF, configurar);
        }))
        resultado = false;
    // Tested after booConfigurarSalida, which receives this flag, so the PDF is created on the
    // value the flag has once the output is configured.
    if (resultado && p_booImpresionPDF) {
        if (!vb::Trap(Componente(), manejador, [&] {
                auto documento = std::make_shared<DocumentoPDFTrabajo>();
                documento->objDocumento = std::make_shared<pdf::clsDocumentoPDF>();
                documento->objDocumento->Crear(ficheroPDF);
                // Handed to the caller before the engine takes the document, so p_objDocPDF can be
                // set even when the result is false; the result, not the pointer, tells whether
                // the PDF can be used.
                p_objDocPDF = documento;
                if (!objProcImp->booAsignarDocumentoPDF(documento->objDocumento, QStringLiteral("DKLIB")))
                    resultado = false;
            }))
            resultado = false;
    }
    return resultado;
}

// ---- Checks of the presentation and its reference ----------------------------------------------------

bool clsPresentacion::booValidar()
{
    // Runs three checks in order and stops at the first that fails: the declarants' NIFs (864),
    // the number of declarations (846), the number of operators (847). With TOT_DECLARANTES at 2
    // and three declarations loaded, 846 is recorded and the operators are not counted.
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Presentacion")), [&] {
            const auto presentador = Presentador();
            const QString referencia = presentador ? presentador->strReferencia : QString();
            // Sets the result before recording the error, so the check counts as failed even if
            // recording it throws.
            const auto registrar = [&](const char* codigo) {
                resultado = false;
                DKPRN_Trabajo::RegistrarError(*this, QString::fromLatin1(codigo), 0, referencia);
            };
            if (!booAgregarNifsDeclarantes()) {
                registrar("864");
                return;
            }
            DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
            const vb::CollectionPtr instancia = InstanciaPresentador();
            QVariant total = QVariant::fromValue<qint32>(0);
            objetos.RecuperarValor(kPresentadorObjeto, QStringLiteral("TOT_DECLARANTES"), total, *instancia);
            const vb::Collection& declaraciones = vb::Establecido(colDeclaraciones);
            if (total.value<qint32>() != declaraciones.Count()) {
                registrar("846");
                return;
            }
            // Back to zero so that the declarants' total cannot be taken for the operators' total.
            total = QVariant::fromValue<qint32>(0);
            objetos.RecuperarValor(kPresentadorObjeto, QStringLiteral("TOT_RELACIONES"), total, *instancia);
            int32_t operadores = 0;
            for (int i = 1; i <= declaraciones.Count(); ++i) {
                const auto declaracion = DeclaracionEn(declaraciones, i);
                // Adds up the operators of the declarations and compares them with the presenter's
                // total: 3 and 4 against a TOT_RELACIONES of 8 gives 847. A sum beyond 32 bits
                // raises the overflow error instead, which fails the check without recording 847.
                if (__builtin_add_overflow(operadores, vb::Establecido(declaracion->objOperador).lngTotalOperadores,
                                           &operadores))
                    vb::Raise(vb::errOverflow);
            }
            if (operadores != total.value<qint32>())
                registrar("847");
        }))
        resultado = false;
    return resultado;
}

// The limit holds only when an Internet filing file is requested; without F_INTERNET any number of
// records passes. 50000 records are accepted and 50001 are not.
bool clsPresentacion::booValidar_NumRegPresentacion()
{
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booValidar_NumRegPresentación")), [&] {
            if (vb::Trim(vb::Establecido(objGestorParametros).strParametro(QStringLiteral("F_INTERNET"))).isEmpty())
                return;
            if (lngNumRegDeclaracion() <= 50000)
                return;
            const auto presentador = Presentador();
            if (!presentador || !presentador->colRegistros)
                vb::Raise(91);
            resultado = false;
            // The code depends on the presenter: 886 when it has no records, 885 when it has some.
            DKPRN_Trabajo::RegistrarError(
                *this, presentador->colRegistros->Count() == 0 ? QStringLiteral("886") : QStringLiteral("885"), 0,
                strReferencia());
        }))
        resultado = false;
    return resultado;
}

// Compares each declaration with the first one. It does not stop at a difference, so each
// offending declaration gets its own entry, and one that differs in both year and period gets 866
// and 865. Years 2013, 2013 and 2012 give a single 866, with the third one's reference.
bool clsPresentacion::booValidarEjercicioPeriodoXML()
{
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("ValidarModeloEjercicioPeriodo")), [&] {
            DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
            // Not trapped on its own: a missing declarant raises through the loop to the outer
            // trap, which ends the comparison with a false result.
            const auto leer = [&](int i, int32_t& ejercicio, QString& periodo) {
                const vb::CollectionPtr instancia = InstanciaDeclarante(i);
                QVariant valor = QVariant::fromValue<qint32>(0);
                objetos.RecuperarValor(kDeclaranteObjeto, QStringLiteral("EJERCICIO"), valor, *instancia);
                ejercicio = valor.value<qint32>();
                // Changed to text before the second read, so that the year cannot be left over as
                // the period.
                valor = QString();
                objetos.RecuperarValor(kDeclaranteObjeto, QStringLiteral("PERIODO"), valor, *instancia);
                periodo = valor.toString();
            };
            const vb::Collection& declaraciones = vb::Establecido(colDeclaraciones);
            int32_t primerEjercicio = 0;
            QString primerPeriodo;
            leer(1, primerEjercicio, primerPeriodo);
            for (int i = 1; i <= declaraciones.Count(); ++i) {
                int32_t ejercicio = 0;
                QString periodo;
                leer(i, ejercicio, periodo);
                const auto declaracion = DeclaracionEn(declaraciones, i);
                // The reference is reached through the declarant's back pointer; without one the
                // error is recorded with an empty reference.
                const DKPRN_Trabajo::clsDeclaracion* propia =
                    declaracion->objDeclarante ? declaracion->objDeclarante->objDeclaracion : nullptr;
                const QString referencia = propia ? propia->strReferencia : QString();
                if (ejercicio != primerEjercicio) {
                    resultado = false;
                    DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("866"), 0, referencia);
                }
                if (vb::Trim(vb::UCase(periodo)) != primerPeriodo) {
                    resultado = false;
                    DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("865"), 0, referencia);
                }
            }
        }))
        resultado = false;
    return resultado;
}

// Empty when the presenter is missing or the read fails, since the trap keeps the error from the
// caller.
QString clsPresentacion::strReferencia()
{
    QString referencia;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Referencia")), [&] {
        QVariant valor = QString();
        vb::Establecido(objGestorObjetos)
            .RecuperarValor(kPresentadorObjeto, QStringLiteral("REFERENCIA_IMP"), valor, *InstanciaPresentador());
        referencia = valor.toString();
    });
    return referencia;
}

// ---- Barcode record, period texts, declarants --------------------------------------------------------

bool clsPresentacion::booAsignarValoresPorDefecto()
{
    // Fills the PDF349 record field group by field group. A group that fails makes the result
    // false but does not keep the following ones from being filled.
    bool resultado = true;
    const vb::ErrorHandler manejador(QStringLiteral("Asignar Valores por Defecto"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    // A new collection on each call, so values from an earlier call do not survive.
    colPDF = vb::Collection::New();
    paso([&] { DKPRN_Trabajo::booCrearObjetoColeccion(vb::Establecido(objGestorObjetos), kPDF349, *colPDF); });
    const auto asignar = [&](const char* propiedad, const QVariant& valor) {
        vb::Establecido(objGestorObjetos)
            .AsignarValor(kPDF349, QString::fromLatin1(propiedad), valor, *colPDF->ItemCollection(kPDF349));
    };
    const auto texto = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
    // Declared outside the steps because two of them use it. If BooTzk cannot be read it stays
    // false and the label falls back to "O".
    bool tzk = false;
    paso([&] {
        tzk = vb::Establecido(objGestorParametros).BooTzk();
        asignar("ORIGEN_GRABACION_PDF", texto(tzk ? "1" : "2"));
    });
    paso([&] {
        asignar("ETIQUETA",
                tzk ? QVariant(vb::Establecido(objGestorParametros).strParametro(QStringLiteral("TIPO_ORIGEN")))
                    : texto("O"));
    });
    // A blank language takes the program's own as it stands, "E" is kept, and any other value
    // becomes "C"; a definition holding "G", for instance, ends up as "C".
    paso([&] {
        QVariant idioma = QString();
        vb::Establecido(objGestorObjetos)
            .RecuperarValor(kPDF349, QStringLiteral("IDIOMA"), idioma, *colPDF->ItemCollection(kPDF349));
        QString valor = idioma.toString();
        if (vb::Trim(valor).isEmpty())
            valor = Principal().strIdioma;
        else if (vb::Trim(valor) != QLatin1String("E"))
            valor = QStringLiteral("C");
        asignar("IDIOMA", valor);
    });
    paso([&] {
        // The date as yyyymmdd, a whole number or its text as the definition holds it.
        const QDate hoy = vb::Now().date();
        // Each part lands in its own decimal places: 7 February 2013 gives 20130000 + 200 + 7 =
        // 20130207.
        const int32_t fecha = hoy.year() * 10000 + hoy.month() * 100 + hoy.day();
        asignar("FECHA_PRESENTACION",
                objGestorObjetos->strTipoMemoria(kPDF349, QStringLiteral("FECHA_PRESENTACION")) == QLatin1String("LNG")
                    ? QVariant::fromValue<qint32>(fecha)
                    : QVariant(QString::number(fecha)));
    });
    // The three fields change together. With an Internet file, the box letter "I" and the number
    // "NTERNET" read as one word when joined; without one they are "G" and "9999999".
    paso([&] {
        const bool internet =
            !vb::Trim(vb::Establecido(objGestorParametros).strParametro(QStringLiteral("F_INTERNET"))).isEmpty();
        asignar("ORIGEN_GRABACION", texto(internet ? "2" : "3"));
        asignar("LETRA_CAJA", texto(internet ? "I" : "G"));
        asignar("NUMERO_CAJA", texto(internet ? "NTERNET" : "9999999"));
    });
    paso([&] {
        // At least two digits, padded with zeros: 1 becomes "01" and 12 stays "12".
        asignar("VERSION", QStringLiteral("%1").arg(Principal().intMajor, 2, 10, QLatin1Char('0')));
        asignar("SUBVERSION", QStringLiteral("%1").arg(Principal().intMinor, 2, 10, QLatin1Char('0')));
    });
    return resultado;
}

// Turns a period code into its text in the program's language. The match is exact, so a lower-case
// or padded code counts as unknown. An error gives an empty text.
QString clsPresentacion::strLiteralPeriodo(const QString& p_strCodigoPeriodo)
{
    QString literal;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("strLiteralPeriodo")), [&] {
        // The order is tied to the message numbers, which run on from 276: "01" is 276, "12" is
        // 287, "1T" is 288, "4T" is 291 and "0A" is 292. Inserting or moving a code would shift
        // the texts of those after it.
        static const char* const kCodigos[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09",
                                               "10", "11", "12", "1T", "2T", "3T", "4T", "0A"};
        // The message used for a code that is not in the table.
        int mensaje = 293;
        for (int i = 0; i < int(std::size(kCodigos)); ++i)
            if (p_strCodigoPeriodo == QLatin1String(kCodigos[i])) {
                mensaje = 276 + i;
                break;
            }
        literal = vb::Trim(vb::Establecido(objGestorMensajes)
                               .strMensaje(QString::number(mensaje), QStringLiteral("MEN"), Principal().strIdioma));
    });
    return literal;
}

// Goes through all the declarations even after a failure, and is false if any NIF could not be
// read or added. Missing declarations or a missing object manager give false at once, without an
// error being raised.
bool clsPresentacion::booAgregarNifsDeclarantes()
{
    bool resultado = true;
    vb::Collection nifs;
    const int declaraciones = colDeclaraciones ? colDeclaraciones->Count() : 0;
    if (!colDeclaraciones || !objGestorObjetos)
        return false;
    for (int i = 1; i <= declaraciones; ++i) {
        try {
            QVariant nif = QString();
            objGestorObjetos->RecuperarValor(kDeclaranteObjeto, QStringLiteral("NIF_DECLARANTE"), nif,
                                             *InstanciaDeclarante(i));
            const QString clave = vb::Trim(vb::UCase(nif.toString()));
            // The collection is not read afterwards. The NIF is added under itself as key because
            // a VB collection refuses a repeated key, so two declarants with the same NIF,
            // whatever their case or outer spaces, end in the catch.
            nifs.Add(clave, clave);
        } catch (const std::exception&) {
            resultado = false;
        }
    }
    return resultado;
}

// ---- Helpers of the outputs ---------------------------------------------------------------------------

vb::Collection& clsPresentacion::Instancia(const vb::CollectionPtr& p_colInstancias, const QString& p_strObjeto)
{
    // The reference returned does not keep the instance alive; use it only while the outer
    // collection still holds that entry.
    const vb::CollectionPtr instancia = vb::Establecido(p_colInstancias).ItemCollection(p_strObjeto);
    if (!instancia)
        vb::Raise(13);
    return *instancia;
}

// Needs the PDF349 record, so booAsignarValoresPorDefecto has to come first. There is no trap
// here: errors go to the caller.
QString clsPresentacion::strEtiquetaPDF() const
{
    QVariant etiqueta = QString();
    vb::Establecido(objGestorObjetos)
        .RecuperarValor(kPDF349, QStringLiteral("ETIQUETA"), etiqueta, Instancia(colPDF, kPDF349));
    return etiqueta.toString();
}

// The version text is joined straight to the label, with no separator added here.
QString clsPresentacion::strVersionImpresos(const QString& p_strEtiqueta) const
{
    return p_strEtiqueta +
           DKPRN_Trabajo::FuncionesBasicas::strTextoVersion(objGestorParametros.get(), QStringLiteral("2010"));
}

// Zero counts as no postcode and gives an empty text. Otherwise the digits are padded to five:
// 1001 gives "01001" and -1001 gives "-01001", while a number with more than five digits is left
// whole.
QString clsPresentacion::strCodigoPostal(int32_t p_lngCodigo)
{
    if (p_lngCodigo == 0)
        return QString();
    // Widened to 64 bits first because the absolute value of the lowest 32-bit integer does not
    // fit in 32 bits.
    const QString digitos = QString::number(std::abs(int64_t(p_lngCodigo)));
    return (p_lngCodigo < 0 ? QStringLiteral("-") : QString()) + digitos.rightJustified(5, QLatin1Char('0'));
}

// The copy is a convenience: a failure is dropped silently and the job goes on. The source is
// opened first, so an unreadable PDF leaves the previous copy in place.
void clsPresentacion::CopiarFicheroPDF(const QString& p_strFichero)
{
    // A new file each time, created for the owner only and never through a link left in its place.
    try {
        QFile origen(win::NativePath(p_strFichero));
        if (!origen.open(QIODevice::ReadOnly))
            return;
        const QString copia = VUV_FIC::strComponerRuta(strCarpetaPrograma, QStringLiteral("TZKPDF.txt"));
        // Needed because NewOnly refuses to open a file that already exists.
        QFile::remove(copia);
        QFile destino(copia);
        if (!destino.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        // A copy that could not be written or flushed is removed, so that no partial file is left
        // under that name.
        if (destino.write(origen.readAll()) < 0 || !destino.flush())
            destino.remove();
    } catch (const std::exception&) {
    }
}

// Errors stay inside the trap, so a missing message or progress window does not interrupt the
// output that called. The bar moves before the texts are looked up and so advances even if a
// message cannot be found.
void clsPresentacion::ActualizarVentanaProgreso(const QString& p_strCodigo, int32_t p_lngIncremento,
                                                const QString& p_strCodigo2, const QString& p_strTexto)
{
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Actualizar Ventana Progreso")), [&] {
        DKPRN_GPRO::IGestorProgreso& progreso = vb::Establecido(objGestorProgreso);
        DKPRN_GMI::clsGestorMensajes& mensajes = vb::Establecido(objGestorMensajes);
        progreso.curProgreso(progreso.curProgreso() + vb::Currency::FromUnits(p_lngIncremento));
        progreso.strProcesoEnCurso(
            vb::Trim(mensajes.strMensaje(p_strCodigo, QStringLiteral("MEN"), Principal().strIdioma)));
        // Without a second code the general line is set to empty, which clears the previous one,
        // and p_strTexto is not shown.
        QString general;
        if (!p_strCodigo2.isEmpty())
            general = vb::Trim(mensajes.strMensaje(p_strCodigo2, QStringLiteral("MEN"), Principal().strIdioma)) +
                      QLatin1Char(' ') + p_strTexto;
        progreso.strProcesoGeneral(general);
    });
}

// An error raised while the page is composed gives false, the same answer as a refusal by the
// engine, so the caller has one result to test.
bool clsPresentacion::booImprimirDocumento(giix::clsProcesadorImpresion& p_objDocumento,
                                           const vb::Collection& p_colValores, const QString& p_strPagina,
                                           const QString& p_strTitulo)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Imprimir documento")), false, [&] {
        return p_objDocumento.booComponerPagina(p_colValores, p_strPagina, p_strTitulo, false, vb::Collection::New(),
                                                true);
    });
}

} // namespace DKPRN_Salida

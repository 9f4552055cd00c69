/*
 * Checks the data of a form 349 print job: the presenter, the declarant and the operator records.
 * The checks read property values out of an object's instance through strLeer, lngLeer and
 * curLeer, and report findings by code through Registrar, which stamps them with the current
 * declaration number and reference. The caller must therefore set the presentation, the object
 * manager, that number and that reference first. Bodies run inside vb::Trap, so a raised error is
 * handled there and does not reach the caller. booValidarPresentador and booValidarDeclarante
 * chain the single checks for a whole object.
 */
#include "Trabajo/clsValidaciones349.h"

#include "Comun/FCC.h"
#include "Comun/VUV_STR.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VAL7/ClsValNifIntra.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/Principal.h"
#include "Trabajo/ValoresInstancia.h"
#include "Trabajo/clsLstDescrip.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <cmath>

namespace DKPRN_Trabajo {

namespace {

// These names serve both as keys in the collections of instances and as object names for the
// object manager, so the two uses must stay the same.
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kOperador = QStringLiteral("OPERADOR");

// The instance of the object in a collection of instances keyed by object name; a missing one raises.
const vb::Collection& InstanciaValidada(const vb::Collection& p_colInstancias, const QString& p_strObjeto)
{
    const vb::CollectionPtr instancia = p_colInstancias.ItemCollection(p_strObjeto);
    // 13 is Visual Basic's type mismatch. It is raised inside the caller's Trap, which turns it
    // into a failed check.
    if (!instancia)
        vb::Raise(13);
    // The local pointer ends here, so the reference is good only while p_colInstancias goes on
    // holding the instance.
    return *instancia;
}

// Dereferences a shared object that must have been set, raising 91 (object variable not set) where
// a plain dereference would be undefined behaviour.
template <class T>
T& Requerido(const std::shared_ptr<T>& p)
{
    if (!p)
        vb::Raise(91);
    return *p;
}

// A code is in a list when the list gives a description that is not blank.
bool booEnLista(const std::shared_ptr<clsLstDescrip>& p_objLista, const QString& p_strCodigo)
{
    QString descripcion;
    // The answer can be ignored because booObtenerDescripcion empties the text first: an unknown
    // code leaves it empty and is treated like a code with a blank description.
    Requerido(p_objLista).booObtenerDescripcion(p_strCodigo, descripcion);
    return !vb::Trim(descripcion).isEmpty();
}

// An exercise passes when its decimal text is of digits alone and it is 2011 or later.
bool booEjercicioAceptado(int32_t p_lngEjercicio)
{
    // 2010 is refused and 2011 passes. The lower bound also refuses 0, the value the callers'
    // variables keep when their read failed.
    return VUV_STR::booTodoDigitos(vb::CStr(double(p_lngEjercicio))) && p_lngEjercicio >= 2011;
}

// A count of digits alone and at least 1.
bool booTotalValido(int32_t p_lngTotal)
{
    return VUV_STR::booTodoDigitos(vb::CStr(double(p_lngTotal))) && p_lngTotal >= 1;
}

} // namespace

clsValidaciones349::IPresentador::~IPresentador() = default;
clsValidaciones349::IDeclaracion::~IDeclaracion() = default;

clsValidaciones349::clsValidaciones349() = default;
clsValidaciones349::~clsValidaciones349() = default;

// ---- Shared steps ----------------------------------------------------------------------------------

DKDOC_GOBJ::clsgestorObjetos& clsValidaciones349::Gestor() const
{
    // Raises 91 until the caller has set objGestorObjetos. The property reads below come through
    // here.
    return Requerido(objGestorObjetos);
}

IPresentacion& clsValidaciones349::Presentacion() const
{
    if (!objPresentacion)
        vb::Raise(91);
    return *objPresentacion;
}

QString clsValidaciones349::strLeer(const vb::Collection& p_colInstancia, const QString& p_strObjeto,
                                    const QString& p_strPropiedad) const
{
    // p_colInstancia is the property collection of one object, not the collection of instances
    // keyed by object name; InstanciaValidada gets from the second to the first. The same holds
    // for lngLeer and curLeer.
    return ValoresInstancia::strValor(Gestor(), p_strObjeto, p_strPropiedad, p_colInstancia);
}

int32_t clsValidaciones349::lngLeer(const vb::Collection& p_colInstancia, const QString& p_strObjeto,
                                    const QString& p_strPropiedad) const
{
    return ValoresInstancia::lngValor(Gestor(), p_strObjeto, p_strPropiedad, p_colInstancia);
}

vb::Currency clsValidaciones349::curLeer(const vb::Collection& p_colInstancia, const QString& p_strObjeto,
                                         const QString& p_strPropiedad) const
{
    return ValoresInstancia::curValor(Gestor(), p_strObjeto, p_strPropiedad, p_colInstancia);
}

void clsValidaciones349::Registrar(const QString& p_strCodigo, const QString& p_strTextoAdicional, bool p_booAviso)
{
    // A finding with p_booAviso set is a warning: the checks that register one leave their answer
    // as it was. The declaration number and the reference are whatever the caller set last, so
    // stale values would attach the finding to the wrong declaration.
    RegistrarError(Presentacion(), p_strCodigo, m_intNumeroDeclaracionProceso, m_strReferencia, p_strTextoAdicional,
                   false, p_booAviso);
}

const clsValidaciones349::IPresentador& clsValidaciones349::Presentador() const
{
    // The presentation holds the presenter as a plain object, so the interface is found by a cast
    // at run time: 91 when there is none, 438 (member not supported) when the object is of another
    // kind. The reference returned relies on the presentation keeping the presenter alive.
    const vb::ObjectPtr objeto = Presentacion().objPresentador;
    if (!objeto)
        vb::Raise(91);
    const auto* presentador = dynamic_cast<const IPresentador*>(objeto.get());
    if (!presentador)
        vb::Raise(438);
    return *presentador;
}

bool clsValidaciones349::booExistePresentador() const
{
    // Counts as existing once it has taken at least one record. The declarant's checks ask this
    // before comparing against the presenter, but a presentation without any presenter object
    // raises 91 instead of answering False.
    return Presentador().lngRegistrosPresentador() > 0;
}

vb::CollectionPtr clsValidaciones349::InstanciaPresentador() const
{
    const vb::CollectionPtr valores = Presentador().colValoresPresentador();
    if (!valores)
        vb::Raise(91);
    const vb::CollectionPtr instancia = valores->ItemCollection(kPresentador);
    if (!instancia)
        vb::Raise(13);
    return instancia;
}

vb::CollectionPtr clsValidaciones349::InstanciaDeclarante() const
{
    const vb::Collection& declaraciones = *Presentacion().colDeclaraciones;
    // The declaration number is the position in the collection, which starts at 1. The number 0
    // used while the presenter is checked points to no declaration, so this method is for checks
    // made within a declaration.
    const vb::ObjectPtr objeto = vb::ToObject(declaraciones.Item(int(m_intNumeroDeclaracionProceso)));
    const auto* declaracion = dynamic_cast<const IDeclaracion*>(objeto.get());
    // 438 when there is an object of another kind, 91 when the position holds none.
    if (!declaracion)
        vb::Raise(objeto ? 438 : 91);
    const vb::CollectionPtr valores = declaracion->colValoresDeclarante();
    if (!valores)
        vb::Raise(91);
    const vb::CollectionPtr instancia = valores->ItemCollection(kDeclarante);
    if (!instancia)
        vb::Raise(13);
    return instancia;
}

// ---- Identities, obligatory data, positions and telephone ------------------------------------------

bool clsValidaciones349::booValidarDatosObligatorios(const vb::Collection& p_colObjeto, const QString& p_strObjeto)
{
    // Here p_colObjeto is the instance itself, while most of the other object checks take the
    // collection of instances. Two steps run under separate traps: an error in the first still
    // lets the postal code warning be tried.
    const vb::ErrorHandler manejador(QStringLiteral("Validar Datos Obligatorios"));
    bool resultado = true;
    if (!vb::Trap(Componente(), manejador, [&] {
            vb::Collection propiedades;
            Gestor().ObtenerListaPropiedades(p_strObjeto, propiedades);
            for (int i = 1; i <= propiedades.Count(); ++i) {
                const QString propiedad = propiedades.ItemText(i);
                // The loop goes on after a finding, so one call registers "095" for each missing
                // property, with its description in the user's language as added text.
                if (Gestor().booErrorDatoObligatorio(p_strObjeto, propiedad, p_colObjeto)) {
                    resultado = false;
                    Registrar(QStringLiteral("095"),
                              vb::Trim(Gestor().strDescripcion(p_strObjeto, propiedad, Principal().strIdioma)));
                }
            }
        }))
        resultado = false;
    if (!vb::Trap(Componente(), manejador, [&] {
            if (p_strObjeto != kDeclarante && p_strObjeto != kPresentador)
                return;
            const QString representante = strLeer(p_colObjeto, p_strObjeto,
                                                  p_strObjeto == kDeclarante ? QStringLiteral("NIF_REPRESENTANTE_ADIC")
                                                                             : QStringLiteral("NIF_REPRESENTANTE"));
            // A representative's number without a postal code (read as 0) gives warning "824" and
            // leaves resultado alone. Only the presenter and the declarant get this far.
            if (!representante.isEmpty() && lngLeer(p_colObjeto, p_strObjeto, QStringLiteral("COD_POSTAL_ADIC")) == 0)
                Registrar(QStringLiteral("824"), QString(), true);
        }))
        resultado = false;
    return resultado;
}

bool clsValidaciones349::booValidarNif(const QString& p_strNif, const QString& p_strTipoNif)
{
    bool resultado = false;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar NIF")), [&] {
        DKLIB_VAL7::clsValNIF validador;
        // The program revision goes to the validator just for types "1" and "2", and before the
        // number is given to it.
        if (p_strTipoNif == QLatin1String("1") || p_strTipoNif == QLatin1String("2"))
            validador.intAppRevision(int16_t(Principal().intRevision));
        validador.strValor(p_strNif);
        // The validator's approval is not enough: the number must also be classed as booPF or
        // booPJ, which booValidarCompararNifyNombre later relies on to choose its rules.
        const bool correcto = validador.booVal_Correcto() && (validador.booPF() || validador.booPJ());
        if (!correcto) {
            // The type selects the code of the finding and does not change the test here: "0"
            // gives "811", "1" gives "802", "2" gives "810" and "3" gives "812". Other types, such
            // as the "4" used for NIF_REPRESENTANTE_L, keep "808".
            QString codigo = QStringLiteral("808");
            if (p_strTipoNif == QLatin1String("0"))
                codigo = QStringLiteral("811");
            else if (p_strTipoNif == QLatin1String("1"))
                codigo = QStringLiteral("802");
            else if (p_strTipoNif == QLatin1String("2"))
                codigo = QStringLiteral("810");
            else if (p_strTipoNif == QLatin1String("3"))
                codigo = QStringLiteral("812");
            Registrar(codigo, QStringLiteral(": ") + validador.strValor());
        }
        // Assigned last, so an error raised anywhere above leaves the answer False.
        resultado = correcto;
    });
    return resultado;
}

// Counts the stretches between blanks and commas by noting each change from separator to text.
// Separators in a row count once, so "AB CD, EF" gives 3, and an empty text gives 0. The count
// stops at INT16_MAX instead of overflowing.
int16_t clsValidaciones349::intObtenerNumeroPalabras(const QString& p_strTexto)
{
    int16_t palabras = 0;
    bool enPalabra = false;
    for (const QChar c : p_strTexto) {
        const bool separador = c == QLatin1Char(' ') || c == QLatin1Char(',');
        if (!separador && !enPalabra && palabras < INT16_MAX)
            ++palabras;
        enPalabra = !separador;
    }
    return palabras;
}

bool clsValidaciones349::booValidarCompararNifyNombre(const QString& p_strObjeto, const vb::Collection& p_colValores)
{
    bool resultado = true;
    // The rules run in order and the body returns at the first one broken, so a call registers at
    // most one finding. Later rules may thus assume that the numbers which are filled in have
    // passed booValidarNif.
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Nif y Nombres")), [&] {
            const bool presentador = p_strObjeto == kPresentador;
            const bool declarante = p_strObjeto == kDeclarante;
            const vb::Collection& instancia = InstanciaValidada(p_colValores, p_strObjeto);
            // The same data have different property names in the presenter and the declarant; the
            // choices below pick the name, and this helper reads it from the right instance.
            const auto leer = [&](const char* propiedad) {
                return strLeer(instancia, p_strObjeto, QString::fromLatin1(propiedad));
            };
            const QString nombre = leer(presentador ? "NOMBRE_PRESENTADOR" : "NOMBRE_DECLARANTE");
            const QString nif = vb::Trim(leer(presentador ? "NIF_PRESENTADOR" : "NIF_DECLARANTE"));
            const QString nifRepetido = vb::Trim(leer(presentador ? "NIF_PRESENTADOR_ADIC" : "NIF_DECLARANTE_ADIC"));
            const QString nifRepresentante = leer(presentador ? "NIF_REPRESENTANTE" : "NIF_REPRESENTANTE_ADIC");
            const QString nifLegal = declarante ? leer("NIF_REPRESENTANTE_L") : QString();
            const QString tipo = presentador ? QStringLiteral("0") : QStringLiteral("1");
            // Added text for the findings that set the declarant's number against
            // NIF_REPRESENTANTE_L: both numbers, joined by two dots.
            const QString numerosUnidos = QStringLiteral(": ") + nif + QStringLiteral("..") + nifLegal;

            // Blank numbers are passed over here and in the three tests below. Their absence is
            // not judged by this method, except where the two copies of the number differ.
            if (!nifRepetido.isEmpty() && !booValidarNif(nifRepetido, tipo)) {
                resultado = false;
                return;
            }
            if (!nif.isEmpty() && !booValidarNif(nif, tipo)) {
                resultado = false;
                return;
            }
            if (!vb::Trim(nifRepresentante).isEmpty() && !booValidarNif(nifRepresentante, QStringLiteral("3"))) {
                resultado = false;
                return;
            }
            if (declarante && !vb::Trim(nifLegal).isEmpty() && !booValidarNif(nifLegal, QStringLiteral("4"))) {
                resultado = false;
                return;
            }
            // Both sides were trimmed when read, so surrounding blanks do not matter. One copy
            // filled and the other blank is a difference and is registered too.
            if (nifRepetido != nif) {
                resultado = false;
                Registrar(presentador ? QStringLiteral("851") : QStringLiteral("820"));
                return;
            }
            // The declarant may not appear as its own NIF_REPRESENTANTE_L. Both must be filled,
            // otherwise two blanks would count as equal.
            if (declarante && !nif.isEmpty() && !vb::Trim(nifLegal).isEmpty() && nif == vb::Trim(nifLegal)) {
                resultado = false;
                Registrar(QStringLiteral("815"), numerosUnidos);
                return;
            }
            DKLIB_VAL7::clsValNIF validador;
            if (declarante)
                validador.intAppRevision(int16_t(Principal().intRevision));
            validador.strValor(nif);
            // The kind of number decides the rule for the name. A name of two words, such as "AB
            // CD", passes when one of the three foreigner tests holds and registers "012"
            // otherwise; a single word gives "013" for the foreigner.
            if (validador.booPF()) {
                const int16_t palabras = intObtenerNumeroPalabras(nombre);
                const bool extranjero = validador.booPFExtranjeroConNie() ||
                                        validador.booPFExtranjeroConNieNoResidente() ||
                                        validador.booPFExtranjeroSinNie();
                if (extranjero && palabras < 2) {
                    resultado = false;
                    Registrar(QStringLiteral("013"));
                } else if (!extranjero && palabras < 3) {
                    resultado = false;
                    Registrar(QStringLiteral("012"));
                }
            } else if (declarante && !vb::Trim(nifLegal).isEmpty()) {
                // A booPJ number may not come with NIF_REPRESENTANTE_L. Since a filled number had
                // to be booPF or booPJ to get here, the other branch serves a blank declarant
                // number, whose representative must then be booPF.
                if (validador.booPJ()) {
                    resultado = false;
                    Registrar(QStringLiteral("816"), numerosUnidos);
                } else {
                    DKLIB_VAL7::clsValNIF legal;
                    legal.strValor(nifLegal);
                    if (!legal.booPF()) {
                        resultado = false;
                        Registrar(QStringLiteral("814"), numerosUnidos);
                    }
                }
            }
        }))
        resultado = false;
    return resultado;
}

bool clsValidaciones349::booValidarCargos(const QString& p_strObjeto, const vb::Collection& p_colValores)
{
    // The findings are warnings, so the answer is False only when an error was raised. Which field
    // is expected depends on the representative's number: filled asks for CARGO_ADIC, empty asks
    // for CARGO_EMPLEO.
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Cargos")), [&] {
        const bool declarante = p_strObjeto == kDeclarante;
        const vb::Collection& instancia = InstanciaValidada(p_colValores, p_strObjeto);
        const QString representante =
            strLeer(instancia, p_strObjeto,
                    declarante ? QStringLiteral("NIF_REPRESENTANTE_ADIC") : QStringLiteral("NIF_REPRESENTANTE"));
        const QString cargo = strLeer(instancia, p_strObjeto, QStringLiteral("CARGO_ADIC"));
        const QString cargoEmpleo = strLeer(instancia, p_strObjeto, QStringLiteral("CARGO_EMPLEO"));
        if (!representante.isEmpty()) {
            if (cargo.isEmpty())
                Registrar(declarante ? QStringLiteral("819") : QStringLiteral("822"), QString(), true);
        } else if (cargoEmpleo.isEmpty()) {
            Registrar(declarante ? QStringLiteral("818") : QStringLiteral("821"), QString(), true);
        }
    });
}

bool clsValidaciones349::booValidarTelefono(const QString& p_strObjeto, const vb::Collection& p_colValores)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Telefono Numerico")), [&] {
        const int32_t telefono =
            lngLeer(InstanciaValidada(p_colValores, p_strObjeto), p_strObjeto, QStringLiteral("TELF_RELACION"));
        // The number is turned back into text to test its digits, so a negative value is what gets
        // caught here. It is a warning: the answer turns False only on a raised error.
        if (!VUV_STR::booTodoDigitos(vb::CStr(double(telefono))))
            Registrar(QStringLiteral("849"), QString(), true);
    });
}

// ---- Model, exercise, period and marks -------------------------------------------------------------

bool clsValidaciones349::booValidarModeloEjercicio(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Modelo y Ejercicio"));
    bool resultado = true;
    // Each step has its own trap, so an error in one marks the result False and the following
    // steps still run. One call can therefore register several findings.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    // The zeros stand when the reads fail. The later steps then register "005" and "004" on top of
    // the error already handled.
    int32_t modelo = 0;
    int32_t ejercicio = 0;
    int32_t ejercicioDeclarante = 0;
    paso([&] {
        const vb::Collection& instancia = InstanciaValidada(p_colDatos, p_strObjeto);
        modelo = lngLeer(instancia, p_strObjeto, QStringLiteral("MODELO"));
        ejercicio = lngLeer(instancia, p_strObjeto, QStringLiteral("EJERCICIO"));
    });
    // Reads the declarant of the declaration in process, so its number must be set and its
    // DECLARANTE instance must exist in the presentation.
    paso([&] { ejercicioDeclarante = lngLeer(*InstanciaDeclarante(), kDeclarante, QStringLiteral("EJERCICIO")); });
    paso([&] {
        if (modelo != 349) {
            resultado = false;
            Registrar(QStringLiteral("005"));
        }
    });
    paso([&] {
        if (!booEjercicioAceptado(ejercicio)) {
            resultado = false;
            Registrar(QStringLiteral("004"));
        }
    });
    paso([&] {
        // The record must carry its declarant's exercise: 2023 under a declarant of 2024 registers
        // "856", although both years are acceptable by themselves.
        if (ejercicio != ejercicioDeclarante) {
            resultado = false;
            Registrar(QStringLiteral("856"));
        }
    });
    return resultado;
}

bool clsValidaciones349::booValidarCompararModelosEjercicios(const QString& p_strObjeto,
                                                             const vb::Collection& p_colValores)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar y comparar modelos y ejercicios"));
    bool resultado = true;
    // As in booValidarModeloEjercicio, separate traps let the comparisons go on after an error in
    // one of them.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    // Registers the code and marks the result False together, so that a finding cannot be
    // registered with the answer left True.
    const auto falla = [&](const char* codigo) {
        resultado = false;
        Registrar(QString::fromLatin1(codigo));
    };
    const bool presentador = p_strObjeto == kPresentador;
    const bool declarante = p_strObjeto == kDeclarante;
    int32_t modelo = 0;
    int32_t modeloRepetido = 0;
    int32_t ejercicio = 0;
    int32_t ejercicioRepetido = 0; // the presenter's
    QString strEjercicioRepetido;  // the declarant's
    paso([&] {
        const vb::Collection& instancia = InstanciaValidada(p_colValores, p_strObjeto);
        modelo = lngLeer(instancia, p_strObjeto, QStringLiteral("MODELO"));
        modeloRepetido = lngLeer(instancia, p_strObjeto, QStringLiteral("MODELO_ADIC"));
        ejercicio = lngLeer(instancia, p_strObjeto, QStringLiteral("EJERCICIO"));
        // The repeated exercise is read as text for the declarant and as a number otherwise. The
        // unused variable keeps its empty or zero value, so the tests below must look at the kind
        // of object before comparing.
        if (declarante)
            strEjercicioRepetido = strLeer(instancia, p_strObjeto, QStringLiteral("EJERCICIO_ADIC"));
        else
            ejercicioRepetido = lngLeer(instancia, p_strObjeto, QStringLiteral("EJERCICIO_ADIC"));
    });
    // The declarant's repeated exercise is a text: its leading number.
    const double valorRepetido = vb::Val(strEjercicioRepetido);
    paso([&] {
        // Both copies of the form number must be 349; one wrong copy is enough for "005", which is
        // registered once even if both are wrong.
        if (modelo != 349 || modeloRepetido != 349)
            falla("005");
    });
    paso([&] {
        // The declarant's text needs its own digit test because Val takes just the leading number:
        // "2024A" would give 2024 and pass the comparison with 2011.
        if (presentador && (!booEjercicioAceptado(ejercicio) || !booEjercicioAceptado(ejercicioRepetido)))
            falla("004");
        else if (declarante && (!booEjercicioAceptado(ejercicio) || !VUV_STR::booTodoDigitos(strEjercicioRepetido) ||
                                valorRepetido < 2011))
            falla("004");
    });
    paso([&] {
        // Compared as doubles for the declarant, since Val gives a double; whole years are held
        // exactly, so equality is reliable.
        if ((presentador && ejercicio != ejercicioRepetido) || (declarante && valorRepetido != double(ejercicio)))
            falla("850");
    });
    paso([&] {
        // Comparing with the presenter makes sense only if its records were loaded. Without them
        // the step ends and the declarant is judged by its own two copies.
        if (!declarante || !booExistePresentador())
            return;
        const int32_t ejercicioPresentador =
            lngLeer(*InstanciaPresentador(), kPresentador, QStringLiteral("EJERCICIO"));
        // Both copies are compared with the presenter's exercise, the repeated one after
        // conversion from its file text. Either difference gives a single "852".
        if (FCC::lngFIC_MEM(strEjercicioRepetido) != ejercicioPresentador || ejercicio != ejercicioPresentador)
            falla("852");
    });
    return resultado;
}

bool clsValidaciones349::booValidarCodPeriodoNoMensual(const QString& p_strCodPeriodo)
{
    // The third argument is the answer when the body raises, for instance because the list was not
    // set. The code is trimmed before the search because blanks count in the list's keys.
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Codigo Periodo no mensual")), false,
                    [&] { return booEnLista(Presentacion().objListaPeriodosNoMensual, vb::Trim(p_strCodPeriodo)); });
}

bool clsValidaciones349::booValidarCodPeriodo(const QString& p_strCodPeriodo)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Codigo Periodo")), false,
                    [&] { return booEnLista(Presentacion().objListaPeriodos, vb::Trim(p_strCodPeriodo)); });
}

int16_t clsValidaciones349::intMesFinPeriodo(const QString& p_strCodPeriodo)
{
    int16_t mes = 0;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("intMesFinPeriodo")), [&] {
        // The answer of booObtenerMesFin is ignored: it sets the month to 0 when the code is
        // unknown or has no numeric MESFIN. A raised error also gives 0, so callers must take 0 as
        // "no month".
        int16_t encontrado = 0;
        Requerido(Presentacion().objListaPeriodos).booObtenerMesFin(vb::Trim(p_strCodPeriodo), encontrado);
        mes = encontrado;
    });
    return mes;
}

bool clsValidaciones349::booValidarPeriodo(const QString& p_strObjeto, const vb::Collection& p_colValores)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Periodo correcto"));
    bool resultado = true;
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    const auto falla = [&](const char* codigo) {
        resultado = false;
        Registrar(QString::fromLatin1(codigo));
    };
    const bool declarante = p_strObjeto == kDeclarante;
    QString periodo;
    paso([&] {
        // Kept outside the step because the two later steps compare it. If this read fails it
        // stays empty and those comparisons run against an empty text.
        periodo = strLeer(InstanciaValidada(p_colValores, p_strObjeto), p_strObjeto, QStringLiteral("PERIODO"));
        if (!booValidarCodPeriodo(periodo))
            falla("006");
    });
    // The presenter has just this one code to check; the repeated period and the change mark
    // belong to the declarant.
    if (!declarante)
        return resultado;
    QString periodoRepetido;
    paso([&] {
        const vb::Collection& instancia = InstanciaValidada(p_colValores, p_strObjeto);
        periodoRepetido = strLeer(instancia, p_strObjeto, QStringLiteral("PERIODO_ADIC"));
        const QString cambio = strLeer(instancia, p_strObjeto, QStringLiteral("CAMBIO_PERIODO"));
        if (!booValidarCodPeriodo(periodoRepetido))
            falla("006");
        // The mark "X" in CAMBIO_PERIODO is accepted only with a monthly code for the second month
        // of a quarter. With "05" it passes, with "06" it registers "009", and with a code from
        // the non-monthly list "008". A code in neither list is treated as monthly here, so it can
        // add "009" to its "006".
        const bool noMensual = booValidarCodPeriodoNoMensual(periodo);
        if (noMensual && cambio == QLatin1String("X"))
            falla("008");
        if (!noMensual && cambio == QLatin1String("X") && periodo != QLatin1String("02") &&
            periodo != QLatin1String("05") && periodo != QLatin1String("08") && periodo != QLatin1String("11"))
            falla("009");
    });
    paso([&] {
        // Without presenter records the declarant's two codes need only agree with each other
        // ("877"). With them, both must equal the presenter's, and one "854" covers either
        // difference.
        if (!booExistePresentador()) {
            if (periodoRepetido != periodo)
                falla("877");
        } else {
            const QString periodoPresentador =
                strLeer(*InstanciaPresentador(), kPresentador, QStringLiteral("PERIODO"));
            if (periodoPresentador != periodo || periodoPresentador != periodoRepetido)
                falla("854");
        }
    });
    return resultado;
}

bool clsValidaciones349::booValidarMarcas(const vb::Collection& p_colValores)
{
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar declaracion sustitutiva")), [&] {
            const vb::Collection& instancia = InstanciaValidada(p_colValores, kDeclarante);
            const QString sustitutiva = vb::Trim(strLeer(instancia, kDeclarante, QStringLiteral("DECL_SUSTITUTIVA")));
            const QString cambio = vb::Trim(strLeer(instancia, kDeclarante, QStringLiteral("CAMBIO_PERIODO")));
            // A blank mark is accepted, and so is a lower-case letter. The two marks are tested
            // independently, so one call can register both "837" and "845".
            if (!sustitutiva.isEmpty() && vb::UCase(sustitutiva) != QLatin1String("S")) {
                resultado = false;
                Registrar(QStringLiteral("837"));
            }
            if (!cambio.isEmpty() && vb::UCase(cambio) != QLatin1String("X")) {
                resultado = false;
                Registrar(QStringLiteral("845"));
            }
        }))
        resultado = false;
    return resultado;
}

// ---- Operations, keys, countries and amounts -------------------------------------------------------

bool clsValidaciones349::booFormatearImportes(vb::Collection& p_colDeclaracion)
{
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Importes del Operador")), [&] {
        const vb::CollectionPtr instancia = p_colDeclaracion.ItemCollection(kOperador);
        if (!instancia)
            vb::Raise(13);
        // The record type decides which base is converted: type "2" has BASE_IMPONIBLE, any other
        // type RECT_BASE_IMPONIBLE. The other property is left as it is.
        const QString propiedad = strLeer(*instancia, kOperador, QStringLiteral("TIPO_REG")) == QLatin1String("2")
                                      ? QStringLiteral("BASE_IMPONIBLE")
                                      : QStringLiteral("RECT_BASE_IMPONIBLE");
        // The stored base counts hundredths, so 12345 becomes 123.45. The value is replaced in the
        // instance itself: a second call on the same record would divide it again.
        const vb::Currency base = curLeer(*instancia, kOperador, propiedad) / 100;
        Gestor().AsignarValor(kOperador, propiedad, QVariant::fromValue(base), *instancia);
    });
    // The answer is True even after an error, which the Trap has handled; callers cannot use it to
    // learn whether the base was converted.
    return true;
}

bool clsValidaciones349::booValidarClave(const vb::Collection& p_colValores)
{
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar clave Operación/Rectificación")), [&] {
            const QString clave =
                strLeer(InstanciaValidada(p_colValores, kOperador), kOperador, QStringLiteral("CLAVE_OP"));
            // The key is trimmed for the search, while the finding shows it as it was read.
            if (!booEnLista(Presentacion().objListaClavesOp, vb::Trim(clave))) {
                resultado = false;
                Registrar(QStringLiteral("859"), clave);
            }
        }))
        resultado = false;
    return resultado;
}

bool clsValidaciones349::booValidarTopesImportes(const QString& p_strObjeto, const vb::Collection& p_colMAO,
                                                 const QString& p_strTipoRegistro)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Topes Importes"));
    bool resultado = true;
    vb::Collection propiedades;
    // If the list cannot be obtained the result is already False, and the loop goes through
    // whatever properties were collected.
    if (!vb::Trap(Componente(), manejador, [&] { Gestor().ObtenerListaPropiedades(p_strObjeto, propiedades); }))
        resultado = false;
    for (int i = 1; i <= propiedades.Count(); ++i) {
        const QString propiedad = propiedades.ItemText(i);
        // One trap per property: an amount that cannot be converted makes the result False without
        // keeping the remaining amounts from being checked.
        if (!vb::Trap(Componente(), manejador, [&] {
                const QString tipoDato = Gestor().strTipoDato(p_strObjeto, propiedad);
                const QString tag = Gestor().strTag(p_strObjeto, propiedad);
                // Only amounts present in the record and tagged with its type are checked. The
                // presence test also protects the later read of p_colMAO, which dereferences the
                // object's collection without testing it.
                if (!booExisteValorMAO(p_strObjeto, propiedad, p_colMAO) || tipoDato != QLatin1String("IMPORTE") ||
                    tag != p_strTipoRegistro)
                    return;
                const QString descripcion = Gestor().strDescripcion(p_strObjeto, propiedad, Principal().strIdioma);
                // n digits, the last two hundredths: n - 2 nines and .99.
                const int32_t cifras = std::max<int32_t>(Gestor().lngNumero(p_strObjeto, propiedad), 2);
                vb::Currency tope = vb::Currency::Max();
                // Fourteen whole digits still fit in the scaled 64-bit value of a Currency;
                // fifteen nines times 10000 would overflow it. Wider fields take the largest
                // Currency as their limit, which no amount can exceed.
                if (cifras - 2 <= 14) {
                    int64_t enteros = 1;
                    for (int32_t k = 0; k < cifras - 2; ++k)
                        enteros *= 10;
                    // The raw value counts ten-thousandths, so .99 is 9900. For 5 digits enteros
                    // is 1000 and the raw limit is 999 * 10000 + 9900 = 9999900, that is 999.99.
                    tope = vb::Currency::FromRaw((enteros - 1) * vb::Currency::kScale + 9900);
                }
                const QString texto = p_colMAO.ItemCollection(p_strObjeto)->ItemText(propiedad);
                // The conversion reads the text with two decimals and gives no value when it
                // cannot. That case is raised as 13, so an unreadable amount fails the check
                // instead of passing as zero.
                const std::optional<vb::Currency> importe = FCC::curFIC_MEM(strConvertirValorFIC(tipoDato, texto), 2);
                if (!importe)
                    vb::Raise(13);
                // The limit applies to the size of the amount, so a negative one is compared
                // without its sign.
                const vb::Currency absoluto = *importe < vb::Currency() ? -*importe : *importe;
                if (absoluto > tope) {
                    resultado = false;
                    Registrar(QStringLiteral("862"), QStringLiteral(": ") + descripcion);
                }
            }))
            resultado = false;
    }
    return resultado;
}

bool clsValidaciones349::booValidarCodPaisEjercPeriodo(int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                                       const vb::Collection& p_colValores)
{
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booValidarCodPaisEjercPeriodo")), [&] {
            const QString pais =
                strLeer(InstanciaValidada(p_colValores, kOperador), kOperador, QStringLiteral("NIF_OPERADOR_PAIS"));
            // The countries that joined the Union in 2004. "PL" is refused for 2003 and for "1T"
            // of 2004 and accepted for "2T" of 2004; "BG" and "RO" start in 2007, and "HR" in 2013
            // for periods that booSegundoSemestre accepts. Other codes pass here, because
            // booValidarPaisIntracomunitario is what tests whether the country is in the list. A
            // new member country needs a branch here as well as its row in that list.
            static const QStringList adhesion2004 = {"CY", "SI", "EE", "HU", "LV", "LT", "MT", "PL", "CZ", "SK"};
            bool error = false;
            if (adhesion2004.contains(pais))
                error = p_lngEjercicio < 2004 || (p_lngEjercicio == 2004 && p_strCodPeriodo == QLatin1String("1T"));
            else if (pais == QLatin1String("BG") || pais == QLatin1String("RO"))
                error = p_lngEjercicio < 2007;
            else if (pais == QLatin1String("HR"))
                error = p_lngEjercicio < 2013 || (p_lngEjercicio == 2013 && !booSegundoSemestre(p_strCodPeriodo));
            if (error) {
                resultado = false;
                Registrar(QStringLiteral("873"), QStringLiteral(": ") + pais);
            }
        }))
        resultado = false;
    return resultado;
}

bool clsValidaciones349::booValidarPaisIntracomunitario(const QString& p_strCodPais)
{
    // An error, such as a list that was not set, answers False, which
    // booValidarNifIntracomunitario then registers as "858".
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar País Intracomunitario")), false,
                    [&] { return booEnLista(Presentacion().objListaIntraComunitario, p_strCodPais); });
}

bool clsValidaciones349::booValidarNifIntracomunitario(const vb::Collection& p_colValores)
{
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar nif intracomunitario")), [&] {
            const vb::Collection& instancia = InstanciaValidada(p_colValores, kOperador);
            const QString pais = strLeer(instancia, kOperador, QStringLiteral("NIF_OPERADOR_PAIS"));
            const QString numero = strLeer(instancia, kOperador, QStringLiteral("NIF_OPERADOR_NUM"));
            // The country comes first because the validator below is given it along with the
            // number. Each failed test returns, so a record gets at most one of "858", "867" and
            // "857".
            if (!booValidarPaisIntracomunitario(pais)) {
                resultado = false;
                Registrar(QStringLiteral("858"));
                return;
            }
            // The number must begin in the first position of its field. A leading blank has its
            // own code and is caught before the validator sees the number.
            if (numero.startsWith(QLatin1Char(' '))) {
                resultado = false;
                Registrar(QStringLiteral("867"));
                return;
            }
            DKLIB_VAL7::ClsValNifIntra validador;
            validador.strCodPais(pais);
            validador.strNifIntraComunitario(numero);
            if (!validador.booValidarNifIntracomunitario()) {
                resultado = false;
                Registrar(QStringLiteral("857"), QStringLiteral(": ") + pais + QLatin1Char(' ') + numero);
            }
        }))
        resultado = false;
    return resultado;
}

// ---- A whole presenter or declarant ----------------------------------------------------------------

bool clsValidaciones349::booValidarPresentador(const vb::Collection& p_colValores)
{
    bool resultado = true;
    // The &= operator does not short-circuit, so all five checks run and the user gets their
    // findings together. Rewriting these lines with && would hide those after the first failure.
    resultado &= booValidarCompararModelosEjercicios(kPresentador, p_colValores);
    resultado &= booValidarCompararNifyNombre(kPresentador, p_colValores);
    resultado &= booValidarPeriodo(kPresentador, p_colValores);
    resultado &= booValidarTelefono(kPresentador, p_colValores);
    resultado &= booValidarCargos(kPresentador, p_colValores);
    // The totals are looked at only when the checks above passed.
    if (!resultado)
        return false;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Presentador")), [&] {
        const vb::Collection& instancia = InstanciaValidada(p_colValores, kPresentador);
        const int32_t declarantes = lngLeer(instancia, kPresentador, QStringLiteral("TOT_DECLARANTES"));
        const int32_t relaciones = lngLeer(instancia, kPresentador, QStringLiteral("TOT_RELACIONES"));
        // Here 1 is enough for either total, while clsPresentador asks for at least 2 declarants
        // before it calls this method. The two totals are tested separately, so both "800" and
        // "801" can appear.
        if (!booTotalValido(declarantes)) {
            resultado = false;
            Registrar(QStringLiteral("800"));
        }
        if (!booTotalValido(relaciones)) {
            resultado = false;
            Registrar(QStringLiteral("801"));
        }
    });
    return resultado;
}

bool clsValidaciones349::booValidarDeclarante(const vb::Collection& p_colValores)
{
    bool resultado = true;
    // Kept in its own variable because the period check depends on this result alone and not on
    // what the NIF and name check adds to resultado.
    const bool modelosEjercicios = booValidarCompararModelosEjercicios(kDeclarante, p_colValores);
    resultado &= modelosEjercicios;
    resultado &= booValidarCompararNifyNombre(kDeclarante, p_colValores);
    // With a wrong form or exercise the period is not examined. The overall answer is already
    // False, so only the period's own findings are left out.
    if (modelosEjercicios)
        resultado &= booValidarPeriodo(kDeclarante, p_colValores);
    resultado &= booValidarMarcas(p_colValores);
    resultado &= booValidarTelefono(kDeclarante, p_colValores);
    resultado &= booValidarCargos(kDeclarante, p_colValores);
    // The consistency of the totals is judged only for a declarant without earlier failures;
    // warnings do not count as such.
    if (!resultado)
        return false;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Declarante")), [&] {
        const vb::Collection& instancia = InstanciaValidada(p_colValores, kDeclarante);
        const vb::Currency importeOperaciones = curLeer(instancia, kDeclarante, QStringLiteral("IMPORTE_OPER_INTRA"));
        const int32_t operaciones = lngLeer(instancia, kDeclarante, QStringLiteral("NUM_OPER_INTRA"));
        const vb::Currency importeRectificaciones =
            curLeer(instancia, kDeclarante, QStringLiteral("IMPORTE_RECTIFICACIONES"));
        const int32_t rectificaciones = lngLeer(instancia, kDeclarante, QStringLiteral("NUM_OPER_INTRA_REC"));
        // Amount and number of operations must be both zero or both nonzero: 150.00 with 0
        // operations registers "855", and so does 0 with 3 operations.
        if ((importeOperaciones == vb::Currency()) != (operaciones == 0)) {
            resultado = false;
            Registrar(QStringLiteral("855"));
        }
        // The rule for rectifications goes one way: an amount needs at least one record, but
        // records whose amounts sum to zero are accepted. It uses the same code, so "855" can be
        // registered twice.
        if (importeRectificaciones != vb::Currency() && rectificaciones == 0) {
            resultado = false;
            Registrar(QStringLiteral("855"));
        }
    });
    return resultado;
}

} // namespace DKPRN_Trabajo

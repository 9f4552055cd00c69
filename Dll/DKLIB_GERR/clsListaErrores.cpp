/*
 * Collects error records, ranks them and reports them. booAgregarError normalises the texts,
 * checks them against the catalogue, builds the record, applies the limits and appends it to
 * colErrores. The reading methods walk that collection, and GestionMensaje uses the presence tests
 * and the ranking of objPrimerObjeto to decide what to show. The counters by severity change in
 * booAgregarError and booQuitarError only, so they do not follow edits made directly to
 * colErrores. The list's own catalogue decides severity and rank, while the texts and listings
 * mostly use a catalogue passed by the caller.
 */
#include "DKLIB_GERR/clsListaErrores.h"

#include "DKLIB_GERR/Library.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <optional>
#include <utility>

namespace DKLIB_GERR {

namespace {

// The order that puts a generic field after every real field of its object.
constexpr int32_t kOrdenCampoGenerico = 99999999;

// Turns an item of the collection back into a record. Callers use the result without testing it,
// so they depend on ObjetoNoEstablecido not returning when the item holds no record.
std::shared_ptr<clsRegError> RegistroDe(const QVariant& v)
{
    std::shared_ptr<clsRegError> registro = vb::ToObjectAs<clsRegError>(v);
    if (!registro)
        ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
    return registro;
}

// Guards each walk of the list, because colErrores is a public pointer that a caller can set to
// null. The result is a reference into the collection, so the pointer must keep it alive while it
// is used.
const vb::Collection& ListaDe(const vb::CollectionPtr& col)
{
    if (!col)
        ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
    return *col;
}

// The ranking by field needs a name from each record it compares, so a record without its field
// object is an error here and not a blank name.
QString NombreCampo(const clsRegError& r)
{
    if (!r.objCampo)
        ObjetoNoEstablecido(QStringLiteral("clsRegError"));
    return r.objCampo->strNombre;
}

// The record of the list with the lowest order (the first of equals). orden gives a record's order,
// or nothing for a record that does not take part.
template <class FnOrden>
std::shared_ptr<clsRegError> ConMenorOrden(const vb::CollectionPtr& col, FnOrden orden)
{
    // An empty elegido marks that nothing has been chosen yet, so the starting 0 in menor is never
    // compared with an order. This lets negative or very high orders win when they come first.
    std::shared_ptr<clsRegError> elegido;
    int32_t menor = 0;
    for (const QVariant& v : ListaDe(col)) {
        std::shared_ptr<clsRegError> r = RegistroDe(v);
        const std::optional<int32_t> o = orden(*r);
        // The strict comparison keeps the earlier record on a tie. With orders 30, 10, none and
        // 10, the first record is taken, the second replaces it, the third is passed over and the
        // fourth does not displace the second.
        if (o && (!elegido || *o < menor)) {
            elegido = std::move(r);
            menor = *o;
        }
    }
    return elegido;
}

} // namespace

clsListaErrores::clsListaErrores() : objGestorErrores(clsGestorErrores::New()) {}

clsListaErrores::clsListaErrores(std::shared_ptr<clsGestorErrores> p_objGestorErrores)
    : objGestorErrores(std::move(p_objGestorErrores))
{
}

clsListaErrores::~clsListaErrores() = default;

// Methods that cannot work without a catalogue reach it through here, since objGestorErrores is
// public and may be empty. The reference is good only while that pointer still holds the same
// catalogue.
const clsGestorErrores& clsListaErrores::Gestor() const
{
    if (!objGestorErrores)
        ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
    return *objGestorErrores;
}

std::shared_ptr<clsRegError> clsListaErrores::Registro(int p_lngPosicion) const
{
    return RegistroDe(ListaDe(colErrores).Item(p_lngPosicion));
}

bool clsListaErrores::booDemasiados_Avisos() const
{
    // The flag stays raised once a warning has been dropped, also after booQuitarError makes room.
    // A limit below 1 only hides it: setting a positive limit again brings it back.
    return lngNumMax_Avisos < 1 ? false : m_booDemasiadosAvisos;
}

bool clsListaErrores::booDemasiados_ErroresGraves() const
{
    return lngNumMax_Errores < 1 ? false : m_booDemasiadosGraves;
}

// ---- Registration -----------------------------------------------------------------------------

bool clsListaErrores::booExisteError(int32_t p_lngCodigo)
{
    // A trapped failure gives false, so booAgregarError refuses the registration in the same way
    // as for a code that is not in the catalogue.
    return vb::Trap(Componente(), QStringLiteral("Existe Error"), false,
                    [&] { return Gestor().objDefError(p_lngCodigo) != nullptr; });
}

bool clsListaErrores::booExisteObjeto(QString& p_strObjeto)
{
    return vb::Trap(Componente(), QStringLiteral("Existe Objeto"), false,
                    [&] { return Gestor().objDefObjeto(p_strObjeto) != nullptr; });
}

bool clsListaErrores::booExisteCampo(QString& p_strObjeto, QString& p_strCampo)
{
    return vb::Trap(Componente(), QStringLiteral("Existe Campo"), false,
                    [&] { return Gestor().objDefCampo(p_strObjeto, p_strCampo) != nullptr; });
}

bool clsListaErrores::booEsCampoGenerico(const QString& p_strCampo) const
{
    // There is no trap at this level; an unset catalogue raises its error into the trap of the
    // calling method.
    return Gestor().booCampoGenerico(p_strCampo);
}

std::shared_ptr<clsCampoRegError> clsListaErrores::objCrearCampoRegError(const QString& p_strCampo, int32_t p_lngNdx,
                                                                         const QString& p_strValor)
{
    // Gives null when the trap catches a failure, which is why objCrearRegError tests both of the
    // fields it asks for.
    return vb::Trap(Componente(), QStringLiteral("Crear Objeto CampoRegError"), nullptr, [&] {
        auto campo = std::make_shared<clsCampoRegError>();
        // Name and value are normalised here as well, so a field object has trimmed upper-case
        // texts even if its caller did not prepare them.
        campo->strNombre = vb::Trim(vb::UCase(p_strCampo));
        campo->lngNdx = p_lngNdx;
        campo->strValor = vb::Trim(vb::UCase(p_strValor));
        return campo;
    });
}

std::shared_ptr<clsRegError> clsListaErrores::objCrearRegError(int32_t p_lngCodigo, const QString& p_strObjeto,
                                                               int32_t p_lngObjetoNdx, const QString& p_strCampo,
                                                               const OpcionesError& p_opciones)
{
    // The lambda names its return type because its exits give both a record and a plain nullptr. A
    // null result means that no usable record exists and that nothing may be added to the list.
    return vb::Trap(
        Componente(), QStringLiteral("Crear Objeto RegError"), nullptr, [&]() -> std::shared_ptr<clsRegError> {
            auto registro = std::make_shared<clsRegError>();
            registro->lngCodigo = p_lngCodigo;
            registro->strObjeto = vb::Trim(vb::UCase(p_strObjeto));
            registro->lngObjetoNdx = p_lngObjetoNdx;
            registro->strTextoComplementario = p_opciones.booTxtComp_SinMay
                                                   ? vb::Trim(p_opciones.strTextoComplementario)
                                                   : vb::Trim(vb::UCase(p_opciones.strTextoComplementario));
            registro->booMostrar = p_opciones.booMostrar;
            // Counted while the record is being built, before booAgregarError applies its limits.
            // The number therefore tells how many hidden records were built, not how many the list
            // holds.
            if (!p_opciones.booMostrar)
                ++m_lngNoMostrados;
            // After this the record has a collection in either case, so its readers get an empty
            // one when no additional values were given.
            registro->colValoresAdicionales =
                p_opciones.colValoresAdicionales ? p_opciones.colValoresAdicionales : vb::Collection::New();
            // The main field is required, even for a generic field name: strPrimerCampo and
            // objPrimerObjeto raise an error on a record without it. Giving up here keeps such a
            // record out of the list.
            registro->objCampo = objCrearCampoRegError(p_strCampo, p_opciones.lngNdxCampo, p_opciones.strValorCampo);
            if (!registro->objCampo) {
                Informar(vb::vbCritical, QStringLiteral("Error en la creación del campo"),
                         QStringLiteral("Crear Objeto RegError"));
                return nullptr;
            }
            // A blank name leaves objCampoAdicional null, so null there stands for a record with
            // no additional field.
            if (!EnBlanco(p_opciones.strCampoAdicional)) {
                registro->objCampoAdicional = objCrearCampoRegError(
                    p_opciones.strCampoAdicional, p_opciones.lngNdxCampoAdicional, p_opciones.strValorCampoAdicional);
                if (!registro->objCampoAdicional) {
                    Informar(vb::vbCritical, QStringLiteral("Error en la creación del campo adicional"),
                             QStringLiteral("Crear Objeto RegError"));
                    return nullptr;
                }
            }
            return registro;
        });
}

bool clsListaErrores::booAgregarError(int32_t p_lngCodigo, QString& p_strObjeto, int32_t p_lngObjetoNdx,
                                      QString& p_strCampo, OpcionesError* p_opciones)
{
    OpcionesError porDefecto;
    // When the caller passes no options, the defaults in the local object take their place and
    // also receive the normalised texts, so the code below needs no further null tests.
    OpcionesError& o = p_opciones ? *p_opciones : porDefecto;
    return vb::Trap(Componente(), QStringLiteral("Agregar Error"), false, [&] {
        p_strObjeto = vb::Trim(vb::UCase(p_strObjeto));
        p_strCampo = vb::Trim(vb::UCase(p_strCampo));
        // Pointers are used so that the loop rewrites the caller's own options. A value of "  ab "
        // comes back as "AB", while a blank text is left exactly as it came.
        for (QString* texto : {&o.strCampoAdicional, &o.strValorCampo, &o.strValorCampoAdicional})
            if (!EnBlanco(*texto))
                *texto = vb::Trim(vb::UCase(*texto));
        if (!EnBlanco(o.strTextoComplementario))
            o.strTextoComplementario = o.booTxtComp_SinMay ? vb::Trim(o.strTextoComplementario)
                                                           : vb::Trim(vb::UCase(o.strTextoComplementario));

        // The checks go from code to object to field, because a field is looked up under its
        // object. They all come before the record is built, so a refused registration changes
        // neither the list nor the counters.
        if (!booExisteError(p_lngCodigo))
            return false;
        if (!booExisteObjeto(p_strObjeto))
            return false;
        // The generic test must come first: a generic field is accepted without being looked up
        // under the object, and the short circuit avoids the failed lookup and its box. The
        // additional field below has no such exception.
        if (!booEsCampoGenerico(p_strCampo) && !booExisteCampo(p_strObjeto, p_strCampo))
            return false;
        if (!EnBlanco(o.strCampoAdicional) && !booExisteCampo(p_strObjeto, o.strCampoAdicional))
            return false;

        const std::shared_ptr<clsRegError> registro =
            objCrearRegError(p_lngCodigo, p_strObjeto, p_lngObjetoNdx, p_strCampo, o);
        if (!registro) {
            Informar(vb::vbCritical, QStringLiteral("Error en la creación del Registro de Error"),
                     QStringLiteral("Agregar Error"));
            return false;
        }

        const clsGestorErrores& gestor = Gestor();
        const std::shared_ptr<clsDefError> def = gestor.objDefError(p_lngCodigo);
        if (!def)
            ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
        // The severity comes from the catalogue's definition and the first test that holds decides
        // it. A definition that passes none of the three tests is still added to the list, but no
        // counter includes it.
        if (def->booEsAviso(gestor)) {
            // The limit is compared before counting. With a limit of 2, the first two warnings
            // bring m_lngAvisos to 2; the third finds 2 >= 2, raises the flag and is dropped. The
            // result is still true, because reaching a limit is not a failed registration.
            if (lngNumMax_Avisos > 0 && m_lngAvisos >= lngNumMax_Avisos) {
                m_booDemasiadosAvisos = true;
                return true;
            }
            ++m_lngAvisos;
        } else if (def->booEsGrave(gestor)) {
            // Grave errors follow the same rule with their own limit, counter and flag, so a flood
            // of warnings cannot use up the room for grave errors. Messages have no limit.
            if (lngNumMax_Errores > 0 && m_lngGraves >= lngNumMax_Errores) {
                m_booDemasiadosGraves = true;
                return true;
            }
            ++m_lngGraves;
        } else if (def->booEsMensaje(gestor)) {
            ++m_lngMensajes;
        }
        // The result is not used: the call raises the error for an unset collection before the
        // next line goes through the pointer.
        ListaDe(colErrores);
        // The record is stored as an object inside a variant, the form from which RegistroDe
        // recovers it. The list shares ownership of it.
        colErrores->Add(vb::ToVariant(vb::ObjectPtr(registro)));
        return true;
    });
}

bool clsListaErrores::booAgregarError(int32_t p_lngCodigo, const QString& p_strObjeto, int32_t p_lngObjetoNdx,
                                      const QString& p_strCampo, const OpcionesError& p_opciones)
{
    // Working on copies keeps the normalised texts from reaching the caller. Passing the address
    // of the options selects the other overload.
    QString objeto = p_strObjeto;
    QString campo = p_strCampo;
    OpcionesError opciones = p_opciones;
    return booAgregarError(p_lngCodigo, objeto, p_lngObjetoNdx, campo, &opciones);
}

bool clsListaErrores::booQuitarError(int32_t p_lngPosicion)
{
    try {
        // An unset collection counts as 0 records, so each position is refused here and the
        // pointer is not used below.
        if (p_lngPosicion < 1 || p_lngPosicion > lngNumErrores())
            return false;
        // The record is fetched before the removal because its code is needed afterwards to find
        // the counter; the shared pointer keeps it alive once the collection has let it go.
        const std::shared_ptr<clsRegError> registro = Registro(p_lngPosicion);
        colErrores->Remove(p_lngPosicion);
        // The pointer is tested directly instead of through Gestor, so that a list without a
        // catalogue can still remove the record and report success, leaving the counters as they
        // are.
        const std::shared_ptr<clsDefError> def =
            objGestorErrores ? objGestorErrores->objDefError(registro->lngCodigo) : nullptr;
        if (def) {
            // The tests run in the same order as in booAgregarError, so that a record leaves the
            // counter it entered as long as its definition has not changed.
            int32_t* cuenta = def->booEsAviso(*objGestorErrores)     ? &m_lngAvisos
                              : def->booEsGrave(*objGestorErrores)   ? &m_lngGraves
                              : def->booEsMensaje(*objGestorErrores) ? &m_lngMensajes
                                                                     : nullptr;
            // A record put straight into colErrores was never counted, so its removal could
            // otherwise take the counter below zero.
            if (cuenta && *cuenta > 0)
                --*cuenta;
        }
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// ---- First record of a severity --------------------------------------------------------------

QString clsListaErrores::strPrimerObjeto(const QString& p_strTipo)
{
    // First step of the ranking: the object with the lowest order among the records of this
    // severity. No such record, or a trapped failure, gives an empty text.
    return vb::Trap(Componente(), QStringLiteral("Primer Objeto Erróneo"), QString(), [&] {
        const clsGestorErrores& gestor = Gestor();
        const std::shared_ptr<clsRegError> primero =
            ConMenorOrden(colErrores, [&](const clsRegError& r) -> std::optional<int32_t> {
                if (!gestor.booRegistroEsTipo(r, p_strTipo))
                    return std::nullopt;
                const std::shared_ptr<clsDefObjeto> def = gestor.objDefObjeto(r.strObjeto);
                if (!def)
                    ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
                return def->lngOrden;
            });
        return primero ? primero->strObjeto : QString();
    });
}

// Second step of the ranking: among the records of one object, the field with the lowest order.
// The object name is compared exactly, which works because registration stores it trimmed and in
// upper case.
QString clsListaErrores::strPrimerCampo(const QString& p_strTipo, const QString& p_strObjeto)
{
    return vb::Trap(Componente(), QStringLiteral("Primer Objeto Erróneo"), QString(), [&] {
        const clsGestorErrores& gestor = Gestor();
        const std::shared_ptr<clsRegError> primero =
            ConMenorOrden(colErrores, [&](const clsRegError& r) -> std::optional<int32_t> {
                if (r.strObjeto != p_strObjeto || !gestor.booRegistroEsTipo(r, p_strTipo))
                    return std::nullopt;
                const QString campo = NombreCampo(r);
                // The generic field is recognised before the lookup and given the high fixed
                // order. With fields of order 20, generic and 5, the one of order 5 wins; a
                // generic field wins when the object has no record with a lower field order.
                if (gestor.booCampoGenerico(campo))
                    return kOrdenCampoGenerico;
                const std::shared_ptr<clsDefCampo> def = gestor.objDefCampo(p_strObjeto, campo);
                if (!def)
                    ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
                return def->lngOrden;
            });
        return primero ? NombreCampo(*primero) : QString();
    });
}

// Narrows the list in three passes: object, then field, then error order. Take record A with
// object order 2, and B and C sharing the object of order 1 and a field of order 7, with error
// orders 5 and 3. The first pass leaves B and C, the second keeps both, and the third picks C.
std::shared_ptr<clsRegError> clsListaErrores::objPrimerObjeto(const QString& p_strTipo, bool p_booAvisarSiNoHay)
{
    std::shared_ptr<clsRegError> elegido;
    // This form of the trap tells whether the body ran to its end. After a trapped failure the
    // method leaves at once, so the not-found box is kept for a search that was completed.
    if (!vb::Trap(Componente(), QStringLiteral("objPrimerObjeto: ") + p_strTipo, [&] {
            const clsGestorErrores& gestor = Gestor();
            const QString objeto = strPrimerObjeto(p_strTipo);
            const QString campo = strPrimerCampo(p_strTipo, objeto);
            elegido = ConMenorOrden(colErrores, [&](const clsRegError& r) -> std::optional<int32_t> {
                // The severity is tested again because the same object and field can also carry
                // records of other severities.
                if (r.strObjeto != objeto || NombreCampo(r) != campo || !gestor.booRegistroEsTipo(r, p_strTipo))
                    return std::nullopt;
                const std::shared_ptr<clsDefError> def = gestor.objDefError(r.lngCodigo);
                if (!def)
                    ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
                return def->lngOrden;
            });
        }))
        return nullptr;
    if (!elegido && p_booAvisarSiNoHay)
        Informar(vb::vbCritical, QStringLiteral("No se pudo encontrar ningún registro del tipo '") + p_strTipo +
                                     QStringLiteral("' en la lista de errores."));
    return elegido;
}

std::shared_ptr<clsRegError> clsListaErrores::objPrimerAviso()
{
    return objPrimerObjeto(clsGestorErrores::strCodigoAVISO(), false);
}

std::shared_ptr<clsRegError> clsListaErrores::objPrimerError()
{
    return objPrimerObjeto(clsGestorErrores::strCodigoGRAVE(), true);
}

std::shared_ptr<clsRegError> clsListaErrores::objPrimerMensaje()
{
    return objPrimerObjeto(clsGestorErrores::strCodigoMENSAJE(), true);
}

QString clsListaErrores::strMensajePrimerError(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma)
{
    // The presence test has to come first, since objPrimerError shows a box when it finds nothing.
    // The list's own catalogue chooses the record; the one passed in only supplies the text.
    if (!booHayErroresGraves())
        return QString();
    const std::shared_ptr<clsRegError> r = objPrimerError();
    return r ? r->strMsgBox(p_objGesErrores, p_strIdioma) : QString();
}

QString clsListaErrores::strMensajePrimerAviso(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma)
{
    if (!booHayAvisos())
        return QString();
    const std::shared_ptr<clsRegError> r = objPrimerAviso();
    return r ? r->strMsgBox(p_objGesErrores, p_strIdioma) : QString();
}

// ---- Listings, presence tests and counts ---------------------------------------------------

vb::CollectionPtr clsListaErrores::colErroresEnTexto(const clsGestorErrores& p_objGesErrores,
                                                     const QString& p_strIdioma, const QString& p_strTipo)
{
    // The severity is taken from the catalogue passed in and compared exactly. A record whose code
    // that catalogue lacks ends the whole listing, and the caller gets null and not a partial
    // collection.
    return vb::Trap(Componente(), QStringLiteral("colErroresEnTexto"), nullptr, [&] {
        auto textos = vb::Collection::New();
        for (const QVariant& v : ListaDe(colErrores)) {
            const std::shared_ptr<clsRegError> r = RegistroDe(v);
            const std::shared_ptr<clsDefError> def = p_objGesErrores.objDefError(r->lngCodigo);
            if (!def)
                ObjetoNoEstablecido(QStringLiteral("clsListaErrores"));
            if (def->strTipo == p_strTipo)
                textos->Add(r->strMsgBox(p_objGesErrores, p_strIdioma));
        }
        return textos;
    });
}

vb::CollectionPtr clsListaErrores::colListadoErrores(const clsGestorErrores& p_objGesErrores,
                                                     const QString& p_strIdioma)
{
    return colErroresEnTexto(p_objGesErrores, p_strIdioma, clsGestorErrores::strCodigoGRAVE());
}

vb::CollectionPtr clsListaErrores::colListadoAvisos(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma)
{
    return colErroresEnTexto(p_objGesErrores, p_strIdioma, clsGestorErrores::strCodigoAVISO());
}

vb::CollectionPtr clsListaErrores::colListadoGenerico(const clsGestorErrores& p_objGesErrores,
                                                      const QString& p_strIdioma)
{
    return vb::Trap(Componente(), QStringLiteral("colListadoGenerico"), nullptr, [&] {
        auto listado = vb::Collection::New();
        // Hidden records are listed too; MOSTRAR carries their flag so that the reader of the list
        // can leave them out.
        for (const QVariant& v : ListaDe(colErrores)) {
            const std::shared_ptr<clsRegError> r = RegistroDe(v);
            QString desCampo, desError, tipo;
            r->ObtenerPartesError(p_objGesErrores, p_strIdioma, desCampo, desError, tipo);
            QString completo = r->strMsgBox(p_objGesErrores, p_strIdioma);
            // The two replacements put the message on one line. A line break of "\r\n" turns into
            // a space and a full stop, so "Uno\r\nDos" becomes "Uno .Dos".
            completo.replace(QLatin1Char('\n'), QLatin1Char('.'));
            completo.replace(QLatin1Char('\r'), QLatin1Char(' '));
            // Each record becomes a small collection read by key, so the key texts below are what
            // readers of the listing depend on.
            auto entrada = vb::Collection::New();
            entrada->Add(tipo, QStringLiteral("TIPO"));
            entrada->Add(completo, QStringLiteral("MENSAJE_COMPLETO"));
            entrada->Add(desCampo, QStringLiteral("DES_CAMPO"));
            entrada->Add(desError, QStringLiteral("DES_ERROR"));
            entrada->Add(r->booMostrar, QStringLiteral("MOSTRAR"));
            listado->Add(vb::ToVariant(entrada));
        }
        return listado;
    });
}

bool clsListaErrores::booHayRegistros(const QString& p_strTipo)
{
    // Stops at the first match. A trapped failure gives false, which callers such as
    // GestionMensaje cannot tell from a list without that severity.
    return vb::Trap(Componente(), QStringLiteral("booHayRegistros"), false, [&] {
        const clsGestorErrores& gestor = Gestor();
        for (const QVariant& v : ListaDe(colErrores))
            if (gestor.booRegistroEsTipo(*RegistroDe(v), p_strTipo))
                return true;
        return false;
    });
}

bool clsListaErrores::booHayErroresGraves()
{
    return booHayRegistros(clsGestorErrores::strCodigoGRAVE());
}

bool clsListaErrores::booHayAvisos()
{
    return booHayRegistros(clsGestorErrores::strCodigoAVISO());
}

bool clsListaErrores::booHayMensajes()
{
    return booHayRegistros(clsGestorErrores::strCodigoMENSAJE());
}

int32_t clsListaErrores::lngNumRegistrosTipo(const clsGestorErrores& p_objGesErr, const QString& p_strTipo)
{
    int32_t cuenta = 0;
    // The wanted severity is normalised once, before the walk, and each definition's severity in
    // the same way, so spaces and letter case do not affect the count.
    const QString tipo = vb::Trim(vb::UCase(p_strTipo));
    try {
        // A code missing from the catalogue counts for whichever severity is asked. With one grave
        // error, one warning and one unknown code, the grave count is 2 and the warning count is
        // 2, so the counts can add up to more than the list holds.
        for (const QVariant& v : ListaDe(colErrores)) {
            const std::shared_ptr<clsRegError> r = RegistroDe(v);
            const std::shared_ptr<clsDefError> def = p_objGesErr.objDefError(r->lngCodigo);
            // A record whose code the catalogue lacks fails the comparison and is counted, as the
            // test's failure lets the count go on.
            if (!def || vb::Trim(vb::UCase(def->strTipo)) == tipo)
                ++cuenta;
        }
    } catch (const vb::RuntimeError&) {
    }
    // After a runtime error this is the count reached before the failing item; an unset collection
    // gives 0.
    return cuenta;
}

// Walks the list on each call, so unlike lng_NumErroresGraves_Rapida it sees records added to or
// taken from colErrores directly, and it judges them by the catalogue passed in.
int32_t clsListaErrores::lngNumErroresGraves(const clsGestorErrores& p_objGesErr)
{
    return lngNumRegistrosTipo(p_objGesErr, clsGestorErrores::strCodigoGRAVE());
}

int32_t clsListaErrores::lngNumAvisos(const clsGestorErrores& p_objGesErr)
{
    return lngNumRegistrosTipo(p_objGesErr, clsGestorErrores::strCodigoAVISO());
}

int32_t clsListaErrores::lngNumMensajes(const clsGestorErrores& p_objGesErr)
{
    return lngNumRegistrosTipo(p_objGesErr, clsGestorErrores::strCodigoMENSAJE());
}

int32_t clsListaErrores::lngNumElementosRegistrados() const
{
    // An unset collection counts as empty here and raises no error, which the range tests on
    // positions rely on.
    return colErrores ? colErrores->Count() : 0;
}

int32_t clsListaErrores::lngNumErrores() const
{
    return lngNumElementosRegistrados();
}

int32_t clsListaErrores::lngNumElementosNoMostrados() const
{
    return m_lngNoMostrados;
}

QString clsListaErrores::strCodigoGRAVE() const
{
    // The code is a static text of the catalogue class; the pointer is tested so that a list
    // without a catalogue answers with an empty text.
    return objGestorErrores ? objGestorErrores->strCodigoGRAVE() : QString();
}

QString clsListaErrores::strCodigoAVISO() const
{
    return objGestorErrores ? objGestorErrores->strCodigoAVISO() : QString();
}

QString clsListaErrores::strCodigoMENSAJE() const
{
    return objGestorErrores ? objGestorErrores->strCodigoMENSAJE() : QString();
}

// ---- One record by position -------------------------------------------------------------------

void clsListaErrores::ObtenerPartesError(const clsGestorErrores& p_objGestorErrores, int32_t p_lngError,
                                         const QString& p_strIdioma, QString& p_strDescripcionCampo,
                                         QString& p_strDescripcionError, QString& p_strTipo)
{
    // Cleared before anything else, so that a position out of range does not leave the caller with
    // texts from an earlier record.
    p_strDescripcionCampo.clear();
    p_strDescripcionError.clear();
    p_strTipo.clear();
    try {
        // Positions start at 1: with three records, 1 to 3 are accepted, and 0 or 4 leave the
        // outputs empty without raising an error.
        if (p_lngError >= 1 && p_lngError <= lngNumErrores())
            Registro(p_lngError)
                ->ObtenerPartesError(p_objGestorErrores, p_strIdioma, p_strDescripcionCampo, p_strDescripcionError,
                                     p_strTipo);
    } catch (const vb::RuntimeError&) {
    }
}

std::shared_ptr<clsPropiedadesError> clsListaErrores::objPropiedadesRegistro(int32_t p_lngRegistro,
                                                                             const clsGestorErrores& p_objGE,
                                                                             const QString& p_strIdioma)
{
    // A position out of range and a runtime error both end in null, so the caller must test the
    // result but cannot learn the cause from it.
    try {
        if (p_lngRegistro >= 1 && p_lngRegistro <= lngNumErrores())
            return Registro(p_lngRegistro)->objPropiedades(p_objGE, p_strIdioma);
    } catch (const vb::RuntimeError&) {
    }
    return nullptr;
}

// ---- Showing the outcome ------------------------------------------------------------------------

void clsListaErrores::GestionMensaje(const QString& p_strIdioma, const QString& p_strTitulo, bool& p_booHayErrorGrave,
                                     bool& p_booContinuar, bool& p_booEnfocar, QString& p_strObjeto,
                                     QString& p_strPropiedad, bool p_booSimboloError)
{
    const QString pregunta =
        EsEuskera(p_strIdioma) ? QStringLiteral("Jarraitu nahi duzu?") : QStringLiteral("¿Desea continuar?");
    const QString separacion = QStringLiteral("\r\n\r\n");
    // The outputs get their values before the trap starts. If the list is empty or the work fails
    // early, the caller reads no grave error, go on and no focus.
    p_booHayErrorGrave = false;
    p_booContinuar = true;
    p_booEnfocar = false;
    p_strObjeto.clear();
    p_strPropiedad.clear();
    vb::Trap(Componente(), QStringLiteral("GestionMensaje"), [&] {
        // Grave errors come before warnings: when there is one, the method ends without asking
        // about any warning.
        if (booHayErroresGraves()) {
            // Both flags are set before the record is looked for, so the caller is still told to
            // stop if the search or its text fails.
            p_booHayErrorGrave = true;
            p_booContinuar = false;
            const std::shared_ptr<clsRegError> r = objPrimerError();
            if (!r)
                return;
            p_strObjeto = r->strObjeto;
            // This overload of strMsgBox also fills in p_strPropiedad; an empty name leaves
            // nothing to focus on, so p_booEnfocar stays false.
            const QString texto = r->strMsgBox(Gestor(), p_strIdioma, p_strPropiedad);
            if (!p_strPropiedad.isEmpty())
                p_booEnfocar = true;
            Componente().MsgBox(texto, vb::vbOKOnly | (p_booSimboloError ? vb::vbCritical : vb::vbExclamation),
                                p_strTitulo);
            return;
        }
        if (!booHayAvisos())
            return;
        const std::shared_ptr<clsRegError> primero = objPrimerAviso();
        if (!primero)
            return;
        // Asks about one warning and writes the answer into the outputs. Object and field are
        // overwritten on each call, but focus is requested only after a No, when the user stays to
        // correct that field.
        const auto preguntar = [&](const clsRegError& r) {
            p_strObjeto = r.strObjeto;
            const QString texto = r.strMsgBox(Gestor(), p_strIdioma, p_strPropiedad) + separacion + pregunta;
            if (Componente().MsgBox(texto, vb::vbYesNo | vb::vbQuestion, p_strTitulo) == vb::vbNo) {
                p_booContinuar = false;
                if (!p_strPropiedad.isEmpty())
                    p_booEnfocar = true;
            }
        };
        preguntar(*primero);
        // The kept counter saves the walk when no more than one warning was registered. It does
        // not include warnings put directly into colErrores.
        if (!p_booContinuar || m_lngAvisos <= 1)
            return;
        const clsGestorErrores& gestor = Gestor();
        for (const QVariant& v : ListaDe(colErrores)) {
            const std::shared_ptr<clsRegError> r = RegistroDe(v);
            // Leaves out the warning already asked about and others with its code. The remaining
            // ones are asked in list order, without ranking and without merging equal codes: with
            // codes 10, 20, 20 and 10 and the first warning being a 10, the questions are for 10,
            // 20 and 20.
            if (r->lngCodigo == primero->lngCodigo || !gestor.booRegistroEsAviso(*r))
                continue;
            preguntar(*r);
            if (!p_booContinuar)
                return;
        }
    });
}

} // namespace DKLIB_GERR

/*
 * Supplies the checks that depend only on an object's property definitions (obligatory fields,
 * amount limits, negative amounts) and the accessors that read properties, lists and global
 * objects. Each check walks the definitions, reads the values from the instance and adds errors to
 * the caller's list. While at least one DefinicionesFijas exists, definitions, lists and code
 * positions are kept in caches; otherwise, or when a definition could not be read, the object
 * manager is asked each time. Both routes must give the same errors, so a change to one belongs in
 * the other too. Definitions and lists must not change while such a scope is open.
 */
#include "Datos/clsGestorValidar349.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_Datos {

namespace {

// Turns a null pointer into the "object not set" error instead of a crash. The reference returned
// owns nothing: another holder must keep the object alive while it is used.
template <class T>
T& GlobalValidador(const std::shared_ptr<T>& objeto)
{
    if (!objeto)
        vb::Raise(vb::errObjectNotSet);
    return *objeto;
}

// The largest amount of n digits, (10^n - 1) hundredths; outside 1 to 16 digits the limit leaves
// the currency range and raises overflow.
vb::Currency curTope(int32_t p_lngDigitos)
{
    // Checked before the loop so that the 64-bit arithmetic cannot overflow. With the currency's
    // four decimals, 16 digits give (10^16 - 1) * 100, just under 10^18, which fits; 17 digits
    // would need about 10^19, above the limit of about 9.2 * 10^18.
    if (p_lngDigitos < 1 || p_lngDigitos > 16)
        vb::Raise(6);
    int64_t centesimas = 1;
    for (int32_t i = 0; i < p_lngDigitos; ++i)
        centesimas *= 10;
    // For 3 digits the loop leaves 1000, so the limit is 999 hundredths, that is 9.99.
    return vb::Currency::FromRaw((centesimas - 1) * (vb::Currency::kScale / 100));
}

} // namespace

// Keeps a reference, not a copy: the globals must outlive the validator, and an object replaced in
// them is seen at the next call.
clsGestorValidar349::clsGestorValidar349(VarGlobal::Globals& p_Globales) : m_Globales(p_Globales) {}

// ---- Definitions read once ----------------------------------------------------------------------------

clsGestorValidar349::DefinicionesFijas::DefinicionesFijas(std::shared_ptr<clsGestorValidar349> p_Validador)
    : m_Validador(std::move(p_Validador))
{
    // Scopes are counted, so they can be nested. The shared pointer held by the scope keeps the
    // validator alive until the destructor has run; a null validator makes the scope do nothing.
    if (m_Validador)
        ++m_Validador->m_intDefinicionesFijas;
}

clsGestorValidar349::DefinicionesFijas::~DefinicionesFijas()
{
    // Only the last scope to close empties the caches: with two open, the count goes from 2 to 1
    // and all stays, then from 1 to 0 and all goes. The raw pointers are reset along with what
    // they point into, as they would dangle otherwise.
    if (m_Validador && --m_Validador->m_intDefinicionesFijas == 0) {
        m_Validador->m_Atributos.clear();
        m_Validador->m_AtributosUltimos = nullptr;
        m_Validador->m_Listas.clear();
        m_Validador->m_ListasPorNombre.clear();
        m_Validador->m_colListasFijadas = nullptr;
    }
}

int clsGestorValidar349::PosicionValor(const AtributosPropiedad& p_Propiedad, const vb::Collection& p_colDatos)
{
    // Keys are unique without regard to case: the name spelt exactly where it was last found is the
    // item a look-up by key would find.
    const QList<vb::Collection::Entry>& entradas = p_colDatos.Entries();
    // intPosicion is a hint counted from 0, while the result counts from 1, with 0 for a missing
    // key. The hint may come from another instance with a different layout, hence the tests of
    // size and key before it is trusted.
    if (p_Propiedad.intPosicion < entradas.size() && entradas[p_Propiedad.intPosicion].key == p_Propiedad.strNombre)
        return int(p_Propiedad.intPosicion) + 1;
    const int i = p_colDatos.IndexOf(p_Propiedad.strNombre);
    // A key found third leaves the hint at 2 and returns 3. A missing key leaves the hint
    // untouched, as it may still suit the next instance.
    if (i != 0)
        p_Propiedad.intPosicion = i - 1;
    return i;
}

std::optional<qsizetype> clsGestorValidar349::PosicionCodigo(const vb::Collection& p_colLista,
                                                            const QString& p_strCodigo) const
{
    // There are three kinds of answer: no value when there is no index to ask and the list has to
    // be walked, -1 when the list is indexed and lacks the code, otherwise the position counted
    // from 0.
    if (m_intDefinicionesFijas == 0)
        return std::nullopt;
    IndiceLista& indice = m_Listas[&p_colLista];
    // The number of entries is the only sign of change looked at. A code altered in place would go
    // unnoticed, which is why lists must stay fixed during the scope.
    if (indice.intEntradas != p_colLista.Count()) {
        static const QString kCodigo = QStringLiteral("CODIGO");
        indice = IndiceLista();
        // Set before the entries are read, so that a list that cannot be indexed is remembered as
        // such and not tried again at every look-up.
        indice.intEntradas = p_colLista.Count();
        try {
            const QList<vb::Collection::Entry>& entradas = p_colLista.Entries();
            // Lists walked by a 16-bit position stop short of 32767 entries.
            if (entradas.size() >= INT16_MAX)
                return std::nullopt;
            QList<QString> codigos;
            codigos.reserve(entradas.size());
            for (const vb::Collection::Entry& e : entradas) {
                const vb::CollectionPtr entrada = vb::ToCollection(e.value);
                if (!entrada)
                    return std::nullopt;
                codigos << entrada->ItemText(kCodigo); // raises for an entry without a code
            }
            // The first entry of a code is the one a walk finds.
            for (qsizetype i = codigos.size() - 1; i >= 0; --i)
                indice.posiciones.insert(codigos[i], i);
            // Reached only when every entry gave a code; an early return or an exception leaves
            // the list marked as not indexed.
            indice.booIndexada = true;
        } catch (const std::exception&) {
            // The error is not reported here: the list merely counts as not indexed.
            indice.posiciones.clear();
        }
    }
    if (!indice.booIndexada)
        return std::nullopt;
    // Codes are inserted from last to first, each insertion replacing an earlier one: for A, B, A
    // the code A ends at 0, B at 1, and C gives -1.
    return indice.posiciones.value(p_strCodigo, -1);
}

const clsGestorValidar349::AtributosObjeto* clsGestorValidar349::Atributos(const QString& p_strObjeto) const
{
    // Null means "ask the manager", not "no such object". A pointer that is returned belongs to
    // the cache and must not be kept beyond the scope.
    if (m_intDefinicionesFijas == 0)
        return nullptr;
    const DKDOC_GOBJ::clsgestorObjetos* gestor = m_Globales.objGestorObjetos.get();
    if (!gestor)
        return nullptr;
    // Checks ask for the same object many times in a row, once per property, so the last one is
    // answered without a search. It counts only for the same manager, as a replaced one may hold
    // other definitions.
    if (m_AtributosUltimos && m_AtributosUltimos->objGestor == gestor && p_strObjeto == m_strObjetoAtributos)
        return m_AtributosUltimos->booLeidos ? m_AtributosUltimos : nullptr;
    auto it = m_Atributos.find(p_strObjeto);
    if (it == m_Atributos.end() || it->objGestor != gestor) {
        AtributosObjeto a;
        a.objGestor = gestor;
        // Each attribute read as the manager's members read it (the column's text trimmed and in
        // capitals), where they would show a box raising instead: then nothing is kept.
        try {
            const auto limpio = [](const vb::Collection& fila, const char* columna) {
                return vb::Trim(vb::UCase(fila.ItemText(QLatin1String(columna))));
            };
            const vb::CollectionPtr objetos = gestor->Objetos;
            const auto definicion =
                objetos ? vb::ToObjectAs<DKDOC_GOBJ::clsDefinicionObjeto>(objetos->Item(p_strObjeto)) : nullptr;
            if (definicion && definicion->Propiedades) {
                vb::Collection nombres;
                definicion->ObtenerListaPropiedades(nombres);
                for (const QVariant& n : nombres) {
                    AtributosPropiedad p;
                    p.strNombre = n.toString();
                    const vb::CollectionPtr fila = definicion->Propiedades->ItemCollection(p.strNombre);
                    if (!fila)
                        vb::Raise(vb::errTypeMismatch);
                    p.strTipoMemoria = limpio(*fila, "TIPO");
                    // A memory type outside these four keeps chrTipo at 0, which sends the
                    // obligatory check back to the manager.
                    if (p.strTipoMemoria == QLatin1String("CUR"))
                        p.chrTipo = 'C';
                    else if (p.strTipoMemoria == QLatin1String("LNG"))
                        p.chrTipo = 'L';
                    else if (p.strTipoMemoria == QLatin1String("STR"))
                        p.chrTipo = 'S';
                    else if (p.strTipoMemoria == QLatin1String("BOO"))
                        p.chrTipo = 'B';
                    p.booObligatorio = limpio(*fila, "OBLIGATORIO") == QLatin1String("S");
                    p.booImporte = limpio(*fila, "TIPO_DATO") == QLatin1String("IMPORTE");
                    p.booAdmiteNegativo = limpio(*fila, "ADMITE_NEG") == QLatin1String("S");
                    // The digits are read for amounts only: converting the NUM of another property
                    // could raise and lose the whole definition.
                    if (p.booImporte)
                        p.lngNumero = vb::CLng(QVariant(limpio(*fila, "NUM")));
                    a.propiedades << p;
                }
                // Set last, so that an exception at any property leaves the object marked as
                // unread rather than half read.
                a.booLeidos = true;
            }
        } catch (const std::exception&) {
            a.propiedades.clear();
        }
        // A failed read is stored too; later calls in the scope then go straight to the manager
        // without trying again.
        it = m_Atributos.insert(p_strObjeto, a);
    }
    m_strObjetoAtributos = p_strObjeto;
    // Pointed at the entry after the insertion, since inserting may move what the container holds.
    m_AtributosUltimos = &*it;
    return it->booLeidos ? &*it : nullptr;
}

const clsGestorValidar349::AtributosPropiedad* clsGestorValidar349::AtributosDe(const QString& p_strObjeto,
                                                                                const QString& p_strPropiedad) const
{
    // Names are compared exactly. One spelt with other capitals gives null, and the caller falls
    // back to the manager.
    if (const AtributosObjeto* a = Atributos(p_strObjeto))
        for (const AtributosPropiedad& p : a->propiedades)
            if (p.strNombre == p_strPropiedad)
                return &p;
    return nullptr;
}

// ---- Obligatory fields and amount limits --------------------------------------------------------------

bool clsGestorValidar349::booValidarCamposObligatorios(const QString& p_strObjeto, const vb::Collection& p_colDatos,
                                                       DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    // Two flags are needed: correcto turns False when an error is added, completo when the body
    // raised. A check that could not finish therefore never passes as valid.
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("Campos obligatorios"), [&] {
        const DKDOC_GOBJ::clsgestorObjetos& objetos = GestorObjetos();
        if (const AtributosObjeto* a = Atributos(p_strObjeto)) {
            for (const AtributosPropiedad& p : a->propiedades) {
                if (!p.booObligatorio)
                    continue;
                // Empty as the manager sees it: 0, blank, never a Boolean.
                const int i = PosicionValor(p, p_colDatos);
                bool vacio = false;
                // Without a position or a known type the cache cannot judge the value, so the
                // manager decides.
                if (i == 0 || p.chrTipo == 0)
                    vacio = objetos.booErrorDatoObligatorio(p_strObjeto, p.strNombre, p_colDatos);
                else if (p.chrTipo == 'C')
                    vacio = p_colDatos.Item(i).value<vb::Currency>() == vb::Currency();
                else if (p.chrTipo == 'L')
                    vacio = p_colDatos.Item(i).toInt() == 0;
                else if (p.chrTipo == 'S')
                    vacio = vb::Trim(p_colDatos.Item(i).toString()).isEmpty();
                // The walk goes on after an error, so each empty obligatory field gets its own
                // error 1.
                if (vacio) {
                    AgregarError(p_objListaErrores, 1, p_strObjeto, p.strNombre, QString());
                    correcto = false;
                }
            }
            return;
        }
        // The same check without cached definitions, the manager being asked property by property.
        vb::Collection propiedades;
        objetos.ObtenerListaPropiedades(p_strObjeto, propiedades);
        for (const QVariant& p : propiedades) {
            const QString propiedad = p.toString();
            if (objetos.booErrorDatoObligatorio(p_strObjeto, propiedad, p_colDatos)) {
                AgregarError(p_objListaErrores, 1, p_strObjeto, propiedad, QString());
                correcto = false;
            }
        }
    });
    return completo && correcto;
}

bool clsGestorValidar349::booValidarTopesImportes(const QString& p_strObjeto, const vb::Collection& p_colDatos,
                                                  DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("Topes Importes"), [&] {
        const DKDOC_GOBJ::clsgestorObjetos& objetos = GestorObjetos();
        if (const AtributosObjeto* a = Atributos(p_strObjeto)) {
            for (const AtributosPropiedad& p : a->propiedades) {
                if (!p.booImporte)
                    continue;
                // A digit count outside 1 to 16 raises here, which ends the whole check as False.
                const vb::Currency tope = curTope(p.lngNumero);
                vb::Currency importe = curPropiedad(p_strObjeto, p.strNombre, p_colDatos);
                // The limit applies to the size of the amount, whatever its sign: with 3 digits
                // 9.99 and -9.99 pass, while 10.00 and -10.00 fail. The error shows the amount
                // without its sign.
                if (importe < vb::Currency())
                    importe = -importe;
                if (importe > tope) {
                    AgregarError(p_objListaErrores, 47, p_strObjeto, p.strNombre, vb::CStr(importe));
                    correcto = false;
                    return; // one error 47 per instance
                }
            }
            // Leaves before the manager's route below, which would check the same properties a
            // second time.
            return;
        }
        vb::Collection propiedades;
        objetos.ObtenerListaPropiedades(p_strObjeto, propiedades);
        for (const QVariant& p : propiedades) {
            const QString propiedad = p.toString();
            if (objetos.strTipoDato(p_strObjeto, propiedad) != QLatin1String("IMPORTE"))
                continue;
            const vb::Currency tope = curTope(objetos.lngNumero(p_strObjeto, propiedad));
            vb::Currency importe = curPropiedad(p_strObjeto, propiedad, p_colDatos);
            if (importe < vb::Currency())
                importe = -importe;
            if (importe > tope) {
                AgregarError(p_objListaErrores, 47, p_strObjeto, propiedad, vb::CStr(importe));
                correcto = false;
                return; // one error 47 per instance
            }
        }
    });
    return completo && correcto;
}

bool clsGestorValidar349::booValidarImportesNegativos(const QString& p_strObjeto, const vb::Collection& p_colDatos,
                                                      DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    bool correcto = true;
    // Shared by both routes. Zero passes, and unlike the limit check this one reports every
    // offending property, as an error does not stop the walk.
    const auto comprobar = [&](const QString& propiedad) {
        const vb::Currency importe = curPropiedad(p_strObjeto, propiedad, p_colDatos);
        if (importe < vb::Currency()) {
            AgregarError(p_objListaErrores, 99, p_strObjeto, propiedad, vb::CStr(importe));
            correcto = false;
        }
    };
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("Importes negativos"), [&] {
        if (const AtributosObjeto* a = Atributos(p_strObjeto)) {
            for (const AtributosPropiedad& p : a->propiedades)
                if (p.booImporte && !p.booAdmiteNegativo)
                    comprobar(p.strNombre);
            return;
        }
        const DKDOC_GOBJ::clsgestorObjetos& objetos = GestorObjetos();
        vb::Collection propiedades;
        objetos.ObtenerListaPropiedades(p_strObjeto, propiedades);
        for (const QVariant& p : propiedades) {
            const QString propiedad = p.toString();
            if (objetos.strTipoDato(p_strObjeto, propiedad) == QLatin1String("IMPORTE") &&
                !objetos.booAdmiteNegativo(p_strObjeto, propiedad))
                comprobar(propiedad);
        }
    });
    return completo && correcto;
}

// ---- Helpers ------------------------------------------------------------------------------------------

bool clsGestorValidar349::booSinMensaje(const std::function<void()>& p_Cuerpo)
{
    // The silent counterpart of vb::Trap: a failure becomes False and nothing is shown.
    try {
        p_Cuerpo();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void clsGestorValidar349::AgregarError(DKLIB_GERR::clsListaErrores& p_objListaErrores, int32_t p_lngCodigo,
                                       const QString& p_strObjeto, const QString& p_strCampo, const QString& p_strValor)
{
    // The value travels in the options, empty when there is none to show. The result of
    // booAgregarError is not used, so a check must clear its own flag when it adds an error.
    DKLIB_GERR::OpcionesError opciones;
    opciones.strValorCampo = p_strValor;
    p_objListaErrores.booAgregarError(p_lngCodigo, p_strObjeto, 0, p_strCampo, opciones);
}

const DKDOC_GOBJ::clsgestorObjetos& clsGestorValidar349::GestorObjetos() const
{
    return GlobalValidador(m_Globales.objGestorObjetos);
}

DKLIB_GBD::clsInterfazAlmacDAO36& clsGestorValidar349::BDEscritura() const
{
    return GlobalValidador(m_Globales.objBDEscritura);
}

DKLIB_GMEN::clsGestorMensajes& clsGestorValidar349::GestorMensajes() const
{
    return GlobalValidador(m_Globales.objGestorMensajes);
}

const vb::Collection& clsGestorValidar349::colLista(const QString& p_strNombre) const
{
    if (m_intDefinicionesFijas > 0 && m_Globales.colListas) {
        // If the set of lists was replaced during the scope, the pointers kept by name belong to
        // the former set and are dropped.
        if (m_colListasFijadas != m_Globales.colListas.get()) {
            m_ListasPorNombre.clear();
            m_colListasFijadas = m_Globales.colListas.get();
        }
        // The look-up creates a null entry for a new name. If fetching the list then raises, the
        // entry stays null and the next call tries again.
        vb::CollectionPtr& lista = m_ListasPorNombre[p_strNombre];
        if (!lista)
            lista = m_Globales.colListas->ItemCollection(p_strNombre);
        return GlobalValidador(lista);
    }
    // Outside a scope nothing is kept: the reference holds only while the global set still
    // contains the list.
    const vb::CollectionPtr lista = GlobalValidador(m_Globales.colListas).ItemCollection(p_strNombre);
    return GlobalValidador(lista);
}

QString clsGestorValidar349::strPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                          const vb::Collection& p_colDatos) const
{
    // The shortcut needs both a text property and a key present in the instance; in any other case
    // the manager's RecuperarValor settles the value.
    if (const AtributosPropiedad* p = AtributosDe(p_strObjeto, p_strPropiedad); p && p->chrTipo == 'S')
        if (const int i = PosicionValor(*p, p_colDatos))
            return p_colDatos.Item(i).toString();
    QVariant valor = QString();
    GestorObjetos().RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colDatos);
    return valor.toString();
}

int32_t clsGestorValidar349::lngPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                          const vb::Collection& p_colDatos) const
{
    // As in strPropiedad, but for properties kept as whole numbers.
    if (const AtributosPropiedad* p = AtributosDe(p_strObjeto, p_strPropiedad); p && p->chrTipo == 'L')
        if (const int i = PosicionValor(*p, p_colDatos))
            return p_colDatos.Item(i).toInt();
    QVariant valor = qint32(0);
    GestorObjetos().RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colDatos);
    return valor.toInt();
}

vb::Currency clsGestorValidar349::curPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                               const vb::Collection& p_colDatos) const
{
    if (const AtributosPropiedad* p = AtributosDe(p_strObjeto, p_strPropiedad)) {
        // An amount need not be kept as currency: one stored as a whole number is converted. The
        // manager's route below makes the same distinction through strTipoMemoria.
        if (p->chrTipo != 'C')
            return vb::CCur(p_colDatos.Item(p_strPropiedad));
        if (const int i = PosicionValor(*p, p_colDatos))
            return p_colDatos.Item(i).value<vb::Currency>();
    }
    if (GestorObjetos().strTipoMemoria(p_strObjeto, p_strPropiedad) == QLatin1String("CUR")) {
        QVariant valor = QVariant::fromValue(vb::Currency());
        GestorObjetos().RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colDatos);
        return valor.value<vb::Currency>();
    }
    // An amount kept as another numeric kind is converted as CCur does.
    return vb::CCur(p_colDatos.Item(p_strPropiedad));
}

const vb::Collection& clsGestorValidar349::colInstancia(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    // The local pointer ends with the call, so the reference relies on p_colDatos still holding
    // the instance.
    const vb::CollectionPtr instancia = p_colDatos.ItemCollection(p_strObjeto);
    return GlobalValidador(instancia);
}

bool clsGestorValidar349::booBlanco(const QString& p_strTexto)
{
    return vb::Trim(p_strTexto).isEmpty();
}

QString clsGestorValidar349::strCampoDescripcion(const QString& p_strIdioma)
{
    if (p_strIdioma == QLatin1String("C"))
        return QStringLiteral("DES_CAS");
    if (p_strIdioma == QLatin1String("E"))
        return QStringLiteral("DES_EUS");
    // There is no default language: anything but "C" or "E", lower case included, raises an error
    // instead of picking a column.
    vb::Raise(5);
}

vb::CollectionPtr clsGestorValidar349::colEntrada(const vb::Collection& p_colLista, int p_lngPosicion)
{
    // Positions count from 1 here, whereas PosicionCodigo counts from 0: its result needs 1 added.
    // The entry is returned as a pointer, so it stays alive on its own.
    vb::CollectionPtr entrada = p_colLista.ItemCollection(p_lngPosicion);
    GlobalValidador(entrada);
    return entrada;
}

vb::CollectionPtr clsGestorValidar349::colEntrada(const vb::Collection& p_colLista, const QString& p_strClave)
{
    vb::CollectionPtr entrada = p_colLista.ItemCollection(p_strClave);
    // Called only for its null check; the reference it gives is not needed.
    GlobalValidador(entrada);
    return entrada;
}

} // namespace DEKOR_2012_Datos

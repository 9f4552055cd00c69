/*
 * Keeps a record format as an ordered, keyed collection of fields and repeated tables, and uses it
 * to recognise, verify, read, write and build fixed-width text records. Items are added first,
 * then booAgregar_LngIni_Campos walks them in order to give each its place; reading, writing and
 * verifying by position rely on that pass, and adding or removing an item does not repeat it. Work
 * on a record visits the items in collection order and hands each step to the field or the table
 * itself. A cached plain list of the items, with the fields that define the record type, spares
 * identification and verification the repeated casts. Public operations mostly trap raised errors
 * and answer with a neutral value.
 */
#include "DKLIB_VURU/ClsFormato.h"

#include "DKLIB_VURU/Titulo.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <algorithm>
#include <limits>

namespace DKLIB_VURU {

namespace {
// Key under which a field without a name is stored. As it is fixed and a collection key is unique,
// the format can hold one such field at a time.
const QString kVacio = QStringLiteral("CPO_KKK");

// Decides between field and table by the object's own type text, not by a cast. The pointer must
// not be null: item() raises for a null one and elementos() checks before calling.
bool esCampo(const std::shared_ptr<FormatItem>& p_Item)
{
    return p_Item->strTipoObjeto() == QStringLiteral("CAMPO");
}

// Whether the texts are one once Trim and UCase have been applied to each: 1 or 0 for texts of ASCII
// characters, compared in place; -1 when either has another character (UCase then decides).
int igualesSinBlancosNiCaso(QStringView a, QStringView b)
{
    // Both texts are scanned whole before anything is compared, so the answer is -1 even when the
    // lengths alone would already tell them apart. The plain a-z mapping below is valid only
    // because of this.
    for (QStringView t : {a, b})
        for (QChar c : t)
            if (c.unicode() >= 0x80)
                return -1;
    // Cuts only the space character, at both ends; tabs and inner spaces stay and count in the
    // comparison.
    const auto sinBlancos = [](QStringView t) {
        qsizetype i = 0, j = t.size();
        while (i < j && t[i] == u' ')
            ++i;
        while (j > i && t[j - 1] == u' ')
            --j;
        return t.sliced(i, j - i);
    };
    // Example: " ab " and "AB" are both cut to two characters, 'a' and 'b' map to 'A' and 'B', and
    // the answer is 1. "AB" against "A B" gives 0 by size, 2 against 3. Two texts of blanks are
    // both cut to nothing and are equal.
    a = sinBlancos(a);
    b = sinBlancos(b);
    if (a.size() != b.size())
        return 0;
    const auto mayuscula = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (mayuscula(a[i].unicode()) != mayuscula(b[i].unicode()))
            return 0;
    return 1;
}
} // namespace

ClsFormato::ClsFormato(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

// The name is stored in upper case without outer spaces, the form in which it later appears in
// messages and serves as the key in booExiste_Si_No_Tabla.
void ClsFormato::setStrNombre(const QString& p_strNombre)
{
    m_strNombre = vb::Trim(vb::UCase(p_strNombre));
}

// Fetches by position, counted from 1. An entry that is not a FormatItem raises here, so callers
// can use the result without a null test; they run inside a trap or IgnoreErrors that takes the
// error.
std::shared_ptr<FormatItem> ClsFormato::item(int i) const
{
    auto it = vb::ToObjectAs<FormatItem>(m_colCampos.Item(i));
    if (!it)
        vb::Raise(vb::errObjectRequired);
    return it;
}

// Returns the items already cast, in collection order, so that entry n-1 is item n of the
// collection. Null means some entry is neither a ClsCampo nor a clsTabla, and the caller must then
// walk the collection itself. The pointer refers to the member list, so it must not be kept across
// a change of the format.
const std::vector<ClsFormato::Elemento>* ClsFormato::elementos() const
{
    // The flag alone does not prove the list valid: the slow path of booIdentificarRegistro also
    // sets it, with m_elementos left empty. The size test catches that case and forces a new
    // attempt.
    if (m_booDefinidores && m_elementos.size() == size_t(m_colCampos.Count()))
        return &m_elementos;
    // The old state is dropped before the rebuild and the new one is gathered in local vectors,
    // moved in only after the last item has passed. An early null return therefore leaves the flag
    // down and no half-filled list.
    m_booDefinidores = false;
    m_elementos.clear();
    std::vector<Elemento> lista;
    std::vector<std::shared_ptr<ClsCampo>> definidores;
    lista.reserve(size_t(m_colCampos.Count()));
    for (const vb::Collection::Entry& e : m_colCampos.Entries()) {
        const auto it = vb::ToObjectAs<FormatItem>(e.value);
        if (!it)
            return nullptr;
        Elemento elemento;
        if (esCampo(it)) {
            elemento.campo = std::dynamic_pointer_cast<ClsCampo>(it);
            if (!elemento.campo)
                return nullptr;
            // Only fields directly in the format can define the record type; the fields inside a
            // table are not looked at.
            if (elemento.campo->booDefineTipo())
                definidores.push_back(elemento.campo);
        } else {
            elemento.tabla = std::dynamic_pointer_cast<clsTabla>(it);
            if (!elemento.tabla)
                return nullptr;
        }
        lista.push_back(std::move(elemento));
    }
    m_elementos = std::move(lista);
    m_definidores = std::move(definidores);
    m_booDefinidores = true;
    return &m_elementos;
}

// Tells whether the record carries, at the place of this field, the text the field expects. Outer
// spaces and letter case do not matter, so an expected "a1" matches "A1  " in the record.
bool ClsFormato::booDefinidorCoincide(const ClsCampo& p_Campo, const QString& p_strRegistro)
{
    QStringView valor;
    if (p_Campo.booVerValor(p_strRegistro, valor)) {
        const int iguales = igualesSinBlancosNiCaso(p_Campo.strCampoCiego(), valor);
        // -1 means a character outside ASCII, which is left to the full UCase and Trim comparison
        // below. That path is also taken when booVerValor cannot show the text in place, and it
        // works on copies.
        if (iguales >= 0)
            return iguales == 1;
    }
    return vb::Trim(vb::UCase(p_Campo.strCampoCiego())) ==
           vb::Trim(vb::UCase(p_Campo.strExtraerValor(p_strRegistro, 0)));
}

// Casts to a field or raises, so the result is never null. A null item also ends in the error,
// since the cast of a null pointer gives null.
std::shared_ptr<ClsCampo> ClsFormato::comoCampo(const std::shared_ptr<FormatItem>& p_Item)
{
    auto c = std::dynamic_pointer_cast<ClsCampo>(p_Item);
    if (!c)
        vb::Raise(vb::errNoSuchProperty);
    return c;
}

std::shared_ptr<clsTabla> ClsFormato::comoTabla(const std::shared_ptr<FormatItem>& p_Item)
{
    auto t = std::dynamic_pointer_cast<clsTabla>(p_Item);
    if (!t)
        vb::Raise(vb::errNoSuchProperty);
    return t;
}

// Adds up the real lengths of fields and tables, which for fields is not the defined length that
// lngLongitudCampo returns.
int32_t ClsFormato::lnglongitud() const
{
    int64_t total = 0;
    for (int i = 1; i <= m_colCampos.Count(); ++i) {
        // The errors are ignored item by item: one that raises adds nothing and the sum goes on
        // with the next. With lengths 10, a failing item and 5, the answer is 15.
        vb::IgnoreErrors([&] {
            const auto it = item(i);
            total += esCampo(it) ? comoCampo(it)->lngLongRealCampo() : comoTabla(it)->lngLongRealTabla();
        });
    }
    // The sum is kept in 64 bits and held to the 32-bit range at the end, so a very long format
    // gives the largest int32_t instead of wrapping to a negative length.
    return int32_t(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// ---- Building the format --------------------------------------------------------------------------

bool ClsFormato::booAgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato,
                                 const QString& p_strTablaBD, const QString& p_strAntesDe)
{
    return vb::Trap(m_componente, Titulo<u"Agregar Campo">(), false, [&] {
        auto c = std::make_shared<ClsCampo>(m_componente);
        if (!c->booAsignarPropiedades(p_Datos, p_strFormato, p_strTablaBD))
            return false;
        // The cached list is declared stale before the collection changes; every change of the
        // collection here must do the same, or BuscarCampo could read the wrong entry. If Add then
        // raises, for instance on a repeated name, the only cost is a rebuild.
        m_booDefinidores = false;
        // The field name becomes the key by which it is found later. An empty p_strAntesDe is
        // passed as an empty variant, meaning no place was asked for, instead of as a key to look
        // up.
        m_colCampos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombreCampo(),
                        p_strAntesDe.isEmpty() ? QVariant() : QVariant(p_strAntesDe));
        return true;
    });
}

void ClsFormato::AgregarTabla(const std::shared_ptr<clsTabla>& p_Tabla)
{
    vb::Trap(m_componente, Titulo<u"Agregar Tabla">(), [&] {
        if (!p_Tabla)
            vb::Raise(vb::errObjectRequired);
        // The name is the key of the table in the collection, so a table without one is left out
        // silently, while a null pointer raises.
        if (p_Tabla->strNombre().isEmpty())
            return;
        m_booDefinidores = false;
        m_colCampos.Add(vb::ToVariant(vb::ObjectPtr(p_Tabla)), p_Tabla->strNombre());
    });
}

// The cached list needs no reset here: it shares the same clsTabla object, which grows in place,
// and table fields are not among the defining ones. p_intCamposEsperados is written only after the
// field has been added, so it keeps its old value after a trapped error.
void ClsFormato::AgregarCampoTabla(const QString& p_strTabla, const vb::Collection& p_Datos,
                                   const QString& p_strFormato, const QString& p_strTablaBD,
                                   int32_t& p_intCamposEsperados)
{
    vb::Trap(m_componente, Titulo<u"Agregar Tabla_Campo ">(), [&] {
        auto tabla = comoTabla(vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strTabla)));
        tabla->AgregarCampo(p_Datos, p_strFormato, p_strTablaBD, false);
        p_intCamposEsperados = tabla->intCamposEsperados;
    });
}

void ClsFormato::AgregarCampoVacio(const QString& p_strAntesDe)
{
    vb::Trap(m_componente, Titulo<u"Agregar Vacío">(), [&] {
        m_booDefinidores = false;
        // The inner catch turns the error of a repeated key into a message for the user before the
        // outer trap can see it.
        try {
            m_colCampos.Add(vb::ToVariant(vb::ObjectPtr(std::make_shared<ClsCampo>(m_componente))), kVacio,
                            QVariant(p_strAntesDe));
        } catch (const vb::RuntimeError&) {
            m_componente.MsgBox(QStringLiteral("No puede insertar dos Campos vacíos a la vez"), vb::vbExclamation,
                                QStringLiteral("Agregar Vacío"));
        }
    });
    ++m_intCamposVacios;
}

bool ClsFormato::booBorrarCampo(const QString& p_strNombre)
{
    // An empty name stands for the empty field, but only once one has been added. Otherwise it is
    // looked up as it is and ends in the box below.
    const QString nombre = p_strNombre.isEmpty() && m_intCamposVacios > 0 ? kVacio : p_strNombre;
    if (!m_colCampos.Contains(nombre)) {
        m_componente.MsgBox(QStringLiteral("No existe ' ") + nombre + QStringLiteral("' en la Colección de Formato"),
                            vb::vbCritical, QStringLiteral("Error del Campo"));
        return false;
    }
    m_booDefinidores = false;
    m_colCampos.Remove(nombre);
    return true;
}

// Must run after the items are in their final order and before records are read or written by
// position, because fields start with position 0. The first item that refuses ends the walk, and
// the items after it keep the positions they had.
bool ClsFormato::booAgregar_LngIni_Campos()
{
    return vb::Trap(m_componente, Titulo<u"Longitud Inicial Campo">(), false, [&] {
        // The running position counts from 1 and is advanced by each item. Fields of lengths 3 and
        // 5 start at 1 and 4 and leave it at 9 for the next item.
        int32_t posicion = 1;
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            const bool correcto = esCampo(it) ? comoCampo(it)->booAgregar_LngIni_Campos(false, posicion, 0)
                                              : comoTabla(it)->booAgregar_LngIni_Campos(posicion);
            if (!correcto)
                return false;
        }
        return true;
    });
}

// ---- Records ----------------------------------------------------------------------------------------

bool ClsFormato::booIdentificarRegistro(const QString& p_strRegistro) const
{
    return vb::Trap(m_componente, Titulo<u"Identificar Registro">(), false, [&] {
        if (elementos()) {
            for (const auto& c : m_definidores)
                if (!booDefinidorCoincide(*c, p_strRegistro))
                    return false;
            return true;
        }
        // Reached when elementos() gave up on an entry. An item that is neither a field nor a
        // table is just skipped here, so identification can still work with the fields alone.
        if (!m_booDefinidores) {
            std::vector<std::shared_ptr<ClsCampo>> definidores;
            for (int i = 1; i <= m_colCampos.Count(); ++i) {
                const auto it = item(i);
                if (!esCampo(it))
                    continue;
                auto c = comoCampo(it);
                if (c->booDefineTipo())
                    definidores.push_back(std::move(c));
            }
            m_definidores = std::move(definidores);
            m_booDefinidores = true;
        }
        for (const auto& c : m_definidores)
            if (vb::Trim(vb::UCase(c->strCampoCiego())) != vb::Trim(vb::UCase(c->strExtraerValor(p_strRegistro, 0))))
                return false;
        return true;
    });
}

// Goes through all items even after a failure, so that p_Errores gathers everything wrong with the
// record. The answer is True only if each item passed and nothing was raised; errors noted before
// a raised one stay in the collection.
bool ClsFormato::booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                      IInformeErrores* p_Informe, bool p_booValidarNum) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Verificar Registro">(), [&] {
        if (const std::vector<Elemento>* lista = elementos()) {
            // A field that passes its checks has nothing to note: only one that does not is verified
            // with its texts.
            for (const Elemento& e : *lista) {
                // The order of the two calls matters: the quick check notes nothing, and a False
                // from it may only mean it could not tell. The full check then decides and writes
                // the notes. Tables have no quick check and do not receive p_booValidarNum.
                const bool bien =
                    e.campo ? e.campo->booPasaVerificacion(p_strRegistro, p_booValidarNum) ||
                                  e.campo->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_Informe, p_booValidarNum)
                            : e.tabla->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_Informe);
                if (!bien)
                    correcto = false;
            }
            return;
        }
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            const bool bien = esCampo(it) ? comoCampo(it)->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_Informe,
                                                                                p_booValidarNum)
                                          : comoTabla(it)->booVerificarRegistro(p_strRegistro, 0, p_Errores, p_Informe);
            if (!bien)
                correcto = false;
        }
    });
    return sinFallo && correcto;
}

// Finds a field by name, directly in the format or inside the named table, and returns null after
// one message box when there is none. A table name of blanks counts as no table.
std::shared_ptr<ClsCampo> ClsFormato::BuscarCampo(const QString& p_strCampo, const QString& p_strTabla) const
{
    std::shared_ptr<ClsCampo> campo;
    try {
        if (vb::Trim(p_strTabla).isEmpty()) {
            // The item under the name, from the plain list when there is one (a table there is no field).
            const int posicion = m_colCampos.IndexOf(p_strCampo);
            // IndexOf counts from 1 and the list from 0, so position 3 is entry 2. When the name
            // is not found, elementos() is not called and the Item call below raises, which the
            // catch turns into "no field". If the name belongs to a table, the campo of its entry
            // is null and the box appears too.
            if (const std::vector<Elemento>* lista = posicion > 0 ? elementos() : nullptr) {
                campo = (*lista)[size_t(posicion - 1)].campo;
            } else {
                const auto it = vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strCampo));
                if (it && esCampo(it))
                    campo = std::dynamic_pointer_cast<ClsCampo>(it);
            }
        } else {
            const auto it = vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strTabla));
            if (auto tabla = std::dynamic_pointer_cast<clsTabla>(it); tabla && !esCampo(it))
                campo = tabla->Item(p_strCampo);
        }
    } catch (const vb::RuntimeError&) {
        // Drops the error here instead of letting it reach the trap of the caller, so an unknown
        // name is reported by the box below and not as a failure.
        campo.reset();
    }
    if (!campo)
        m_componente.MsgBox(QStringLiteral("El Nombre del Campo ") + p_strCampo +
                                QStringLiteral(" no existe en el Formato ") + m_strNombre,
                            vb::vbExclamation, QStringLiteral("Identificar Campo"));
    return campo;
}

// An empty result can mean an empty or unknown name, a record too short or a trapped error; the
// text alone does not tell them apart.
QString ClsFormato::strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                                    int32_t p_intFila) const
{
    return vb::Trap(m_componente, Titulo<u"Extraer Campo">(), QString(), [&]() -> QString {
        if (p_strCampo.isEmpty()) {
            m_componente.MsgBox(QStringLiteral("Nombre de Campo vacío"), vb::vbInformation,
                                QStringLiteral("Extraer Campo"));
            return QString();
        }
        const auto campo = BuscarCampo(p_strCampo, p_strTabla);
        if (!campo)
            return QString();
        if (!campo->booEnTabla()) {
            // Outside a table the field must fit whole in the record, otherwise nothing is
            // returned instead of a cut text. The final position is the first one after the field:
            // a field at 4 with length 5 has 9, so the record needs at least 8 characters. Table
            // fields skip this test and may come back short.
            if (p_strRegistro.size() >= int64_t(campo->lngPosicionFinal(0)) - 1)
                return campo->strExtraerValor(p_strRegistro, 0);
            return QString();
        }
        return campo->strExtraerValor(p_strRegistro, p_intFila);
    });
}

bool ClsFormato::BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strCampo,
                                 const QString& p_strTabla, int32_t p_intFila, bool p_booMensaje,
                                 QString& p_strError) const
{
    // Cleared before the trap, so a text left from an earlier call is not taken for a refusal of
    // this value.
    p_strError.clear();
    return vb::Trap(m_componente, Titulo<u"Asignar Valor">(), false, [&] {
        if (p_strCampo.isEmpty()) {
            m_componente.MsgBox(QStringLiteral("Nombre de Campo vacío"), vb::vbInformation,
                                QStringLiteral("Asignar Valor"));
            return false;
        }
        const auto campo = BuscarCampo(p_strCampo, p_strTabla);
        // BuscarCampo has already shown its box; the answer is still True and the record is
        // unchanged. Since a refused value also returns True, callers must look at p_strError as
        // well as at the result.
        if (!campo)
            return true;
        // The row counts only for a field of a table; for the others it is forced to 0, whatever
        // the caller passed.
        return campo->BooAsignarValor(p_strRegistro, p_strValor, campo->booEnTabla() ? p_intFila : 0, p_booMensaje,
                                      p_strError);
    });
}

bool ClsFormato::booObtenerValorCampoTabla(const QString& p_strRegistro, vb::Collection& p_Datos) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Llenar_Campo_Tabla ">(), [&] {
        // The container is emptied first, so it ends up with the values of this record only.
        // booFTO_CamposValoresCOL does not do this and adds to what is already there.
        p_Datos.Clear();
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            const bool bien = esCampo(it) ? comoCampo(it)->booLlenarColeccion(p_strRegistro, 0, p_Datos)
                                          : comoTabla(it)->booObtenerValorCampo(p_strRegistro, p_Datos);
            if (!bien)
                correcto = false;
        }
    });
    return sinFallo && correcto;
}

bool ClsFormato::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"FTO_Campos ValoresCOL ">(), [&] {
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            const bool bien = esCampo(it) ? comoCampo(it)->booFTO_CamposValoresCOL(p_strRegistro, 0, p_Datos)
                                          : comoTabla(it)->booFTO_CamposValoresCOL(p_strRegistro, p_Datos);
            if (!bien)
                correcto = false;
        }
    });
    return sinFallo && correcto;
}

// Stops at the first item that fails, unlike the two methods above, and what was loaded up to then
// stays in p_Maestro. Tables take part only for "MAO"; with another kind they are passed over and
// count as correct.
bool ClsFormato::booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro,
                                   const QString& p_strMaestro) const
{
    return vb::Trap(m_componente, Titulo<u"Cargar Maestro">(), false, [&] {
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            bool bien = true;
            if (esCampo(it))
                bien = comoCampo(it)->booCargar_Maestro(p_strRegistro, 0, p_Maestro, p_strMaestro);
            else if (p_strMaestro == QStringLiteral("MAO"))
                bien = comoTabla(it)->booCargar_Maestro(p_strRegistro, p_Maestro, p_strMaestro);
            if (!bien)
                return false;
        }
        return true;
    });
}

// Joins the texts of the items in order, with p_strMa choosing how each field finds its value: by
// counter, position, default value, or object and property. With any other code the fields add
// nothing. A refused value does not stop the building, it sets *p_booRechazado when given, so the
// caller must check that before using the text. A raised error discards the partial record and
// gives an empty text.
QString ClsFormato::strConstruirRegistro(const vb::Collection& p_Datos, const QString& p_strMa,
                                         bool* p_booRechazado) const
{
    return vb::Trap(m_componente, Titulo<u"Construir Registro">(), QString(), [&]() -> QString {
        QString registro;
        // lnglongitud() can be negative if an item reports such a length, and the reserve must not
        // receive that.
        registro.reserve(qMax(0, lnglongitud()));
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            if (!esCampo(it)) {
                registro += comoTabla(it)->strValorFichero(p_Datos, p_strMa, p_booRechazado);
                continue;
            }
            const auto c = comoCampo(it);
            if (p_strMa == QStringLiteral("MAC"))
                registro += c->strValorFichero_PorContador(p_Datos, p_booRechazado);
            else if (p_strMa == QStringLiteral("COL"))
                registro += c->strValorFichero_Col(p_Datos, i, p_booRechazado);
            else if (p_strMa == QStringLiteral("VAC"))
                registro += c->strValorFichero_ValDefect(p_booRechazado);
            else if (p_strMa == QStringLiteral("MAO"))
                registro += c->strValorFichero_PorObjetoyPropiedad(p_Datos, p_booRechazado);
        }
        return registro;
    });
}

bool ClsFormato::booTieneTabla() const
{
    return vb::Trap(m_componente, Titulo<u"booTieneTabla">(), false, [&] {
        for (int i = 1; i <= m_colCampos.Count(); ++i)
            if (!esCampo(item(i)))
                return true;
        return false;
    });
}

// Takes both values and has no effect.
void ClsFormato::EliminarErroresTipo(const QVariant& p_var1, const QVariant& p_var2)
{
    Q_UNUSED(p_var1);
    Q_UNUSED(p_var2);
}

// ---- Descriptions -----------------------------------------------------------------------------------

void ClsFormato::LineasMarco(vb::Collection& p_Lineas) const
{
    p_Lineas.Add(QString(100, u'-'));
    p_Lineas.Add(QStringLiteral("    Formato: ") + m_strNombre);
    p_Lineas.Add(QString(100, u'-'));
}

void ClsFormato::ObtenerResumen(vb::Collection& p_Lineas) const
{
    vb::IgnoreErrors([&] {
        LineasMarco(p_Lineas);
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            // The summary covers only the fields before the first table; fields after it are not
            // listed. An error also ends it quietly, keeping the lines already added.
            if (!esCampo(it))
                break;
            p_Lineas.Add(QStringLiteral("    ") + comoCampo(it)->strResumenPropiedades());
        }
    });
}

bool ClsFormato::booGridCampos(vb::Collection& p_Grid) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Grid Campos">(), [&] {
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            if (esCampo(it)) {
                comoCampo(it)->PropiedadesGrid(p_Grid);
            } else {
                // Each table in the format shows its own box and makes the answer False, but the
                // fields around it are still added to the grid.
                m_componente.MsgBox(QStringLiteral("Esta intentando cargar una Tabla en un Grid Campos"),
                                    vb::vbInformation, QStringLiteral("Carga de Campos"));
                correcto = false;
            }
        }
    });
    return sinFallo && correcto;
}

bool ClsFormato::booLstbox_Maestro_For(vb::Collection& p_Datos, vb::Collection& p_Lineas) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Listbox Maestro">(), [&] {
        p_Lineas.Clear();
        LineasMarco(p_Lineas);
        // Lives across the whole loop and is handed to each item in turn, so a field can tell
        // whether the object has changed since the previous line.
        QString objeto;
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            const bool bien = esCampo(it) ? comoCampo(it)->booLstbox_Maestro(p_Datos, p_Lineas, objeto)
                                          : comoTabla(it)->booLstbox_Maestro(p_Datos, p_Lineas, objeto);
            if (!bien)
                correcto = false;
        }
    });
    return sinFallo && correcto;
}

void ClsFormato::ObtenerInforme(vb::Collection& p_Lineas) const
{
    vb::Trap(m_componente, Titulo<u"Obtener Informe">(), [&] {
        LineasMarco(p_Lineas);
        int32_t numero = 0;
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            if (esCampo(it)) {
                // Tested before the increment, because going past the largest int32_t is undefined
                // in C++; the trap takes the raised error and the report ends there.
                if (numero == std::numeric_limits<int32_t>::max())
                    vb::Raise(vb::errOverflow);
                // Raised before use, so the first field of the report is number 1.
                // ObtenerDatosFormato raises it after use and its first row is number 0.
                ++numero;
                comoCampo(it)->ObtenerInforme(0, p_Lineas, numero);
            } else {
                comoTabla(it)->ObtenerInforme(p_Lineas, numero);
            }
        }
        p_Lineas.Add(QString());
        p_Lineas.Add(QStringLiteral("    Formato: ") + m_strNombre + QStringLiteral("  tiene longitud de Registro ") +
                     QString::number(lnglongitud()));
    });
}

void ClsFormato::ObtenerDatosFormato(vb::Collection& p_Filas) const
{
    vb::Trap(m_componente, Titulo<u"Obtener Informe">(), [&] {
        int32_t numero = 0;
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto it = item(i);
            if (esCampo(it)) {
                // Each field gets a new row that begins with the format name and is then filled by
                // the field itself; for a table, clsTabla is given the row collection and the name
                // to add its own.
                auto fila = vb::Collection::New();
                fila->Add(m_strNombre);
                comoCampo(it)->ObtenerDatosCampo(numero, 0, *fila);
                p_Filas.Add(vb::ToVariant(fila));
                if (numero == std::numeric_limits<int32_t>::max())
                    vb::Raise(vb::errOverflow);
                ++numero;
            } else {
                comoTabla(it)->ObtenerDatosTabla(p_Filas, numero, m_strNombre);
            }
        }
    });
}

// Adds one entry for this format, holding its name and, under the key "TAB", either "TAB" or an
// empty text. The entry is keyed by the format name, so a second format of the same name raises
// and gives False. A format without items adds nothing and also gives False.
bool ClsFormato::booExiste_Si_No_Tabla(vb::Collection& p_Formatos) const
{
    return vb::Trap(m_componente, Titulo<u"Formato-Tabla">(), false, [&] {
        if (m_colCampos.Count() == 0)
            return false;
        auto entrada = vb::Collection::New();
        entrada->Add(m_strNombre, m_strNombre);
        entrada->Add(booTieneTabla() ? QStringLiteral("TAB") : QString(), QStringLiteral("TAB"));
        p_Formatos.Add(vb::ToVariant(entrada), m_strNombre);
        return true;
    });
}

// Gives the defined length of the field, not the real one that counts in the record. An unknown
// name, or a table name given as p_strCampo, raises inside the trap and the answer is 0.
int32_t ClsFormato::lngLongitudCampo(const QString& p_strTabla, const QString& p_strCampo) const
{
    return vb::Trap(m_componente, Titulo<u"Longitud Campo">(), 0, [&]() -> int32_t {
        if (p_strTabla.isEmpty())
            return comoCampo(vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strCampo)))->intLongCampo();
        return comoTabla(vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strTabla)))->lngLongitudCampo(p_strCampo);
    });
}

int32_t ClsFormato::lngContadorCampo(const QString& p_strCampo) const
{
    return vb::Trap(m_componente, Titulo<u"Contador Campo">(), 0, [&]() -> int32_t {
        return comoCampo(vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strCampo)))->lngContador();
    });
}

// 0 is also the answer for an empty name, an unknown one or the name of a field, so it does not by
// itself mean a table without rows.
int32_t ClsFormato::lngNumFilasTabla(const QString& p_strTabla) const
{
    return vb::Trap(m_componente, Titulo<u"Número filas Tabla">(), 0, [&]() -> int32_t {
        if (p_strTabla.isEmpty()) {
            m_componente.MsgBox(QStringLiteral("Nombre de Tabla vácio"), vb::vbInformation,
                                QStringLiteral("Número de Filas Tabla"));
            return 0;
        }
        return comoTabla(vb::ToObjectAs<FormatItem>(m_colCampos.Item(p_strTabla)))->lngFilas();
    });
}

} // namespace DKLIB_VURU

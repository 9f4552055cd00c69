/*
 * Builds a repeated table from definition rows, then lays its fields out inside a fixed-width
 * record and walks the record row by row, leaving the work on each value to the field.
 * AsignarPropiedades has to come first, since it sets the count that lets AgregarCampo accept
 * fields; booAgregar_LngIni_Campos follows once the fields are attached, because it needs the full
 * row length. Row and field positions are 1-based throughout. Errors raised by the length
 * arithmetic and the field lookups travel up to the vb::Trap of the operation that called them,
 * which turns them into False or an empty result.
 */
#include "DKLIB_VURU/clsTabla.h"

#include "DKLIB_VURU/Titulo.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <limits>

namespace DKLIB_VURU {

namespace {
void siguiente(int32_t& numero)
{
    // Tested before the increment, because going past the largest int32_t is undefined behaviour
    // in C++ and could not be detected afterwards.
    if (numero == std::numeric_limits<int32_t>::max())
        vb::Raise(vb::errOverflow);
    ++numero;
}
} // namespace

clsTabla::clsTabla(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

void clsTabla::setStrNombre(const QString& p_strNombre)
{
    // Stored trimmed and in upper case, so " detalle " becomes "DETALLE"; strValorFichero looks
    // the table's rows up under this form.
    m_strNombre = vb::Trim(vb::UCase(p_strNombre));
}

// Turns an item that is no ClsCampo into an error, so callers can dereference the result without a
// null test. It has no trap of its own.
std::shared_ptr<ClsCampo> clsTabla::campo(int i) const
{
    auto c = vb::ToObjectAs<ClsCampo>(m_colCampos.Item(i));
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return c;
}

std::shared_ptr<ClsCampo> clsTabla::Item(const QString& p_strCampo) const
{
    auto c = vb::ToObjectAs<ClsCampo>(m_colCampos.Item(p_strCampo));
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return c;
}

int32_t clsTabla::lngLongitudFila() const
{
    // Summed in 64 bits so that the range test sees the true total and not a wrapped one.
    int64_t l = 0;
    for (int i = 1; i <= m_colCampos.Count(); ++i)
        l += campo(i)->lngLongRealCampo();
    if (l > std::numeric_limits<int32_t>::max())
        vb::Raise(vb::errOverflow);
    return int32_t(l);
}

int32_t clsTabla::lngLongRealTabla() const
{
    // One factor is widened before multiplying, otherwise the product would overflow before the
    // test. The row count is signed, hence the check at both ends. A 20-character row repeated 3
    // times gives 60.
    const int64_t l = int64_t(lngLongitudFila()) * m_lngFilas;
    if (l > std::numeric_limits<int32_t>::max() || l < std::numeric_limits<int32_t>::min())
        vb::Raise(vb::errOverflow);
    return int32_t(l);
}

int32_t clsTabla::lngLongitudCampo(const QString& p_strCampo) const
{
    return vb::Trap(m_componente, Titulo<u"Longitud Campo">(), 0,
                    [&]() -> int32_t { return Item(p_strCampo)->intLongCampo(); });
}

QString clsTabla::strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo) const
{
    return vb::Trap(m_componente, Titulo<u"Extraer Campo">(), QString(), [&]() -> QString {
        QString texto;
        for (int32_t r = 1; r <= m_lngFilas; ++r)
            texto = Item(p_strCampo)->strExtraerValor(p_strRegistro, r);
        return texto;
    });
}

void clsTabla::AsignarPropiedades(const vb::Collection& p_Datos)
{
    const vb::ErrorHandler& titulo = Titulo<u"Asignar Propiedades">();
    // Cleared first, so a missing or non-numeric TIPO_DATO leaves a table without rows. Each
    // property then has its own trap: a failure in one does not stop the others from being read.
    m_lngFilas = 0;
    vb::Trap(m_componente, titulo, [&] {
        const QString filas = p_Datos.Item(QStringLiteral("TIPO_DATO")).toString();
        if (vb::IsNumeric(filas))
            m_lngFilas = vb::CLng(QVariant(filas));
    });
    vb::Trap(m_componente, titulo, [&] { setStrNombre(p_Datos.Item(QStringLiteral("NOMBRE")).toString()); });
    // Val takes the leading number and gives 0 for text without one, which leaves the table
    // expecting no fields.
    vb::Trap(m_componente, titulo,
             [&] { intCamposEsperados = vb::CLng(vb::Val(p_Datos.Item(QStringLiteral("LONGITUD")).toString())); });
}

void clsTabla::AgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTablaBD,
                            bool p_booConClave)
{
    Q_UNUSED(p_booConClave);
    if (intCamposEsperados <= 0) {
        m_componente.MsgBox(QStringLiteral("La tabla '") + m_strNombre +
                                QStringLiteral("' ya tiene los campos que necesita."),
                            vb::vbInformation, QStringLiteral("Gestor Ficheros"));
        return;
    }
    vb::Trap(m_componente, Titulo<u"Agregar Campo">(), [&] {
        auto c = std::make_shared<ClsCampo>(m_componente);
        // The properties are read before the field is added because the collection key is the
        // field's own name.
        if (c->booAsignarPropiedades(p_Datos, p_strFormato, p_strTablaBD))
            m_colCampos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombreCampo());
    });
    // Outside the trap on purpose: the count follows definition rows consumed, not fields
    // attached, so a rejected row still uses up its place.
    --intCamposEsperados;
}

// Gives every field its start and the common row length, then works out the end from the first
// field's start rather than from the running position. With a start of 11, rows of 20 and 3 rows,
// the position becomes 11 + 60 = 71.
bool clsTabla::booAgregar_LngIni_Campos(int32_t& p_lngInicial)
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Longitud Inicial Campo">(), [&] {
        const int32_t fila = lngLongitudFila();
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            if (!campo(i)->booAgregar_LngIni_Campos(true, p_lngInicial, fila)) {
                // This return leaves only the lambda, so the trap reports no failure; the flag is
                // what carries the False out.
                correcto = false;
                return;
            }
        }
        // A table without fields has no first field: its box, and the running position stays where
        // the table starts.
        const int64_t fin = int64_t(campo(1)->lngPosicionInicial(1)) + int64_t(fila) * m_lngFilas;
        if (fin > std::numeric_limits<int32_t>::max())
            vb::Raise(vb::errOverflow);
        p_lngInicial = int32_t(fin);
    });
    // A table without fields counts as laid out, although asking for its first field has just
    // failed inside the trap.
    return correcto && (sinFallo || m_colCampos.Count() == 0);
}

// Visits all fields of row 1, then row 2, and so on, the order in which they stand in the record.
// An error raised by the callback ends the walk and reaches the caller's trap.
template <class F>
void clsTabla::porCampo(F&& f) const
{
    for (int32_t r = 1; r <= m_lngFilas; ++r)
        for (int i = 1; i <= m_colCampos.Count(); ++i)
            f(r, *campo(i));
}

bool clsTabla::booObtenerValorCampo(const QString& p_strRegistro, vb::Collection& p_Datos) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Valor Campo">(), [&] {
        for (int32_t r = 1; r <= m_lngFilas; ++r) {
            auto fila = vb::Collection::New();
            // A failing field marks the result False but the remaining fields are still read.
            for (int i = 1; i <= m_colCampos.Count(); ++i)
                if (!campo(i)->booLlenarColeccion(p_strRegistro, r, *fila))
                    correcto = false;
            // Rows that received nothing are not added, so a position in the output need not equal
            // the row number.
            if (fila->Count() > 0)
                p_Datos.Add(vb::ToVariant(fila));
        }
    });
    return sinFallo && correcto;
}

bool clsTabla::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"FTO CampoValoresCOL">(), [&] {
        // Values of all rows go straight into the caller's collection, with no container per row.
        porCampo([&](int32_t r, const ClsCampo& c) {
            if (!c.booFTO_CamposValoresCOL(p_strRegistro, r, p_Datos))
                correcto = false;
        });
    });
    return sinFallo && correcto;
}

bool clsTabla::booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro,
                                 const QString& p_strMaestro) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Carga Maestro">(), [&] {
        for (int32_t r = 1; r <= m_lngFilas; ++r) {
            auto fila = vb::Collection::New();
            for (int i = 1; i <= m_colCampos.Count(); ++i) {
                if (!campo(i)->booCargar_Maestro(p_strRegistro, r, *fila, p_strMaestro)) {
                    correcto = false;
                    // Gives up the rest of this row only: what it already holds is still added
                    // below, and the next row is tried.
                    break;
                }
            }
            if (fila->Count() > 0)
                p_Maestro.Add(vb::ToVariant(fila));
        }
    });
    return sinFallo && correcto;
}

bool clsTabla::booLstbox_Maestro(vb::Collection& p_Datos, vb::Collection& p_colLst, QString& p_strObjeto) const
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Listbox_Maestro">(), [&] {
        for (int32_t r = 1; r <= m_lngFilas; ++r) {
            for (int i = 1; i <= m_colCampos.Count(); ++i) {
                // The field is not told the row; the same containers and object name are handed on
                // from call to call, so what one call changes is seen by the next.
                if (!campo(i)->booLstbox_Maestro(p_Datos, p_colLst, p_strObjeto)) {
                    correcto = false;
                    break;
                }
            }
        }
    });
    return sinFallo && correcto;
}

QString clsTabla::strValorFichero(const vb::Collection& p_Datos, const QString& p_strMa, bool* p_booRechazado) const
{
    Q_UNUSED(p_strMa);
    vb::CollectionPtr filas;
    // Finding the rows has its own trap, so that a missing table gets the message naming it and
    // ends here, apart from failures while building the text.
    const bool encontrada = vb::Trap(m_componente, Titulo<u"Fichero Datos">(), [&] {
        filas = p_Datos.ItemCollection(vb::Trim(m_strNombre));
        if (!filas)
            vb::Raise(vb::errObjectRequired);
    });
    if (!encontrada) {
        m_componente.MsgBox(QStringLiteral("No se encuentra la Tabla '") + m_strNombre +
                                QStringLiteral("' en el objeto '") + m_strNombre + QStringLiteral("'."),
                            vb::vbExclamation, QStringLiteral("Valor Fichero"));
        return QString();
    }
    return vb::Trap(m_componente, Titulo<u"Fichero Datos">(), QString(), [&]() -> QString {
        QString texto;
        const vb::Collection vacia;
        for (int32_t r = 1; r <= m_lngFilas; ++r) {
            vb::CollectionPtr fila;
            // Rows the container lacks are built from the empty collection: with 3 rows and 1
            // supplied, rows 2 and 3 use it. Supplied rows beyond the table's count are ignored.
            // An item that is not a collection makes the whole text "".
            if (filas->Count() >= r) {
                fila = filas->ItemCollection(r);
                if (!fila)
                    vb::Raise(vb::errObjectRequired);
            }
            for (int i = 1; i <= m_colCampos.Count(); ++i)
                texto += campo(i)->strValorFichero_PorNombre(fila ? *fila : vacia, p_booRechazado);
        }
        return texto;
    });
}

bool clsTabla::booVerificarRegistro(const QString& p_strRegistro, int32_t p_intFila, vb::Collection& p_Errores,
                                    IInformeErrores* p_objInforme, bool p_booValidarNum) const
{
    Q_UNUSED(p_intFila);
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Verificar Registro">(), [&] {
        // All rows are checked whatever p_intFila says, and the walk goes on after a failed field
        // so that later errors are collected too.
        porCampo([&](int32_t r, ClsCampo& c) {
            if (!c.booVerificarRegistro(p_strRegistro, r, p_Errores, p_objInforme, p_booValidarNum))
                correcto = false;
        });
    });
    return sinFallo && correcto;
}

void clsTabla::ObtenerInforme(vb::Collection& p_Datos, int32_t& p_intNumCampo) const
{
    vb::Trap(m_componente, Titulo<u"Obtener Informe">(), [&] {
        porCampo([&](int32_t r, const ClsCampo& c) {
            // Advanced before use and shared with the caller, so numbering runs on across rows:
            // entering with 4, two rows of three fields take 5 to 10.
            siguiente(p_intNumCampo);
            c.ObtenerInforme(r, p_Datos, p_intNumCampo);
        });
    });
}

void clsTabla::ObtenerDatosTabla(vb::Collection& p_Datos, int32_t& p_intNumCampo, const QString& p_strRegistro) const
{
    vb::Trap(m_componente, Titulo<u"Obtener Informe">(), [&] {
        porCampo([&](int32_t r, const ClsCampo& c) {
            siguiente(p_intNumCampo);
            auto datos = vb::Collection::New();
            // The record text goes in first, ahead of whatever the field appends to its
            // collection.
            datos->Add(p_strRegistro);
            c.ObtenerDatosCampo(p_intNumCampo, r, *datos);
            p_Datos.Add(vb::ToVariant(datos));
        });
    });
}

} // namespace DKLIB_VURU

/*
 * Loads one reference table into memory and answers column lookups by code.
 * booCargar_Descripciones fills m_colDescripciones with one collection per row, and the public
 * getters read that list through booColumna, or through booColumnaEntera when the column holds a
 * number. Until a load succeeds the list is empty, so lookups answer False.
 */
#include "Trabajo/clsLstDescrip.h"

#include "Comun/VUV_BAS.h"
#include "Trabajo/Componente.h"
#include "Trabajo/Principal.h"
#include "vb/ErrorTrap.h"

#include <cmath>
#include <limits>

namespace DKPRN_Trabajo {

bool clsLstDescrip::booCargar_Descripciones(const QString& p_strTabla, const QString& p_strCampoClave)
{
    vb::ErrorHandler manejador(QStringLiteral("Cargar Fichero Descripciones"));
    return vb::Trap(Componente(), manejador, [&] {
        try {
            // The old rows go before the query runs, so a query that throws leaves an empty list,
            // not the codes of the previous table. Positions start at 1 and close up after each
            // removal.
            while (m_colDescripciones->Count() > 0)
                m_colDescripciones->Remove(1);
            const QString sql = QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("]");
            vb::CollectionPtr filas = VUV_BAS::colConsultaDAO(Principal().dtbReferencia, sql, 0, p_strCampoClave, true,
                                                              false, false, false);
            // A failed query has shown its box and hands back nothing: the list stays empty.
            m_colDescripciones = filas ? filas : vb::Collection::New();
        } catch (const std::exception& e) {
            // The error keeps its number and gains a colon, and is thrown again for the
            // surrounding Trap to report.
            throw vb::RuntimeError(vb::ErrNumber(e), vb::ErrDescription(e) + QStringLiteral(":"));
        }
    });
}

bool clsLstDescrip::booColumna(const QString& p_strClave, const QString& p_strColumna, QString& p_strValor) const
{
    if (!m_colDescripciones->Contains(p_strClave))
        return false;
    const vb::CollectionPtr fila = m_colDescripciones->ItemCollection(p_strClave);
    if (!fila || !fila->Contains(p_strColumna))
        return false;
    p_strValor = fila->ItemText(p_strColumna);
    return true;
}

bool clsLstDescrip::booColumnaEntera(const QString& p_strClave, const QString& p_strColumna, int16_t& p_intValor) const
{
    // Zeroed first, so a caller that ignores the answer reads 0.
    p_intValor = 0;
    QString texto;
    if (!booColumna(p_strClave, p_strColumna, texto))
        return false;
    bool esNumero = false;
    const double valor = texto.trimmed().toDouble(&esNumero);
    if (!esNumero || !std::isfinite(valor))
        return false;
    const double redondeado = std::nearbyint(valor);
    // The range is tested on the rounded double because converting an out-of-range double to
    // int16_t is undefined: 32767.4 becomes 32767 and passes, 32768 is refused.
    if (redondeado < std::numeric_limits<int16_t>::min() || redondeado > std::numeric_limits<int16_t>::max())
        return false;
    p_intValor = static_cast<int16_t>(redondeado);
    return true;
}

bool clsLstDescrip::booObtenerDescripcion(const QString& p_strClave, QString& p_strDescripcion) const
{
    // Emptied here because booColumna leaves its out value untouched when the code or the column
    // is missing.
    p_strDescripcion.clear();
    return booColumna(p_strClave, QStringLiteral("TXT_CAS"), p_strDescripcion);
}

bool clsLstDescrip::booObtenerOrdenLista(const QString& p_strClave, int16_t& p_intOrden) const
{
    return booColumnaEntera(p_strClave, QStringLiteral("ORDEN"), p_intOrden);
}

bool clsLstDescrip::booObtenerMesFin(const QString& p_strClave, int16_t& p_intMesFin) const
{
    return booColumnaEntera(p_strClave, QStringLiteral("MESFIN"), p_intMesFin);
}

bool clsLstDescrip::booObtenerCodigoXML(const QString& p_strClave, QString& p_strCodigo, const QString&) const
{
    p_strCodigo.clear();
    return booColumna(p_strClave, QStringLiteral("CODIGO"), p_strCodigo);
}

} // namespace DKPRN_Trabajo

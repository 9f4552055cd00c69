/*
 * Keeps marks in keyed collections, one class by error code and the other by row key. Storing goes
 * through a trap, so a refused duplicate does not reach the caller; reading tests for the key
 * first and falls back to a default.
 */
#include "Listas/clsGestorMarcas.h"

#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Listas {

QString clsGestorMarcas::strClave(qint32 p_lngCodigo)
{
    // Code 12 gives "K_12": a text key, so that a code is not taken for a position.
    return QStringLiteral("K_") + QString::number(p_lngCodigo);
}

void clsGestorMarcas::AgregarMarca(qint32 p_lngCodigoError, const QString& p_strMarca)
{
    vb::Trap(vb::Componente(), QString(), [&] { m_colMarcas.Add(p_strMarca, strClave(p_lngCodigoError)); });
}

QString clsGestorMarcas::strObtenerMarca(const qint32& p_lngError) const
{
    const QString clave = strClave(p_lngError);
    return m_colMarcas.Contains(clave) ? m_colMarcas.ItemText(clave) : m_strMarcaDefecto;
}

QString clsGestorMarcas::strMarcaRegistro(const QList<qint32>& p_lngErrores) const
{
    // Marks "*", "@" give "@", and an empty list gives "*".
    for (const qint32 codigo : p_lngErrores) {
        const QString marca = strObtenerMarca(codigo);
        if (marca != QStringLiteral("*"))
            return marca;
    }
    return QStringLiteral("*");
}

void ClsAlmacenarMarcas::Vaciar()
{
    vb::Trap(vb::Componente(), QStringLiteral("Vaciar"), [&] { m_colMarcas.Clear(); });
}

void ClsAlmacenarMarcas::AsignarMarca(const QString& p_strkey, const QString& p_strMarca)
{
    vb::Trap(vb::Componente(), QStringLiteral("Asignar Marca"), [&] { m_colMarcas.Add(p_strMarca, p_strkey); });
}

bool ClsAlmacenarMarcas::booRecuperarMarca(const QString& p_strkey, QString& p_strMarca) const
{
    // Set before the look-up, so a miss does not leave the caller's earlier text.
    p_strMarca = QStringLiteral(" ");
    if (!m_colMarcas.Contains(p_strkey))
        return false;
    p_strMarca = m_colMarcas.ItemText(p_strkey);
    return true;
}

} // namespace DEKOR_2012_Listas

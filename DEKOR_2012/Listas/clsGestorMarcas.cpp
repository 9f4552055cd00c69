#include "Listas/clsGestorMarcas.h"

#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_Listas {

namespace {

void Informar(const std::exception& e, const QString& p_strTitulo)
{
    const auto* error = dynamic_cast<const vb::RuntimeError*>(&e);
    vb::MsgBox(error ? error->Description() : QString::fromUtf8(e.what()), vb::vbInformation, p_strTitulo);
}

} // namespace

QString clsGestorMarcas::strClave(qint32 p_lngCodigo)
{
    return QStringLiteral("K_") + QString::number(p_lngCodigo);
}

void clsGestorMarcas::AgregarMarca(qint32 p_lngCodigoError, const QString& p_strMarca)
{
    try {
        m_colMarcas.Add(p_strMarca, strClave(p_lngCodigoError));
    } catch (const std::exception& e) {
        Informar(e, QString());
    }
}

QString clsGestorMarcas::strObtenerMarca(const qint32& p_lngError) const
{
    const QString clave = strClave(p_lngError);
    return m_colMarcas.Contains(clave) ? m_colMarcas.ItemText(clave) : m_strMarcaDefecto;
}

QString clsGestorMarcas::strMarcaRegistro(const QList<qint32>& p_lngErrores) const
{
    for (const qint32 codigo : p_lngErrores) {
        const QString marca = strObtenerMarca(codigo);
        if (marca != QStringLiteral("*"))
            return marca;
    }
    return QStringLiteral("*");
}

void ClsAlmacenarMarcas::Vaciar()
{
    try {
        m_colMarcas.Clear();
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("Vaciar"));
    }
}

void ClsAlmacenarMarcas::AsignarMarca(const QString& p_strkey, const QString& p_strMarca)
{
    try {
        m_colMarcas.Add(p_strMarca, p_strkey);
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("Asignar Marca"));
    }
}

bool ClsAlmacenarMarcas::booRecuperarMarca(const QString& p_strkey, QString& p_strMarca) const
{
    p_strMarca = QStringLiteral(" ");
    if (!m_colMarcas.Contains(p_strkey))
        return false;
    p_strMarca = m_colMarcas.ItemText(p_strkey);
    return true;
}

} // namespace DEKOR_2012_Listas

/*
 * Keeps numbered texts in a collection whose key loading and lookup build alike, so both meet on
 * the same entry. The language picks one of the two texts while loading, so changing it later
 * leaves loaded texts as they are.
 */
#include "DKLIB_VAZO/clsGesMsgDll.h"

#include "vb/Conversions.h"
#include "vb/MessageService.h"

namespace DKLIB_VAZO {

namespace {
// Number 7 gives "M7"; the letter makes it a text key rather than a position in the collection.
QString ClaveMensaje(int32_t codigo)
{
    return QStringLiteral("M") + QString::number(codigo);
}
} // namespace

int32_t clsGesMsgDll::lngCodigo(const QString& p_strCodigo)
{
    return vb::CLng(vb::Val(p_strCodigo));
}

void clsGesMsgDll::CargarMensaje(const QString& p_strMensaje, const QString& p_strCodigo)
{
    const QString clave = ClaveMensaje(lngCodigo(p_strCodigo));
    // Created by the first load, which is why strMensaje tests the pointer before looking.
    if (!m_colMensajes)
        m_colMensajes = vb::Collection::New();
    m_colMensajes->Add(p_strMensaje, clave);
}

QString clsGesMsgDll::strMensaje(int32_t p_lngCodigo, const QString& p_strMensajeDefecto) const
{
    const QString clave = ClaveMensaje(p_lngCodigo);
    if (m_colMensajes && m_colMensajes->Contains(clave))
        return m_colMensajes->Item(clave).toString();
    // The "$" shows on screen that the number was not loaded.
    return QStringLiteral("$") + p_strMensajeDefecto;
}

namespace B_MAIN {

void CargarMensaje(clsGesMsgDll& p_objMensajes, const QString& p_strGrupo, int32_t p_lngCodigo,
                   const QString& p_strCastellano, const QString& p_strEuskera)
{
    Q_UNUSED(p_strGrupo);
    try {
        p_objMensajes.CargarMensaje(p_objMensajes.strIdioma == QStringLiteral("E") ? p_strEuskera : p_strCastellano,
                                    QString::number(p_lngCodigo));
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("CargarMensaje"));
    }
}

} // namespace B_MAIN

} // namespace DKLIB_VAZO

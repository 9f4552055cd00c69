/*
 * Holds one message group as a keyed collection with an entry per number and language. Adding and
 * looking up both build their key in strClaveTexto, so they agree on spelling. A table has to be
 * emptied with Inicializar before it is refilled, since a number already present is refused.
 */
#include "DKLIB_GMEN/clsTablaMensajes.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GMEN {

clsTablaMensajes::clsTablaMensajes(const vb::Componente& componente) : m_componente(componente) {}

void clsTablaMensajes::Inicializar()
{
    colTextos.Clear();
    strNombre.clear();
}

QString clsTablaMensajes::strNumero(int32_t p_lngIndice)
{
    // Widened to 64 bits so that -2147483648 can lose its sign without overflow.
    const qint64 n = p_lngIndice;
    // Padding comes before the sign: -5 gives "000005" and then "-000005", while 1234567 keeps its
    // seven digits.
    const QString digitos = QString::number(n < 0 ? -n : n).rightJustified(6, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

QString clsTablaMensajes::strClaveTexto(int32_t p_lngIndice, const QString& p_strIdioma)
{
    const QString idioma =
        vb::Trim(vb::UCase(p_strIdioma)) == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
    return QStringLiteral("K_") + strNumero(p_lngIndice) + QLatin1Char('_') + idioma;
}

bool clsTablaMensajes::booAgregarMensaje(int32_t p_lngIndice, const QString& p_strMensaje_CAS,
                                         const QString& p_strMensaje_EUS)
{
    bool correcto = true;
    // Each text has its own Trap, so the Basque one is still tried when the Spanish one fails.
    const auto agregar = [&](const QString& texto, const QString& idioma) {
        if (!vb::Trap(m_componente, QStringLiteral("Agregar Mensaje"),
                      [&] { colTextos.Add(texto, strClaveTexto(p_lngIndice, idioma)); }))
            correcto = false;
    };
    agregar(p_strMensaje_CAS, QStringLiteral("C"));
    agregar(p_strMensaje_EUS, QStringLiteral("E"));
    return correcto;
}

QString clsTablaMensajes::strMensaje(int32_t p_lngIndice, const QString& p_strIdioma) const
{
    const QString clave = strClaveTexto(p_lngIndice, p_strIdioma);
    // Testing for the key, not for an empty text, lets a stored empty message be returned without
    // the box.
    if (colTextos.Contains(clave))
        return colTextos.ItemText(clave);
    m_componente.MsgBox(QStringLiteral("No se encuentra el mensaje número '") + QString::number(p_lngIndice) +
                            QStringLiteral("':'") + p_strIdioma + QStringLiteral("' en la tabla '") + strNombre +
                            QLatin1Char('\''),
                        vb::vbExclamation, QStringLiteral("Mensaje"));
    return QString();
}

} // namespace DKLIB_GMEN

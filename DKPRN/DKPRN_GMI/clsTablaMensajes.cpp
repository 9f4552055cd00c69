/*
 * Keeps message rows in a collection and answers a row's text in one of two languages. Storing and
 * asking build their key through the same strClaveMensaje, so case and outer blanks in type or
 * code make no difference.
 */
#include "DKPRN_GMI/clsTablaMensajes.h"

#include "DKPRN_GMI/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_GMI {

clsTablaMensajes::clsTablaMensajes() : colMensajes(vb::Collection::New()) {}

void clsTablaMensajes::Clear()
{
    colMensajes = vb::Collection::New();
}

void clsTablaMensajes::Inicializar()
{
    // Positions count from 1 and the rest move down after each removal, so the first is removed
    // until none is left.
    while (colMensajes->Count() > 0)
        colMensajes->Remove(1);
}

QString clsTablaMensajes::strClaveMensaje(const QString& p_strTipo, const QString& p_strCodigo)
{
    return QStringLiteral("K_") + vb::Trim(vb::UCase(p_strTipo)) + QLatin1Char('_') + vb::Trim(vb::UCase(p_strCodigo));
}

bool clsTablaMensajes::booAgregarMensaje(const QString& p_strTipoMensaje, const QString& p_strCodigoMensaje,
                                         const vb::CollectionPtr& p_Mensaje)
{
    return vb::Trap(Componente(), QStringLiteral("Agregar Mensaje"), false, [&] {
        colMensajes->Add(vb::ToVariant(p_Mensaje), strClaveMensaje(p_strTipoMensaje, p_strCodigoMensaje));
        return true;
    });
}

QString clsTablaMensajes::strMensaje(const QString& p_strTipo, const QString& p_strCodigo,
                                     const QString& p_strIdioma) const
{
    const QString clave = strClaveMensaje(p_strTipo, p_strCodigo);
    // Asked before the row is read, so an absent message gives this warning instead of a
    // collection error, whatever the language.
    if (!colMensajes->Contains(clave)) {
        Componente().MsgBox(QStringLiteral("No se encuentra el mensaje Tipo: '") + p_strTipo +
                                QStringLiteral("', Código: '") + p_strCodigo + QLatin1Char('\''),
                            vb::vbExclamation, QStringLiteral("Mensaje"));
        return QString();
    }
    const vb::Collection& fila = vb::Establecido(colMensajes->ItemCollection(clave));
    // The language is compared as given: "c" answers "".
    if (p_strIdioma == QLatin1String("C"))
        return fila.ItemText(strCampoCas);
    if (p_strIdioma == QLatin1String("E"))
        return fila.ItemText(strCampoEus);
    return QString();
}

} // namespace DKPRN_GMI

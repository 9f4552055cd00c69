/*
 * Loads message texts in two languages from a database table and hands them out by code. booCargar
 * turns each row into a small collection keyed "C" and "E" and files it under the message code;
 * strMensaje looks up the code and then the text for strIdioma. CargarMensajes uses that lookup to
 * fill a form's captions. Loading has to come before the lookups, since a code not yet loaded ends
 * in an error box.
 */
#include "Comun/Formularios/clsGesMSG.h"

#include "Comun/VUV_BAS.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/ErrorTrap.h"

namespace Comun_Formularios {

namespace {

// A table or column name of the statement between brackets; one holding a bracket could end the
// name and add text of its own, so it is refused.
QString Nombre(const QString& p_strNombre)
{
    if (p_strNombre.contains(QLatin1Char('[')) || p_strNombre.contains(QLatin1Char(']')))
        vb::Raise(vb::errInvalidCall);
    return QLatin1Char('[') + p_strNombre + QLatin1Char(']');
}

} // namespace

clsGesMSG::clsGesMSG(const vb::Componente& p_Componente)
    : colMensajes(vb::Collection::New()), m_componente(p_Componente)
{
}

clsGesMSG::~clsGesMSG()
{
    colMensajes.reset();
    forms::DoEvents();
}

bool clsGesMSG::booCargar(const dao::DatabasePtr& p_Dtb)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(), false, [&] {
        if (!colMensajes)
            colMensajes = vb::Collection::New();
        // The old messages go before the query runs, so a failed load leaves the collection empty
        // and not with the previous texts.
        while (colMensajes->Count() > 0)
            colMensajes->Remove(1);
        const QString sql = QStringLiteral("SELECT ") + Nombre(strCampoCas) + QLatin1Char(',') + Nombre(strCampoEus) +
                            QLatin1Char(',') + Nombre(strCampoCodigo) + QStringLiteral(" FROM ") + Nombre(strTabla);
        vb::Collection filas;
        if (!VUV_BAS::booConsultaDAO(p_Dtb, filas, sql))
            return false;
        // Rows are taken from the front until none is left. Their items follow the SELECT order: 1
        // is the strCampoCas text, 2 the strCampoEus text and 3 the code that becomes the key.
        while (filas.Count() > 0) {
            const vb::CollectionPtr fila = filas.ItemCollection(1);
            filas.Remove(1);
            auto textos = vb::Collection::New();
            textos->Add(fila->ItemText(1), QStringLiteral("C"));
            textos->Add(fila->ItemText(2), QStringLiteral("E"));
            colMensajes->Add(vb::ToVariant(textos), fila->ItemText(3));
        }
        return true;
    });
}

QString clsGesMSG::strMensaje(const QString& p_strCodigo) const
{
    // A missing collection, an unknown code and a language without a text all end in the same box
    // and an empty string, so callers get no exception from the lookup.
    try {
        if (!colMensajes)
            vb::Raise(vb::errObjectRequired);
        return colMensajes->ItemCollection(p_strCodigo)->ItemText(strIdioma);
    } catch (const vb::RuntimeError&) {
        m_componente.MsgBox(QStringLiteral("No se pudo encontrar el mensaje '") + p_strCodigo +
                                QStringLiteral("' en el idioma '") + strIdioma + QStringLiteral("'."),
                            vb::vbCritical);
        return QString();
    }
}

void clsGesMSG::CargarMensajes(forms::Form& p_Form, const QString& p_strCodigoCaption) const
{
    // The title has its own handler, so a failure here does not keep the controls from getting
    // their texts.
    try {
        if (!p_strCodigoCaption.isEmpty())
            p_Form.Set(QStringLiteral("Caption"), strMensaje(p_strCodigoCaption));
    } catch (const vb::RuntimeError&) {
    }
    for (forms::Control* control : p_Form.Controls()) {
        try {
            // The Tag property holds the message code of a control's caption; a control with an
            // empty Tag keeps the caption it has.
            const QString etiqueta = control->Get(QStringLiteral("Tag")).toString();
            if (!etiqueta.isEmpty())
                control->Set(QStringLiteral("Caption"), strMensaje(etiqueta));
        } catch (const vb::RuntimeError&) {
            // a control without a caption is passed over
        }
    }
}

} // namespace Comun_Formularios

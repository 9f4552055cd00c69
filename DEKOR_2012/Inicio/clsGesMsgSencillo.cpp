/*
 * Keeps two lists of bilingual texts, messages found by code and captions bound to a screen's
 * controls, and serves them in the language held in strIdioma. The two database loaders run a
 * query and pass its rows to the matching Agregar method, so rows loaded and entries added
 * directly take the same form. Loading has to come first, as the readers see only what has been
 * added by then. The language is read at each call, so a form already captioned keeps its texts
 * until Pantalla_CargarMensajes runs on it again.
 */
#include "Inicio/clsGesMsgSencillo.h"

#include "Comun/VUV_BAS.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

namespace DEKOR_2012_Inicio {

namespace {

const vb::Componente& Programa()
{
    static const vb::Componente componente;
    return componente;
}

// Runs the rows of the query through `agregar`, stopping at the first that is refused.
template <class Agregar>
bool CargarFilas(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, Agregar agregar)
{
    // Rows are counted from 1. Those accepted before a refusal stay in the list, so a false result
    // can leave it partly loaded.
    vb::Collection filas;
    if (!VUV_BAS::booConsultaDAO(p_Dtb, filas, p_strSQL, 0, QStringLiteral("CODIGO")))
        return false;
    for (int i = 1; i <= filas.Count(); ++i)
        if (!agregar(*filas.ItemCollection(i)))
            return false;
    return true;
}

} // namespace

clsGesMsgSencillo::clsGesMsgSencillo() = default;

clsGesMsgSencillo::~clsGesMsgSencillo()
{
    // The lists are already null while DoEvents handles the pending events, so nothing run from
    // there may still use this object.
    colMensajesSimples.reset();
    colMensajesPantalla.reset();
    forms::DoEvents();
}

bool clsGesMsgSencillo::booCargarMensajesSimplesBD(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL)
{
    return vb::Trap(Programa(), QStringLiteral("booCargarMensajesSimplesBD"), false, [&] {
        // Columns are taken by position, so the query must select the code, the TXT_CAS text and
        // the TXT_EUS text in that order.
        return CargarFilas(p_Dtb, p_strSQL, [this](const vb::Collection& fila) {
            return booAgregarMensajeSimple(fila.ItemText(1), fila.ItemText(2), fila.ItemText(3));
        });
    });
}

bool clsGesMsgSencillo::booCargarMensajesPantallaBD(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL)
{
    return vb::Trap(Programa(), QStringLiteral("booCargarMensajesPantallaBD"), false, [&] {
        // By position again: screen, control, index, TXT_CAS text, TXT_EUS text.
        return CargarFilas(p_Dtb, p_strSQL, [this](const vb::Collection& fila) {
            return booAgregarMensajePantalla(fila.ItemText(1), fila.ItemText(2), vb::CLng(fila.Item(3)),
                                             fila.ItemText(4), fila.ItemText(5));
        });
    });
}

bool clsGesMsgSencillo::booAgregarMensajeSimple(const QString& p_strCodigo, const QString& p_strTxtCas,
                                                const QString& p_strTxtEus)
{
    return vb::Trap(Programa(), QStringLiteral("booAgregarMensajeSimple"), [&] {
        const vb::CollectionPtr entrada = vb::Collection::New();
        entrada->Add(p_strCodigo.trimmed().toUpper(), QStringLiteral("CODIGO"));
        entrada->Add(p_strTxtCas, QStringLiteral("TXT_CAS"));
        entrada->Add(p_strTxtEus, QStringLiteral("TXT_EUS"));
        // The normalised code is the key: " ab1 " is filed under "AB1".
        colMensajesSimples->Add(QVariant::fromValue(entrada), entrada->ItemText(QStringLiteral("CODIGO")));
    });
}

bool clsGesMsgSencillo::booAgregarMensajePantalla(const QString& p_strPantalla, const QString& p_strControl,
                                                  int32_t p_lngIndex, const QString& p_strTxtCas,
                                                  const QString& p_strTxtEus)
{
    return vb::Trap(Programa(), QStringLiteral("booAgregarMensajePantalla"), [&] {
        const vb::CollectionPtr entrada = vb::Collection::New();
        entrada->Add(p_strPantalla.trimmed().toUpper(), QStringLiteral("PANTALLA"));
        entrada->Add(p_strControl, QStringLiteral("CONTROL_NAME"));
        entrada->Add(p_lngIndex, QStringLiteral("CONTROL_INDEX"));
        entrada->Add(p_strTxtCas, QStringLiteral("TXT_CAS"));
        entrada->Add(p_strTxtEus, QStringLiteral("TXT_EUS"));
        // Added without a key, because one screen has many entries; Pantalla_CargarMensajes finds
        // them by going through the list.
        colMensajesPantalla->Add(QVariant::fromValue(entrada));
    });
}

QString clsGesMsgSencillo::strObtenerMensaje(const QString& p_strCodigo) const
{
    try {
        const vb::CollectionPtr entrada = colMensajesSimples->ItemCollection(p_strCodigo);
        // Only an exact "E" selects TXT_EUS; any other value, empty included, gives TXT_CAS.
        return entrada->ItemText(strIdioma == QLatin1String("E") ? QStringLiteral("TXT_EUS")
                                                                 : QStringLiteral("TXT_CAS"));
    } catch (const vb::RuntimeError&) {
        vb::MsgBox(QStringLiteral("No se pudo encontrar el mensaje '") + p_strCodigo +
                       QStringLiteral("' en el idioma '") + strIdioma + QStringLiteral("'."),
                   vb::vbCritical, forms::App::Title());
        return QString();
    }
}

void clsGesMsgSencillo::Pantalla_CargarMensajes(forms::Form& p_Form, const QString& p_strPantalla) const
{
    const QString pantalla = p_strPantalla.trimmed().toUpper();
    const QString texto = strIdioma == QLatin1String("E") ? QStringLiteral("TXT_EUS") : QStringLiteral("TXT_CAS");
    // Errors are ignored entry by entry, so one that fails doesn't keep the later ones from being
    // applied. A return inside the lambda only moves on to the next entry.
    for (int i = 1; i <= colMensajesPantalla->Count(); ++i)
        vb::IgnoreErrors([&] {
            const vb::CollectionPtr entrada = colMensajesPantalla->ItemCollection(i);
            if (entrada->ItemText(QStringLiteral("PANTALLA")) != pantalla)
                return;
            const QString control = entrada->ItemText(QStringLiteral("CONTROL_NAME"));
            const int32_t indice = vb::CLng(entrada->Item(QStringLiteral("CONTROL_INDEX")));
            // No control name together with index 0 stands for the form itself.
            if (control.isEmpty() && indice == 0) {
                p_Form.SetCaption(entrada->ItemText(texto));
                return;
            }
            forms::Control* c = p_Form.FindControl(control, indice);
            // Index 0 may also belong to a control that is in no array, so it is tried again by
            // name alone; an entry with index 2 gets no second search.
            if (!c && indice == 0)
                c = p_Form.FindControl(control);
            if (c && indice >= 0)
                c->Set(QStringLiteral("Caption"), entrada->ItemText(texto));
            else
                vb::MsgBox(QStringLiteral("No se encuentra el control %1(%2) de la pantalla '%3'.")
                               .arg(control)
                               .arg(indice)
                               .arg(pantalla),
                           vb::vbExclamation, QString());
        });
}

} // namespace DEKOR_2012_Inicio

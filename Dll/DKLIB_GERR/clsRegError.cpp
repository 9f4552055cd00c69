/*
 * Turns one error record into readable text by looking its code, object and fields up in the
 * catalogue that the caller passes in. A look-up yields a definition holding a Basque and a
 * Spanish text, and EsEuskera picks between them. The message builders treat a missing definition
 * as an error and trap it, while the description helpers used for the flattened copy answer with
 * an empty text. The record keeps no catalogue of its own, so one record can be rendered in either
 * language by calling again.
 */
#include "DKLIB_GERR/clsRegError.h"

#include "DKLIB_GERR/Library.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GERR {

// A code without a definition raises here instead of giving an empty text; strMsgBox traps that
// and ends with an empty message.
QString clsRegError::strTextoError(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma) const
{
    const std::shared_ptr<clsDefError> def = p_objGestorErrores.objDefError(lngCodigo);
    if (!def)
        ObjetoNoEstablecido(QStringLiteral("clsRegError"));
    return EsEuskera(p_strIdioma) ? def->strDesEus : def->strDesCas;
}

QString clsRegError::strMsgBox(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma,
                               QString& p_strCampo) const
{
    const QString titulo = QStringLiteral("strMsgBox");
    // A failure is only noted at first, because the field's name still has to reach p_strCampo
    // before the method gives up.
    bool fallo = false;
    const bool euskera = EsEuskera(p_strIdioma);
    const QString etiquetaAviso = euskera ? QStringLiteral("Oharra:") : QStringLiteral("Aviso:");
    const QString etiquetaCampo = euskera ? QStringLiteral("Eremua:") : QStringLiteral("Campo:");
    const QString etiquetaError = euskera ? QStringLiteral("Akatsa:") : QStringLiteral("Error:");

    QString textoError;
    if (!vb::Trap(Componente(), titulo, [&] { textoError = strTextoError(p_objGestorErrores, p_strIdioma); }))
        fallo = true;

    QString nombreCampo;
    QString descripcionCampo;
    bool campoReal = false;
    if (objCampo) {
        nombreCampo = objCampo->strNombre;
        // A generic name is a marker for the label and not a field of the object, so it gets no
        // field look-up and is not handed back.
        campoReal = !p_objGestorErrores.booCampoGenerico(nombreCampo) && !EnBlanco(nombreCampo);
    }
    if (campoReal) {
        if (!vb::Trap(Componente(), titulo, [&] {
                const std::shared_ptr<clsDefCampo> def = p_objGestorErrores.objDefCampo(strObjeto, nombreCampo);
                if (!def)
                    ObjetoNoEstablecido(QStringLiteral("clsRegError"));
                descripcionCampo = euskera ? def->strDesEus : def->strDesCas;
            }))
            fallo = true;
        // The field name is handed back even when its description could not be read, so that a
        // caller can still put the focus on the field.
        p_strCampo = nombreCampo;
    }

    // The code's text "Importe erróneo" with the complement "máximo 100" would give "Importe
    // erróneo. máximo 100".
    if (!EnBlanco(strTextoComplementario))
        textoError += QStringLiteral(". ") + strTextoComplementario;

    // Trimmed and in upper case for the comparison, so " $aviso " still matches "$AVISO". A name
    // that is neither marker, even a blank one, takes the field form below.
    const QString campo = vb::Trim(vb::UCase(nombreCampo));
    QString texto;
    if (campo == p_objGestorErrores.strCampoGenerico_Aviso())
        texto = etiquetaAviso + QLatin1Char(' ') + textoError;
    else if (campo == p_objGestorErrores.strCampoGenerico_Error())
        texto = etiquetaError + QLatin1Char(' ') + textoError;
    else
        texto = etiquetaCampo + QLatin1Char(' ') + descripcionCampo + QLatin1Char('\r') + textoError;
    // One failed look-up discards the whole message, so a half-built text is not returned.
    return fallo ? QString() : texto;
}

QString clsRegError::strMsgBox(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma) const
{
    QString campo;
    return strMsgBox(p_objGestorErrores, p_strIdioma, campo);
}

// The three results are cleared first and then filled in two separate trapped steps. A missing
// error definition therefore leaves type and error text empty but still lets the field description
// be read, and the other way round.
void clsRegError::ObtenerPartesError(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma,
                                     QString& p_strDescripcionCampo, QString& p_strDescripcionError,
                                     QString& p_strTipo) const
{
    const QString titulo = QStringLiteral("ObtenerPartesError");
    p_strDescripcionCampo.clear();
    p_strDescripcionError.clear();
    p_strTipo.clear();
    vb::Trap(Componente(), titulo, [&] {
        const std::shared_ptr<clsDefError> def = p_objGestorErrores.objDefError(lngCodigo);
        if (!def)
            ObjetoNoEstablecido(QStringLiteral("clsRegError"));
        p_strTipo = def->strTipo;
        p_strDescripcionError = EsEuskera(p_strIdioma) ? def->strDesEus : def->strDesCas;
        if (!EnBlanco(strTextoComplementario))
            p_strDescripcionError += QStringLiteral(". ") + strTextoComplementario;
    });
    vb::Trap(Componente(), titulo, [&] {
        // This return leaves the trapped step only; the description stays empty and no error is
        // raised.
        if (!objCampo || p_objGestorErrores.booCampoGenerico(objCampo->strNombre) || EnBlanco(objCampo->strNombre))
            return;
        const std::shared_ptr<clsDefCampo> def = p_objGestorErrores.objDefCampo(strObjeto, objCampo->strNombre);
        if (!def)
            ObjetoNoEstablecido(QStringLiteral("clsRegError"));
        p_strDescripcionCampo = EsEuskera(p_strIdioma) ? def->strDesEus : def->strDesCas;
    });
}

// Unlike the message builders, a blank or unknown object is an ordinary case here and gives an
// empty text without raising.
QString clsRegError::strObtenerDesObjeto(const QString& p_strObjeto, const clsGestorErrores& p_objGestorErrores,
                                         const QString& p_strIdioma)
{
    if (EnBlanco(p_strObjeto))
        return QString();
    const std::shared_ptr<clsDefObjeto> def = p_objGestorErrores.objDefObjeto(p_strObjeto);
    if (!def)
        return QString();
    return EsEuskera(p_strIdioma) ? def->strDesEus : def->strDesCas;
}

// The field is looked up together with its object, so a blank object gives an empty text even when
// the field has a name.
QString clsRegError::strObtenerDesCampo(const QString& p_strObjeto, const QString& p_strCampo,
                                        const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma)
{
    if (EnBlanco(p_strObjeto) || EnBlanco(p_strCampo) || p_objGestorErrores.booCampoGenerico(p_strCampo))
        return QString();
    const std::shared_ptr<clsDefCampo> def = p_objGestorErrores.objDefCampo(p_strObjeto, p_strCampo);
    if (!def)
        return QString();
    return EsEuskera(p_strIdioma) ? def->strDesEus : def->strDesCas;
}

std::shared_ptr<clsPropiedadesError> clsRegError::objPropiedades(const clsGestorErrores& p_GE,
                                                                 const QString& p_strIdioma) const
{
    auto p = std::make_shared<clsPropiedadesError>();
    // The look-ups answer "" or nothing (after their boxes) rather than raise.
    p->strObjeto_Nombre = strObjeto;
    p->strObjeto_Index = QString::number(lngObjetoNdx);
    p->strObjeto_Descripcion = strObtenerDesObjeto(strObjeto, p_GE, p_strIdioma);
    // Either field part may be null; its texts then keep the empty value they were created with.
    if (objCampo) {
        p->strCampo_Nombre = objCampo->strNombre;
        p->strCampo_Index = QString::number(objCampo->lngNdx);
        p->strCampo_Valor = objCampo->strValor;
        p->strCampo_Descripcion = strObtenerDesCampo(strObjeto, objCampo->strNombre, p_GE, p_strIdioma);
    }
    if (objCampoAdicional) {
        p->strCampoAdicional_Nombre = objCampoAdicional->strNombre;
        p->strCampoAdicional_Index = QString::number(objCampoAdicional->lngNdx);
        p->strCampoAdicional_Valor = objCampoAdicional->strValor;
        p->strCampoAdicional_Descripcion =
            strObtenerDesCampo(strObjeto, objCampoAdicional->strNombre, p_GE, p_strIdioma);
    }
    p->strError_Codigo = lngCodigo;
    // An unknown code leaves type and description empty, while the code itself has already been
    // copied and still identifies the error.
    if (const std::shared_ptr<clsDefError> def = p_GE.objDefError(lngCodigo)) {
        p->strError_Tipo = def->strTipo;
        p->strError_Descripcion = EsEuskera(p_strIdioma) ? def->strDesEus : def->strDesCas;
    }
    p->strTextoComplementario = strTextoComplementario;
    // The pointer is copied, not the items: a change made through the record or through the copy
    // is seen by both.
    p->colValoresAdicionales = colValoresAdicionales;
    return p;
}

} // namespace DKLIB_GERR

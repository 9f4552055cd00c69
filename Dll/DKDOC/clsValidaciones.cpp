/*
 * Checks the data of the attached documents and appends one error record to the caller's list for
 * a rule that fails. The rules that serve several documents find their property names in
 * kDocumentos, read the texts through TextoValidado and judge them here or with the DKLIB_VAL7
 * validators; the required-field rules leave the verdict to the object manager. Each rule body is
 * a lambda run by vb::Trap, so a return inside it ends the lambda, not the method. Where the
 * result is kept in a local outside the lambda, such an early return leaves it at its starting
 * value.
 */
#include "DKDOC/clsValidaciones.h"

#include "DKDOC/PropertyText.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_VAL7/clsValBanco.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKDOC {

namespace {

const vb::Componente& ComponenteValidaciones()
{
    return VARGLOBAL::Componente();
}

// Fetched from the VARGLOBAL singleton on each call, so a rule works with the manager held there
// at that moment.
const DKDOC_GOBJ::clsgestorObjetos& ObjetosValidados()
{
    return vb::Establecido(VARGLOBAL::Instance().objGestorObjetos);
}

// The properties each document names in the rules.
struct PropiedadesDocumento {
    // Compared exactly, case included, with the object name a rule receives.
    const char* objeto;
    const char* nifContribuyente;
    // Completed with a field suffix: "RECT_REP_" and "NIF" give RECT_REP_NIF.
    const char* prefijoRepresentante;
    const char* alegaciones;
    const char* documentacion;
};

// The rows are positional and must follow the field order of the struct. The appeal's names break
// the pattern of the other two (RECU_REC_NIF, RECU_ALEGACION), which is why full names are listed
// rather than composed.
constexpr PropiedadesDocumento kDocumentos[] = {
    {"CONTESTACION", "CONT_CON_NIF", "CONT_REP_", "CONT_CON_ALEG", "CONT_CON_DOC"},
    {"RECTIFICACION", "RECT_CON_NIF", "RECT_REP_", "RECT_CON_ALEG", "RECT_CON_DOC"},
    {"RECURSO", "RECU_REC_NIF", "RECU_REP_", "RECU_ALEGACION", "RECU_DOC"},
};

// The reference points into the constant table, so it stays valid for the whole run. A name
// without a row raises errInvalidCall instead of returning; the rules therefore call this inside
// their trap.
const PropiedadesDocumento& DocumentoValidado(const QString& p_strObjeto)
{
    for (const PropiedadesDocumento& d : kDocumentos)
        if (p_strObjeto == QLatin1String(d.objeto))
            return d;
    vb::Raise(vb::errInvalidCall, QStringLiteral("El objeto '") + p_strObjeto + QStringLiteral("' no es un documento."),
              QString());
}

QString TextoValidado(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_colDatos)
{
    return TextoPropiedad(p_strObjeto, p_strPropiedad, p_colDatos);
}

// The appealed act's marks, in their order.
const char* const kActos[] = {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION",
                              "RECU_COMPENSA",    "RECU_SANCION",   "RECU_OTROS"};

} // namespace

// The record goes into the list without a key, so the list keeps the order of the failures and can
// hold the same code more than once.
void clsValidaciones::AgregarErrorValidacion(int32_t p_lngNumero, const QString& p_strObjeto, const QString& p_strTipo,
                                             vb::Collection& p_colErrores, const QString& p_strCampo1,
                                             const QString& p_strCampo2)
{
    vb::Trap(ComponenteValidaciones(), QStringLiteral("Añadir Error"), [&] {
        // A new collection for each error, because the list keeps the record after this call ends.
        const vb::CollectionPtr error = vb::Collection::New();
        error->Add(qint32(p_lngNumero), QStringLiteral("COD"));
        error->Add(p_strObjeto, QStringLiteral("OBJ"));
        error->Add(p_strCampo1, QStringLiteral("CMP1"));
        error->Add(p_strCampo2, QStringLiteral("CMP2"));
        error->Add(p_strTipo, QStringLiteral("TIP"));
        p_colErrores.Add(vb::ToVariant(error));
    });
}

// Stops at the first property that fails, so one call adds at most one record even when several
// fields are empty.
bool clsValidaciones::booCamposObligatorios(const QString& p_strObjeto, QString& p_strProp, const QString& p_strForm,
                                            const vb::Collection& p_colDatos, vb::Collection& p_colErrores)
{
    return vb::Trap(ComponenteValidaciones(), QStringLiteral("Campos obligatorios"), false, [&] {
        // Both the window and the tag are trimmed and put in capitals before comparing, so "
        // frmDatos" matches "FRMDATOS". A window of blanks alone becomes empty and turns the
        // filter off.
        const QString ventana = vb::UCase(vb::Trim(p_strForm));
        vb::Collection propiedades;
        ObjetosValidados().ObtenerListaPropiedades(p_strObjeto, propiedades);
        for (const QVariant& v : propiedades) {
            const QString propiedad = vb::CStr(v);
            if (!ventana.isEmpty() && vb::UCase(vb::Trim(ObjetosValidados().strTag(p_strObjeto, propiedad))) != ventana)
                continue;
            if (ObjetosValidados().booErrorDatoObligatorio(p_strObjeto, propiedad, p_colDatos)) {
                AgregarErrorValidacion(1, p_strObjeto, QStringLiteral("GRV"), p_colErrores, propiedad);
                // Written only on failure; when the data pass, the caller's text stays as it was.
                p_strProp = propiedad;
                return false;
            }
        }
        return true;
    });
}

// Here p_strProp is input only: the caller chooses the property, and no window filter applies.
bool clsValidaciones::booCampoObligatorio(const QString& p_strObjeto, const QString& p_strProp,
                                          const vb::Collection& p_colDatos, vb::Collection& p_colErrores)
{
    return vb::Trap(ComponenteValidaciones(), QStringLiteral("Campo obligatorio"), false, [&] {
        if (!ObjetosValidados().booErrorDatoObligatorio(p_strObjeto, p_strProp, p_colDatos))
            return true;
        AgregarErrorValidacion(1, p_strObjeto, QStringLiteral("GRV"), p_colErrores, p_strProp);
        return false;
    });
}

bool clsValidaciones::booNIF_Correcto(const QString& p_strObjeto, QString& p_strProp, const vb::Collection& p_colDatos,
                                      vb::Collection& p_colErrores, bool p_booContribuyente)
{
    bool correcto = true;
    vb::Trap(ComponenteValidaciones(), QStringLiteral("NIF correcto"), [&] {
        const PropiedadesDocumento& d = DocumentoValidado(p_strObjeto);
        // For RECURSO this gives RECU_REC_NIF for the contributor and RECU_REP_NIF for the
        // representative.
        const QString propiedad = p_booContribuyente
                                      ? QString::fromLatin1(d.nifContribuyente)
                                      : QString::fromLatin1(d.prefijoRepresentante) + QStringLiteral("NIF");
        const QString valor = TextoValidado(p_strObjeto, propiedad, p_colDatos);
        // An empty representative's identifier means no representative.
        if (!p_booContribuyente && vb::Trim(valor).isEmpty())
            return;
        DKLIB_VAL7::clsValNIF validador;
        validador.strValor(valor);
        if (!validador.booVal_Correcto()) {
            AgregarErrorValidacion(2, p_strObjeto, QStringLiteral("GRV"), p_colErrores, propiedad);
            p_strProp = propiedad;
            correcto = false;
        }
    });
    return correcto;
}

bool clsValidaciones::booDatosBancarios_Correctos(const QString& p_strObjeto, QString& p_strProp,
                                                  const vb::Collection& p_colDatos, vb::Collection& p_colErrores)
{
    bool correcto = true;
    vb::Trap(ComponenteValidaciones(), QStringLiteral("Datos bancarios correctos"), [&] {
        // The appeal's properties, whatever the object given.
        const QString objeto = QStringLiteral("RECURSO");
        const QString entidad = TextoValidado(objeto, QStringLiteral("RECU_REC_CODENT"), p_colDatos);
        const QString sucursal = TextoValidado(objeto, QStringLiteral("RECU_REC_CODSUC"), p_colDatos);
        const QString control = TextoValidado(objeto, QStringLiteral("RECU_REC_DIGCON"), p_colDatos);
        const QString cuenta = TextoValidado(objeto, QStringLiteral("RECU_REC_NUMCTA"), p_colDatos);
        // Parts that add up to nothing are bank data not given.
        if (vb::Val(entidad) + vb::Val(sucursal) + vb::Val(control) + vb::Val(cuenta) <= 0)
            return;
        // Reached as soon as the sum of the parts is above zero: an entity of 12 with the other
        // three empty adds up to 12, so the incomplete account goes to the validator instead of
        // passing as not given.
        DKLIB_VAL7::clsValBanco validador;
        validador.strEntidad(entidad);
        validador.strSucursal(sucursal);
        validador.strDC(control);
        validador.strCuenta(cuenta);
        if (!validador.booValidar()) {
            // The record carries the object the caller gave, although the data were read from the
            // appeal. The account number stands for all four parts, whichever is wrong.
            AgregarErrorValidacion(3, p_strObjeto, QStringLiteral("GRV"), p_colErrores,
                                   QStringLiteral("RECU_REC_NUMCTA"));
            p_strProp = QStringLiteral("RECU_REC_NUMCTA");
            correcto = false;
        }
    });
    return correcto;
}

bool clsValidaciones::booAlegDocRellenas(const QString& p_strObjeto, QString& p_strProp,
                                         const vb::Collection& p_colDatos, vb::Collection& p_colErrores)
{
    bool correcto = true;
    vb::Trap(ComponenteValidaciones(), QStringLiteral("Alegaciones/documentación rellenas"), [&] {
        const PropiedadesDocumento& d = DocumentoValidado(p_strObjeto);
        const QString alegaciones = QString::fromLatin1(d.alegaciones);
        // The documentation is read only when the allegations are blank; text in either one is
        // enough.
        if (vb::Trim(TextoValidado(p_strObjeto, alegaciones, p_colDatos)).isEmpty() &&
            vb::Trim(TextoValidado(p_strObjeto, QString::fromLatin1(d.documentacion), p_colDatos)).isEmpty()) {
            // Recorded as "AVI", unlike the "GRV" of the other rules, and without a field, since
            // either property would satisfy the rule. p_strProp still names the allegations.
            AgregarErrorValidacion(1, p_strObjeto, QStringLiteral("AVI"), p_colErrores);
            p_strProp = alegaciones;
            correcto = false;
        }
    });
    return correcto;
}

// The representative's identifier decides the path: when given, it must differ from the
// contributor's and the name and address fields must be filled; when blank, no other
// representative data may be present.
bool clsValidaciones::booDatosRepresentanteCorrectos(const QString& p_strObjeto, QString& p_strProp,
                                                     const vb::Collection& p_colDatos, vb::Collection& p_colErrores)
{
    return vb::Trap(ComponenteValidaciones(), QStringLiteral("Datos del representante correctos"), false, [&] {
        const PropiedadesDocumento& d = DocumentoValidado(p_strObjeto);
        const QString prefijo = QString::fromLatin1(d.prefijoRepresentante);
        const QString nif = prefijo + QStringLiteral("NIF");
        const QString valorNif = vb::Trim(TextoValidado(p_strObjeto, nif, p_colDatos));
        if (!valorNif.isEmpty()) {
            const QString contribuyente =
                vb::Trim(TextoValidado(p_strObjeto, QString::fromLatin1(d.nifContribuyente), p_colDatos));
            // Compared trimmed and in capitals, so "12345678z" and "12345678Z" count as the same
            // person.
            if (vb::UCase(valorNif) == vb::UCase(contribuyente)) {
                AgregarErrorValidacion(6, p_strObjeto, QStringLiteral("GRV"), p_colErrores, nif);
                return false;
            }
            // The order decides which missing field is reported, as the loop ends at the first
            // one. Number, floor, telephone and e-mail are not demanded here.
            for (const char* campo : {"NOM", "VIA", "CPO", "MUN", "PRO"}) {
                const QString propiedad = prefijo + QString::fromLatin1(campo);
                // The helper has already added the error record, so only the property is named
                // here; adding another would report the field twice.
                if (booCampoRepresentanteVacio(propiedad, p_strObjeto, p_colDatos, p_colErrores)) {
                    p_strProp = propiedad;
                    return false;
                }
            }
            return true;
        }
        // Without an identifier, a single filled field, such as a telephone, is enough to make the
        // identifier the missing datum.
        if (booExisteDatoRepresentante(p_strObjeto, prefijo, p_colDatos)) {
            AgregarErrorValidacion(1, p_strObjeto, QStringLiteral("GRV"), p_colErrores, nif);
            p_strProp = nif;
            return false;
        }
        return true;
    });
}

// Returns true when the field is empty and then adds the record itself. What counts as empty
// depends on the defined type: "0" is empty for ENTERO but filled for TEXTO. Another type is
// reported as not empty.
bool clsValidaciones::booCampoRepresentanteVacio(const QString& p_strPropiedad, const QString& p_strObjeto,
                                                 const vb::Collection& p_colDatos, vb::Collection& p_colErrores)
{
    bool vacio = false;
    vb::Trap(ComponenteValidaciones(), QStringLiteral("Campo representante"), [&] {
        const QString tipo = vb::UCase(vb::Trim(ObjetosValidados().strTipoDato(p_strObjeto, p_strPropiedad)));
        const QString valor = TextoValidado(p_strObjeto, p_strPropiedad, p_colDatos);
        if (tipo == QLatin1String("TEXTO"))
            vacio = vb::Trim(valor).isEmpty();
        else if (tipo == QLatin1String("ENTERO"))
            vacio = vb::Val(valor) == 0;
        if (vacio)
            AgregarErrorValidacion(1, p_strObjeto, QStringLiteral("GRV"), p_colErrores, p_strPropiedad);
    });
    return vacio;
}

// Looks for the first filled field and stops there; unlike booCampoRepresentanteVacio it adds no
// record, so the caller decides whether the find is an error.
bool clsValidaciones::booExisteDatoRepresentante(const QString& p_strObjeto, const QString& p_strPrefijo,
                                                 const vb::Collection& p_colDatos)
{
    bool existe = false;
    vb::Trap(ComponenteValidaciones(), QStringLiteral("Existe dato representante"), [&] {
        // The staircase and the door alone are no representative.
        for (const char* campo : {"NOM", "VIA", "NUM", "PISO", "CPO", "MUN", "PRO", "TEL", "EMAIL"}) {
            const QString valor = TextoValidado(p_strObjeto, p_strPrefijo + QString::fromLatin1(campo), p_colDatos);
            // The CPO field is judged by its number, so "0" or "00000" counts as not given; the
            // others need some text that is not blank.
            existe = QLatin1String(campo) == QLatin1String("CPO") ? vb::Val(valor) != 0 : !vb::Trim(valor).isEmpty();
            if (existe)
                return;
        }
    });
    return existe;
}

bool clsValidaciones::booActoRecurrido(QString& p_strProp, const vb::Collection& p_colDatos,
                                       vb::Collection& p_colErrores)
{
    bool correcto = true;
    vb::Trap(ComponenteValidaciones(), QStringLiteral("Acto recurrido"), [&] {
        const QString objeto = QStringLiteral("RECURSO");
        // Joins the texts of all the marks, since the rule depends on how many are set and not on
        // which.
        QString marcas;
        for (const char* acto : kActos)
            marcas += TextoValidado(objeto, QString::fromLatin1(acto), p_colDatos);
        // Only capital letters count. "SNNNNNN" passes with one S, and one S also passes beside
        // several X; two S fail, and without an S two X fail, as does no mark at all.
        const qsizetype s = marcas.count(u'S');
        if (s == 1 || (s == 0 && marcas.count(u'X') == 1))
            return;
        // No field is recorded because the fault lies in the marks as a group; p_strProp gets the
        // first of them.
        AgregarErrorValidacion(4, objeto, QStringLiteral("GRV"), p_colErrores);
        p_strProp = QString::fromLatin1(kActos[0]);
        correcto = false;
    });
    return correcto;
}

} // namespace DKDOC

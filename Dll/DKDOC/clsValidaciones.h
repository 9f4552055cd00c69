#pragma once
// The rules with which the attached documents check their data before storing or printing. Each rule
// returns True when the data pass; otherwise it appends one error record (keys "COD", "OBJ", "CMP1",
// "CMP2", "TIP") to the list it is given, names the property at fault in p_strProp where it says so,
// and returns False. The rules read the document's instance through the library's object manager and
// show nothing but unexpected run-time errors. The class keeps no state between calls.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKDOC {

class clsValidaciones {
public:
    // The first property of the object, in definition order, that is required and empty; only those
    // tagged with the window p_strForm (case and blanks ignored) unless it is empty. "GRV" 1.
    bool booCamposObligatorios(const QString& p_strObjeto, QString& p_strProp, const QString& p_strForm,
                               const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    // The property p_strProp, whatever its tag, when the definition marks it required. "GRV" 1.
    bool booCampoObligatorio(const QString& p_strObjeto, const QString& p_strProp, const vb::Collection& p_colDatos,
                             vb::Collection& p_colErrores);
    // The contributor's tax identifier (checked even when empty) or the representative's (when given).
    // "GRV" 2.
    bool booNIF_Correcto(const QString& p_strObjeto, QString& p_strProp, const vb::Collection& p_colDatos,
                         vb::Collection& p_colErrores, bool p_booContribuyente);
    // The appeal's bank account, unless its four parts add up to nothing. "GRV" 3 on RECU_REC_NUMCTA.
    bool booDatosBancarios_Correctos(const QString& p_strObjeto, QString& p_strProp, const vb::Collection& p_colDatos,
                                     vb::Collection& p_colErrores);
    // Allegations or documentation given. "AVI" 1.
    bool booAlegDocRellenas(const QString& p_strObjeto, QString& p_strProp, const vb::Collection& p_colDatos,
                            vb::Collection& p_colErrores);
    // A representative other than the contributor, with name and address; no representative data
    // without the representative's identifier. "GRV" 6 or "GRV" 1.
    bool booDatosRepresentanteCorrectos(const QString& p_strObjeto, QString& p_strProp,
                                        const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    // Exactly one appealed act marked "S" (or, with none, exactly one "X"). "GRV" 4.
    bool booActoRecurrido(QString& p_strProp, const vb::Collection& p_colDatos, vb::Collection& p_colErrores);

private:
    void AgregarErrorValidacion(int32_t p_lngNumero, const QString& p_strObjeto, const QString& p_strTipo,
                                vb::Collection& p_colErrores, const QString& p_strCampo1 = QString(),
                                const QString& p_strCampo2 = QString());
    bool booCampoRepresentanteVacio(const QString& p_strPropiedad, const QString& p_strObjeto,
                                    const vb::Collection& p_colDatos, vb::Collection& p_colErrores);
    bool booExisteDatoRepresentante(const QString& p_strObjeto, const QString& p_strPrefijo,
                                    const vb::Collection& p_colDatos);
};

} // namespace DKDOC

#pragma once
// The record class of a rectification of a declaration: an operation declared in an earlier exercise
// and period (values ending in _D, with that exercise and period the row's key within its
// declaration) beside the values that replace it (ending in _R), and its type; one row of
// RECTIFICACIONES. Every save and delete keeps the declarant's counterparties of both sides in step.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DEKOR_2012_Datos {

class clsRectificacion349 {
public:
    // A fresh "RECTIFICACION" instance in p_colRectificacion.
    bool booNUEVA(vb::CollectionPtr& p_colRectificacion);
    // Loads the rectification of the declaration of p_colDatos ("DECLARANTE", "DECLARACION") with the
    // declared country, VAT number and key given (trimmed, upper case) and the rectified exercise and
    // period. With any of the five empty or 0 nothing is read and p_colRectificacion is a fresh
    // rectification; one not stored gives False. The declaration's own keys are those of p_colDatos.
    bool booBAS_MEM(vb::Collection& p_colDatos, vb::CollectionPtr& p_colRectificacion, const QString& p_strNifDec,
                    int32_t p_lngEjercicioDec, const QString& p_strPeriodoDec, const QString& p_strCodPais,
                    const QString& p_strNifCom, const QString& p_strClave, int32_t p_lngEjercicio,
                    const QString& p_strPeriodo);
    // Saves the "RECTIFICACION" of p_colDatos: p_booAlta inserts it; otherwise the row of
    // p_colDatosAntiguos (as loaded) is deleted and the new one inserted, both or neither. A key
    // already stored in the declaration shows message CLS 13 titled with message VAL 12. Both
    // counterparties ("RD", then "RR") are recorded afterwards, whether the rectification was saved
    // or not.
    bool booMEM_BAS(vb::Collection& p_colDatosAntiguos, vb::Collection& p_colDatos, bool p_booAlta,
                    const QString& p_strIdioma);
    // Deletes the stored rectification of p_colDatos, then both its counterparties unless still named.
    bool booELIMINAR(vb::Collection& p_colDatos);
    // Deletes the rectification given by its declaration and its full key.
    bool booEliminarRectificacion(const QString& p_strNifDec, int32_t p_lngEjercicioDec, const QString& p_strPeriodoDec,
                                  int32_t p_lngSecuenciaDec, const QString& p_strCodPais, const QString& p_strNifDecCom,
                                  const QString& p_strClave, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                  const QString& p_strIdioma);
    // Adds under "RECTIFICACIONES" the list of the declaration's rectifications (empty when it has
    // none), in the order of the view CONSULTA_RECTIFICACIONES. A row whose rectification cannot be
    // loaded is listed with its key values and texts. False, and nothing added, when the view cannot
    // be read. p_colDatos must not hold "RECTIFICACION": every row passes through that key.
    bool booObtenerRelacionRectificaciones(vb::Collection& p_colDatos, const QString& p_strIdioma);
    // Adds under "RECTIFICACION" the rectification of the declaration of p_colDatos with that key,
    // with the texts of its countries, rectified period and keys in capitals in the language; False
    // when it is not stored (it is added all the same, holding its key).
    bool booObtenerRectificacion(vb::Collection& p_colDatos, const QString& p_strCodPais, const QString& p_strNifCom,
                                 const QString& p_strClave, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                 const QString& p_strIdioma);
    // The rectified exercise and period against the declaration, then, only when they pass, the
    // rectification's own values; the first grave error is shown and its property comes back in
    // p_strProp. p_booMostrarMensaje is not consulted.
    bool booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp = nullptr,
                    bool p_booMostrarMensaje = true);
    // True when RECTIFICACIONES holds the nine key values of p_colDatos (as the instances hold them).
    bool booExisteRectificacion(const vb::Collection& p_colDatos);
    // T_RECTIFICACION of the "RECTIFICACION" of p_colRectificacion: 1 when only the base changes
    // (texts compared trimmed, capitals distinguished), else 2.
    void CalcularTipoRectificacion(vb::Collection& p_colRectificacion);
};

} // namespace DEKOR_2012_Datos

#pragma once
// What every record class, validator and the output stage of a print job share: the registration of
// a finding in the job's errors file, and the moves of values between the record-format engine's
// containers and the object instances of the object manager.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKDOC_GOBJ {
class clsgestorObjetos;
}

namespace DKPRN_Trabajo {

class IPresentacion;

// Writes one finding to the presentation's errors file: kind "AVI" with the warning flag, else "MEN"
// with the message flag, else "GRV"; the description is the message table's text of the code and kind
// in the job's language, followed by a blank and the extra text when that is not blank. The errors
// file applies its own limits; its answer is not looked at. A failure shows a box titled
// "Coleccionar Error" and the finding is still written with what was reached.
void RegistrarError(IPresentacion& p_objPresentacion, const QString& p_strCodigo, int32_t p_lngNumDeclaracion,
                    const QString& p_strReferencia, const QString& p_strTextoAdicional = QString(),
                    bool p_booMensaje = false, bool p_booAviso = false);

// The additional text that names a reference in a finding's description: "Ref.: " and the reference,
// or nothing when the reference is blank, so that no label is left without its value.
QString strTextoReferencia(const QString& p_strReferencia);

// A new instance of the object (name trimmed and upper-cased) added to the collection under that
// name. False when the object is not defined, or after a box titled "Agregar Objeto" when the
// collection already holds it (the first one stays).
bool booCrearObjetoColeccion(DKDOC_GOBJ::clsgestorObjetos& p_objGestorObjetos, const QString& p_strObjeto,
                             vb::Collection& p_colInstancias);

// Moves the object's field texts of a decoded record into its instance, each converted by the
// property's memory type ("CUR" an amount of 2 decimals, "BOO", "LNG", "STR" trimmed). A property the
// record does not hold, or of another memory type, keeps its value. A failure shows a box titled
// "MAO->MEM", the other properties still move, and the answer is False.
bool booMAO_MEM(DKDOC_GOBJ::clsgestorObjetos& p_objGestorObjetos, const vb::Collection& p_colMAO,
                vb::Collection& p_colInstancias, const QString& p_strObjeto);

// True when the decoded record holds the object and, in it, the property. Shows nothing.
bool booExisteValorMAO(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_colMAO);

// A field text of kind "IMPORTE" (trimmed, any case) with "." before its last two characters; any
// other kind's text unchanged. An amount text shorter than two characters is answered unchanged after
// a box titled "Convertir valor FIC".
QString strConvertirValorFIC(const QString& p_strTipoDato, const QString& p_strValor);

// Adds, for every property of the object with a box number, its amount as a whole-number file text
// ("" for 0) under "K_<box>". A failure (two properties of one box among them) shows a box titled
// "Importes Especiales", the others are still added, and the answer is False.
bool booImportesEspeciales(DKDOC_GOBJ::clsgestorObjetos& p_objGestorObjetos, const vb::Collection& p_colInstancias,
                           const QString& p_strObjeto, vb::Collection& p_colDestino);

} // namespace DKPRN_Trabajo

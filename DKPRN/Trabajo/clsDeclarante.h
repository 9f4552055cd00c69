#pragma once
// The declarant of one declaration of a print job: its record "1" (the declarant with the
// declaration's exercise, period and totals) and its record "8" (signature data and reference), both
// decoded into the instance DECLARANTE, checked, and marked with whether the declaration is in the
// job's list of import marks.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKDOC_GOBJ {
class clsgestorObjetos;
}

namespace DKPRN_Trabajo {

class clsDeclaracion;

// Whether the declaration of an instance DECLARANTE is in the job's list of import marks (none: not
// imported), by its identifier: NIF_DECLARANTE, the decimal text of EJERCICIO and PERIODO, joined
// untrimmed.
bool booDeclaracionImportada(const DKDOC_GOBJ::clsgestorObjetos& p_objGestor, const vb::Collection& p_colDeclarante);

class clsDeclarante {
public:
    clsDeclarante();

    // The declaration it belongs to (a back reference: the declaration owns the declarant).
    clsDeclaracion* objDeclaracion = nullptr;
    // The instance DECLARANTE under the key "DECLARANTE", made at the record "1".
    vb::CollectionPtr colValores;
    // The declarant records taken, in order of arrival.
    vb::CollectionPtr colRegistros;
    // True once the record "8" was taken; False again after a record "1".
    bool booAdicionalCargado = false;
    // Whether the operator group holds the first record of a rectification pair; only the group
    // reads or changes it.
    bool booOp_Rect_VariosRegistros = false;
    // Empty: nothing sets or reads it.
    QString strReferencia;

    // EJERCICIO of the instance DECLARANTE; 0 after a box titled "lngEjercicio" when it cannot be read.
    int32_t lngEjercicio() const;
    // Takes the record "1" (none held before) or "8" (the "1" held before) of the declaration: checks
    // the order of the presenter's and the declarant's records ("827", "804"), keeps the record,
    // decodes it into DECLARANTE with MARCA_IMPORTACION, checks the amount limits of the "1" and the
    // whole declarant after the "8". p_booDeclaranteCorrecto is only ever cleared, by the declarant's
    // validation. False when the record was not taken or a step failed.
    bool booCargarRegistro(const QString& p_strRegistro, const QString& p_strTipo, bool& p_booDeclaranteCorrecto);

private:
    bool booValidarDatosDeclarante(bool& p_booDeclaranteCorrecto);
};

} // namespace DKPRN_Trabajo

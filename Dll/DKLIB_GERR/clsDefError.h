#pragma once
// The definition of one validation error: its texts, order and severity.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_GERR {

class clsGestorErrores;

class clsDefError : public vb::Object {
public:
    int32_t lngCodigo = 0;
    QString strDesCas; // TXT_CAS, text variables replaced
    QString strDesEus; // TXT_EUS, text variables replaced
    int32_t lngOrden = 0;
    QString strTipo; // TIPO exactly as stored

    // Trims and upper-cases the value (written back); true for "GRAVE", "AVISO" and "MENSAJE".
    bool booValidarTipoError(QString& p_strTipo) const;
    // The severity tests: strTipo trimmed and upper-cased equals the catalogue's code or its short
    // form ("GRV", "AVI", "MEN").
    bool booEsAviso(const clsGestorErrores& p_objGesErrores) const;
    bool booEsGrave(const clsGestorErrores& p_objGesErrores) const;
    bool booEsMensaje(const clsGestorErrores& p_objGesErrores) const;
};

} // namespace DKLIB_GERR

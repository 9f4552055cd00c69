#pragma once
// The field part of an error record: the field's name, the number given with it and its value.
#include <QString>
#include <cstdint>

namespace DKLIB_GERR {

class clsCampoRegError {
public:
    QString strNombre; // trimmed and upper case; may be "$AVISO" or "$GENERAL"
    int32_t lngNdx = 0;
    QString strValor; // trimmed and upper case
};

} // namespace DKLIB_GERR

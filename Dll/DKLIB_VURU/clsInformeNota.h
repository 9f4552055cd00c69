#pragma once
// One note of a correction report: a failed check of one field of a record, and the default that
// replaced the field when the failure is one that a default mends. Data only.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class clsInformeNota : public vb::Object {
public:
    QString strFormato; // left empty by the report
    QString strCampo;
    QString strDescripcionCampo;
    int32_t lngContador = 0;
    int32_t lngFila = 0; // row of the repeated table; 0 for a field outside tables
    QString strValor;    // the field's text as it stood in the record
    int32_t lngError = 0; // 1 missing obligatory value, 2 content unfit for the type, 3 prefix or suffix
    QString strDesCas;
    QString strDesEus;
    bool booCorregido = false;
    QString strValorCorregido; // the default (file form) that replaced the field
};

} // namespace DKLIB_VURU

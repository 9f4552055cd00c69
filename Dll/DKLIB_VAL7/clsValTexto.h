#pragma once
// What the text validators built on one value's validation state share: the verdicts, the value
// and the code of the last failure, and the report of an unexpected run-time failure.
#include "DKLIB_VAL7/clsValidacion.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsValTexto {
public:
    bool booFmt_Correcto() const { return m_val.booFormato_Correcto(); }
    bool booVal_Correcto() const { return m_val.booValor_Correcto(); }
    // The value while one is given, else "".
    QString strValor() const { return m_val.strValor(); }
    int16_t intError() const { return m_val.intError(); }

protected:
    bool fmt() const { return m_val.booFormato_Correcto(); }
    // The shared report (see clsValidacion), after which the value fails with error 100.
    void TratarErrorInterno(const QString& etiqueta, int numero, const QString& descripcion)
    {
        clsValidacion::TratarErrorInterno(etiqueta, numero, descripcion);
        m_val.intError(100);
    }

    clsValidacion m_val;
};

} // namespace DKLIB_VAL7

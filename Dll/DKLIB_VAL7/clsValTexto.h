#pragma once
// What the text validators built on one value's validation state share: the verdicts, the value
// and the code of the last failure, the steps of taking a new value, and the report of an unexpected
// run-time failure.
#include "DKLIB_VAL7/clsValidacion.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsValTexto {
public:
    virtual ~clsValTexto() = default;

    bool booFmt_Correcto() const { return m_val.booFormato_Correcto(); }
    bool booVal_Correcto() const { return m_val.booValor_Correcto(); }
    // The value while one is given, else "".
    QString strValor() const { return m_val.strValor(); }
    int16_t intError() const { return m_val.intError(); }

    // A new value, taken as clsValidacion::Asignar takes it; when it waits for analysis the parts
    // are reset, the form is analysed and, when right, the content validated. An unexpected failure
    // is reported as "Let_strValor".
    virtual void strValor(const QString& valor);

protected:
    // The steps of strValor. A validator that takes its value another way leaves them as they are.
    virtual void Iniciar_Propiedades() {}
    virtual bool Analizar() { return false; }
    virtual bool Validar() { return false; }

    bool fmt() const { return m_val.booFormato_Correcto(); }
    // The handler of an unexpected failure (see clsValidacion::ErrorInterno), after whose box the
    // value fails with error 100.
    vb::ErrorHandler ErrorInterno(const QString& etiqueta)
    {
        return clsValidacion::ErrorInterno(etiqueta, [this](const std::exception&) { m_val.intError(100); });
    }
    static vb::Componente Componente() { return clsValidacion::Componente(); }

    clsValidacion m_val;
};

} // namespace DKLIB_VAL7

#pragma once
// Fixed-number codes: an optional type letter, seven digits and the control letter the digits call
// for, as in 1234567E or A1234567E. A short code can be filled with zeros before the check.
#include "DKLIB_VAL7/clsValidacion.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsValNumFijo {
public:
    clsValNumFijo() = default;

    int16_t intError() const { return m_val.intError(); }
    // The code as stored (trimmed, upper case, filled) while one is given.
    QString strValor() const { return m_val.strValor(); }
    bool booValCorrecto() const { return m_val.booValor_Correcto(); }
    // Fill a short code with zeros before the check; takes effect at the next value.
    bool booAutoFormato() const { return m_booAutoFormato; }
    void booAutoFormato(bool valor) { m_booAutoFormato = valor; }
    bool booFmtCorrecto() const { return m_val.booFormato_Correcto(); }
    // The control letter due for the seven digits, while the form is right.
    QString strLetraControl() const { return booFmtCorrecto() ? m_strLetraControl : QString(); }
    void strValor(const QString& valor);
    // The type letter of the last analysed code of right form; kept when the empty text is given.
    QString strTipo() const { return m_strTipo; }

private:
    bool Analizar();
    bool Validar();

    clsValidacion m_val;
    bool m_booAutoFormato = false;
    QString m_strTipo;
    QString m_strLetraControl;
};

} // namespace DKLIB_VAL7

#pragma once
// International securities identification numbers: twelve characters, two letters, nine letters or
// digits and a check digit computed by the published rule (letters as two-digit numbers, then the
// Luhn sum). The code is checked when a verdict is read.
#include <QString>

namespace DKLIB_VAL7 {

class clsValCodISIN {
public:
    // The code exactly as set (no trimming, no case change).
    QString strValor() const { return m_strValor; }
    void strValor(const QString& valor) { m_strValor = valor; }

    // Exactly twelve characters.
    bool booFmtCorrecto() const { return m_strValor.size() == 12; }
    // The form is right, the code starts with two letters and ends with its check digit.
    bool booValCorrecto() const { return booFmtCorrecto() && booValidarControl(); }
    // The check digit due for the first eleven characters while the form is right, else "".
    QString strNumeroControl() const { return booFmtCorrecto() ? strCalcularControl() : QString(); }

private:
    static QString strLetraANumero(QChar c);
    QString strCalcularControl() const;
    bool booValidarControl() const;

    QString m_strValor;
};

} // namespace DKLIB_VAL7

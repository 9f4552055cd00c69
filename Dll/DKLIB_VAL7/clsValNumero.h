#pragma once
// A text read as a signed decimal number and taken apart: an optional sign ("+", "-" or a blank), the
// integer part with its leading zeros counted apart, one decimal separator from a settable list, and
// the decimal part. The text is taken exactly as given. The parts answer only while the form is right.
#include "DKLIB_VAL7/clsValTexto.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsValNumero : public clsValTexto {
public:
    clsValNumero();

    // The integer part grouped in thousands with "." (or with the first character of the given
    // separator); "" while the form is wrong. Sign, leading zeros and decimals are left out.
    QString strEntero_con_miles();
    QString strEntero_con_miles(const QString& p_strSeparador_de_miles);

    bool booEs_Cero() const { return fmt() && m_booEs_Cero; }
    bool booEs_Decimal() const { return fmt() && m_booEs_Decimal; }
    // One blank when the number has no separator.
    QString strSeparador_Decimal() const { return fmt() ? m_strSeparador_Decimal : QString(); }
    double dblValor_Entero() const { return fmt() ? m_dblValor_Entero : 0; }
    double dblValor_Numerico() const { return fmt() ? m_dblValor_Numerico : 0; }
    // The decimal digits read as a whole number (25 for "1,25").
    double dblValor_Decimal() const { return fmt() ? m_dblValor_Decimal : 0; }
    QString strValor_Entero() const { return fmt() ? m_strValor_Entero : QString(); }
    QString strValor_Decimal() const { return fmt() && m_booEs_Decimal ? m_strValor_Decimal : QString(); }
    int16_t intNum_Enteros() const { return fmt() ? m_intNum_Enteros : 0; }
    int16_t intNum_Decimales() const { return fmt() ? m_intNum_Decimales : 0; }
    QString strSigno() const { return fmt() && m_booTiene_Signo ? m_strSigno : QString(); }
    bool booNegativo() const { return fmt() && m_booNegativo; }
    bool booPositivo() const { return fmt() && m_booPositivo; }
    int16_t intNum_Ceros_Izquierda() const { return fmt() ? m_intNum_Ceros_Izquierda : 0; }
    bool booTiene_Signo() const { return fmt() && m_booTiene_Signo; }

    // The characters accepted as decimal separator; "" accepts any character that is not a digit.
    // A change analyses the given value again.
    void strSeparadores_Decimales_Validos(const QString& valor);
    QString strSeparadores_Decimales_Validos() const { return m_strSeparadores_Decimales_Validos; }

private:
    bool Analizar() override;
    void Iniciar_Propiedades() override;

    QString m_strSeparadores_Decimales_Validos = QStringLiteral(",.");
    bool m_booTiene_Signo = false;
    QString m_strSigno = QStringLiteral(" ");
    bool m_booPositivo = false;
    bool m_booNegativo = false;
    int16_t m_intNum_Ceros_Izquierda = 0;
    int16_t m_intNum_Enteros = 0;
    double m_dblValor_Entero = 0;
    QString m_strValor_Entero;
    bool m_booEs_Decimal = false;
    QString m_strSeparador_Decimal = QStringLiteral(" ");
    int16_t m_intNum_Decimales = 0;
    double m_dblValor_Decimal = 0;
    QString m_strValor_Decimal;
    bool m_booEs_Cero = false;
    double m_dblValor_Numerico = 0;
};

} // namespace DKLIB_VAL7

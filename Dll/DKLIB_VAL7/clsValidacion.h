#pragma once
// Validation state of one value, held by each text validator of this library: the text under check,
// whether a value was given and still waits for analysis, the form and content verdicts and the code
// of the last failure. It checks nothing itself; its owner analyses and writes the verdicts.
#include "vb/ErrorTrap.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

namespace DKLIB_VAL7 {

// A decimal digit, 0 to 9 (no other script's digits).
inline bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class clsValidacion {
public:
    clsValidacion();

    // Empties the value and the tags and drops every flag; intError keeps its value.
    void Inicializar();

    int16_t intError() const { return m_intError; }
    void intError(int16_t valor) { m_intError = valor; }
    int16_t intTag() const { return m_intTag; }
    void intTag(int16_t valor) { m_intTag = valor; }
    QString strTag() const { return m_strTag; }
    void strTag(const QString& valor) { m_strTag = valor; }

    // A new value. The same text again, once analysed, changes nothing; otherwise the verdicts and
    // intError are cleared, and a non-empty text is marked started and changed.
    void strValor(const QString& valor);
    // The value while one is given, else "".
    QString strValor() const;
    // Takes a new value as strValor does; when it then waits for analysis, `analizar` runs and the
    // value counts as analysed.
    template <class Analizar>
    void Asignar(const QString& valor, Analizar&& analizar)
    {
        strValor(valor);
        if (m_booValor_Iniciado && m_booValor_Cambiado) {
            analizar();
            m_booValor_Cambiado = false;
        }
    }
    // After a setting changed: a given value is marked changed and handed to `asignar` to be
    // analysed again; without a value nothing happens.
    template <class Reasignar>
    void Reanalizar(Reasignar&& asignar)
    {
        if (!m_booValor_Iniciado)
            return;
        m_booValor_Cambiado = true;
        asignar(strValor());
    }

    bool booValor_Iniciado() const { return m_booValor_Iniciado; }
    void booValor_Iniciado(bool valor) { m_booValor_Iniciado = valor; }
    bool booValor_Cambiado() const { return m_booValor_Cambiado; }
    void booValor_Cambiado(bool valor) { m_booValor_Cambiado = valor; }

    // Gated verdicts: the form only while a value is given, the content and the province only while
    // the form is right as well.
    bool booFormato_Correcto() const;
    bool booValor_Correcto() const;
    bool booProvincia_Correcto() const;
    // Storing a wrong form drops the content verdict; storing a right content or province clears intError.
    void booFormato_Correcto(bool valor);
    void booValor_Correcto(bool valor);
    void booProvincia_Correcto(bool valor);

    // The validators' component (the title of a box without one of its own).
    static vb::Componente Componente() { return vb::Componente::De(QStringLiteral("DKLIB_VAL7")); }
    // The handler of an unexpected run-time failure in a validator's procedure: a box with
    // "[" number "]:" description, titled with the procedure's label, style 10; then `despues`.
    static vb::ErrorHandler ErrorInterno(const QString& etiqueta,
                                         std::function<void(const std::exception&)> despues = {});
    // That report alone, for a failure given by number and description. Changes no state.
    static void TratarErrorInterno(const QString& etiqueta, int numero, const QString& descripcion);

private:
    QString m_strValor;
    bool m_booValor_Iniciado = false;
    bool m_booValor_Cambiado = false;
    bool m_booFormato_Correcto = false;
    bool m_booValor_Correcto = false;
    bool m_booProvincia_Correcto = false;
    int16_t m_intError = 0;
    int16_t m_intTag = 0;
    QString m_strTag;
};

} // namespace DKLIB_VAL7

/*
 * Keeps the stored flags of one value and gates them on reading: content and province answer true
 * only under a right form, and the form only under a started value. Owners store a text, analyse
 * it and write the verdicts back, form before content.
 */
#include "DKLIB_VAL7/clsValidacion.h"

namespace DKLIB_VAL7 {

clsValidacion::clsValidacion()
{
    Inicializar();
}

void clsValidacion::Inicializar()
{
    m_strValor.clear();
    m_strTag.clear();
    m_booValor_Iniciado = false;
    m_booValor_Cambiado = false;
    m_booFormato_Correcto = false;
    m_booValor_Correcto = false;
    m_booProvincia_Correcto = false;
    m_intTag = 0;
}

void clsValidacion::strValor(const QString& valor)
{
    // A text still marked changed is not skipped, which lets Reanalizar pass the same text through
    // again.
    if (valor == m_strValor && m_booValor_Iniciado && !m_booValor_Cambiado)
        return;
    m_strValor = valor;
    // Goes through the setter so that the content verdict falls with the form.
    booFormato_Correcto(false);
    m_intError = 0;
    if (!m_strValor.isEmpty()) {
        m_booValor_Iniciado = true;
        m_booValor_Cambiado = true;
    } else {
        m_booValor_Iniciado = false;
    }
}

QString clsValidacion::strValor() const
{
    return m_booValor_Iniciado ? m_strValor : QString();
}

bool clsValidacion::booFormato_Correcto() const
{
    return m_booValor_Iniciado && m_booFormato_Correcto;
}

bool clsValidacion::booValor_Correcto() const
{
    return m_booValor_Iniciado && booFormato_Correcto() && m_booValor_Correcto;
}

bool clsValidacion::booProvincia_Correcto() const
{
    return m_booValor_Iniciado && booFormato_Correcto() && m_booProvincia_Correcto;
}

void clsValidacion::booFormato_Correcto(bool valor)
{
    m_booFormato_Correcto = valor;
    // Without this, a content verdict from before would show again as soon as the form was set
    // right.
    if (!valor)
        booValor_Correcto(false);
}

void clsValidacion::booValor_Correcto(bool valor)
{
    m_booValor_Correcto = valor;
    if (valor)
        m_intError = 0;
}

void clsValidacion::booProvincia_Correcto(bool valor)
{
    m_booProvincia_Correcto = valor;
    if (valor)
        m_intError = 0;
}

vb::ErrorHandler clsValidacion::ErrorInterno(const QString& etiqueta,
                                             std::function<void(const std::exception&)> despues)
{
    // Being static, it can't reach a value's state; an owner that wants the failure recorded does
    // so in `despues`.
    return vb::ErrorHandler(etiqueta, 10, true, std::move(despues));
}

void clsValidacion::TratarErrorInterno(const QString& etiqueta, int numero, const QString& descripcion)
{
    vb::ReportError(Componente(), ErrorInterno(etiqueta), vb::RuntimeError(numero, descripcion));
}

} // namespace DKLIB_VAL7

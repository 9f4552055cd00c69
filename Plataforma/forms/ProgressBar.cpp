/*
 * Shows a fractional value on a Qt progress bar, whose own scale is in whole numbers. Each setter
 * checks its argument against the stored limits, stores it and calls display(), which maps the
 * value onto the widget's fixed range of 0 to kSteps.
 */
#include "forms/ProgressBar.h"

#include "forms/FormErrors.h"

#include <QProgressBar>
#include <cmath>

namespace forms {

namespace {
constexpr int kSteps = 10000;
}

ProgressBar::ProgressBar(const ControlInit& init) : WidgetControl(init, new QProgressBar(init.container))
{
    m_bar = static_cast<QProgressBar*>(Widget());
    m_bar->setRange(0, kSteps);
    m_bar->setTextVisible(false);
    DeclareEnabled();
    DeclareToolTip();
    DefineProperty(QStringLiteral("Min"), &ProgressBar::Min, &ProgressBar::SetMin);
    DefineProperty(QStringLiteral("Max"), &ProgressBar::Max, &ProgressBar::SetMax);
    DefineProperty(QStringLiteral("Value"), &ProgressBar::Value, &ProgressBar::SetValue);
    display();
}

void ProgressBar::SetMin(double min)
{
    // To move 0..100 to 200..300, Max must be set first: Min 200 is refused while Max is 100.
    if (min >= m_max)
        RaiseError(errInvalidPropertyValue);
    m_min = min;
    m_value = std::max(m_value, m_min);
    display();
}

void ProgressBar::SetMax(double max)
{
    if (max <= m_min)
        RaiseError(errInvalidPropertyValue);
    m_max = max;
    m_value = std::min(m_value, m_max);
    display();
}

void ProgressBar::SetValue(double value)
{
    if (value < m_min || value > m_max)
        RaiseError(errInvalidPropertyValue);
    m_value = value;
    display();
}

void ProgressBar::display()
{
    // The setters refuse equal limits, so the divisor is not zero. Value 25 in 0..100 gives 2500.
    m_bar->setValue(int(std::lround((m_value - m_min) / (m_max - m_min) * kSteps)));
}

} // namespace forms

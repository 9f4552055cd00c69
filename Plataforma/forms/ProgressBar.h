#pragma once
// The progress bar: Min, Max and Value (a value outside Min..Max is error 380).
#include "forms/Control.h"

class QProgressBar;

namespace forms {

class ProgressBar : public WidgetControl {
    Q_OBJECT
public:
    explicit ProgressBar(const ControlInit& init);
    double Min() const { return m_min; }
    void SetMin(double min);
    double Max() const { return m_max; }
    void SetMax(double max);
    double Value() const { return m_value; }
    void SetValue(double value);

private:
    void display();
    QProgressBar* m_bar;
    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
};

} // namespace forms

#pragma once
// A small window with one message and a progress bar, for a long task that advances in counted
// steps: the message and the number of steps are set before or after it is shown, and each
// Incrementar moves the bar one step towards its end.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>

namespace forms {
class Label;
class Line;
class ProgressBar;
} // namespace forms

namespace DEKOR_2012_Presentacion {

class F_MENSAJES : public forms::Form {
    Q_OBJECT
public:
    F_MENSAJES();

    // The window's design.
    static const forms::ControlTable Controles;

    // The message, shown at once.
    void strMensaje(const QString& p_strValor);
    // The number of steps: the bar's maximum.
    void lngMaximo(int32_t p_lngValor);
    // One step more; a full bar stays full.
    void Incrementar();

    forms::Label& Lbl(int Index) const;
    forms::ProgressBar& pgb() const;

protected:
    void Form_Load() override;
};

} // namespace DEKOR_2012_Presentacion

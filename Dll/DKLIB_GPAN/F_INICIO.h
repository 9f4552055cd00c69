#pragma once
// The start-up splash: the administration's heading, the application's name, the exercise and a line
// telling the current start-up step. The main program sets strAplicacion and strEjercicio, shows it
// without waiting, sets strMensaje before each step and calls Descargar when start-up is over; it
// reaches these members by name too. Every member passes over its own failures.
#include "forms/Form.h"

#include <QString>

namespace forms {
class Label;
}

namespace DKLIB_GPAN {

class F_INICIO : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_INICIO();

    // Read when the window opens; setting them afterwards changes nothing on screen.
    QString strCaption = QStringLiteral("Ostelmark");
    QString strAplicacion; // may hold line breaks
    QString strEjercicio;

    // Shows the step followed by " ..." and lets the event loop paint it before the caller goes on.
    void strMensaje(const QString& p_strMensaje);
    // Closes the window.
    void Descargar();

    forms::Label& lblCaption() const;
    forms::Label& lblAplicacion() const;
    forms::Label& lblEjercicio() const;
    forms::Label& lblMensaje() const;

protected:
    void Form_Load() override;
};

} // namespace DKLIB_GPAN

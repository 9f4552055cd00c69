#pragma once
// The simple progress window: a bold title line, a message line, a progress bar and an optional
// cancel button. The bar can run by itself on a timer and start again from its minimum when it is
// full, for work without a fixed number of steps; unloading can first run it quickly to its end.
// The window stays above the others and lets the event loop run after every change; the cancel
// button only sets booCancelarPulsado, which the caller reads between steps.
// Calling order: write settings and texts, Show() it (modeless), Avanzar or Incrementar as the work
// goes on, Descargar at the end. Until it is loaded its members only store values.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>

namespace forms {
class CommandButton;
class Label;
class ProgressBar;
class Timer;
} // namespace forms

namespace Comun_Formularios {

class F_AVANCE : public forms::Form {
    Q_OBJECT
public:
    F_AVANCE();

    // The window's design.
    static const forms::ControlTable Controles;

    // Settings, read at load (booHabilitarCancelar, booVisibleCancelar, the bar's range, the timer)
    // or at each step.
    int32_t lngMinimo = 1;
    int32_t lngMaximo = 100;
    int32_t lngIncremento = 1;
    bool booHabilitarCancelar = false;
    bool booVisibleCancelar = true;
    // When the bar is full, the next step starts it again from the minimum.
    bool booAutoReverse = false;
    // The bar advances by itself every dblSegundos.
    bool booAutoIncremento = false;
    double dblSegundos = 0.3;
    bool booCancelarPulsado = false;

    // Texts: stored, and shown at once while the window is loaded.
    void strTitulo(const QString& p_strTitulo);
    void strCancelar(const QString& p_strCancelar);
    void strMensaje(const QString& p_strMensaje);

    // Incrementar by lngIncremento.
    void Avanzar(const QString& p_strMensaje = QStringLiteral("@@##~%"));
    // While loaded: shows the message (unless it is "@@##~%", no message) and advances the bar by
    // p_lngValor up to its maximum; a full bar with booAutoReverse starts again from its minimum.
    void Incrementar(int32_t p_lngValor, const QString& p_strMensaje = QStringLiteral("@@##~%"));
    // Unloads the window; with p_booAvanceRapido the bar first runs to its maximum with the cancel
    // button disabled (straight to it when the step cannot get there).
    void Descargar(bool p_booAvanceRapido = false);
    // Puts every setting and text back to its initial value.
    void Clear();

    forms::ProgressBar& Pgb() const;
    forms::Label& lblTitulo() const;
    forms::Label& lblMensaje() const;
    forms::CommandButton& cmdCancelar() const;
    forms::Timer& Timer() const;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Inicializar();
    void Timer_Timer();

    bool booCargado = false;
    QString m_strTitulo;
    QString m_strCancelar;
    QString m_strMensaje;
};

} // namespace Comun_Formularios

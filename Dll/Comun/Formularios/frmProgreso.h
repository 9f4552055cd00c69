#pragma once
// The two-level progress window: the window title, a general-process text, a step message, a bar
// drawn as a growing blue strip that counts units towards a total, and a cancel button. The window
// stays above the others and lets the event loop run after every change; the cancel button only sets
// booCancelarPulsado. Closing it by its title bar does what Descargar does.
// Calling order: write settings and texts, Show() it (modeless), write lngTotal for each process,
// Avanzar or Incrementar per unit, Descargar at the end. Until it is loaded its members only store
// values (writing lngTotal empties the bar at once).
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace forms {
class CommandButton;
class Frame;
class Label;
} // namespace forms

namespace Comun_Formularios {

class frmProgreso : public forms::Form {
    Q_OBJECT
public:
    frmProgreso();

    // The window's design.
    static const forms::ControlTable Controles;

    bool booHabilitarCancelar = false;
    // The step of Avanzar; 0 until the caller writes it.
    int32_t lngIncremento = 0;
    bool booCancelarPulsado = false;

    // The units of the current process; writing it restarts the count and empties the bar.
    int32_t lngTotal() const { return m_lngTotal; }
    void lngTotal(int32_t p_lngTotal);
    // Texts: stored, and shown at once while the window is loaded.
    void strTitulo(const QString& p_strTitulo);
    void strCancelar(const QString& p_strCancelar);
    void strMensaje(const QString& p_strMensaje);
    // The general-process text: shown only while the window is loaded, never stored.
    void strProceso(const QString& p_strProceso);

    // Incrementar by lngIncremento.
    void Avanzar(const QString& p_strMensaje = QStringLiteral("@@##~%"));
    void Descargar();
    // While loaded: shows the bar and the message (unless it is "@@##~%", no message); a value of 0
    // or more adds its units and redraws the bar as (bar frame width − 100) ÷ total × units done.
    void Incrementar(int32_t p_lngValor, const QString& p_strMensaje = QStringLiteral("@@##~%"));
    // Puts the settings and texts back to their initial values; the total and lngIncremento stay.
    void Clear();

    // The bar's width in twips as computed (single precision); the label shows it to the pixel.
    float BarWidth() const { return m_sngAnchoBarra; }
    int32_t Units() const { return lngActual; }

    forms::Frame& fraEtiqueta() const;
    forms::Label& lblProgreso() const;
    forms::Label& lblProceso() const;
    forms::Label& lblProcesoGeneral() const;
    forms::CommandButton& cmdCancelar() const;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Inicializar();
    void AnchoBarra(float p_sngAncho);
    // Painting the window at every unit of a long run would cost more than the run itself: the
    // controls take every change at once and the events still run at every unit, but the window is
    // painted at most once per interval; a timer lets the last change through when the units stop.
    void LimitarPintado();
    void PermitirPintado();

    int32_t lngActual = 0;
    int32_t m_lngTotal = 0;
    bool booCargado = false;
    float m_sngAnchoBarra = 0;
    QString m_strTitulo;
    QString m_strCancelar;
    QString m_strMensaje;
    QElapsedTimer m_Pintado; // since the last unit whose change was painted
    QTimer m_tmrPintado;
    // The design's controls, found once: every unit reaches them.
    forms::Frame* m_fraEtiqueta = nullptr;
    forms::Label* m_lblProgreso = nullptr;
    forms::Label* m_lblProceso = nullptr;
    forms::Label* m_lblProcesoGeneral = nullptr;
    forms::CommandButton* m_cmdCancelar = nullptr;
};

} // namespace Comun_Formularios

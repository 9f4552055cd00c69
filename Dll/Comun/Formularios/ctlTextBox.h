#pragma once
// The masked text box of the data-entry forms: one line of text whose format kind decides the
// characters that may be typed, with forbidden characters, optional capitals, a blue highlight while
// it has the focus, a number's integer and decimal digits held to the box's (a further digit is
// refused as it is typed or pasted; a longer text set keeps its first integer digits, and its first
// decimals when the focus leaves), and a code kept
// beside the text. The screen manager configures it by member name; Change is raised on every change
// of the text, typed or set. Text pasted or dropped goes through the key filter character by
// character, so that it can bring nothing that typing could not.
#include "forms/Controls.h"

#include <QPointer>
#include <QString>
#include <cstdint>

#include <QLineEdit>

namespace Comun_Formularios {

class ctlTextBox : public forms::UserControl {
    Q_OBJECT
public:
    explicit ctlTextBox(const forms::ControlInit& init);
    ~ctlTextBox() override;

    // Public variables.
    QString strValorGotFocus;
    int32_t lngNumeroMaximoDigitos = 0;
    int32_t lngDecimales = 0;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;

    bool booTabStop() const;
    void SetbooTabStop(bool p_booTabStop);
    // The characters the current kind accepts; empty: every character.
    QString strCaracteresAceptados() const;
    // Gives the inner box the focus and runs the focus handling itself.
    void Enfocar();
    QString strCodigo() const { return m_strCodigo; }
    void SetstrCodigo(const QString& p_strCodigo);
    // The numeric prefix of the code, 0 when it has none.
    int32_t lngCodigo() const;
    QString Text() const;
    void SetText(const QString& p_strText);
    void SetlngMaxLength(int32_t p_lngMaxLength);
    int32_t lngMaxLength() const { return m_lngMaxLength; }
    void SetstrToolTipText(const QString& p_strToolTip);
    void SetintAlineacion(int p_intAlineacion);
    bool IsEnabled() const;
    void SetIsEnabled(bool p_booEnabled);
    qint64 lngBackColor() const;
    void SetlngBackColor(qint64 p_lngColor);
    void SetbooSigno(bool p_booSigno) { m_booSigno = p_booSigno; }
    void SetstrFormato(const QString& p_strFormato);
    QString strFormato() const { return m_strFormato; }
    void SetbooMayusculas(bool p_booMayusculas) { m_booMayusculas = p_booMayusculas; }

    // The key filter: the key code a typed character becomes (0: refused). p_intSeleccion is the
    // length of the selected text.
    int FiltrarTecla(int p_intKeyAscii, int p_intLongitud, int p_intSeleccion) const;
    QLineEdit* Edit() const { return m_txt.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ctlTextBoxValidator;
    void txt_KeyPress(int& KeyAscii);
    void txt_GotFocus();
    void txt_LostFocus();
    // What an edit not made by a filtered key inserted, kept only as far as the key filter lets it.
    void FiltrarEdicion(QString& p_strTexto, int& p_intCursor);
    // Whether the text keeps a number's integer and decimal parts within the box's digits (any other
    // kind: true).
    bool booCabeNumero(const QString& p_strTexto) const;

    QPointer<QLineEdit> m_txt;
    QString m_strCodigo;
    bool m_booMayusculas = false;
    bool m_booSigno = false;
    QString m_strFormato = QStringLiteral("TEXTO");
    int32_t m_lngMaxLength = 0;
    // The text before the edit under way; a typed key that passed the filter is not filtered again.
    QString m_strAnterior;
    bool m_booTeclaFiltrada = false;
    bool m_booPorCodigo = false;
    bool m_booSuprimir = false;
    bool m_booConFoco = false;
    bool m_booSeleccionarAlSoltar = false;
};

} // namespace Comun_Formularios

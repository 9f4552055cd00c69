/*
 * Two window helpers: one turns a typed key into a focus move by sending a Tab press to the
 * focused control's window and clearing the caller's key code, the other adds the registered
 * application version to a form's caption. They share no state, and each traps vb::RuntimeError
 * itself.
 */
#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"

#include "forms/Form.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

namespace B_Utilidades_Comun {

void EnviarTecla_Tab(int& p_intKeyAscii)
{
    try {
        // The window of the focused control moves the focus on a Tab press whatever that control
        // does with the key.
        if (QWidget* foco = QApplication::focusWidget()) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(foco->window(), &tab);
        }
        // Cleared even when no control has the focus, so the typed key is dropped either way.
        p_intKeyAscii = 0;
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description() + QStringLiteral("\r\nen B_Utilidades_Comun.EnviarTecla_Tab.\r\n"), vb::vbCritical,
                   QStringLiteral("Error"));
    }
}

void MostrarVersionEnTitulo(forms::Form& p_Form)
{
    try {
        const QStringList partes = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        // A part that is missing or no number counts as 0: "1.1" has no third part, so revision is
        // 0 and the suffix is "(v1.1)".
        const auto parte = [&](int i) { return i < partes.size() ? partes.at(i).toInt() : 0; };
        const int revision = parte(2);
        const QString version = revision == 0
                                    ? QStringLiteral("(v%1.%2)").arg(parte(0)).arg(parte(1))
                                    : QStringLiteral("(Test v%1.%2.%3)").arg(parte(0)).arg(parte(1)).arg(revision);
        p_Form.SetCaption(p_Form.Caption() + QLatin1Char(' ') + version);
    } catch (const vb::RuntimeError&) {
        // The title stays as it was.
    }
}

} // namespace B_Utilidades_Comun

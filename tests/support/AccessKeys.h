#pragma once
// The access keys ("&S" of "&Salir") that two buttons of one window share: Alt and the letter then
// only moves the focus between them, and presses neither.
#include <QAbstractButton>
#include <QKeySequence>
#include <QStringList>
#include <QWidget>

#include <map>

namespace testing_support {

// "Alt+S: window.cmd "&Siguiente >", window.cmd "&Salir"" for each access key that two or more of the
// buttons (push buttons, check boxes, option buttons) shown in `window` share. The buttons of a
// form window shown inside it (an MDI child) belong to that window, not to this one.
inline QStringList SharedAccessKeys(const QWidget* window)
{
    std::map<QString, QStringList> porTecla;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window))
            continue;
        const QWidget* propia = b->parentWidget();
        while (propia && propia != window && !propia->inherits("QMainWindow"))
            propia = propia->parentWidget();
        if (propia != window)
            continue;
        const QKeySequence tecla = QKeySequence::mnemonic(b->text());
        if (tecla.isEmpty())
            continue;
        porTecla[tecla.toString(QKeySequence::PortableText)]
            << QStringLiteral("%1.%2 \"%3\"").arg(window->objectName(), b->objectName(), b->text());
    }
    QStringList compartidas;
    for (const auto& [tecla, botones] : porTecla)
        if (botones.size() > 1)
            compartidas << tecla + QStringLiteral(": ") + botones.join(QStringLiteral(", "));
    return compartidas;
}

} // namespace testing_support

#pragma once
// The access keys ("&S" of "&Salir") of a window: those that two buttons of one window share (Alt and
// the letter then only moves the focus between them, and presses neither), the command buttons and the
// menu titles and items that have none, and the letters that two items of one menu share.
#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <map>

namespace testing_support {

namespace access_keys_detail {

// Whether `w` belongs to `window` itself, not to a form window shown inside it (an MDI child).
inline bool OwnWidget(const QWidget* window, const QWidget* w)
{
    const QWidget* propia = w->parentWidget();
    while (propia && propia != window && !propia->inherits("QMainWindow") && !propia->inherits("QMdiSubWindow"))
        propia = propia->parentWidget();
    return propia == window;
}

// Whether a caption names something a letter can stand for: "..." or a picture button's empty text
// has none to give.
inline bool HasLetters(const QString& caption)
{
    return std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
}

// The visible items of a menu (or a menu bar) that are not separators.
inline QList<QAction*> Items(const QWidget* menu)
{
    QList<QAction*> items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            items << a;
    return items;
}

// The menu bar of `window` and every menu of its own that shows items: the bar's menus and their
// submenus, and the pop-up menus it opens itself.
inline QList<const QWidget*> Menus(const QWidget* window)
{
    QList<const QWidget*> menus;
    if (auto* main = qobject_cast<const QMainWindow*>(window); main && main->menuWidget())
        if (auto* bar = qobject_cast<const QMenuBar*>(main->menuWidget()))
            menus << bar;
    for (const QMenu* m : window->findChildren<QMenu*>())
        if (OwnWidget(window, m))
            menus << m;
    return menus;
}

inline QString MenuName(const QWidget* window, const QWidget* menu)
{
    if (qobject_cast<const QMenuBar*>(menu))
        return window->objectName() + QStringLiteral(" menu bar");
    const auto* m = static_cast<const QMenu*>(menu);
    const QString titulo = m->title().isEmpty() ? m->menuAction()->text() : m->title();
    return window->objectName() + QStringLiteral(" menu \"") + (titulo.isEmpty() ? menu->objectName() : titulo) +
           QLatin1Char('"');
}

} // namespace access_keys_detail

// The command buttons shown in `window` (not in a form window inside it) whose caption has letters but
// no access key, the labels with letters that name a button beside them (a picture button, a "..."
// one: the label gives it its key) and have none, and the visible menu titles and items of its menu bar
// and menus with none, as "window.cmd \"Salir\"", "window.lbl \"Alegaciones\"" and "window menu bar
// \"Ayuda\"".
inline QStringList MissingAccessKeys(const QWidget* window)
{
    using namespace access_keys_detail;
    QStringList faltan;
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisibleTo(window) && OwnWidget(window, b) && HasLetters(b->text()) &&
            QKeySequence::mnemonic(b->text()).isEmpty())
            faltan << QStringLiteral("%1.%2 \"%3\"").arg(window->objectName(), b->objectName(), b->text());
    // A caption that ends in "_" is the design's stand-in, which the window's load replaces.
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisibleTo(window) && OwnWidget(window, l) && qobject_cast<const QAbstractButton*>(l->buddy()) &&
            HasLetters(l->text()) && !l->text().endsWith(QLatin1Char('_')) && QKeySequence::mnemonic(l->text()).isEmpty())
            faltan << QStringLiteral("%1.%2 \"%3\"").arg(window->objectName(), l->objectName(), l->text());
    for (const QWidget* menu : Menus(window))
        for (const QAction* a : Items(menu))
            if (HasLetters(a->text()) && QKeySequence::mnemonic(a->text()).isEmpty())
                faltan << MenuName(window, menu) + QStringLiteral(" \"") + a->text() + QLatin1Char('"');
    return faltan;
}

// "Alt+A: window menu \"Ayuda\": \"&Atención a consultas\", \"&Acerca de\"" for each access key that two
// visible items of one menu (or the titles of the menu bar) of `window` share: the letter then only
// moves between them.
inline QStringList SharedMenuAccessKeys(const QWidget* window)
{
    using namespace access_keys_detail;
    QStringList compartidas;
    for (const QWidget* menu : Menus(window)) {
        std::map<QString, QStringList> porTecla;
        for (const QAction* a : Items(menu)) {
            const QKeySequence tecla = QKeySequence::mnemonic(a->text());
            if (!tecla.isEmpty())
                porTecla[tecla.toString(QKeySequence::PortableText)] << QLatin1Char('"') + a->text() + QLatin1Char('"');
        }
        for (const auto& [tecla, items] : porTecla)
            if (items.size() > 1)
                compartidas << tecla + QStringLiteral(": ") + MenuName(window, menu) + QStringLiteral(": ") +
                                   items.join(QStringLiteral(", "));
    }
    return compartidas;
}

// "Alt+S: window.cmd "&Siguiente >", window.cmd "&Salir"" for each access key that two or more of the
// buttons (push buttons, check boxes, option buttons) and the labels that give a control their key
// (their buddy's) shown in `window` share. The buttons of a
// form window shown inside it (an MDI child) belong to that window, not to this one.
inline QStringList SharedAccessKeys(const QWidget* window)
{
    std::map<QString, QStringList> porTecla;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window))
            continue;
        if (!access_keys_detail::OwnWidget(window, b))
            continue;
        const QKeySequence tecla = QKeySequence::mnemonic(b->text());
        if (tecla.isEmpty())
            continue;
        porTecla[tecla.toString(QKeySequence::PortableText)]
            << QStringLiteral("%1.%2 \"%3\"").arg(window->objectName(), b->objectName(), b->text());
    }
    // A label's key presses the button it names, or takes the focus to its control.
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || !l->buddy() || !access_keys_detail::OwnWidget(window, l))
            continue;
        const QKeySequence tecla = QKeySequence::mnemonic(l->text());
        if (!tecla.isEmpty())
            porTecla[tecla.toString(QKeySequence::PortableText)]
                << QStringLiteral("%1.%2 \"%3\"").arg(window->objectName(), l->objectName(), l->text());
    }
    QStringList compartidas;
    for (const auto& [tecla, botones] : porTecla)
        if (botones.size() > 1)
            compartidas << tecla + QStringLiteral(": ") + botones.join(QStringLiteral(", "));
    return compartidas;
}

} // namespace testing_support

/*
 * Builds a toolbar as a row of Qt widgets in a frame and turns their clicks into the signals
 * ButtonClick and ButtonMenuClick. The toolbar holds its buttons, and a button its menu items, in
 * lists of shared pointers; callers receive plain pointers into them. Positions count from 1 and
 * are searched for at each call, so they follow insertions and removals. A change to the menu
 * items goes through rebuildMenu(), which fills the QMenu again from the list.
 */
#include "forms/Toolbar.h"

#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "forms/ImageList.h"
#include "forms/KeyedCollections.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace forms {

// ---- ButtonMenu --------------------------------------------------------------------------------

void ButtonMenu::SetText(const QString& text)
{
    m_text = text;
    // The QMenu holds a copy of the text, so it has to be filled again to show the new one.
    m_button->rebuildMenu();
}

int ButtonMenu::Index() const
{
    for (qsizetype i = 0; i < m_button->m_menus.size(); ++i)
        if (m_button->m_menus[i].get() == this)
            return int(i) + 1;
    return 0;
}

// ---- Button ------------------------------------------------------------------------------------

Button::Button(Toolbar* toolbar, const QString& key, const QString& caption, int style)
    : m_toolbar(toolbar), m_key(key), m_caption(caption), m_style(style)
{
    QWidget* bar = toolbar->Widget();
    if (style == tbrSeparator) {
        auto* line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        m_widget = line;
    } else if (style == tbrPlaceholder) {
        m_widget = new QWidget(bar);
        // A placeholder takes no room until SetWidth() gives it some.
        m_widget->setFixedWidth(0);
    } else {
        m_tool = new QToolButton(bar);
        m_tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_tool->setAutoRaise(true);
        m_tool->setFocusPolicy(Qt::NoFocus);
        m_tool->setText(caption);
        // The toolbar is the context object, so Qt drops the connection when the toolbar is
        // destroyed.
        QObject::connect(m_tool, &QToolButton::clicked, toolbar, [this] { emit m_toolbar->ButtonClick(this); });
        if (style == tbrDropdown) {
            m_menu = new QMenu(m_tool);
            m_tool->setMenu(m_menu);
            // The arrow opens the menu, while the rest of the button still gives a plain click and
            // so ButtonClick.
            m_tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
        m_widget = m_tool;
    }
}

int Button::Index() const
{
    for (qsizetype i = 0; i < m_toolbar->m_buttons.size(); ++i)
        if (m_toolbar->m_buttons[i].get() == this)
            return int(i) + 1;
    return 0;
}

void Button::SetCaption(const QString& caption)
{
    m_caption = caption;
    // Separators and placeholders have no tool button; their caption is only stored.
    if (m_tool)
        m_tool->setText(caption);
}

void Button::SetToolTipText(const QString& text)
{
    m_toolTip = text;
    if (m_widget)
        m_widget->setToolTip(text);
}

void Button::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void Button::SetWidth(int twips)
{
    if (twips < 0)
        RaiseError(errInvalidPropertyValue);
    m_width = twips;
    // Only a placeholder takes the width on screen; for the other styles it is just remembered.
    if (m_style == tbrPlaceholder)
        m_widget->setFixedWidth(ToPixels(twips));
}

ButtonMenu* Button::ButtonMenuItem(int index) const
{
    return ElementAt(m_menus, index);
}

ButtonMenu* Button::AddButtonMenu(int index, const QString& key, const QString& text)
{
    // The index -1 appends, and 1 to the count plus one inserts. With three items, 4 puts the new
    // one last, while 0, 5 and -2 are refused.
    if (index > int(m_menus.size()) + 1 || index == 0 || index < -1)
        RaiseError(errIndexOutOfBounds);
    CheckKeyUnique(m_menus, key);
    auto item = std::shared_ptr<ButtonMenu>(new ButtonMenu(this, key, text));
    if (index < 0)
        m_menus.append(item);
    else
        m_menus.insert(index - 1, item);
    rebuildMenu();
    return item.get();
}

void Button::RemoveButtonMenu(int index)
{
    // Called only for its range check, which has to come before removeAt(); the result is not
    // needed.
    ElementAt(m_menus, index);
    m_menus.removeAt(index - 1);
    rebuildMenu();
}

void Button::ClearButtonMenus()
{
    m_menus.clear();
    rebuildMenu();
}

void Button::rebuildMenu()
{
    // Only a dropdown button has a QMenu; with the other styles the items stay in the list without
    // being shown.
    if (!m_menu)
        return;
    // The old items go once the event loop is back: this may run from the choice of one of them.
    for (QAction* old : m_menu->actions()) {
        m_menu->removeAction(old);
        old->deleteLater();
    }
    for (const auto& item : m_menus) {
        QAction* a = m_menu->addAction(item->Text());
        ButtonMenu* raw = item.get();
        // The item is looked up again when chosen: the menu may have been rebuilt meanwhile.
        QObject::connect(a, &QAction::triggered, m_toolbar, [this, raw] {
            // The captured pointer is only compared until it is found in the list; a search
            // without a match emits nothing.
            for (const auto& m : m_menus)
                if (m.get() == raw) {
                    emit m_toolbar->ButtonMenuClick(raw);
                    return;
                }
        });
    }
}

// ---- Toolbar -----------------------------------------------------------------------------------

Toolbar::Toolbar(const ControlInit& init) : WidgetControl(init, new QFrame(init.container))
{
    auto* frame = static_cast<QFrame*>(Widget());
    frame->setFrameShape(QFrame::NoFrame);
    m_layout = new QHBoxLayout(frame);
    m_layout->setContentsMargins(2, 1, 2, 1);
    m_layout->setSpacing(1);
    m_layout->addStretch(1);
    DeclareEnabled();
    DeclareAlign();
}

Toolbar::~Toolbar() = default;

Button* Toolbar::ButtonItem(int index) const
{
    return ElementAt(m_buttons, index);
}

Button* Toolbar::ButtonItem(const QString& key) const
{
    return ElementByKey(m_buttons, key);
}

Button* Toolbar::AddButton(const QString& key, const QString& caption, int style, const QString& image)
{
    CheckKeyUnique(m_buttons, key);
    auto button = std::shared_ptr<Button>(new Button(this, key, caption, style));
    if (button->m_tool && !image.isEmpty()) {
        // The image list must be set before a button with an image is added. An image given for a
        // separator or placeholder is ignored, as these have no tool button.
        if (!m_images)
            RaiseError(errImageListNotSet);
        button->m_tool->setIcon(m_images->Icon(image));
        button->m_tool->setIconSize(QSize(m_images->ImageWidth(), m_images->ImageHeight()));
    }
    // Goes in before the closing stretch, which keeps the buttons packed to the left.
    m_layout->insertWidget(m_layout->count() - 1, button->m_widget);
    m_buttons.append(button);
    return button.get();
}

} // namespace forms

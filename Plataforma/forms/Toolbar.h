#pragma once
// The toolbar: buttons reached from 1 or by key (compared without case), each with a caption under
// its picture (a key of the toolbar's image list), a tooltip and a style; drop-down buttons carry a
// menu of items (ButtonMenus) that the program fills at run time. Separators and placeholders only
// space the commands. A press of a button raises ButtonClick; a choice in a drop-down menu raises
// ButtonMenuClick. Align 1 keeps the bar across the top of its container, 2 across its bottom.
#include "forms/Control.h"

#include <QList>
#include <QString>
#include <memory>

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace forms {

class ImageList;
class Toolbar;
class Button;

enum ButtonStyleConstants : int {
    tbrDefault = 0,
    tbrSeparator = 3,
    tbrPlaceholder = 4,
    tbrDropdown = 5,
};

// An item of a drop-down button's menu.
class ButtonMenu {
public:
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    QString Key() const { return m_key; }
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }
    // Its position in the menu, from 1.
    int Index() const;
    Button* Parent() const { return m_button; }

private:
    friend class Button;
    ButtonMenu(Button* button, const QString& key, const QString& text)
        : m_button(button), m_key(key), m_text(text)
    {
    }
    Button* m_button;
    QString m_key;
    QString m_text;
    QString m_tag;
};

class Button {
public:
    QString Key() const { return m_key; }
    int Index() const;
    int Style() const { return m_style; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    QString ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& text);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // The width of a placeholder, in twips.
    int Width() const { return m_width; }
    void SetWidth(int twips);
    Toolbar* Parent() const { return m_toolbar; }

    // The menu of a drop-down button: items from 1; Add puts one at a position (-1: at the end), a
    // position beyond the end is error 35600, a key taken 35602.
    int ButtonMenuCount() const { return int(m_menus.size()); }
    ButtonMenu* ButtonMenuItem(int index) const;
    ButtonMenu* AddButtonMenu(int index = -1, const QString& key = QString(), const QString& text = QString());
    void RemoveButtonMenu(int index);
    void ClearButtonMenus();

    // The widget that shows the button (a tool button; a spacer for separators and placeholders).
    QWidget* Widget() const { return m_widget; }

private:
    friend class Toolbar;
    friend class ButtonMenu;
    Button(Toolbar* toolbar, const QString& key, const QString& caption, int style);
    void rebuildMenu();
    Toolbar* m_toolbar;
    QString m_key;
    QString m_caption;
    QString m_toolTip;
    int m_style;
    bool m_enabled = true;
    int m_width = 0;
    QWidget* m_widget = nullptr;
    QToolButton* m_tool = nullptr;
    QMenu* m_menu = nullptr;
    QList<std::shared_ptr<ButtonMenu>> m_menus;
};

class Toolbar : public WidgetControl {
    Q_OBJECT
public:
    explicit Toolbar(const ControlInit& init);
    ~Toolbar() override;

    // The pictures of the buttons (nullptr: none).
    void SetImageList(ImageList* images) { m_images = images; }
    ImageList* GetImageList() const { return m_images; }

    int ButtonCount() const { return int(m_buttons.size()); }
    // By position from 1 (35600 outside) or key (35601 when missing).
    Button* ButtonItem(int index) const;
    Button* ButtonItem(const QString& key) const;
    // Adds a button at the end with its key (unique, 35602), caption, style and picture (a key of the
    // image list, "" for none).
    Button* AddButton(const QString& key = QString(), const QString& caption = QString(), int style = tbrDefault,
                      const QString& image = QString());

signals:
    void ButtonClick(forms::Button* Button);
    void ButtonMenuClick(forms::ButtonMenu* ButtonMenu);

private:
    friend class Button;
    QHBoxLayout* m_layout;
    ImageList* m_images = nullptr;
    QList<std::shared_ptr<Button>> m_buttons;
};

} // namespace forms

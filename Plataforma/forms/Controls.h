#pragma once
// The standard controls: label, text boxes, buttons, check boxes, option buttons, combo and list boxes,
// frames, picture boxes, images, lines, timers and menus, and the base of custom controls. Each
// declares the properties it has under their VB names; the typed members serve the program's code.
#include "forms/Control.h"

#include <QPixmap>
#include <QString>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace forms {

// Alignment of labels and text boxes.
enum AlignmentConstants : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
// Scroll bars of a multi-line text box.
enum ScrollBarConstants : int { vbSBNone = 0, vbHorizontal = 1, vbVertical = 2, vbBoth = 3 };
// Check box values.
enum CheckBoxConstants : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// The text a caption shows: "&" marks the access key and "&&" shows one "&".
QString CaptionDisplayText(const QString& caption);

class Label : public WidgetControl {
    Q_OBJECT
public:
    explicit Label(const ControlInit& init);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    bool WordWrap() const;
    void SetWordWrap(bool on);
    // A label that shows its caption on one line whatever its width (a path shortened to fit it): the
    // caption is never wrapped onto a second line out of sight, however the face is measured.
    void SetSingleLine(bool on);
    // The control that the label's access key ("&Buscar") goes to: the label shows the letter, and
    // Alt and the letter give that control the focus, pressing it when it is a button. Without one
    // the label shows its caption without the letter.
    void SetBuddy(WidgetControl* control);

private:
    QLabel* m_label;
    QString m_caption;
    QPointer<WidgetControl> m_buddy;
    int m_alignment = vbLeftJustify;
    bool m_wordWrap = false;
};

class TextBox : public WidgetControl {
    Q_OBJECT
public:
    explicit TextBox(const ControlInit& init);
    QString Text() const;
    void SetText(const QString& text);
    // The most characters the user may type or paste; 0: no limit. A text set by code is never cut.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    bool Locked() const;
    void SetLocked(bool locked);
    QString PasswordChar() const { return m_password; }
    void SetPasswordChar(const QString& c);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString& text);
    QLineEdit* Edit() const { return m_edit; }

private:
    friend class MaxLengthValidator;
    // Cuts what the user's edit inserted beyond MaxLength (or beyond the text's length before the
    // edit, when code set it longer) from just before the cursor.
    void LimitEdit(QString& text, int& cursor) const;

    QLineEdit* m_edit;
    int m_maxLength = 0;
    // The text's length before the edit under way; set by code while SetText runs.
    qsizetype m_lengthBefore = 0;
    bool m_settingText = false;
    int m_alignment = vbLeftJustify;
    QString m_password;
};

// A text box of several lines (MultiLine).
class MultiLineTextBox : public WidgetControl {
    Q_OBJECT
public:
    explicit MultiLineTextBox(const ControlInit& init);
    // Lines are separated by CR LF, as on the original platform.
    QString Text() const;
    void SetText(const QString& text);
    // The most characters (a line break counts two) the user may type or paste; 0: no limit. A text
    // set by code is never cut.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    bool Locked() const;
    void SetLocked(bool locked);
    // The scroll bars shown (ScrollBarConstants); without a horizontal one long lines wrap at the
    // box's edge, with it every line stays whole and the box scrolls sideways.
    int ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(int scrollBars);
    QPlainTextEdit* Edit() const { return m_edit; }

private:
    // Cuts what the user's last edit inserted beyond MaxLength (or beyond the text's length before
    // the edit, when code set it longer), from the end of what was inserted.
    void LimitEdit();

    QPlainTextEdit* m_edit;
    int m_maxLength = 0;
    int m_scrollBars = vbSBNone;
    // The text's length before the edit under way, and where the last change inserted what.
    qsizetype m_lengthBefore = 0;
    int m_insertAt = 0;
    int m_inserted = 0;
    bool m_settingText = false;
    bool m_limiting = false;
};

// What command buttons, check boxes and option buttons share: the caption the button shows, and the
// Enabled, ToolTipText, focus, appearance and Caption properties.
class ButtonControl : public WidgetControl {
    Q_OBJECT
public:
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

protected:
    ButtonControl(const ControlInit& init, QAbstractButton* button);

private:
    void showCaption();
    QAbstractButton* m_abstractButton;
    QString m_caption;
};

class CommandButton : public ButtonControl {
    Q_OBJECT
public:
    explicit CommandButton(const ControlInit& init);
    // The button that Enter presses, and the one that Escape presses, anywhere on its form.
    bool Default() const { return m_default; }
    void SetDefault(bool on);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on);
    void SetPicture(const QPixmap& picture);
    // Presses the button (Value = True).
    void PerformClick();
    QPushButton* Button() const { return m_button; }

private:
    // The focused button drawn as the default, or (focus gone) the form's default button again.
    void drawAsDefault(bool focused);
    QPushButton* m_button;
    bool m_default = false;
    bool m_cancel = false;
};

class CheckBox : public ButtonControl {
    Q_OBJECT
public:
    explicit CheckBox(const ControlInit& init);
    // 0 unchecked, 1 checked, 2 greyed; Click is raised whenever it changes.
    int Value() const;
    void SetValue(int value);

private:
    QCheckBox* m_box;
};

// Option buttons of one container exclude each other.
class OptionButton : public ButtonControl {
    Q_OBJECT
public:
    explicit OptionButton(const ControlInit& init);
    bool Value() const;
    // Click is raised when the button becomes selected.
    void SetValue(bool value);

protected:
    // The arrow keys move to the container's option button before or after it, and choose it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* m_button;
};

// What combo and list boxes share: entries with texts and whole numbers (ItemData), the selected
// entry (ListIndex, -1 none), AddItem at an index or in order when Sorted.
class ListControl : public WidgetControl {
    Q_OBJECT
public:
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const { return current(); }
    // -1 clears the selection; outside the entries: error 380.
    void SetListIndex(int index);
    int ItemData(int index) const;
    void SetItemData(int index, int value);
    // Adds an entry at `index` (-1: at the end, or in order when Sorted); error 5 beyond the end.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    // The index of the entry last added.
    int NewIndex() const { return m_newIndex; }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted) { m_sorted = sorted; }

protected:
    ListControl(const ControlInit& init, QWidget* widget);
    void DeclareList();
    void checkIndex(int index) const;
    virtual int count() const = 0;
    virtual QString text(int i) const = 0;
    virtual void setText(int i, const QString& t) = 0;
    virtual QVariant data(int i) const = 0;
    virtual void setData(int i, const QVariant& d) = 0;
    virtual void insert(int i, const QString& t) = 0;
    virtual void remove(int i) = 0;
    virtual void clearAll() = 0;
    virtual int current() const = 0;
    virtual void setCurrent(int i) = 0;

private:
    int m_newIndex = -1;
    bool m_sorted = false;
};

// Combo box: Style 0 lets the user type (Change), Style 2 is a drop-down list; Click is raised when
// the selected entry changes.
class ComboBox : public ListControl {
    Q_OBJECT
public:
    enum Style { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };
    explicit ComboBox(const ControlInit& init);
    int Style() const { return m_style; }
    void SetStyle(int style);
    QString Text() const;
    // In a drop-down list the text must be one of the entries (compared without case): error 383.
    void SetText(const QString& text);
    QComboBox* Combo() const { return m_combo; }

protected:
    int count() const override;
    QString text(int i) const override;
    void setText(int i, const QString& t) override;
    QVariant data(int i) const override;
    void setData(int i, const QVariant& d) override;
    void insert(int i, const QString& t) override;
    void remove(int i) override;
    void clearAll() override;
    int current() const override;
    void setCurrent(int i) override;

private:
    QComboBox* m_combo;
    int m_style = vbComboDropdown;
};

// List box; MultiSelect 0 none, 1 simple, 2 extended; Selected(i) per entry.
class ListBox : public ListControl {
    Q_OBJECT
public:
    explicit ListBox(const ControlInit& init);
    int MultiSelect() const { return m_multi; }
    void SetMultiSelect(int mode);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    QString Text() const;
    QListWidget* ListWidget() const { return m_list; }

protected:
    int count() const override;
    QString text(int i) const override;
    void setText(int i, const QString& t) override;
    QVariant data(int i) const override;
    void setData(int i, const QVariant& d) override;
    void insert(int i, const QString& t) override;
    void remove(int i) override;
    void clearAll() override;
    int current() const override;
    void setCurrent(int i) override;

private:
    QListWidget* m_list;
    int m_multi = 0;
};

// A frame with a caption that contains other controls; BorderStyle 0 draws no border around them,
// 1 (the default) a fixed single one.
class Frame : public WidgetControl {
    Q_OBJECT
public:
    explicit Frame(const ControlInit& init);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    int BorderStyle() const;
    // 0 or 1; any other value is error 380.
    void SetBorderStyle(int style);

private:
    QGroupBox* m_box;
    QString m_caption;
};

// A picture box: shows a picture, contains other controls, and measures texts in its font
// (TextWidth, TextHeight in twips).
class PictureBox : public WidgetControl {
    Q_OBJECT
public:
    explicit PictureBox(const ControlInit& init);
    void SetPicture(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

private:
    QLabel* m_label;
    QPixmap m_picture;
};

// An image; Stretch fits the picture to the control.
class Image : public WidgetControl {
    Q_OBJECT
public:
    explicit Image(const ControlInit& init);
    void SetPicture(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);

private:
    QLabel* m_label;
    QPixmap m_picture;
    bool m_stretch = false;
};

// A horizontal or vertical line from (X1, Y1) to (X2, Y2). It has no enabled state, no focus and no
// Left/Top/Width/Height.
class Line : public WidgetControl {
    Q_OBJECT
public:
    explicit Line(const ControlInit& init);
    void SetPoints(int x1, int y1, int x2, int y2);
    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }

private:
    void place();
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

// A timer: raises Timer every Interval milliseconds while Enabled (an interval of 0 stops it).
class Timer : public Control {
    Q_OBJECT
public:
    explicit Timer(const ControlInit& init);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);

signals:
    void Tick();

private:
    void apply();
    QTimer* m_timer;
    bool m_enabled = true;
    int m_interval = 0;
};

// A menu item: in the form's menu bar (container nullptr) or under another menu item. A caption "-"
// makes a separator.
class Menu : public Control {
    Q_OBJECT
public:
    explicit Menu(const ControlInit& init);
    ~Menu() override;
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Checked() const;
    void SetChecked(bool checked);
    QAction* Action() const { return m_action; }
    // The submenu of an item that has items under it.
    QMenu* SubMenu();

private:
    QAction* m_action;
    QMenu* m_menu = nullptr;
    QString m_caption;
};

// Base of custom controls: a plain widget that the custom control fills, with Enabled, ToolTipText,
// TabStop and the appearance properties; the control declares its own properties with
// DefineProperty under their names.
class UserControl : public WidgetControl {
    Q_OBJECT
public:
    explicit UserControl(const ControlInit& init);
};

} // namespace forms

#pragma once
// Controls of a form. Every control has a name and, when it belongs to a control array, an index;
// its properties are reached by their VB names (forms::Object) and its events are Qt signals, so that
// one handler can serve a whole control array:
//     for (forms::Control* c : ControlArray("cmd"))
//         connect(c, &forms::Control::Click, this, [this, c] { cmd_Click(c->Index()); });
// Sizes and places are in twips of the container (15 twips to a pixel).
#include "forms/Object.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace forms {

class Form;
class Control;

// What a control is built with: its form, name, index (-1 outside a control array) and the widget
// that contains it (the form's client area, a frame or a picture box).
struct ControlInit {
    Form* form = nullptr;
    QString name;
    int index = -1;
    QWidget* container = nullptr;
    Control* containerControl = nullptr;
};

// Align of the bars: none, across the top or across the bottom of the container.
enum AlignConstants : int { vbAlignNone = 0, vbAlignTop = 1, vbAlignBottom = 2 };

// VB colours: &H00BBGGRR, and the system colours &H800000nn.
QColor ColorFromVB(qint64 vbColor);
qint64 ColorToVB(const QColor& color);
// A colour the program gives a text (a control's ForeColor) colours it while the control is enabled;
// disabled, it is drawn in the palette's disabled colour like every other disabled text.
void SetTextColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);
constexpr qint64 vbButtonFace = 0x8000000F;
constexpr qint64 vbWindowBackground = 0x80000005;
constexpr qint64 vbWindowText = 0x80000008;
constexpr qint64 vbButtonText = 0x80000012;

class Control : public QObject, public Object {
    Q_OBJECT
public:
    explicit Control(const ControlInit& init);
    ~Control() override;

    const QString& Name() const { return m_name; }
    // The index within the control array, -1 outside one (reading "Index" by name then raises 343).
    int Index() const { return m_index; }
    bool IsArrayElement() const { return m_index >= 0; }
    Form& Parent() const { return *m_form; }
    // The containing control (frame, picture box), nullptr when the form holds it directly.
    Control* Container() const { return m_containerControl; }
    // The widget that shows the control; nullptr for controls without one (timers, image lists, menus).
    virtual QWidget* Widget() const { return nullptr; }

    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // Loaded at run time as a further element of a control array (can be unloaded).
    bool LoadedAtRunTime() const { return m_runtime; }

    // Makes a new control of the same kind (a further element of a control array). Set by Form::Add.
    using Factory = std::function<Control*(const ControlInit&)>;

signals:
    void Click();
    void DblClick();
    void Change();
    void GotFocus();
    void LostFocus();
    // A typed character: set KeyAscii to 0 to drop it or to another code to replace it.
    void KeyPress(int& KeyAscii);
    // A key pressed: KeyCode as Qt::Key, Shift as 1 shift + 2 control + 4 alt; 0 drops the key.
    void KeyDown(int& KeyCode, int Shift);

protected:
    QString ErrorSource() const override { return m_name; }

private:
    friend class Form;
    QString m_name;
    int m_index;
    Form* m_form;
    Control* m_containerControl;
    QString m_tag;
    bool m_runtime = false;
    Factory m_factory;
};

// A control shown by a widget: geometry in twips, visibility, enabled state, tooltip, colours, font,
// mouse pointer, focus, and the key, focus and double-click events of its widget. Each kind declares
// the property groups it has: a line has no Enabled, a label no TabStop.
class WidgetControl : public Control {
    Q_OBJECT
public:
    WidgetControl(const ControlInit& init, QWidget* widget);
    ~WidgetControl() override;

    QWidget* Widget() const override { return m_widget.data(); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    // Left, top and optionally width and height at once (-1 keeps the size).
    void Move(int left, int top, int width = -1, int height = -1);

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    void SetFocus();

    qint64 BackColor() const;
    void SetBackColor(qint64 vbColor);
    qint64 ForeColor() const;
    void SetForeColor(qint64 vbColor);
    QFont Font() const;
    void SetFont(const QFont& font);
    int MousePointer() const { return m_pointer; }
    void SetMousePointer(int pointer);
    // With Align top or bottom the control spans its container's width at that edge, keeping its
    // height, whenever the container changes size.
    int Align() const { return m_align; }
    void SetAlign(int align);

protected:
    // Property groups a kind declares in its constructor. Geometry (Left, Top, Width, Height, Visible,
    // Move, Refresh, ZOrder) and Tag are declared by every widget control.
    void DeclareEnabled();    // Enabled
    void DeclareToolTip();    // ToolTipText
    void DeclareFocus();      // TabStop, TabIndex, SetFocus
    void DeclareTabIndex();   // TabIndex alone (labels, frames: the focus goes on to the next control)
    void DeclareAppearance(); // BackColor, ForeColor, FontName, FontSize, FontBold, FontItalic,
                              // FontUnderline, MousePointer
    void DeclareAlign();      // Align (toolbars, status bars)
    // AddItem (a text and an optional index, -1 when left out), RemoveItem and Clear of kinds that hold
    // entries, run by the kind's own members.
    void DeclareItemMethods(std::function<void(const QString&, int)> add, std::function<void(int)> remove,
                            std::function<void()> clear);
    // The widget whose events become KeyPress, KeyDown, GotFocus, LostFocus and DblClick (by default
    // the control's widget).
    void WatchEvents(QWidget* w);
    // A release of the left mouse button over the widget raises Click (labels, images, frames).
    void SetClickOnMouse(bool on) { m_clickOnMouse = on; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect pixelRect(const QRect& twips) const;
    QRect currentTwips() const;
    void applyTwips(const QRect& twips);
    void align();

    QPointer<QWidget> m_widget;
    // The last geometry set in twips: read back exactly while the widget still has its pixels.
    QRect m_twips;
    bool m_hasTwips = false;
    // The colours last set, read back as set (a system colour stays &H800000nn) while shown.
    qint64 m_backColor = -1;
    qint64 m_foreColor = -1;
    int m_pointer = 0;
    bool m_replayingKey = false;
    bool m_clickOnMouse = false;
    int m_align = vbAlignNone;
    bool m_alignDeclared = false;
};

} // namespace forms

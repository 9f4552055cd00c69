/*
 * Gives form controls their named properties and methods on top of Qt widgets, in twips and
 * platform colour numbers. The WidgetControl constructor parents and shows the widget, starts
 * filtering its events and declares the common members; the Declare methods add further groups.
 * Position and colour setters remember the exact value asked for, and their getters return it only
 * while the widget still agrees. Qt events arrive in eventFilter, which turns them into signals
 * and lets the form and the handlers change or swallow a typed character before the widget sees
 * it.
 */
#include "forms/Control.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/FormErrors.h"
#include "vb/ErrorTrap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace forms {

namespace {
// An error escaping the form's key preview is shown as one escaping any event handler.
const vb::ErrorHandler kPreviewHandler(QString(), vb::vbCritical);
} // namespace

// Bit 31 marks a system colour, whose low byte picks a role of the application palette: 0x80000005
// gives the Base colour, and an unlisted byte gives the Button colour. Without that bit the number
// holds red in the lowest byte, then green, then blue, so 0xFF8000 is red 0, green 128, blue 255.
QColor ColorFromVB(qint64 vbColor)
{
    if (vbColor & 0x80000000LL) {
        QPalette pal = QApplication::palette();
        switch (vbColor & 0xFF) {
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::Text);
        case 0x0D:
            return pal.color(QPalette::Highlight);
        case 0x0E:
            return pal.color(QPalette::HighlightedText);
        case 0x11:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12:
            return pal.color(QPalette::ButtonText);
        case 0x0F:
        default:
            return pal.color(QPalette::Button);
        }
    }
    return QColor(int(vbColor & 0xFF), int((vbColor >> 8) & 0xFF), int((vbColor >> 16) & 0xFF));
}

// Packs red lowest, the reverse of the plain branch of ColorFromVB. Alpha is dropped, and a system
// colour comes out as its current RGB value.
qint64 ColorToVB(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

// The Disabled group is left alone, so a disabled control keeps its greyed text whatever colour is
// set.
void SetTextColor(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

// ---- Control ----------------------------------------------------------------------------------

Control::Control(const ControlInit& init)
    : m_name(init.name), m_index(init.index), m_form(init.form), m_containerControl(init.containerControl)
{
    setObjectName(init.name);
    DefineProperty(QStringLiteral("Name"), [this] { return m_name; });
    // A negative index means that the control is not part of a control array, and reading Index
    // then raises an error.
    DefineProperty(QStringLiteral("Index"), [this]() -> QVariant {
        if (m_index < 0)
            RaiseError(errNotAnArray);
        return m_index;
    });
    DefineProperty(QStringLiteral("Tag"), &Control::Tag, &Control::SetTag);
}

Control::~Control() = default;

// ---- WidgetControl ----------------------------------------------------------------------------

WidgetControl::WidgetControl(const ControlInit& init, QWidget* widget) : Control(init), m_widget(widget)
{
    if (init.container && widget->parentWidget() != init.container)
        widget->setParent(init.container);
    widget->setObjectName(init.name);
    // Needed after the lines above, because setParent hides a widget.
    widget->show();
    WatchEvents(widget);

    DefineProperty(QStringLiteral("Left"), &WidgetControl::Left, &WidgetControl::SetLeft);
    DefineProperty(QStringLiteral("Top"), &WidgetControl::Top, &WidgetControl::SetTop);
    DefineProperty(QStringLiteral("Width"), &WidgetControl::Width, &WidgetControl::SetWidth);
    DefineProperty(QStringLiteral("Height"), &WidgetControl::Height, &WidgetControl::SetHeight);
    DefineProperty(QStringLiteral("Visible"), &WidgetControl::Visible, &WidgetControl::SetVisible);
    // Only the left position is required. A missing top is filled with the current one, and a
    // missing width or height is passed as -1, which Move takes as "keep".
    DefineMethod(QStringLiteral("Move"), [this](const QVariantList& a) -> QVariant {
        if (a.isEmpty() || a.size() > 4)
            RaiseError(errWrongArguments, QStringLiteral("Move"));
        Move(ToInt(a[0]), a.size() > 1 ? ToInt(a[1]) : Top(), a.size() > 2 ? ToInt(a[2]) : -1,
             a.size() > 3 ? ToInt(a[3]) : -1);
        return {};
    });
    DefineMethod(QStringLiteral("Refresh"), [this](const QVariantList&) -> QVariant {
        if (m_widget)
            m_widget->update();
        return {};
    });
    DefineMethod(QStringLiteral("ZOrder"), [this](const QVariantList& a) -> QVariant {
        if (m_widget) {
            // Only an argument of 1 sends the control to the back; no argument or any other number
            // brings it to the front.
            if (!a.isEmpty() && ToInt(a[0]) == 1)
                m_widget->lower();
            else
                m_widget->raise();
        }
        return {};
    });
}

WidgetControl::~WidgetControl()
{
    if (m_widget) {
        // The filters come off before the widget is deleted below, so that its last events do not
        // reach an object already being destroyed.
        m_widget->removeEventFilter(this);
        if (m_alignDeclared && m_widget->parentWidget())
            m_widget->parentWidget()->removeEventFilter(this);
    }
    // Only a control loaded at run time deletes its widget here; the others leave theirs in place.
    if (LoadedAtRunTime() && m_widget)
        delete m_widget.data();
}

void WidgetControl::DeclareEnabled()
{
    DefineProperty(QStringLiteral("Enabled"), &WidgetControl::Enabled, &WidgetControl::SetEnabled);
}

void WidgetControl::DeclareToolTip()
{
    DefineProperty(QStringLiteral("ToolTipText"), &WidgetControl::ToolTipText, &WidgetControl::SetToolTipText);
}

void WidgetControl::DeclareTabIndex()
{
    // The control's place in its form's tab order; a place beyond the last is the last.
    DefineProperty(
        QStringLiteral("TabIndex"), [this] { return Parent().TabIndexOf(*this); },
        [this](const QVariant& v) { Parent().SetTabIndex(*this, ToInt(v)); });
}

void WidgetControl::DeclareFocus()
{
    DeclareTabIndex();
    DefineProperty(QStringLiteral("TabStop"), &WidgetControl::TabStop, &WidgetControl::SetTabStop);
    DefineMethod(QStringLiteral("SetFocus"), [this](const QVariantList&) -> QVariant {
        SetFocus();
        return {};
    });
}

void WidgetControl::DeclareItemMethods(std::function<void(const QString&, int)> add, std::function<void(int)> remove,
                                       std::function<void()> clear)
{
    // The callbacks are captured by value because the methods outlive this call. Without an index
    // AddItem passes -1, and the callback decides what that means.
    DefineMethod(QStringLiteral("AddItem"), [add](const QVariantList& a) -> QVariant {
        if (a.isEmpty() || a.size() > 2)
            RaiseError(errWrongArguments, QStringLiteral("AddItem"));
        add(ToText(a[0]), a.size() > 1 ? ToInt(a[1]) : -1);
        return {};
    });
    DefineMethod(QStringLiteral("RemoveItem"), [remove](const QVariantList& a) -> QVariant {
        if (a.size() != 1)
            RaiseError(errWrongArguments, QStringLiteral("RemoveItem"));
        remove(ToInt(a[0]));
        return {};
    });
    DefineMethod(QStringLiteral("Clear"), [clear](const QVariantList&) -> QVariant {
        clear();
        return {};
    });
}

// Needs the widget to have its container already: the filter installed on it here is what makes
// the control follow the container's size. The flag stops a second declaration and tells
// eventFilter and the destructor that the container is being watched.
void WidgetControl::DeclareAlign()
{
    if (m_alignDeclared)
        return;
    m_alignDeclared = true;
    DefineProperty(QStringLiteral("Align"), &WidgetControl::Align, &WidgetControl::SetAlign);
    if (m_widget && m_widget->parentWidget())
        m_widget->parentWidget()->installEventFilter(this);
}

// A value outside the range raises an error before anything is stored. vbAlignNone leaves the
// control where it stands.
void WidgetControl::SetAlign(int alignment)
{
    if (alignment < vbAlignNone || alignment > vbAlignBottom)
        RaiseError(errInvalidPropertyValue);
    m_align = alignment;
    align();
}

void WidgetControl::align()
{
    if (!m_widget || !m_widget->parentWidget() || m_align == vbAlignNone)
        return;
    QWidget* container = m_widget->parentWidget();
    const int height = Height();
    // Takes the full width and keeps the height. At the bottom of a container 300 pixels high
    // (4500 twips), a control 450 twips high gets top 4050.
    Move(0, m_align == vbAlignTop ? 0 : ToTwips(container->height()) - height, ToTwips(container->width()), height);
}

void WidgetControl::DeclareAppearance()
{
    DefineProperty(QStringLiteral("BackColor"), &WidgetControl::BackColor, &WidgetControl::SetBackColor);
    DefineProperty(QStringLiteral("ForeColor"), &WidgetControl::ForeColor, &WidgetControl::SetForeColor);
    DefineProperty(
        QStringLiteral("FontName"), [this] { return Font().family(); },
        [this](const QVariant& v) {
            // Each font property changes one attribute on a copy of the current font and sets the
            // whole font back, so the other attributes survive.
            QFont f = Font();
            f.setFamily(ToText(v));
            SetFont(f);
        });
    DefineProperty(
        QStringLiteral("FontSize"), [this] { return Font().pointSizeF(); },
        [this](const QVariant& v) {
            QFont f = Font();
            f.setPointSizeF(ToDouble(v));
            SetFont(f);
        });
    DefineProperty(
        QStringLiteral("FontBold"), [this] { return Font().bold(); },
        [this](const QVariant& v) {
            QFont f = Font();
            f.setBold(ToBool(v));
            SetFont(f);
        });
    DefineProperty(
        QStringLiteral("FontItalic"), [this] { return Font().italic(); },
        [this](const QVariant& v) {
            QFont f = Font();
            f.setItalic(ToBool(v));
            SetFont(f);
        });
    DefineProperty(
        QStringLiteral("FontUnderline"), [this] { return Font().underline(); },
        [this](const QVariant& v) {
            QFont f = Font();
            f.setUnderline(ToBool(v));
            SetFont(f);
        });
    DefineProperty(QStringLiteral("MousePointer"), &WidgetControl::MousePointer, &WidgetControl::SetMousePointer);
}

// Position and size are rounded separately, so a left and a width of 100 twips become 7 pixels
// each.
QRect WidgetControl::pixelRect(const QRect& t) const
{
    return QRect(ToPixels(t.x()), ToPixels(t.y()), ToPixels(t.width()), ToPixels(t.height()));
}

// Returns the twips last asked for while the widget still sits at the pixels they round to, so a
// Left of 100 reads back as 100 and not 105. If the geometry was changed in any other way, even in
// one of its four values, all four are worked out from the pixels.
QRect WidgetControl::currentTwips() const
{
    if (!m_widget)
        return {};
    QRect px = m_widget->geometry();
    if (m_hasTwips && pixelRect(m_twips) == px)
        return m_twips;
    return QRect(ToTwips(px.x()), ToTwips(px.y()), ToTwips(px.width()), ToTwips(px.height()));
}

// A negative size raises an error before the stored rectangle or the widget changes. The twips are
// stored before the geometry is set, so a reader called during the resize already finds the pair
// in agreement.
void WidgetControl::applyTwips(const QRect& t)
{
    if (t.width() < 0 || t.height() < 0)
        RaiseError(errInvalidPropertyValue);
    m_twips = t;
    m_hasTwips = true;
    if (m_widget)
        m_widget->setGeometry(pixelRect(t));
}

int WidgetControl::Left() const
{
    return currentTwips().x();
}
int WidgetControl::Top() const
{
    return currentTwips().y();
}
int WidgetControl::Width() const
{
    return currentTwips().width();
}
int WidgetControl::Height() const
{
    return currentTwips().height();
}

void WidgetControl::SetLeft(int twips)
{
    QRect t = currentTwips();
    // moveLeft keeps the width; QRect's setLeft would keep the right edge and change the width
    // instead.
    t.moveLeft(twips);
    applyTwips(t);
}

void WidgetControl::SetTop(int twips)
{
    QRect t = currentTwips();
    t.moveTop(twips);
    applyTwips(t);
}

void WidgetControl::SetWidth(int twips)
{
    QRect t = currentTwips();
    t.setWidth(twips);
    applyTwips(t);
}

void WidgetControl::SetHeight(int twips)
{
    QRect t = currentTwips();
    t.setHeight(twips);
    applyTwips(t);
}

// A negative width or height keeps the current one, unlike SetWidth and SetHeight, where it ends
// in an error from applyTwips.
void WidgetControl::Move(int left, int top, int width, int height)
{
    QRect t = currentTwips();
    applyTwips(QRect(left, top, width < 0 ? t.width() : width, height < 0 ? t.height() : height));
}

bool WidgetControl::Visible() const
{
    // isHidden looks at the widget's own setting, so a control counts as visible even while its
    // form is not on screen.
    return m_widget && !m_widget->isHidden();
}
void WidgetControl::SetVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

bool WidgetControl::Enabled() const
{
    // Tested only up to the parent, so a disabled container does not make the control report
    // itself as disabled.
    return m_widget && m_widget->isEnabledTo(m_widget->parentWidget());
}
void WidgetControl::SetEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

QString WidgetControl::ToolTipText() const
{
    return m_widget ? m_widget->toolTip() : QString();
}
void WidgetControl::SetToolTipText(const QString& text)
{
    if (m_widget)
        m_widget->setToolTip(text);
}

bool WidgetControl::TabStop() const
{
    return m_widget && (m_widget->focusPolicy() & Qt::TabFocus);
}
void WidgetControl::SetTabStop(bool tabStop)
{
    // Without a tab stop the control can still take the focus by a mouse click.
    if (m_widget)
        m_widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void WidgetControl::SetFocus()
{
    // As on the original platform, a control that cannot take the focus is an invalid call.
    if (!m_widget || !m_widget->isEnabled() || m_widget->isHidden())
        vb::Raise(vb::errInvalidCall, Name());
    m_widget->setFocus(Qt::OtherFocusReason);
    // The form's code chose it: the control to give the focus back to, even while the window is away.
    QWidget* focused = m_widget;
    // Qt hands the focus on to the end of the proxy chain, so that widget is the one to remember,
    // not the outer one.
    while (focused->focusProxy())
        focused = focused->focusProxy();
    Parent().m_lastFocus = focused;
}

// Gives back the number that was set while it still stands for the colour shown, so a system
// colour such as 0x80000005 is not flattened to RGB. If the palette has changed since, the shown
// colour is returned as RGB. Without a widget the result is 0.
qint64 WidgetControl::BackColor() const
{
    if (!m_widget)
        return 0;
    QColor shown = m_widget->palette().color(m_widget->backgroundRole());
    if (m_backColor >= 0 && ColorFromVB(m_backColor) == shown)
        return m_backColor;
    return ColorToVB(shown);
}

void WidgetControl::SetBackColor(qint64 vbColor)
{
    if (!m_widget)
        return;
    m_backColor = vbColor;
    QPalette pal = m_widget->palette();
    QColor c = ColorFromVB(vbColor);
    pal.setColor(m_widget->backgroundRole(), c);
    // Entry fields and lists paint their background with Base rather than with the widget's own
    // role, so both are set.
    pal.setColor(QPalette::Base, c);
    m_widget->setPalette(pal);
    // Without this a plain widget would let its parent's background show through.
    m_widget->setAutoFillBackground(true);
}

qint64 WidgetControl::ForeColor() const
{
    if (!m_widget)
        return 0;
    QColor shown = m_widget->palette().color(m_widget->foregroundRole());
    if (m_foreColor >= 0 && ColorFromVB(m_foreColor) == shown)
        return m_foreColor;
    return ColorToVB(shown);
}

void WidgetControl::SetForeColor(qint64 vbColor)
{
    if (!m_widget)
        return;
    m_foreColor = vbColor;
    QPalette pal = m_widget->palette();
    QColor c = ColorFromVB(vbColor);
    // Different kinds of widget draw their text with different roles, so all of them get the
    // colour.
    for (QPalette::ColorRole role : {m_widget->foregroundRole(), QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        SetTextColor(pal, role, c);
    m_widget->setPalette(pal);
}

QFont WidgetControl::Font() const
{
    return m_widget ? m_widget->font() : QFont();
}
void WidgetControl::SetFont(const QFont& font)
{
    // The substitutions must be in place before Qt resolves the family, or a name such as Arial
    // may fall to some other face.
    InstallFonts();
    if (m_widget)
        m_widget->setFont(font);
}

void WidgetControl::SetMousePointer(int pointer)
{
    m_pointer = pointer;
    if (!m_widget)
        return;
    // Unsetting lets the parent's cursor show through, whereas CursorDe(vbDefault) would force an
    // arrow on the control.
    if (pointer == vbDefault)
        m_widget->unsetCursor();
    else
        m_widget->setCursor(CursorDe(pointer));
}

void WidgetControl::WatchEvents(QWidget* w)
{
    if (w)
        w->installEventFilter(this);
}

namespace {
// Enter (either key, no modifier but the keypad's) pressed on a push button.
bool isEnterOnButton(QObject* watched, QEvent* event)
{
    if (!qobject_cast<QPushButton*>(watched))
        return false;
    // The cast holds because the callers pass only ShortcutOverride and KeyPress events, and both
    // are QKeyEvent.
    auto* ke = static_cast<QKeyEvent*>(event);
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
           (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A character typed with Alt held that reached a control: an access key that no control of the window
// owns (those that one owns never get here), which types nothing and chooses nothing. Alt with Ctrl is
// AltGr where the system sends it so, and a key on the third level (AltGr on X11) comes with the group
// switch: their characters are typed.
bool isUnclaimedAccessKey(const QKeyEvent* ke)
{
    const Qt::KeyboardModifiers m = ke->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString text = ke->text();
    // Keys without a printable character, such as Alt with a function key, are not caught here and
    // go on as usual.
    return !text.isEmpty() && text[0].isPrint();
}
} // namespace

// Returning true keeps the event from the watched widget. Focus and mouse events are only reported
// and then passed on. A key goes through KeyDown, the access key test, the form's preview and
// KeyPress, in that order, and reaches the widget only if no step stops it.
bool WidgetControl::eventFilter(QObject* watched, QEvent* event)
{
    // The container of an aligned control: only its size matters here.
    if (m_alignDeclared && m_widget && watched == m_widget->parentWidget()) {
        if (event->type() == QEvent::Resize)
            align();
        // Stops here for every event of the container, so that its focus changes and clicks are
        // not emitted as this control's own.
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        emit GotFocus();
        break;
    case QEvent::FocusOut:
        emit LostFocus();
        break;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        break;
    case QEvent::MouseButtonRelease:
        if (m_clickOnMouse && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit Click();
        break;
    case QEvent::ShortcutOverride: {
        // A focused button takes Enter itself, before the form's default button or its key preview.
        if (isEnterOnButton(watched, event)) {
            // Accepting the override makes Qt deliver Enter as an ordinary KeyPress instead of a
            // shortcut, and the KeyPress case below then clicks the button.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        // A key replayed further down has already been through the handlers and goes straight to
        // the widget; otherwise they would run again on their own replacement.
        if (m_replayingKey)
            break;
        if (isEnterOnButton(watched, event)) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled())
                button->click();
            // Enter on a button ends here, with neither KeyDown nor KeyPress emitted, and is
            // swallowed even when the button is disabled.
            return true;
        }
        auto* ke = static_cast<QKeyEvent*>(event);
        int code = ke->key();
        // Shift adds 1, Ctrl 2 and Alt 4, so Ctrl with Shift gives 3.
        int shift = ((ke->modifiers() & Qt::ShiftModifier) ? 1 : 0) |
                    ((ke->modifiers() & Qt::ControlModifier) ? 2 : 0) | ((ke->modifiers() & Qt::AltModifier) ? 4 : 0);
        emit KeyDown(code, shift);
        // A code of 0 after KeyDown drops the key altogether. Any other change to the code has no
        // effect on the event.
        if (code == 0 || isUnclaimedAccessKey(ke))
            return true;
        QString text = ke->text();
        // KeyPress covers single characters from the blank upwards, plus Enter and Backspace. Tab,
        // Escape and Ctrl with a letter give lower codes, so they skip this block and go to the
        // widget unchanged.
        if (text.size() == 1 &&
            (text[0].unicode() >= 32 || text[0] == QLatin1Char('\r') || text[0] == QLatin1Char('\b'))) {
            int ascii = text[0] == QLatin1Char('\r') ? 13 : text[0].unicode();
            int original = ascii;
            Form& form = Parent();
            // The form previews the character before the control does, and only while it is
            // loaded. If ascii is 0 afterwards, the control's KeyPress is not emitted.
            if (form.KeyPreview() && form.IsLoaded())
                vb::Trap(vb::Componente::De(form.Name()), kPreviewHandler, [&] { form.Form_KeyPress(ascii); });
            if (ascii != 0)
                emit KeyPress(ascii);
            // Zero from either the form or the control's own handler swallows the character.
            if (ascii == 0)
                return true;
            if (ascii != original) {
                // Replays the key with the character the handler chose.
                QKeyEvent replaced(QEvent::KeyPress, 0, ke->modifiers(), QString(QChar(ascii)));
                // sendEvent returns only after delivery, so the flag covers exactly this one
                // event. If a handler turns "a" (97) into 65, the widget receives "A" from the
                // replay, and the true below drops the original "a".
                m_replayingKey = true;
                QApplication::sendEvent(watched, &replaced);
                m_replayingKey = false;
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return Control::eventFilter(watched, event);
}

} // namespace forms

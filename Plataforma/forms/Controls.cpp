/*
 * Wraps Qt widgets, timers and menu actions as controls with VB properties and events. A
 * constructor makes the Qt object, connects its signals to the control's events and registers the
 * properties under their VB names, so that access by name runs the same getters and setters as a
 * direct call. Setters with a limited range check it before they change anything and raise a VB
 * error otherwise. ListControl holds the list rules that ComboBox and ListBox share, and these two
 * supply the basic operations on their widgets. Signals are blocked while entries are added or
 * removed, so that such changes raise no Click.
 */
#include "forms/Controls.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/FormErrors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace forms {

// Gives a caption as it looks on screen: a single & marks the access key and is dropped, && stands
// for one &. "&Guardar && salir" gives "Guardar & salir"; a lone & at the end is dropped too.
QString CaptionDisplayText(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Steps over the second & so that it does not begin a new mark: "&&&A" gives "&A".
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {

Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case vbRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A label draws its caption from its top: a caption taller than the label (a name with its leader
// dots wrapped onto further lines) loses its last lines, never its first. Qt centres a text flagged
// both top and centre, so the centre flag goes.
Qt::Alignment labelAlignment(int alignment)
{
    return (qtAlignment(alignment) & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
}

// Returns the value it has checked, so that a setter can check and store in one statement; when it
// raises, the member keeps its old value.
int checkedAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        RaiseError(errInvalidPropertyValue);
    return alignment;
}

// Texts of several lines: CR LF outside, LF inside Qt.
QString toQtLines(const QString& t)
{
    QString s = t;
    // The pairs go first: if single CRs were replaced before them, each CR LF would turn into two
    // line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Expects line breaks of LF alone, as Qt gives them; a CR LF passed in would come out as CR CR LF.
QString fromQtLines(const QString& t)
{
    QString s = t;
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

} // namespace

// ---- Label ------------------------------------------------------------------------------------

Label::Label(const ControlInit& init) : WidgetControl(init, new QLabel(init.container))
{
    m_label = static_cast<QLabel*>(Widget());
    SetClickOnMouse(true);
    // QLabel's automatic format would draw a caption that looks like HTML as rich text; plain text
    // shows its characters as they are.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(labelAlignment(vbLeftJustify));
    DeclareEnabled();
    DeclareToolTip();
    DeclareTabIndex();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Caption"), &Label::Caption, &Label::SetCaption);
    DefineProperty(QStringLiteral("Alignment"), &Label::Alignment, &Label::SetAlignment);
    DefineProperty(QStringLiteral("WordWrap"), &Label::WordWrap, &Label::SetWordWrap);
}

void Label::SetCaption(const QString& caption)
{
    m_caption = caption;
    // With a buddy QLabel reads & as the mark of the access key and underlines the letter. Without
    // one it would draw the & itself, so the marks are taken out first.
    m_label->setText(m_buddy ? caption : CaptionDisplayText(caption));
    emit Change();
}

// Ties the label's access key to a control, or unties it with nullptr. The text is set again from
// m_caption, which keeps its & marks, because having a buddy decides whether they are passed on.
void Label::SetBuddy(WidgetControl* control)
{
    m_buddy = control;
    m_label->setBuddy(control ? control->Widget() : nullptr);
    m_label->setText(m_buddy ? m_caption : CaptionDisplayText(m_caption));
}

void Label::SetAlignment(int alignment)
{
    m_alignment = checkedAlignment(alignment);
    m_label->setAlignment(labelAlignment(alignment));
}

// A label of a fixed size wraps its caption at the words whatever WordWrap says: WordWrap decides only
// how a label that sizes itself to its caption grows, and these labels keep their design's size.
bool Label::WordWrap() const
{
    return m_wordWrap;
}
void Label::SetWordWrap(bool on)
{
    m_wordWrap = on;
}
// Switches the wrapping of the widget itself and leaves the WordWrap property as it was.
void Label::SetSingleLine(bool on)
{
    m_label->setWordWrap(!on);
}

// ---- TextBox ----------------------------------------------------------------------------------

// The line edit asks it about every change of its text, by the user or by code; it lets the text
// box cut what the user inserted beyond MaxLength. (Qt's own maximum length would also cut text set
// by code.)
class MaxLengthValidator : public QValidator {
public:
    MaxLengthValidator(const TextBox* box, QObject* parent) : QValidator(parent), m_box(box) {}
    // QLineEdit passes its text and cursor by reference and takes back what is left in them, so
    // the cut made by LimitEdit reaches the box. The answer is Acceptable in any case: a change is
    // shortened here, not refused.
    State validate(QString& text, int& cursor) const override
    {
        m_box->LimitEdit(text, cursor);
        return Acceptable;
    }

private:
    const TextBox* m_box;
};

TextBox::TextBox(const ControlInit& init) : WidgetControl(init, new QLineEdit(init.container))
{
    m_edit = static_cast<QLineEdit*>(Widget());
    m_edit->setValidator(new MaxLengthValidator(this, m_edit));
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Noted before Change goes out: a handler may set the text again, and the length stored by
        // that inner change must not be overwritten by this older one.
        m_lengthBefore = text.size();
        emit Change();
    });
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Text"), &TextBox::Text, &TextBox::SetText);
    DefineProperty(QStringLiteral("MaxLength"), &TextBox::MaxLength, &TextBox::SetMaxLength);
    DefineProperty(QStringLiteral("Alignment"), &TextBox::Alignment, &TextBox::SetAlignment);
    DefineProperty(QStringLiteral("Locked"), &TextBox::Locked, &TextBox::SetLocked);
    DefineProperty(QStringLiteral("PasswordChar"), &TextBox::PasswordChar, &TextBox::SetPasswordChar);
    DefineProperty(QStringLiteral("SelStart"), &TextBox::SelStart, &TextBox::SetSelStart);
    DefineProperty(QStringLiteral("SelLength"), &TextBox::SelLength, &TextBox::SetSelLength);
    DefineProperty(QStringLiteral("SelText"), &TextBox::SelText, &TextBox::SetSelText);
}

QString TextBox::Text() const
{
    return m_edit->text();
}
void TextBox::SetText(const QString& text)
{
    // setText asks the validator too; the flag makes LimitEdit leave a text set by code whole,
    // however long it is.
    m_settingText = true;
    m_edit->setText(text);
    m_settingText = false;
}

// Zero means no limit. A text already longer than the new limit is not cut; the limit acts on the
// edits that follow.
void TextBox::SetMaxLength(int length)
{
    if (length < 0)
        RaiseError(errInvalidPropertyValue);
    m_maxLength = length;
}

// Removes the excess just before the cursor, where the newly inserted characters end, so the text
// after the cursor survives. With MaxLength 5 and "abcd", pasting "XYZ" after "ab" gives "abXYZcd"
// with the cursor at 5; two characters are too many, "YZ" goes, and "abXcd" is left with the
// cursor at 3.
void TextBox::LimitEdit(QString& text, int& cursor) const
{
    if (m_settingText || m_maxLength <= 0)
        return;
    // A text that code made longer than MaxLength may keep its length. With a limit of 5 and 8
    // characters in the box, allowed is 8: typing adds nothing, but a deletion to 7 goes through
    // and lowers allowed to 7.
    const qsizetype allowed = std::max<qsizetype>(m_maxLength, m_lengthBefore);
    if (text.size() <= allowed)
        return;
    // Bounded by the cursor, so that the start of the removal cannot fall below 0.
    const qsizetype excess = std::min<qsizetype>(text.size() - allowed, cursor);
    text.remove(cursor - excess, excess);
    cursor -= int(excess);
}

void TextBox::SetAlignment(int alignment)
{
    m_alignment = checkedAlignment(alignment);
    m_edit->setAlignment(qtAlignment(alignment));
}

bool TextBox::Locked() const
{
    return m_edit->isReadOnly();
}
void TextBox::SetLocked(bool locked)
{
    m_edit->setReadOnly(locked);
}

void TextBox::SetPasswordChar(const QString& c)
{
    // Keeps the first character only. It decides whether the text is masked, while the mask
    // character drawn is the one of the Qt style.
    m_password = c.left(1);
    m_edit->setEchoMode(m_password.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

int TextBox::SelStart() const
{
    // With a selection the cursor may stand at its end, so the start is asked of the selection
    // itself.
    return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
}

void TextBox::SetSelStart(int start)
{
    if (start < 0)
        RaiseError(errInvalidPropertyValue);
    // A start beyond the text goes to its end. Moving the cursor also drops the selection, so
    // SelStart has to be set before SelLength.
    m_edit->setCursorPosition(std::min<int>(start, int(m_edit->text().size())));
}

int TextBox::SelLength() const
{
    return int(m_edit->selectedText().size());
}

void TextBox::SetSelLength(int length)
{
    if (length < 0)
        RaiseError(errInvalidPropertyValue);
    int start = SelStart();
    // Cuts the length at the end of the text: with 10 characters and a start of 7, a length of 5
    // selects 3.
    m_edit->setSelection(start, std::min<int>(length, int(m_edit->text().size()) - start));
}

QString TextBox::SelText() const
{
    return m_edit->selectedText();
}
void TextBox::SetSelText(const QString& text)
{
    // Replaces the selection or, without one, inserts at the cursor. m_settingText stays off here,
    // so MaxLength applies to the inserted text as it does to typing.
    m_edit->insert(text);
}

// ---- MultiLineTextBox -------------------------------------------------------------------------

namespace {
// The length of a text of the box as Text gives it: each line break is CR LF.
qsizetype vbLength(const QString& qtText)
{
    // "ab", a break and "cd" are 5 characters in Qt but 6 in the property's text, and MaxLength is
    // measured on the latter.
    return qtText.size() + qtText.count(QLatin1Char('\n'));
}
} // namespace

MultiLineTextBox::MultiLineTextBox(const ControlInit& init) : WidgetControl(init, new QPlainTextEdit(init.container))
{
    m_edit = static_cast<QPlainTextEdit*>(Widget());
    // In a scroll area the mouse events arrive at the viewport, not at the edit itself.
    WatchEvents(m_edit->viewport());
    SetScrollBars(vbSBNone);
    // The document reports the place and size of a change before the edit emits textChanged, so
    // LimitEdit finds the range of the latest insertion in these two members.
    connect(m_edit->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_insertAt = position;
        m_inserted = added;
    });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        // The cut made by LimitEdit emits textChanged again from inside this handler; ignoring
        // that inner signal leaves one Change for one edit.
        if (m_limiting)
            return;
        LimitEdit();
        // Measured after the cut, so that the next edit is judged by the text that really stayed.
        m_lengthBefore = vbLength(m_edit->toPlainText());
        emit Change();
    });
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Text"), &MultiLineTextBox::Text, &MultiLineTextBox::SetText);
    DefineProperty(QStringLiteral("MaxLength"), &MultiLineTextBox::MaxLength, &MultiLineTextBox::SetMaxLength);
    DefineProperty(QStringLiteral("Locked"), &MultiLineTextBox::Locked, &MultiLineTextBox::SetLocked);
    DefineProperty(QStringLiteral("ScrollBars"), &MultiLineTextBox::ScrollBars, &MultiLineTextBox::SetScrollBars);
}

QString MultiLineTextBox::Text() const
{
    return fromQtLines(m_edit->toPlainText());
}

// Turns the line breaks into Qt's and sets the text with LimitEdit switched off, so that MaxLength
// does not shorten it.
void MultiLineTextBox::SetText(const QString& text)
{
    m_settingText = true;
    m_edit->setPlainText(toQtLines(text));
    m_settingText = false;
}

void MultiLineTextBox::SetMaxLength(int length)
{
    if (length < 0)
        RaiseError(errInvalidPropertyValue);
    m_maxLength = length;
}

// Cuts the end of what was just inserted until the text fits, counting each line break as two
// characters. With MaxLength 6 and "abc", pasting "X", a break and "Y" at the end makes a length
// of 7; the excess is 1, so "Y" goes and "abcX" with its break stays, which counts 6.
void MultiLineTextBox::LimitEdit()
{
    // A change that only deletes has m_inserted 0 and is left alone, even if the text is still
    // over the limit.
    if (m_settingText || m_maxLength <= 0 || m_inserted <= 0)
        return;
    const QString text = m_edit->toPlainText();
    const qsizetype allowed = std::max<qsizetype>(m_maxLength, m_lengthBefore);
    qsizetype excess = vbLength(text) - allowed;
    if (excess <= 0)
        return;
    // Positions of the document count a line break as one, as the plain text does.
    const int end = std::min<int>(m_insertAt + m_inserted, int(text.size()));
    // Walks back from the end of the insertion but not past its start, so the text that stood
    // there before is not touched.
    int from = end;
    while (excess > 0 && from > m_insertAt) {
        --from;
        // Removing a break frees two characters, so excess can end at -1 and the text one short of
        // the limit; half a break cannot be kept.
        excess -= text[from] == QLatin1Char('\n') ? 2 : 1;
    }
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_limiting = true;
    cursor.removeSelectedText();
    m_limiting = false;
    // Leaves the cursor where the cut was made, at the end of the part that stayed.
    m_edit->setTextCursor(cursor);
}

bool MultiLineTextBox::Locked() const
{
    return m_edit->isReadOnly();
}
void MultiLineTextBox::SetLocked(bool locked)
{
    m_edit->setReadOnly(locked);
}

void MultiLineTextBox::SetScrollBars(int scrollBars)
{
    if (scrollBars < vbSBNone || scrollBars > vbBoth)
        RaiseError(errInvalidPropertyValue);
    m_scrollBars = scrollBars;
    // The value is read as bits, one for each bar, so the two policies are set independently.
    const bool horizontal = scrollBars & vbHorizontal;
    const bool vertical = scrollBars & vbVertical;
    m_edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Lines wrap at the width of the box unless there is a horizontal bar, which would have
    // nothing to scroll if they did.
    m_edit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// ---- ButtonControl ----------------------------------------------------------------------------

namespace {
// Re-wraps a check box's or option button's caption when its size or face changes.
class CaptionWrapWatch : public QObject {
public:
    CaptionWrapWatch(QObject* parent, std::function<void()> wrap) : QObject(parent), m_wrap(std::move(wrap)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // These two events change how many words fit on a line. The filter returns false in either
        // case, so the button still handles the event itself.
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            m_wrap();
        return false;
    }

private:
    std::function<void()> m_wrap;
};
} // namespace

ButtonControl::ButtonControl(const ControlInit& init, QAbstractButton* button)
    : WidgetControl(init, button), m_abstractButton(button)
{
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Caption"), &ButtonControl::Caption, &ButtonControl::SetCaption);
    // Only check boxes and option buttons wrap their captions here. The wrapping depends on the
    // size, which can change after the caption is set, so the button is watched for it.
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        button->installEventFilter(new CaptionWrapWatch(this, [this] { showCaption(); }));
}

void ButtonControl::SetCaption(const QString& caption)
{
    m_caption = caption;
    showCaption();
}

// Shows m_caption on the button, for a check box or option button with line breaks added where it
// must wrap. m_caption keeps the caption as given, so Caption reads back without those breaks and
// each call starts from the unbroken text.
void ButtonControl::showCaption()
{
    QAbstractButton* b = m_abstractButton;
    const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
    if (!check && !qobject_cast<QRadioButton*>(b)) {
        b->setText(m_caption);
        return;
    }
    // A check box or option button as tall as two lines or more wraps its caption at the words into
    // the width beside its box, as the design expects.
    QStyleOptionButton option;
    // Gives the style the button's present size and state, from which it works out the space left
    // beside the box.
    option.initFrom(b);
    const int room =
        b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b)
            .width();
    const QFontMetrics fm(b->font());
    QString shown = m_caption;
    // Wraps only if the button has room for two lines, the caption has no breaks of its own and it
    // is too wide for one line. With a line spacing of 16 pixels, a button 31 high keeps one line
    // and one 32 high may wrap.
    if (room > 0 && b->height() >= 2 * fm.lineSpacing() && !m_caption.contains(QLatin1Char('\n')) &&
        fm.horizontalAdvance(CaptionDisplayText(m_caption)) > room) {
        QStringList lines;
        QString line;
        for (const QString& word : m_caption.split(QLatin1Char(' '))) {
            // Fills each line with as many words as fit. The width is measured without the &
            // marks, which take no space on screen, but the marks stay in the text so that the
            // access key still works.
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the room goes on a line of its own; the test for an empty line
            // keeps a blank line from being put before it.
            if (!line.isEmpty() && fm.horizontalAdvance(CaptionDisplayText(longer)) > room) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
        shown = lines.join(QLatin1Char('\n'));
    }
    // Sets the text only when it differs, so a resize that leaves the breaks where they were costs
    // no new layout.
    if (b->text() != shown)
        b->setText(shown);
}

// ---- CommandButton ----------------------------------------------------------------------------

CommandButton::CommandButton(const ControlInit& init) : ButtonControl(init, new QPushButton(init.container))
{
    m_button = static_cast<QPushButton*>(Widget());
    // In a dialog Qt would by itself make a focused button the default; that choice is left to
    // drawAsDefault and SetDefault.
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, [this] { emit Click(); });
    // Enter presses the focused button: while one has the focus it is the one drawn as the default.
    connect(this, &Control::GotFocus, this, [this] { drawAsDefault(true); });
    connect(this, &Control::LostFocus, this, [this] { drawAsDefault(false); });
    DefineProperty(QStringLiteral("Default"), &CommandButton::Default, &CommandButton::SetDefault);
    DefineProperty(QStringLiteral("Cancel"), &CommandButton::Cancel, &CommandButton::SetCancel);
    // Value works as a command: it reads as False, writing True raises Click, and writing False
    // does nothing.
    DefineProperty(
        QStringLiteral("Value"), [] { return false; },
        [this](const QVariant& v) {
            if (ToBool(v))
                PerformClick();
        });
}

namespace {
// A key that presses a button from anywhere on its window while the button can be pressed.
void addButtonKey(QPushButton* button, QKeySequence key, const char* name)
{
    // The shortcut is a child of the button, so it goes when the button goes, and its object name
    // is how removeButtonKeys finds it.
    auto* sc = new QShortcut(key, button);
    sc->setObjectName(QLatin1String(name));
    sc->setContext(Qt::WindowShortcut);
    QObject::connect(sc, &QShortcut::activated, button, [button] {
        // click() does nothing on a disabled button but still works on a hidden one, so visibility
        // has to be asked here.
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}
void removeButtonKeys(QPushButton* button, const char* name)
{
    // findChildren returns a list of its own, so deleting the shortcuts does not disturb the loop.
    for (QShortcut* sc : button->findChildren<QShortcut*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
        delete sc;
}
} // namespace

// Makes this the button that Return and Enter press. The previous default is switched off before
// the keys are added, because Qt activates neither of two shortcuts that share a key in one
// window.
void CommandButton::SetDefault(bool on)
{
    // Without this return, setting True twice would add the same shortcuts twice and make them
    // ambiguous.
    if (on == m_default)
        return;
    m_default = on;
    m_button->setDefault(on);
    if (on) {
        // Only one default button per form.
        for (Control* c : Parent().Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this && b->Default())
                b->SetDefault(false);
        // Qt tells the main Return key from the Enter key of the number pad, so each gets a
        // shortcut under the same name.
        addButtonKey(m_button, QKeySequence(Qt::Key_Return), "default");
        addButtonKey(m_button, QKeySequence(Qt::Key_Enter), "default");
    } else {
        removeButtonKeys(m_button, "default");
    }
}

// Moves only Qt's drawn mark: to the focused button, or back to the one whose m_default is set.
// m_default and the shortcuts do not change, so the form's own default is found again when the
// focus leaves.
void CommandButton::drawAsDefault(bool focused)
{
    for (Control* c : Parent().Controls())
        if (auto* b = dynamic_cast<CommandButton*>(c))
            b->m_button->setDefault(focused ? b == this : b->m_default);
}

// Follows the same rule as SetDefault, one button per form, but with Escape and without a drawn
// mark.
void CommandButton::SetCancel(bool on)
{
    if (on == m_cancel)
        return;
    m_cancel = on;
    if (on) {
        for (Control* c : Parent().Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this && b->Cancel())
                b->SetCancel(false);
        addButtonKey(m_button, QKeySequence(Qt::Key_Escape), "cancel");
    } else {
        removeButtonKeys(m_button, "cancel");
    }
}

void CommandButton::SetPicture(const QPixmap& picture)
{
    m_button->setIcon(QIcon(picture));
}

void CommandButton::PerformClick()
{
    // Raises the event without going through the widget, so it comes even while the button is
    // disabled or hidden.
    emit Click();
}

// ---- CheckBox ---------------------------------------------------------------------------------

CheckBox::CheckBox(const ControlInit& init) : ButtonControl(init, new QCheckBox(init.container))
{
    m_box = static_cast<QCheckBox*>(Widget());
    // The signal comes for changes by code too, so setting Value to a different state raises Click
    // just as a user's click does; setting the state it already has raises nothing.
    connect(m_box, &QCheckBox::stateChanged, this, [this] {
        // Clicking a greyed box checks it; the user never makes it greyed.
        if (m_box->isTristate() && m_box->checkState() != Qt::PartiallyChecked)
            m_box->setTristate(false);
        emit Click();
    });
    DefineProperty(QStringLiteral("Value"), &CheckBox::Value, &CheckBox::SetValue);
}

int CheckBox::Value() const
{
    switch (m_box->checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::SetValue(int value)
{
    switch (value) {
    case vbUnchecked:
        m_box->setCheckState(Qt::Unchecked);
        break;
    case vbChecked:
        m_box->setCheckState(Qt::Checked);
        break;
    case vbGrayed:
        // The third state is allowed only while the box is greyed: the stateChanged handler takes
        // it away again as soon as another state is set.
        m_box->setTristate(true);
        m_box->setCheckState(Qt::PartiallyChecked);
        break;
    default:
        RaiseError(errInvalidPropertyValue);
    }
}

// ---- OptionButton -----------------------------------------------------------------------------

namespace {
// The arrow keys in an option button choose, as in the desktop's own dialogs: Up and Left go to the
// option button before it among those of its container that can be chosen, Down and Right to the one
// after it (in the order they stand, top to bottom, left to right, round from the last to the first),
// and that one takes the focus and the choice. The focus never moves among the options without it.
bool chooseByArrow(QRadioButton* from, const QKeyEvent* key)
{
    // Arrow keys can carry the keypad flag, so that one is ignored; with Shift, Control or Alt the
    // key is not treated as a choice.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return false;
    }
    QWidget* container = from->parentWidget();
    if (!container)
        return false;
    QList<QRadioButton*> group;
    // The starting button joins the group whatever its state, so that indexOf finds it below.
    // Disabled and hidden buttons are left out and the arrows pass over them.
    for (QRadioButton* b : container->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (b == from || (b->autoExclusive() && b->isEnabled() && b->isVisibleTo(container)))
            group << b;
    // With no other option to go to, the key is left to its usual handling.
    if (group.size() < 2)
        return false;
    // Rows are told apart by the exact y, so an option one pixel lower comes later even if it
    // stands further left. Buttons at the same place keep their order as children.
    std::stable_sort(group.begin(), group.end(), [](const QRadioButton* a, const QRadioButton* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    // Adding the size keeps the index from going negative: of three options, Up from the first
    // gives (0 - 1 + 3) % 3 = 2 and Down from the last gives (2 + 1 + 3) % 3 = 0.
    QRadioButton* to = group[(group.indexOf(from) + step + group.size()) % group.size()];
    // The focus moves before the click, so that it is already on the new option when the handler
    // of Click runs.
    to->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!to->isChecked())
        to->click();
    return true;
}
} // namespace

bool OptionButton::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter goes first, so a key that it consumes no longer moves the choice.
    if (ButtonControl::eventFilter(watched, event))
        return true;
    return watched == m_button && event->type() == QEvent::KeyPress &&
           chooseByArrow(m_button, static_cast<QKeyEvent*>(event));
}

OptionButton::OptionButton(const ControlInit& init) : ButtonControl(init, new QRadioButton(init.container))
{
    m_button = static_cast<QRadioButton*>(Widget());
    // When the choice moves, the button that loses it emits toggled(false); ignoring that leaves
    // one Click, on the button chosen. A choice made by code raises it too.
    connect(m_button, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
    DefineProperty(QStringLiteral("Value"), &OptionButton::Value, &OptionButton::SetValue);
}

bool OptionButton::Value() const
{
    return m_button->isChecked();
}

void OptionButton::SetValue(bool value)
{
    if (value) {
        m_button->setChecked(true);
        return;
    }
    // A selected button of an exclusive group is cleared by code, leaving none selected.
    m_button->setAutoExclusive(false);
    // Qt does not let the checked button of an exclusive group be unchecked, so the group rule is
    // off for this one call.
    m_button->setChecked(false);
    m_button->setAutoExclusive(true);
}

// ---- ListControl ------------------------------------------------------------------------------

ListControl::ListControl(const ControlInit& init, QWidget* widget) : WidgetControl(init, widget) {}

// Registers the list members under their VB names; ComboBox and ListBox call it from their
// constructors. The lambdas convert index and value from variants and then call the same checked
// methods that direct callers use.
void ListControl::DeclareList()
{
    DefineProperty(QStringLiteral("ListCount"), &ListControl::ListCount);
    DefineProperty(QStringLiteral("ListIndex"), &ListControl::ListIndex, &ListControl::SetListIndex);
    DefineProperty(QStringLiteral("NewIndex"), &ListControl::NewIndex);
    DefineProperty(QStringLiteral("Sorted"), &ListControl::Sorted, &ListControl::SetSorted);
    DefineIndexedProperty(
        QStringLiteral("List"), 1, [this](const QVariantList& a) -> QVariant { return List(ToInt(a[0])); },
        [this](const QVariantList& a, const QVariant& v) { SetList(ToInt(a[0]), ToText(v)); });
    DefineIndexedProperty(
        QStringLiteral("ItemData"), 1, [this](const QVariantList& a) -> QVariant { return ItemData(ToInt(a[0])); },
        [this](const QVariantList& a, const QVariant& v) { SetItemData(ToInt(a[0]), ToInt(v)); });
    DeclareItemMethods([this](const QString& text, int index) { AddItem(text, index); },
                       [this](int index) { RemoveItem(index); }, [this] { Clear(); });
}

void ListControl::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        RaiseError(errInvalidPropertyIndex);
}

// Reading is lenient where writing is strict: SetList raises an error for an index that merely
// reads as empty here.
QString ListControl::List(int index) const
{
    // Reading past the entries gives an empty text, as on the original platform.
    if (index < 0 || index >= count())
        return QString();
    return text(index);
}

void ListControl::SetList(int index, const QString& t)
{
    checkIndex(index);
    setText(index, t);
}

// -1 clears the choice. Setting the index it already has does nothing, so no second Click is
// raised.
void ListControl::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        RaiseError(errInvalidPropertyValue);
    if (index != current())
        setCurrent(index);
}

int ListControl::ItemData(int index) const
{
    checkIndex(index);
    return data(index).toInt();
}

void ListControl::SetItemData(int index, int value)
{
    checkIndex(index);
    setData(index, value);
}

// Inserts at the index given, or with -1 at the end or at the sorted place, and remembers the
// place for NewIndex. An index equal to the count is valid and appends; an explicit index is
// followed even when the list is sorted.
void ListControl::AddItem(const QString& t, int index)
{
    int n = count();
    if (index > n || index < -1)
        vb::Raise(vb::errInvalidCall, Name());
    if (index < 0) {
        index = n;
        if (m_sorted) {
            index = 0;
            // Stops at the first entry that sorts after the new one, ignoring case, so equal texts
            // keep the order they were added in. Adding "juan" to "Ana" and "Luis" passes "Ana",
            // stops at "Luis" and gives index 1.
            while (index < n && QString::compare(text(index), t, Qt::CaseInsensitive) <= 0)
                ++index;
        }
    }
    insert(index, t);
    // Gives the entry a number from the start, so that ItemData reads 0 until it is set.
    setData(index, 0);
    m_newIndex = index;
}

void ListControl::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        vb::Raise(vb::errInvalidCall, Name());
    remove(index);
}

// Empties the list and sets NewIndex back to -1, as there is no longer an added entry to point to.
void ListControl::Clear()
{
    clearAll();
    m_newIndex = -1;
}

// ---- ComboBox ---------------------------------------------------------------------------------

ComboBox::ComboBox(const ControlInit& init) : ListControl(init, new QComboBox(init.container))
{
    m_combo = static_cast<QComboBox*>(Widget());
    m_combo->setEditable(true);
    // By default Qt would add the typed text to the list when the user presses Enter.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // While the combo is editable, the keys go to its inner line edit, so that is the widget to
    // watch.
    WatchEvents(m_combo->lineEdit());
    // Comes for a choice made by code through ListIndex as well as by the user; insert, remove and
    // clearAll block it.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { emit Click(); });
    connect(m_combo, &QComboBox::editTextChanged, this, [this] {
        if (m_style != vbComboDropdownList)
            emit Change();
    });
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DeclareList();
    DefineProperty(QStringLiteral("Text"), &ComboBox::Text, &ComboBox::SetText);
    DefineDesignTimeProperty(QStringLiteral("Style"), &ComboBox::Style, &ComboBox::SetStyle);
}

// Of the three styles only vbComboDropdownList has no text box; the other two are treated alike.
void ComboBox::SetStyle(int style)
{
    if (style < 0 || style > 2)
        RaiseError(errInvalidPropertyValue);
    m_style = style;
    bool editable = style != vbComboDropdownList;
    if (editable != m_combo->isEditable()) {
        // The text box that a drop-down list no longer has goes at once: left for later, as the combo
        // leaves it, its going would take the focus from the combo once the window had given it.
        QLineEdit* box = editable ? nullptr : m_combo->lineEdit();
        m_combo->setEditable(editable);
        if (box) {
            // The proxy is cleared before the box is deleted, so that its end does not touch the
            // combo's focus.
            box->setFocusProxy(nullptr);
            delete box;
        }
        if (editable) {
            m_combo->setInsertPolicy(QComboBox::NoInsert);
            // Turning editable on makes a new line edit, so its events have to be watched anew.
            WatchEvents(m_combo->lineEdit());
        }
    }
}

QString ComboBox::Text() const
{
    return m_combo->isEditable() ? m_combo->currentText() : (current() >= 0 ? text(current()) : QString());
}

// With a text box any text is accepted and an entry with that text is chosen as well. A drop-down
// list takes only the text of one of its entries, ignoring case, and raises an error for others.
void ComboBox::SetText(const QString& t)
{
    if (m_combo->isEditable()) {
        // This search ignores case, so the comparison after it decides: with "Madrid" in the list,
        // "madrid" is shown as typed text but does not choose the entry.
        int i = m_combo->findText(t, Qt::MatchFixedString);
        if (i >= 0 && m_combo->itemText(i) == t)
            m_combo->setCurrentIndex(i);
        m_combo->setEditText(t);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        if (text(i).compare(t, Qt::CaseInsensitive) == 0) {
            SetListIndex(i);
            return;
        }
    }
    RaiseError(errReadOnlyProperty, QStringLiteral("Text"));
}

int ComboBox::count() const
{
    return m_combo->count();
}
QString ComboBox::text(int i) const
{
    return m_combo->itemText(i);
}
void ComboBox::setText(int i, const QString& t)
{
    m_combo->setItemText(i, t);
}
QVariant ComboBox::data(int i) const
{
    return m_combo->itemData(i);
}
void ComboBox::setData(int i, const QVariant& d)
{
    m_combo->setItemData(i, d);
}

void ComboBox::insert(int i, const QString& t)
{
    // Adding an entry never selects it, nor changes the typed text.
    QString typed = m_combo->isEditable() ? m_combo->currentText() : QString();
    // Taken before the insertion, because Qt may move the index or choose the first entry put into
    // an empty combo.
    int cur = m_combo->currentIndex();
    {
        // Keeps the steps in this block from raising Click and Change, as the choice stays the
        // same for the user.
        QSignalBlocker b(m_combo);
        m_combo->insertItem(i, t);
        // Follows the chosen entry if it moves down: with entry 2 chosen, inserting at 1 makes it
        // 3, inserting at 3 leaves it 2. No choice stays -1. Setting the index rewrites the edit
        // text, so the typed text is put back after it.
        m_combo->setCurrentIndex(cur < 0 ? -1 : (cur >= i ? cur + 1 : cur));
        if (m_combo->isEditable())
            m_combo->setEditText(typed);
    }
}

// If the chosen entry is removed, nothing is chosen afterwards, where Qt would pass the choice to
// a neighbour. The program gets no Click for it.
void ComboBox::remove(int i)
{
    bool wasCurrent = m_combo->currentIndex() == i;
    {
        QSignalBlocker b(m_combo);
        m_combo->removeItem(i);
        if (wasCurrent)
            m_combo->setCurrentIndex(-1);
    }
}

// Empties the typed text along with the entries and raises neither Click nor Change.
void ComboBox::clearAll()
{
    QSignalBlocker b(m_combo);
    m_combo->clear();
    if (m_combo->isEditable())
        m_combo->setEditText(QString());
}

int ComboBox::current() const
{
    return m_combo->currentIndex();
}
void ComboBox::setCurrent(int i)
{
    m_combo->setCurrentIndex(i);
}

// ---- ListBox ----------------------------------------------------------------------------------

ListBox::ListBox(const ControlInit& init) : ListControl(init, new QListWidget(init.container))
{
    m_list = static_cast<QListWidget*>(Widget());
    WatchEvents(m_list->viewport());
    // Raised by a change of the current row, from code or from the user; clicking the row that is
    // already current does not raise it.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { emit Click(); });
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DeclareList();
    DefineProperty(QStringLiteral("Text"), &ListBox::Text);
    DefineDesignTimeProperty(QStringLiteral("MultiSelect"), &ListBox::MultiSelect, &ListBox::SetMultiSelect);
    DefineProperty(QStringLiteral("SelCount"), &ListBox::SelCount);
    DefineIndexedProperty(
        QStringLiteral("Selected"), 1, [this](const QVariantList& a) -> QVariant { return Selected(ToInt(a[0])); },
        [this](const QVariantList& a, const QVariant& v) { SetSelected(ToInt(a[0]), ToBool(v)); });
}

void ListBox::SetMultiSelect(int mode)
{
    if (mode < 0 || mode > 2)
        RaiseError(errInvalidPropertyValue);
    m_multi = mode;
    // Mode 0 allows one selected row, 1 switches each clicked row on or off, and 2 selects ranges
    // with Shift and Control.
    m_list->setSelectionMode(mode == 0   ? QAbstractItemView::SingleSelection
                             : mode == 1 ? QAbstractItemView::MultiSelection
                                         : QAbstractItemView::ExtendedSelection);
}

bool ListBox::Selected(int index) const
{
    checkIndex(index);
    return m_list->item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool selected)
{
    checkIndex(index);
    m_list->item(index)->setSelected(selected);
    // In a list with a single selection the current row moves along, so that ListIndex and Text
    // agree with the selected entry. With multiple selection only the mark of the row changes.
    if (selected && m_multi == 0)
        m_list->setCurrentRow(index);
}

int ListBox::SelCount() const
{
    return int(m_list->selectedItems().size());
}

QString ListBox::Text() const
{
    return current() >= 0 ? text(current()) : QString();
}

int ListBox::count() const
{
    return m_list->count();
}
QString ListBox::text(int i) const
{
    return m_list->item(i)->text();
}
void ListBox::setText(int i, const QString& t)
{
    m_list->item(i)->setText(t);
}
QVariant ListBox::data(int i) const
{
    return m_list->item(i)->data(Qt::UserRole);
}
void ListBox::setData(int i, const QVariant& d)
{
    m_list->item(i)->setData(Qt::UserRole, d);
}

void ListBox::insert(int i, const QString& t)
{
    // Changing the entries can move the current row; blocking the signals keeps that from raising
    // Click.
    QSignalBlocker b(m_list);
    m_list->insertItem(i, t);
}

void ListBox::remove(int i)
{
    QSignalBlocker b(m_list);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(i);
}

void ListBox::clearAll()
{
    QSignalBlocker b(m_list);
    m_list->clear();
}

int ListBox::current() const
{
    return m_list->currentRow();
}

void ListBox::setCurrent(int i)
{
    m_list->setCurrentRow(i);
    // Without a current row a row could still be shown as selected, so the selection is cleared as
    // well.
    if (i < 0)
        m_list->clearSelection();
}

// ---- Frame ------------------------------------------------------------------------------------

// A group box that can leave out its border and keep its caption.
class FrameBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // Read at each painting and changed by Frame::SetBorderStyle, which has to ask for a repaint
    // itself.
    bool bordered = true;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (bordered) {
            QGroupBox::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionGroupBox opt;
        initStyleOption(&opt);
        // Draws the group box as Qt does but without the frame part, so the caption keeps its
        // usual place and look.
        opt.subControls &= ~QStyle::SC_GroupBoxFrame;
        p.drawComplexControl(QStyle::CC_GroupBox, opt);
    }
};

Frame::Frame(const ControlInit& init) : WidgetControl(init, new FrameBox(init.container))
{
    // The widget is a FrameBox kept as its base class; BorderStyle and SetBorderStyle cast it
    // back, so no other kind of group box may be put here.
    m_box = static_cast<QGroupBox*>(Widget());
    SetClickOnMouse(true);
    DeclareEnabled();
    DeclareToolTip();
    DeclareTabIndex();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Caption"), &Frame::Caption, &Frame::SetCaption);
    DefineProperty(QStringLiteral("BorderStyle"), &Frame::BorderStyle, &Frame::SetBorderStyle);
}

int Frame::BorderStyle() const
{
    return static_cast<const FrameBox*>(m_box)->bordered ? 1 : 0;
}

void Frame::SetBorderStyle(int style)
{
    if (style != 0 && style != 1)
        RaiseError(errInvalidPropertyValue, QStringLiteral("BorderStyle"));
    static_cast<FrameBox*>(m_box)->bordered = style == 1;
    // Told to what looks at the window (the walk of its captions): a frame without a border draws
    // no rule.
    m_box->setProperty("BorderStyle", style);
    // Qt does not know the bordered flag, so the change would not show until something else caused
    // a repaint.
    m_box->update();
}

void Frame::SetCaption(const QString& caption)
{
    m_caption = caption;
    m_box->setTitle(caption);
}

// ---- PictureBox -------------------------------------------------------------------------------

PictureBox::PictureBox(const ControlInit& init) : WidgetControl(init, new QLabel(init.container))
{
    m_label = static_cast<QLabel*>(Widget());
    SetClickOnMouse(true);
    // The picture is drawn in its own size from the top left corner; what exceeds the control is
    // cut off at the right and the bottom.
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    // A method called by name receives its arguments as a list, so their number is checked here
    // before the first one is read.
    DefineMethod(QStringLiteral("TextWidth"), [this](const QVariantList& a) -> QVariant {
        if (a.size() != 1)
            RaiseError(errWrongArguments, QStringLiteral("TextWidth"));
        return TextWidth(ToText(a[0]));
    });
    DefineMethod(QStringLiteral("TextHeight"), [this](const QVariantList& a) -> QVariant {
        if (a.size() != 1)
            RaiseError(errWrongArguments, QStringLiteral("TextHeight"));
        return TextHeight(ToText(a[0]));
    });
}

void PictureBox::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    m_label->setPixmap(picture);
}

double PictureBox::TextWidth(const QString& text) const
{
    // The forms:: prefix reaches the free function, which the member of the same name hides. The
    // text is measured in the control's own font.
    return forms::TextWidth(text, Font());
}
double PictureBox::TextHeight(const QString& text) const
{
    return forms::TextHeight(text, Font());
}

// ---- Image ------------------------------------------------------------------------------------

Image::Image(const ControlInit& init) : WidgetControl(init, new QLabel(init.container))
{
    m_label = static_cast<QLabel*>(Widget());
    DeclareEnabled();
    DeclareToolTip();
    DefineProperty(QStringLiteral("Stretch"), &Image::Stretch, &Image::SetStretch);
    SetClickOnMouse(true);
}

void Image::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    m_label->setPixmap(picture);
}

void Image::SetStretch(bool on)
{
    m_stretch = on;
    // Scales the picture to the size of the control without keeping its proportions; when off, it
    // is drawn in its own size.
    m_label->setScaledContents(on);
}

// ---- Line -------------------------------------------------------------------------------------

Line::Line(const ControlInit& init) : WidgetControl(init, new QFrame(init.container))
{
    auto* f = static_cast<QFrame*>(Widget());
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    // A line is placed by its two end points, so the geometry members that WidgetControl declares
    // are taken away. CompareWithTable then finds no Left and does not compare a rectangle.
    for (const char* p : {"Left", "Top", "Width", "Height", "Move"})
        RemoveMember(QLatin1String(p));
    // Makes a property out of one coordinate member; writing it places the line again at once.
    auto point = [this](const QString& name, int Line::*member) {
        DefineProperty(
            name, [this, member] { return this->*member; },
            [this, member](const QVariant& v) {
                this->*member = ToInt(v);
                place();
            });
    };
    point(QStringLiteral("X1"), &Line::m_x1);
    point(QStringLiteral("Y1"), &Line::m_y1);
    point(QStringLiteral("X2"), &Line::m_x2);
    point(QStringLiteral("Y2"), &Line::m_y2);
}

void Line::SetPoints(int x1, int y1, int x2, int y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // Places the line once for all four values, whereas setting X1 to Y2 by name would move it
    // four times.
    place();
}

void Line::place()
{
    auto* f = static_cast<QFrame*>(Widget());
    if (!f)
        return;
    int left = std::min(m_x1, m_x2), top = std::min(m_y1, m_y2);
    int w = std::abs(m_x2 - m_x1), h = std::abs(m_y2 - m_y1);
    // The frame can only be horizontal or vertical, so a slanted line is shown along its longer
    // side; equal sides count as horizontal.
    bool vertical = h > w;
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    // At least one pixel long, so that a very short line does not vanish.
    f->setGeometry(ToPixels(left), ToPixels(top), vertical ? 2 : std::max(1, ToPixels(w)),
                   vertical ? std::max(1, ToPixels(h)) : 2);
}

// ---- Timer ------------------------------------------------------------------------------------

Timer::Timer(const ControlInit& init) : Control(init), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, [this] { emit Tick(); });
    DefineProperty(QStringLiteral("Enabled"), &Timer::Enabled, &Timer::SetEnabled);
    DefineProperty(QStringLiteral("Interval"), &Timer::Interval, &Timer::SetInterval);
}

// Enabled and Interval are stored separately and may be set in either order; apply decides from
// both whether the timer runs.
void Timer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    apply();
}

void Timer::SetInterval(int ms)
{
    // Zero is accepted and stops the timer without changing Enabled.
    if (ms < 0 || ms > 65535)
        RaiseError(errInvalidPropertyValue);
    m_interval = ms;
    apply();
}

// Starting a running timer begins its interval again, so setting Enabled or Interval, even to the
// same value, puts off the next Tick.
void Timer::apply()
{
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);
    else
        m_timer->stop();
}

// ---- Menu -------------------------------------------------------------------------------------

Menu::Menu(const ControlInit& init) : Control(init)
{
    m_action = new QAction(this);
    connect(m_action, &QAction::triggered, this, [this] { emit Click(); });
    // An item goes into the submenu of its parent menu or, at the top level, into the form's menu
    // bar. It is appended, so the order in which the controls are made is the order on screen.
    if (auto* parentMenu = dynamic_cast<Menu*>(init.containerControl))
        parentMenu->SubMenu()->addAction(m_action);
    else if (init.form && init.form->MenuBar())
        init.form->MenuBar()->addAction(m_action);
    DefineProperty(QStringLiteral("Caption"), &Menu::Caption, &Menu::SetCaption);
    DefineProperty(QStringLiteral("Enabled"), &Menu::Enabled, &Menu::SetEnabled);
    DefineProperty(QStringLiteral("Visible"), &Menu::Visible, &Menu::SetVisible);
    DefineProperty(QStringLiteral("Checked"), &Menu::Checked, &Menu::SetChecked);
}

Menu::~Menu()
{
    // The submenu is made without a parent and the action does not own it, so it is deleted here;
    // the action is a child of this object and goes with it.
    delete m_menu;
}

// Makes the submenu when the first child asks for it, so an item without children stays a plain
// command. The caption may have been set earlier and is passed on as the title.
QMenu* Menu::SubMenu()
{
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setTitle(m_caption);
        m_action->setMenu(m_menu);
    }
    return m_menu;
}

void Menu::SetCaption(const QString& caption)
{
    m_caption = caption;
    // A separator is its line alone: a style would draw its text beside the line.
    const bool separator = caption == QLatin1String("-");
    // A caption of "-" makes the item a separator; any other caption set later turns it back into
    // a normal item. Caption still reads "-" from m_caption.
    m_action->setSeparator(separator);
    m_action->setText(separator ? QString() : caption);
    if (m_menu)
        m_menu->setTitle(caption);
}

bool Menu::Enabled() const
{
    return m_action->isEnabled();
}
void Menu::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}
bool Menu::Visible() const
{
    return m_action->isVisible();
}
void Menu::SetVisible(bool visible)
{
    m_action->setVisible(visible);
}
bool Menu::Checked() const
{
    return m_action->isChecked();
}

void Menu::SetChecked(bool checked)
{
    // Qt ignores setChecked on an action that is not checkable, so this has to come first.
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

// ---- UserControl ------------------------------------------------------------------------------

UserControl::UserControl(const ControlInit& init) : WidgetControl(init, new QWidget(init.container))
{
    // A custom control starts as a plain widget with these shared property groups; Caption, Value
    // and the like are not among them.
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
}

} // namespace forms

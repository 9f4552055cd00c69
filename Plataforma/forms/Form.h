#pragma once
// Forms: a window whose controls are found by name, or by name and index in a control array, in the
// order they were added, names compared without regard to case. A window of the program derives from
// Form, builds its controls from its table (forms/ControlTable.h), wires the handlers it declares
// under the names of their events, and overrides the form's own events:
//
//     class F_EJEMPLO : public forms::Form {
//     public:
//         static const forms::ControlTable Controles; // defined in its .cpp from a constexpr array
//         F_EJEMPLO() : Form(QStringLiteral("F_EJEMPLO")) {
//             SetCaption(QStringLiteral("Ejemplo"));
//             SetClientSize(4800, 3000);
//             Build(Controles);
//             On("cmdAceptar_Click", &F_EJEMPLO::cmdAceptar_Click);
//             On("txt_Change", &F_EJEMPLO::txt_Change); // a control array: the handler takes Index
//         }
//     protected:
//         void Form_Load() override { ... }
//     private:
//         void cmdAceptar_Click();
//         void txt_Change(int Index);
//     };
//
// Controls made at run time are added one by one: Add<forms::TextBox>(QStringLiteral("txt"), 5)->Move(...).
// Show(vbModal) returns when the form has been unloaded; Show() returns at once. Unloading runs
// QueryUnload and Unload (either may cancel), hides the window and ends a modal Show; the controls
// keep their values until the form object is destroyed, so the caller can read them back.
// Geometry is in twips: Left, Top, Width and Height are the outer window, ScaleWidth and ScaleHeight
// the client area. Width and Height of a top-level window leave out the window manager's frame, so
// that they mean the same before the window is shown and after.
#include "forms/Control.h"
#include "forms/ControlTable.h"
#include "forms/FormErrors.h"
#include "forms/Object.h"

#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

class QEventLoop;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

namespace forms {

class Button;
class ButtonMenu;
class ColumnHeader;
class FormWindow;
class ListItem;
class MDIForm;
class Menu;
class Node;

// Show styles.
enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };
// Why a form is being unloaded (QueryUnload's UnloadMode).
enum QueryUnloadConstants : int {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4
};
// WindowState.
enum FormWindowStateConstants : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// StartUpPosition.
enum StartUpPositionConstants : int {
    vbStartUpManual = 0,
    vbStartUpOwner = 1,
    vbStartUpScreen = 2,
    vbStartUpWindowsDefault = 3
};

class Form : public QObject, public Object {
    Q_OBJECT
public:
    explicit Form(const QString& name);
    ~Form() override;

    const QString& Name() const { return m_name; }

    // ---- Controls ----
    // Creates the controls of a table in its order: each in its container (an earlier entry), at its
    // place and size, with every property set by its VB name (design-time ones included); then the
    // tab order the table gives. A property the control does not have is error 438, a container not
    // yet made 730; the error names the control and the property.
    void Build(ControlTable table);

    // Wires a handler named as its event: "cmdAceptar_Click" runs cmdAceptar_Click() on the Click of
    // the control cmdAceptar; for a control array ("txt_KeyPress") the handler takes the element's
    // Index first: txt_KeyPress(int Index, int& KeyAscii). Elements loaded later run it too. Events:
    // Click, DblClick, Change, GotFocus, LostFocus, KeyPress(int& KeyAscii), KeyDown(int& KeyCode,
    // int Shift), Timer, RowColChange, SelChange, ColumnClick(ColumnHeader*), ItemClick(ListItem*),
    // ItemCheck(ListItem*), NodeClick(Node*), Expand(Node*), Collapse(Node*), ButtonClick(Button*),
    // ButtonMenuClick(ButtonMenu*), StatusTextChange(const QString& Text), NavigateComplete2(const
    // QString& URL), BeforeNavigate2(const QString& URL, const QString& TargetFrameName, bool& Cancel). An error that escapes a
    // handler is shown in a box titled with the form's name. No such control: error 730; an event the
    // control does not raise: 438; a handler whose arguments do not fit the event: 450.
    template <class F, class... A>
    void On(const char* handler, void (F::*fn)(A...))
    {
        static_assert(std::is_base_of_v<Form, F>, "the handler must be a member of the form");
        F* self = static_cast<F*>(this);
        bind(QString::fromUtf8(handler), [self, fn](int index) { return makeHandler<F, A...>(self, fn, index); });
    }

    // Adds a control of kind T (constructed from a ControlInit), in `container` (a frame or picture
    // box; nullptr: the form). A second control of one name needs an index (a control array); a name
    // and index taken twice, or a single control of an array's name, raises 360; an element of the
    // name of a single control, 343.
    template <class T>
    T* Add(const QString& name, int index = -1, Control* container = nullptr)
    {
        ControlInit init = makeInit(name, index, container);
        T* c = new T(init);
        registerControl(c, [](const ControlInit& i) -> Control* { return new T(i); });
        return c;
    }
    // Every control in the form's order.
    const QList<Control*>& Controls() const { return m_controls; }
    // The control of that name outside any array; nullptr when missing.
    Control* FindControl(const QString& name) const;
    Control* FindControl(const QString& name, int index) const;
    // The control of that name (error 730 when missing, 343 when the name is a control array and no
    // index is given); with an index, that element of the control array (error 340 when the array has
    // no such element, 343 when the name is a single control). An index below 0 means "no index".
    Control& Ctl(const QString& name) const;
    Control& Ctl(const QString& name, int index) const;
    template <class T>
    T& CtlAs(const QString& name, int index = -1) const
    {
        Control& c = Ctl(name, index);
        T* t = dynamic_cast<T*>(&c);
        if (!t)
            vb::Raise(vb::errTypeMismatch, name);
        return *t;
    }
    bool IsControlArray(const QString& name) const;
    // The elements of a control array, by ascending index.
    QList<Control*> ControlArray(const QString& name) const;
    // Loads a further element of a control array: same kind and container as the array's first
    // element, whose plain properties it copies; hidden, as on the original platform (360 when loaded).
    Control& LoadControl(const QString& name, int index);
    // Unloads an element loaded at run time (362 for one added when the form was built).
    void UnloadControl(const QString& name, int index);

    // ---- Window ----
    QMainWindow* Window() const;
    // The client area where the controls are placed.
    QWidget* Client() const;
    QMenuBar* MenuBar() const;
    // Shows the items under a menu item as a popup and returns once an item has been chosen (its Click
    // has run) or the menu has been closed. It opens at the mouse position, or, for a button that
    // opens it, under that button with its first item highlighted, as a menu bar's title opens its
    // menu: the keys walk it at once, whether the button was clicked or pressed by keys.
    void PopupMenu(Menu& menu, const Control* button = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Sets the size of the client area (the form's design size).
    void SetClientSize(int widthTwips, int heightTwips);
    int WindowState() const;
    void SetWindowState(int state);
    int StartUpPosition() const { return m_startUp; }
    void SetStartUpPosition(int position) { m_startUp = position; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    int MousePointer() const { return m_pointer; }
    void SetMousePointer(int pointer);
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // Keeps the window above the other windows (progress windows).
    bool TopMost() const;
    void SetTopMost(bool on);

    // An MDI child is shown inside the program's MDI form (set before showing).
    bool MDIChild() const { return m_mdiChild; }
    void SetMDIChild(bool mdiChild) { m_mdiChild = mdiChild; }
    // The form deletes itself once unloaded (modeless forms nobody else keeps).
    void SetDeleteOnUnload(bool on) { m_deleteOnUnload = on; }
    // For a window with no button that closes it: Escape closes it as its close box does.
    void CloseOnEscape();
    // Key preview: Form_KeyPress sees the characters typed into the form's controls before they do.
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool on) { m_keyPreview = on; }

    // ---- Life ----
    // Loads the form (runs Form_Load once per load) without showing it.
    void Load();
    // Shows the form; vbModal waits until it is unloaded (400 when it is already shown).
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    // Unloads the form by code; false when QueryUnload or Unload cancelled.
    bool Unload();
    bool IsLoaded() const { return m_loaded; }
    bool IsVisible() const;
    bool IsModal() const { return m_modalLoop != nullptr; }
    // The caller's wait for a form shown without the modal flag: runs the window loop until the form
    // has been unloaded (or destroyed); returns at once when it is not loaded. The caller releases
    // the form afterwards, never one of the form's own handlers.
    void WaitUntilUnloaded();
    // The loaded forms, in load order.
    static QList<Form*> Forms();
    // The program's window that holds the keyboard: the active window, else the form window that held
    // it last and is still shown, else the program's main window when shown; nullptr when none. The
    // owner of a form shown without one, and of the message service's boxes and choosers.
    static QWidget* CurrentWindow();
    // Whether the form's window holds the keyboard: its top-level window is the active one and, for
    // an MDI child, it is the main window's active child.
    bool HoldsKeyboard() const;

signals:
    void Loaded();
    void Resized();
    void Unloaded();

protected:
    // Events, run by the form itself.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // A form that lays its controls out again when it is resized overrides this; one that does not
    // keeps its window no smaller than the size its design or its code gave it.
    virtual void Form_Resize();
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode)
    {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    // With KeyPreview on: a character typed into a control; 0 drops it, another code replaces it.
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }

    QString ErrorSource() const override { return m_name; }

private:
    friend class FormWindow;
    friend class MDIForm;
    friend class WidgetControl;

    // A handler bound to one control, of one of the events' shapes; monostate: no shape fits.
    using EventHandler =
        std::variant<std::monostate, std::function<void()>, std::function<void(int&)>, std::function<void(int&, int)>,
                     std::function<void(ColumnHeader*)>, std::function<void(ListItem*)>, std::function<void(Node*)>,
                     std::function<void(Button*)>, std::function<void(ButtonMenu*)>,
                     std::function<void(const QString&)>,
                     std::function<void(const QString&, const QString&, bool&)>>;
    template <class T>
    static constexpr bool isEventShape = std::is_constructible_v<EventHandler, std::in_place_type_t<T>>;
    template <class... A>
    struct FirstIsIndex : std::false_type {
    };
    template <class... R>
    struct FirstIsIndex<int, R...> : std::true_type {
        using Rest = std::function<void(R...)>;
    };
    // The handler for the element `index` of an array (-1: a single control): an array's element
    // passes its Index as the first argument.
    template <class F, class... A>
    static EventHandler makeHandler(F* self, void (F::*fn)(A...), int index)
    {
        if (index < 0) {
            if constexpr (isEventShape<std::function<void(A...)>>)
                return std::function<void(A...)>([self, fn](A... a) { (self->*fn)(std::forward<A>(a)...); });
        } else if constexpr (FirstIsIndex<A...>::value) {
            using Rest = typename FirstIsIndex<A...>::Rest;
            if constexpr (isEventShape<Rest>)
                return Rest([self, fn, index](auto&&... a) { (self->*fn)(index, std::forward<decltype(a)>(a)...); });
        }
        return std::monostate();
    }
    struct Binding {
        QString control; // case-folded
        QString event;
        QString handler;
        std::function<EventHandler(int index)> make;
    };
    void bind(const QString& handler, std::function<EventHandler(int index)> make);
    void wire(Control& c, const Binding& b);
    int TabIndexOf(const Control& c) const;
    void SetTabIndex(Control& c, int tabIndex);
    void applyTabOrder();

    ControlInit makeInit(const QString& name, int index, Control* container);
    void registerControl(Control* c, Control::Factory factory);
    bool unload(int mode);
    void finishUnload();
    QWidget* outer() const;
    void placeOnShow(QWidget* owner);
    void showInArea(MDIForm& mdi);
    void onResize();
    void onActivate();
    bool canTakeFocusBack(const QWidget* w) const;
    // The widget that takes the focus when none of the form's has it: the first control in the tab
    // order that the Tab key reaches, else its default button, else its first enabled button.
    QWidget* firstFocusable() const;
    friend class Keyboard;
    friend QWidget* WaitedOn(const QWidget* w);

    QString m_name;
    QList<Control*> m_controls;
    QList<Control*> m_tabOrder; // the controls that have a TabIndex, in tab order
    QList<Binding> m_bindings;
    QPointer<QMainWindow> m_window;
    QWidget* m_client = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    QEventLoop* m_modalLoop = nullptr;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_mdiChild = false;
    bool m_deleteOnUnload = false;
    bool m_keyPreview = false;
    bool m_positioned = false; // its code gave it a place
    bool m_focusPending = false; // a window it opened closed, or its control was disabled: the focus goes back to m_lastFocus
    QPointer<Form> m_opener;     // the form that held the keyboard when this one was shown
    QPointer<QWidget> m_lastFocus; // the last of its widgets that had the focus
    bool m_resizeHandled = true;     // cleared by the base Form_Resize: the form has no layout of its own
    bool m_keepsDesignSize = false;  // its window's minimum size is the size last given by the form
    bool m_placed = false; // StartUpPosition applied at the first show
    int m_startUp = vbStartUpWindowsDefault;
    int m_pointer = 0;
    QString m_tag;
    QRect m_twips; // last outer geometry set in twips
    bool m_hasTwips = false;
};

// Whether a window, or a child of the main window's area, can take the keys: shown, enabled, not
// minimised, and with an enabled control that the Tab key reaches when it has such controls (a form
// that waits with every control disabled takes none). The rule of where the keys go (Form.cpp) and
// the tests' check of it share it.
bool TakesKeys(const QWidget* w);
// The window that a form's window, or its child of the main window's area, waits on: it takes no keys
// itself and a form it opened (one that has the keys back when that closes) is shown and takes them,
// or will once restored, or waits on another one in turn; null when it waits on none. Such a window
// gives its keys to the one it waits on; the rule, the main window's children by keys, the main
// window itself and the tests' check all ask this.
QWidget* WaitedOn(const QWidget* w);

// The program's MDI form: its child forms are shown inside it.
class MDIForm : public Form {
    Q_OBJECT
public:
    explicit MDIForm(const QString& name);
    ~MDIForm() override;
    QMdiArea* Area() const { return m_area; }
    // The active child form, nullptr when none.
    Form* ActiveForm() const;
    // The loaded child forms.
    QList<Form*> Children() const;
    // The MDI form of the program (the last created), nullptr when none.
    static MDIForm* Main();

private:
    friend class Form;
    QMdiArea* m_area;
};

} // namespace forms

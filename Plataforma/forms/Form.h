#pragma once
// Forms: a window whose controls are created in its constructor and found by name, or by name and
// index in a control array, in the order they were added, names compared without regard to case.
// A window of the program derives from Form, adds its controls, connects their signals and overrides
// the events it handles:
//
//     class F_EJEMPLO : public forms::Form {
//     public:
//         F_EJEMPLO() : Form(QStringLiteral("F_EJEMPLO")) {
//             SetCaption(QStringLiteral("Ejemplo"));
//             SetClientSize(4800, 3000);
//             auto* t = Add<forms::TextBox>(QStringLiteral("txt"), 0);
//             t->Move(120, 120, 2000, 315);
//         }
//     protected:
//         void Form_Load() override { ... }
//     };
//
// Show(vbModal) returns when the form has been unloaded; Show() returns at once. Unloading runs
// QueryUnload and Unload (either may cancel), hides the window and ends a modal Show; the controls
// keep their values until the form object is destroyed, so the caller can read them back.
// Geometry is in twips: Left, Top, Width and Height are the outer window, ScaleWidth and ScaleHeight
// the client area.
#include "forms/Control.h"
#include "forms/FormErrors.h"
#include "forms/Object.h"

#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QEventLoop;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

namespace forms {

class FormWindow;
class MDIForm;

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
    // The loaded forms, in load order.
    static QList<Form*> Forms();

signals:
    void Loaded();
    void Resized();
    void Unloaded();

protected:
    // Events, run by the form itself.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode)
    {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    QString ErrorSource() const override { return m_name; }

private:
    friend class FormWindow;
    friend class MDIForm;
    ControlInit makeInit(const QString& name, int index, Control* container);
    void registerControl(Control* c, Control::Factory factory);
    bool unload(int mode);
    void finishUnload();
    QWidget* outer() const;
    void placeOnShow(Form* owner);
    void onResize();
    void onActivate();

    QString m_name;
    QList<Control*> m_controls;
    QPointer<QMainWindow> m_window;
    QWidget* m_client = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    QEventLoop* m_modalLoop = nullptr;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_mdiChild = false;
    bool m_deleteOnUnload = false;
    bool m_positioned = false;
    int m_startUp = vbStartUpWindowsDefault;
    int m_pointer = 0;
    QString m_tag;
    QRect m_twips; // last outer geometry set in twips
    bool m_hasTwips = false;
};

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

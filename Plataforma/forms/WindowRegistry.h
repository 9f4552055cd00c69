#pragma once
// The windows built from a control table, each registered by one line next to its table:
//
//     const forms::ControlTable F_EJEMPLO::Controles = kControles;
//     DEKOR_REGISTER_WINDOW(F_EJEMPLO);               // made by its default constructor
//     DEKOR_REGISTER_WINDOW(F_OTRA, QStringLiteral("X")); // made with these arguments
//
// so that what every window must honour on a screen (its size, its place over its owner, captions its
// controls hold) is checked over all of them, a window added later included. A registered window is
// made as its constructor leaves it, without the load of its data: its Form_Load, Form_Activate,
// Form_QueryUnload and Form_Unload do nothing, its Form_Resize is its own.
// The registrars live in the windows' libraries: a program that walks the windows links those objects
// whole, or a window nobody else refers to is left out of it.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

struct RegisteredWindow {
    QString name;   // the window's class
    QString source; // the source file that registered it
    ControlTable table;
    std::function<std::unique_ptr<Form>()> make;
};

// Every registered window, in registration order.
const std::vector<RegisteredWindow>& RegisteredWindows();

class WindowRegistrar {
public:
    WindowRegistrar(const char* name, const char* source, ControlTable table, std::function<std::unique_ptr<Form>()> make);
};

// A window as its design and constructor give it, its data not loaded.
template <class F>
class AsDesigned final : public F {
public:
    using F::F;

protected:
    void Form_Load() override {}
    void Form_Activate() override {}
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        (void)Cancel;
        (void)UnloadMode;
    }
    void Form_Unload(int& Cancel) override { (void)Cancel; }
};

} // namespace forms

#define DEKOR_REGISTER_WINDOW_JOIN2(a, b) a##b
#define DEKOR_REGISTER_WINDOW_JOIN(a, b) DEKOR_REGISTER_WINDOW_JOIN2(a, b)
#define DEKOR_REGISTER_WINDOW(Class, ...)                                                                    \
    static const ::forms::WindowRegistrar DEKOR_REGISTER_WINDOW_JOIN(dekorRegisteredWindow, __COUNTER__)(     \
        #Class, __FILE__, Class::Controles,                                                                  \
        [] { return std::unique_ptr<::forms::Form>(new ::forms::AsDesigned<Class>(__VA_ARGS__)); })

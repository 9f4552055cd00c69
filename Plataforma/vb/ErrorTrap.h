#pragma once
// The one error handler of the program's procedures: runs a body, traps whatever it raises (a
// RuntimeError or any other std::exception) and reports it in a box of the component, titled with
// the procedure's own title; the caller gets the procedure's failure result. Code that cannot fail
// runs without it.
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vb {

// Err.Number and Err.Description of a trapped failure: a RuntimeError's own; 7 "Memoria
// insuficiente" when memory ran out; 51 (internal error) and the exception's text for anything else.
int ErrNumber(const std::exception& e);
QString ErrDescription(const std::exception& e);

// What a procedure's error handler does: the box it shows and, after it, what else it does with
// the failure (its own error code, a clean-up).
struct ErrorHandler {
    ErrorHandler(QString title = {}, int style = vbInformation, bool numbered = false,
                 std::function<void(const std::exception&)> then = {})
        : Title(std::move(title)), Style(style), Numbered(numbered), Then(std::move(then))
    {
    }
    ErrorHandler(const char* title) : ErrorHandler(QString::fromUtf8(title)) {}

    QString Title; // the procedure's title; "" shows the component's
    int Style;     // its buttons; its icon is the critical one unless the procedure names a warning
    bool Numbered; // "[number]:description" (the number as a 16-bit integer) instead of the description
    std::function<void(const std::exception&)> Then;
};

// Shows the box of a trapped failure, then runs the handler's Then. A failure of the box itself is
// swallowed: reporting never raises.
void ReportError(const Componente& component, const ErrorHandler& handler, const std::exception& e);

// Runs body(): true when it ran to its end, false once what it raised has been reported.
template <class Body>
bool Trap(const Componente& component, const ErrorHandler& handler, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& e) {
        ReportError(component, handler, e);
        return false;
    }
}

// Runs body() and answers its value, or `failed` once what it raised has been reported.
template <class Body>
std::invoke_result_t<Body&> Trap(const Componente& component, const ErrorHandler& handler,
                                 std::type_identity_t<std::invoke_result_t<Body&>> failed, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        ReportError(component, handler, e);
        return failed;
    }
}

// Runs one step and passes over a run-time error it raises, as a handler that resumes at the next
// statement does for steps whose failure changes nothing the caller needs.
template <class Step>
void IgnoreErrors(Step&& step)
{
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

} // namespace vb

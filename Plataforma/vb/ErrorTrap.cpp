/*
 * Turns a caught exception into a number, a text and a box, then hands it to the handler's
 * follow-up. Trap calls ReportError from its catch clause, which takes the text from
 * ErrDescription and, for numbered handlers, the prefix from ErrNumber.
 */
#include "vb/ErrorTrap.h"

#include <new>

namespace vb {

namespace {

constexpr int kOutOfMemory = 7;
constexpr int kInternalError = 51;

} // namespace

int ErrNumber(const std::exception& e)
{
    if (auto* r = dynamic_cast<const RuntimeError*>(&e))
        return r->Number();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return kOutOfMemory;
    return kInternalError;
}

QString ErrDescription(const std::exception& e)
{
    if (auto* r = dynamic_cast<const RuntimeError*>(&e))
        return r->Description();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("Memoria insuficiente");
    return QString::fromLocal8Bit(e.what());
}

void ReportError(const Componente& component, const ErrorHandler& handler, const std::exception& e)
{
    try {
        QString text = ErrDescription(e);
        // The number is filled in before the text, so a percent marker inside the description
        // stays as it is. The cast wraps: 70000 shows as 4464.
        if (handler.Numbered)
            text = QStringLiteral("[%1]:%2").arg(static_cast<int16_t>(ErrNumber(e))).arg(text);
        // What a trapped failure tells is an error, whatever icon the procedure's handler names.
        int style = handler.Style;
        // Setting the critical icon here also keeps StyleOfKind from choosing the question mark:
        // 68 (Yes/No, information) becomes 20.
        if (MsgBoxIcon(style) == 0 || MsgBoxIcon(style) == vbInformation)
            style = (style & ~0x70) | vbCritical;
        component.MsgBox(text, style, handler.Title);
    } catch (...) {
        // A failing box changes nothing.
    }
    // Placed after the try block, so it runs even when the box failed.
    if (handler.Then)
        handler.Then(e);
}

} // namespace vb

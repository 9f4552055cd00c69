#pragma once
// What the copy of the support file needs of the windows, which a library without windows cannot
// reach: the destination chooser and the screen's mouse pointer. DKPRN_GSAL_Formularios installs one
// when the print module starts; without it the chooser cannot be shown (a run-time error) and the
// pointer stays as it is.
#include <QString>
#include <memory>

namespace DKPRN_GMI {
class clsGestorMensajes;
}

namespace DKPRN_GSAL {

// The screen's pointers the copy uses (the values of the forms' MousePointer).
constexpr int kPunteroDefecto = 0;
constexpr int kPunteroReloj = 11;

class DestinationChooser {
public:
    virtual ~DestinationChooser() = default;
    // Shows the chooser modally, its captions from the message table in the language, and lets
    // pending window events run after it. True when the user accepted, with the folder in `path`.
    virtual bool ChooseDestination(const std::shared_ptr<DKPRN_GMI::clsGestorMensajes>& mensajes, const QString& idioma,
                                   QString& path) = 0;
    virtual int MousePointer() const = 0;
    virtual void SetMousePointer(int pointer) = 0;
};

// Installs the window side and returns the one installed before (nullptr: none).
std::unique_ptr<DestinationChooser> SetDestinationChooser(std::unique_ptr<DestinationChooser> chooser);
// The window side installed, nullptr when none.
DestinationChooser* CurrentDestinationChooser();

// The screen's pointer through the window side; 0 and nothing done without one.
int ScreenPointer();
void SetScreenPointer(int pointer);

} // namespace DKPRN_GSAL

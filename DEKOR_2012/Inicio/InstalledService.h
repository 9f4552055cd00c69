#pragma once
// The slot through which a library above this one, or one still to come, offers the main window a
// service: the program (or a test) installs the object at start, the window asks for it when a
// command runs. Nothing is installed at first; a menu item whose service is missing is disabled.
#include <memory>
#include <utility>

namespace DEKOR_2012_Inicio {

template <class T>
class InstalledService {
public:
    // The installed object, nullptr while none is.
    static std::shared_ptr<T> Actual() { return Slot(); }
    // Installs another (nullptr: none) and returns the one it replaces.
    static std::shared_ptr<T> Instalar(std::shared_ptr<T> p_Objeto)
    {
        return std::exchange(Slot(), std::move(p_Objeto));
    }

protected:
    InstalledService() = default;
    ~InstalledService() = default;

private:
    static std::shared_ptr<T>& Slot()
    {
        static std::shared_ptr<T> objeto;
        return objeto;
    }
};

} // namespace DEKOR_2012_Inicio

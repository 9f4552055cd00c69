#pragma once
// The global screen manager as its concrete class: the program's forms need what the shared interface
// of VarGlobal lacks (the screen definitions and interfaces, InicializarInterfaz, DesHabilitar).
class QString;

namespace DKLIB_GPAN {
class clsGestorPantallas;
}
namespace forms {
class Form;
}

namespace VarGlobal {

// objGestorPantallas of the globals; error 91 when it has not been created (or is another manager).
DKLIB_GPAN::clsGestorPantallas& GestorPantallas();

// The screen definition of that name applied to the form in a language (captions, texts, centring
// when asked); error 5 when there is none, 13 when the item is no screen definition.
bool InicializarPantalla(forms::Form& p_Form, const QString& p_strNombre, const QString& p_strIdioma,
                         bool p_booCentrar);

} // namespace VarGlobal

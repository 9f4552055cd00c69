#pragma once
// The global screen manager as its concrete class: the program's forms need what the shared interface
// of VarGlobal lacks (the screen definitions and interfaces, InicializarInterfaz, DesHabilitar).
namespace DKLIB_GPAN {
class clsGestorPantallas;
}

namespace VarGlobal {

// objGestorPantallas of the globals; error 91 when it has not been created (or is another manager).
DKLIB_GPAN::clsGestorPantallas& GestorPantallas();

} // namespace VarGlobal

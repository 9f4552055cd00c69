#pragma once
// What the list screens call on the first form of the program, the main window, to open each other:
// the declarants list and the declarations list of one declarant never open one another directly.
// They find it with dynamic_cast on forms::Form::Forms().first().
#include "vb/Collection.h"

namespace DEKOR_2012_Inicio {

class IListasMdi {
public:
    virtual ~IListasMdi() = default;

    // Releases this copy's declarant locks and opens the declarants list (not modal) with the
    // declarant's data (item "NIF"), the filter (nullptr: the list keeps its own), whether it starts
    // a new declarant and whether it is opened to choose one. Omitted Booleans are False.
    virtual void ListaDeclarantes(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                                  bool p_booNuevo = false, bool p_booSeleccionar = false) = 0;

    // Opens the declarations list (not modal) of the declarant of p_colDatos (items "DECLARANTE" and
    // "DECLARACION"), with the declarants list's filter to go back with. No lock is taken or released.
    virtual void ListaDeclaraciones(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                                    bool p_booSeleccionar = false) = 0;
};

} // namespace DEKOR_2012_Inicio

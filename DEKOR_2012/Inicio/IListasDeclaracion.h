#pragma once
// The declarants list and the declarations list of the data-entry subsystem as the main window opens
// them, each with what the window gives its form before showing it (not modal). Until that subsystem
// installs its own, the program's one opens nothing.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DEKOR_2012_Inicio {

// What the declarants list is given, in the order it is given.
struct DatosListaDeclarantes {
    bool booNUEVO = false;
    vb::CollectionPtr colDatosDeclarante; // added to the form's colDatos under "DECLARANTE"
    QString strIdioma;
    QString strNif;
    bool booSeleccionar = false;
    vb::CollectionPtr colAcotacion; // nullptr: the form keeps its own filter
};

// What the declarations list is given, in the order it is given.
struct DatosListaDeclaraciones {
    vb::CollectionPtr colDeclarante;  // added to the form's colDatos under "DECLARANTE"
    vb::CollectionPtr colDeclaracion; // and under "DECLARACION"
    vb::CollectionPtr colAcotacionDeclarantes;
    QString strIdioma;
    bool booSeleccionar = false;
    QString strNif;
    QString strCodPeriodo;
    int32_t lngEjercicio = 0;
    int32_t lngSecuencia = 0;
};

class IListasDeclaracion {
public:
    virtual ~IListasDeclaracion() = default;

    virtual void AbrirListaDeclarantes(const DatosListaDeclarantes& p_Datos) = 0;
    virtual void AbrirListaDeclaraciones(const DatosListaDeclaraciones& p_Datos) = 0;

    // The program's one.
    static IListasDeclaracion& Actual();
    // Installs another and returns the one it replaces; nullptr puts back the one that opens nothing.
    static std::shared_ptr<IListasDeclaracion> Instalar(std::shared_ptr<IListasDeclaracion> p_Listas);
};

} // namespace DEKOR_2012_Inicio

#include "Trabajo/clsDeclaracion.h"

#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsGrupoOperadores.h"

namespace DKPRN_Trabajo {

clsDeclaracion::clsDeclaracion()
    : objDeclarante(std::make_shared<clsDeclarante>()), objOperador(std::make_shared<clsGrupoOperadores>())
{
    objDeclarante->objDeclaracion = this;
    objOperador->objDeclaracion = this;
}

clsDeclaracion::~clsDeclaracion() = default;

void clsDeclaracion::Terminar()
{
    objPresentacion = nullptr;
    objOperador.reset();
    objDeclarante.reset();
}

vb::CollectionPtr clsDeclaracion::colValoresDeclarante() const
{
    return objDeclarante ? objDeclarante->colValores : vb::CollectionPtr();
}

} // namespace DKPRN_Trabajo

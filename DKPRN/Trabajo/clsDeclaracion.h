#pragma once
// One declaration of a print job: the declarant record "1" with its record "8" (clsDeclarante) and
// the declaration's operation and rectification records (clsGrupoOperadores). The output stage's
// colDeclaraciones owns each declaration; the declaration owns its declarant and its operator group,
// which refer back to it without owning it. Terminar releases both.
#include "Trabajo/clsValidaciones349.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKPRN_Trabajo {

class IPresentacion;
class clsDeclarante;
class clsGrupoOperadores;

class clsDeclaracion : public vb::Object, public clsValidaciones349::IDeclaracion {
public:
    // Makes the declarant and the operator group, each referring back to the new declaration.
    clsDeclaracion();
    ~clsDeclaracion() override;
    clsDeclaracion(const clsDeclaracion&) = delete;
    clsDeclaracion& operator=(const clsDeclaracion&) = delete;

    // The presentation it belongs to (a back reference: not owned); set by the record loop.
    IPresentacion* objPresentacion = nullptr;
    std::shared_ptr<clsDeclarante> objDeclarante;
    std::shared_ptr<clsGrupoOperadores> objOperador;
    // Its position, from 1, in the output stage's colDeclaraciones; 0 until the record loop sets it.
    int32_t intNumeroDeclaracion = 0;
    // The field REFERENCIA of its record "8"; empty until that record arrives.
    QString strReferencia;

    // Releases the presentation, the operator group and the declarant, in this order. A second call
    // does nothing.
    void Terminar();

    vb::CollectionPtr colValoresDeclarante() const override;
};

} // namespace DKPRN_Trabajo

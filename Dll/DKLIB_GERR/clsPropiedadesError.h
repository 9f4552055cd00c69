#pragma once
// An error record flattened into texts, in the language asked for.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_GERR {

class clsPropiedadesError {
public:
    QString strObjeto_Nombre;
    QString strObjeto_Descripcion;
    QString strObjeto_Index;
    QString strCampo_Nombre;
    QString strCampo_Index;
    QString strCampo_Descripcion;
    QString strCampo_Valor;
    QString strCampoAdicional_Nombre;
    QString strCampoAdicional_Index;
    QString strCampoAdicional_Descripcion;
    QString strCampoAdicional_Valor;
    QString strError_Tipo;
    int32_t strError_Codigo = 0;  // a number, whatever its name says
    QString strError_Descripcion; // without the complementary text
    QString strTextoComplementario;
    vb::CollectionPtr colValoresAdicionales; // the record's own collection
};

} // namespace DKLIB_GERR

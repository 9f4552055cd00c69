#pragma once
// One record type of the viewer: a record format shown in the tree, its parent type in collective
// and in individual files, the field shown beside its description, and the key of the tree node last
// inserted for it.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_VISOR {

class ClsTipo : public vb::Object {
public:
    QString strTipo;
    QString strTipoPadreIndividual;
    QString strTipoPadreColectivo;
    QString strCampoContenido;
    bool booExclusivoColectivas = false;
    QString strDescripcion;
    QString strUltimoValorIns;
};

} // namespace DKLIB_VISOR

#pragma once
// An import format: a named set of fixed-width record formats read from one format table, with the
// record-format processor that decodes lines in them. The manager makes one per format it is given
// and the wizard offers them by description.
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace DKLIB_VURU {
class clsProcesadorFicheros;
}

namespace DKLIB_GIMP {

class clsFtoImportacion : public vb::Object {
public:
    // Makes its own processor, with no formats yet.
    clsFtoImportacion();
    // Drops the processor and lets pending events run.
    ~clsFtoImportacion() override;

    // The name, upper-cased and trimmed: the format's key among the manager's formats.
    QString strNombre;
    // The format table the formats came from (as "MI_FORMATO_ENTRADA").
    QString strFichero;
    // The text the wizard lists the format under.
    QString strDescripcion;
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> objGesFicheros;
    bool booEditable = false;
    QString strNotaAviso;
};

} // namespace DKLIB_GIMP

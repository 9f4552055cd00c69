#pragma once
// The print module's list of import marks: the identifiers of the declarations that the main program
// imported from files, read from the marks file that the job's parameter file names (section "TZK",
// key "FicheroMarcasImportacion"). The print module loads it once per run and asks it, for every
// declaration it reads, whether the declaration was imported.
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>

namespace DKLIB_VAZO {

class clsGestorMarImpMI {
public:
    // The boxes without a title of their own are titled with the component: the print module's build
    // passes its own (DKPRN_VAZO).
    explicit clsGestorMarImpMI(const vb::Componente& p_Componente = vb::Componente::De(QStringLiteral("DKLIB_VAZO")));

    // Replaces the list with the identifiers of the marks file that the parameter file names: one a
    // line (Windows-1252, CR LF), blank lines and repeats ignored. True with an empty list when no
    // file is named; False after the box "No se puede acceder al fichero '<path>'." when the named
    // file cannot be read (the list then stays empty).
    bool booCargarFicheroMarcas(const QString& p_strFicheroParametros);
    // True when the identifier, trimmed and upper-cased, is in the list (whole identifiers only).
    bool booMarcado(const QString& p_strID) const;
    // Adds the identifier trimmed and upper-cased; an empty one or one already listed is ignored.
    void AgregarIdentificador(const QString& p_strID);

    // The number of identifiers listed.
    int intNumeroMarcas() const { return m_colMarcas->Count(); }

private:
    vb::Componente m_componente;
    vb::CollectionPtr m_colMarcas;
};

} // namespace DKLIB_VAZO

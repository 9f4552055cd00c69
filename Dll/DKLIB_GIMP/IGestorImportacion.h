#pragma once
// What the application's importer reads back from the import manager, which hands itself to the
// importer with every line. The error tree is only named here, so that the library stays free of
// windows.
namespace Comun_Formularios {
class clsArbolErrores;
}

namespace DKLIB_GIMP {

class IGestorImportacion {
public:
    virtual ~IGestorImportacion() = default;
    // The manager's error tree, which the importer fills with the groups and errors of each line.
    virtual Comun_Formularios::clsArbolErrores& objArbolErrores() = 0;
};

} // namespace DKLIB_GIMP

#pragma once
// The windows a document's main window opens that live in later parts of this library: the header,
// persons, appealed-act and suspension forms and the printing of the document. Each registers its
// hook here; while a hook is empty its button opens nothing. A hook shows its window modally and
// answers the window's booAceptar.
#include <QString>
#include <functional>

namespace vb {
class Collection;
}
namespace DKDOC {
class DocumentFrame;
}

namespace DKDOC_Formularios {

class VentanaDocumento;

// What the persons window is given, in the order of its Inicializar.
struct ParametrosPersonas {
    DKDOC::DocumentFrame* objDocumento = nullptr;
    QString strObjeto;
    QString strIdioma;
    bool* booAlta = nullptr;
    QString strGrupoPersona;
    QString strGrupoRepresentante;
    QString strGrupoDocumento;
    QString strPantalla;
    QString strPrefijoPersona;
    QString strPrefijoRepresentante;
    bool booDatosBancarios = false;
    vb::Collection* colPersona = nullptr;
    vb::Collection* colRepresentante = nullptr;
};

struct Subventanas {
    // F_CAB_REQ or F_CAB_REC: the window's name, the document, the language, the model, the flag.
    std::function<bool(const QString&, DKDOC::DocumentFrame&, const QString&, const QString&, bool&)> Cabecera;
    std::function<bool(const ParametrosPersonas&)> Personas;
    // F_IDENTIFICACION: the document, the language, the model, the flag.
    std::function<bool(DKDOC::DocumentFrame&, const QString&, const QString&, bool&)> Identificacion;
    // F_SOL_SUSPENSION: the document, the language, the flag.
    std::function<bool(DKDOC::DocumentFrame&, const QString&, bool&)> Suspension;
    // Prints the document of the window.
    std::function<void(VentanaDocumento&)> Imprimir;

    // The hooks installed; tests and the later windows set them.
    static Subventanas& Instance();
};

} // namespace DKDOC_Formularios

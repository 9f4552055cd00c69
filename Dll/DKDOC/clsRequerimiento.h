#pragma once
// The response to a requirement of the administration.
#include "DKDOC/DocumentFrame.h"

namespace DKDOC {

class clsRequerimiento : public DocumentFrame {
public:
    clsRequerimiento() : DocumentFrame(kRequerimiento) {}
    // Shows the document's main window modally; returns when it has closed.
    void MostrarRequerimiento(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
    {
        Mostrar(p_strIdioma, p_strModelo, p_booPruebas);
    }
};

} // namespace DKDOC

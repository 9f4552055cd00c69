#pragma once
// The writ asking for a filed return to be rectified.
#include "DKDOC/DocumentFrame.h"

namespace DKDOC {

class clsRectificacion : public DocumentFrame {
public:
    clsRectificacion() : DocumentFrame(kRectificacion) {}
    // Shows the document's main window modally; returns when it has closed.
    void MostrarRectificacion(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
    {
        Mostrar(p_strIdioma, p_strModelo, p_booPruebas);
    }
};

} // namespace DKDOC

#pragma once
// The appeal for reversal of an act, with its suspension request.
#include "DKDOC/DocumentFrame.h"

namespace DKDOC {

class clsRecurso : public DocumentFrame {
public:
    clsRecurso() : DocumentFrame(kRecurso) {}
    // Shows the document's main window modally; returns when it has closed.
    void MostrarRecurso(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
    {
        Mostrar(p_strIdioma, p_strModelo, p_booPruebas);
    }
};

} // namespace DKDOC

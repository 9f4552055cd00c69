#pragma once
// The main program's list windows: a paged list window in the program's language, whose texts come
// from the program's message table and which applies its screen definition as it loads.
#include "ListaPaginada/ListWindow.h"
#include "vb/ErrorTrap.h"

#include <QString>

namespace DEKOR_2012_Listas_Formularios {

class ProgramListWindow : public DEKOR_2012_ListaPaginada::ListWindow {
public:
    QString strIdioma = QStringLiteral("C");

protected:
    using ListWindow::ListWindow;

    // A message of the program's table in the window's language.
    QString strMensaje(const QString& p_strGrupo, int p_lngNumero) const;
    // The hourglass, then the window's screen definition in its language; a failure is shown with the
    // load's handler and the load goes on.
    void AplicarPantalla(const vb::ErrorHandler& p_Error);
};

} // namespace DEKOR_2012_Listas_Formularios

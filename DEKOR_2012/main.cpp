// Entry point of the main program.
#include "DKLIB_VURU/Formularios/CourierLinePrinter.h"
#include "Datos/clsGestorValidar349.h"
#include "EntradaDatos/F_RD349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/StartupServices.h"
#include "Listas/Formularios/ListaRectificaciones.h"
#include "Listas/Formularios/ListasDeclaracion.h"
#include "Presentacion/ImportacionCommand.h"
#include "Presentacion/PresentationCommand.h"
#include "Servicios/DocumentosAdjuntos.h"
#include "Servicios/InstalarCopiaSeguridad.h"
#include "Servicios/InstalarVisor.h"
#include "forms/QtMessageService.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_2012"));
    QApplication::setApplicationVersion(QStringLiteral(DEKOR_VERSION));
    forms::InstalarServicioMensajes();
    // The record-format engine prints its listings on the program's printer.
    DKLIB_VURU_Formularios::InstallCourierLinePrinter();
    // What start-up creates from the libraries above its own.
    DEKOR_2012_Inicio::Servicios().CrearGestorValidar = [] {
        return std::make_shared<DEKOR_2012_Datos::clsGestorValidar349>();
    };
    DEKOR_2012_EntradaDatos::InstalarServiciosArranque();
    DEKOR_2012_Inicio::IListasDeclaracion::Instalar(
        std::make_shared<DEKOR_2012_Listas_Formularios::ListasDeclaracion>());
    // The presentation of the main window's command and of the declaration form's buttons.
    DEKOR_2012_Presentacion::InstalarPresentacion();
    // The import of declaration files behind the main window's import command.
    DEKOR_2012_Presentacion::InstalarImportacion();
    // The declaration form opens the list screens' rectifications list.
    DEKOR_2012_Listas_Formularios::InstalarListaRectificaciones();
    // The declaration-file viewer of the main window's viewer item.
    DEKOR_2012_Servicios::InstalarVisor();
    // The backup manager of the main window's backup and restore items.
    DEKOR_2012_Servicios::InstalarCopiaSeguridad();
    // The attached documents of the main window's and the declarants list's menus.
    DEKOR_2012_Servicios::InstalarDocumentosAdjuntos();
    DEKOR_MAIN::Main();
    // A failed start leaves no window: the program ends.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    const bool abierta = std::any_of(ventanas.begin(), ventanas.end(), [](const QWidget* w) { return w->isVisible(); });
    const int rc = abierta ? app.exec() : 0;
    DEKOR_MAIN::End();
    return rc;
}

// Entry point of the main program.
#include "Inicio/DEKOR_MAIN.h"
#include "forms/QtMessageService.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_2012"));
    QApplication::setApplicationVersion(QStringLiteral(DEKOR_VERSION));
    forms::InstalarServicioMensajes();
    DEKOR_MAIN::Main();
    // A failed start leaves no window: the program ends.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    const bool abierta = std::any_of(ventanas.begin(), ventanas.end(), [](const QWidget* w) { return w->isVisible(); });
    const int rc = abierta ? app.exec() : 0;
    DEKOR_MAIN::End();
    return rc;
}

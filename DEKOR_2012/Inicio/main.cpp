// Entry point of the main program.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include "forms/ServicioMensajesQt.h"

// QApplication comes first because Qt widgets cannot be created without it; the event loop's
// result becomes the program's exit code.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_2012"));
    forms::InstalarServicioMensajes();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Modelo 349"));
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}

#include "Inicio/DEKOR_MAIN.h"

#include "forms/QtMessageService.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

namespace DEKOR_MAIN {

namespace {
QPointer<QMainWindow> mdi;
}

void Main()
{
    forms::InstalarServicioMensajes();
    mdi = new QMainWindow;
    mdi->setObjectName(QStringLiteral("Mdi"));
    mdi->setWindowTitle(QStringLiteral("Modelo 349"));
    mdi->setCentralWidget(new QMdiArea(mdi));
    mdi->resize(1024, 720);
    mdi->show();
}

QMainWindow* Mdi()
{
    return mdi;
}

void End()
{
    delete mdi;
}

} // namespace DEKOR_MAIN

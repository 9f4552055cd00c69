// Entry point of the print module: one argument, the path of the job's parameter file.
#include "DKPRN_GMI/Formularios/FormParameterEntry.h"
#include "DKPRN_GSAL/Formularios/FormDestinationChooser.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DKPRN"));
    QApplication::setApplicationVersion(QStringLiteral(DEKOR_VERSION));
    // The parameter manager asks for the parameters in its entry form when no file is given.
    DKPRN_GMI_Formularios::RegisterParameterEntry();
    // The copy of the support file chooses its destination in the chooser window.
    DKPRN_GSAL_Formularios::RegisterDestinationChooser();
    return 0;
}

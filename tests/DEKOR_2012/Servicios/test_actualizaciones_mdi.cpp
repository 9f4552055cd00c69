// The main window's update item with the update service installed: it opens the update wizard;
// the wizard's backup button makes the item run the backup command next.
#include "DKLIB_VAZO/Formularios/F_TZK_FTP.h"
#include "Inicio/IComandoActualizacion.h"
#include "Inicio/ICopiaSeguridad.h"
#include "Inicio/Mdi.h"
#include "Servicios/InstalarActualizaciones.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StartupGlobalsFixture.h"
#include "ServicioMdi.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::Mdi;
using DKLIB_VAZO_Formularios::F_TZK_FTP;

namespace {

// A backup command that only counts its runs.
class CopiaContada : public DEKOR_2012_Inicio::ICopiaSeguridad {
public:
    std::unique_ptr<DEKOR_2012_Inicio::IGestorCopiaSeguridad> CrearGestorCopiaSeguridad() override
    {
        ++veces;
        return nullptr;
    }
    int veces = 0;
};

class ActualizacionesMdi : public ServicioMdi {
protected:
    void Instalar() override
    {
        DEKOR_2012_Servicios::InstalarActualizaciones();
        DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(copia);
    }
    void Desinstalar() override
    {
        DEKOR_2012_Inicio::IComandoActualizacion::Instalar(nullptr);
        DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(nullptr);
        DEKOR_2012_Inicio::RestablecerServicios();
    }

    std::shared_ptr<CopiaContada> copia = std::make_shared<CopiaContada>();
};

TEST_F(ActualizacionesMdi, TheUpdateItemOpensTheWizardAndItsBackupButtonRunsTheBackup)
{
    EXPECT_TRUE(DEKOR_2012_Inicio::Servicios().ComprobarActualizaciones);
    ASSERT_TRUE(mdi->Menu(QStringLiteral("MnuAyActu")).Enabled());
    testing_support::MessageRecorder cajas;
    cajas.Expect(QStringLiteral("Recuerde que una vez haya realizado la copia de seguridad"));
    cajas.AllowAny();
    QString ini;
    QString trabajo;
    {
        testing_support::DialogDriver dialogos;
        dialogos.Then<F_TZK_FTP>(QStringLiteral("F_TZK_FTP"), [&](F_TZK_FTP& f) {
            ini = f.strArchivoINI;
            trabajo = f.strCarpetaTrabajo;
            EXPECT_EQ(f.Caption(), QStringLiteral("Gestión de actualizaciones"));
            testing_support::KeyClick(f.cmd(2).Widget(), Qt::Key_Space);
        });
        mdi->Menu(QStringLiteral("MnuAyActu")).Action()->trigger();
    }
    EXPECT_EQ(ini, programa.file(QStringLiteral("DEKOR_2012.INI")));
    EXPECT_EQ(trabajo, dir.path());
    // The backup command ran after the wizard: its first step needs the network manager, which
    // this fixture does not set, so it stops with its box before making a manager.
    ASSERT_GE(cajas.Count(), 2);
    EXPECT_EQ(cajas.Boxes().at(1).title, QStringLiteral("Hacer copia seguridad"));
}

} // namespace

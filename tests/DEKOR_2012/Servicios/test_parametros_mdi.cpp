// The main window's parameters item with the parameters dialog installed: it opens the dialog on
// DEKOR_2012.INI of the program folder with the automatic-backup option on, the main window greyed
// behind it, and accepting it writes the file.
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/Formularios/F_APP_PARAM.h"
#include "Inicio/IParametrosAplicacion.h"
#include "Inicio/Mdi.h"
#include "Servicios/InstalarParametros.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/DrawnDisabled.h"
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
using DKLIB_VAZO_Formularios::F_APP_PARAM;

namespace {

class ParametrosMdi : public ServicioMdi {
protected:
    void Instalar() override
    {
        DEKOR_2012_Servicios::InstalarParametrosAplicacion();
    }
    void Desinstalar() override
    {
        DEKOR_2012_Inicio::IParametrosAplicacion::Instalar(nullptr);
    }

};

TEST_F(ParametrosMdi, TheParametersItemOpensTheDialogOnTheProgramsIniFile)
{
    const QString ini = programa.file(QStringLiteral("DEKOR_2012.INI"));
    testing_support::MessageRecorder cajas;
    cajas.Expect(QStringLiteral("Para que tengan efecto los cambios, debe reiniciar la aplicación"));
    ASSERT_TRUE(mdi->Menu(QStringLiteral("mnuParams")).Enabled());
    QString fichero, escritura, red;
    bool ktr = false;
    QStringList habilitados;
    {
        testing_support::DialogDriver dialogos;
        dialogos.Then<F_APP_PARAM>(QStringLiteral("F_APP_PARAM"), [&](F_APP_PARAM& f) {
            // The main window waits greyed once the dialog has the keys.
            (void)QTest::qWaitFor([&] { return !mdi->Window()->isEnabled(); }, testing_support::kXServerWait);
            habilitados = testing_support::DrawnEnabled(mdi->Window());
            fichero = f.strIni;
            escritura = f.strBaseDatosEscritura;
            red = f.strBaseDatosRed;
            ktr = f.lblOpcion(2).Enabled() && f.imgOpc(2).Enabled();
            testing_support::KeyClick(f.optComprobar(0).Widget(), Qt::Key_Space);
            testing_support::KeyClick(f.cmd(0).Widget(), Qt::Key_Space);
        });
        mdi->Menu(QStringLiteral("mnuParams")).Action()->trigger();
    }
    EXPECT_EQ(fichero, ini);
    EXPECT_EQ(escritura, dir.file(QStringLiteral("ZEZUVI12.MDB")));
    EXPECT_EQ(red, programa.file(QStringLiteral("ROVUZU12.MDB")));
    EXPECT_TRUE(ktr);
    // Behind the dialog the main window waits greyed whole, and takes input again once it closes.
    EXPECT_TRUE(habilitados.isEmpty()) << "drawn as enabled behind the dialog:\n  "
                                       << habilitados.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(mdi->Enabled());
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("Actualizacion"), QStringLiteral("Automatica"), "?"),
              QStringLiteral("S"));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("KTR"), QStringLiteral("Activa"), "?"), QStringLiteral("S"));
}

} // namespace

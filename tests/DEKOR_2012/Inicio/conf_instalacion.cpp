// Completes the installation in a process of its own, as start-up does, for tests that watch or cut
// its renames:  inicio_conf_instalacion <program folder> [<network folder>]
// With a network folder the first run's dialogs choose a network installation there. Boxes go to
// the standard output ("title|text", line breaks as "\n") and are answered OK; the last line is
// "OK" or "FALLO".
#include "DKLIB_GCS/ClsConversionBD.h"
#include "Inicio/ClsConfInstalacion.h"
#include "Inicio/F_RED.h"
#include "Inicio/F_RUTA_BD.h"
#include "Inicio/UserDatabaseTables.h"
#include "support/DialogDriver.h"
#include "forms/Controls.h"
#include "vb/MessageService.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

class ImprimirCajas : public vb::MessageService {
public:
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        QString texto = prompt;
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        std::printf("%s|%s\n", title.toUtf8().constData(), texto.toUtf8().constData());
        std::fflush(stdout);
        return vb::vbOK;
    }
    bool InputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    bool OpenFile(const vb::FileChoice&, QString&) override { return false; }
    bool SaveFile(const vb::FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(vb::PrinterChoice&) override { return false; }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const QString programa = QString::fromLocal8Bit(argv[1]);
    vb::SetMessageService(std::make_unique<ImprimirCajas>());
    std::unique_ptr<testing_support::DialogDriver> dialogos;
    if (argc == 3) {
        const QString red = QString::fromLocal8Bit(argv[2]);
        dialogos = std::make_unique<testing_support::DialogDriver>();
        dialogos->Then<DEKOR_2012_Inicio::F_RED>(QStringLiteral("F_RED"), [](DEKOR_2012_Inicio::F_RED& f) {
            f.optRed(1).SetValue(true);
            f.cmd().PerformClick();
        });
        dialogos->Then<DEKOR_2012_Inicio::F_RUTA_BD>(QStringLiteral("F_RUTA_BD"),
                                                      [red](DEKOR_2012_Inicio::F_RUTA_BD& f) {
                                                          f.txt(0).SetText(red);
                                                          f.cmd(1).PerformClick();
                                                      });
    }
    DEKOR_2012_Inicio::ClsConfInstalacion conf(programa);
    conf.strBDVacia = QStringLiteral("ZEZUVI12VB.MDB");
    conf.clsConverBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
    DEKOR_2012_Inicio::RegisterUserDatabaseTables(*conf.clsConverBD);
    conf.AgregarArchivosRed(programa + QStringLiteral("/ZEZUVI12.MDB"), QStringLiteral("BD_ESCRITURA"));
    conf.AgregarArchivosRed(programa + QStringLiteral("/ROVUZU12.MDB"));
    conf.StrFicheroINI = programa + QStringLiteral("/DEKOR_2012.INI");
    const bool correcto = conf.booCompletarInstalacion();
    dialogos.reset();
    std::printf("%s\n", correcto ? "OK" : "FALLO");
    return 0;
}

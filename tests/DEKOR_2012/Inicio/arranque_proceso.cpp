// Runs start-up in a process of its own over the program folder given as its one argument, as the
// program does, with a message service that writes each box on standard output ("title|style|text",
// line breaks as "\n") and answers OK. Exits 0 when start-up returns.
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/StartupServices.h"
#include "vb/MessageService.h"

#include <QApplication>
#include <cstdio>

namespace {

class ImprimirCajas : public vb::MessageService {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        QString texto = prompt;
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        std::printf("%s|%d|%s\n", title.toUtf8().constData(), style, texto.toUtf8().constData());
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
    if (argc != 2)
        return 2;
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    vb::SetMessageService(std::make_unique<ImprimirCajas>());
    DEKOR_2012_Inicio::Servicios().CarpetaPrograma = [carpeta] { return carpeta; };
    DEKOR_2012_Inicio::Servicios().MostrarVentanaPrincipal = [](const DEKOR_2012_Inicio::DatosVentanaPrincipal&) {
        std::printf("VENTANA\n");
    };
    DEKOR_MAIN::Main();
    DEKOR_MAIN::End();
    return 0;
}

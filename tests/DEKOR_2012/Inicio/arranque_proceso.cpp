// Runs start-up in a process of its own over the program folder given as its first argument, as the
// program does, with a message service that writes each box on standard output ("title|style|text",
// line breaks as "\n") and answers OK. Exits 0 when start-up returns.
// With "salir" as second argument the real main window opens and the event loop runs; once the
// window's first activation is over (the cover screen closed with its button), the declarant menu's
// "&Salir" is clicked; the program then ends as the program's main does, with the event loop's code.
// One still running after 60 seconds exits with 4.
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/Mdi.h"
#include "Inicio/StartupServices.h"
#include "forms/Controls.h"
#include "vb/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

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

// Closes the cover screen while it is open, then clicks "&Salir" once.
void Salir()
{
    auto* reloj = new QTimer(QCoreApplication::instance());
    QObject::connect(reloj, &QTimer::timeout, [reloj] {
        for (forms::Form* f : forms::Form::Forms())
            if (f->IsModal()) {
                if (auto* boton = dynamic_cast<forms::CommandButton*>(f->FindControl(QStringLiteral("cmd"))))
                    boton->PerformClick();
                return;
            }
        for (forms::Form* f : forms::Form::Forms())
            if (auto* mdi = dynamic_cast<DEKOR_2012_Inicio::Mdi*>(f)) {
                reloj->stop();
                std::printf("SALIR\n");
                std::fflush(stdout);
                mdi->Menu(QStringLiteral("MnuDec"), 3).Action()->trigger();
                return;
            }
    });
    reloj->start(200);
    QTimer::singleShot(60000, [] { std::_Exit(4); });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const bool salir = argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("salir");
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    vb::SetMessageService(std::make_unique<ImprimirCajas>());
    DEKOR_2012_Inicio::Servicios().CarpetaPrograma = [carpeta] { return carpeta; };
    if (!salir)
        DEKOR_2012_Inicio::Servicios().MostrarVentanaPrincipal = [](const DEKOR_2012_Inicio::DatosVentanaPrincipal&) {
            std::printf("VENTANA\n");
        };
    DEKOR_MAIN::Main();
    if (salir) {
        Salir();
        const int rc = app.exec();
        DEKOR_MAIN::End();
        return rc;
    }
    DEKOR_MAIN::End();
    return 0;
}

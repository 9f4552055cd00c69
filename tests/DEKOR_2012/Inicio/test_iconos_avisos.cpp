// The icon of the boxes of the program's procedures: each box as the procedure shows it, in each
// language, by the windowed message service over the main window, answered with Enter; the icon is
// read off the box on the screen. It is the kind of the message, whatever names, paths or numbers the
// box shows with it.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_BUSCAR_BD.h"
#include "Inicio/ICopiaSeguridad.h"
#include "Inicio/Mdi.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "forms/Controls.h"
#include "forms/QtMessageService.h"
#include "support/Databases.h"
#include "support/Keys.h"
#include "support/TestEnv.h"
#include "support/VentanaPrincipalMostrada.h"
#include "vb/RuntimeError.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using DEKOR_2012_Inicio::ICopiaSeguridad;
using DEKOR_2012_Inicio::IGestorCopiaSeguridad;
using DEKOR_2012_Inicio::Mdi;

// The backup manager the backup command drives: the copy is written (to the file given), fails, or
// fails with a run-time error.
struct GuionCopia {
    enum Fin { Escrita, Fallida, Excepcion } fin = Escrita;
    QString fichero;
};

class GestorCopia : public IGestorCopiaSeguridad {
public:
    explicit GestorCopia(const GuionCopia& g) : guion(g) {}
    void strIdioma(const QString&) override {}
    void strClave(const QString&) override {}
    void strModelo(const QString&) override {}
    void intEjercicio(int16_t) override {}
    void strCarpetaTrabajo(const QString&) override {}
    void strCarpetaSeleccionArchivos(const QString&) override {}
    void strBDLectura(const QString&) override {}
    void strFIni(const QString&) override {}
    vb::Collection& colConsultas() override { return consultas; }
    void objConversorBD(std::shared_ptr<DKLIB_GCS::ClsConversionBD>) override {}
    bool booAgregarFichero(QString&, QString&) override { return true; }
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado) override
    {
        if (guion.fin == GuionCopia::Excepcion)
            vb::Raise(53, QStringLiteral("No se ha encontrado el archivo"), QString());
        p_strFichero = guion.fichero;
        p_booCancelado = false;
        return guion.fin == GuionCopia::Escrita;
    }
    bool booRestaurar(bool& p_booCancelado, bool) override
    {
        p_booCancelado = true;
        return true;
    }

private:
    const GuionCopia& guion;
    vb::Collection consultas;
};

class CopiaSeguridad : public ICopiaSeguridad {
public:
    std::unique_ptr<IGestorCopiaSeguridad> CrearGestorCopiaSeguridad() override
    {
        return std::make_unique<GestorCopia>(guion);
    }
    GuionCopia guion;
};

class IconosAvisos : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarGlobal::Instance() = VarGlobal::Globals{};
        const QString referencia = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
        auto pantallas = std::make_shared<DKLIB_GPAN::clsGestorPantallas>();
        DKLIB_GBD::clsInterfazAlmacDAO36 almacen;
        ASSERT_TRUE(almacen.booConectar(referencia, false, true, 2013));
        ASSERT_TRUE(pantallas->booCargarGestorPantallas(almacen, 2013));
        almacen.CerrarBD();
        VarGlobal::Instance().objGestorPantallas = pantallas;
        VarGlobal::Instance().strRutaAplicacion = dir.path();
        auto mensajes = std::make_shared<DKLIB_GMEN::clsGestorMensajes>();
        ASSERT_TRUE(mensajes->booInicializar(referencia, QStringLiteral("CON"), QStringLiteral("CON"), 2013));
        VarGlobal::Instance().objGestorMensajes = mensajes;
        // The user database of the work folder, and no network management (an INI of the program
        // folder that says so), as the backup command needs them.
        VarGlobal::Instance().strCarpetaTrabajo = dir.path();
        auto escritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(escritura->booConectar(testing_support::FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB")),
                                           false, false, 2013));
        VarGlobal::Instance().objBDEscritura = escritura;
        QFile ini(dir.file(QStringLiteral("RED.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Configuracion Red]\r\nHabilitado=NO\r\n");
        ini.close();
        VarGlobal::Instance().objGestorRed = std::make_shared<DEKOR_2012_Inicio::clsGestorRed>(dir.path());
        ICopiaSeguridad::Instalar(copias);
        previo = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
    }
    void TearDown() override
    {
        vb::SetMessageService(std::move(previo));
        ICopiaSeguridad::Instalar(nullptr);
        if (VarGlobal::Instance().objBDEscritura)
            VarGlobal::Instance().objBDEscritura->CerrarBD();
        VarGlobal::Instance() = VarGlobal::Globals{};
    }

    struct Caja {
        bool mostrada = false;
        int cajas = 0;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        QString texto;
    };
    // Runs `mostrar`, which shows one box: the box is read and Enter pressed on it (and on any other
    // box, counted, so that none is left open).
    static Caja Leer(const std::function<void()>& mostrar)
    {
        Caja caja;
        QObject contexto;
        QTimer vigia;
        QList<QPointer<QMessageBox>> respondidas;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, &contexto, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || respondidas.contains(box))
                return;
            respondidas << box;
            if (caja.cajas++ == 0) {
                caja.mostrada = true;
                caja.icono = box->icon();
                caja.texto = box->text();
            }
            testing_support::KeyClick(box, Qt::Key_Return);
        });
        vigia.start();
        mostrar();
        vigia.stop();
        return caja;
    }

    testing_support::ScratchDir dir;
    std::unique_ptr<vb::MessageService> previo;
    std::shared_ptr<CopiaSeguridad> copias = std::make_shared<CopiaSeguridad>();
};

} // namespace

// Each box of a procedure takes the icon of its message's kind, whatever it shows besides: a backup
// saved in a folder whose name tells of errors only informs; a failed or trapped backup is an error;
// the main window closed over a child and the locator's refusal of a missing file in such a folder
// refuse what was asked.
TEST_F(IconosAvisos, EachProcedureShowsTheIconOfItsMessageWhateverItsData)
{
    Mdi mdi;
    mdi.Load();
    ASSERT_TRUE(testing_support::ShowMainWindow(mdi, QSize(900, 700)));
    const QString carpetaErrores = dir.file(QStringLiteral("Errores akatsak/0 errores"));
    ASSERT_TRUE(QDir().mkpath(carpetaErrores));
    const auto copia = [&](GuionCopia::Fin fin) {
        return [&, fin](Mdi& m, const QString& i) {
            m.strIdioma(i);
            copias->guion.fin = fin;
            copias->guion.fichero = carpetaErrores + QStringLiteral("/Error 0 - copia fallida.TZK");
            m.Menu(QStringLiteral("mnuHacerCop"), 0).Action()->trigger();
        };
    };
    struct Caso {
        const char* nombre;
        std::function<void(Mdi&, const QString&)> mostrar;
        QMessageBox::Icon icono;
    };
    const Caso casos[] = {
        {"copia guardada", copia(GuionCopia::Escrita), QMessageBox::Information},
        {"copia fallida", copia(GuionCopia::Fallida), QMessageBox::Critical},
        {"copia interrumpida", copia(GuionCopia::Excepcion), QMessageBox::Critical},
        // The main window closed from its frame while a child window is open.
        {"No se puede cerrar el programa",
         [](Mdi& m, const QString& i) {
             m.strIdioma(i);
             forms::Form hija(QStringLiteral("F_HIJA"));
             hija.SetMDIChild(true);
             hija.Show();
             m.Window()->close();
             EXPECT_TRUE(m.IsLoaded());
             hija.Unload();
         },
         QMessageBox::Warning},
        // The previous exercise's database looked for where there is no file.
        {"No existe el fichero",
         [this](Mdi&, const QString&) {
             DEKOR_2012_Inicio::F_BUSCAR_BD f;
             f.strAplicacion = QStringLiteral("Modelo 349 - 2011");
             f.strBDE = QStringLiteral("/instalado/DORURO11/DORURO11.MDB");
             f.Show();
             f.CtlAs<forms::TextBox>(QStringLiteral("txt"), 0)
                 .SetText(dir.file(QStringLiteral("Errores/DORURO11.MDB")));
             f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
             f.Unload();
         },
         QMessageBox::Warning},
    };
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")})
        for (const Caso& c : casos) {
            const Caja caja = Leer([&] { c.mostrar(mdi, idioma); });
            ASSERT_TRUE(caja.mostrada) << c.nombre << " " << idioma.toStdString();
            EXPECT_EQ(caja.cajas, 1) << c.nombre << " " << idioma.toStdString();
            EXPECT_FALSE(caja.texto.trimmed().isEmpty()) << c.nombre;
            EXPECT_EQ(caja.icono, c.icono)
                << c.nombre << " " << idioma.toStdString() << ": " << caja.texto.toStdString();
        }
    mdi.Unload();
}

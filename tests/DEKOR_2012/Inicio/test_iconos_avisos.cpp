// The icon of the boxes that tell an error or refuse what the user asked: each box as the program
// shows it, its text from the program's message tables in each language and the style its procedure
// passes, shown by the windowed message service over the main window and answered with Enter; the
// icon is read off the box on the screen.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_VAZO/MensajesActualizacion.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/Mdi.h"
#include "Inicio/VarGlobal.h"
#include "forms/QtMessageService.h"
#include "support/Keys.h"
#include "support/TestEnv.h"
#include "support/VentanaPrincipalMostrada.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using DEKOR_2012_Inicio::Mdi;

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
        previo = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
    }
    void TearDown() override
    {
        vb::SetMessageService(std::move(previo));
        VarGlobal::Instance() = VarGlobal::Globals{};
    }

    struct Caja {
        bool mostrada = false;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        QString texto;
    };
    // Runs `mostrar`, which shows one box: the box is read and Enter pressed on it.
    static Caja Leer(const std::function<void()>& mostrar)
    {
        Caja caja;
        QObject contexto;
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, &contexto, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || caja.mostrada)
                return;
            caja.mostrada = true;
            caja.icono = box->icon();
            caja.texto = box->text();
            testing_support::KeyClick(box, Qt::Key_Return);
        });
        vigia.start();
        mostrar();
        vigia.stop();
        return caja;
    }

    testing_support::ScratchDir dir;
    std::unique_ptr<vb::MessageService> previo;
};

QString Texto(const char* grupo, int numero, const QString& idioma)
{
    return DEKOR_MAIN::strTextoMensaje(QString::fromLatin1(grupo), numero, idioma);
}

QString Actualizacion(int codigo, const QString& idioma)
{
    for (const auto& m : DKLIB_VAZO::kMensajesActualizacion)
        if (m.lngCodigo == codigo)
            return QString::fromUtf8(
                reinterpret_cast<const char*>(idioma == QLatin1String("E") ? m.strEuskera : m.strCastellano));
    return QString();
}

} // namespace

// A refusal or an error never shows the information icon, whatever icon its procedure passes and
// whether its message table gives a kind or not; what only informs keeps that icon.
TEST_F(IconosAvisos, ErrorsAndRefusalsNeverShowTheInformationIcon)
{
    Mdi mdi;
    mdi.Load();
    ASSERT_TRUE(testing_support::ShowMainWindow(mdi, QSize(900, 700)));
    struct Caso {
        const char* nombre;
        std::function<void(Mdi&, const QString&)> mostrar;
        QMessageBox::Icon icono;
    };
    const Caso casos[] = {
        // The data-entry verbs: a record whose key the table has already.
        {"Registro duplicado",
         [](Mdi&, const QString& i) { vb::MsgBox(Texto("CLS", 2, i), vb::vbInformation, Texto("VAL", 12, i)); },
         QMessageBox::Warning},
        // The change of a declarant's NIF to one that another declarant has.
        {"Ya existe un declarante con este NIF",
         [](Mdi&, const QString& i) { vb::MsgBox(Texto("CLS", 42, i), vb::vbInformation, QStringLiteral("NIF")); },
         QMessageBox::Warning},
        // The update wizard's notice of a file it could not reach, and a procedure's trapped failure.
        {"Error de acceso a la ruta",
         [](Mdi&, const QString&) {
             vb::MsgBox(vb::RuntimeError::StandardDescription(75) + QStringLiteral(": /no/PARAM.INI"),
                        vb::vbInformation, QStringLiteral("Asistente"));
         },
         QMessageBox::Critical},
        {"trapped failure",
         [](Mdi&, const QString&) {
             vb::Trap(vb::Componente::De(QStringLiteral("DKLIB_VAZO")), vb::ErrorHandler(QStringLiteral("Form_Load")),
                      [] { vb::Raise(vb::errObjectNotSet); });
         },
         QMessageBox::Critical},
        {"No se pudo conectar",
         [](Mdi&, const QString& i) {
             vb::MsgBox(Actualizacion(49, i) + QStringLiteral("\r\n\r\nHTTPS://ACTUALIZACIONES.EXAMPLE/A.TXT"),
                        vb::vbInformation, QStringLiteral("Asistente"));
         },
         QMessageBox::Critical},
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
        // The selection of Presentación de declaraciones with declarations of two periods.
        {"mixed periods",
         [](Mdi&, const QString& i) {
             vb::Componente::De(QStringLiteral("DKLIB_DEZI"))
                 .MsgBox(Texto("VAL", 9, i), vb::vbInformation, Texto("PAN", 37, i));
         },
         QMessageBox::Warning},
        // What only informs.
        {"datos restaurados",
         [](Mdi&, const QString& i) { vb::MsgBox(Texto("PAN", 15, i), vb::vbInformation, QStringLiteral("T")); },
         QMessageBox::Information},
        {"copia guardada",
         [](Mdi&, const QString& i) {
             vb::MsgBox(Texto("PAN", 13, i) + QStringLiteral(" /home/u/copia.TZK"), vb::vbInformation,
                        QStringLiteral("T"));
         },
         QMessageBox::Information},
    };
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")})
        for (const Caso& c : casos) {
            const Caja caja = Leer([&] { c.mostrar(mdi, idioma); });
            ASSERT_TRUE(caja.mostrada) << c.nombre << " " << idioma.toStdString();
            EXPECT_FALSE(caja.texto.trimmed().isEmpty()) << c.nombre;
            EXPECT_EQ(caja.icono, c.icono)
                << c.nombre << " " << idioma.toStdString() << ": " << caja.texto.toStdString();
        }
    mdi.Unload();
}

// The update wizard and the warning after an unfinished automatic search as a window manager shows
// them: framed and captioned, every text of every step inside its control in both languages, and
// driven by keys (Escape leaves the wizard, Enter accepts the warning).
#include "DKLIB_VAZO/Formularios/F_TZK_FTP.h"
#include "DKLIB_VAZO/Formularios/frmAviso.h"
#include "DKLIB_VAZO/MensajesActualizacion.h"
#include "forms/Controls.h"
#include "support/Keys.h"
#include "support/QStringPrinter.h"
#include "Pantalla.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using DKLIB_VAZO_Formularios::F_TZK_FTP;
using DKLIB_VAZO_Formularios::frmAviso;
using pantalla_prueba::Enmarcada;
using pantalla_prueba::NoCaben;

// Runs `paso` once the modal form is shown (its load lets events run before it is), and unloads it
// when it is not framed.
void AlMostrar(forms::Form& f, QTimer& vigia, const std::function<void()>& paso)
{
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&f, &vigia, paso] {
        if (!f.IsVisible())
            return;
        vigia.stop();
        if (!Enmarcada(f.Window()) || !QTest::qWaitForWindowActive(f.Window())) {
            f.Unload();
            return;
        }
        paso();
    });
    vigia.start();
}

std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> Tabla(const QString& idioma)
{
    auto t = std::make_shared<DKLIB_VAZO::clsGesMsgDll>();
    t->strIdioma = idioma;
    DKLIB_VAZO::B_MAIN::CargarMensajesActualizacion(*t);
    return t;
}

TEST(ActualizacionesPantalla, TheWizardsStepsFitAndEscapeLeavesIt)
{
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        F_TZK_FTP f;
        f.objGesMsg = Tabla(idioma);
        bool visto = false;
        QTimer vigia;
        AlMostrar(f, vigia, [&] {
            QWidget* w = f.Window();
            visto = true;
            EXPECT_EQ(w->windowTitle(), f.Caption());
            EXPECT_EQ(f.ScaleWidth(), 8655);
            EXPECT_EQ(f.ScaleHeight(), 6195);
            // Each step's frame shown in turn, with a status line.
            f.lblStatus().SetCaption(QStringLiteral("Descargando archivo ... 12,50 / 25,00 Mb"));
            f.lblStatus().SetVisible(true);
            for (int paso = 1; paso <= 3; ++paso) {
                for (int i = 1; i <= 3; ++i)
                    f.frmPaso(i).SetVisible(i == paso);
                EXPECT_EQ(NoCaben(f).join(QStringLiteral("; ")).toStdString(), "") << "step " << paso;
            }
            // Every stage's status line, and the digest's progress, fit the status band.
            const auto tabla = f.objGesMsg;
            for (const int mensaje : {18, 19, 20, 21, 23, 24, 27, 28}) {
                f.lblStatus().SetCaption(tabla->strMensaje(mensaje, QString()) + QStringLiteral(" ..."));
                EXPECT_EQ(NoCaben(f).join(QStringLiteral("; ")).toStdString(), "") << "message " << mensaje;
            }
            f.lblStatus().SetCaption(tabla->strMensaje(21, QString()) + QStringLiteral(" ... 100,00%"));
            EXPECT_EQ(NoCaben(f).join(QStringLiteral("; ")).toStdString(), "");
            for (int i = 1; i <= 3; ++i)
                f.frmPaso(i).SetVisible(i == 1);
            // Escape presses the exit button.
            testing_support::FocusKeyClick(w, Qt::Key_Escape);
        });
        f.Show(forms::vbModal);
        EXPECT_TRUE(visto);
        EXPECT_FALSE(f.IsLoaded());
    }
}

TEST(ActualizacionesPantalla, TheWarningFitsAndEnterAcceptsTheOptionChosenByKeys)
{
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        frmAviso a;
        a.objGesMsg = Tabla(idioma);
        bool visto = false;
        QTimer vigia;
        AlMostrar(a, vigia, [&] {
            QWidget* w = a.Window();
            visto = true;
            EXPECT_EQ(w->windowTitle(), a.Caption());
            EXPECT_EQ(NoCaben(a).join(QStringLiteral("; ")).toStdString(), "");
            EXPECT_EQ(QApplication::focusWidget(), a.opt(0).Widget());
            testing_support::KeyClick(a.opt(0).Widget(), Qt::Key_Down);
            EXPECT_TRUE(a.opt(1).Value());
            testing_support::FocusKeyClick(w, Qt::Key_Return);
        });
        a.Show(forms::vbModal);
        EXPECT_TRUE(visto);
        EXPECT_EQ(a.intOpcion, 1);
    }
}

} // namespace

// The destination chooser of the support file's copy, offscreen: the shared chooser's table with the
// print module's captions, and the chooser the print module installs, driven by keys while the copy
// waits for it.
#include "../SalidaPrueba.h"

#include "Comun/Formularios/F_SELECDIRECT.h"
#include "DKPRN_GSAL/Formularios/F_SELECDIRECT.h"
#include "DKPRN_GSAL/Formularios/FormDestinationChooser.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FileSystemLists.h"
#include "support/Activation.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

using DKPRN_GSAL_Formularios::F_SELECDIRECT;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

TEST(SelectorDestino, TheSharedTableWithTheCaptionsOfTheMessageTable)
{
    ScratchDir dir;
    MessageRecorder cajas;
    dkprn_test::TrabajoImpresion trabajo{dir};
    struct Caso {
        QString idioma;
        QStringList textos; // caption, cmd(0..2), Lbl(0), Lbl(2)
    };
    const Caso casos[] = {
        {"C",
         {"Unidad o carpeta de destino del soporte", "&Aceptar", "&Cancelar", "C&rear Carpeta",
          "Unidad o carpeta destino:", "Unidades"}},
        {"e",
         {"Euskarriaren helmuga-unitatea edo -karpeta", "&Onartu", "&Utzi", "&Sortu Karpeta",
          "Destinoko unitatea edo karpeta:", "Unitateak"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma.toStdString());
        F_SELECDIRECT f;
        EXPECT_TRUE(testing_support::MatchesTable(f, Comun_Formularios::F_SELECDIRECT::Controles));
        f.GestorMensajes = trabajo.mensajes;
        f.strIdioma = c.idioma;
        f.strArchivoDefecto = dir.path();
        f.Load();
        EXPECT_EQ((QStringList{f.Caption(), f.cmd(0).Caption(), f.cmd(1).Caption(), f.cmd(2).Caption(),
                               f.Lbl(0).Caption(), f.Lbl(2).Caption()}),
                  c.textos);
        EXPECT_TRUE(f.TopMost());
        f.Unload();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// A drive the lists cannot move to asks, with the disk message and the drive, whether to try again:
// Retry tries again under the hourglass, Cancel puts the drive list back on the folder shown, which
// stays. Other run-time errors are shown under the print module's titles.
TEST(SelectorDestino, AFailedDriveChangeOffersRetryAndCancelPutsTheDriveListBack)
{
    ScratchDir dir;
    MessageRecorder cajas;
    dkprn_test::TrabajoImpresion trabajo{dir};
    // A volume no longer mounted (path not found, 307) and one that is no folder (not ready, 306).
    const QString desmontado = dir.file(QStringLiteral("desmontado"));
    const QString fichero = dir.file(QStringLiteral("fichero"));
    testing_support::WriteBytes(fichero, "x");
    const struct Caso {
        QString unidad;
        QString mensaje;
    } casos[] = {{desmontado, QStringLiteral("No se encuentra la ruta de destino: ")},
                 {fichero, QStringLiteral("La unidad de destino no está preparada: ")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidad.toStdString());
        F_SELECDIRECT f;
        f.GestorMensajes = trabajo.mensajes;
        f.strArchivoDefecto = dir.path();
        f.Load();
        const QString unidadInicial = f.DriveListBox().Drive();
        ASSERT_FALSE(unidadInicial.isEmpty());
        f.DriveListBox().AddItem(c.unidad);
        forms::Screen::SetMousePointer(forms::vbDefault);
        cajas.Expect(c.mensaje + c.unidad, vb::vbRetry, QStringLiteral("Drive Change"));
        cajas.Expect(c.mensaje + c.unidad, vb::vbCancel, QStringLiteral("Drive Change"));
        f.DriveListBox().SetListIndex(f.DriveListBox().ListCount() - 1);
        cajas.VerifyAllShown();
        for (const auto& caja : cajas.Boxes())
            EXPECT_EQ(caja.style, int(vb::vbRetryCancel | vb::vbCritical));
        EXPECT_EQ(f.DriveListBox().Drive(), unidadInicial);
        EXPECT_EQ(f.DirPath(), dir.path());
        EXPECT_EQ(f.Lbl(1).Caption(), dir.path());
        EXPECT_EQ(forms::Screen::MousePointer(), int(forms::vbDefault));
        cajas.Clear();
        f.Unload();
    }

    // The shared chooser's own titles are not the print module's.
    F_SELECDIRECT f;
    f.strArchivoDefecto = dir.path();
    f.Load();
    cajas.ExpectInput(QStringLiteral("Escriba el nombre de la nueva carpeta"), QStringLiteral("falta/dentro"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("CmdCrearCarpeta_Click"));
    f.cmd(2).PerformClick();
    cajas.VerifyAllShown();
    f.Unload();
}

class CopiaElegida : public testing::Test {
protected:
    void SetUp() override
    {
        anterior = DKPRN_GSAL_Formularios::RegisterDestinationChooser();
        testing_support::WriteBytes(fuente, dkprn_test::Soporte(500));
        trabajo.Preparar(copia, fuente, QStringLiteral("ZD349"));
        forms::Screen::SetMousePointer(forms::vbHourglass);
    }
    void TearDown() override
    {
        forms::Screen::SetMousePointer(forms::vbDefault);
        DKPRN_GSAL::SetDestinationChooser(std::move(anterior));
    }
    static void Pulsar(forms::Control& boton) { testing_support::KeyClick(boton.Widget(), Qt::Key_Space); }

    ScratchDir dir;
    MessageRecorder cajas;
    dkprn_test::TrabajoImpresion trabajo{dir};
    std::unique_ptr<DKPRN_GSAL::DestinationChooser> anterior;
    const QString fuente = dir.file(QStringLiteral("TZD1.TMP"));
    DKPRN_GSAL::clsFicherosSalida copia;
};

TEST_F(CopiaElegida, AFolderCreatedInTheChooserReceivesTheCopy)
{
    cajas.ExpectInput(QStringLiteral("Escriba el nombre de la nueva carpeta"), QStringLiteral("Entrega 2013"));
    const QString nueva = dir.file(QStringLiteral("Entrega 2013"));
    DialogDriver dialogos;
    dialogos.Then<F_SELECDIRECT>(QStringLiteral("F_SELECDIRECT"), [&](F_SELECDIRECT& f) {
        // It opens on the home folder, with the default pointer.
        EXPECT_EQ(f.DirPath(), QDir::homePath());
        EXPECT_EQ(forms::Screen::MousePointer(), int(forms::vbDefault));
        EXPECT_EQ(f.Caption(), QStringLiteral("Unidad o carpeta de destino del soporte"));
        f.SetDirPath(dir.path());
        Pulsar(f.cmd(2));
        EXPECT_EQ(f.DirPath(), nueva);
        EXPECT_EQ(f.Lbl(1).Caption(), nueva);
        Pulsar(f.cmd(0));
    });
    EXPECT_TRUE(copia.booMostrar(QString()));
    EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_SELECDIRECT")});
    EXPECT_TRUE(copia.BooAceptar);
    EXPECT_EQ(copia.strRutaSoporte, nueva);
    EXPECT_EQ(testing_support::ReadBytes(nueva + QStringLiteral("/ZD349")), dkprn_test::Soporte(500));
    EXPECT_FALSE(QFile::exists(fuente));
    EXPECT_EQ(forms::Screen::MousePointer(), int(forms::vbHourglass));
    cajas.VerifyAllShown();
}

TEST_F(CopiaElegida, EscapeCancelsTheChooserAndNothingIsCopied)
{
    DialogDriver dialogos;
    dialogos.Then<F_SELECDIRECT>(QStringLiteral("F_SELECDIRECT"), [&](F_SELECDIRECT& f) {
        f.SetDirPath(dir.path());
        // Escape reaches the chooser's Cancel once the window is the active one, as after a click on it.
        EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
        testing_support::KeyClick(f.Window(), Qt::Key_Escape);
    });
    EXPECT_TRUE(copia.booMostrar(QString()));
    EXPECT_FALSE(copia.BooAceptar);
    EXPECT_TRUE(QFile::exists(fuente));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(cajas.Count(), 0);
}

// Enter presses the chooser's default button, Accept, from the folder list and from the drive list: the
// copy goes to the folder shown.
TEST_F(CopiaElegida, EnterAcceptsTheFolderShown)
{
    for (const char* enfocado : {"Dir", "DriveListBox"}) {
        SCOPED_TRACE(enfocado);
        testing_support::WriteBytes(fuente, dkprn_test::Soporte(500));
        const QString destino = dir.file(QStringLiteral("Destino ") + QString::fromLatin1(enfocado));
        ASSERT_TRUE(QDir().mkpath(destino));
        DialogDriver dialogos;
        dialogos.Then<F_SELECDIRECT>(QStringLiteral("F_SELECDIRECT"), [&](F_SELECDIRECT& f) {
            EXPECT_TRUE(f.cmd(0).Default());
            f.SetDirPath(destino);
            EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
            static_cast<forms::WidgetControl&>(f.Ctl(QString::fromLatin1(enfocado))).SetFocus();
            testing_support::FocusKeyClick(f.Window(), Qt::Key_Return);
        });
        EXPECT_TRUE(copia.booMostrar(QString()));
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_SELECDIRECT")});
        EXPECT_TRUE(copia.BooAceptar);
        EXPECT_EQ(copia.strRutaSoporte, destino);
        EXPECT_EQ(testing_support::ReadBytes(destino + QStringLiteral("/ZD349")), dkprn_test::Soporte(500));
    }
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace

// The installation dialogs, offscreen: their controls against their tables, the answers they hand
// back, and the folder typed or picked.
#include "Comun/Formularios/F_SELECDIRECT.h"
#include "Inicio/F_RED.h"
#include "Inicio/F_RUTA_BD.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <gtest/gtest.h>

using Comun_Formularios::F_SELECDIRECT;
using DEKOR_2012_Inicio::F_RED;
using DEKOR_2012_Inicio::F_RUTA_BD;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

TEST(InstallationDialogs, ControlsMatchTheirTables)
{
    F_RED red;
    EXPECT_TRUE(testing_support::MatchesTable(red, F_RED::Controles));
    F_RUTA_BD ruta;
    EXPECT_TRUE(testing_support::MatchesTable(ruta, F_RUTA_BD::Controles));
    // Neither form has been shown at this point, so both captions are still empty.
    EXPECT_EQ(red.Caption(), QString());
    EXPECT_EQ(ruta.Caption(), QString());
}

TEST(InstallationDialogs, F_REDAnswersTheOptionChosenWithContinuar)
{
    struct Case {
        const char* name;
        int option; // -1: closed without Continuar
        bool booRed;
    };
    // The third case expects false even though the network option gets selected, because only the
    // click on cmd() turns the selection into an answer.
    for (const Case& c : {Case{"default", 0, false}, Case{"network", 1, true}, Case{"network, closed", -1, false}}) {
        SCOPED_TRACE(c.name);
        F_RED f;
        DialogDriver dialogs;
        // The steps must be queued before Show, which is modal and does not return until the
        // dialog has closed. Capturing c by reference is fine because Show ends within the same
        // loop pass.
        dialogs.Then<F_RED>(QStringLiteral("F_RED"), [&c](F_RED& d) {
            EXPECT_TRUE(d.optRed(0).Value());
            if (c.option < 0) {
                // Option 1 is selected before closing so that a false booRed proves the choice was
                // discarded; with option 0 left selected, the result would be false either way.
                d.optRed(1).SetValue(true);
                d.Unload();
                return;
            }
            d.optRed(c.option).SetValue(true);
            d.cmd().PerformClick();
        });
        f.Show(forms::vbModal);
        EXPECT_EQ(f.booRed, c.booRed);
    }
}

class RutaBD : public testing::Test {
protected:
    // Shows the dialog modally; `steps` run on it.
    void Run(F_RUTA_BD& f, const std::function<void(F_RUTA_BD&)>& steps)
    {
        // The driver lives only for this call, so each Run answers exactly one showing of the
        // dialog. The steps have to close it, or the modal Show below would not return.
        DialogDriver dialogs;
        dialogs.Then<F_RUTA_BD>(QStringLiteral("F_RUTA_BD"), steps);
        f.Show(forms::vbModal);
    }
    ScratchDir dir;
};

TEST_F(RutaBD, ABlankFolderIsAskedForWithTheFocusKept)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Debe especificar la ruta."), vb::vbOK, QString());
    F_RUTA_BD f;
    Run(f, [&](F_RUTA_BD& d) {
        // Focus is put on another control first, so that finding it in the text box after the
        // refusal shows that the dialog moved it there.
        d.cmd(0).SetFocus();
        d.txt(0).SetText(QStringLiteral("   "));
        d.cmd(1).PerformClick();
        EXPECT_TRUE(d.IsVisible());
        EXPECT_EQ(d.Window()->focusWidget(), d.txt(0).Edit());
        // The refusal leaves the dialog open, so this button closes it without accepting and lets
        // Run return.
        d.cmd(2).PerformClick();
    });
    EXPECT_EQ(rec.Last().style, int(vb::vbExclamation));
    EXPECT_FALSE(f.booAceptado);
    EXPECT_EQ(f.strRuta, QString());
}

TEST_F(RutaBD, ATypedFolderIsCreatedWithItsParentsAndAcceptedWithoutTheLastSeparator)
{
    struct Case {
        QString typed, accepted;
    };
    const QString base = dir.file(QStringLiteral("Uno"));
    // The first case is trimmed, loses its last slash and needs both a and b created. The second
    // keeps its backslashes in the answer and loses only the last one. The root stays "/", since
    // removing its only separator would leave an empty path.
    const QList<Case> cases = {
        {" " + base + "/a/b/ ", base + "/a/b"},
        {base + "\\c\\", base + "\\c"},
        {base, base},
        {"/", "/"},
    };
    MessageRecorder rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        F_RUTA_BD f;
        Run(f, [&](F_RUTA_BD& d) {
            d.txt(0).SetText(c.typed);
            d.cmd(1).PerformClick();
        });
        EXPECT_TRUE(f.booAceptado);
        EXPECT_EQ(f.strRuta, c.accepted);
        // The accepted path may hold backslashes, so they are turned into slashes before the file
        // system is asked about it.
        EXPECT_TRUE(QFileInfo(QString(c.accepted).replace('\\', '/')).isDir());
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RutaBD, AFolderThatCannotBeCreatedKeepsTheDialogOpen)
{
    // A plain file stands where the parent folder would have to be, so creating "fichero/sub"
    // fails whatever permissions the test runs with.
    QFile file(dir.file(QStringLiteral("fichero")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = dir.file(QStringLiteral("fichero/sub"));
    MessageRecorder rec;
    // The message names the folder without the slash typed after it, so the separator is already
    // gone when creation is tried.
    rec.Expect(QStringLiteral("No se ha podido crear la carpeta ") + folder, vb::vbOK,
               QStringLiteral("Buscar Base de Datos"));
    F_RUTA_BD f;
    Run(f, [&](F_RUTA_BD& d) {
        d.txt(0).SetText(folder + QStringLiteral("/"));
        d.cmd(1).PerformClick();
        EXPECT_TRUE(d.IsVisible());
        EXPECT_FALSE(d.booAceptado);
        d.cmd(2).PerformClick();
    });
    EXPECT_FALSE(f.booAceptado);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(RutaBD, ExaminarPutsThePickedFolderInTheTextBoxUnlessCancelled)
{
    const QString picked = dir.file(QStringLiteral("Elegida"));
    QDir().mkpath(picked);
    F_RUTA_BD f;
    DialogDriver dialogs;
    dialogs.Then<F_RUTA_BD>(QStringLiteral("F_RUTA_BD"), [](F_RUTA_BD& d) {
        d.txt(0).SetText(QStringLiteral("antes"));
        d.cmd(0).PerformClick();
    });
    // The first browse starts at the home folder and is cancelled, which must leave "antes" in the
    // text box. The zero timer lets this handler return before the second browse opens.
    dialogs.Then<F_SELECDIRECT>(QStringLiteral("F_SELECDIRECT"), [&f](F_SELECDIRECT& s) {
        EXPECT_EQ(s.DirPath(), QDir::homePath());
        s.cmd(1).PerformClick();
        EXPECT_EQ(f.txt(0).Text(), QStringLiteral("antes"));
        // A second browse that selects a folder.
        QTimer::singleShot(0, &f, [&f] { f.cmd(0).PerformClick(); });
    });
    dialogs.Then<F_SELECDIRECT>(QStringLiteral("F_SELECDIRECT"), [picked](F_SELECDIRECT& s) {
        s.SetDirPath(picked);
        s.cmd(0).PerformClick();
    });
    // Once the text box shows the pick, Aceptar takes it.
    QTimer watcher;
    watcher.setInterval(5);
    // The text alone is not enough: the browser must also have gone, which is seen when the form
    // is again the last in the list of forms. The timer stops itself before clicking so that
    // Aceptar is pressed once.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (f.txt(0).Text() == picked && f.IsVisible() && forms::Form::Forms().last() == &f) {
            watcher.stop();
            f.cmd(1).PerformClick();
        }
    });
    // Started before the modal Show, whose event loop is what delivers the ticks.
    watcher.start();
    f.Show(forms::vbModal);
    EXPECT_TRUE(f.booAceptado);
    EXPECT_EQ(f.strRuta, picked);
}

} // namespace

// The help-desk contact screen: its table, its texts in each language with the deployment's
// settings, and the links it opens through a stand-in for the desktop's opener.
#include "Comun/VUV_FINI.h"
#include "Inicio/F_ATTCON.h"
#include "Inicio/VarGlobal.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Activation.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/OnScreen.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::F_ATTCON;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Each test gets its own scratch directory, used both as the application's path and as the first
// entry of PATH. Both settings are process-wide, so TearDown has to put them back before the next
// test runs.
class Consultas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings test writes its DEKOR_2012.INI in this same directory. The other tests
        // leave none there, so they see the texts as they are without settings.
        VarGlobal::Instance().strRutaAplicacion = dir.path();
        // A stand-in for the desktop's opener that writes down each address it is given.
        const QString abridor = dir.file(QStringLiteral("xdg-open"));
        QFile f(abridor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends with >>, so successive launches add up, one address per line in the
        // order they ran. The single quotes keep a directory name with blanks in one piece.
        f.write(
            QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(dir.file(QStringLiteral("abiertos.txt"))).toUtf8());
        // Closed before anything launches it: the text must be flushed to disk, and Linux refuses
        // to execute a file that is still open for writing.
        f.close();
        // Without the execute permission the search along PATH would pass over this file and go on
        // to the next xdg-open.
        QFile::setPermissions(abridor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pathPrevio = qgetenv("PATH");
        // The scratch directory goes in front so that its xdg-open is found first; the old entries
        // stay behind it for every other program.
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + pathPrevio);
    }
    void TearDown() override
    {
        qputenv("PATH", pathPrevio);
        // Assigning a fresh Globals resets all the fields, not only the path set above, so nothing
        // a test changed reaches the next one.
        VarGlobal::Instance() = VarGlobal::Globals{};
    }

    // The addresses opened so far, waiting until `n` have arrived.
    QStringList Abiertos(int n) const
    {
        QStringList lineas;
        // At most 100 rounds of 50 ms, about five seconds. Until the first launch the file does
        // not exist and the list stays empty. On a timeout the lines found so far are returned, so
        // the caller's comparison shows what is lacking.
        for (int i = 0; i < 100; ++i) {
            QFile f(dir.file(QStringLiteral("abiertos.txt")));
            if (f.open(QIODevice::ReadOnly))
                lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lineas.size() >= n)
                break;
            QThread::msleep(50);
        }
        return lineas;
    }

    static QString Texto(const F_ATTCON& f, const char* control, int indice)
    {
        return f.CtlAs<forms::Label>(QString::fromUtf8(control), indice).Caption();
    }

    ScratchDir dir;
    QByteArray pathPrevio;
};

TEST_F(Consultas, IsBuiltFromItsTable)
{
    F_ATTCON f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_ATTCON::Controles));
    // These four labels are in the table but start hidden. Their captions hold the addresses that
    // the link test opens.
    for (int i : {3, 15, 16, 17})
        EXPECT_FALSE(f.CtlAs<forms::Label>(QStringLiteral("LblDat"), i).Visible()) << i;
}

// Escape closes the screen shown modally, as its close box does.
TEST_F(Consultas, EscapeClosesTheModalScreen)
{
    MessageRecorder rec;
    F_ATTCON f;
    bool pulsado = false;
    // Queued before Show because a modal Show does not return until the form closes; the lambda
    // runs inside that modal loop.
    QTimer::singleShot(0, f.Window(), [&] {
        EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
        testing_support::FocusKeyClick(f.Window(), Qt::Key_Escape);
        pulsado = true;
    });
    // A screen still open after the key is closed by the timer below, and the test fails.
    bool abierta = false;
    // Unload is what lets the modal Show return, so a failure costs about five seconds instead of
    // hanging the run.
    QTimer::singleShot(5000, f.Window(), [&] {
        abierta = true;
        f.Unload();
    });
    f.Show(forms::vbModal);
    // Proves that the key was really sent; a Show that returned at once would pass the checks that
    // follow.
    EXPECT_TRUE(pulsado);
    EXPECT_FALSE(abierta) << "Escape left the screen open";
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Consultas, InBasqueEveryTextIsTheBasqueOne)
{
    MessageRecorder rec;
    F_ATTCON f;
    // The language is set before Load, and the texts are read after it.
    f.strIdioma = QStringLiteral("E");
    f.Load();
    EXPECT_EQ(f.Caption(), QStringLiteral("Kontsulten argibideak"));
    // Lbl holds the fixed captions and LblDat the values. Indices left out, such as Lbl 8 or
    // LblDat 1, are not checked here.
    const struct {
        const char* control;
        int indice;
        const char* texto;
    } textos[] = {
        {"Lbl", 0,
         "Zergarekin zerikusia duten gaiei edo programaren funtzionamendu zehatzari buruzko kontsultaren bat egin nahi "
         "baduzu, jarraian adierazten diren bideetarik edozein erabiltzea erregutzen dizugu"},
        {"Lbl", 1, "(*) Deiaren kostua banatua"},
        {"Lbl", 2, "Telefonoa"},
        {"Lbl", 3, "Kontsultak, kexak eta iradokizunak"},
        {"Lbl", 4, "Fiskalak (Zergari buruzkoak)"},
        {"Lbl", 5, "Neguko ordutegia"},
        {"Lbl", 6, "Web inprimakia"},
        {"Lbl", 7, "Teknikoak (Programaren funtzionamendua)"},
        {"Lbl", 9, "Neguko ordutegia"},
        {"Lbl", 10, "e-mail"},
        {"Lbl", 11, "Telefonoa"},
        {"Lbl", 12, "Udako ordutegia"},
        {"Lbl", 13, "Udako ordutegia"},
        {"Lbl", 14, "Web estekak:"},
        {"Lbl", 15, "Ostelmarkeko Ogasun Sailaren webgunera sarbidea"},
        {"Lbl", 16, "Zerga Informazioa webgunera sarbidea"},
        {"Lbl", 17, "Ordutegiei eta telefonoei buruzko informazio xehatua"},
        {"LblDat", 0, "Astelehenetik ostiralera 8:30etatik 19:00etara"},
        {"LblDat", 2, "900 100 349 (*)"},
        {"LblDat", 3, "www.ostelmark.example/contacto?idioma=EU"},
        {"LblDat", 4, "Astelehenetik ostegunera 7:30etatik 19:00etara. Ostiraletan 7:30etatik a 15:00etara"},
        {"LblDat", 6, "900 100 350 (*) (**)"},
        {"LblDat", 7, "consultas349@ostelmark.example (gomendatua)"},
        {"LblDat", 8, "Astelehenetik ostiralera 8:30etatik 14:30etara"},
        {"LblDat", 9, "Astelehenetik ostiralera 7:30etatik 14:30etara"},
        {"LblDat", 11,
         "(**) Ostiraleko 15:00etatik larunbateko 15:00etara erregistratuta geratuko dira zure deiak astelehenean "
         "erantzunak jasotzeko"},
        {"LblDat", 15, "www.ostelmark.example/hacienda"},
        {"LblDat", 16, "www.ostelmark.example/eu/zerga-informazioa"},
        {"LblDat", 17, "www.ostelmark.example/horarios?idioma=EU"},
    };
    for (const auto& t : textos)
        EXPECT_EQ(Texto(f, t.control, t.indice), QString::fromUtf8(t.texto)) << t.control << t.indice;
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Consultas, AnyOtherLanguageShowsTheSpanishTextsWithTheSettings)
{
    // Both settings are written before any form is built. The telephone comes back in LblDat 2
    // with " (*)" added, and the department inside the caption of Lbl 15.
    VUV_FINI::GrabarValorINI(dir.file(QStringLiteral("DEKOR_2012.INI")), F_ATTCON::kSeccionINI,
                             QStringLiteral("TelefonoFiscal"), QStringLiteral("945 000 000"));
    VUV_FINI::GrabarValorINI(dir.file(QStringLiteral("DEKOR_2012.INI")), F_ATTCON::kSeccionINI,
                             QStringLiteral("Departamento_C"), QStringLiteral("Departamento de Pruebas"));
    MessageRecorder rec;
    // Only an exact capital "E" selects Basque: the lower-case "e" and the empty string must give
    // the same Spanish texts as "C".
    for (const char* idioma : {"C", "e", ""}) {
        F_ATTCON f;
        f.strIdioma = QString::fromUtf8(idioma);
        f.Load();
        EXPECT_EQ(f.Caption(), QStringLiteral("Atención a consultas")) << idioma;
        EXPECT_EQ(Texto(f, "LblDat", 0), QStringLiteral("De lunes a viernes  8:30h. a 19:00h."));
        EXPECT_EQ(Texto(f, "LblDat", 2), QStringLiteral("945 000 000 (*)"));
        EXPECT_EQ(Texto(f, "LblDat", 7), QStringLiteral("consultas349@ostelmark.example (recomendado)"));
        // The language also reaches the addresses: idioma=CA here, idioma=EU in Basque.
        EXPECT_EQ(Texto(f, "LblDat", 17), QStringLiteral("www.ostelmark.example/horarios?idioma=CA"));
        EXPECT_EQ(Texto(f, "Lbl", 15), QStringLiteral("Acceso a la Web del Departamento de Pruebas"));
        f.Unload();
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Consultas, TheLinksOpenTheirPagesAndTheMailAddressAlone)
{
    MessageRecorder rec;
    F_ATTCON f;
    f.strIdioma = QStringLiteral("E");
    f.Load();
    // Emits the control's Click signal directly, so the form need not be shown and no mouse
    // position matters.
    const auto clic = [&](const char* control, int indice) { emit f.Ctl(QString::fromUtf8(control), indice).Click(); };
    clic("LblDat", 7);
    // Both images open the address held in LblDat 17, hence the repeated line in the expected
    // list.
    clic("img", 0);
    clic("img", 1);
    clic("Lbl", 15);
    clic("Lbl", 2);    // a caption that is no link
    clic("LblDat", 0); // a value that is no link
    clic("img", 16);
    clic("Lbl", 3);
    EXPECT_EQ(Abiertos(6),
              QStringList({"mailto:consultas349@ostelmark.example", "http://www.ostelmark.example/horarios?idioma=EU",
                           "http://www.ostelmark.example/horarios?idioma=EU", "http://www.ostelmark.example/hacienda",
                           "http://www.ostelmark.example/eu/zerga-informazioa",
                           "http://www.ostelmark.example/contacto?idioma=EU"}));
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace

// Shown modally over the maximised main window, the screen opens whole inside the screen's free area
// (on the X server of the window tests, 1280 by 1024, with its frame).
TEST_F(Consultas, OpensWhollyInsideTheScreen)
{
    forms::MDIForm principal(QStringLiteral("MDI"));
    principal.Load();
    principal.SetWindowState(forms::vbMaximized);
    principal.Show();
    // The main window must be on screen before the modal one opens over it; otherwise the test
    // stops here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.Window()));
    F_ATTCON f;
    QRect marco, area;
    // The frame can be measured only while the window is shown, that is, inside the modal loop.
    // Unload then ends that loop.
    QTimer::singleShot(0, f.Window(), [&] {
        testing_support::FrameOnScreen(f.Window(), marco, area);
        f.Unload();
    });
    f.Show(forms::vbModal, &principal);
    // A default QRect is invalid, so this fails if the timer never ran or no frame was measured.
    ASSERT_TRUE(marco.isValid());
    EXPECT_TRUE(area.contains(marco)) << qPrintable(testing_support::DescribeRect(marco));
    principal.Unload();
}

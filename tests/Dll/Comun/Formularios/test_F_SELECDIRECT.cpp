// The folder picker, offscreen: its controls against its table, its language, the places it lists,
// the folder it enters and creates, and its shortened label.
#include "Comun/Formularios/F_SELECDIRECT.h"
#include "forms/Application.h"
#include "forms/FileSystemLists.h"
#include "support/Activation.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using Comun_Formularios::F_SELECDIRECT;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Pickers are created on the stack, given a language or start folder through public fields, and
// loaded or shown; the tests then press their controls and read back the current folder, the lists
// and the label. Those fields are set before Load or Show, and the results are checked after it.
// The fixture supplies a real folder tree on disk. Questions raised by the create button are
// answered from a recorder that must be primed before the click, and the modal run is closed by a
// step queued beforehand. The shortening rule is checked twice, by real font widths and by plain
// character counts.
TEST(SelecDirectTable, ControlsMatchTheTable)
{
    F_SELECDIRECT seleccion;
    EXPECT_TRUE(testing_support::MatchesTable(seleccion, F_SELECDIRECT::Controles));
    EXPECT_EQ(seleccion.Caption(), QStringLiteral("Seleccionar directorio"));
}

// The test framework builds a new fixture object for each test, so a folder created by one test is
// not listed in another.
class SelecDirect : public testing::Test {
protected:
    // mkpath creates Base and Beta in one call. A failed assertion in SetUp keeps the test body
    // from running against a tree that does not exist.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("Base/Beta")))); }
    QString Base() const { return dir.file(QStringLiteral("Base")); }
    ScratchDir dir;
};

TEST_F(SelecDirect, TextsByLanguage)
{
    struct Case {
        QString idioma;
        QStringList texts; // caption, Lbl(0), Lbl(2), cmd(0..2) with their access letters, then the prompt and title
    };
    const QStringList castellano{"Seleccionar directorio",
                                 "Unidad o carpeta destino:",
                                 "Unidades",
                                 "&Seleccionar",
                                 "&Cancelar",
                                 "C&rear Carpeta",
                                 "Escriba el nombre de la nueva carpeta",
                                 "Crear Carpeta"};
    const QStringList euskera{
        "Aukeratu Direktorioa", "Destinoko unitatea edo karpeta:", "Unitateak",    "&Aukeratu", "&Utzi",
        "&Sortu Karpeta",        "Idatzi karpeta berriaren izena",  "Sortu Karpeta"};
    // Lower-case "c" must give the Spanish texts as "C" does, and an empty language must give the
    // Basque ones.
    for (const Case& c : {Case{"C", castellano}, Case{"c", castellano}, Case{"E", euskera}, Case{"", euskera}}) {
        SCOPED_TRACE(c.idioma.toStdString());
        MessageRecorder rec;
        // texts[6] is the prompt. The answer is empty, so no folder is made and the current folder
        // must still be Base after the click.
        rec.ExpectInput(c.texts[6], QString(), true);
        F_SELECDIRECT f;
        f.strIdioma = c.idioma;
        f.strArchivoDefecto = Base();
        f.Load();
        // mid(0, 6) leaves out the prompt and the title, which are not captions of the form; the
        // recorder checks them once the button is pressed.
        EXPECT_EQ((QStringList{f.Caption(), f.Lbl(0).Caption(), f.Lbl(2).Caption(), f.cmd(0).Caption(),
                               f.cmd(1).Caption(), f.cmd(2).Caption()}),
                  c.texts.mid(0, 6));
        f.cmd(2).PerformClick();
        // Fatal on purpose: Last() is read next and needs a recorded question.
        ASSERT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.Last().title, c.texts[7]);
        EXPECT_EQ(f.DirPath(), Base());
    }
}

TEST_F(SelecDirect, StartsAtTheHomeFolderOrTheDefaultAndListsTheReachableRoots)
{
    F_SELECDIRECT home;
    home.Load();
    EXPECT_EQ(home.DirPath(), QDir::homePath());
    ASSERT_GE(home.Drives().size(), 2);
    // The order matters as well as the content: further down, index 0 is used as the root and
    // index 1 as the home folder.
    EXPECT_EQ(home.Drives().mid(0, 2), (QStringList{"/", QDir::homePath()}));
    // Both "/" and the home folder contain the start folder; the closer of the two must be the one
    // selected.
    EXPECT_EQ(home.DriveListBox().Text(), QDir::homePath());
    for (const QString& d : home.Drives())
        EXPECT_TRUE(QFileInfo(d).isDir()) << d.toStdString();

    F_SELECDIRECT f;
    f.strArchivoDefecto = Base();
    f.Load();
    EXPECT_EQ(f.DirPath(), Base());
    EXPECT_EQ(f.Lbl(1).Caption(), Base());
    // The chain from the root down to the folder, then its sub-folder.
    EXPECT_EQ(f.DirEntries().first(), QStringLiteral("/"));
    // Beta is the sole sub-folder of Base, so it is the last row after the chain of parents.
    EXPECT_EQ(f.DirEntries().last(), Base() + QStringLiteral("/Beta"));
    // The selected row is the open folder itself, not its parent or its first child.
    EXPECT_EQ(f.Dir().ListIndex(), f.DirEntries().indexOf(Base()));
    // Which root holds the scratch folder depends on the machine, so the check asks just for a
    // root that is a prefix of the path.
    EXPECT_TRUE(Base().startsWith(f.DriveListBox().Text()));

    // A single click enters a folder; choosing a drive goes to its root.
    f.Dir().SetListIndex(f.DirEntries().indexOf(Base() + QStringLiteral("/Beta")));
    EXPECT_EQ(f.DirPath(), Base() + QStringLiteral("/Beta"));
    EXPECT_EQ(f.Lbl(1).Caption(), Base() + QStringLiteral("/Beta"));
    // The row is looked up again by path, because entering Beta may have changed the list. Base is
    // still there as a parent in the chain.
    f.Dir().SetListIndex(f.DirEntries().indexOf(Base()));
    EXPECT_EQ(f.DirPath(), Base());
    f.DriveListBox().SetListIndex(1);
    EXPECT_EQ(f.DirPath(), QDir::homePath());
    f.DriveListBox().SetListIndex(0);
    EXPECT_EQ(f.DirPath(), QStringLiteral("/"));
    EXPECT_EQ(f.Lbl(1).Caption(), QStringLiteral("/"));
}

TEST_F(SelecDirect, CrearCarpetaEntersTheNewFolder)
{
    MessageRecorder rec;
    // The answers are queued in the order of the three clicks: a valid name, a blank one, and one
    // whose parent folder "falta" does not exist.
    rec.ExpectInput(QStringLiteral("Escriba el nombre de la nueva carpeta"), QStringLiteral("Nueva Carpeta"));
    rec.ExpectInput(QStringLiteral("Escriba el nombre de la nueva carpeta"), QStringLiteral("   "));
    rec.ExpectInput(QStringLiteral("Escriba el nombre de la nueva carpeta"), QStringLiteral("falta/dentro"));
    // Belongs to the third answer: the failed creation must be reported in a message box with this
    // title.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Click Boton"));
    F_SELECDIRECT f;
    f.strArchivoDefecto = Base();
    f.Load();
    f.cmd(2).PerformClick();
    const QString nueva = Base() + QStringLiteral("/Nueva Carpeta");
    EXPECT_TRUE(QFileInfo(nueva).isDir());
    EXPECT_EQ(f.DirPath(), nueva);
    EXPECT_EQ(f.Lbl(1).Caption(), nueva);
    // A blank name does nothing; a name that cannot be made is reported and the folder stays.
    f.cmd(2).PerformClick();
    f.cmd(2).PerformClick();
    EXPECT_EQ(f.DirPath(), nueva);
    // The picker had already entered the new folder, so a blank or half-made "falta" folder would
    // have appeared inside it. An empty list shows that the failed name left no part behind.
    EXPECT_EQ(QDir(nueva).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    rec.VerifyAllShown();

    // A modal Show does not return until the window closes, so the press of cmd(0) has to be
    // queued before the call.
    DialogDriver dialogs;
    dialogs.Then<F_SELECDIRECT>(QStringLiteral("F_SELECDIRECT"), [](F_SELECDIRECT& s) { s.cmd(0).PerformClick(); });
    F_SELECDIRECT g;
    g.strArchivoDefecto = nueva;
    g.Show(forms::vbModal);
    // The result is read from the form object after its window has closed; callers rely on both
    // fields outliving the dialog.
    EXPECT_TRUE(g.booAceptado);
    EXPECT_EQ(g.strPath, nueva);
}

// Enter presses the button the user sees as the default: the focused one while a button has the focus
// (Crear Carpeta, after its question was answered), the default button once the focus is in the list.
TEST_F(SelecDirect, EnterPressesTheButtonDrawnAsTheDefault)
{
    MessageRecorder rec;
    const QString pregunta = QStringLiteral("Escriba el nombre de la nueva carpeta");
    // Two questions are primed, one for the mouse click and one for the Enter that follows. Both
    // come back empty, so the folder stays at Base.
    rec.ExpectInput(pregunta, QString(), true).ExpectInput(pregunta, QString(), true);
    F_SELECDIRECT f;
    f.strArchivoDefecto = Base();
    f.Show();
    // A widget reports hasFocus() only in the active window, so the focus checks below depend on
    // this step.
    ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    // A real mouse click is sent to the widget because the test needs the focus to move to the
    // button, as it does for a user.
    QTest::mouseClick(f.cmd(2).Button(), Qt::LeftButton);
    ASSERT_EQ(rec.Count(), 1);
    ASSERT_TRUE(f.cmd(2).Button()->hasFocus());
    EXPECT_TRUE(f.cmd(2).Button()->isDefault());
    EXPECT_FALSE(f.cmd(0).Button()->isDefault());
    testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A second question can come only from cmd(2); had Enter reached cmd(0), the count would have
    // stayed at 1.
    EXPECT_EQ(rec.Count(), 2) << "Enter pressed the focused button";
    // Tab goes round to the folder list.
    testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_FALSE(f.cmd(2).Button()->hasFocus());
    EXPECT_FALSE(f.cmd(2).Button()->isDefault());
    EXPECT_TRUE(f.cmd(0).Button()->isDefault());
    // The focus is no longer on cmd(2), so Enter goes to the default button cmd(0), which accepts
    // Base and unloads the form.
    testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(f.booAceptado);
    EXPECT_EQ(f.strPath, Base());
    EXPECT_FALSE(f.IsLoaded());
    rec.VerifyAllShown();
}

TEST_F(SelecDirect, ADeepFolderIsShortenedFromTheLeftToFitThePanel)
{
    QString deep = Base();
    // Eight levels of 39 characters add 312 to the path, which is meant to be far wider than the
    // panel.
    for (int i = 0; i < 8; ++i)
        deep += QStringLiteral("/carpeta con un nombre bastante largo %1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    F_SELECDIRECT f;
    f.strArchivoDefecto = deep;
    f.Load();
    const QString shown = f.Lbl(1).Caption();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/../"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/carpeta con un nombre bastante largo 7"))) << shown.toStdString();
    // One pixel of slack allows for rounding between the measured text and the panel width.
    EXPECT_LE(forms::TextWidth(shown, f.Lbl(1).Font()), f.Fra().Width() + 1);
    EXPECT_LE(f.Lbl(1).Width(), f.Fra().Width());
    // One fewer "../" would not fit.
    const QString tail = shown.mid(shown.lastIndexOf(QStringLiteral("../")) + 3);
    // The number of "../" marks equals the number of leading folders dropped.
    const int dropped = int(shown.count(QStringLiteral("../")));
    QString longer = QStringLiteral("/") + QStringLiteral("../").repeated(dropped - 1);
    const QStringList parts = deep.split('/', Qt::SkipEmptyParts);
    // Rebuilds the label with one folder given back. For "/../../alfa/b" the tail "alfa/b" has one
    // slash, so the last 1 + 2 = 3 parts are taken, giving "/../usuario/alfa/b".
    longer += parts.mid(parts.size() - tail.count('/') - 2).join('/');
    EXPECT_GT(forms::TextWidth(longer, f.Lbl(1).Font()), f.Fra().Width());
}

// The label is as wide as its text drawn in whole pixels and never past the panel, and it shows the
// folder on one line whatever its width: a face measured wider later cannot wrap it out of sight.
TEST_F(SelecDirect, TheFolderShowsWholeOnOneLineOfItsLabel)
{
    QString deep = Base();
    for (int i = 0; i < 8; ++i)
        deep += QStringLiteral("/carpeta con un nombre bastante largo %1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    // The short path, the deep one that must be shortened, and names with narrow, wide, accented
    // and joined letters give widths that round differently.
    QStringList carpetas{Base(), deep};
    for (const char* nombre : {"Iii", "Declaraciones 2012", "Wmw lil", "Presentación", "ffi fl 1111"}) {
        carpetas << Base() + QLatin1Char('/') + QString::fromUtf8(nombre);
        ASSERT_TRUE(QDir().mkpath(carpetas.last()));
    }
    for (const QString& carpeta : carpetas) {
        F_SELECDIRECT f;
        f.strArchivoDefecto = carpeta;
        f.Load();
        auto* etiqueta = qobject_cast<QLabel*>(f.Lbl(1).Widget());
        ASSERT_NE(etiqueta, nullptr);
        const QString shown = etiqueta->text();
        ASSERT_FALSE(shown.isEmpty());
        const QFontMetricsF fm(etiqueta->font());
        // A fractional width is rounded up, since text 120.3 pixels wide needs 121 whole pixels.
        EXPECT_LE(std::ceil(fm.horizontalAdvance(shown)), etiqueta->contentsRect().width()) << shown.toStdString();
        // The rectangle is tall enough never to limit the height, so text that had to wrap would
        // measure two line spacings or more.
        EXPECT_LE(fm.boundingRect(QRectF(0, 0, etiqueta->contentsRect().width(), 100000), Qt::TextWordWrap, shown)
                      .height(),
                  fm.lineSpacing() + 1)
            << shown.toStdString();
        EXPECT_LE(f.Lbl(1).Width(), f.Fra().Width());
        // At half its width a wrapping label would ask for at least a second line; a height of one
        // line shows that wrapping is off.
        const int estrecha = etiqueta->contentsRect().width() / 2;
        EXPECT_LE(etiqueta->heightForWidth(estrecha), etiqueta->fontMetrics().lineSpacing() + 1)
            << "wrapped at " << estrecha << " px: " << shown.toStdString();
    }
}

TEST(SelecDirectShortening, DropsLeadingFoldersUntilItFitsOrOnlyTheLastIsLeft)
{
    struct Case {
        QString path;
        int limit; // characters that fit
        QString shown;
    };
    // The full path has 20 characters, so it fits at 20. At 19 one folder goes, leaving 18; at 17
    // two go, leaving 13; at 12 three go, leaving 11. A limit of 1 still gives those 11, because
    // the last folder is never dropped. Without a leading slash the first part is kept, and a path
    // with nothing to drop comes back unchanged even when it does not fit.
    const QList<Case> cases = {
        {"/home/usuario/alfa/b", 20, "/home/usuario/alfa/b"},
        {"/home/usuario/alfa/b", 19, "/../usuario/alfa/b"},
        {"/home/usuario/alfa/b", 17, "/../../alfa/b"},
        {"/home/usuario/alfa/b", 12, "/../../../b"},
        {"/home/usuario/alfa/b", 1, "/../../../b"},
        {"sin/raiz/x", 5, "sin/../x"},
        {"nada", 1, "nada"},
        {"/", 0, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.limit));
        // The fitting test is passed in, so counting characters here makes the results independent
        // of fonts.
        EXPECT_EQ(F_SELECDIRECT::strAcortarRuta(c.path, [&c](const QString& t) { return t.size() <= c.limit; }),
                  c.shown);
    }
}

} // namespace

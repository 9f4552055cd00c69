// The backup file choosers, offscreen and shown modally: their tables, texts by language, the path
// they answer, when Accept can be pressed, and the box of a drive that cannot be opened.
#include "DKLIB_GCS/Formularios/F_ELEGIR.h"
#include "DKLIB_GCS/Formularios/F_GUARDAR.h"
#include "forms/FileSystemLists.h"
#include "forms/Forms.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/KeyboardRule.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using DKLIB_GCS_Formularios::F_ELEGIR;
using DKLIB_GCS_Formularios::F_GUARDAR;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Presses a button with the space bar, as the user does once it has the focus.
void Pulsar(forms::CommandButton& b)
{
    // The key goes to the Qt button itself, so a disabled button ignores it. The tests rely on
    // that to show that Accept does nothing while it is disabled.
    testing_support::KeyClick(b.Button(), Qt::Key_Space);
}

// Moves the selection of a list with the arrow keys: down `n` times from where it is (up when n < 0).
void Flechas(QWidget* w, int n)
{
    // The sign of `n` gives the direction and its size the number of keys: -2 presses Up twice,
    // and 0 presses nothing. It serves the combos as well as the lists.
    for (int i = 0; i < std::abs(n); ++i)
        testing_support::KeyClick(w, n > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// Takes the common base, so the same helper reads the filter combo and the file list. Entries
// count from 0.
QStringList Entradas(const forms::ListControl& l)
{
    QStringList out;
    for (int i = 0; i < l.ListCount(); ++i)
        out << l.List(i);
    return out;
}

void Crear(const QString& path)
{
    QFile f(path);
    // Opening for writing creates the file, empty, and it closes as `f` goes out of scope. A
    // failure here ends only this function; the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The choosers keep their tables' layout and height, centred in the width that their captions need in
// a title bar (wider than the design's).
TEST(SelectoresCopia, ControlsMatchTheirTablesCentredInTheWidthOfTheirCaption)
{
    // `ancho` is the design's width, not the form's: the form must be strictly wider, and the
    // controls are checked against the table as centred in that extra width. The height must be
    // exactly the design's.
    const auto comprobar = [](forms::Form& f, forms::ControlTable tabla, int ancho, int alto) {
        SCOPED_TRACE(f.Name().toStdString());
        EXPECT_EQ(f.ScaleHeight(), alto);
        EXPECT_GT(f.ScaleWidth(), ancho) << "no wider than the design, which cuts the caption";
        EXPECT_TRUE(testing_support::MatchesTableCentred(f, tabla, ancho));
    };
    F_GUARDAR g;
    comprobar(g, F_GUARDAR::Controles, 5565, 3720);
    F_ELEGIR e;
    comprobar(e, F_ELEGIR::Controles, 6705, 3795);
}

// Fixture for the chooser of the file to save. Mostrar sets the proposed folder and name, shows
// the chooser modally and runs the steps on it; the test then reads booAceptar and
// strArchivoEscogido() from its own object, which outlives the window.
class Guardar : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("datos/Sub")))); }
    QString Datos() const { return dir.file(QStringLiteral("datos")); }
    // Shows the chooser at `carpeta` with the proposed name; `pasos` run on it.
    void Mostrar(F_GUARDAR& f, const QString& carpeta, const QString& nombre,
                 const std::function<void(F_GUARDAR&)>& pasos)
    {
        // Both are set before Show, since the chooser has to open with them. The step is queued
        // first as well, because a modal Show returns only when the chooser is closed.
        f.strPathDefecto = carpeta;
        f.strArchivoDefecto = nombre;
        DialogDriver dialogs;
        dialogs.Then<F_GUARDAR>(QStringLiteral("F_GUARDAR"), pasos);
        f.Show(forms::vbModal);
    }
    ScratchDir dir;
};

TEST_F(Guardar, AcceptJoinsTheFolderAndTheNameCutAtItsFirstDotWithTZK)
{
    struct Caso {
        QString carpeta, propuesto, tecleado, esperado;
    };
    // In the second case "  copia.anterior.bak " loses its outer spaces, is cut at the first dot
    // to "copia" and gets .TZK. A folder that already ends in a slash, the root included, gets no
    // second one. A backslash in the typed name counts as a folder separator, so Sub\dentro ends
    // up in Sub.
    const QList<Caso> casos = {
        {Datos(), "Copia Seguridad 349 2013", "", Datos() + "/Copia Seguridad 349 2013.TZK"},
        {Datos(), "", "  copia.anterior.bak ", Datos() + "/copia.TZK"},
        {Datos() + "/", "sin punto", "", Datos() + "/sin punto.TZK"},
        {"/", "raiz", "", "/raiz.TZK"},
        {Datos(), "", "Sub\\dentro", Datos() + "/Sub/dentro.TZK"},
    };
    MessageRecorder rec;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        F_GUARDAR f;
        Mostrar(f, c.carpeta, c.propuesto, [&](F_GUARDAR& d) {
            EXPECT_EQ(d.txtArchivo().Text(), c.propuesto);
            // Accept follows the proposed name from the start: enabled with one, disabled without.
            EXPECT_EQ(d.cmd(0).Enabled(), !c.propuesto.isEmpty());
            // Cases with a typed name propose none, so what is typed is the whole name.
            if (!c.tecleado.isEmpty()) {
                d.txtArchivo().SetFocus();
                testing_support::KeyClicks(d.txtArchivo().Edit(), c.tecleado);
            }
            Pulsar(d.cmd(0));
        });
        EXPECT_TRUE(f.booAceptar);
        EXPECT_EQ(f.strArchivoEscogido(), c.esperado);
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Guardar, AnEmptyOrBlankNameKeepsAcceptDisabledAndCancelAnswersNothing)
{
    F_GUARDAR f;
    Mostrar(f, Datos(), "copia", [&](F_GUARDAR& d) {
        EXPECT_TRUE(d.cmd(0).Enabled());
        d.txtArchivo().SetFocus();
        // Goes from a valid name to an empty one, then to three spaces, then to the same spaces
        // followed by x. Accept must follow each change of the text, and only a character other
        // than a space enables it.
        d.txtArchivo().Edit()->selectAll();
        testing_support::KeyClick(d.txtArchivo().Edit(), Qt::Key_Delete);
        EXPECT_FALSE(d.cmd(0).Enabled());
        testing_support::KeyClicks(d.txtArchivo().Edit(), QStringLiteral("   "));
        EXPECT_FALSE(d.cmd(0).Enabled());
        Pulsar(d.cmd(0)); // disabled: nothing happens
        EXPECT_TRUE(d.IsVisible());
        testing_support::KeyClicks(d.txtArchivo().Edit(), QStringLiteral("x"));
        EXPECT_TRUE(d.cmd(0).Enabled());
        Pulsar(d.cmd(1));
    });
    // The box held a valid name when Cancel was pressed, yet the answer is empty: the chosen path
    // is given only on Accept.
    EXPECT_FALSE(f.booAceptar);
    EXPECT_EQ(f.strArchivoEscogido(), QString());

    // Closed from its title bar.
    F_GUARDAR g;
    Mostrar(g, Datos(), "copia", [](F_GUARDAR& d) { d.Window()->close(); });
    EXPECT_FALSE(g.booAceptar);
    EXPECT_EQ(g.strArchivoEscogido(), QString());

    // Escape in the name box, as Cancel; the name box takes nothing.
    F_GUARDAR h;
    Mostrar(h, Datos(), "copia", [](F_GUARDAR& d) {
        d.txtArchivo().SetFocus();
        ASSERT_TRUE(testing_support::WindowKeyClick(d.Window(), Qt::Key_Escape));
        EXPECT_EQ(d.txtArchivo().Text(), QStringLiteral("copia"));
        // The window may close a little after the key is sent, so its closing is waited for. The
        // name is read before, while the chooser may still be up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.IsVisible(); }, testing_support::kXServerWait)) << "Escape left it open";
    });
    EXPECT_FALSE(h.booAceptar);
    EXPECT_EQ(h.strArchivoEscogido(), QString());
}

TEST_F(Guardar, TextsByLanguageAndFoldersOpenedWithEnter)
{
    struct Caso {
        QString idioma;
        QStringList textos;
    };
    // An empty language gives the Spanish texts, the same as "C".
    const QList<Caso> casos = {
        {"C", {"Indicar el nombre del fichero donde crear la copia de seguridad", "&Aceptar", "&Cancelar"}},
        {"", {"Indicar el nombre del fichero donde crear la copia de seguridad", "&Aceptar", "&Cancelar"}},
        {"E", {"Adierazi segurtasun kopia gordeko den fitxategiaren izena", "&Onartu", "&Utzi"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma.toStdString());
        F_GUARDAR f;
        f.strIdioma = c.idioma;
        Mostrar(f, Datos(), "copia", [&](F_GUARDAR& d) {
            EXPECT_EQ((QStringList{d.Caption(), d.cmd(0).Caption(), d.cmd(1).Caption()}), c.textos);
            EXPECT_TRUE(Datos().startsWith(d.Unidad().Drive()));
            // A folder only highlighted is not taken; Enter opens it.
            d.Carpeta().SetFocus();
            // The arrow only highlights Sub, so the path stays at the starting folder until Enter
            // opens it. The answer at the end is built from the opened folder.
            Flechas(d.Carpeta().ListWidget(), 1);
            EXPECT_EQ(d.Carpeta().Path(), Datos());
            testing_support::KeyClick(d.Carpeta().ListWidget(), Qt::Key_Return);
            EXPECT_EQ(d.Carpeta().Path(), Datos() + "/Sub");
            Pulsar(d.cmd(0));
        });
        EXPECT_EQ(f.strArchivoEscogido(), Datos() + "/Sub/copia.TZK");
    }
}

// Fixture for the chooser of the file to restore. The extensions .tzk, .TZK and .Tzk differ only
// in case and must all match the filter *.TZK, nota.txt must not, and Otra holds a single file so
// that a change of folder can be told from the file list.
class Elegir : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* d : {"datos/Otra", "datos/Vacia"})
            ASSERT_TRUE(QDir().mkpath(dir.file(QString::fromLatin1(d))));
        for (const char* f : {"datos/b.tzk", "datos/Copia 2013.TZK", "datos/nota.txt", "datos/Otra/Z.Tzk"})
            Crear(dir.file(QString::fromLatin1(f)));
    }
    QString Datos() const { return dir.file(QStringLiteral("datos")); }
    void Mostrar(F_ELEGIR& f, const std::function<void(F_ELEGIR&)>& pasos)
    {
        f.strPathDefecto = Datos();
        // Pattern, then its description in Spanish and in Basque. The entry for all files is not
        // added here: the chooser puts it after the ones it is given.
        f.AddExtension(QStringLiteral("*.TZK"), QStringLiteral("Copia de seguridad"),
                       QStringLiteral("Segurtasun  kopia"));
        DialogDriver dialogs;
        dialogs.Then<F_ELEGIR>(QStringLiteral("F_ELEGIR"), pasos);
        f.Show(forms::vbModal);
    }
    ScratchDir dir;
};

TEST_F(Elegir, FilterEntriesByLanguageTheFirstSelected)
{
    struct Caso {
        QString idioma;
        QStringList filtros;
        QStringList textos;
    };
    const QList<Caso> casos = {
        {"C",
         {"Copia de seguridad (*.TZK)", "Todos los archivos (*.*)"},
         {"Seleccionar el fichero de copia de seguridad para restaurar", "&Aceptar", "&Cancelar"}},
        {"E",
         {"Segurtasun  kopia (*.TZK)", "Artxibo Guztiak (*.*)"},
         {"Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia", "&Onartu", "&Utzi"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma.toStdString());
        F_ELEGIR f;
        f.strIdioma = c.idioma;
        Mostrar(f, [&](F_ELEGIR& d) {
            EXPECT_EQ(Entradas(d.cboExtension()), c.filtros);
            EXPECT_EQ(d.cboExtension().ListIndex(), 0);
            EXPECT_EQ((QStringList{d.Caption(), d.cmd(0).Caption(), d.cmd(1).Caption()}), c.textos);
            EXPECT_EQ(d.Archivo().Path(), Datos());
            // The order ignores case: by code unit the capital C would come before b. The text
            // file is left out until the second filter is chosen.
            EXPECT_EQ(Entradas(d.Archivo()), (QStringList{"b.tzk", "Copia 2013.TZK"}));
            // The second filter lists every file.
            d.cboExtension().SetFocus();
            // Moving to the other entry with one arrow key is enough to list the files again.
            Flechas(d.cboExtension().Combo(), 1);
            EXPECT_EQ(Entradas(d.Archivo()), (QStringList{"b.tzk", "Copia 2013.TZK", "nota.txt"}));
            Pulsar(d.cmd(1));
        });
        EXPECT_FALSE(f.booAceptar);
        EXPECT_EQ(f.strArchivoEscogido(), QString());
    }
}

// The chooser shows where its focus is as it opens and after each of its first Tabs.
TEST_F(Elegir, ShowsItsFocusAsItOpensAndAfterATab)
{
    F_ELEGIR f;
    Mostrar(f, [&](F_ELEGIR& d) {
        // An empty text means that the focus was shown as it should be; otherwise the text says
        // what was wrong. It is checked before the first Tab too, since that key could itself make
        // the focus visible.
        EXPECT_EQ(testing_support::WaitForKeyboardRule(), "") << "as it opens";
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(testing_support::FocusKeyClick(d.Window(), Qt::Key_Tab));
            EXPECT_EQ(testing_support::WaitForKeyboardRule(), "") << "after Tab " << i;
        }
        Pulsar(d.cmd(1));
    });
    EXPECT_FALSE(f.booAceptar);
}

// Escape in the file list, a file selected, answers nothing, as Cancel does.
TEST_F(Elegir, EscapeAnswersNothingAsCancel)
{
    F_ELEGIR f;
    Mostrar(f, [&](F_ELEGIR& d) {
        d.Archivo().SetFocus();
        Flechas(d.Archivo().ListWidget(), 1);
        // Accept could be pressed at this point, so an empty answer after Escape comes from the
        // key and not from having no file chosen.
        EXPECT_TRUE(d.cmd(0).Enabled());
        ASSERT_TRUE(testing_support::WindowKeyClick(d.Window(), Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.IsVisible(); }, testing_support::kXServerWait)) << "Escape left it open";
    });
    EXPECT_FALSE(f.booAceptar);
    EXPECT_EQ(f.strArchivoEscogido(), QString());
}

TEST_F(Elegir, AcceptFollowsTheSelectedFileAndAnswersFolderAndFile)
{
    F_ELEGIR f;
    Mostrar(f, [&](F_ELEGIR& d) {
        EXPECT_FALSE(d.cmd(0).Enabled());
        d.Archivo().SetFocus();
        // No file is selected at first, so the first Down takes b.tzk and the second Copia
        // 2013.TZK.
        Flechas(d.Archivo().ListWidget(), 2);
        EXPECT_EQ(d.Archivo().FileName(), QStringLiteral("Copia 2013.TZK"));
        EXPECT_TRUE(d.cmd(0).Enabled());
        // Another folder leaves no file selected: Accept is disabled again.
        d.Carpeta().SetFocus();
        // Entries holds whole paths. The difference from the current index is the number of steps,
        // negative if the folder lies above: from 3 to 1 gives -2, two Ups.
        const int otra = int(d.Carpeta().Entries().indexOf(Datos() + "/Otra"));
        Flechas(d.Carpeta().ListWidget(), otra - d.Carpeta().ListIndex());
        // Here the arrows alone change the folder, with no Enter, unlike the chooser for saving.
        // The file list follows at once.
        EXPECT_EQ(d.Carpeta().Path(), Datos() + "/Otra");
        EXPECT_EQ(d.Archivo().Path(), Datos() + "/Otra");
        EXPECT_EQ(Entradas(d.Archivo()), QStringList{"Z.Tzk"});
        EXPECT_FALSE(d.cmd(0).Enabled());
        Pulsar(d.cmd(0));
        EXPECT_TRUE(d.IsVisible());
        // A file, then another filter: disabled again until a file is selected.
        d.Archivo().SetFocus();
        Flechas(d.Archivo().ListWidget(), 1);
        EXPECT_TRUE(d.cmd(0).Enabled());
        d.cboExtension().SetFocus();
        Flechas(d.cboExtension().Combo(), 1);
        // Z.Tzk is listed under both filters, yet the selection is lost: choosing a filter fills
        // the list again and a file has to be selected anew.
        EXPECT_FALSE(d.cmd(0).Enabled());
        d.Archivo().SetFocus();
        Flechas(d.Archivo().ListWidget(), 1);
        Pulsar(d.cmd(0));
    });
    EXPECT_TRUE(f.booAceptar);
    EXPECT_EQ(f.strArchivoEscogido(), Datos() + "/Otra/Z.Tzk");
}

TEST_F(Elegir, ARootThatCannotBeOpenedAsksRetryOrCancelAndCancelGoesBackToTheFoldersRoot)
{
    // A root that is not a folder cannot be read; one that is gone is not found.
    const QString ilegible = dir.file(QStringLiteral("volumen"));
    // An ordinary file with the name used as a root: it exists but cannot be listed as a folder.
    // The path below is never created, which gives the other message.
    Crear(ilegible);
    const QString ida = dir.file(QStringLiteral("desmontado"));
    struct Caso {
        QString idioma, raiz, texto;
    };
    // The last case uses a lower-case "c" and still expects the Spanish text.
    const QList<Caso> casos = {
        {"C", ilegible, ": Unidad no preparada"},
        {"E", ilegible, ": Unitatea ez dago prest."},
        {"c", ida, ": No se ha encontrado la Ruta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        MessageRecorder rec;
        // Retry tries the same root again, which fails again and brings the second box; Cancel
        // then ends it. One change of drive therefore gives exactly two boxes.
        rec.Expect(c.raiz + c.texto, vb::vbRetry, QStringLiteral("Unidad Change"));
        rec.Expect(c.raiz + c.texto, vb::vbCancel, QStringLiteral("Unidad Change"));
        F_ELEGIR f;
        f.strIdioma = c.idioma;
        Mostrar(f, [&](F_ELEGIR& d) {
            const QString antes = d.Unidad().Drive();
            // Inserted just after the current drive, so that a single Down selects it. `antes` was
            // read first, to compare with once the change has been cancelled.
            d.Unidad().AddItem(c.raiz, d.Unidad().ListIndex() + 1);
            d.Unidad().SetFocus();
            Flechas(d.Unidad().Combo(), 1);
            // After Cancel both the drive and the folder are as they were, so the chooser stays
            // usable.
            EXPECT_EQ(d.Unidad().Drive(), antes);
            EXPECT_EQ(d.Carpeta().Path(), Datos());
            Pulsar(d.cmd(1));
        });
        // A fatal check, because the lines below read the last box recorded.
        ASSERT_EQ(rec.Count(), 2);
        EXPECT_EQ(rec.Last().text, c.raiz + c.texto);
        EXPECT_EQ(rec.Last().style, vb::vbCritical | vb::vbRetryCancel);
    }
}

} // namespace

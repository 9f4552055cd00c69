// The backup contents report over a user database with declarants and a presenter and the built
// reference database: what it shows, the presenter lines it hides, the missing declarants query,
// languages, amounts, sorting by header clicks, the widths it keeps and the answer it gives.
#include "Comun/VUV_FINI.h"
#include "DKLIB_GCS/Formularios/ClsLLamarInforme.h"
#include "DKLIB_GCS/Formularios/F_INFORME_CS.h"
#include "dao/Dao.h"
#include "forms/Forms.h"
#include "support/Databases.h"
#include "support/CaptionFit.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using DKLIB_GCS_Formularios::ClsLLamarInforme;
using DKLIB_GCS_Formularios::F_INFORME_CS;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The question the report asks when Accept is pressed. Tests that press Cmd(0) script its answer
// with a MessageRecorder; tests that cancel expect no box at all.
const QString kConfirmacion = QStringLiteral("Al restaurar la copia de seguridad perderá todos los datos");

void PulsarBoton(forms::CommandButton& b)
{
    testing_support::KeyClick(b.Button(), Qt::Key_Space);
}

// Clicks the header of column `columna` (from 1) with the mouse.
void ClicCabecera(forms::ListView& lv, int columna)
{
    // Columns count from 1 here and sections from 0 in Qt, hence the - 1. The click lands in the
    // middle of the section, away from the borders that resize it: a section that starts at pixel
    // 100 and is 60 wide is clicked at 130.
    QHeaderView* h = lv.Tree()->header();
    const int x = h->sectionViewportPosition(columna - 1) + h->sectionSize(columna - 1) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
}

// The rows as shown: the item's text and its cells, joined by "|".
QStringList Mostradas(forms::ListView& lv)
{
    QStringList out;
    for (forms::ListItem* i : lv.Items().All()) {
        // The first column is the item's own text and SubItems counts from 1, so SubItems(1) is
        // column 2. A row of two columns gives one cell after the text, as in "22222222J|Alfa SL".
        QStringList celdas{i->Text()};
        for (int c = 1; c <= i->SubItemCount(); ++c)
            celdas << i->SubItems(c);
        out << celdas.join('|');
    }
    return out;
}

// Fixture that gives each test its own scratch folder with a filled user database, a dated backup
// file and the path for an INI file. A test fills a ClsLLamarInforme with Preparar, may then
// change its fields, and calls Mostrar, which shows the form, runs the steps and returns once it
// is closed. The outcome is read from the caller's object after that.
class InformeCopia : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means that the database could not be made. The fatal check then ends
        // SetUp, and googletest skips the test body.
        bde = testing_support::FreshUserDatabase(dir, QStringLiteral("copia.mdb"));
        ASSERT_FALSE(bde.isEmpty());
        {
            // The block ends the life of the engine and the database before the report opens the
            // same file.
            dao::DBEngine engine;
            auto db = engine.OpenDatabase(bde);
            // Zeta has the lower NIF and Alfa the higher, so an order by name cannot be mistaken
            // for one by NIF. The presenter is in PERSONAS and PRESENTADORES but not in
            // DECLARANTES, so the count of declarants must stay at 2.
            for (const char* s : {"INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'Zeta SA')",
                                  "INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('22222222J', 'Alfa SL')",
                                  "INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('33333333P', 'Presentador SA')",
                                  "INSERT INTO [DECLARANTES] ([NIF]) VALUES ('11111111H')",
                                  "INSERT INTO [DECLARANTES] ([NIF]) VALUES ('22222222J')",
                                  "INSERT INTO [PRESENTADORES] ([TIPO], [NIF]) VALUES ('PRESENTADOR', '33333333P')"})
                db->Execute(QString::fromLatin1(s), dao::dbFailOnError);
        }
        copia = dir.file(QStringLiteral("Copia Seguridad 349 2013.TZK"));
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Day and month differ and the hour, minute and second have one digit each, so the text
        // shown must have its parts in the right order and padded with zeros: 20/05/2013 09:08:07.
        fecha = QDateTime(QDate(2013, 5, 20), QTime(9, 8, 7));
        // Qt sets a file's time only while it is open, so this comes before close(). Nothing is
        // written to the file: the tests look at its path and date.
        ASSERT_TRUE(f.setFileTime(fecha, QFileDevice::FileModificationTime));
        f.close();
        // Only the path is set here. The file stays in the test's own folder, so widths saved by
        // one report reach a second one in the same test but not another test.
        ini = dir.file(QStringLiteral("DEKOR_2012.INI"));
    }

    // The caller's object as the restore sets it up, with the main program's queries.
    void Preparar(ClsLLamarInforme& c, const QString& idioma = QStringLiteral("C"),
                  const QStringList& consultas = {"RESUMEN_DECLARANTES", "RESUMEN_PRESENTADOR"})
    {
        // The reference database comes from the program's folder and is shared by the tests, so
        // one that needs other contents points strBDL to its own copy after this call.
        c.strBDL = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
        c.strConfiguracion = ini;
        c.SetstrRutaCs(copia);
        c.strIdioma = idioma;
        c.strBDE = bde;
        // Each name is given once, so each call must answer true; a repeated name answers false.
        for (const QString& q : consultas)
            EXPECT_TRUE(c.booAgregarConsultas(q));
    }
    // Shows the report; `pasos` run on it once shown.
    void Mostrar(ClsLLamarInforme& c, const std::function<void(F_INFORME_CS&)>& pasos)
    {
        // The step is queued before the form is shown, because the call below returns only when
        // the form has closed. For that reason `pasos` must end by closing it, with one of its
        // buttons or from its window.
        DialogDriver dialogs;
        dialogs.Then<F_INFORME_CS>(QStringLiteral("F_INFORME_CS"), [&](F_INFORME_CS& f) {
            // True only while the report is up: a form that was built but not shown has it false,
            // as the table test checks.
            EXPECT_TRUE(f.BooActivo);
            pasos(f);
        });
        c.MostrarFormularioInforme();
    }

    ScratchDir dir;
    QString bde, copia, ini;
    QDateTime fecha;
};

TEST(InformeCopiaTabla, ControlsMatchTheTable)
{
    // Built without being shown and without a database, so the positions and sizes are those of
    // the design, before any rearrangement for the queries given.
    F_INFORME_CS f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_INFORME_CS::Controles));
    EXPECT_EQ(f.ScaleWidth(), 7290);
    EXPECT_EQ(f.ScaleHeight(), 6240);
    // The name of the reference table that defines the list's columns; the amounts test adds rows
    // to it to get more columns.
    EXPECT_EQ(f.strNombre, QStringLiteral("COPIASEGURIDAD_CAMPOS"));
    EXPECT_FALSE(f.BooActivo);
}

TEST_F(InformeCopia, ShowsPathDatePresenterCountAndRowsAndAcceptsOnYes)
{
    MessageRecorder rec;
    // Expected before the form is shown, since the box appears while the steps are still running.
    // The answer Yes is what turns booAceptar true.
    rec.Expect(kConfirmacion, vb::vbYes, QStringLiteral("Informe de la Copia de Seguridad"));
    ClsLLamarInforme c;
    Preparar(c);
    Mostrar(c, [&](F_INFORME_CS& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Informe de la Copia de Seguridad"));
        EXPECT_EQ(f.LblDato(0).Caption(), copia);
        EXPECT_EQ(f.LblDato(1).Caption(), QStringLiteral("20/05/2013 09:08:07"));
        EXPECT_EQ(f.LblDato(2).Caption(), QStringLiteral("33333333P  Presentador SA"));
        // Two, not three: the presenter is a person in the database but not a declarant.
        EXPECT_EQ(f.Lbl(4).Caption(), QStringLiteral("Nº Declarantes: 2"));
        EXPECT_EQ(f.Lbl(2).Caption(), QStringLiteral("Resumen de los Declarantes"));
        EXPECT_TRUE(f.Lbl(3).Visible());
        ASSERT_EQ(f.LtCS().Columns().Count(), 2);
        EXPECT_EQ(f.LtCS().Columns().Item(1)->Text(), QStringLiteral("NIF"));
        EXPECT_EQ(f.LtCS().Columns().Item(2)->Text(), QStringLiteral("Nombre"));
        // No INI file exists yet in this test, so this is the width the list starts with when
        // nothing was kept.
        EXPECT_EQ(f.LtCS().Columns().Item(1)->Width(), 1500);
        // Alfa comes first although its NIF is the higher, so the rows start in order of name.
        EXPECT_EQ(Mostradas(f.LtCS()), (QStringList{"22222222J|Alfa SL", "11111111H|Zeta SA"}));
        PulsarBoton(f.Cmd(0));
    });
    EXPECT_TRUE(c.booAceptar);
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Last().style, vb::vbYesNo | vb::vbQuestion);
}

// A copy kept deep in the user's folders shows its name whole, the folders that do not fit its line
// shortened, and the whole path as the line's tip.
TEST_F(InformeCopia, ADeepCopyShowsItsNameWholeAndThePathAsItsTip)
{
    // Three long folder names under the scratch folder make a path that cannot fit the line, which
    // forces the shortening.
    const QString carpeta = dir.file(QStringLiteral("Documentos de la asesoría/Declaraciones de los clientes/Ejercicio 2013"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString profunda = carpeta + QStringLiteral("/Copia Seguridad 349 2013.TZK");
    ASSERT_TRUE(QFile::copy(copia, profunda));
    // Changed before Preparar, which hands `copia` to the caller's object.
    copia = profunda;
    MessageRecorder rec;
    ClsLLamarInforme c;
    Preparar(c);
    Mostrar(c, [&](F_INFORME_CS& f) {
        const QString linea = f.LblDato(0).Caption();
        EXPECT_TRUE(linea.endsWith(QStringLiteral("/Copia Seguridad 349 2013.TZK"))) << linea.toStdString();
        // Shows that something was really shortened. Without it the test would also pass on a line
        // wide enough for the whole path.
        EXPECT_NE(linea, profunda);
        EXPECT_EQ(f.LblDato(0).ToolTipText(), profunda);
        // Looks at the whole window, not just at the path's line, and lists the captions found cut
        // if there are any.
        const QStringList cortados = testing_support::CutCaptions(f.Window());
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QStringLiteral("\n  ")).toStdString();
        PulsarBoton(f.Cmd(1));
    });
    // Cancel closes the report without asking the question.
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(InformeCopia, AcceptAnsweredNoCancelAndClosingGiveFalse)
{
    MessageRecorder rec;
    // One answer for three rounds: only round 0, Accept, asks. Rounds 1 and 2, Cancel and closing
    // the window, must ask nothing, which the count of 1 at the end confirms.
    rec.Expect(kConfirmacion, vb::vbNo);
    for (int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        ClsLLamarInforme c;
        Preparar(c);
        Mostrar(c, [&](F_INFORME_CS& f) {
            if (modo == 0)
                PulsarBoton(f.Cmd(0));
            else if (modo == 1)
                PulsarBoton(f.Cmd(1));
            else
                f.Window()->close();
        });
        EXPECT_FALSE(c.booAceptar);
    }
    EXPECT_EQ(rec.Count(), 1);
}

TEST_F(InformeCopia, WithoutThePresenterQueryItsLinesGoAndTheListMovesUp)
{
    ClsLLamarInforme c;
    Preparar(c, QStringLiteral("C"), {"RESUMEN_DECLARANTES"});
    Mostrar(c, [&](F_INFORME_CS& f) {
        EXPECT_FALSE(f.Lbl(3).Visible());
        EXPECT_FALSE(f.LblDato(2).Visible());
        // The list's title takes the height of the presenter's lines, and the list keeps its
        // distance of 1920 - 1635 = 285 below it. Its top is then 1305 + 285 = 1590, and its
        // height grows by the same 285 to 3510.
        EXPECT_EQ(f.Lbl(2).Top(), 1305);
        EXPECT_EQ(f.LtCS().Top(), 1305 + (1920 - 1635));
        EXPECT_EQ(f.LtCS().Height(), 3225 + (1920 - 1635));
        EXPECT_EQ(f.LtCS().Items().Count(), 2);
        PulsarBoton(f.Cmd(1));
    });

    // A presenter query without rows leaves its lines in place and the label empty.
    {
        dao::DBEngine engine;
        // The query is still given to the caller's object below; only its rows go. The layout
        // therefore depends on whether the query was given, not on what it returns.
        engine.OpenDatabase(bde)->Execute(QStringLiteral("DELETE FROM [PRESENTADORES]"), dao::dbFailOnError);
    }
    ClsLLamarInforme sinFilas;
    Preparar(sinFilas);
    Mostrar(sinFilas, [&](F_INFORME_CS& f) {
        EXPECT_TRUE(f.Lbl(3).Visible());
        EXPECT_EQ(f.LblDato(2).Caption(), QString());
        EXPECT_EQ(f.LtCS().Top(), 1920);
        PulsarBoton(f.Cmd(1));
    });
}

TEST_F(InformeCopia, WithoutTheDeclarantsQueryItSaysSoShowsNothingAndStillAsks)
{
    MessageRecorder rec;
    // The order matters: the warning comes as the report is shown and the question only when
    // Accept is pressed. The last check takes the first box to be the warning.
    rec.Expect(QStringLiteral("Falta la Consulta RESUMEN_DECLARANTES en la base de Datos"), vb::vbOK);
    rec.Expect(kConfirmacion, vb::vbYes);
    ClsLLamarInforme c;
    Preparar(c, QStringLiteral("C"), {"RESUMEN_PRESENTADOR"});
    Mostrar(c, [&](F_INFORME_CS& f) {
        // Without declarants the path and the date stay empty too, and the count's label ends at
        // its colon with no number. The presenter's line is filled all the same, as it comes from
        // the other query.
        EXPECT_EQ(f.LblDato(0).Caption(), QString());
        EXPECT_EQ(f.LblDato(1).Caption(), QString());
        EXPECT_EQ(f.Lbl(4).Caption(), QStringLiteral("Nº Declarantes:"));
        EXPECT_EQ(f.LtCS().Items().Count(), 0);
        EXPECT_EQ(f.LblDato(2).Caption(), QStringLiteral("33333333P  Presentador SA"));
        PulsarBoton(f.Cmd(0));
    });
    EXPECT_TRUE(c.booAceptar);
    EXPECT_EQ(rec.Boxes().first().style, vb::vbExclamation);
}

TEST_F(InformeCopia, CaptionsAndColumnTitlesByLanguageAndOwnTitles)
{
    struct Caso {
        QString idioma;
        QStringList captions; // window, Cmd(0), Cmd(1), Lbl(0..5)
        QStringList titulos;
    };
    const QStringList castellano{"Informe de la Copia de Seguridad",
                                 "&Aceptar",
                                 "&Cancelar",
                                 "Copia de Seguridad",
                                 "Fecha de la Copia",
                                 "Resumen de los Declarantes",
                                 "Datos del Presentador",
                                 "Nº Declarantes: 2",
                                 "Contenido de la Copia Seguridad"};
    const QStringList euskera{"Segurtasun-kopiaren txostena",
                              "&Onartu",
                              "&Utzi",
                              "Segurtasun kopia",
                              "Segurtasun-kopia data",
                              "Aitortzaileen laburpena",
                              "Aurkezlearen datuak",
                              "Aitortzaileen kop.: 2",
                              "Segurtasun-kopiaren edukia"};
    // The last case has no language, and captions and column titles part ways: the captions are
    // Spanish as for "C", the titles Basque as for "E". The two are chosen separately, so a change
    // to one must not be assumed to reach the other.
    const QList<Caso> casos = {
        {"C", castellano, {"NIF", "Nombre"}},
        {"E", euskera, {"IFZ", "Izena"}},
        {"", castellano, {"IFZ", "Izena"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.idioma.toStdString());
        ClsLLamarInforme c;
        Preparar(c, caso.idioma);
        Mostrar(c, [&](F_INFORME_CS& f) {
            // Built in the order of Caso::captions: window, Accept, Cancel, then labels 0 to 5.
            // Label 4 carries the count, so its expected text ends in 2.
            QStringList captions{f.Caption(), f.Cmd(0).Caption(), f.Cmd(1).Caption()};
            for (int i = 0; i <= 5; ++i)
                captions << f.Lbl(i).Caption();
            EXPECT_EQ(captions, caso.captions);
            EXPECT_EQ((QStringList{f.LtCS().Columns().Item(1)->Text(), f.LtCS().Columns().Item(2)->Text()}),
                      caso.titulos);
            PulsarBoton(f.Cmd(1));
        });
    }
    // The caller's own titles replace the list's title and the count's label.
    ClsLLamarInforme propios;
    Preparar(propios);
    // Set before the report is shown. The count is added after a space, so "Total:" becomes
    // "Total: 2".
    propios.strTituloListaElementos = QStringLiteral("Sociedades");
    propios.strTituloNumElementos = QStringLiteral("Total:");
    Mostrar(propios, [&](F_INFORME_CS& f) {
        EXPECT_EQ(f.Lbl(2).Caption(), QStringLiteral("Sociedades"));
        EXPECT_EQ(f.Lbl(4).Caption(), QStringLiteral("Total: 2"));
        PulsarBoton(f.Cmd(1));
    });
}

TEST_F(InformeCopia, AQueryNameGivenTwiceIsRefused)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Consultas"));
    ClsLLamarInforme c;
    EXPECT_TRUE(c.booAgregarConsultas(QStringLiteral("RESUMEN_DECLARANTES")));
    // The same name in lower case is also refused: names are compared without regard to case. The
    // refusal shows a box and answers false, and needs neither a database nor a form.
    EXPECT_FALSE(c.booAgregarConsultas(QStringLiteral("resumen_declarantes")));
    rec.VerifyAllShown();
}

TEST_F(InformeCopia, HeaderClicksSortAscendingDescendingAscendingAndWidthsAreKept)
{
    {
        dao::DBEngine engine;
        // A third declarant whose name starts with a lower-case letter, to tell an order by code
        // unit from one that ignores case, which would put beta between Alfa and Zeta.
        engine.OpenDatabase(bde)->Execute(
            QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('44444444A', 'beta')"),
            dao::dbFailOnError);
        engine.OpenDatabase(bde)->Execute(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('44444444A')"),
                                          dao::dbFailOnError);
    }
    ClsLLamarInforme c;
    Preparar(c);
    Mostrar(c, [&](F_INFORME_CS& f) {
        auto nifs = [&] {
            QStringList out;
            for (forms::ListItem* i : f.LtCS().Items().All())
                out << i->Text();
            return out;
        };
        const QStringList asc{"11111111H", "22222222J", "44444444A"};
        const QStringList desc{"44444444A", "22222222J", "11111111H"};
        // The rows start in order of name, so the first click has to reorder them. Further clicks
        // on the same header reverse the order each time.
        ClicCabecera(f.LtCS(), 1);
        EXPECT_EQ(nifs(), asc);
        ClicCabecera(f.LtCS(), 1);
        EXPECT_EQ(nifs(), desc);
        ClicCabecera(f.LtCS(), 1);
        EXPECT_EQ(nifs(), asc);
        // Names as texts by code unit: capitals first.
        ClicCabecera(f.LtCS(), 2);
        EXPECT_EQ(Mostradas(f.LtCS()), (QStringList{"22222222J|Alfa SL", "11111111H|Zeta SA", "44444444A|beta"}));
        // Column 1 was last sorted ascending, so a direction remembered for each column would now
        // give descending. Ascending shows that coming from another column starts afresh.
        ClicCabecera(f.LtCS(), 1);
        EXPECT_EQ(nifs(), asc);
        // The report is then closed with Cancel, so the widths are kept whatever the answer.
        f.LtCS().Columns().Item(1)->SetWidth(2100);
        PulsarBoton(f.Cmd(1));
    });
    // Read after the report has closed. One section holds the number of columns, and each column
    // has its own section, numbered from 1.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("LtCS - Configuracion"), QStringLiteral("Columnas"), {}),
              QStringLiteral("2"));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("LtCS - Columna1"), QStringLiteral("Ancho"), {}),
              QStringLiteral("2100"));
    // A new caller's object over the same INI file: the width can only have come from there.
    ClsLLamarInforme otra;
    Preparar(otra);
    Mostrar(otra, [&](F_INFORME_CS& f) {
        EXPECT_EQ(f.LtCS().Columns().Item(1)->Width(), 2100);
        EXPECT_NEAR(f.LtCS().Columns().Item(2)->Width(), 5200, 15); // whole pixels
        PulsarBoton(f.Cmd(1));
    });
}

TEST_F(InformeCopia, AmountColumnsShowTwoDecimalsAndOtherNumbersFollow)
{
    // A reference copy with two more columns, over a backup whose declarants table has them; the name
    // column narrower, so that the four fit the list.
    const QString ref = dir.file(QStringLiteral("REZIRE12.DOZ"));
    // The test adds rows to this table, so it works on a copy and leaves the reference that the
    // other tests share as it was.
    ASSERT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), ref));
    // A copy keeps the permissions of its source, so a read-only reference would give a copy that
    // refuses the inserts below.
    QFile::setPermissions(ref, QFile::permissions(ref) | QFileDevice::WriteOwner);
    {
        dao::DBEngine engine;
        auto db = engine.OpenDatabase(ref);
        db->Execute(QStringLiteral("INSERT INTO [COPIASEGURIDAD_CAMPOS] ([CAMPO], [TIPO], [LONGITUD], [ALINEACION], "
                                   "[TIT_CAS], [TIT_EUS], [VISIBLE], [ORDEN]) VALUES ('IMPORTE', 'IMPORTE', 1200, "
                                   "'D', 'Importe', 'Zenbatekoa', 'S', 3)"),
                    dao::dbFailOnError);
        // A text column, to see what happens to numbers outside the amount columns.
        db->Execute(QStringLiteral("INSERT INTO [COPIASEGURIDAD_CAMPOS] ([CAMPO], [TIPO], [LONGITUD], [ALINEACION], "
                                   "[TIT_CAS], [TIT_EUS], [VISIBLE], [ORDEN]) VALUES ('DATO', 'STR', 800, '', "
                                   "'Dato', 'Datua', 'S', 4)"),
                    dao::dbFailOnError);
        // With names at 2000 the widths add up to 1500 + 2000 + 1200 + 800 = 5500. At the usual
        // 5200 or so they would come to about 8700, more than the form's 7290.
        db->Execute(QStringLiteral("UPDATE [COPIASEGURIDAD_CAMPOS] SET [LONGITUD] = 2000 WHERE [CAMPO] = 'NOMBRE'"),
                    dao::dbFailOnError);
    }
    // A plain table takes the place of the query of the same name. The rows cover an amount with
    // thousands, a NULL and an empty text.
    const QString base = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("importes.mdb"),
        {"CREATE TABLE [RESUMEN_DECLARANTES] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [NOMBRE] TEXT(40), "
         "[IMPORTE] CURRENCY, [DATO] TEXT(10))",
         "INSERT INTO [RESUMEN_DECLARANTES] VALUES ('A1', 'Uno', 1234.5, '2013')",
         "INSERT INTO [RESUMEN_DECLARANTES] VALUES ('B2', 'Dos', NULL, '0,5')",
         "INSERT INTO [RESUMEN_DECLARANTES] VALUES ('C3', 'Tres', 999.9, '')"});
    ClsLLamarInforme c;
    Preparar(c, QStringLiteral("C"), {"RESUMEN_DECLARANTES"});
    // Both replace what Preparar set, so they have to come after it and before the report is
    // shown.
    c.strBDL = ref;
    c.strBDE = base;
    Mostrar(c, [&](F_INFORME_CS& f) {
        // The amount 1234.5 shows as 1.234,50 and the text 2013 as 2.013,00, while the text 0,5
        // stays as it is. NULL and the empty text both show as one space.
        EXPECT_EQ(Mostradas(f.LtCS()), (QStringList{"A1|Uno|1.234,50|2.013,00", "B2|Dos| |0,5", "C3|Tres|999,90| "}));
        // Sorted as amounts, from the raw values: the empty one counts 0. A numeric code would be
        // formatted too, so the codes here are not numbers.
        ClicCabecera(f.LtCS(), 3);
        // As amounts the order is 0, 999.9, 1234.5. As shown texts 1.234,50 would come before
        // 999,90, so this order proves that the formatted text is not what is compared.
        EXPECT_EQ(Mostradas(f.LtCS()), (QStringList{"B2|Dos| |0,5", "C3|Tres|999,90| ", "A1|Uno|1.234,50|2.013,00"}));
        // Row 3 is A1 after the sort, though it was first before: the rows behind the list are
        // reordered with it. They hold the value without thousands separator or padding.
        EXPECT_EQ(f.Filas().ItemCollection(3)->ItemText(3), QStringLiteral("1234,5"));
        PulsarBoton(f.Cmd(1));
    });
}

} // namespace

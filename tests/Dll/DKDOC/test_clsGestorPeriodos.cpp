// The periods, concepts and organ catalogue: loading from a reference database and the header
// windows' three combos.
#include "DKDOC/clsGestorPeriodos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DocumentFixture.h"

using namespace dkdoc_test;
using DKDOC::clsGestorPeriodos;

namespace {

// The library's read-only connection to DED12.MDB (the period texts), and a catalogue loaded from a
// reference database: the shipped one, or a scratch one made of the statements.
class Catalogo : public DocumentosTest {
protected:
    // Inicializar receives only the reference database and the language, so the period texts must
    // be reachable through G() before any load. A failed ASSERT here makes GoogleTest skip the
    // test body.
    void SetUp() override
    {
        DocumentosTest::SetUp();
        G().objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(G().objBDLectura->booConectar(programa + QStringLiteral("/_DA/DED12.MDB"), false, true, 2012));
    }
    // The connection is local and is destroyed on return, so the catalogue must not hold on to a
    // reference to it: the combos are filled afterwards. A failed ASSERT leaves only this helper,
    // and the test would go on with a catalogue that was not loaded.
    void Cargar(const QString& base, const QString& idioma = QStringLiteral("C"))
    {
        DKLIB_GBD::clsInterfazAlmacDAO36 ref;
        ASSERT_TRUE(ref.booConectar(base, false, true, 2012));
        catalogo.Inicializar(ref, idioma);
    }
    // A reference database with the three tables and the rows given.
    QString Referencia(const QStringList& filas)
    {
        // The key of DA_MOD_EJ_PER covers all three columns: a model can have several kinds of
        // period in one exercise, one row for each, but the same row twice is refused.
        QStringList s = {
            "CREATE TABLE [DA_MOD_EJ_PER] ([MODELO] TEXT(3), [EJERCICIO] LONG, [TIPO_PERIODO] TEXT(1), "
            "PRIMARY KEY ([MODELO], [EJERCICIO], [TIPO_PERIODO]))",
            "CREATE TABLE [DA_CONCEPTOS] ([INDEX] LONG PRIMARY KEY, [CONC_CAS] TEXT(100), [CONC_EUS] TEXT(100), "
            "[MODELO] TEXT(3))",
            "CREATE TABLE [DA_ORGANO] ([INDEX] LONG PRIMARY KEY, [ORG_CAS] TEXT(100), [ORG_EUS] TEXT(100))"};
        s << filas;
        // The tables go before the rows in the list, since the inserts need them. The counter
        // gives each call its own file, REF1.DOZ, REF2.DOZ and so on, so one test can build
        // several.
        return testing_support::CreateScratchDatabase(dir, QStringLiteral("REF%1.DOZ").arg(++bases), s);
    }
    // The combos after the window's load: concepts for the model, then exercises and periods.
    void CargarCombos(const QString& modelo, const QString& ejercicio, const QString& periodo,
                      const QString& idioma = QStringLiteral("C"))
    {
        // Combo 0 holds the concepts, 1 the exercises and 2 the periods. The order of the calls
        // matters: the periods are asked for the exercise that the second call has just left
        // selected in combo 1.
        catalogo.CargarListaConceptos(documento, ventana, modelo, idioma);
        catalogo.CargarListaEjercicios(documento, ventana, ejercicio, QString(), modelo);
        catalogo.CargarListaPeriodos(documento, ventana, periodo, QString(), modelo, ventana.combos[1].Texto());
    }
    clsGestorPeriodos catalogo;
    FakeCabecera ventana;
    int bases = 0;
};

// The expected texts are compared in sequence, so both lists must keep calendar order.
const QStringList kTrimestres = {"PRIMER TRIMESTRE", "SEGUNDO TRIMESTRE", "TERCER TRIMESTRE", "CUARTO TRIMESTRE"};
const QStringList kMeses = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                            "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

TEST_F(Catalogo, TheShippedCatalogueOffersTheYearTheMonthsAndTheQuartersOfEachExercise)
{
    testing_support::MessageRecorder rec;
    Cargar(referencia);
    CargarCombos(QStringLiteral("349"), QString(), QString());
    EXPECT_EQ(ventana.combos[0].textos,
              QStringList{"IVA - Declaración recapitulativa de operaciones intracomunitarias"});
    EXPECT_EQ(ventana.combos[1].textos, (QStringList{"2011", "2012", "2013"}));
    // The kinds of period come in the engine's sorted order (A, M, T). The quarters are the periods
    // whose VALOR is a number above zero: compared as numbers, or none would be listed.
    EXPECT_EQ(ventana.combos[2].textos, QStringList{"ANUAL"} + kMeses + kTrimestres);
    // The item data numbers the periods independently of their position: 1 is the year, 2 to 5 the
    // quarters and 6 to 17 the months. With the months listed before the quarters, the numbers run
    // 1, 6 to 17, 2 to 5.
    EXPECT_EQ(ventana.combos[2].datos, (QList<int32_t>{1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5}));
    EXPECT_EQ(catalogo.strDescripcionOrgano(QStringLiteral("C")), QStringLiteral("Servicio de Tributos de Ostelmark"));
    // The language letter is compared with its case: "e" is not taken for "E" and gives the same
    // Spanish text as "C".
    EXPECT_EQ(catalogo.strDescripcionOrgano(QStringLiteral("e")), QStringLiteral("Servicio de Tributos de Ostelmark"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Catalogo, PeriodTextsComeInTheLanguageOfTheLoad)
{
    Cargar(referencia, QStringLiteral("E"));
    // The period texts were fixed by the language of the load, while the concepts take theirs from
    // this call, so both must be given "E". The stored period "2" is an item data value, not a
    // position: it picks the first quarter.
    CargarCombos(QStringLiteral("349"), QStringLiteral("2012"), QStringLiteral("2"), QStringLiteral("E"));
    EXPECT_EQ(ventana.combos[0].Texto(), QStringLiteral("BEZa - Erkidego barruko eragiketen laburpen-aitorpena"));
    EXPECT_EQ(ventana.combos[2].Texto(), QStringLiteral("LEHEN HIRUHILEKOA"));
}

TEST_F(Catalogo, EachKindOfPeriodGivesItsPeriods)
{
    // Each letter becomes one row of the same exercise, so the counts add up: "AT" gives 1 + 4 = 5
    // periods. "X" is no known kind and gives none.
    const struct {
        const char* tipos;
        int periodos;
    } casos[] = {{"A", 1}, {"T", 4}, {"M", 12}, {"X", 0}, {"AT", 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipos);
        QStringList filas = {"INSERT INTO [DA_CONCEPTOS] VALUES (1, 'IVA', 'BEZ', '349')"};
        for (const QChar t : QString::fromLatin1(c.tipos))
            filas << QStringLiteral("INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2012, '%1')").arg(t);
        // Swapping in a new catalogue makes each case load into an empty one, so periods from the
        // case before cannot count. The old catalogue goes away with nuevo at the end of the pass.
        clsGestorPeriodos nuevo;
        std::swap(catalogo, nuevo);
        Cargar(Referencia(filas));
        catalogo.CargarListaPeriodos(documento, ventana, QString(), QString(), QStringLiteral("349"),
                                     QStringLiteral("2012"));
        EXPECT_EQ(ventana.combos[2].ListCount(), c.periodos);
        // A single period is selected; of several, the first.
        EXPECT_EQ(ventana.combos[2].selecciones.size(), c.periodos ? 1 : 0);
        // For "X" nothing is selected and value() returns its default, -1. In the other cases
        // position 0 is expected.
        EXPECT_EQ(ventana.combos[2].selecciones.value(0, -1), c.periodos ? 0 : -1);
        // The window outlives the loop and its record of selections accumulates. Without this, the
        // next case would count the earlier selection too.
        ventana.combos[2].selecciones.clear();
    }
}

TEST_F(Catalogo, TheExerciseSelectedIsTheStoredOneElseTheCurrentYearAfterTheFirstElseTheLast)
{
    Cargar(referencia);
    const struct {
        int anio;
        const char* guardado;
        int seleccion;
    } casos[] = {{2013, "", 2}, {2012, "", 1}, {2011, "", 2}, {2015, "", 2}, {2013, "2011", 0}, {2013, "2010", 2}};
    // The list is 2011, 2012, 2013 at positions 0 to 2. The year 2012 selects 1. The year 2011 is
    // the first entry, which does not count as the current year, so the last, 2, is taken, as it
    // is for 2015, which is not listed. A stored 2011 does select 0, and a stored 2010, not being
    // listed, falls through to the rule for the year.
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.anio).arg(QString::fromLatin1(c.guardado)).toStdString());
        // The library's clock is set so that the result does not depend on the year in which the
        // tests run.
        vb::SetNow(QDateTime(QDate(c.anio, 6, 1), QTime(9, 0)));
        ventana.combos[1].selecciones.clear();
        catalogo.CargarListaEjercicios(documento, ventana, QString::fromLatin1(c.guardado), QString(),
                                       QStringLiteral("349"));
        EXPECT_EQ(ventana.combos[1].textos, (QStringList{"2011", "2012", "2013"}));
        EXPECT_EQ(ventana.combos[1].selecciones, QList<int>{c.seleccion});
    }
}

TEST_F(Catalogo, ModelsAndExercisesWithoutEntriesLeaveTheirComboEmpty)
{
    testing_support::MessageRecorder rec;
    Cargar(referencia);
    // A leftover entry shows that an empty model still clears the combo, and does so without a
    // box.
    ventana.combos[1].AddItem(QStringLiteral("viejo"), 0);
    catalogo.CargarListaEjercicios(documento, ventana, QString(), QString(), QString());
    EXPECT_EQ(ventana.combos[1].ListCount(), 0);
    EXPECT_EQ(rec.Count(), 0);

    rec.Expect(QString(), vb::vbOK, QStringLiteral("Cargar lista ejercicios"));
    // A model that is given but has no exercises is treated differently from an empty one: the
    // combo is also left empty, but a box is shown. The periods follow the same rule below, with
    // 2010 against an empty exercise.
    catalogo.CargarListaEjercicios(documento, ventana, QString(), QString(), QStringLiteral("303"));
    EXPECT_EQ(ventana.combos[1].ListCount(), 0);
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Cargar lista períodos"));
    catalogo.CargarListaPeriodos(documento, ventana, QString(), QString(), QStringLiteral("349"),
                                 QStringLiteral("2010"));
    EXPECT_EQ(ventana.combos[2].ListCount(), 0);
    catalogo.CargarListaPeriodos(documento, ventana, QString(), QString(), QStringLiteral("349"), QString());
    EXPECT_EQ(ventana.combos[2].ListCount(), 0);
    rec.VerifyAllShown();
    rec.Expect(QString(), vb::vbOK, QStringLiteral("strObtenerModeloporIndice"));
    // An index below zero shows a box and gives an empty string.
    EXPECT_EQ(catalogo.strObtenerModeloporIndice(-1), QString());
}

TEST_F(Catalogo, ConceptsSelectTheLastOfTheirModelAndTheStoredValuesShowAtAnyPosition)
{
    testing_support::MessageRecorder rec;
    Cargar(Referencia({"INSERT INTO [DA_CONCEPTOS] VALUES (1, 'IVA', 'BEZ', '349')",
                       "INSERT INTO [DA_CONCEPTOS] VALUES (2, 'Renta A', 'Errenta A', '200')",
                       "INSERT INTO [DA_CONCEPTOS] VALUES (3, 'Renta B', 'Errenta B', '200')",
                       "INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2011, 'A')",
                       "INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2012, 'T')",
                       "INSERT INTO [DA_MOD_EJ_PER] VALUES ('200', 2012, 'A')",
                       "INSERT INTO [DA_ORGANO] VALUES (1, 'Órgano', 'Organoa')"}));
    // Model 200 has two concepts, at positions 1 and 2, and this load selects the later one.
    // MostrarValoresCombo, further down, selects the earlier one for the same model.
    catalogo.CargarListaConceptos(documento, ventana, QStringLiteral("200"), QStringLiteral("C"));
    EXPECT_EQ(ventana.combos[0].textos, (QStringList{"IVA", "Renta A", "Renta B"}));
    EXPECT_EQ(ventana.combos[0].selecciones, QList<int>{2});
    catalogo.CargarListaConceptos(documento, ventana, QStringLiteral("999"), QStringLiteral("C"));
    EXPECT_EQ(ventana.combos[0].ListCount(), 6); // listed twice, as the window asked
    // A model without a concept falls back to position 0. Unlike the exercises, the concepts are
    // added to what the combo already holds, hence 3 + 3 entries.
    EXPECT_EQ(ventana.combos[0].selecciones.last(), 0);

    FakeCabecera otra;
    catalogo.CargarListaConceptos(documento, otra, QStringLiteral("349"), QStringLiteral("E"));
    catalogo.CargarListaEjercicios(documento, otra, QString(), QString(), QStringLiteral("349"));
    catalogo.CargarListaPeriodos(documento, otra, QString(), QString(), QStringLiteral("349"), QStringLiteral("2012"));
    EXPECT_EQ(otra.combos[0].textos, (QStringList{"BEZ", "Errenta A", "Errenta B"}));
    // Position 1 holds whatever the clock says: 2012 is both the year's own entry and the last
    // one, and 2011, being first, does not count.
    EXPECT_EQ(otra.combos[1].selecciones, QList<int>{1});
    EXPECT_EQ(otra.combos[2].selecciones, QList<int>{0});
    // Removes the selections made by the loads, so that the lists below hold only those of
    // MostrarValoresCombo, in order of the calls.
    for (FakeCombo& c : otra.combos)
        c.selecciones.clear();
    // A stored document: the first concept of its model, its exercise and period, position 0 included.
    catalogo.MostrarValoresCombo(documento, otra, QStringLiteral("200"), QStringLiteral("2011"), QStringLiteral("2"),
                                 false);
    EXPECT_EQ(otra.combos[0].selecciones, QList<int>{1});
    EXPECT_EQ(otra.combos[1].selecciones, QList<int>{0});
    EXPECT_EQ(otra.combos[2].selecciones, QList<int>{0});
    // The period is searched by its item data. The quarters carry 2 to 5, so "5" is at position 3,
    // just as "2" was at position 0 in the call before.
    catalogo.MostrarValoresCombo(documento, otra, QStringLiteral("349"), QStringLiteral("2012"), QStringLiteral("5"),
                                 false);
    EXPECT_EQ(otra.combos[0].selecciones, (QList<int>{1, 0}));
    EXPECT_EQ(otra.combos[1].selecciones, (QList<int>{0, 1}));
    EXPECT_EQ(otra.combos[2].selecciones, (QList<int>{0, 3}));
    // Values that are not listed leave their combos; without exercise and period only the concept moves.
    catalogo.MostrarValoresCombo(documento, otra, QStringLiteral("200"), QStringLiteral("2030"), QStringLiteral("9"),
                                 true);
    // Only the concept gets a new entry. 2030 is not an exercise of the list, and 9 is the item
    // data of a month, while this combo holds quarters.
    EXPECT_EQ(otra.combos[0].selecciones, (QList<int>{1, 0, 1}));
    EXPECT_EQ(otra.combos[1].selecciones, (QList<int>{0, 1}));
    EXPECT_EQ(otra.combos[2].selecciones, (QList<int>{0, 3}));
    EXPECT_EQ(rec.Count(), 0);

    // A concept is translated by its text: the description in one language goes in and the one in
    // the requested language comes out. The match is exact, so "renta a" finds nothing and gives
    // an empty string without a box.
    EXPECT_EQ(catalogo.strDescripcionConcepto(QStringLiteral("Errenta B"), QStringLiteral("C")),
              QStringLiteral("Renta B"));
    EXPECT_EQ(catalogo.strDescripcionConcepto(QStringLiteral("Renta A"), QStringLiteral("E")),
              QStringLiteral("Errenta A"));
    EXPECT_EQ(catalogo.strDescripcionConcepto(QStringLiteral("renta a"), QStringLiteral("E")), QString());
    EXPECT_EQ(catalogo.strObtenerModeloporIndice(1), QStringLiteral("200"));
    EXPECT_EQ(catalogo.strDescripcionOrgano(QStringLiteral("E")), QStringLiteral("Organoa"));
}

TEST_F(Catalogo, AnOrganTableOfTwoRowsOrAnEmptyConceptTableGivesNothing)
{
    testing_support::MessageRecorder rec;
    Cargar(Referencia(
        {"INSERT INTO [DA_ORGANO] VALUES (1, 'Uno', 'Bat')", "INSERT INTO [DA_ORGANO] VALUES (2, 'Dos', 'Bi')"}));
    // With two rows there is no single organ to name, so the description stays empty instead of
    // taking the first row.
    EXPECT_EQ(catalogo.strDescripcionOrgano(QStringLiteral("C")), QString());
    catalogo.CargarListaConceptos(documento, ventana, QStringLiteral("349"), QStringLiteral("C"));
    EXPECT_EQ(ventana.combos[0].ListCount(), 0);
    // The fallback to position 0 does not apply to an empty list: no selection is made at all.
    EXPECT_TRUE(ventana.combos[0].selecciones.isEmpty());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Catalogo, TwoPeriodsWithOneTextKeepTheFirstAfterABox)
{
    testing_support::MessageRecorder rec;
    // The second quarter gets the text of the first. This has to happen before the load, which
    // reads the texts and shows the box for the repeated one.
    testing_support::ExecuteIn(programa + QStringLiteral("/_DA/DED12.MDB"),
                               {"UPDATE [LISTA_PERIODOS] SET [TXTCAS] = 'PRIMER TRIMESTRE' WHERE [VALOR] = '2'"});
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Inicializar"));
    Cargar(Referencia({"INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2012, 'T')"}));
    catalogo.CargarListaPeriodos(documento, ventana, QString(), QString(), QStringLiteral("349"),
                                 QStringLiteral("2012"));
    EXPECT_EQ(ventana.combos[2].textos, (QStringList{"PRIMER TRIMESTRE", "TERCER TRIMESTRE", "CUARTO TRIMESTRE"}));
    // The missing 3 shows that the second quarter was dropped whole. The other periods keep their
    // own item data, so a stored "4" still means the third quarter.
    EXPECT_EQ(ventana.combos[2].datos, (QList<int32_t>{2, 4, 5}));
}

TEST_F(Catalogo, AModelIsBoundNotSplicedIntoTheStatement)
{
    testing_support::MessageRecorder rec;
    // The doubled quote is SQL's way of writing one, so the stored model is 3'4, three characters
    // that just fit the column. Pasted into a statement as it stands, its quote would close the
    // text early and the query would fail.
    Cargar(Referencia({"INSERT INTO [DA_MOD_EJ_PER] VALUES ('3''4', 2012, 'A')",
                       "INSERT INTO [DA_CONCEPTOS] VALUES (1, 'X', 'X', '3''4')"}));
    catalogo.CargarListaEjercicios(documento, ventana, QString(), QString(), QStringLiteral("3'4"));
    EXPECT_EQ(ventana.combos[1].textos, QStringList{"2012"});
    // The exercises and the periods are looked up separately, so each has to cope with the quote
    // in the model.
    catalogo.CargarListaPeriodos(documento, ventana, QString(), QString(), QStringLiteral("3'4"),
                                 QStringLiteral("2012"));
    EXPECT_EQ(ventana.combos[2].textos, QStringList{"ANUAL"});
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace

// The rectification record on a fresh user database: saves and modifications as one unit with both
// counterparties, loads, the list of a declaration's rectifications, deletes, validation and the
// rectification's type.
#include "Datos/clsDeclaracion.h"
#include "Datos/clsRectificacion349.h"
#include "RectificacionesFixture.h"
#include "support/MessageRecorder.h"
#include "vb/Conversions.h"

#include <sqlite3.h>

using DEKOR_2012_Datos::clsRectificacion349;
using testing_support::MessageRecorder;

namespace {

// The duplicate tests expect exactly this text and the title below it, so changing either wording
// in the record means changing it here too.
const QString kDuplicadaTexto = QStringLiteral("Esta rectificación ya existe en la declaración.");
const QString kDuplicadaTitulo = QStringLiteral("Registro duplicado");

// Alta goes through clsRectificacion349 and so also records the counterparties. Guardada writes
// the table by SQL: it leaves OPERADORES alone and can store rows in a form the class would not
// look for. Tests that check counterparties therefore have to start from Alta.
class RegistroRectificacion : public RectificacionesFixture {
protected:
    // Saves a new rectification of the declaration 2013 "1T" as the editor does.
    bool Alta(const ValoresRectificacion& v)
    {
        // A new rectification has no former key, so the same collection serves as old and new data
        // and the flag true marks it as new. A modification passes two different collections and
        // false.
        vb::Collection datos = DatosRect(v);
        return clsRectificacion349().booMEM_BAS(datos, datos, true, QStringLiteral("C"));
    }
    QStringList Rectificaciones()
    {
        // The ORDER BY makes the result independent of the order of insertion. Periods sort as
        // text, so "2T" comes before "4T". NIF_DECL and SECUENCIA are not selected, so a
        // difference in them would not show in these comparisons.
        return Filas(QStringLiteral(
            "SELECT [EJER_DECL], [PERIODO_DECL], [EJERCICIO], [PERIODO], [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], "
            "[NOMBRE_D], [BASE_DECL], [COD_PAIS_R], [NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_RECT] FROM "
            "[RECTIFICACIONES] ORDER BY [EJERCICIO], [PERIODO], [COD_PAIS_D], [NIF_COM_D], [CLAVE_D]"));
    }
    // A rectification of the declaration 2013 "1T" written directly.
    void Guardada(int ejercicio, const char* periodo, const char* nifD, const char* baseR, const char* nifR = nullptr)
    {
        // The placeholders are, in order, the declarant, the declared number, the rectified
        // exercise and period, the rectified number and the rectified base. The rest is fixed:
        // both sides are FR, key E, name SOCIETE, and the declared base is 100. Without nifR the
        // rectified number repeats the declared one, so with a base other than 100 only the base
        // differs.
        Ejecutar(
            QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                           "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [BASE_DECL], "
                           "[COD_PAIS_R], [NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_RECT]) VALUES (?, 2013, '1T', "
                           "1, 'FR', ?, 'E', ?, ?, 'SOCIETE', 100, 'FR', ?, 'E', 'SOCIETE', ?)"),
            {kNif, QString::fromUtf8(nifD), ejercicio, QString::fromLatin1(periodo),
             QString::fromUtf8(nifR ? nifR : nifD), QString::fromLatin1(baseR).toDouble()});
    }
};

TEST_F(RegistroRectificacion, ANewRectificationIsStoredWithBothCounterpartiesAndLoadsBack)
{
    // Only the rectified number and name are given. The rest of the expected row (2012, 4T, FR,
    // 40303265045, E, SOCIETE, 100 and 150) comes from the defaults of ValoresRectificacion, on
    // which most tests here rely.
    ASSERT_TRUE(Alta({.nifR = "44732829320", .nomR = "OTRA SOCIETE"}));
    EXPECT_EQ(Rectificaciones(), QStringList{u"2013|1T|2012|4T|FR|40303265045|E|SOCIETE|100|FR|44732829320|E|OTRA "
                                             u"SOCIETE|150"_qs});
    EXPECT_EQ(Operadores(), (QStringList{u"FR|40303265045|SOCIETE"_qs, u"FR|44732829320|OTRA SOCIETE"_qs}));

    vb::Collection datos = Datos();
    vb::CollectionPtr leida;
    // The key is given with blanks around it and in small letters, while the row holds FR,
    // 40303265045 and E. The load has to bring the parts to the stored form before it looks for
    // them, or this finds nothing.
    ASSERT_TRUE(clsRectificacion349().booBAS_MEM(datos, leida, kNif, 2013, u"1T"_qs, u" fr "_qs, u"40303265045 "_qs,
                                                 u"e"_qs, 2012, u"4T"_qs));
    EXPECT_EQ(leida->ItemText(QStringLiteral("NIF_COM_R")), QStringLiteral("44732829320"));
    EXPECT_EQ(leida->ItemText(QStringLiteral("NOM_R")), QStringLiteral("OTRA SOCIETE"));
    EXPECT_EQ(leida->Item(QStringLiteral("BASE_IMP_R")).value<vb::Currency>(), Importe("150"));
}

TEST_F(RegistroRectificacion, LoadingWithoutRectifiedExerciseOrPeriodGivesANewRectification)
{
    Guardada(2012, "4T", "40303265045", "150");
    // Either part missing is enough: exercise 0 with a valid period, or a valid exercise with an
    // empty period. The other parts match the stored row, so the empty NIF_COM_D shows that a
    // blank instance came back and not that row.
    for (const auto& [ejercicio, periodo] : {std::pair{0, "4T"}, std::pair{2012, ""}}) {
        vb::Collection datos = Datos();
        vb::CollectionPtr leida;
        EXPECT_TRUE(clsRectificacion349().booBAS_MEM(datos, leida, kNif, 2013, u"1T"_qs, u"FR"_qs, u"40303265045"_qs,
                                                     u"E"_qs, ejercicio, QString::fromLatin1(periodo)));
        EXPECT_EQ(leida->ItemText(QStringLiteral("NIF_COM_D")), QString());
    }
    vb::Collection datos = Datos();
    vb::CollectionPtr leida;
    // A complete key without a row is not a new rectification: 3T was never stored, and the load
    // answers false.
    EXPECT_FALSE(clsRectificacion349().booBAS_MEM(datos, leida, kNif, 2013, u"1T"_qs, u"FR"_qs, u"40303265045"_qs,
                                                  u"E"_qs, 2012, u"3T"_qs));
}

TEST_F(RegistroRectificacion, OneOperationCorrectedForTwoPeriodsIsTwoRowsAndTheSameOneTwiceIsRefused)
{
    // The rectified exercise and period belong to the key, so the same counterparty and operation
    // key may appear once for 3T and once for 4T.
    ASSERT_TRUE(Alta({.periodo = "3T"}));
    ASSERT_TRUE(Alta({.periodo = "4T"}));
    const QStringList antes = Rectificaciones();
    EXPECT_EQ(antes.size(), 2);
    {
        MessageRecorder mensajes;
        mensajes.Expect(kDuplicadaTexto, vb::vbOK, kDuplicadaTitulo);
        // Only the base differs from the stored 4T row, and the base is not part of the key, so
        // this counts as a duplicate. The comparison with antes then shows that the stored 150 was
        // not overwritten with 175.
        EXPECT_FALSE(Alta({.periodo = "4T", .baseR = "175"}));
    }
    EXPECT_EQ(Rectificaciones(), antes);
}

TEST_F(RegistroRectificacion, BothCounterpartiesAreRecordedAlsoWhenTheRectificationIsRefused)
{
    ASSERT_TRUE(Alta({}));
    MessageRecorder mensajes;
    mensajes.Expect(kDuplicadaTexto, vb::vbOK, kDuplicadaTitulo);
    // The rectified side is not part of the key: a different state, number and name there still
    // collide with the first row. The German counterparty is in OPERADORES afterwards, so refusing
    // the rectification does not take back the counterparties saved with it.
    EXPECT_FALSE(Alta({.paisR = "DE", .nifR = "136695976", .nomR = "GESELLSCHAFT"}));
    EXPECT_EQ(Operadores(), (QStringList{u"DE|136695976|GESELLSCHAFT"_qs, u"FR|40303265045|SOCIETE"_qs}));
}

TEST_F(RegistroRectificacion, AModificationMovesTheRowOrKeepsTheOldOneWhenItsNewKeyIsTaken)
{
    ASSERT_TRUE(Alta({.periodo = "3T"}));
    ASSERT_TRUE(Alta({.periodo = "4T"}));
    // Moves the rectification of period de to period a and sets its base to 999. The row is loaded
    // first because booMEM_BAS takes the former key from the old data and the values to write from
    // the new.
    const auto modificar = [&](const char* de, const char* a) {
        vb::Collection antiguos = Datos();
        vb::CollectionPtr leida;
        EXPECT_TRUE(clsRectificacion349().booBAS_MEM(antiguos, leida, kNif, 2013, u"1T"_qs, u"FR"_qs, u"40303265045"_qs,
                                                     u"E"_qs, 2012, QString::fromLatin1(de)));
        // The loaded instance has to be under the key RECTIFICACION, the place where the class
        // looks for the rectification in the data it is given.
        antiguos.Add(vb::ToVariant(leida), QStringLiteral("RECTIFICACION"));
        vb::Collection nuevos = DatosRect({.periodo = a, .baseR = "999"});
        return clsRectificacion349().booMEM_BAS(antiguos, nuevos, false, QStringLiteral("C"));
    };
    {
        MessageRecorder mensajes;
        mensajes.Expect(kDuplicadaTexto, vb::vbOK, kDuplicadaTitulo);
        // 4T is taken by the other row. Afterwards both rows still have base 150, so the refused
        // move neither removed the 3T row nor wrote 999 into the 4T one.
        EXPECT_FALSE(modificar("3T", "4T"));
    }
    EXPECT_EQ(Rectificaciones(),
              (QStringList{u"2013|1T|2012|3T|FR|40303265045|E|SOCIETE|100|FR|40303265045|E|SOCIETE|150"_qs,
                           u"2013|1T|2012|4T|FR|40303265045|E|SOCIETE|100|FR|40303265045|E|SOCIETE|150"_qs}));
    // 2T is free, so the row changes its key: 3T is gone, 2T holds the new base 999, and there are
    // still two rows.
    EXPECT_TRUE(modificar("3T", "2T"));
    EXPECT_EQ(Rectificaciones(),
              (QStringList{u"2013|1T|2012|2T|FR|40303265045|E|SOCIETE|100|FR|40303265045|E|SOCIETE|999"_qs,
                           u"2013|1T|2012|4T|FR|40303265045|E|SOCIETE|100|FR|40303265045|E|SOCIETE|150"_qs}));
}

TEST_F(RegistroRectificacion, TheExistenceQueryTakesItsNineValuesBound)
{
    Guardada(2012, "4T", "O'NEIL1", "150");
    const auto existe = [&](const ValoresRectificacion& v) {
        const vb::Collection datos = DatosRect(v);
        return clsRectificacion349().booExisteRectificacion(datos);
    };
    EXPECT_TRUE(existe({.nifD = "O'NEIL1"}));
    // Here and in the next line one part of the key changes and the rest matches the stored row,
    // so a query that left out the period or the exercise would wrongly answer true.
    EXPECT_FALSE(existe({.periodo = "3T", .nifD = "O'NEIL1"}));
    EXPECT_FALSE(existe({.ejercicio = 2011, .nifD = "O'NEIL1"}));
    // Bound as one value, the text with its quotes and its OR is just a number that no row holds,
    // so the answer is false.
    EXPECT_FALSE(existe({.nifD = "O'NEIL1' OR '1'='1"}));
}

TEST_F(RegistroRectificacion, TheListHoldsEveryRowAlsoOneThatCannotBeLoaded)
{
    Guardada(2012, "4T", "40303265045", "150");
    Guardada(2012, "3T", "40303265045", "120", "44732829320");
    // Stored with a leading blank: the load looks for the trimmed number and finds nothing.
    Guardada(2011, "4T", " ABC123", "90");
    vb::Collection datos = Datos();
    ASSERT_TRUE(clsRectificacion349().booObtenerRelacionRectificaciones(datos, QStringLiteral("C")));
    // The list is built without leaving a single rectification behind in the caller's data; only
    // RECTIFICACIONES is added.
    EXPECT_FALSE(datos.Contains(QStringLiteral("RECTIFICACION")));
    const vb::CollectionPtr relacion = datos.ItemCollection(QStringLiteral("RECTIFICACIONES"));
    ASSERT_TRUE(relacion);
    QStringList vistas;
    // Collections count from 1, so the loop runs up to and including Count().
    for (int i = 1; i <= relacion->Count(); ++i) {
        const vb::CollectionPtr r = relacion->ItemCollection(i);
        QStringList valores;
        for (const char* p :
             {"EJERCICIO_D", "COD_PERIODO_D", "PERIODO_D", "NIF_COM_D", "PAIS_D", "NOM_CLAVE_D", "NIF_COM_R", "PAIS_R"})
            valores << r->ItemText(QString::fromLatin1(p));
        vistas << valores.join(u'|');
    }
    // The rows come sorted by exercise and period, not in the order they were inserted. The row
    // that cannot be loaded keeps its place, with the declared number trimmed and its descriptions
    // filled in, but its rectified number and country stay empty, as the two trailing separators
    // show.
    EXPECT_EQ(vistas, (QStringList{
                          u"2011|4T|CUARTO TRIMESTRE|ABC123|FRANCIA|ENTREGAS INTRACOMUNITARIAS DE BIENES||"_qs,
                          u"2012|3T|TERCER TRIMESTRE|40303265045|FRANCIA|ENTREGAS INTRACOMUNITARIAS DE "
                          u"BIENES|44732829320|FRANCIA"_qs,
                          u"2012|4T|CUARTO TRIMESTRE|40303265045|FRANCIA|ENTREGAS INTRACOMUNITARIAS DE "
                          u"BIENES|40303265045|FRANCIA"_qs,
                      }));
}

TEST_F(RegistroRectificacion, AnUnreadableViewFailsTheListAndAddsNothing)
{
    Guardada(2012, "4T", "40303265045", "150");
    // Without the view the query itself fails, which is a different case from a declaration that
    // simply has no rectifications.
    ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), "DROP VIEW [CONSULTA_RECTIFICACIONES]", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    vb::Collection datos = Datos();
    MessageRecorder mensajes;
    mensajes.AllowAny();
    EXPECT_FALSE(clsRectificacion349().booObtenerRelacionRectificaciones(datos, QStringLiteral("C")));
    // The key must be absent rather than hold an empty collection, so that a caller cannot take a
    // failed read for an empty list.
    EXPECT_FALSE(datos.Contains(QStringLiteral("RECTIFICACIONES")));
    ASSERT_EQ(mensajes.Count(), 1);
    EXPECT_EQ(mensajes.Last().title, QStringLiteral("(Modelo349) Recuperar rectificaciones"));
}

TEST_F(RegistroRectificacion, DeletingByTheFullKeyRemovesTheRowAndItsCounterparties)
{
    // Both rectifications share the declared counterparty, but only the 3T one names 44732829320.
    // Deleting it therefore leaves one counterparty in use and one that nothing refers to.
    ASSERT_TRUE(Alta({.periodo = "3T", .nifR = "44732829320"}));
    ASSERT_TRUE(Alta({.periodo = "4T"}));
    clsRectificacion349 rectificacion;
    // Every part of this key fits a stored row except the period 2T. The answer is false and both
    // rows stay, so a delete matches the full key or nothing.
    EXPECT_FALSE(rectificacion.booEliminarRectificacion(kNif, 2013, u"1T"_qs, 1, u"FR"_qs, u"40303265045"_qs, u"E"_qs,
                                                        2012, u"2T"_qs, u"C"_qs));
    EXPECT_EQ(Rectificaciones().size(), 2);
    EXPECT_TRUE(rectificacion.booEliminarRectificacion(kNif, 2013, u"1T"_qs, 1, u"FR"_qs, u"40303265045"_qs, u"E"_qs,
                                                       2012, u"3T"_qs, u"C"_qs));
    EXPECT_EQ(Rectificaciones(),
              QStringList{u"2013|1T|2012|4T|FR|40303265045|E|SOCIETE|100|FR|40303265045|E|SOCIETE|150"_qs});
    // The declared counterparty is still named by the other rectification; the rectified one went.
    EXPECT_EQ(Operadores(), QStringList{u"FR|40303265045|SOCIETE"_qs});
}

TEST_F(RegistroRectificacion, ValidationStopsAfterTheExerciseAndPeriodRuleFails)
{
    // Its own period and an unknown state: only the period's error is shown.
    vb::Collection datos = DatosRect({.ejercicio = 2013, .periodo = "1T", .paisR = "XX"});
    QString propiedad;
    {
        MessageRecorder mensajes;
        mensajes.AllowAny();
        EXPECT_FALSE(clsRectificacion349().booVALIDAR(datos, QStringLiteral("C"), &propiedad, false));
        ASSERT_EQ(mensajes.Count(), 1);
    }
    EXPECT_EQ(propiedad, QStringLiteral("EJERCICIO_D"));

    // The same unknown state with the default period, which is valid. Now the error is on
    // COD_PAIS_R, which proves that the state was wrong in the first call too and was not reached
    // there.
    datos = DatosRect({.paisR = "XX"});
    {
        MessageRecorder mensajes;
        mensajes.AllowAny();
        EXPECT_FALSE(clsRectificacion349().booVALIDAR(datos, QStringLiteral("C"), &propiedad));
        ASSERT_EQ(mensajes.Count(), 1);
    }
    EXPECT_EQ(propiedad, QStringLiteral("COD_PAIS_R"));

    datos = DatosRect({});
    MessageRecorder mensajes;
    EXPECT_TRUE(clsRectificacion349().booVALIDAR(datos, QStringLiteral("C"), &propiedad));
}

// The values are given as differences from the defaults of ValoresRectificacion, whose bases are
// 100 and 150. The text names the case in a failure.
struct CasoTipo {
    const char* que;
    ValoresRectificacion valores;
    int tipo;
};

TEST_F(RegistroRectificacion, TheTypeIsOneOnlyWhenTheBaseAloneChanges)
{
    // Type 1 needs different bases and everything else equal. The cases from the VAT number on
    // keep the bases 100 and 150 and still give 2, so any other difference outweighs the base.
    // Blanks around a value are ignored, but capitals count: "Societe" is not "SOCIETE".
    const CasoTipo casos[] = {
        {"base 100 to 150", {}, 1},
        {"equal bases", {.baseR = "100"}, 2},
        {"blanks around values", {.nifD = " 40303265045", .nomR = "SOCIETE  ", .claveR = " E"}, 1},
        {"VAT number", {.nifR = "44732829320"}, 2},
        {"name", {.nomR = "OTRA"}, 2},
        {"name in small letters", {.nomR = "Societe"}, 2},
        {"state", {.paisR = "DE"}, 2},
        {"key", {.claveR = "A"}, 2},
    };
    for (const CasoTipo& c : casos) {
        SCOPED_TRACE(c.que);
        vb::Collection datos = DatosRect(c.valores);
        // The result is not returned but written into the rectification inside datos, as
        // T_RECTIFICACION.
        clsRectificacion349().CalcularTipoRectificacion(datos);
        EXPECT_EQ(datos.ItemCollection(QStringLiteral("RECTIFICACION"))->Item(QStringLiteral("T_RECTIFICACION")),
                  QVariant(qint32(c.tipo)));
    }
}

} // namespace

namespace {

class TotalesRectificacion : public RegistroRectificacion {
protected:
    // Loads the declaration 2013 "1T" as its editor does; its instance comes back.
    vb::CollectionPtr Cargar(bool esperado = true)
    {
        vb::CollectionPtr declaracion;
        // A failed EXPECT does not stop the test and the instance may be null, so callers check
        // the pointer before they read from it.
        EXPECT_EQ(DEKOR_2012_Datos::clsDeclaracion().booBAS_MEM(declaracion, Instancia("DECLARANTE", {{"NIF", kNif}}),
                                                                2013, u"1T"_qs, 1, u"C"_qs),
                  esperado);
        return declaracion;
    }
};

TEST_F(TotalesRectificacion, TheDeclarationCountsItsRectificationsAndTheRecordsTheyGive)
{
    // The 4T row changes only the base, type 1, and the 3T row also changes the number, type 2.
    // This agrees with three records for two rectifications: 1 + 2. The total adds the rectified
    // bases with their sign: 150.25 - 20.50 = 129.75.
    Guardada(2012, "4T", "40303265045", "150.25");
    Guardada(2012, "3T", "40303265045", "-20.50", "44732829320");
    // A rectification of another declaration does not count.
    Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                            "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [BASE_RECT]) VALUES (?, "
                            "2012, '4T', 1, 'FR', '40303265045', 'E', 2011, '4T', 1000)"),
             {kNif});
    const vb::CollectionPtr declaracion = Cargar();
    ASSERT_TRUE(declaracion);
    EXPECT_EQ(vb::CLng(declaracion->Item(QStringLiteral("RECT_DEC"))), 2);
    EXPECT_EQ(vb::CLng(declaracion->Item(QStringLiteral("NUM_RECT"))), 3);
    EXPECT_EQ(declaracion->Item(QStringLiteral("TOT_BASE_RECT")).value<vb::Currency>(), Importe("129.75"));
}

TEST_F(TotalesRectificacion, WhenTheRectificationsCannotBeReadTheTotalsStayFresh)
{
    Guardada(2012, "4T", "40303265045", "150");
    ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), "DROP VIEW [CONSULTA_RECTIFICACIONES]", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    MessageRecorder mensajes;
    mensajes.AllowAny();
    // The load is still expected to succeed although its rectifications cannot be read. The zeros
    // below come from that failure, since one row is stored.
    const vb::CollectionPtr declaracion = Cargar();
    ASSERT_TRUE(declaracion);
    EXPECT_EQ(vb::CLng(declaracion->Item(QStringLiteral("RECT_DEC"))), 0);
    EXPECT_EQ(vb::CLng(declaracion->Item(QStringLiteral("NUM_RECT"))), 0);
    EXPECT_EQ(declaracion->Item(QStringLiteral("TOT_BASE_RECT")).value<vb::Currency>(), vb::Currency());
    // The failed list is reported once; the declaration itself is loaded.
    EXPECT_EQ(mensajes.Count(), 1);
}

} // namespace

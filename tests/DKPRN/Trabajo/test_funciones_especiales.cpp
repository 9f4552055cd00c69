/*
 * Exercises the helpers that create objects from their definitions, move the values of a decoded
 * record into them, list their boxed amounts and write findings. The definitions come from a
 * scratch database built for each test, so types, defaults and box numbers are known here. A test
 * first creates an instance with booCrearObjetoColeccion, then fills it with booMAO_MEM and reads
 * it back from the collection of instances. Failures are told by a False result together with a
 * message box, which MessageRecorder captures.
 */
#include "Trabajo/FuncionesEspecialesObjetos.h"

#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/PresentacionPrueba.h"

#include <QFile>
#include <gtest/gtest.h>

using DKPRN_Trabajo::booCrearObjetoColeccion;
using DKPRN_Trabajo::booExisteValorMAO;
using DKPRN_Trabajo::booImportesEspeciales;
using DKPRN_Trabajo::booMAO_MEM;
using DKPRN_Trabajo::RegistrarError;
using DKPRN_Trabajo::strConvertirValorFIC;
using testing_support::MessageRecorder;
using testing_support::PresentacionPrueba;
using testing_support::ScratchDir;

namespace {
// Scratch object definitions: PRUEBA with one property of each memory type, two boxed amounts, and
// DOBLE whose two amounts share a box.
dao::DatabasePtr ObjetosPrueba(dao::DBEngine& motor, const ScratchDir& dir)
{
    // The table is created from the project's own schema, so the scratch definitions have its real
    // columns.
    QFile esquema(testing_support::SourceDir() + QStringLiteral("/BaseDatos/REZIRE12/schema/MI_OBJETOS.sql"));
    EXPECT_TRUE(esquema.open(QIODevice::ReadOnly));
    QString crear = QString::fromUtf8(esquema.readAll());
    // What precedes CREATE in the schema file is cut off, and the closing semicolon below, to
    // leave one bare statement.
    crear = crear.mid(crear.indexOf(QStringLiteral("CREATE"))).trimmed();
    if (crear.endsWith(QLatin1Char(';')))
        crear.chop(1);
    // The CREATE goes first because the inserts appended below need the table.
    QStringList sentencias{crear};
    const struct {
        const char* objeto;
        int orden;
        const char* campo;
        const char* tipo;
        const char* defecto;
        int partida;
        const char* tipoDato;
    } filas[] = {
        {"PRUEBA", 1, "NOMBRE", "STR", "sin nombre", 0, "TXT"},
        {"PRUEBA", 2, "MARCA", "BOO", "0", 0, "TXT"},
        {"PRUEBA", 3, "NUMERO", "LNG", "7", 0, "NUM"},
        {"PRUEBA", 4, "IMPORTE_A", "CUR", "0", 12, "IMPORTE"},
        {"PRUEBA", 5, "IMPORTE_B", "CUR", "0", 3, "IMPORTE"},
        {"DOBLE", 1, "UNO", "CUR", "0", 5, "IMPORTE"},
        {"DOBLE", 2, "DOS", "CUR", "0", 5, "IMPORTE"},
        {"DOBLE", 3, "TRES", "CUR", "0", 6, "IMPORTE"},
    };
    // Each arg() fills the lowest placeholders left, so the calls must follow the order %1 to %7;
    // the call with three texts fills %3, %4 and %5 at once. The field name in %3 also serves as
    // both descriptions.
    for (const auto& f : filas)
        sentencias << QStringLiteral("INSERT INTO [MI_OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [DES_CAS], [DES_EUS], [TIPO], "
                                     "[OBLIGATORIO], [VAL_DEF], [NUM], [PARTIDA], [TIPO_DATO], [DECIMALES]) VALUES "
                                     "('%1', %2, '%3', '%3', '%3', '%4', 'N', '%5', 15, %6, '%7', 2)")
                          .arg(QString::fromUtf8(f.objeto))
                          .arg(f.orden)
                          .arg(QString::fromUtf8(f.campo), QString::fromUtf8(f.tipo), QString::fromUtf8(f.defecto))
                          .arg(f.partida)
                          .arg(QString::fromUtf8(f.tipoDato));
    return motor.OpenDatabase(testing_support::CreateScratchDatabase(dir, QStringLiteral("OBJ.MDB"), sentencias), false,
                              true);
}

class FuncionesEspeciales : public ::testing::Test {
protected:
    // ObjetosPrueba uses m_dir and m_motor while m_pres is being built, so both must stay declared
    // before it.
    FuncionesEspeciales() : m_pres(m_dir, ObjetosPrueba(m_motor, m_dir)) {}

    // A decoded record holding, of object PRUEBA, the fields given.
    static vb::CollectionPtr MAO(std::initializer_list<std::pair<const char*, const char*>> campos)
    {
        // Two levels of collections: the outer one is keyed by object name, the inner one by field
        // name with the record's text as value.
        auto objeto = vb::Collection::New();
        for (const auto& [p, v] : campos)
            objeto->Add(QString::fromUtf8(v), QString::fromUtf8(p));
        auto mao = vb::Collection::New();
        mao->Add(vb::ToVariant(objeto), QStringLiteral("PRUEBA"));
        return mao;
    }
    QVariant Valor(const vb::Collection& instancias, const char* propiedad)
    {
        return instancias.ItemCollection(QStringLiteral("PRUEBA"))->Item(QString::fromUtf8(propiedad));
    }

    ScratchDir m_dir;
    dao::DBEngine m_motor;
    PresentacionPrueba m_pres;
};
} // namespace

TEST_F(FuncionesEspeciales, TheKindOfAFindingFollowsItsFlags)
{
    // The two flags choose the kind: both true give a warning, "AVI"; true and false give a
    // message, "MEN"; left at their defaults they give a serious error, "GRV".
    RegistrarError(m_pres, QStringLiteral("818"), 2, QStringLiteral("REF-A"), QString(), true, true);
    // A detail of blanks only adds nothing to the code's description.
    RegistrarError(m_pres, QStringLiteral("094"), 0, QStringLiteral("REF-B"), QStringLiteral("   "), true, false);
    RegistrarError(m_pres, QStringLiteral("005"), 40000, QStringLiteral("REF-C"), QStringLiteral("x"));
    // The detail is added untrimmed after one separating blank, so " x" ends up with two blanks
    // before it.
    RegistrarError(m_pres, QStringLiteral("005"), 1, QStringLiteral("REF-D"), QStringLiteral(" x"));
    const QStringList lineas = m_pres.LineasErrores();
    ASSERT_EQ(lineas.size(), 4);
    // Cuts a line by fixed columns: number in 10, reference in 30, code in 3, kind in 5 and the
    // text to the end, skipping the one-character separator between fields.
    const auto campos = [](const QString& l) {
        return QStringList{l.left(10).trimmed(), l.mid(11, 30).trimmed(), l.mid(42, 3), l.mid(46, 5).trimmed(),
                           l.mid(52)};
    };
    EXPECT_EQ(campos(lineas[0]).mid(0, 4), (QStringList{"2", "REF-A", "818", "AVI"}));
    EXPECT_EQ(campos(lineas[0])[4].trimmed(), QStringLiteral("El declarante no tiene representante ni cargo o empleo."));
    EXPECT_EQ(campos(lineas[1]).mid(0, 4), (QStringList{"0", "REF-B", "094", "MEN"}));
    EXPECT_EQ(campos(lineas[1])[4].trimmed(), QStringLiteral("Comienzo de la presentación:"));
    EXPECT_EQ(campos(lineas[2]).mid(0, 4), (QStringList{"40000", "REF-C", "005", "GRV"}));
    EXPECT_EQ(campos(lineas[2])[4].trimmed(), QStringLiteral("El modelo ha de ser 349. x"));
    EXPECT_EQ(campos(lineas[3])[4].trimmed(), QStringLiteral("El modelo ha de ser 349.  x"));
    // Only the two "GRV" lines count; the warning and the message do not.
    EXPECT_EQ(m_pres.objGestorErrores->lngErroresGraves(), 2);
}

TEST_F(FuncionesEspeciales, ObjectsAreCreatedOnceUnderTheirName)
{
    vb::Collection instancias;
    // Neither the blanks around the name nor its case matter: the instance is found as PRUEBA.
    EXPECT_TRUE(booCrearObjetoColeccion(*m_pres.objGestorObjetos, QStringLiteral(" prueba "), instancias));
    ASSERT_TRUE(instancias.Contains(QStringLiteral("PRUEBA")));
    EXPECT_EQ(Valor(instancias, "NOMBRE").toString(), QStringLiteral("sin nombre"));
    // A value other than the default, so that a second creation replacing the instance would be
    // noticed.
    instancias.ItemCollection(QStringLiteral("PRUEBA"))->SetItem(QStringLiteral("NOMBRE"), QStringLiteral("primero"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Objeto"));
    EXPECT_FALSE(booCrearObjetoColeccion(*m_pres.objGestorObjetos, QStringLiteral("PRUEBA"), instancias));
    rec.VerifyAllShown();
    EXPECT_EQ(instancias.Count(), 1);
    EXPECT_EQ(Valor(instancias, "NOMBRE").toString(), QStringLiteral("primero"));
    rec.AllowAny();
    // An object without a definition fails too and leaves no half-made instance in the collection.
    EXPECT_FALSE(booCrearObjetoColeccion(*m_pres.objGestorObjetos, QStringLiteral("NO_EXISTE"), instancias));
    EXPECT_EQ(instancias.Count(), 1);
}

TEST_F(FuncionesEspeciales, RecordValuesMoveByMemoryTypeAndOnlyThoseTheRecordHolds)
{
    vb::Collection instancias;
    ASSERT_TRUE(booCrearObjetoColeccion(*m_pres.objGestorObjetos, QStringLiteral("PRUEBA"), instancias));
    // Amounts come as digits without a point; the last two are the decimals, so 0012345 becomes
    // 00123.45, the form booMAO_MEM takes below.
    ASSERT_EQ(strConvertirValorFIC(QStringLiteral("importe "), QStringLiteral("0012345")), QStringLiteral("00123.45"));
    auto mao = MAO({{"NOMBRE", "  ANA  "}, {"IMPORTE_A", "00123.45"}});
    EXPECT_TRUE(booMAO_MEM(*m_pres.objGestorObjetos, *mao, instancias, QStringLiteral("PRUEBA")));
    EXPECT_EQ(Valor(instancias, "NOMBRE").toString(), QStringLiteral("ANA"));
    EXPECT_EQ(Valor(instancias, "IMPORTE_A").value<vb::Currency>(), vb::Currency::FromDouble(123.45));
    EXPECT_EQ(Valor(instancias, "NUMERO").toInt(), 7); // not in the record
    EXPECT_FALSE(Valor(instancias, "MARCA").toBool());

    const struct {
        const char* texto;
        bool marca;
    } marcas[] = {{"x", true}, {" S ", true}, {"N", false}, {"1", false}, {"  ", false}, {"SI", false}};
    // A mark is true only for a lone "x" or "S" once trimmed; "1" and "SI" are not marks. The same
    // instance is reused, so the "N" after " S " also proves that a mark can be cleared.
    for (const auto& m : marcas) {
        auto r = MAO({{"MARCA", m.texto}, {"NUMERO", "0042"}});
        EXPECT_TRUE(booMAO_MEM(*m_pres.objGestorObjetos, *r, instancias, QStringLiteral("PRUEBA"))) << m.texto;
        EXPECT_EQ(Valor(instancias, "MARCA").toBool(), m.marca) << m.texto;
        EXPECT_EQ(Valor(instancias, "NUMERO").toInt(), 42);
    }
    // The records of the loop held no NOMBRE, so the name loaded by the first record is still
    // there.
    EXPECT_EQ(Valor(instancias, "NOMBRE").toString(), QStringLiteral("ANA"));
}

TEST_F(FuncionesEspeciales, AValueWithoutItsInstanceFailsAfterItsBox)
{
    vb::Collection instancias;
    MessageRecorder rec;
    rec.AllowAny();
    // No instance of PRUEBA was created, so these values have nowhere to go.
    auto mao = MAO({{"IMPORTE_A", "1.00"}, {"NOMBRE", "LUIS"}});
    EXPECT_FALSE(booMAO_MEM(*m_pres.objGestorObjetos, *mao, instancias, QStringLiteral("PRUEBA")));
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec.Boxes().first().title, QStringLiteral("MAO->MEM"));
    // The mask keeps only the icon bits of the style, whatever buttons the box has.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
}

TEST_F(FuncionesEspeciales, ValuesOfADecodedRecordAndAmountTexts)
{
    // An empty text still counts as a value: what is asked is whether the record holds the field,
    // not whether it has content.
    auto mao = MAO({{"NOMBRE", ""}});
    EXPECT_TRUE(booExisteValorMAO(QStringLiteral("prueba"), QStringLiteral("nombre"), *mao));
    EXPECT_FALSE(booExisteValorMAO(QStringLiteral("PRUEBA"), QStringLiteral("MARCA"), *mao));
    EXPECT_FALSE(booExisteValorMAO(QStringLiteral("OTRO"), QStringLiteral("NOMBRE"), *mao));

    EXPECT_EQ(strConvertirValorFIC(QStringLiteral(" importe"), QStringLiteral("0012345")), QStringLiteral("00123.45"));
    // With exactly two digits nothing is left for the whole part, and the text starts at the
    // point.
    EXPECT_EQ(strConvertirValorFIC(QStringLiteral("IMPORTE"), QStringLiteral("12")), QStringLiteral(".12"));
    EXPECT_EQ(strConvertirValorFIC(QStringLiteral("TXT"), QStringLiteral("0012345")), QStringLiteral("0012345"));
    MessageRecorder rec;
    // One digit is too short for two decimals: a box is shown and the text comes back unchanged.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Convertir valor FIC"));
    EXPECT_EQ(strConvertirValorFIC(QStringLiteral("IMPORTE"), QStringLiteral("5")), QStringLiteral("5"));
}

TEST_F(FuncionesEspeciales, BoxedAmountsAreListedByTheirBox)
{
    vb::Collection instancias;
    ASSERT_TRUE(booCrearObjetoColeccion(*m_pres.objGestorObjetos, QStringLiteral("PRUEBA"), instancias));
    vb::Collection destino;
    EXPECT_TRUE(booImportesEspeciales(*m_pres.objGestorObjetos, instancias, QStringLiteral("PRUEBA"), destino));
    ASSERT_EQ(destino.Count(), 2);
    // The keys are "K_" and the box number of the definitions, 12 and 3. An amount of exactly 0 is
    // listed, but with an empty text.
    EXPECT_EQ(destino.ItemText(QStringLiteral("K_12")), QString());
    EXPECT_EQ(destino.ItemText(QStringLiteral("K_3")), QString());

    auto mao = MAO({{"IMPORTE_A", "1234.5"}, {"IMPORTE_B", "0.4"}});
    ASSERT_TRUE(booMAO_MEM(*m_pres.objGestorObjetos, *mao, instancias, QStringLiteral("PRUEBA")));
    // A fresh destination, because the first one already holds K_12 and K_3.
    vb::Collection otro;
    EXPECT_TRUE(booImportesEspeciales(*m_pres.objGestorObjetos, instancias, QStringLiteral("PRUEBA"), otro));
    // Amounts are listed in whole units with halves rounded up here: 1234.5 gives 1235, where
    // rounding to the even number would give 1234.
    EXPECT_EQ(otro.ItemText(QStringLiteral("K_12")), QStringLiteral("1235"));
    EXPECT_EQ(otro.ItemText(QStringLiteral("K_3")), QStringLiteral("0")); // rounds to 0 but is not 0

    // Two properties of one box (the object manager refused the object, which stays as far as it
    // loaded): a box, the others still listed, False.
    ASSERT_TRUE(booCrearObjetoColeccion(*m_pres.objGestorObjetos, QStringLiteral("DOBLE"), instancias));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Importes Especiales"));
    vb::Collection doble;
    EXPECT_FALSE(booImportesEspeciales(*m_pres.objGestorObjetos, instancias, QStringLiteral("DOBLE"), doble));
    rec.VerifyAllShown();
    // UNO and DOS both go to box 5, so only one entry is made for them; TRES comes after the clash
    // and still gets K_6, which makes two.
    EXPECT_EQ(doble.Count(), 2);
    EXPECT_TRUE(doble.Contains(QStringLiteral("K_6")));
}

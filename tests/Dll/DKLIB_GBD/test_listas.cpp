// Coded lists and the design check.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "StorageFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_GBD;

using namespace gbd_pruebas;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Each test gets its own scratch database with six tables of the same shape, and each table holds
// the rows for one rule: number conversion, codes that collide as numbers, duplicates, repeated
// rows, text clean-up and exercise marks. A test connects to ruta, loads a list into listas
// through Agregar and reads its keys back with Claves.
class Listas : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList sql;
        for (const char* t : {"T_NUM", "T_COLISION", "T_DUP", "T_REP", "T_TXT", "T_PER"})
            sql << QStringLiteral("CREATE TABLE %1 (ID LONG PRIMARY KEY, CODIGO TEXT(10), DES_CAS TEXT(60), "
                                  "DES_EUS TEXT(60), ORDEN LONG)")
                       .arg(QLatin1String(t));
        // Texts are placed between single quotes as they come, so a new row must not contain an
        // apostrophe. They are decoded as UTF-8 because some hold accented letters.
        auto fila = [&](const char* t, int id, const char* codigo, const char* cas, const char* eus, int orden) {
            sql << QStringLiteral("INSERT INTO %1 VALUES (%2, '%3', '%4', '%5', %6)")
                       .arg(QLatin1String(t))
                       .arg(id)
                       .arg(QString::fromUtf8(codigo), QString::fromUtf8(cas), QString::fromUtf8(eus))
                       .arg(orden);
        };
        fila("T_NUM", 1, "007", "Siete", "Zazpi", 1);
        fila("T_NUM", 2, "12", "Doce", "Hamabi", 2);
        fila("T_NUM", 3, "", "Sin código", "Koderik gabe", 3);
        // "01" and "1" differ as texts but are the same number, so this table loads as a text list
        // (K_01, K_1) and fails as a numeric one, where both would need K_1.
        fila("T_COLISION", 1, "01", "Uno", "Bat", 1);
        fila("T_COLISION", 2, "1", "Uno", "Bat", 2);
        // Both rows share code A and order 1 but differ in their descriptions, so they remain two
        // rows and clash whether the key comes from the code or from the order.
        fila("T_DUP", 1, "A", "Uno", "Bat", 1);
        fila("T_DUP", 2, "A", "Otro", "Beste", 1);
        // Rows that repeat in every selected field count once.
        fila("T_REP", 1, "B", "Dos", "Bi", 2);
        fila("T_REP", 2, "B", "Dos", "Bi", 2);
        fila("T_REP", 3, "C", "Tres", "Hiru", 3);
        // The spaces and lower case check the clean-up: the code must come back as AB, both in the
        // key K_AB and in the stored CODIGO.
        fila("T_TXT", 1, " ab ", "Letras", "Hizkiak", 1);
        fila("T_TXT", 2, "zz", "Texto", "Testua", 2);
        // Order 2 is inserted before order 1, so a list that merely followed insertion would come
        // out reversed.
        fila("T_PER", 1, "2T", "Segundo trimestre {$EJERCICIO$}", "{$EJERCICIO-1$} bigarren hiruhilekoa", 2);
        fila("T_PER", 2, "1T", "Primer trimestre {$EJERCICIO$}", "{$EJERCICIO+1$}", 1);
        ruta = CreateScratchDatabase(dir, QStringLiteral("listas.mdb"), sql);
    }

    // Adds a list of the table with the usual column names.
    bool Agregar(clsInterfazAlmacDAO36& bd, const QString& nombre, const QString& tabla, bool numerico, bool porOrden)
    {
        return bd.booAgregarLista(nombre, QStringLiteral("CODIGO"), numerico, QStringLiteral("DES_CAS"),
                                  QStringLiteral("DES_EUS"), QStringLiteral("ORDEN"), tabla, listas, porOrden);
    }

    // Collection positions start at 1, and the result keeps the list's order, so comparing it
    // checks keys and sorting together. The named list must already be in listas.
    QStringList Claves(const QString& nombre) const
    {
        QStringList r;
        const vb::CollectionPtr lista = listas.ItemCollection(nombre);
        for (int i = 1; i <= lista->Count(); ++i)
            r << lista->KeyAt(i);
        return r;
    }

    ScratchDir dir;
    QString ruta;
    vb::Collection listas;
};

struct CasoLista {
    const char* tabla;
    bool numerico;
    // When true, the key is K_ plus ORDEN instead of K_ plus the code, and the list follows that
    // order.
    bool porOrden;
    QStringList claves; // empty: the list fails with "Crear Lista"
    QStringList codigos;
};

class ListaCodificada : public Listas, public ::testing::WithParamInterface<CasoLista> {};

// Runs one row of the table below. An expected failure must leave the collection untouched; an
// expected success must give the right keys and codes in the right order.
TEST_P(ListaCodificada, KeysAndCodes)
{
    const CasoLista& c = GetParam();
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(ruta, false, true, 2013));
    // An earlier entry lets the failing cases prove that what was already in the collection
    // survives, and puts the new list at position 2 in the others.
    listas.Add(QStringLiteral("otra"), QStringLiteral("PREVIA"));
    if (c.claves.isEmpty()) {
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Crear Lista"));
        EXPECT_FALSE(Agregar(bd, QStringLiteral("lista"), QString::fromUtf8(c.tabla), c.numerico, c.porOrden));
        EXPECT_EQ(listas.Count(), 1);
        EXPECT_EQ(rec.Last().style, vb::vbCritical);
        return;
    }
    // The name is passed with spaces and in lower case; it must be stored trimmed and in capitals,
    // as LISTA.
    ASSERT_TRUE(Agregar(bd, QStringLiteral(" lista "), QString::fromUtf8(c.tabla), c.numerico, c.porOrden));
    EXPECT_EQ(listas.KeyAt(2), QStringLiteral("LISTA"));
    EXPECT_EQ(Claves(QStringLiteral("LISTA")), c.claves);
    QStringList codigos;
    // Each element of a list is itself a collection held in a variant, with its fields reachable
    // by column name.
    for (const QVariant& v : *listas.ItemCollection(QStringLiteral("LISTA")))
        codigos << vb::ToCollection(v)->ItemText(QStringLiteral("CODIGO"));
    EXPECT_EQ(codigos, c.codigos);
}

// T_NUM shows the three key forms. As numbers, "007" becomes K_7 and the list runs 0, 7, 12; as
// texts it stays K_007; by order the keys are K_1, K_2, K_3 and the codes run 7, 12, 0, as the
// rows' ORDEN says. T_REP has three rows but yields two entries, because its first two differ just
// in ID.
INSTANTIATE_TEST_SUITE_P(Casos, ListaCodificada,
                         ::testing::Values(CasoLista{"T_NUM", true, false, {"K_0", "K_7", "K_12"}, {"0", "7", "12"}},
                                           CasoLista{"T_NUM", false, false, {"K_", "K_007", "K_12"}, {"", "007", "12"}},
                                           CasoLista{"T_NUM", true, true, {"K_1", "K_2", "K_3"}, {"7", "12", "0"}},
                                           CasoLista{"T_TXT", false, false, {"K_AB", "K_ZZ"}, {"AB", "ZZ"}},
                                           CasoLista{"T_REP", false, false, {"K_B", "K_C"}, {"B", "C"}},
                                           CasoLista{"T_COLISION", false, false, {"K_01", "K_1"}, {"01", "1"}},
                                           CasoLista{"T_COLISION", true, false, {}, {}},
                                           CasoLista{"T_DUP", false, false, {}, {}},
                                           CasoLista{"T_DUP", false, true, {}, {}}));

// The message title tells which stage failed: a missing table stops at the query, before any list
// is built, so listas stays empty.
TEST_F(Listas, MissingTableFailsInTheQuery)
{
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(ruta, false, true, 2013));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta SQL"));
    EXPECT_FALSE(Agregar(bd, QStringLiteral("X"), QStringLiteral("NO_HAY"), false, false));
    EXPECT_EQ(listas.Count(), 0);
}

// With exercise 2013, {$EJERCICIO$} becomes 2013, {$EJERCICIO-1$} becomes 2012 and {$EJERCICIO+1$}
// becomes 2014. The replacement applies to both languages' texts.
TEST_F(Listas, TextsTakeTheExerciseOfTheConnection)
{
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(ruta, false, true, 2013));
    ASSERT_TRUE(Agregar(bd, QStringLiteral("PERIODOS"), QStringLiteral("T_PER"), false, true));
    EXPECT_EQ(Claves(QStringLiteral("PERIODOS")), (QStringList{"K_1", "K_2"}));
    // The lower-case name finds the list stored as PERIODOS, so key lookup ignores case.
    const vb::CollectionPtr periodos = listas.ItemCollection(QStringLiteral("periodos"));
    EXPECT_EQ(periodos->ItemCollection(QStringLiteral("K_1"))->ItemText(QStringLiteral("DES_CAS")),
              QStringLiteral("Primer trimestre 2013"));
    EXPECT_EQ(periodos->ItemCollection(QStringLiteral("K_1"))->ItemText(QStringLiteral("DES_EUS")),
              QStringLiteral("2014"));
    EXPECT_EQ(periodos->ItemCollection(QStringLiteral("K_2"))->ItemText(QStringLiteral("DES_EUS")),
              QStringLiteral("2012 bigarren hiruhilekoa"));

    // A new connection without an exercise keeps the variables; another exercise replaces them.
    struct {
        int ejercicio;
        const char* texto;
    } casos[] = {{0, "Segundo trimestre 2013"}, {2012, "Segundo trimestre 2012"}, {0, "Segundo trimestre 2012"}};
    // The cases depend on their order because they reuse one connection object: the first 0 keeps
    // 2013 from above, 2012 replaces it, and the last 0 must then keep 2012.
    for (const auto& c : casos) {
        ASSERT_TRUE(bd.booConectar(ruta, false, true, c.ejercicio));
        // A new collection on each pass lets the name P be used again; a repeated name in the same
        // collection is refused. The call leaves out the last argument, and the keys then come
        // from the code (K_2T).
        vb::Collection otras;
        ASSERT_TRUE(bd.booAgregarLista(QStringLiteral("P"), QStringLiteral("CODIGO"), false, QStringLiteral("DES_CAS"),
                                       QStringLiteral("DES_EUS"), QStringLiteral("ORDEN"), QStringLiteral("T_PER"),
                                       otras));
        EXPECT_EQ(otras.ItemCollection(QStringLiteral("P"))
                      ->ItemCollection(QStringLiteral("K_2T"))
                      ->ItemText(QStringLiteral("DES_CAS")),
                  QString::fromUtf8(c.texto))
            << c.ejercicio;
    }

    // An interface that never had an exercise leaves the marks.
    clsInterfazAlmacDAO36 sinEjercicio;
    // This object connects after the other one has set exercises, so the untouched marks also show
    // that the variables belong to each object and are not shared.
    ASSERT_TRUE(sinEjercicio.booConectar(ruta, false, true, 0));
    vb::Collection otras;
    ASSERT_TRUE(sinEjercicio.booAgregarLista(QStringLiteral("P"), QStringLiteral("CODIGO"), false,
                                             QStringLiteral("DES_CAS"), QStringLiteral("DES_EUS"),
                                             QStringLiteral("ORDEN"), QStringLiteral("T_PER"), otras));
    EXPECT_EQ(otras.ItemCollection(QStringLiteral("P"))
                  ->ItemCollection(QStringLiteral("K_1T"))
                  ->ItemText(QStringLiteral("DES_CAS")),
              QStringLiteral("Primer trimestre {$EJERCICIO$}"));
}

// Names are compared after clean-up, so " PROVINCIAS" equals "Provincias". The second call uses
// another table, so the keys checked at the end prove that the first list was not replaced.
TEST_F(Listas, SameListNameTwiceFails)
{
    MessageRecorder rec;
    clsInterfazAlmacDAO36 bd;
    ASSERT_TRUE(bd.booConectar(ruta, false, true, 2013));
    ASSERT_TRUE(Agregar(bd, QStringLiteral("Provincias"), QStringLiteral("T_NUM"), true, false));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Lista"));
    EXPECT_FALSE(Agregar(bd, QStringLiteral(" PROVINCIAS"), QStringLiteral("T_TXT"), false, false));
    ASSERT_EQ(listas.Count(), 1);
    EXPECT_EQ(Claves(QStringLiteral("PROVINCIAS")), (QStringList{"K_0", "K_7", "K_12"}));
}

// ---- Design check -------------------------------------------------------------------------------

class Diseño : public ::testing::Test {
protected:
    // The tables and the query are created before bd connects, so the connection opens on the
    // finished design.
    void SetUp() override
    {
        ruta = CreateScratchDatabase(dir, QStringLiteral("usuario.mdb"),
                         {QStringLiteral("CREATE TABLE DECLARACIONES (NIF TEXT(9), EJERCICIO LONG, PERIODO TEXT(2), "
                                         "PRIMARY KEY (NIF, EJERCICIO, PERIODO))"),
                          QStringLiteral("CREATE TABLE OPERACIONES (NIF_DECL TEXT(9) PRIMARY KEY, IMPORTE DOUBLE)"),
                          QStringLiteral("CREATE TABLE LST06 (NIF TEXT(9) PRIMARY KEY)")});
        // The query leaves out PERIODO, which its table does have; the ColumnaDeConsulta case
        // relies on that difference.
        CrearConsulta(ruta, QStringLiteral("V_RESUMEN"), QStringLiteral("SELECT NIF, EJERCICIO FROM DECLARACIONES"));
        ASSERT_TRUE(bd.booConectar(ruta, false, false, 2013));
    }

    // Builds one design entry: a collection with the name under TABLA and a nested collection of
    // column names under CAMPOS. With no columns the nested collection is empty, and just the
    // table or query itself is checked.
    static void Item(vb::Collection& diseño, const QString& tabla, const QStringList& campos)
    {
        vb::CollectionPtr item = vb::Collection::New();
        item->Add(tabla, QStringLiteral("TABLA"));
        vb::CollectionPtr c = vb::Collection::New();
        for (const QString& campo : campos)
            c->Add(campo);
        item->Add(vb::ToVariant(c), QStringLiteral("CAMPOS"));
        diseño.Add(vb::ToVariant(item));
    }

    ScratchDir dir;
    QString ruta;
    // Declared after dir, so it is destroyed before the scratch folder object.
    clsInterfazAlmacDAO36 bd;
};

// Names match with or without brackets, in either case and with columns in any order, and a query
// counts as well as a table. The check consumes its input: on success the collection ends up
// empty. An empty design passes.
TEST_F(Diseño, EveryTableQueryAndColumnPresent)
{
    MessageRecorder rec;
    vb::Collection diseño;
    Item(diseño, QStringLiteral("[DECLARACIONES]"), {"[NIF]", "[EJERCICIO]", "[PERIODO]"});
    Item(diseño, QStringLiteral("operaciones"), {"importe", "[NIF_DECL]"});
    Item(diseño, QStringLiteral("[V_RESUMEN]"), {"[EJERCICIO]"});
    Item(diseño, QStringLiteral("[LST06]"), {});
    EXPECT_TRUE(bd.booValidarDiseñoBaseDatos(diseño));
    EXPECT_EQ(diseño.Count(), 0);
    vb::Collection vacio;
    EXPECT_TRUE(bd.booValidarDiseñoBaseDatos(vacio));
}

struct CasoDiseño {
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters, digits or underscores.
    const char* nombre;
    int faltaEn;        // 1-based item that fails
    const char* tabla;  // the failing item's name
    QStringList campos; // its columns
    const char* mensaje;
};

class DiseñoIncompleto : public Diseño, public ::testing::WithParamInterface<CasoDiseño> {};

// Places the failing entry at position faltaEn among three and fills the others with a valid one.
TEST_P(DiseñoIncompleto, FailsWithMessageAndKeepsTheRest)
{
    const CasoDiseño& c = GetParam();
    vb::Collection diseño;
    for (int i = 1; i <= 3; ++i) {
        if (i == c.faltaEn)
            Item(diseño, QString::fromUtf8(c.tabla), c.campos);
        else
            Item(diseño, QStringLiteral("[DECLARACIONES]"), {"[NIF]"});
    }
    MessageRecorder rec;
    rec.Expect(QString::fromUtf8(c.mensaje), vb::vbOK, QStringLiteral("Comprobación del diseño de la Base de Datos"));
    EXPECT_FALSE(bd.booValidarDiseñoBaseDatos(diseño));
    EXPECT_EQ(rec.Last().text, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(rec.Last().style, vb::vbExclamation);
    // Entries are removed as they are checked, the failing one included: a failure at 2 leaves 1
    // entry, at 1 leaves 2, and at 3 leaves none.
    EXPECT_EQ(diseño.Count(), 3 - c.faltaEn);
}

// The messages show names without brackets and tell a table's missing column from a query's. In
// ColumnaDeTabla the missing FECHA sits between two columns that exist, so the check must go past
// the first. DECLARACION is the start of a real table's name and must still not match.
INSTANTIATE_TEST_SUITE_P(
    Casos, DiseñoIncompleto,
    ::testing::Values(
        CasoDiseño{"ColumnaDeTabla",
                   2,
                   "[OPERACIONES]",
                   {"[NIF_DECL]", "[FECHA]", "[IMPORTE]"},
                   "No existe el campo 'FECHA' en la Tabla 'OPERACIONES' de la base de datos."},
        CasoDiseño{"ColumnaDeConsulta",
                   2,
                   "[V_RESUMEN]",
                   {"[NIF]", "[PERIODO]"},
                   "No existe el campo 'PERIODO' en la consulta 'V_RESUMEN' de la base de datos."},
        CasoDiseño{"Tabla",
                   1,
                   "[DECLARACION]",
                   {"[NIF]"},
                   "No existe la tabla ni la consulta 'DECLARACION' en la base de datos."},
        CasoDiseño{"UltimaTabla", 3, "OTRA", {}, "No existe la tabla ni la consulta 'OTRA' en la base de datos."}),
    [](const ::testing::TestParamInfo<CasoDiseño>& i) { return std::string(i.param.nombre); });

// A plain string where a nested collection is expected makes the check return false with a message
// under a different title from that of a missing table or column.
TEST_F(Diseño, ItemThatIsNoDesignEntry)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Validación del diseño de la base de datos"));
    vb::Collection diseño;
    diseño.Add(QStringLiteral("DECLARACIONES"));
    EXPECT_FALSE(bd.booValidarDiseñoBaseDatos(diseño));
}

} // namespace

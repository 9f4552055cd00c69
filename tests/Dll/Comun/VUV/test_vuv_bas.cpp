/*
 * Exercises the queries of VUV_BAS against a small database built anew for each fixture test in a
 * scratch folder. booConsultaDAO fills the caller's collection with one collection per row,
 * holding texts or name and value pairs, and answers true or false; colConsultaDAO hands back a
 * collection of its own, or null on failure. The tests go from row limits and keys, through stored
 * texts and bound values, to failures, which show a message box. Each failing call runs while a
 * MessageRecorder is alive that was told beforehand which box to expect.
 */
#include "Comun/VUV_BAS.h"
#include "dao/DBEngine.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::MessageRecorder;

namespace {

const QString kTitulo = QStringLiteral("Consulta Base Datos");
// The ORDER BY matters: the tests compare rows by position, and a row limit only has a definite
// result when the order is fixed.
const QString kSelect = QStringLiteral("SELECT ID, A, B, V FROM T ORDER BY ID");

// The four rows cover an empty text, Nulls, a text with blanks around it, a fraction and a
// negative number. Expected lists in the tests rest on these values, so a change to a row has to
// be carried into them.
class ConsultaDAO : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = m_motor.CreateDatabase(m_dir.file(QStringLiteral("Consulta.mdb")));
        m_db->Execute(QStringLiteral("CREATE TABLE T (ID LONG, A TEXT(10), B TEXT(10), V DOUBLE)"));
        const char* filas[] = {
            "INSERT INTO T VALUES (1, 'a', 'b', 1.5)",
            "INSERT INTO T VALUES (2, '', 'b', NULL)",
            "INSERT INTO T VALUES (3, 'a', NULL, 0)",
            "INSERT INTO T VALUES (4, ' x ', 'y', -2)",
        };
        for (const char* f : filas)
            m_db->Execute(QString::fromUtf8(f));
    }
    // Lists the keys in row order. Collection positions start at 1, and a row added without a key
    // shows up as "".
    static QStringList Claves(const vb::Collection& c)
    {
        QStringList l;
        for (int i = 1; i <= c.Count(); ++i)
            l << c.KeyAt(i);
        return l;
    }
    // Reads one field from each row, in row order. It suits rows of plain texts, not rows of name
    // and value pairs, where the field holds a collection.
    static QStringList Columna(const vb::Collection& filas, const QString& campo)
    {
        QStringList l;
        for (const QVariant& f : filas)
            l << vb::ToCollection(f)->ItemText(campo);
        return l;
    }

    // Members are destroyed in reverse order, so the database handle and the engine go before the
    // scratch folder that holds the .mdb. Keep this order.
    testing_support::ScratchDir m_dir;
    dao::DBEngine m_motor;
    dao::DatabasePtr m_db;
};

} // namespace

// A limit of zero or less reads the whole table, as 0 and -3 both give four rows. Key fields are
// split at commas, trimmed and matched in any case, and their values are trimmed, upper-cased and
// joined with "_": row 4 holds ' x ' and 'y' and gets "X_Y".
TEST_F(ConsultaDAO, RowLimitAndRowKeys)
{
    struct Caso {
        int32_t limite;
        const char* campos;
        bool numeradas;
        QStringList claves;
    };
    const Caso casos[] = {
        {0, "", false, {"", "", "", ""}},
        {-3, "", false, {"", "", "", ""}},
        {1, "", false, {""}},
        {2, "", true, {"K_1", "K_2"}},
        {0, " , ,", true, {"K_1", "K_2", "K_3", "K_4"}},  // blanks and commas only: no key fields
        {0, " A , ,B", false, {"A_B", "B", "A_", "X_Y"}}, // "" first gives "B", "" last gives "A_"
        {0, "a,b", true, {"A_B", "B", "A_", "X_Y"}},      // numbered keys only without key fields
        {3, "id", false, {"1", "2", "3"}},
    };
    for (const Caso& c : casos) {
        vb::Collection filas;
        EXPECT_TRUE(VUV_BAS::booConsultaDAO(m_db, filas, kSelect, c.limite, QString::fromUtf8(c.campos), false, false,
                                            c.numeradas))
            << c.campos;
        EXPECT_EQ(Claves(filas), c.claves) << "limit " << c.limite << " keys '" << c.campos << "'";
    }
    // A keyed row is reached by its key in any case.
    vb::Collection filas;
    // Key fields A and B give row 4 the key "X_Y"; asking for "x_y" must find the same row.
    ASSERT_TRUE(VUV_BAS::booConsultaDAO(m_db, filas, kSelect, 0, QStringLiteral("A,B")));
    EXPECT_EQ(vb::ToCollection(filas.Item(QStringLiteral("x_y")))->ItemText(QStringLiteral("ID")), QStringLiteral("4"));
}

TEST_F(ConsultaDAO, RowsHoldTextsUnderTheirUpperCasedTrimmedNames)
{
    vb::Collection filas;
    // The alias is written with blanks around it and in lower case, so the key checks below show
    // both the trimming and the upper-casing of field names.
    ASSERT_TRUE(VUV_BAS::booConsultaDAO(m_db, filas,
                                        QStringLiteral("SELECT ID, A AS [ nombre bajo ], V, B FROM T ORDER BY ID"), 0,
                                        QString(), false, true));
    ASSERT_EQ(filas.Count(), 4);
    const vb::CollectionPtr fila = vb::ToCollection(filas.Item(1));
    EXPECT_EQ(fila->KeyAt(1), QStringLiteral("ID"));
    EXPECT_EQ(fila->KeyAt(2), QStringLiteral("NOMBRE BAJO"));
    EXPECT_EQ(fila->KeyAt(3), QStringLiteral("V"));
    EXPECT_EQ(Columna(filas, QStringLiteral("Nombre Bajo")), (QStringList{"a", "", "a", " x "})); // values not trimmed
    // The number 1.5 becomes "1,5" with a decimal comma, while 0 and -2 come out without decimals.
    EXPECT_EQ(Columna(filas, QStringLiteral("v")), (QStringList{"1,5", "", "0", "-2"}));          // Null is ""
    EXPECT_EQ(Columna(filas, QStringLiteral("B")), (QStringList{"b", "b", "", "y"}));
}

TEST_F(ConsultaDAO, NameAndValuePairs)
{
    vb::Collection filas;
    // The last argument asks for pairs: each field then holds a collection with the items NOMBRE
    // and VALOR instead of a text. Row 2 is used because its V is Null.
    ASSERT_TRUE(
        VUV_BAS::booConsultaDAO(m_db, filas, QStringLiteral("SELECT id, v FROM T WHERE ID = 2"), 0, QString(), true));
    ASSERT_EQ(filas.Count(), 1);
    const vb::CollectionPtr par = vb::ToCollection(filas.Item(1))->ItemCollection(QStringLiteral("V"));
    ASSERT_TRUE(par);
    // The name stored in the pair is upper-cased like the key, although the query says "v"; the
    // Null value below reads as an empty text.
    EXPECT_EQ(par->ItemText(QStringLiteral("NOMBRE")), QStringLiteral("V"));
    EXPECT_EQ(par->ItemText(QStringLiteral("VALOR")), QString());
    EXPECT_EQ(vb::ToCollection(filas.Item(1))->ItemCollection(QStringLiteral("ID"))->ItemText(QStringLiteral("VALOR")),
              QStringLiteral("2"));
}

// A failed query still empties the caller's collection of what it held before. In the first case
// the old entry goes, row 1 is added under "B", row 2 fails on the same key, and one row is left.
TEST_F(ConsultaDAO, FailuresShowTheBoxAndKeepTheRowsReadBefore)
{
    struct Caso {
        const char* sql;
        const char* campos;
        bool nombreValor;
        int filasQueQuedan;
    };
    const Caso casos[] = {
        {"SELECT ID, B FROM T ORDER BY ID", "B", false, 1}, // rows 1 and 2 share the key "B"
        {"SELECT * FROM NoExiste", "", false, 0},
        {"SELEKT ID FROM T", "", false, 0},
        {"SELECT ID, A, a FROM T ORDER BY ID", "", false, 0},  // two fields under one key
        {"SELECT ID, A FROM T ORDER BY ID", "A", true, 0},     // key fields with pairs
        {"SELECT ID FROM T ORDER BY ID", "NOCAMPO", false, 0}, // a key field the rows lack
    };
    for (const Caso& c : casos) {
        MessageRecorder rec;
        // The empty text leaves the wording of the box open, as it comes from whatever failed;
        // further down it is only required not to be empty.
        rec.Expect(QString(), vb::vbOK, kTitulo);
        vb::Collection filas;
        // An entry from before the call: if it survived, the counts expected below would be one
        // too high.
        filas.Add(QStringLiteral("de antes"), QStringLiteral("K_1"));
        EXPECT_FALSE(VUV_BAS::booConsultaDAO(m_db, filas, QString::fromUtf8(c.sql), 0, QString::fromUtf8(c.campos),
                                             c.nombreValor))
            << c.sql;
        EXPECT_EQ(filas.Count(), c.filasQueQuedan) << c.sql;
        rec.VerifyAllShown();
        // Last() is only read when a box was recorded; a missing one has already been reported by
        // the line above.
        if (rec.Count() == 1) {
            EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
            EXPECT_FALSE(rec.Last().text.isEmpty());
        }
    }
}

// An empty result is no failure: the answer is true, no box is expected, and the entry added
// beforehand is gone.
TEST_F(ConsultaDAO, NoRowsIsSuccess)
{
    vb::Collection filas;
    filas.Add(1);
    EXPECT_TRUE(VUV_BAS::booConsultaDAO(m_db, filas, QStringLiteral("SELECT * FROM T WHERE ID > 10")));
    EXPECT_EQ(filas.Count(), 0);
}

TEST_F(ConsultaDAO, ValuesFromOutsideAreBound)
{
    vb::Collection filas;
    // Pasted into the SQL, this value would turn the condition into one that holds for each row,
    // and four would come back. Bound to the "?", it is one plain text that no row has in A.
    ASSERT_TRUE(VUV_BAS::booConsultaDAO(m_db, filas, QStringLiteral("SELECT ID FROM T WHERE A = ? ORDER BY ID"), 0,
                                        QString(), false, false, false, {QStringLiteral("a' OR 'x'='x")}));
    EXPECT_EQ(filas.Count(), 0);
    // The bound "A" finds rows 1 and 3, which hold 'a', so the comparison of texts ignores case.
    auto c = VUV_BAS::colConsultaDAO(m_db, QStringLiteral("SELECT ID FROM T WHERE A = ? ORDER BY ID"), 0, QString(),
                                     true, false, false, false, {QStringLiteral("A")});
    ASSERT_TRUE(c);
    EXPECT_EQ(Columna(*c, QStringLiteral("ID")), (QStringList{"1", "3"}));
}

// Null means failure, and a collection with a count of 0 means that the query ran and found
// nothing. Callers have to test for null before they use the result.
TEST_F(ConsultaDAO, ColConsultaDAO)
{
    {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, kTitulo);
        EXPECT_EQ(
            VUV_BAS::colConsultaDAO(m_db, QStringLiteral("SELECT * FROM NoExiste"), 0, QString(), true, false, false),
            nullptr);
        // A failure part way gives no collection either, though the worker kept the rows before it.
        rec.Expect(QString(), vb::vbOK, kTitulo);
        EXPECT_EQ(
            VUV_BAS::colConsultaDAO(m_db, QStringLiteral("SELECT ID, B FROM T ORDER BY ID"), 0, QStringLiteral("B")),
            nullptr);
    }
    auto vacia =
        VUV_BAS::colConsultaDAO(m_db, QStringLiteral("SELECT * FROM T WHERE ID < 0"), 0, QString(), true, false, false);
    ASSERT_TRUE(vacia);
    EXPECT_EQ(vacia->Count(), 0);

    // The fourth flag asks for numbered keys here; in booConsultaDAO it is the third.
    auto filas = VUV_BAS::colConsultaDAO(m_db, kSelect, 0, QString(), true, false, false, true);
    ASSERT_TRUE(filas);
    EXPECT_EQ(Claves(*filas), (QStringList{"K_1", "K_2", "K_3", "K_4"}));
    const vb::CollectionPtr fila = filas->ItemCollection(QStringLiteral("K_4"));
    EXPECT_EQ(fila->ItemText(QStringLiteral("a")), QStringLiteral(" x "));
    // Names are trimmed when they are stored, not when they are looked up, so a key with blanks
    // around it is not found.
    EXPECT_FALSE(fila->Contains(QStringLiteral(" A ")));
}

// A failure from below that is not one of the runtime's errors (here a bound value whose text form
// throws) is trapped like any other: the box, false, and no collection.
struct ValorQueFalla {
    int n = 0;
};

TEST_F(ConsultaDAO, AnyFailureFromBelowIsTrapped)
{
    // Static, because Qt refuses a second converter for the same pair of types and returns false;
    // a repeated run of the test in one process would then stop at the assertion below.
    static const bool registrado = QMetaType::registerConverter<ValorQueFalla, QString>(
        [](const ValorQueFalla&) -> QString { throw std::runtime_error("fallo de abajo"); });
    ASSERT_TRUE(registrado);
    const QVariantList valores = {QVariant::fromValue(ValorQueFalla{})};
    const QString sql = QStringLiteral("SELECT ID FROM T WHERE A = ?");
    MessageRecorder rec;
    // The text of the C++ exception itself must reach the box, under the same title as the
    // database errors.
    rec.Expect(QStringLiteral("fallo de abajo"), vb::vbOK, kTitulo);
    vb::Collection filas;
    filas.Add(1);
    EXPECT_FALSE(VUV_BAS::booConsultaDAO(m_db, filas, sql, 0, QString(), false, false, false, valores));
    EXPECT_EQ(filas.Count(), 0);
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
    rec.Expect(QStringLiteral("fallo de abajo"), vb::vbOK, kTitulo);
    EXPECT_EQ(VUV_BAS::colConsultaDAO(m_db, sql, 0, QString(), true, false, false, false, valores), nullptr);
}

// A plain TEST, as no database is wanted here; it has a suite name of its own because GoogleTest
// does not allow TEST and TEST_F to share one. A null handle must end in the box and false.
TEST(ConsultaDAOSinBase, NoDatabaseIsAFailure)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, kTitulo);
    vb::Collection filas;
    EXPECT_FALSE(VUV_BAS::booConsultaDAO(nullptr, filas, kSelect));
}

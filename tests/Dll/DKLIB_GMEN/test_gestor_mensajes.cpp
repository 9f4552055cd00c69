/*
 * Runs the message manager against small scratch databases and checks the texts it returns, the
 * boxes it shows and how often it reads the table. A hook on SQLite counts SELECT statements, so a
 * test can tell a text held in memory from one read again. Tests usually build a base, start the
 * manager on it, set the counter to zero and then compare texts and counts after each step. The
 * counter is shared by the whole process, so a count means something only after such a reset.
 * Message boxes go to a recorder, which must be given the expected ones before the call that shows
 * them.
 */
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include "dao/Dao.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

using DKLIB_GMEN::clsGestorMensajes;
using DKLIB_GMEN::clsTablaMensajes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Counts the statements run on the message table by every connection opened after Instalar().
class ContadorConsultas {
public:
    // Must run before the connections to be counted are opened, because SQLite calls automatic
    // extensions only while opening a connection. The static flag makes repeated calls from each
    // test's SetUp harmless.
    static void Instalar()
    {
        static bool instalado = false;
        if (!instalado) {
            // SQLite declares the parameter as a function without arguments but calls it with the
            // connection, an error pointer and its API table, hence the cast from the real
            // signature of AlAbrir.
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AlAbrir));
            instalado = true;
        }
    }
    // Returned by reference so that the same static integer can be raised by the trace and reset
    // by the fixture.
    static int& Cuenta()
    {
        static int n = 0;
        return n;
    }

private:
    // SQLite calls this when a statement starts running, with the prepared statement in p. A query
    // therefore counts once per run, however many rows it gives. The text must begin with SELECT
    // in capitals and contain MENSAJES, so the CREATE and INSERT statements of CrearBase leave the
    // counter alone, and so do queries on tables with another name.
    static int Traza(unsigned, void*, void* p, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
        if (sql && std::strstr(sql, "MENSAJES") && std::strncmp(sql, "SELECT", 6) == 0)
            ++Cuenta();
        return 0;
    }
    // Called by SQLite for each new connection. Returning anything but SQLITE_OK would make the
    // opening itself fail.
    static int AlAbrir(sqlite3* db, const char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Traza, nullptr);
        return SQLITE_OK;
    }
};

// The two texts are QVariant rather than QString so that a row can hold a Null, which an empty
// QVariant() gives.
struct Mensaje {
    QString grupo;
    int codigo;
    QVariant cas;
    QVariant eus;
};

// A message database with the table MENSAJES (no key, so that repeated rows can be stored).
QString CrearBase(const ScratchDir& dir, const QList<Mensaje>& filas, const QString& nombre = QStringLiteral("men.mdb"))
{
    const QString ruta = dir.file(nombre);
    dao::DBEngine motor;
    dao::DatabasePtr db = motor.CreateDatabase(ruta);
    db->Execute(QStringLiteral("CREATE TABLE [MENSAJES] ([OBJETO] TEXT(20), [CODIGO] LONG, [TXT_CAS] TEXT(255), "
                               "[TXT_EUS] TEXT(255))"));
    // All the rows go in as one transaction, which matters for the cache test with its 502
    // inserts.
    db->BeginTrans();
    // The values travel as parameters, so a group such as O'K and a Null text need no quoting in
    // the SQL.
    for (const Mensaje& m : filas)
        db->Execute(QStringLiteral("INSERT INTO [MENSAJES] ([OBJETO],[CODIGO],[TXT_CAS],[TXT_EUS]) VALUES (?,?,?,?)"),
                    {m.grupo, m.codigo, m.cas, m.eus});
    db->CommitTrans();
    db->Close();
    return ruta;
}

// Each row serves a case: plain texts, spaces around a text that must be trimmed, the exercise
// mark at the end and at the start of a text, and a group with an apostrophe. Tests that need
// repeated or Null rows append them to this list.
QList<Mensaje> Basicos()
{
    return {
        {"CON", 5, "Cinco", "Bost"},
        {"CON", 6, "  Ejercicio {$EJERCICIO$} ", " Ekitaldia {$EJERCICIO$}"},
        {"VAL", 1, "Valor", "Balioa"},
        {"CLS", 1, "  Clase uno ", "Klase bat"},
        {"CLS", 2, "Del {$EJERCICIO$}", "{$EJERCICIO$}ko"},
        {"O'K", 1, "Comilla", "Komatxoa"},
    };
}

class GestorMensajes : public ::testing::Test {
protected:
    // Runs before the test body, so every base and manager created there opens its connections
    // with the trace in place.
    void SetUp() override { ContadorConsultas::Instalar(); }
    int Consultas() const { return ContadorConsultas::Cuenta(); }
    // Call it after the preparation and just before the steps to measure, since starting the
    // manager runs queries too.
    void Cero() { ContadorConsultas::Cuenta() = 0; }
    // Starts men on a new base of the basic messages, exercise 2013, with the two preloaded groups.
    bool IniciarBasicos(clsGestorMensajes& men, const char* primero, const char* segundo)
    {
        return men.booInicializar(CrearBase(dir, Basicos()), QString::fromUtf8(primero), QString::fromUtf8(segundo),
                                  2013);
    }
    ScratchDir dir;
};

} // namespace

TEST_F(GestorMensajes, TheTwoPreloadedGroupsAnswerWithoutAQuery)
{
    const QString ruta = CrearBase(dir, Basicos());
    clsGestorMensajes men;
    // Reset before the start, unlike in most tests, because here the loading queries themselves
    // are counted.
    Cero();
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral(" con "), QStringLiteral("val"), 2013));
    EXPECT_EQ(Consultas(), 2); // one query per preloaded group

    Cero();
    // Group and language are accepted in any case and with spaces around them. A language other
    // than E, even an empty one, gives the Spanish text. The two rows for code 6 also check that
    // the stored spaces are trimmed and the mark becomes 2013.
    struct Caso {
        const char* grupo;
        int codigo;
        const char* idioma;
        const char* esperado;
    } casos[] = {
        {"con", 5, "e", "Bost"},   {"CON", 5, " E ", "Bost"},         {"CON", 5, "C", "Cinco"},
        {"CON", 5, "X", "Cinco"},  {"CON", 5, "", "Cinco"},           {"VAL", 1, "E", "Balioa"},
        {" val", 1, "c", "Valor"}, {"CON", 6, "C", "Ejercicio 2013"}, {"CON", 6, "E", "Ekitaldia 2013"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(men.strMensaje(c.grupo, c.codigo, c.idioma), QString::fromUtf8(c.esperado))
            << c.grupo << " " << c.codigo << " " << c.idioma;
    // Nine lookups without a query show that both languages of a preloaded group come from memory.
    EXPECT_EQ(Consultas(), 0);
}

TEST_F(GestorMensajes, OtherGroupsAreQueriedOnceAndThenCached)
{
    clsGestorMensajes men;
    // Naming CON twice leaves CLS and O'K outside the preloaded groups, so they take the path of
    // query and cache.
    ASSERT_TRUE(IniciarBasicos(men, "CON", "CON"));
    Cero();
    EXPECT_EQ(men.strMensaje(QStringLiteral("cls"), 1, QStringLiteral("C")), QStringLiteral("Clase uno"));
    EXPECT_EQ(Consultas(), 1);
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 1, QStringLiteral("c")), QStringLiteral("Clase uno"));
    EXPECT_EQ(Consultas(), 1);
    // Each language is a text of its own; any language but "E" is Spanish.
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 1, QStringLiteral("E")), QStringLiteral("Klase bat"));
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 1, QStringLiteral("X")), QStringLiteral("Clase uno"));
    // One query for the Spanish text and one for the Basque. The request with X was answered by
    // the Spanish text already cached, so the cache must treat X and C as the same language.
    EXPECT_EQ(Consultas(), 2);
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 2, QStringLiteral("C")), QStringLiteral("Del 2013"));
    // The direct read must also normalise group and language and replace the mark, as the cached
    // path does.
    EXPECT_EQ(men.strMensajeInmediato(QStringLiteral("cls"), 2, QStringLiteral("e")), QStringLiteral("2013ko"));
    // A group written with an apostrophe is a value like any other.
    EXPECT_EQ(men.strMensaje(QStringLiteral("o'k"), 1, QStringLiteral("E")), QStringLiteral("Komatxoa"));
}

TEST_F(GestorMensajes, MissingMessages)
{
    clsGestorMensajes men;
    ASSERT_TRUE(IniciarBasicos(men, "CON", "CON"));
    {
        MessageRecorder rec;
        // The box shows the normalised values: the request was for con and x, the text says CON
        // and C.
        rec.Expect(QStringLiteral("No se encuentra el mensaje número '7':'C' en la tabla 'CON'"), vb::vbOK,
                   QStringLiteral("Mensaje"));
        EXPECT_EQ(men.strMensaje(QStringLiteral("con"), 7, QStringLiteral("x")), QString());
        ASSERT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.Last().text, QStringLiteral("No se encuentra el mensaje número '7':'C' en la tabla 'CON'"));
        EXPECT_EQ(rec.Last().style, vb::vbExclamation);
    }
    // Outside the preloaded groups a missing message is silent and is asked for again every time.
    MessageRecorder rec;
    Cero();
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 99, QStringLiteral("C")), QString());
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 99, QStringLiteral("C")), QString());
    EXPECT_EQ(men.strMensaje(QStringLiteral("NADA"), 1, QStringLiteral("E")), QString());
    // Two queries for CLS 99 and one for NADA: a text that was not found is not remembered, so a
    // row added later can still be found.
    EXPECT_EQ(Consultas(), 3);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(GestorMensajes, TheCacheKeepsFiveHundredTextsAndDropsTheOldest)
{
    QList<Mensaje> filas;
    // More rows than the cache holds, all in a group that is not preloaded, so that each one has
    // to pass through the cache.
    for (int i = 1; i <= 502; ++i)
        filas.append({"OTR", i, QStringLiteral("Texto %1").arg(i), QStringLiteral("Testua %1").arg(i)});
    const QString ruta = CrearBase(dir, filas);
    clsGestorMensajes men;
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 0));
    Cero();
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(men.strMensaje(QStringLiteral("OTR"), i, QStringLiteral("C")), QStringLiteral("Texto %1").arg(i));
    // Every first request costs one query, which leaves texts 1 to 500 in the cache, exactly full.
    EXPECT_EQ(Consultas(), 500);
    // A hit does not move a text: the first stays the oldest.
    EXPECT_EQ(men.strMensaje(QStringLiteral("OTR"), 1, QStringLiteral("C")), QStringLiteral("Texto 1"));
    EXPECT_EQ(Consultas(), 500);
    // The 501st text evicts the first one only.
    EXPECT_EQ(men.strMensaje(QStringLiteral("OTR"), 501, QStringLiteral("C")), QStringLiteral("Texto 501"));
    EXPECT_EQ(Consultas(), 501);
    // Texts 2 and 500 still answer without a query, so storing 501 dropped a single text. If the
    // hit on text 1 had renewed it, text 2 would have gone instead and the count would rise here.
    EXPECT_EQ(men.strMensaje(QStringLiteral("OTR"), 2, QStringLiteral("C")), QStringLiteral("Texto 2"));
    EXPECT_EQ(men.strMensaje(QStringLiteral("OTR"), 500, QStringLiteral("C")), QStringLiteral("Texto 500"));
    EXPECT_EQ(Consultas(), 501);
    // Text 1 has to be read again, which brings the count from 501 to 502.
    EXPECT_EQ(men.strMensaje(QStringLiteral("OTR"), 1, QStringLiteral("C")), QStringLiteral("Texto 1"));
    EXPECT_EQ(Consultas(), 502);
    // Starting again empties the cache.
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 0));
    Cero();
    // Text 501 was in the cache before the restart, so the one query that follows proves that it
    // was emptied.
    EXPECT_EQ(men.strMensaje(QStringLiteral("OTR"), 501, QStringLiteral("C")), QStringLiteral("Texto 501"));
    EXPECT_EQ(Consultas(), 1);
}

TEST_F(GestorMensajes, ExerciseVariable)
{
    const QString ruta = CrearBase(dir, Basicos());
    clsGestorMensajes men;
    // Without an exercise the marks stay as stored.
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 0));
    EXPECT_EQ(men.strMensaje(QStringLiteral("CON"), 6, QStringLiteral("C")), QStringLiteral("Ejercicio {$EJERCICIO$}"));
    // An exercise registers EJERCICIO; a later start with 0 keeps it.
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 2013));
    EXPECT_EQ(men.strMensaje(QStringLiteral("CON"), 6, QStringLiteral("C")), QStringLiteral("Ejercicio 2013"));
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 0));
    EXPECT_EQ(men.strMensaje(QStringLiteral("CON"), 6, QStringLiteral("E")), QStringLiteral("Ekitaldia 2013"));
    // Another exercise replaces it.
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 2012));
    // CLS is read directly, so this shows that the new value reaches texts outside the preloaded
    // group as well.
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 2, QStringLiteral("C")), QStringLiteral("Del 2012"));
}

TEST_F(GestorMensajes, RepeatedNumberInAPreloadedGroup)
{
    QList<Mensaje> filas = Basicos();
    // Same group and number as the first basic row, with other texts, so it is possible to see
    // which of the two is kept.
    filas.append({"CON", 5, "Otro cinco", "Beste bost"});
    const QString ruta = CrearBase(dir, filas);
    clsGestorMensajes men;
    MessageRecorder rec;
    // A single repeated row gives two boxes with the same title, and both must be expected.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Mensaje"))
        .Expect(QString(), vb::vbOK, QStringLiteral("Agregar Mensaje"));
    EXPECT_FALSE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("VAL"), 2013));
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Boxes()[0].style, vb::vbCritical);
    // The first texts stay; the local group was not loaded after the failed global one.
    rec.Clear();
    EXPECT_EQ(men.strMensaje(QStringLiteral("CON"), 5, QStringLiteral("E")), QStringLiteral("Bost"));
    Cero();
    EXPECT_EQ(men.strMensaje(QStringLiteral("VAL"), 1, QStringLiteral("C")), QStringLiteral("Valor"));
    // The one query shows that VAL was not in memory. The manager still answers by direct reading
    // although its start returned false.
    EXPECT_EQ(Consultas(), 1);
}

TEST_F(GestorMensajes, NullTexts)
{
    QList<Mensaje> filas = Basicos();
    // One Null in each language and on each path: CON 8 is met while loading the group, CLS 9 when
    // its text is asked for.
    filas.append({"CON", 8, QVariant(), "Zortzi"});
    filas.append({"CLS", 9, "Nueve", QVariant()});
    const QString ruta = CrearBase(dir, filas);
    clsGestorMensajes men;
    MessageRecorder rec;
    // The row is reported, the load goes on and fails.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Tabla"));
    // The result is false, yet the other rows of CON stay usable, as the next lookup of code 6
    // shows.
    EXPECT_FALSE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 2013));
    rec.VerifyAllShown();
    EXPECT_EQ(men.strMensaje(QStringLiteral("CON"), 6, QStringLiteral("C")), QStringLiteral("Ejercicio 2013"));
    // A Null read directly is reported and gives nothing; the Spanish text of the row is there.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Mensaje Inmediato"));
    // The failure belongs to the text asked for, not to the whole row, so the same code in Spanish
    // works afterwards.
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 9, QStringLiteral("E")), QString());
    rec.VerifyAllShown();
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 9, QStringLiteral("C")), QStringLiteral("Nueve"));
}

TEST_F(GestorMensajes, StartFailures)
{
    const QString ruta = CrearBase(dir, Basicos());
    {
        clsGestorMensajes men;
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Conectar Servidor de Mensajes"));
        EXPECT_FALSE(
            men.booInicializar(dir.file(QStringLiteral("no.mdb")), QStringLiteral("CON"), QStringLiteral("CON"), 2013));
    }
    {
        // A table that does not exist: the global load fails once and the local one is not tried.
        clsGestorMensajes men;
        // Set before booInicializar, because the start already reads the table by this name.
        men.strTabla = QStringLiteral("OTRA");
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Tabla"));
        EXPECT_FALSE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("VAL"), 2013));
    }
}

TEST_F(GestorMensajes, TableAndColumnNamesAreRead)
{
    const QString ruta = dir.file(QStringLiteral("otra.mdb"));
    {
        dao::DBEngine motor;
        dao::DatabasePtr db = motor.CreateDatabase(ruta);
        db->Execute(
            QStringLiteral("CREATE TABLE [TEXTOS] ([GRUPO] TEXT(20), [NUM] LONG, [ES] TEXT(50), [EU] TEXT(50))"));
        db->Execute(QStringLiteral("INSERT INTO [TEXTOS] VALUES ('CON', 1, 'Uno', 'Bat')"));
        db->Execute(QStringLiteral("INSERT INTO [TEXTOS] VALUES ('CLS', 2, 'Dos', 'Bi')"));
        db->Close();
    }
    clsGestorMensajes men(clsGestorMensajes::ComponenteDKDOC());
    // The five names must be in place before the start. The first lookup then checks them in the
    // preloaded load and the second in the direct read. Queries are not counted here, since the
    // trace looks for MENSAJES.
    men.strTabla = QStringLiteral("TEXTOS");
    men.strCampoObjeto = QStringLiteral("GRUPO");
    men.strCampoCodigo = QStringLiteral("NUM");
    men.strCampoCas = QStringLiteral("ES");
    men.strCampoEus = QStringLiteral("EU");
    ASSERT_TRUE(men.booInicializar(ruta, QStringLiteral("CON"), QStringLiteral("CON"), 2012));
    EXPECT_EQ(men.strMensaje(QStringLiteral("CON"), 1, QStringLiteral("E")), QStringLiteral("Bat"));
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 2, QStringLiteral("C")), QStringLiteral("Dos"));
}

TEST_F(GestorMensajes, ReloadingTheSecondGroup)
{
    clsGestorMensajes men;
    ASSERT_TRUE(IniciarBasicos(men, "CON", "VAL"));
    Cero();
    // Asking for the group already held succeeds without reading it again, after trimming and
    // ignoring case. A blank name is refused, also without a query.
    EXPECT_TRUE(men.booCargarTablaMensajes(QStringLiteral(" val ")));
    EXPECT_FALSE(men.booCargarTablaMensajes(QStringLiteral("  ")));
    EXPECT_EQ(Consultas(), 0);
    // A different group costs one query and takes the place of VAL; the group CON is not touched
    // by this test.
    EXPECT_TRUE(men.booCargarTablaMensajes(QStringLiteral("cls")));
    EXPECT_EQ(Consultas(), 1);
    EXPECT_EQ(men.strMensaje(QStringLiteral("CLS"), 1, QStringLiteral("E")), QStringLiteral("Klase bat"));
    EXPECT_EQ(Consultas(), 1);
    // VAL is no longer held: it is read directly.
    EXPECT_EQ(men.strMensaje(QStringLiteral("VAL"), 1, QStringLiteral("C")), QStringLiteral("Valor"));
    EXPECT_EQ(Consultas(), 2);
}

TEST(TablaMensajes, NumbersKeepTheirSignAndRepeatedOnesFail)
{
    // Numbers are padded with zeros to six digits, with the sign in front and outside the padding.
    // Longer numbers are not cut, so 1234567 keeps its seven digits. As a result 5 and -5 give
    // different strings and can live in the same table, which the next steps check.
    EXPECT_EQ(clsTablaMensajes::strNumero(5), QStringLiteral("000005"));
    EXPECT_EQ(clsTablaMensajes::strNumero(-5), QStringLiteral("-000005"));
    EXPECT_EQ(clsTablaMensajes::strNumero(1234567), QStringLiteral("1234567"));
    clsTablaMensajes tabla(clsGestorMensajes::ComponenteDKLIB());
    tabla.strNombre = QStringLiteral("CON");
    EXPECT_TRUE(tabla.booAgregarMensaje(5, QStringLiteral("Cinco"), QStringLiteral("Bost")));
    EXPECT_TRUE(tabla.booAgregarMensaje(-5, QStringLiteral("Menos cinco"), QStringLiteral("Minus bost")));
    EXPECT_EQ(tabla.strMensaje(-5, QStringLiteral("E")), QStringLiteral("Minus bost"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Mensaje"))
        .Expect(QString(), vb::vbOK, QStringLiteral("Agregar Mensaje"));
    // The repeated number is refused with two boxes and the text stored first remains.
    EXPECT_FALSE(tabla.booAgregarMensaje(5, QStringLiteral("Otro"), QStringLiteral("Beste")));
    rec.VerifyAllShown();
    EXPECT_EQ(tabla.strMensaje(5, QStringLiteral("C")), QStringLiteral("Cinco"));
    // Clears both the name and the texts: number 5, found just before, is now reported as missing.
    tabla.Inicializar();
    EXPECT_EQ(tabla.strNombre, QString());
    rec.Expect(QStringLiteral("No se encuentra el mensaje número '5':'E' en la tabla ''"));
    EXPECT_EQ(tabla.strMensaje(5, QStringLiteral("E")), QString());
}

// Needs the shipped databases in the program directory, so it uses no scratch base and no fixture.
// Besides returning true, both starts must show no box at all, which would reveal repeated numbers
// or Null texts in the group CON.
TEST(GestorMensajesBases, StartsOnTheShippedDatabases)
{
    const QString dir = testing_support::ProgramDir();
    MessageRecorder rec;
    clsGestorMensajes principal;
    EXPECT_TRUE(principal.booInicializar(dir + QStringLiteral("/REZIRE12.DOZ"), QStringLiteral("CON"),
                                         QStringLiteral("CON"), 2013));
    clsGestorMensajes documentos(clsGestorMensajes::ComponenteDKDOC());
    EXPECT_TRUE(documentos.booInicializar(dir + QStringLiteral("/_DA/DED12.MDB"), QStringLiteral("CON"),
                                          QStringLiteral("CON"), 2012));
    EXPECT_EQ(rec.Count(), 0);
}

// The code lists that start-up loads from the reference database into colListas.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QDir>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The names are in load order, which the tests rely on twice: list i of this array is item i + 1
// of colListas, and a load that stops early leaves a leading part of this array.
const QStringList kNombres{
    "SIGLAS",          "PROVINCIAS",         "MESES",  "PAISES",     "ERRORES", "PERIODOS", "PERIODOS_ORDEN",
    "PERIODOS_MESFIN", "PERIODOS_NOMENSUAL", "CLAVES", "MUNICIPIOS", "TIPO_DEC"};

// The tables of a small reference database, each as its statements; a test changes one before building.
struct TablasReferencia {
    // The code is stored in lower case with blanks around it, so that only a trimmed and
    // upper-cased reading gives CL and the key K_CL.
    QStringList siglas{"CREATE TABLE LISTA_SIGLAS (CODIGO TEXT, TXT_CAS TEXT, TXT_EUS TEXT)",
                       "INSERT INTO LISTA_SIGLAS VALUES (' cl ', 'CALLE', 'KALEA')"};
    QStringList provincias{
        "CREATE TABLE LISTA_PROVINCIAS (CODIGO TEXT, TXT_CAS TEXT, TXT_EUS TEXT)",
        "INSERT INTO LISTA_PROVINCIAS VALUES ('01', 'ÁLAVA', 'ARABA'), ('48', 'BIZKAIA', 'BIZKAIA')"};
    QStringList meses{"CREATE TABLE LISTA_MESES (CODIGO TEXT, TXT_CAS TEXT, TXT_EUS TEXT)",
                      "INSERT INTO LISTA_MESES VALUES ('01', 'ENERO', 'URTARRILA')"};
    // The rows are deliberately out of code order, so that the order of the loaded list cannot
    // come from the order of insertion.
    QStringList paises{"CREATE TABLE LISTA_PAISES (CODIGO TEXT, TXT_CAS TEXT, TXT_EUS TEXT)",
                       "INSERT INTO LISTA_PAISES VALUES ('SE', 'SUECIA', 'SUEDIA'), ('AT', 'AUSTRIA', 'AUSTRIA'), "
                       "('DE', 'ALEMANIA', 'ALEMANIA')"};
    // The placeholder stands at the end of one text and at the start of the other; both must be
    // replaced by the exercise given to booConectar.
    QStringList errores{"CREATE TABLE LISTA_ERRORES (CODIGO TEXT, TXT_CAS TEXT, TXT_EUS TEXT)",
                        "INSERT INTO LISTA_ERRORES VALUES ('7', 'Ejercicio distinto de {$EJERCICIO$}.', "
                        "'{$EJERCICIO$} ez den ekitaldia.')"};
    // This one table feeds PERIODOS, PERIODOS_ORDEN and PERIODOS_MESFIN. Its rows are inserted
    // with ORDEN 3, 1, 2, so a list that kept the insertion order would start with 2T instead of
    // 0A.
    QStringList periodos{"CREATE TABLE LISTA_PERIODOS (VALOR TEXT, TXT_CAS TEXT, TXT_EUS TEXT, ORDEN INTEGER, "
                         "MESINI INTEGER, MESFIN INTEGER)",
                         "INSERT INTO LISTA_PERIODOS VALUES ('2T', 'SEGUNDO', 'BIGARREN', 3, 4, 6), "
                         "('0A', 'ANUAL', 'URTEKOA', 1, 1, 12), ('1T', 'PRIMERO', 'LEHEN', 2, 1, 3)"};
    QStringList nomensual{"CREATE TABLE LISTA_PERIODOS_NOMENSUAL (VALOR TEXT, TXT_CAS TEXT, TXT_EUS TEXT, "
                          "ORDEN INTEGER)",
                          "INSERT INTO LISTA_PERIODOS_NOMENSUAL VALUES ('1T', 'PRIMERO', 'LEHEN', 2), "
                          "('0A', 'ANUAL', 'URTEKOA', 1)"};
    QStringList claves{"CREATE TABLE LISTA_CLAVES (CODIGO TEXT, TXT_CAS TEXT, TXT_EUS TEXT)",
                       "INSERT INTO LISTA_CLAVES VALUES ('E', 'ENTREGAS', 'EMATEAK')"};
    // Counters 12 and 3 share the code 020, so a list keyed by code would clash; the counter is
    // what tells them apart.
    QStringList municipios{"CREATE TABLE LISTA_MUNICIPIOS (CONTADOR INTEGER, CODIGO_MUNICIPIO TEXT, TXT_CAS TEXT, "
                           "TXT_EUS TEXT)",
                           "INSERT INTO LISTA_MUNICIPIOS VALUES (12, '020', 'BILBAO', 'BILBO'), "
                           "(3, '020', 'BILBAO (BARRIO)', 'BILBO (AUZOA)'), (7, '001', 'ABADIÑO', 'ABADIÑO')"};
    // The columns of this table have their own names, yet the loaded entries offer the same
    // DES_CAS and DES_EUS fields as the other lists.
    QStringList tipoDec{"CREATE TABLE LISTA_TIPO_DEC (TIPO TEXT, DESC_C TEXT, DESC_E TEXT)",
                        "INSERT INTO LISTA_TIPO_DEC VALUES ('N', 'NORMAL', 'ARRUNTA')"};

    QStringList Todas() const
    {
        // Within each table the CREATE statement comes before its INSERT, so the joined list can
        // be run from first to last.
        return siglas + provincias + meses + paises + errores + periodos + nomensual + claves + municipios + tipoDec;
    }
};

class Listas : public ::testing::Test {
protected:
    // The globals are shared by the whole process, so they are emptied before and after each test.
    // The assignment replaces the contents and not the object, which keeps the reference g valid.
    void SetUp() override { VarGlobal::Instance() = VarGlobal::Globals{}; }
    void TearDown() override { VarGlobal::Instance() = VarGlobal::Globals{}; }

    // Connects objBDLectura to the database read-only for exercise 2013 and creates colListas empty.
    void Conectar(const QString& ruta)
    {
        g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDLectura->booConectar(ruta, false, true, 2013));
        g.colListas = vb::Collection::New();
    }
    void Conectar(const TablasReferencia& tablas)
    {
        Conectar(testing_support::CreateScratchDatabase(dir, QStringLiteral("REF.DOZ"), tablas.Todas()));
    }

    // Looks the list up by its name, which is its key in colListas; the entries inside a list have
    // keys of their own, made of K_ and a code, an order number or a counter.
    vb::CollectionPtr Lista(const char* nombre) { return g.colListas->ItemCollection(QString::fromUtf8(nombre)); }
    static QString Texto(const vb::CollectionPtr& lista, const QString& clave, const char* campo)
    {
        return lista->ItemCollection(clave)->ItemText(QString::fromUtf8(campo));
    }
    // The values of one field of the entries, in list order.
    static QStringList Campo(const vb::CollectionPtr& lista, const char* campo)
    {
        QStringList valores;
        for (const QVariant& v : *lista)
            valores << vb::ToCollection(v)->ItemText(QString::fromUtf8(campo));
        return valores;
    }
    QStringList NombresCargados()
    {
        // The result follows the order of kNombres whatever the order in colListas, so it tells
        // which lists are present and not where they stand.
        QStringList nombres;
        for (const QString& n : kNombres)
            if (g.colListas->Contains(n))
                nombres << n;
        return nombres;
    }

    ScratchDir dir;
    VarGlobal::Globals& g = VarGlobal::Instance();
};

TEST_F(Listas, ShippedReferenceDatabaseGivesTheTwelveListsInTheirOrder)
{
    Conectar(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")));
    MessageRecorder rec;
    ASSERT_TRUE(DEKOR_MAIN::booCargarListas());
    EXPECT_EQ(rec.Count(), 0);
    ASSERT_EQ(g.colListas->Count(), 12);
    // Fetching by position and by name must give the same object, which checks the order of the
    // lists. Positions in the collection start at 1, hence i + 1.
    for (int i = 0; i < kNombres.size(); ++i)
        EXPECT_EQ(g.colListas->ItemCollection(i + 1).get(), Lista(kNombres[i].toUtf8().constData()).get())
            << kNombres[i].toStdString();
    EXPECT_EQ(Texto(Lista("PROVINCIAS"), QStringLiteral("K_1"), "CODIGO"), QStringLiteral("1"));
    EXPECT_EQ(Texto(Lista("PROVINCIAS"), QStringLiteral("K_1"), "DES_CAS"), QStringLiteral("ÁLAVA"));
    // Countries as the storage interface's DISTINCT reads them (in code order), periods by their order.
    const QString ref = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
    QStringList paises = testing_support::ReadRows(ref, QStringLiteral("SELECT CODIGO FROM LISTA_PAISES"));
    // The direct query has no ORDER BY, so its rows are sorted here to match the order in which
    // the loaded list holds them.
    paises.sort();
    EXPECT_EQ(Campo(Lista("PAISES"), "CODIGO"), paises);
    EXPECT_EQ(Campo(Lista("PERIODOS"), "CODIGO"),
              testing_support::ReadRows(ref, QStringLiteral("SELECT VALOR FROM LISTA_PERIODOS ORDER BY ORDEN")));
}

TEST_F(Listas, EntriesTakeTheirCodesKeysOrderAndTexts)
{
    Conectar(TablasReferencia{});
    MessageRecorder rec;
    ASSERT_TRUE(DEKOR_MAIN::booCargarListas());
    EXPECT_EQ(NombresCargados(), kNombres);

    // Codes trimmed and upper-cased; numeric codes lose their leading zeros.
    EXPECT_EQ(Texto(Lista("SIGLAS"), QStringLiteral("K_CL"), "CODIGO"), QStringLiteral("CL"));
    EXPECT_EQ(Texto(Lista("PROVINCIAS"), QStringLiteral("K_1"), "CODIGO"), QStringLiteral("1"));
    // Unlike the province code '01', which becomes 1, the month code keeps its leading zero, in
    // its key as well.
    EXPECT_EQ(Texto(Lista("MESES"), QStringLiteral("K_01"), "CODIGO"), QStringLiteral("01"));
    // The text variable of the exercise.
    EXPECT_EQ(Texto(Lista("ERRORES"), QStringLiteral("K_7"), "DES_CAS"), QStringLiteral("Ejercicio distinto de 2013."));
    EXPECT_EQ(Texto(Lista("ERRORES"), QStringLiteral("K_7"), "DES_EUS"), QStringLiteral("2013 ez den ekitaldia."));
    // Where no order is asked, the rows come as the storage interface's DISTINCT reads them: sorted.
    EXPECT_EQ(Campo(Lista("PAISES"), "CODIGO"), (QStringList{"AT", "DE", "SE"}));
    // Periods keyed and sorted by their order; the same table by order number and by code.
    EXPECT_EQ(Campo(Lista("PERIODOS"), "CODIGO"), (QStringList{"0A", "1T", "2T"}));
    // Order number 3 belongs to 2T, the first row inserted, so the key comes from ORDEN and not
    // from the row's position in the table.
    EXPECT_EQ(Texto(Lista("PERIODOS"), QStringLiteral("K_3"), "CODIGO"), QStringLiteral("2T"));
    // Here the order number is the CODIGO as well as the key, whereas in PERIODOS the CODIGO is
    // the period's own code.
    EXPECT_EQ(Texto(Lista("PERIODOS_ORDEN"), QStringLiteral("K_2"), "DES_CAS"), QStringLiteral("PRIMERO"));
    EXPECT_EQ(Campo(Lista("PERIODOS_ORDEN"), "CODIGO"), (QStringList{"1", "2", "3"}));
    // The two text fields carry months instead of texts: DES_CAS takes MESINI and DES_EUS takes
    // MESFIN, so the second quarter gives 4 and 6.
    EXPECT_EQ(Texto(Lista("PERIODOS_MESFIN"), QStringLiteral("K_2T"), "DES_CAS"), QStringLiteral("4"));
    EXPECT_EQ(Texto(Lista("PERIODOS_MESFIN"), QStringLiteral("K_2T"), "DES_EUS"), QStringLiteral("6"));
    EXPECT_EQ(Campo(Lista("PERIODOS_NOMENSUAL"), "CODIGO"), (QStringList{"0A", "1T"}));
    EXPECT_EQ(Texto(Lista("PERIODOS_NOMENSUAL"), QStringLiteral("K_2"), "CODIGO"), QStringLiteral("1T"));
    // Municipalities keyed by counter, sorted by it: two of one code both stay.
    const vb::CollectionPtr municipios = Lista("MUNICIPIOS");
    // The counters sort as numbers, 3, 7, 12, which gives the codes 20, 1, 20. Sorted as text they
    // would run 12, 3, 7 and give 20, 20, 1.
    EXPECT_EQ(Campo(municipios, "CODIGO"), (QStringList{"20", "1", "20"}));
    EXPECT_EQ(Texto(municipios, QStringLiteral("K_3"), "DES_CAS"), QStringLiteral("BILBAO (BARRIO)"));
    EXPECT_EQ(Texto(municipios, QStringLiteral("K_12"), "DES_CAS"), QStringLiteral("BILBAO"));
    EXPECT_EQ(Texto(Lista("TIPO_DEC"), QStringLiteral("K_N"), "DES_EUS"), QStringLiteral("ARRUNTA"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Listas, AnEmptyTableGivesAnEmptyList)
{
    TablasReferencia tablas;
    // Drops the INSERT and keeps the CREATE, so the table exists without rows. That is a valid
    // list, unlike a missing table, which stops the load.
    tablas.claves.removeLast();
    Conectar(tablas);
    ASSERT_TRUE(DEKOR_MAIN::booCargarListas());
    EXPECT_EQ(Lista("CLAVES")->Count(), 0);
    EXPECT_EQ(NombresCargados(), kNombres);
}

TEST_F(Listas, AListThatCannotBeBuiltStopsTheLoad)
{
    struct Caso {
        const char* que;
        std::function<void(TablasReferencia&)> cambiar;
        const char* caja; // part of the box of the storage interface: its title or its text
        // The lists expected in colListas after the failure: those completed before the faulty
        // one, which is itself left out.
        QStringList cargadas;
    };
    // PAISES is the fourth list, so a failure there leaves the first three.
    const QStringList hastaPaises{"SIGLAS", "PROVINCIAS", "MESES"};
    // CLAVES is the tenth list, so nine remain; MUNICIPIOS and TIPO_DEC come after it and are not
    // loaded, although their tables are sound.
    const QStringList hastaClaves{"SIGLAS",         "PROVINCIAS",      "MESES",
                                  "PAISES",         "ERRORES",         "PERIODOS",
                                  "PERIODOS_ORDEN", "PERIODOS_MESFIN", "PERIODOS_NOMENSUAL"};
    // The duplicate country has other texts than the first AT row, so DISTINCT keeps both rows and
    // they meet at the same key. An identical row would be merged and cause no failure.
    const std::vector<Caso> casos{
        {"a duplicate country code",
         [](TablasReferencia& t) { t.paises << "INSERT INTO LISTA_PAISES VALUES ('AT', 'OTRA', 'BESTE')"; },
         "Crear Lista", hastaPaises},
        {"a missing table", [](TablasReferencia& t) { t.claves.clear(); }, "LISTA_CLAVES", hastaClaves},
        {"a missing column",
         [](TablasReferencia& t) { t.claves = QStringList{"CREATE TABLE LISTA_CLAVES (CODIGO TEXT, TXT_CAS TEXT)"}; },
         "TXT_EUS", hastaClaves},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case has its own folder, so the same file name can be used again without finding
        // the tables of the previous case.
        ScratchDir otro;
        TablasReferencia tablas;
        c.cambiar(tablas);
        g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDLectura->booConectar(
            testing_support::CreateScratchDatabase(otro, QStringLiteral("REF.DOZ"), tablas.Todas()), false, true,
            2013));
        // A new collection for each case, so that lists loaded by the previous one are not
        // counted.
        g.colListas = vb::Collection::New();
        MessageRecorder rec;
        // The number of boxes is left open: at least one is required, and only the first is
        // examined.
        rec.AllowAny();
        EXPECT_FALSE(DEKOR_MAIN::booCargarListas());
        EXPECT_EQ(NombresCargados(), c.cargadas);
        // Has to stop the test when there is no box, because first() below needs a list that is
        // not empty.
        ASSERT_GE(rec.Count(), 1);
        const testing_support::RecordedBox& caja = rec.Boxes().first();
        EXPECT_TRUE(caja.title == QString::fromUtf8(c.caja) || caja.text.contains(QString::fromUtf8(c.caja)))
            << caja.title.toStdString() << ": " << caja.text.toStdString();
        // Lets go of the database before the folder that holds its file goes out of scope at the
        // end of the pass.
        g.objBDLectura.reset();
    }
}

TEST_F(Listas, WithoutTheReferenceDatabaseNothingIsLoaded)
{
    // SetUp has left objBDLectura null. The collection is created all the same, so that the
    // failure comes from the absent database and the count below can be read.
    g.colListas = vb::Collection::New();
    MessageRecorder rec;
    EXPECT_FALSE(DEKOR_MAIN::booCargarListas());
    EXPECT_EQ(g.colListas->Count(), 0);
}

} // namespace

// The manager: its configuration, the list query and the loaded rows, the personal configuration and
// the end of its life.
#include "GestorFixture.h"

#include "DKLIB_DEZI/Formularios/PresentationApplication.h"
#include "support/ErrorNumber.h"
#include "support/FileSizeLimit.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using dezi_test::GestorFixture;
using DKLIB_DEZI_Formularios::clsGesPresentacion;

namespace {

// Gives the file's raw bytes, so two snapshots can be compared exactly. A file that cannot be
// opened gives a marker text, which keeps a missing file distinct from an empty one.
QByteArray Bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The names come out in the order of the collection, so a comparison with the result checks the
// order of the columns as well as which ones are there.
QStringList Nombres(const vb::Collection& c)
{
    QStringList n;
    for (const QVariant& item : c)
        n << DKLIB_DEZI::clsCampoConsulta::De(item)->strNombre;
    return n;
}

// Holds the two counts and the ordering columns. Each column's name and filter stand in a section
// of their own, "PRESENTACION - Campo n", with n counted from 1.
const QString kSeccion = QStringLiteral("Gestion de Presentaciones - PRESENTACION");

} // namespace

using Gestor = GestorFixture;

TEST_F(Gestor, TheShippedConfigurationListsTheDeclarationsWithTheirCounts)
{
    // Nothing is stored in the personal file at this point, so the five ordering columns come from
    // the configuration alone.
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    EXPECT_EQ(g->colCampos->Count(), 13);
    EXPECT_EQ(g->colCombos->Count(), 2);
    EXPECT_EQ(Nombres(*g->colOrden), (QStringList{"NOMBRE", "NIF", "EJERCICIO", "PER_COD", "SECUENCIA"}));
    EXPECT_EQ(g->strListaOrdenacion(),
              "Nombre del declarante, NIF del declarante, Ejercicio, Código de periodo, Secuencia");
    ASSERT_TRUE(g->booCargarDeclaraciones());
    // Each row is flattened to one string, its fields joined by "|". The name orders first, so the
    // two rows of 11111111H stand together, and the year then puts 2012 before 2013.
    EXPECT_EQ(Filas(*g, {"NIF", "EJERCICIO", "PER_COD", "PERIODO_CAS", "NUM_OPER", "NUM_RECT", "DES_CAS", "DES_EUS"}),
              (QStringList{"11111111H|2012|4T|CUARTO TRIMESTRE|0|0|CUARTO TRIMESTRE|LAUGARREN HIRUHILEKOA",
                           "11111111H|2013|1T|PRIMER TRIMESTRE|2|3|PRIMER TRIMESTRE|LEHEN HIRUHILEKOA",
                           "22222222J|2013|1T|PRIMER TRIMESTRE|0|0|PRIMER TRIMESTRE|LEHEN HIRUHILEKOA",
                           "33333333P|2013|02|FEBRERO|0|0|FEBRERO|OTSAILA"}));
    // The Basque list reads the Basque fields under their own keys.
    g->strIdioma = QStringLiteral("E");
    // The language is set before this second load because the load is what builds the rows;
    // PERIODO_EUS is then read from the new first row.
    ASSERT_TRUE(g->booCargarDeclaraciones());
    EXPECT_EQ(Filas(*g, {"PERIODO_EUS"}).first(), "LAUGARREN HIRUHILEKOA");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Gestor, TheListQueryOfColumnsFilterAndOrder)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(
        Configuracion({{"A", "NUM", "5", "I", "S"}, {"B", "STR", "5", "I", "S"}, {"C", "NUM", "5", "I", "N"}})));
    // An empty order collection makes the query end without an ORDER BY, so each part of the query
    // can be checked as it is added.
    g->colOrden->Clear();
    EXPECT_EQ(g->strSQL_SELECT(), "SELECT A,B,C FROM LST06");
    g->Campo("B")->strValorSeleccion = QStringLiteral("X");
    // B is configured as STR, so its value is quoted. Columns with no selection value add no
    // condition, and without any condition there is no WHERE.
    EXPECT_EQ(g->strSQL_SELECT(), "SELECT A,B,C FROM LST06 WHERE B='X'");
    g->colOrden->Add(vb::ToVariant(vb::ObjectPtr(g->Campo("C"))), QStringLiteral("C"));
    g->colOrden->Add(vb::ToVariant(vb::ObjectPtr(g->Campo("A"))), QStringLiteral("A"));
    // The ORDER BY follows the sequence in which columns were added to colOrden, not their places
    // in the configuration: C was added first and so comes before A.
    EXPECT_EQ(g->strSQL_SELECT(), "SELECT A,B,C FROM LST06 WHERE B='X' ORDER BY C,A");
    // The hidden column's filter is in the query too.
    g->Campo("C")->strValorSeleccion = QStringLiteral(" 7 ");
    // The blanks around 7 are trimmed and, as C is NUM, the value stands without quotes.
    // Conditions are joined with AND.
    EXPECT_EQ(g->strSQL_SELECT(), "SELECT A,B,C FROM LST06 WHERE B='X' AND C=7 ORDER BY C,A");
    // The list meant for display uses the columns' descriptions, where the query uses their names.
    EXPECT_EQ(g->strListaOrdenacion(), "Desc C, Desc A");
}

TEST_F(Gestor, FilterValuesAreBoundAndNeverChangeTheQuery)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    struct Caso {
        const char* campo;
        const char* valor;
        QStringList nifs;
    };
    // The expected NIFs are in list order. "2013 OR 1=1" and "' OR ''='" find nothing because the
    // whole text is taken as one value; the apostrophe of O'BRIEN needs no escaping by the caller;
    // " 2013 " is trimmed; "1t" finds the periods stored as 1T.
    const Caso casos[] = {
        {"EJERCICIO", "2012", {"11111111H"}},
        {"EJERCICIO", " 2013 ", {"11111111H", "22222222J", "33333333P"}},
        {"EJERCICIO", "2013 OR 1=1", {}},
        {"NOMBRE", "O'BRIEN LTD", {"33333333P"}},
        {"NOMBRE", "' OR ''='", {}},
        {"PER_COD", "1t", {"11111111H", "22222222J"}},
        {"SECUENCIA", "1", {"11111111H", "11111111H", "22222222J", "33333333P"}},
    };
    for (const Caso& c : casos) {
        // One manager serves all the cases and its filters are combined with AND, so the previous
        // case's value must go first. The last case's filter, SECUENCIA = 1, stays set after the
        // loop, and the check of the query text below depends on it.
        for (const QVariant& item : *g->colCampos)
            DKLIB_DEZI::clsCampoConsulta::De(item)->strValorSeleccion.clear();
        g->Campo(QString::fromUtf8(c.campo))->strValorSeleccion = QString::fromUtf8(c.valor);
        // A filter that matches nothing is still a successful load: the answer is true and the
        // list is empty.
        EXPECT_TRUE(g->booCargarDeclaraciones()) << c.valor;
        EXPECT_EQ(Filas(*g, {"NIF"}), c.nifs) << c.valor;
    }
    // The query text keeps the values as literals, for whoever shows it.
    EXPECT_TRUE(g->strSQL_SELECT().contains(QStringLiteral(" WHERE SECUENCIA=1 ")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Gestor, AnInjectedFilterInThePersonalFileLoadsNothing)
{
    // The personal file is filled before the configuration is loaded, since that load is what
    // restores the filters. The stored column is found by its name: EJERCICIO is put under Campo 1
    // here whatever its real position is.
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Numero Campos", "1"));
    ASSERT_TRUE(win::WriteProfileString(ini, "PRESENTACION - Campo 1", "Nombre", "EJERCICIO"));
    ASSERT_TRUE(win::WriteProfileString(ini, "PRESENTACION - Campo 1", "Valor Seleccion", "2013 OR 1=1"));
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    // The stored text is restored unchanged. It is harmless to the query because the load binds it
    // as a value, and no year equals that text.
    EXPECT_EQ(g->Campo("EJERCICIO")->strValorSeleccion, "2013 OR 1=1");
    EXPECT_TRUE(g->booCargarDeclaraciones());
    EXPECT_EQ(g->colDeclaraciones->Count(), 0);
}

TEST_F(Gestor, AmountColumnsShowTheirScreenText)
{
    // Both text columns hold the same '1234.5', so a difference between them in the loaded row can
    // only come from how they are configured.
    const QString trabajo = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("TRABAJO.MDB"),
        {QStringLiteral("CREATE TABLE [T] ([K] LONG PRIMARY KEY, [IMP] TEXT(20), [OTRO] TEXT(20))"),
         QStringLiteral("INSERT INTO [T] VALUES (1, '1234.5', '1234.5')")});
    auto g = Nuevo();
    g->strBD = trabajo;
    g->strConsulta = QStringLiteral("T");
    // The last value given for IMPORTE, IMP, is the database field it reads. K and OTRO give none,
    // and their fields carry the column's own name.
    ASSERT_TRUE(g->booCargarConfiguracion(Configuracion(
        {{"K", "NUM", "5"}, {"IMPORTE", "NUM", "12", "D", "S", "", " importe ", "IMP"}, {"OTRO", "STR", "5"}})));
    ASSERT_TRUE(g->booCargarDeclaraciones());
    const vb::CollectionPtr fila = g->colDeclaraciones->ItemCollection(1);
    // The row is keyed by the database field, IMP, and not by the column name IMPORTE. The stored
    // 1234.5 becomes 1.234,50, with a point for thousands, a decimal comma and two decimals.
    EXPECT_EQ(fila->ItemText("IMP"), "1.234,50");
    // Positions in the row count from 1 and follow the columns of the configuration, so K is 1 and
    // IMP is 2.
    EXPECT_EQ(fila->KeyAt(2), "IMP");
    EXPECT_EQ(fila->ItemText("OTRO"), "1234.5");
}

TEST_F(Gestor, InitialOrderFromThePlacesOfTheColumns)
{
    struct Caso {
        QList<QStringList> campos;
        QStringList orden;
    };
    // The sixth value of a column is its place in the order. Places 3, 0 and 2 give C, A: zero
    // leaves a column out and the missing place 1 does no harm. When A and B both claim place 1,
    // the first keeps it. In the last case 4 is above the three columns there are and -1 is
    // negative, so neither orders anything.
    const Caso casos[] = {
        {{{"A", "STR", "1", "I", "S", "3"}, {"B", "STR", "1", "I", "S", "0"}, {"C", "STR", "1", "I", "S", "2"}},
         {"C", "A"}},
        {{{"A", "STR", "1", "I", "S", "1"}, {"B", "STR", "1", "I", "S", "1"}, {"C", "STR", "1", "I", "S", "0"}}, {"A"}},
        {{{"A", "STR", "1", "I", "S", "4"}, {"B", "STR", "1", "I", "S", "-1"}, {"C", "STR", "1", "I", "N", "0"}}, {}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        testing_support::ScratchDir propio;
        auto g = Nuevo();
        // Each case gets a personal file of its own. An order stored there takes precedence over
        // the configured places, so a shared file could let one case decide the result of the
        // next.
        g->strFicConfiguracion = propio.file("P.INI");
        const QString config = Configuracion(c.campos);
        ASSERT_TRUE(g->booCargarConfiguracion(config)) << n;
        EXPECT_EQ(Nombres(*g->colOrden), c.orden) << n;
        // The manager goes first, while its configuration and its personal file still exist; the
        // scratch folder outlives it because it was declared earlier.
        g.reset();
        QFile::remove(config);
        ++n;
    }
}

TEST_F(Gestor, OrderAndFiltersComeBackInANewManager)
{
    {
        auto g = Nuevo();
        ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
        // The five ordering columns of the configuration are replaced by two in another sequence,
        // so that a restored order cannot be confused with the configured one.
        g->colOrden->Clear();
        for (const char* c : {"EJERCICIO", "NIF"})
            g->colOrden->Add(vb::ToVariant(vb::ObjectPtr(g->Campo(c))), QString::fromUtf8(c));
        g->Campo("PER_COD")->strValorSeleccion = QStringLiteral("1T");
        g->Cerrar();
    }
    // All 13 columns are stored, including those with an empty filter, whereas the order stores
    // just the columns it holds.
    EXPECT_EQ(Ini(kSeccion, "Numero Campos"), "13");
    EXPECT_EQ(Ini(kSeccion, "Numero Campos Ordenacion"), "2");
    EXPECT_EQ(Ini(kSeccion, "Campo Ordenacion 1"), "EJERCICIO");
    EXPECT_EQ(Ini(kSeccion, "Campo Ordenacion 2"), "NIF");
    // PER_COD is the eighth column of the configuration, and its section number follows from that
    // position.
    EXPECT_EQ(Ini("PRESENTACION - Campo 8", "Nombre"), "PER_COD");
    EXPECT_EQ(Ini("PRESENTACION - Campo 8", "Valor Seleccion"), "1T");
    EXPECT_EQ(Ini("PRESENTACION - Campo 1", "Valor Seleccion"), "");

    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    // The stored order replaces the configured one entirely; it is not added to it.
    EXPECT_EQ(Nombres(*g->colOrden), (QStringList{"EJERCICIO", "NIF"}));
    EXPECT_EQ(g->Campo("PER_COD")->strValorSeleccion, "1T");
    ASSERT_TRUE(g->booCargarDeclaraciones());
    // Both rows with period 1T are of 2013, so the first ordering column ties and the NIF decides.
    EXPECT_EQ(Filas(*g, {"NIF"}), (QStringList{"11111111H", "22222222J"}));
}

TEST_F(Gestor, AnUnknownStoredColumnIsReportedAndTheFiltersAreNotRestored)
{
    // The unknown column stands between two known ones, which shows where the restoring stops:
    // NIF, read before it, is kept and EJERCICIO, after it, is not reached.
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Numero Campos Ordenacion", "3"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Campo Ordenacion 1", "NIF"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Campo Ordenacion 2", "BORRADA"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Campo Ordenacion 3", "EJERCICIO"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Numero Campos", "1"));
    ASSERT_TRUE(win::WriteProfileString(ini, "PRESENTACION - Campo 1", "Nombre", "PER_COD"));
    ASSERT_TRUE(win::WriteProfileString(ini, "PRESENTACION - Campo 1", "Valor Seleccion", "1T"));
    // Expected messages are registered before the call that raises them, with the answer to give
    // and the window title.
    rec.Expect("", vb::vbOK, QStringLiteral("Cargar Configuracion Personal"));
    auto g = Nuevo();
    // A fault in the personal settings is reported but does not fail the load: the manager stays
    // usable with what was restored until then.
    EXPECT_TRUE(g->booCargarConfiguracion(Referencia()));
    EXPECT_EQ(Nombres(*g->colOrden), QStringList{"NIF"});
    // The filters are restored after the order, so the stop at BORRADA leaves this one empty
    // although its own entry is valid.
    EXPECT_EQ(g->Campo("PER_COD")->strValorSeleccion, "");
}

TEST_F(Gestor, CloseAfterAFailedLoadLeavesThePersonalFileAsItWas)
{
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Numero Campos Ordenacion", "1"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Campo Ordenacion 1", "NIF"));
    // The snapshot is taken after the stored order is written. The failed load leaves the
    // collections empty, and saving them would replace that order with nothing.
    const QByteArray antes = Bytes(ini);
    rec.Expect("", vb::vbOK, QStringLiteral("Cargar Configuracion Gestor de Presentacion"));
    for (const char* codigo : {"M_TELVIRA_PREGUNTA", "M_TELVIRA_CHECK", "M_TELVIRA_AVISO"})
        rec.Expect(QString::fromUtf8(codigo));
    auto g = Nuevo();
    EXPECT_FALSE(g->booCargarConfiguracion(dir.file("NO_EXISTE.DOZ")));
    EXPECT_EQ(g->colCampos->Count(), 0);
    ASSERT_TRUE(g->dtbW); // the work database is opened all the same
    g->Cerrar();
    EXPECT_FALSE(g->dtbW);
    EXPECT_EQ(Bytes(ini), antes);
    g.reset();
    // Compared again after destruction, because the end of the object's life is a second occasion
    // on which it could save.
    EXPECT_EQ(Bytes(ini), antes);
}

TEST_F(Gestor, ClosingTwiceSavesOnceAndAManagerWithoutConfigurationSavesNothing)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    // Cerrar drops the manager's own reference to the database, so the test keeps one to see that
    // the database was really closed and not just released.
    const dao::DatabasePtr trabajo = g->dtbW;
    g->Cerrar();
    EXPECT_FALSE(trabajo->IsOpen());
    ASSERT_TRUE(QFile::exists(ini));
    // With the file gone, a second save, by the repeated Cerrar or by the destructor, would show
    // by creating it again.
    QFile::remove(ini);
    g->Cerrar();
    g.reset();
    EXPECT_FALSE(QFile::exists(ini));

    auto sinConfiguracion = Nuevo();
    sinConfiguracion.reset();
    EXPECT_FALSE(QFile::exists(ini));
}

// The settings of a save reach the file in one rename of a new file over it, the lines of other
// sections byte for byte; a save whose write fails (a full disk) leaves the old file byte for byte,
// and the next manager reads the old settings without a complaint.
TEST_F(Gestor, ASaveWritesTheSettingsFileOnceOrNotAtAll)
{
    // This section belongs to no setting of the manager and is written first, so it stands at the
    // head of the file and can be compared as a prefix after the save.
    ASSERT_TRUE(win::WriteProfileString(ini, "Otra", "Clave", "valor"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Numero Campos Ordenacion", "1"));
    ASSERT_TRUE(win::WriteProfileString(ini, kSeccion, "Campo Ordenacion 1", "NIF"));
    // Mode 0640 is set on purpose: a new file renamed over this one has modes of its own, so the
    // save must carry the old ones across. They are checked below.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QByteArray antes = Bytes(ini);
    {
        auto g = Nuevo();
        ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
        g->Campo("PER_COD")->strValorSeleccion = QStringLiteral("1T");
        // Every entry the save makes in the folder, by name.
        const int vigia = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(vigia, 0);
        // The watch starts after the load and just before Cerrar, so the events seen are those of
        // the save. Only renames into the folder are collected: writing the file in place would
        // leave the list empty, and a rename per key would list the name several times.
        ASSERT_GE(::inotify_add_watch(vigia, QFile::encodeName(dir.path()).constData(), IN_MOVED_TO | IN_CREATE), 0);
        g->Cerrar();
        QStringList entradas;
        alignas(inotify_event) char buffer[8192];
        // The descriptor is non-blocking, so once the queue is empty the read returns -1 and the
        // loop ends. A blocking read would wait forever here.
        for (ssize_t n; (n = ::read(vigia, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && (e->mask & IN_MOVED_TO))
                    entradas << QString::fromUtf8(e->name);
                // Records vary in length: a fixed header and then e->len bytes of name, padding
                // included. Stepping by the header alone would land inside the name.
                p += sizeof(inotify_event) + e->len;
            }
        ::close(vigia);
        EXPECT_EQ(entradas, QStringList{"DEKOR_2012.INI"});
    }
    // The prefix runs up to the line break before the second section header, which is the whole
    // "Otra" section with its line end.
    EXPECT_TRUE(Bytes(ini).startsWith(antes.left(antes.indexOf("\n[") + 1)));
    EXPECT_EQ(Ini("Otra", "Clave"), "valor");
    EXPECT_EQ(Ini(kSeccion, "Numero Campos"), "13");
    EXPECT_EQ(Ini("PRESENTACION - Campo 8", "Valor Seleccion"), "1T");
    struct stat estado {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 0777, 0640u);

    // A save that the disk cannot take whole: the first column's filter shorter, the period's longer,
    // the whole past the room left. Key by key the first would be saved without the second.
    const QString primera = Ini("PRESENTACION - Campo 1", "Nombre");
    // Ten characters are stored here so that clearing them makes room. The period's filter grows
    // from 2 to 17 characters, so the new file would be 15 - 10 = 5 bytes longer than the old one,
    // past the 2 bytes allowed below, while the shortened first filter alone would fit.
    ASSERT_TRUE(win::WriteProfileString(ini, "PRESENTACION - Campo 1", "Valor Seleccion", "ABCDEFGHIJ"));
    const QByteArray viejo = Bytes(ini);
    {
        auto g = Nuevo();
        ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
        g->Campo(primera)->strValorSeleccion.clear();
        g->Campo("PER_COD")->strValorSeleccion = QStringLiteral("1T-1T-1T-1T-1T-1T");
        rec.Expect("", vb::vbOK, QStringLiteral("Guardar Configuracion Personal"));
        // Declared after the manager, the limit is lifted before the manager is destroyed. The
        // unchanged file therefore also shows that the destructor does not try the failed save
        // again.
        testing_support::FileSizeLimit disco(rlim_t(viejo.size() + 2));
        g->Cerrar();
    }
    EXPECT_EQ(Bytes(ini), viejo);
    // The temporary file must not stay behind after a failure. Its name starts with a dot, so it
    // is listed only with QDir::Hidden.
    EXPECT_EQ(QDir(dir.path()).entryList({".dekor-*"}, QDir::Files | QDir::Hidden), QStringList());
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    EXPECT_EQ(g->Campo(primera)->strValorSeleccion, "ABCDEFGHIJ");
    EXPECT_EQ(g->Campo("PER_COD")->strValorSeleccion, "1T");
}

TEST_F(Gestor, AWorkDatabaseThatDoesNotOpenFailsTheLoadAndLeavesTheCombosEmpty)
{
    rec.Expect("", vb::vbOK, QStringLiteral("Cargar Configuracion Gestor de Presentacion"));
    auto g = Nuevo();
    g->strBD = dir.file("NO_EXISTE.MDB");
    EXPECT_FALSE(g->booCargarConfiguracion(Referencia()));
    EXPECT_FALSE(g->dtbW);
    // The columns come from the configuration file, which is read without the database, so all 13
    // are there although the load answers false.
    EXPECT_EQ(g->colCampos->Count(), 13);
    // Only the all-values entry.
    EXPECT_EQ(g->Combo(1)->colValores->Count(), 1);
}

TEST_F(Gestor, CommonFieldIgnoresBlanksAndCase)
{
    auto g = Nuevo();
    // Builds rows that have EJERCICIO as their only field, one row for each value given.
    auto filas = [](std::initializer_list<const char*> valores) {
        vb::Collection c;
        for (const char* v : valores) {
            auto fila = vb::Collection::New();
            fila->Add(QString::fromUtf8(v), QStringLiteral("EJERCICIO"));
            c.Add(vb::ToVariant(fila));
        }
        return c;
    };
    // With no rows or just one there is nothing to differ, so the answer is true. From two rows
    // on, values are compared without outer blanks and without regard to case.
    EXPECT_TRUE(g->booComprobarCampoComun("EJERCICIO", filas({})));
    EXPECT_TRUE(g->booComprobarCampoComun("EJERCICIO", filas({"2012"})));
    EXPECT_TRUE(g->booComprobarCampoComun("EJERCICIO", filas({" 2012", "2012 ", "2012"})));
    EXPECT_TRUE(g->booComprobarCampoComun("EJERCICIO", filas({"a", "A"})));
    EXPECT_FALSE(g->booComprobarCampoComun("EJERCICIO", filas({"2012", "2012", "2013"})));
    // The rows have no PER_COD. Asking for a missing field raises a message and answers false,
    // even though the rows are equal in the field they do have.
    rec.Expect("");
    EXPECT_FALSE(g->booComprobarCampoComun("PER_COD", filas({"2012", "2012"})));
}

namespace {

// The smallest object that fulfils the main interface. It lacks the payment method change, which
// is a separate interface.
struct Presentacion : DKLIB_DEZI_Formularios::PresentationApplication {
    bool booValidarSeleccion(vb::Collection&, QString&, vb::Collection&, bool) override { return true; }
    bool booRealizarPresentacion(vb::Collection&, QString&, bool&, clsGesPresentacion*) override { return true; }
};
struct PresentacionConFormaPago : Presentacion, DKLIB_DEZI_Formularios::PaymentMethodChange {
    int llamadas = 0;
    // Counts the call and answers true, so the test can tell that the object itself was reached.
    bool booModificarFormaPago(clsGesPresentacion&, vb::CollectionPtr&) override { return ++llamadas > 0; }
};

} // namespace

TEST(PresentationApplication, ThePaymentMethodChangeIsAMemberOnlySomeObjectsHave)
{
    clsGesPresentacion g;
    vb::CollectionPtr fila = vb::Collection::New();
    PresentacionConFormaPago con;
    EXPECT_TRUE(DKLIB_DEZI_Formularios::booModificarFormaPago(con, g, fila));
    EXPECT_EQ(con.llamadas, 1);
    Presentacion sin;
    // Error 438 is Visual Basic's "object doesn't support this property or method": the free
    // function looks for the optional interface at run time and raises this when the object lacks
    // it.
    EXPECT_EQ(testing_support::errorOf([&] { DKLIB_DEZI_Formularios::booModificarFormaPago(sin, g, fila); }), 438);
}

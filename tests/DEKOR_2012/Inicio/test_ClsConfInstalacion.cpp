// Completing the installation: the first-run dialogs (played offscreen), the INI keys, the shared
// files of a network folder, and the check and upgrade of the user database against the template.
#include "DKLIB_GCS/ClsConversionBD.h"
#include "Inicio/ClsConfInstalacion.h"
#include "Inicio/F_RED.h"
#include "Inicio/F_RUTA_BD.h"
#include "Inicio/UserDatabaseTables.h"
#include "Plataforma/win/CorteRenombrar.h"
#include "support/Modes.h"
#include "support/DialogDriver.h"
#include "support/FileSizeLimit.h"
#include "forms/Controls.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::ClsConfInstalacion;
using DEKOR_2012_Inicio::F_RED;
using DEKOR_2012_Inicio::F_RUTA_BD;
using testing_support::DialogDriver;
using testing_support::ExecuteIn;
using testing_support::MessageRecorder;
using testing_support::ReadRows;
using testing_support::ScratchDir;

namespace {

using testing_support::ModeOf;
using testing_support::Umask;

// A file that cannot be opened gives the marker "<missing>" and not an empty array, so a
// comparison tells a file that is gone from one that is there but empty.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Folders are left out and the names come sorted, so the result can be compared with a literal
// list. QDir's name filters ignore case unless told otherwise: the pattern TZK* also matches
// tzk1.tmp. A folder that does not exist gives an empty list.
QStringList Files(const QString& folder, const QString& pattern = QStringLiteral("*"))
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The entries of the folder, files and folders, named as the staged writing names its temporaries.
QStringList Staged(const QString& folder)
{
    QStringList ours;
    // Unlike Files, this lists folders too, because the staged writing can leave a folder of its
    // own (a name ending in .dir) as well as files. QDir::System brings in entries that are
    // neither plain files nor folders, such as broken links.
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (win::IsTemporaryName(QFile::encodeName(name)))
            ours << name;
    return ours;
}

// Dialog steps.
void ChooseLocal(DialogDriver& d)
{
    // Accepts F_RED without touching its options. The tests that use this step expect LOCAL in the
    // INI file, so they rest on the dialog opening with the local option chosen.
    d.Then<F_RED>(QStringLiteral("F_RED"), [](F_RED& f) { f.cmd().PerformClick(); });
}
void ChooseNetwork(DialogDriver& d)
{
    // Option 1 has to be set before the click, since the click ends the dialog with whatever is
    // chosen then. A test follows this step with one for F_RUTA_BD, which is the next dialog to
    // open.
    d.Then<F_RED>(QStringLiteral("F_RED"), [](F_RED& f) {
        f.optRed(1).SetValue(true);
        f.cmd().PerformClick();
    });
}
void TypeFolder(DialogDriver& d, const QString& folder)
{
    // The step is only stored here and runs later, when the dialog is shown, so the folder is
    // captured by value; a reference could outlive the caller's string. Button 1 accepts the
    // folder and button 2, used in CancelFolder, gives it up.
    d.Then<F_RUTA_BD>(QStringLiteral("F_RUTA_BD"), [folder](F_RUTA_BD& f) {
        f.txt(0).SetText(folder);
        f.cmd(1).PerformClick();
    });
}
void CancelFolder(DialogDriver& d)
{
    d.Then<F_RUTA_BD>(QStringLiteral("F_RUTA_BD"), [](F_RUTA_BD& f) { f.cmd(2).PerformClick(); });
}

// A held database: the helper program keeps it open (shared) until it is ended.
class SecondCopy {
public:
    explicit SecondCopy(const QString& database)
    {
        m_process.start(QStringLiteral(GBD_RETENER_BD), {database, QStringLiteral("compartida")});
        // The constructor returns only after the helper has answered ABIERTA. Without that wait a
        // test could start its installation before the database is really held, and its result
        // would depend on timing.
        EXPECT_TRUE(m_process.waitForStarted(30000));
        EXPECT_TRUE(m_process.waitForReadyRead(30000));
        EXPECT_EQ(QString::fromUtf8(m_process.readLine()).trimmed(), QStringLiteral("ABIERTA"));
    }
    ~SecondCopy()
    {
        // Closing the helper's input is the signal for it to end. Waiting for it afterwards means
        // the hold is gone when the object's scope closes, which the stale temporaries test needs
        // between its first and second start.
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

// <scratch>/programa with the template, the network file and the INI file; the user database is
// made by the class itself from the template unless a test puts one there.
class ConfInstalacion : public testing::Test {
protected:
    void SetUp() override
    {
        program = root.file(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(program));
        ini = program + QStringLiteral("/DEKOR_2012.INI");
        templ = program + QStringLiteral("/ZEZUVI12VB.MDB");
        userDb = program + QStringLiteral("/ZEZUVI12.MDB");
        networkFile = program + QStringLiteral("/ROVUZU12.MDB");
        // QFile::copy does not overwrite, so it works here because the program folder has just
        // been made. Tests that want another template must remove this one first.
        ASSERT_TRUE(QFile::copy(testing_support::FreshUserDatabase(root), templ));
        // The cases count the template's design versions from 1, whatever the shipped one is.
        ExecuteIn(templ, {QStringLiteral("DELETE FROM [T_VERSION]"), QStringLiteral("INSERT INTO [T_VERSION] VALUES (1)")});
        ASSERT_TRUE(QFile::copy(testing_support::ProgramDir() + QStringLiteral("/ROVUZU12.MDB"), networkFile));
        // QFile::copy carries the permissions of its source over, so a network file laid out
        // read-only would give a read-only copy. The owner's write permission is added because the
        // file has to be opened by the copies of the program that hold it.
        QFile::setPermissions(networkFile, QFile::permissions(networkFile) | QFileDevice::WriteOwner);
    }

    // Writes the key that start-up would write after a successful start, so no dialogs are
    // expected. A failed ASSERT leaves this helper but not the test that called it.
    void NotFirstRun() { ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "PrimeraVez", "N")); }
    // Copies the template as it is at this moment. Called before RaiseTemplate it gives a database
    // one version behind (1 against 2); called after it, the two would be equal and there would be
    // no upgrade. The copy fails if a user database is already there.
    void MakeUserDb() { ASSERT_TRUE(QFile::copy(templ, userDb)); }
    // The template's design one step ahead: the next version and a new column with a default.
    void RaiseTemplate()
    {
        // The version of a database is the highest NUMERO in T_VERSION, so adding 2 beside the
        // existing 1 is enough to raise it. The default of EXTRA shows in the rebuilt rows: data
        // carried over from the old design has no value for it and must read 7.
        ExecuteIn(templ, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (2)"),
                          QStringLiteral("ALTER TABLE [OPERADORES] ADD COLUMN [EXTRA] LONG DEFAULT 7")});
    }
    QString Ini(const QString& key) const
    {
        return win::ReadProfileString(ini, QStringLiteral("Instalacion"), key, QStringLiteral("<none>"));
    }

    // The class as start-up sets it up.
    std::unique_ptr<ClsConfInstalacion> Make()
    {
        // Builds a new object over the same folder and INI file, so calling this twice in a test
        // plays two starts of the program. Whatever the second one knows of the first comes from
        // the disk.
        auto conf = std::make_unique<ClsConfInstalacion>(program);
        conf->strBDVacia = QStringLiteral("ZEZUVI12VB.MDB");
        conf->clsConverBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
        EXPECT_TRUE(DEKOR_2012_Inicio::RegisterUserDatabaseTables(*conf->clsConverBD));
        // The order counts: the user database is registered before the network file, and the
        // shared files are copied in that order. The test of the failed copy takes away the second
        // file to see the first one removed again. The database's key, BD_ESCRITURA, is the one
        // the duplicate key test repeats.
        conf->AgregarArchivosRed(userDb, QStringLiteral("BD_ESCRITURA"));
        conf->AgregarArchivosRed(networkFile);
        conf->StrFicheroINI = ini;
        return conf;
    }

    ScratchDir root;
    QString program, ini, templ, userDb, networkFile;
};

TEST_F(ConfInstalacion, NotAFirstRunWithEqualVersionsChangesNothing)
{
    NotFirstRun();
    MakeUserDb();
    // The bytes are taken before the start and compared after it, which catches even a rewrite
    // that would leave the same rows.
    const QByteArray before = Bytes(userDb);
    MessageRecorder rec;
    DialogDriver dialogs;
    auto conf = Make();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    // No step was queued, so an empty list proves that neither F_RED nor F_RUTA_BD was opened.
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    EXPECT_EQ(Bytes(userDb), before);
    EXPECT_FALSE(conf->booPrimeraVez());
    EXPECT_TRUE(conf->booPrimerPuesto());
    EXPECT_EQ(conf->strCarpetaTrabajo(), program);
    EXPECT_EQ(conf->lngVersionBD, 1);
    // The _bak folder is made by an upgrade; with version 1 on both sides there is none, so not
    // even an empty folder may appear.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/_bak")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ConfInstalacion, FirstRunLocalCreatesTheUserDatabaseAndWritesTheChoice)
{
    MessageRecorder rec;
    DialogDriver dialogs;
    ChooseLocal(dialogs);
    auto conf = Make();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    // The whole list is compared, which also shows that the local choice does not go on to ask for
    // a folder in F_RUTA_BD.
    EXPECT_EQ(dialogs.Shown(), QStringList{QStringLiteral("F_RED")});
    EXPECT_EQ(Ini(QStringLiteral("TipoInstalacion")), QStringLiteral("LOCAL"));
    EXPECT_EQ(Ini(QStringLiteral("CarpetaRed")), QString());
    EXPECT_EQ(conf->strTipoInstalacion(), QStringLiteral("LOCAL"));
    EXPECT_EQ(conf->strCarpetaTrabajo(), program);
    EXPECT_TRUE(conf->booPrimerPuesto());
    // PrimeraVez is start-up's to write, after a successful start.
    EXPECT_TRUE(conf->booPrimeraVez());
    // The program folder had no user database: it is the template's copy, made through a rename.
    EXPECT_EQ(Bytes(userDb), Bytes(templ));
    // The copy is first written under a temporary name and then renamed, so a TZK file still here
    // would mean that the rename or its clean-up did not happen.
    EXPECT_EQ(Files(program, QStringLiteral("TZK*")), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ConfInstalacion, FirstRunOnANetworkFolderCopiesTheSharedFilesUnlessThere)
{
    struct Case {
        const char* name;
        QStringList present; // files put in the network folder beforehand
        bool firstWorkstation;
    };
    // Zero or both files are the two accepted states of a network folder. With none, the program
    // copies both and counts as the first workstation; with both, it joins the folder and must
    // leave them alone. Holding just one is refused, as a later test shows.
    const QList<Case> cases = {
        {"empty folder", {}, true},
        {"both files there", {QStringLiteral("ZEZUVI12.MDB"), QStringLiteral("ROVUZU12.MDB")}, false},
    };
    // The first letter of the case's name goes into the path, giving Red_e and Red_b, so a new
    // case needs a name that starts with a different letter to get a folder of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the INI file makes each turn a first run again. The user database that the
        // first turn created in the program folder stays for the second.
        QFile::remove(ini);
        // Paths keep their case, and the folder need not exist yet.
        const QString folder = root.file(QStringLiteral("Red_%1/Datos Compartidos").arg(c.name[0]));
        QDir().mkpath(folder);
        for (const QString& f : c.present) {
            ASSERT_TRUE(QFile::copy(f == QLatin1String("ROVUZU12.MDB") ? networkFile : templ, folder + "/" + f));
            QFile::setPermissions(folder + "/" + f, QFile::permissions(folder + "/" + f) | QFileDevice::WriteOwner);
        }
        // The added row marks the database that was there before. If the program copied its own
        // file over it, the row would be gone, and the check at the end of the turn would find an
        // empty list.
        if (!c.present.isEmpty())
            ExecuteIn(folder + QStringLiteral("/ZEZUVI12.MDB"),
                      {QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('YA ESTABA')")});
        MessageRecorder rec;
        DialogDriver dialogs;
        ChooseNetwork(dialogs);
        // The typed text has two spaces at each end and a closing slash, as in "  /x/Red_e/Datos
        // Compartidos/  ". The INI file and the work folder must both show it as /x/Red_e/Datos
        // Compartidos, inner space and capitals kept.
        TypeFolder(dialogs, QStringLiteral("  ") + folder + QStringLiteral("/  "));
        auto conf = Make();
        EXPECT_TRUE(conf->booCompletarInstalacion());
        EXPECT_EQ(Ini(QStringLiteral("TipoInstalacion")), QStringLiteral("RED"));
        EXPECT_EQ(Ini(QStringLiteral("CarpetaRed")), folder);
        EXPECT_EQ(conf->strCarpetaTrabajo(), folder);
        EXPECT_EQ(conf->booPrimerPuesto(), c.firstWorkstation);
        EXPECT_EQ(Files(folder), (QStringList{QStringLiteral("ROVUZU12.MDB"), QStringLiteral("ZEZUVI12.MDB")}));
        EXPECT_EQ(Bytes(folder + QStringLiteral("/ROVUZU12.MDB")), Bytes(networkFile));
        // An empty folder receives the program folder's database byte for byte. In the other case
        // the bytes differ from it by the marker row, so the row itself is looked for.
        if (c.present.isEmpty())
            EXPECT_EQ(Bytes(folder + QStringLiteral("/ZEZUVI12.MDB")), Bytes(userDb));
        else
            EXPECT_EQ(ReadRows(folder + QStringLiteral("/ZEZUVI12.MDB"),
                               QStringLiteral("SELECT IDENTIFICADOR FROM MARCAS_IMPORTACION")),
                      QStringList{QStringLiteral("YA ESTABA")});
        EXPECT_EQ(rec.Count(), 0);
    }
}

// A network folder longer than the old 255-character limit is written whole and read back whole by
// the next start, which finds its database there.
TEST_F(ConfInstalacion, ANetworkFolderOfThreeHundredCharactersSurvivesARestart)
{
    QString folder = root.file(QStringLiteral("Red"));
    // Each turn adds a slash and up to 100 letters, which keeps every name well under the 255
    // bytes file systems commonly allow. From 40 characters the length goes 141, 242 and then 300,
    // as the last turn adds the slash and 300 - 242 - 1 = 57 letters.
    while (folder.size() < 300)
        folder += QStringLiteral("/") + QString(std::min<qsizetype>(100, 300 - folder.size() - 1), QLatin1Char('d'));
    ASSERT_EQ(folder.size(), 300);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The block ends the first start's recorder, dialog driver and object before the second
        // start creates its own, so that nothing but the INI file and the folders passes between
        // them.
        MessageRecorder rec;
        DialogDriver dialogs;
        ChooseNetwork(dialogs);
        TypeFolder(dialogs, folder);
        auto conf = Make();
        EXPECT_TRUE(conf->booCompletarInstalacion());
        // Read with an explicit size of 4096 and not through Ini, which passes no size, so that
        // the check itself cannot be what cuts a 300-character value.
        EXPECT_EQ(
            win::ReadProfileString(ini, QStringLiteral("Instalacion"), QStringLiteral("CarpetaRed"), QString(), 4096),
            folder);
        EXPECT_EQ(rec.Count(), 0);
    }
    NotFirstRun();
    MessageRecorder rec;
    DialogDriver dialogs;
    auto again = Make();
    // The work folder is asked for before the installation is completed: it is worked out from the
    // INI file, not from anything booCompletarInstalacion sets up.
    EXPECT_EQ(again->strCarpetaTrabajo(), folder);
    EXPECT_TRUE(again->booCompletarInstalacion());
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ConfInstalacion, AFolderHoldingOneOfTheFilesIsRefusedAndAskedAgain)
{
    const QString half = root.file(QStringLiteral("mitad"));
    const QString good = root.file(QStringLiteral("buena"));
    QDir().mkpath(half);
    ASSERT_TRUE(QFile::copy(networkFile, half + QStringLiteral("/ROVUZU12.MDB")));
    MessageRecorder rec;
    // The box names the folder as typed, so the expected text is put together from the same
    // variable. It has to be announced before the start, as it is shown while
    // booCompletarInstalacion runs.
    rec.Expect(QStringLiteral("La ruta indicada: ") + half + QStringLiteral(" no es válida."), vb::vbOK,
               QStringLiteral("TZK"));
    DialogDriver dialogs;
    ChooseNetwork(dialogs);
    // The two folder steps follow each other with no F_RED step between them: a refused folder
    // asks for the folder again and does not go back to the choice of installation type.
    TypeFolder(dialogs, half);
    TypeFolder(dialogs, good);
    auto conf = Make();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    EXPECT_EQ(rec.Last().style, int(vb::vbExclamation));
    EXPECT_EQ(Ini(QStringLiteral("CarpetaRed")), good);
    // The refused folder still holds its one file. The program must not complete it by adding the
    // missing user database, since the file there may belong to something else.
    EXPECT_EQ(Files(half), QStringList{QStringLiteral("ROVUZU12.MDB")});
    EXPECT_EQ(Files(good).size(), 2);
}

TEST_F(ConfInstalacion, CancellingTheFolderOrAFailedCopyGoesBackToTheChoice)
{
    // The second pass finds no network file to copy: the user database copied before it goes again,
    // so that the folder is not left holding one of the two.
    const QString folder = root.file(QStringLiteral("red"));
    MessageRecorder rec;
    DialogDriver dialogs;
    // The script has three passes. The first is cancelled at the folder, the second fails at the
    // copy of the network file, and the third accepts the local choice. Each failure must lead
    // back to F_RED, which gives the five dialogs checked below.
    ChooseNetwork(dialogs);
    CancelFolder(dialogs);
    ChooseNetwork(dialogs);
    dialogs.Then<F_RUTA_BD>(QStringLiteral("F_RUTA_BD"), [&](F_RUTA_BD& f) {
        // The file is moved away inside the step, right before the folder is accepted, so that it
        // is there until the copy is attempted. The box is announced here too, because this is the
        // pass that shows it.
        QFile::rename(networkFile, networkFile + QStringLiteral(".aparte"));
        rec.Expect(QStringLiteral("Destino: ") + folder + QStringLiteral("/ROVUZU12.MDB"), vb::vbOK,
                   QStringLiteral("Copiar Archivo de Red"));
        f.txt(0).SetText(folder);
        f.cmd(1).PerformClick();
    });
    dialogs.Then<F_RED>(QStringLiteral("F_RED"), [&](F_RED& f) {
        // The file is put back before the last click, so the local installation that follows finds
        // the program folder complete. The click touches no option and LOCAL is expected, so F_RED
        // must open on the local choice again although network was chosen in the passes before.
        QFile::rename(networkFile + QStringLiteral(".aparte"), networkFile);
        f.cmd().PerformClick();
    });
    auto conf = Make();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    EXPECT_EQ(dialogs.Shown(), (QStringList{"F_RED", "F_RUTA_BD", "F_RED", "F_RUTA_BD", "F_RED"}));
    EXPECT_EQ(Ini(QStringLiteral("TipoInstalacion")), QStringLiteral("LOCAL"));
    // Nothing of the abandoned network passes may remain in the INI file: the folder typed in the
    // second pass is not kept once the local choice is accepted.
    EXPECT_EQ(Ini(QStringLiteral("CarpetaRed")), QString());
    EXPECT_EQ(Files(folder), QStringList());
    EXPECT_EQ(conf->strCarpetaTrabajo(), program);
}

// Every data table of the user database with rows, OPERADORES among them.
void FillUserDb(const QString& db)
{
    // Two limits hold these statements. Each table marked carriesData needs a row, as the rebuild
    // test demands that none is empty. The DA_ tables are given their key column alone, so the
    // statements also fit the reduced tables of DesignOfVersionTwo. OPERADORES is filled without
    // column names, so its four values fit the design before EXTRA is added, and its two rows
    // explain the two 7s expected later.
    ExecuteIn(db, {
                      "INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [COD_POSTAL]) VALUES ('11111111H', 'UNO', '01001')",
                      "INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('22222222J', 'DOS')",
                      "INSERT INTO [PRESENTADORES] ([TIPO], [NIF]) VALUES ('PRESENTADOR', '22222222J')",
                      "INSERT INTO [DECLARANTES] ([NIF], [TIPO_CON]) VALUES ('11111111H', 'T')",
                      "INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], [SUSTITUTIVA]) "
                      "VALUES ('11111111H', 2013, '1T', 1, 'N')",
                      "INSERT INTO [OPERACIONES] VALUES ('11111111H', 2013, '1T', 1, 'FR', 'FR123', 'E', 'DUPONT', "
                      "1234.56, ' ')",
                      "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                      "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [BASE_RECT]) VALUES "
                      "('11111111H', 2013, '1T', 1, 'DE', 'DE999', 'A', 2012, '4T', 10)",
                      "INSERT INTO [OPERADORES] VALUES ('11111111H', 'FR', 'FR123', 'DUPONT')",
                      "INSERT INTO [OPERADORES] VALUES ('11111111H', 'IT', 'IT77', 'ROSSI')",
                      "INSERT INTO [MARCAS_IMPORTACION] VALUES ('11111111H20131T')",
                      "INSERT INTO [DA_PERSONAS] ([NIF]) VALUES ('11111111H')",
                      "INSERT INTO [DA_RECTIFICACION] ([SECUENCIA]) VALUES (1)",
                      "INSERT INTO [DA_RECURSO] ([SECUENCIA]) VALUES (2)",
                      "INSERT INTO [DA_REQUERIMIENTO] ([SECUENCIA]) VALUES (3)",
                  });
}

TEST_F(ConfInstalacion, AnOlderUserDatabaseIsRebuiltWithItsDataAndKeptInBak)
{
    NotFirstRun();
    MakeUserDb();
    FillUserDb(userDb);
    RaiseTemplate();
    // Taken after the rows are filled in, since the copy in _bak has to equal the database as it
    // stood just before the upgrade.
    const QByteArray old = Bytes(userDb);
    QMap<QString, QStringList> rows;
    // The tables come from the same list that the converter is registered from, so a new table
    // marked carriesData joins this test by itself, and fails it until FillUserDb gives it a row.
    for (const auto& t : DEKOR_2012_Inicio::kUserDatabaseTables)
        if (t.carriesData)
            rows[t.name] = ReadRows(userDb, QStringLiteral("SELECT * FROM [%1]").arg(t.name));

    MessageRecorder rec;
    auto conf = Make();
    EXPECT_TRUE(conf->booCompletarInstalacion());
    EXPECT_EQ(rec.Count(), 0);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_FALSE(it.value().isEmpty());
        // After the upgrade SELECT * on OPERADORES would also return EXTRA and each row would end
        // in "|7". Naming the four old columns keeps the comparison to the data carried over;
        // EXTRA is checked on its own below.
        if (it.key() == QLatin1String("OPERADORES"))
            EXPECT_EQ(ReadRows(userDb, "SELECT NIF_DECL, COD_PAIS, NIF, NOMBRE FROM OPERADORES"), it.value());
        else
            EXPECT_EQ(ReadRows(userDb, QStringLiteral("SELECT * FROM [%1]").arg(it.key())), it.value());
    }
    EXPECT_EQ(ReadRows(userDb, "SELECT EXTRA FROM OPERADORES"), (QStringList{"7", "7"}));
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"2"});
    // The name is the database's own, ZEZUVI12, followed by a counter: 1 gives ZEZUVI121.BAK and
    // the later upgrade gets 2, giving ZEZUVI122.BAK.
    EXPECT_EQ(Files(program + QStringLiteral("/_bak")), QStringList{QStringLiteral("ZEZUVI121.BAK")});
    EXPECT_EQ(Bytes(program + QStringLiteral("/_bak/ZEZUVI121.BAK")), old);
    // Two kinds of leftovers are looked for, the TZK files of the rebuilding and the entries of
    // the staged writing, in both the work folder and _bak, because each of the two folders
    // receives a file through a rename.
    EXPECT_EQ(Files(program, QStringLiteral("TZK*")), QStringList());
    EXPECT_EQ(Files(program + QStringLiteral("/_bak"), QStringLiteral("TZK*")), QStringList());
    EXPECT_EQ(Staged(program), QStringList());
    EXPECT_EQ(Staged(program + QStringLiteral("/_bak")), QStringList());

    // A later upgrade keeps the earlier copy and takes the next free name.
    ExecuteIn(templ, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (3)")});
    // This is the database the first upgrade produced, version 2. The second copy in _bak must
    // equal it, while the first copy must still equal the original one.
    const QByteArray second = Bytes(userDb);
    EXPECT_TRUE(Make()->booCompletarInstalacion());
    EXPECT_EQ(Files(program + QStringLiteral("/_bak")),
              (QStringList{QStringLiteral("ZEZUVI121.BAK"), QStringLiteral("ZEZUVI122.BAK")}));
    EXPECT_EQ(Bytes(program + QStringLiteral("/_bak/ZEZUVI122.BAK")), second);
    EXPECT_EQ(Bytes(program + QStringLiteral("/_bak/ZEZUVI121.BAK")), old);
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"3"});
}

// The attached documents' tables as the design of version 2 held them: their keys alone.
void DesignOfVersionTwo(const QString& db)
{
    // Dropping the tables discards their rows, so this has to run before FillUserDb. T_VERSION is
    // emptied before 2 is inserted because the highest number counts: a 4 left in it would hide
    // the 2.
    ExecuteIn(db, {
                      "DROP TABLE [DA_PERSONAS]",
                      "CREATE TABLE [DA_PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY)",
                      "DROP TABLE [DA_RECTIFICACION]",
                      "CREATE TABLE [DA_RECTIFICACION] ([SECUENCIA] LONG NOT NULL PRIMARY KEY)",
                      "DROP TABLE [DA_RECURSO]",
                      "CREATE TABLE [DA_RECURSO] ([SECUENCIA] LONG NOT NULL PRIMARY KEY)",
                      "DROP TABLE [DA_REQUERIMIENTO]",
                      "CREATE TABLE [DA_REQUERIMIENTO] ([SECUENCIA] LONG NOT NULL PRIMARY KEY)",
                      "DROP TABLE [DA_LISTA_PERIODOS]",
                      "CREATE TABLE [DA_LISTA_PERIODOS] ([CODIGO] TEXT(2) NOT NULL PRIMARY KEY)",
                      "DELETE FROM [T_VERSION]",
                      "INSERT INTO [T_VERSION] VALUES (2)",
                  });
}

// The shipped template against a user database of version 2: start-up's upgrade carries the rows
// into the new design, whose new columns start empty and whose periods come with it.
TEST_F(ConfInstalacion, AUserDatabaseOfVersionTwoIsBroughtToTheShippedVersion)
{
    NotFirstRun();
    // The fixture's template was set back to version 1, so it is replaced by an untouched one. It
    // must be removed first, as QFile::copy refuses an existing target.
    ASSERT_TRUE(QFile::remove(templ));
    ASSERT_TRUE(QFile::copy(testing_support::FreshUserDatabase(root, QStringLiteral("PLANTILLA.MDB")), templ));
    // The user database starts as a copy of the current template and is then taken back to the
    // older design. The order of the three calls matters: copy, reduce, fill.
    MakeUserDb();
    DesignOfVersionTwo(userDb);
    FillUserDb(userDb);
    ExecuteIn(userDb, {"INSERT INTO [DA_REQUERIMIENTO] VALUES (7)", "INSERT INTO [DA_PERSONAS] VALUES ('22222222J')"});

    MessageRecorder rec;
    EXPECT_TRUE(Make()->booCompletarInstalacion());
    EXPECT_EQ(rec.Count(), 0);
    // The number is the version of the shipped template, not one set by the test. It has to be
    // changed here, and in the version 3 test, whenever the template's design goes up.
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"4"});
    // ReadRows joins the columns with "|", so a number followed by three empty columns reads
    // "3|||". Row 3 comes from FillUserDb and row 7 from the statement above.
    EXPECT_EQ(ReadRows(userDb, "SELECT SECUENCIA, EJERCICIO, CON_NIF, ALEGACION FROM DA_REQUERIMIENTO ORDER BY 1"),
              (QStringList{"3|||", "7|||"}));
    EXPECT_EQ(ReadRows(userDb, "SELECT NIF, NOMBRE FROM DA_PERSONAS ORDER BY NIF"),
              (QStringList{"11111111H|", "22222222J|"}));
    EXPECT_EQ(ReadRows(userDb, "SELECT SECUENCIA, CODENT, LIQ_ING_DEV FROM DA_RECURSO"), QStringList{"2||"});
    EXPECT_EQ(ReadRows(userDb, "SELECT SECUENCIA FROM DA_RECTIFICACION"), QStringList{"1"});
    // The old table of periods had only its codes and no rows were put in it, so this text can
    // come from nowhere but the new template.
    EXPECT_EQ(ReadRows(userDb, "SELECT CODIGO, TXTCAS FROM DA_LISTA_PERIODOS WHERE ORDEN = 2"),
              QStringList{"1T|PRIMER TRIMESTRE"});
    EXPECT_EQ(ReadRows(userDb, "SELECT NIF FROM PERSONAS ORDER BY NIF"), (QStringList{"11111111H", "22222222J"}));
    // A document stored after the upgrade takes the new columns.
    ExecuteIn(userDb, {"UPDATE [DA_REQUERIMIENTO] SET [EJERCICIO] = 2012, [PERIODO] = 2 WHERE [SECUENCIA] = 7"});
    // PERIODO holds the order number of a period, not its code: the 2 just stored meets ORDEN 2,
    // which is 1T. Row 3 has no period, so the inner join drops it and a single line is left.
    EXPECT_EQ(ReadRows(userDb, "SELECT R.SECUENCIA, P.TXTCAS FROM DA_REQUERIMIENTO R INNER JOIN DA_LISTA_PERIODOS P "
                               "ON R.PERIODO = P.ORDEN"),
              QStringList{"7|PRIMER TRIMESTRE"});
}

// Version 3 had the attached documents' tables but not the stored-documents lists: the upgrade to
// the shipped template brings the three list queries, over the documents the user had stored.
TEST_F(ConfInstalacion, AUserDatabaseOfVersionThreeGainsTheStoredDocumentsLists)
{
    NotFirstRun();
    ASSERT_TRUE(QFile::remove(templ));
    ASSERT_TRUE(QFile::copy(testing_support::FreshUserDatabase(root, QStringLiteral("PLANTILLA.MDB")), templ));
    MakeUserDb();
    // Removing the three views and setting the version to 3 turns a copy of the current template
    // into the older design. The one stored document has a person with the same NIF, so that the
    // list can show a name beside it.
    ExecuteIn(userDb, {"DROP VIEW [LISTA_REQUERIMIENTO]", "DROP VIEW [LISTA_RECTIFICACION]", "DROP VIEW [LISTA_RECURSO]",
                       "DELETE FROM [T_VERSION]", "INSERT INTO [T_VERSION] VALUES (3)",
                       "INSERT INTO [DA_PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'UNO')",
                       "INSERT INTO [DA_RECURSO] ([SECUENCIA], [REC_NIF], [MODELO]) VALUES (5, '11111111H', '349')"});

    MessageRecorder rec;
    EXPECT_TRUE(Make()->booCompletarInstalacion());
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"4"});
    // The list shows the document's SECUENCIA, 5, as NUMERO and takes UNO from the row in
    // DA_PERSONAS. That proves the new view reads the user's rows and not just that it exists.
    EXPECT_EQ(ReadRows(userDb, "SELECT NIF, NOMBRE, MODELO, NUMERO FROM LISTA_RECURSO"),
              QStringList{"11111111H|UNO|349|5"});
    // No such documents were stored, so these two lists have to be readable and empty.
    EXPECT_TRUE(ReadRows(userDb, "SELECT NUMERO FROM LISTA_REQUERIMIENTO").isEmpty());
    EXPECT_TRUE(ReadRows(userDb, "SELECT NUMERO FROM LISTA_RECTIFICACION").isEmpty());
}

TEST_F(ConfInstalacion, AFailedTransferLeavesTheWorkFolderAsItWas)
{
    // The new template holds a table nobody registered: the converter refuses it.
    NotFirstRun();
    MakeUserDb();
    FillUserDb(userDb);
    RaiseTemplate();
    // The table is added to the template alone. Raising the version first is needed too: with
    // equal versions the converter would not be run and the table would go unnoticed.
    ExecuteIn(templ, {QStringLiteral("CREATE TABLE [NUEVA] ([ID] LONG)")});
    const QByteArray before = Bytes(userDb);
    // The list holds all files of the program folder, INI file and template included, so any extra
    // file the failed upgrade left there, whatever its name, breaks the comparison.
    const QStringList files = Files(program);
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No se encuentra la tabla 'NUEVA'."), vb::vbOK);
    EXPECT_FALSE(Make()->booCompletarInstalacion());
    EXPECT_EQ(Bytes(userDb), before);
    EXPECT_EQ(Files(program), files);
    EXPECT_EQ(Staged(program), QStringList());
    // The old database moves to _bak only once the new one is ready, so a transfer that fails must
    // not even have made the folder.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/_bak")));
}

// The rebuilt database is written in a private staging folder of the work folder (mode 0700, files
// of no other user's reach from their first byte) and takes the old database's permissions when it
// is put in place, as its copy in _bak does; a disk that fills up at the copy of the template, of the
// data or of the copy in _bak leaves the database byte for byte as it was and nothing of the writing.
TEST_F(ConfInstalacion, TheRebuiltDatabaseIsWrittenPrivatelyKeepsItsModeAndAFullDiskLeavesNothing)
{
    // With a umask of 0 the system takes no permission bits away, so the modes seen below are the
    // ones the program asked for. Under a usual mask of 022, a file created too open would partly
    // be hidden by the mask.
    const Umask mask(0);
    NotFirstRun();
    MakeUserDb();
    FillUserDb(userDb);
    RaiseTemplate();
    ASSERT_TRUE(QFile::setPermissions(userDb, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    const QByteArray before = Bytes(userDb);
    const QStringList files = Files(program);
    {
        MessageRecorder rec;
        rec.AllowAny();
        // The limit stands in for a full disk: a file cannot grow beyond half the size of the
        // database, so a copy of 400 KB would stop at 200. It ends with the block, which leaves
        // the second start free to write. Which box appears depends on the write that fails, so
        // any is allowed and at least one is required.
        const testing_support::FileSizeLimit full(rlim_t(before.size() / 2));
        EXPECT_FALSE(Make()->booCompletarInstalacion());
        EXPECT_GE(rec.Count(), 1);
    }
    // After the failure the same folder is used again for the successful upgrade, so these checks
    // also make sure that the second part begins from the original state.
    EXPECT_EQ(Bytes(userDb), before);
    EXPECT_EQ(Files(program), files);
    EXPECT_EQ(Staged(program), QStringList());
    EXPECT_EQ(Staged(program + QStringLiteral("/_bak")), QStringList());
    EXPECT_EQ(Files(program + QStringLiteral("/_bak")), QStringList());

    QStringList staging;
    // The hook runs inside the upgrade and looks at the disk when a file is about to be synced,
    // while the staging entries still exist. Each entry is noted as a flag for the .dir ending and
    // its mode in octal, so a private folder reads "1 700". Returning true lets the writing go on.
    win::StagedFile::SetStepHook([&](win::StagedFile::Step step, const QString&) {
        if (step == win::StagedFile::Step::Sync)
            for (const QString& name : Staged(program))
                staging << QStringLiteral("%1 %2").arg(name.endsWith(QLatin1String(".dir"))).arg(ModeOf(program + '/' + name), 0, 8);
        return true;
    });
    MessageRecorder rec;
    // The result is kept in a variable so that the hook can be removed before anything is checked.
    // It is shared by the whole process and refers to this test's list, so left in place it would
    // reach later tests with a list that no longer exists.
    const bool done = Make()->booCompletarInstalacion();
    win::StagedFile::SetStepHook(nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"2"});
    // Without this check the loop below would pass with nothing seen, for instance if the upgrade
    // stopped using the staging folder.
    ASSERT_FALSE(staging.isEmpty());
    for (const QString& seen : staging)
        EXPECT_EQ(seen, QStringLiteral("1 700"));
    // 0660 is the mode given to the old database above, owner and group reading and writing. The
    // new file is written under a tighter one and must take this over when it is put in place.
    EXPECT_EQ(ModeOf(userDb), mode_t(0660));
    EXPECT_EQ(ModeOf(program + QStringLiteral("/_bak/ZEZUVI121.BAK")), mode_t(0660));
    EXPECT_EQ(Bytes(program + QStringLiteral("/_bak/ZEZUVI121.BAK")), before);
    EXPECT_EQ(Staged(program), QStringList());
}

TEST_F(ConfInstalacion, TheUpgradeHappensInTheNetworkWorkFolder)
{
    const QString folder = root.file(QStringLiteral("Red"));
    QDir().mkpath(folder);
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "TipoInstalacion", "red"));
    // The type is written in small letters and the folder with spaces around it, since a user may
    // edit the INI file by hand; the work folder must still come out as the plain path.
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "CarpetaRed", "  " + folder + "  "));
    NotFirstRun();
    MakeUserDb();
    ASSERT_TRUE(QFile::copy(userDb, folder + QStringLiteral("/ZEZUVI12.MDB")));
    ASSERT_TRUE(QFile::copy(networkFile, folder + QStringLiteral("/ROVUZU12.MDB")));
    // The row goes into the folder's database after both copies were made, so it tells that
    // database from the local one. Its third value is the NIF, which is why the upgraded row reads
    // "FR1|7".
    ExecuteIn(folder + QStringLiteral("/ZEZUVI12.MDB"), {"INSERT INTO [OPERADORES] VALUES ('X', 'FR', 'FR1', 'A')"});
    RaiseTemplate();
    const QByteArray local = Bytes(userDb);
    MessageRecorder rec;
    auto conf = Make();
    EXPECT_EQ(conf->strCarpetaTrabajo(), folder);
    EXPECT_TRUE(conf->booCompletarInstalacion());
    EXPECT_EQ(ReadRows(folder + QStringLiteral("/ZEZUVI12.MDB"), "SELECT NIF, EXTRA FROM OPERADORES"),
              QStringList{"FR1|7"});
    EXPECT_EQ(Files(folder + QStringLiteral("/_bak")), QStringList{QStringLiteral("ZEZUVI121.BAK")});
    // The program folder's database is one version behind as well, but the work folder is the
    // network one, so it must stay untouched and get no _bak.
    EXPECT_EQ(Bytes(userDb), local);
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/_bak")));
}

TEST_F(ConfInstalacion, VersionsThatCannotBeCompared)
{
    struct Case {
        const char* name;
        // The preparation receives the object because some cases change a file on disk and others
        // a property of the class, such as the template's name.
        std::function<void(ClsConfInstalacion&)> prepare;
        QList<std::pair<QString, QString>> boxes; // text part, title
        int templateVersion;                      // as the class read it
    };
    const QList<Case> cases = {
        {"user database newer than the template",
         [this](ClsConfInstalacion&) { ExecuteIn(userDb, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (2)")}); },
         {{"Está trabajando con una versión de programa inferior, debe instalarse la versión superior", "TZK"}},
         1},
        {"template that cannot be opened",
         [](ClsConfInstalacion& c) { c.strBDVacia = QStringLiteral("FALTA.MDB"); },
         {{"", "booAsignarValoresBD"}, {"La versión de base de datos de escritura no es valida : 0", "TZK"}},
         0},
        {"template of version 0",
         [this](ClsConfInstalacion&) { ExecuteIn(templ, {QStringLiteral("DELETE FROM [T_VERSION]")}); },
         {{"La versión de base de datos de escritura no es valida : 0", "TZK"}},
         0},
        {"no template name",
         [](ClsConfInstalacion& c) { c.strBDVacia = QStringLiteral("  "); },
         {{"Falta el Nombre de la BD Vacia", "TZK"}},
         0},
    };
    NotFirstRun();
    MakeUserDb();
    // Some cases alter the template itself, so its original bytes are kept to be written back
    // after each turn.
    const QByteArray templBytes = Bytes(templ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(userDb);
        ASSERT_TRUE(QFile::copy(templ, userDb));
        auto conf = Make();
        // This has to come after Make, which would set strBDVacia again, and before the bytes are
        // taken, because the first case changes the user database itself.
        c.prepare(*conf);
        const QByteArray before = Bytes(userDb);
        MessageRecorder rec;
        for (const auto& [text, title] : c.boxes)
            rec.Expect(text, vb::vbOK, title);
        EXPECT_FALSE(conf->booCompletarInstalacion());
        // Checks that the announced boxes did appear, which matters most for the unreadable
        // template: it has to show two, the error of opening it and then the refusal of version 0.
        rec.VerifyAllShown();
        EXPECT_EQ(Bytes(userDb), before);
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/_bak")));
        EXPECT_EQ(conf->lngVersionBD, c.templateVersion);
        // Undo what the case changed in the template.
        QFile::remove(templ);
        // Written through a second QFile that lives to the end of the turn; its destructor flushes
        // and closes it before the next turn copies the template again.
        QFile t(templ);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(templBytes);
    }
}

TEST_F(ConfInstalacion, AnotherRunningCopyBlocksTheUpgradeButNotAnEqualStart)
{
    NotFirstRun();
    MakeUserDb();
    FillUserDb(userDb);
    // The helper holds the network file and not the user database: that file is the one every
    // running copy keeps open, so it shows whether somebody else is working.
    SecondCopy other(networkFile);
    {
        // With equal versions nothing is rebuilt, so the start does not need the network file to
        // itself and passes beside the other copy.
        MessageRecorder rec;
        EXPECT_TRUE(Make()->booCompletarInstalacion());
        EXPECT_EQ(rec.Count(), 0);
    }
    RaiseTemplate();
    // Only the template has changed since the first start, so the refused upgrade must leave the
    // user database exactly as that start left it.
    const QByteArray before = Bytes(userDb);
    MessageRecorder rec;
    rec.Expect(QStringLiteral("El programa está bloqueado por otro usuario."), vb::vbOK);
    EXPECT_FALSE(Make()->booCompletarInstalacion());
    EXPECT_EQ(Bytes(userDb), before);
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/_bak")));
    EXPECT_EQ(Files(program, QStringLiteral("TZK*")), QStringList());
}

TEST_F(ConfInstalacion, WithNetworkManagementOffTheUpgradeTakesNoHold)
{
    // The setting is read from RED.INI in the program folder, not from the installation's INI
    // file. With it off, the helper started below holds the network file just as in the test
    // before, yet the upgrade goes through.
    ASSERT_TRUE(win::WriteProfileString(program + QStringLiteral("/RED.INI"), "Configuracion Red", "Habilitado", "NO"));
    NotFirstRun();
    MakeUserDb();
    RaiseTemplate();
    SecondCopy other(networkFile);
    MessageRecorder rec;
    EXPECT_TRUE(Make()->booCompletarInstalacion());
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"2"});
    EXPECT_EQ(rec.Count(), 0);
}

// Temporary files an upgrade cut short left in the work folder go at the next start, unless another
// copy of the program runs on the work folder (it may be upgrading); then they wait for a start
// that holds the network file alone. With network management off they always go.
TEST_F(ConfInstalacion, StaleTemporariesGoWhenNoOtherCopyRuns)
{
    NotFirstRun();
    MakeUserDb();
    // Together the two lists fix the rule for names: TZK in capitals, then one to four hexadecimal
    // digits, then .TMP, optionally with the ending of a database side file. So TZKBEEF.TMP goes,
    // while TZKX.TMP (no such digit), TZK12345.TMP (five digits), tzk1.tmp, a further .BAK and a
    // letter in front all stay.
    const QStringList stale{QStringLiteral("TZK1.TMP"), QStringLiteral("TZK1.TMP-journal"), QStringLiteral("TZKBEEF.TMP"),
                            QStringLiteral("TZK0A.TMP-wal"), QStringLiteral("TZK0A.TMP-shm")};
    const QStringList others{QStringLiteral("TZKX.TMP"), QStringLiteral("TZK12345.TMP"), QStringLiteral("tzk1.tmp"),
                             QStringLiteral("TZK1.TMP.BAK"), QStringLiteral("ATZK1.TMP")};
    auto plant = [&] {
        for (const QString& name : stale + others) {
            QFile f(program + QLatin1Char('/') + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
    };
    plant();
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/TZK2.TMP"))); // a folder is nobody's temporary
    {
        SecondCopy other(networkFile);
        MessageRecorder rec;
        EXPECT_TRUE(Make()->booCompletarInstalacion());
        EXPECT_EQ(rec.Count(), 0);
        // Five stale and five other files make ten. The pattern ignores case and so counts
        // tzk1.tmp, and the folder TZK2.TMP is not counted because Files lists files alone.
        EXPECT_EQ(Files(program, QStringLiteral("*TZK*")).size(), stale.size() + others.size());
    }
    {
        // The helper of the block above has ended by now, so this start can hold the network file
        // alone and the clean-up that was put off takes place.
        MessageRecorder rec;
        EXPECT_TRUE(Make()->booCompletarInstalacion());
        EXPECT_EQ(rec.Count(), 0);
        for (const QString& name : stale)
            EXPECT_FALSE(QFileInfo::exists(program + QLatin1Char('/') + name)) << name.toStdString();
        for (const QString& name : others)
            EXPECT_TRUE(QFileInfo::exists(program + QLatin1Char('/') + name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo(program + QStringLiteral("/TZK2.TMP")).isDir());
    }
    ASSERT_TRUE(win::WriteProfileString(program + QStringLiteral("/RED.INI"), "Configuracion Red", "Habilitado", "NO"));
    // Plants the stale files again after the second start removed them; the others still exist and
    // are merely rewritten. The other copy then runs during the start, and the files must go all
    // the same.
    plant();
    SecondCopy other(networkFile);
    MessageRecorder rec;
    EXPECT_TRUE(Make()->booCompletarInstalacion());
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(program + QLatin1Char('/') + name)) << name.toStdString();
}

// The installation killed at each of its renames in turn: every start after a kill still finds the
// user database whole, the start that is not killed completes the upgrade, and nothing of the
// killed ones is left in the work folder.
TEST_F(ConfInstalacion, AnUpgradeKilledAtEachRenameIsCompletedLaterAndLeavesNothing)
{
    NotFirstRun();
    MakeUserDb();
    FillUserDb(userDb);
    RaiseTemplate();
    const QStringList operadores = ReadRows(userDb, "SELECT NIF_DECL, COD_PAIS, NIF, NOMBRE FROM OPERADORES");
    const QString log = root.file(QStringLiteral("renames.log"));
    int kills = 0;
    int leftAfterKills = 0;
    // The value of cut is the number of the rename at which the process is killed. Each turn
    // carries on from what the previous one left, so later turns also test a start over the
    // remains of a killed one. The first start with fewer renames than cut ends normally and
    // leaves the loop; 20 is just a bound against never getting there.
    for (int cut = 1; cut <= 20; ++cut) {
        SCOPED_TRACE(cut);
        QProcess p;
        // The installation runs in a process of its own because the kill would otherwise end the
        // tests. The environment gives it the library that counts its renames, the log and the
        // number to stop at.
        p.setProcessEnvironment(corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), log, cut));
        p.start(QStringLiteral(INICIO_CONF_INSTALACION), {program});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QStringList version = ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION");
        // The rename swaps one whole database for another, so after a kill the file is either the
        // old version 1 or the new version 2. A missing or half-written one would give neither.
        ASSERT_TRUE(version == QStringList{"1"} || version == QStringList{"2"}) << version.join(' ').toStdString();
        // The four columns are named because the test cannot know which of the two designs it is
        // reading; EXTRA exists in the new one alone.
        EXPECT_EQ(ReadRows(userDb, "SELECT NIF_DECL, COD_PAIS, NIF, NOMBRE FROM OPERADORES"), operadores);
        // A killed process reports CrashExit, so a normal exit means the start ran to its end. Its
        // output must then be OK and nothing else, as any box shown would have been printed before
        // it.
        if (p.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(p.readAllStandardOutput(), QByteArray("OK\n"));
            break;
        }
        ++kills;
        // Counted after each kill, before the next start has a chance to clean up.
        leftAfterKills += Files(program, QStringLiteral("TZK*")).size() + Staged(program).size() +
                          Staged(program + QStringLiteral("/_bak")).size();
    }
    // These two guard the test itself. Without a kill, or if no kill had left anything behind, the
    // checks for an empty folder below would pass and prove nothing about the clean-up.
    EXPECT_GE(kills, 2);
    EXPECT_GE(leftAfterKills, 1);
    EXPECT_EQ(ReadRows(userDb, "SELECT MAX(NUMERO) FROM T_VERSION"), QStringList{"2"});
    EXPECT_EQ(ReadRows(userDb, "SELECT EXTRA FROM OPERADORES"), (QStringList{"7", "7"}));
    EXPECT_EQ(Files(program, QStringLiteral("TZK*")), QStringList());
    EXPECT_EQ(Files(program, QStringLiteral("*journal*")), QStringList());
    EXPECT_EQ(Staged(program), QStringList());
    EXPECT_EQ(Staged(program + QStringLiteral("/_bak")), QStringList());
    // Every rename that put a database in place did so synced.
    EXPECT_TRUE(corte_renombrar::PuestoDuradero(log, userDb, program));
}

// A first run on a network folder copies the shared files there and upgrades the user database in
// it: each file is synced before it takes its name, the folder after.
TEST_F(ConfInstalacion, TheNetworkCopiesAndTheUpgradeAreSyncedAroundTheirRenames)
{
    // PrimeraVez is not written here, so this is a first run, and the database copied to the
    // folder is at version 1 while the template is at 2. One start thus does both the copies and
    // the upgrade.
    MakeUserDb();
    RaiseTemplate();
    const QString folder = root.file(QStringLiteral("Red"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString log = root.file(QStringLiteral("renames.log"));
    QProcess p;
    // No number is passed for the cut: the renames and syncs are logged and the process is left to
    // finish.
    p.setProcessEnvironment(corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), log));
    // The second argument makes the helper play the dialogs itself, choosing network and typing
    // this folder, since a driver in this process could not reach its windows.
    p.start(QStringLiteral(INICIO_CONF_INSTALACION), {program, folder});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.readAllStandardOutput(), QByteArray("OK\n"));
    EXPECT_EQ(Ini(QStringLiteral("TipoInstalacion")), QStringLiteral("RED"));
    EXPECT_EQ(Files(folder), (QStringList{QStringLiteral("ROVUZU12.MDB"), QStringLiteral("ZEZUVI12.MDB")}));
    EXPECT_EQ(ReadRows(folder + QStringLiteral("/ZEZUVI12.MDB"), "SELECT MAX(NUMERO) FROM T_VERSION"),
              QStringList{"2"});
    EXPECT_EQ(Bytes(folder + QStringLiteral("/ROVUZU12.MDB")), Bytes(networkFile));
    // Both files are checked in the log against the folder that holds them, because a rename
    // outlasts a power cut only when the folder's own entry has been synced too.
    EXPECT_TRUE(corte_renombrar::PuestoDuradero(log, folder + QStringLiteral("/ROVUZU12.MDB"), folder));
    EXPECT_TRUE(corte_renombrar::PuestoDuradero(log, folder + QStringLiteral("/ZEZUVI12.MDB"), folder));
    // The copies keep the permissions of the files copied.
    EXPECT_EQ(QFile::permissions(folder + QStringLiteral("/ROVUZU12.MDB")), QFile::permissions(networkFile));
}

TEST_F(ConfInstalacion, KeysAndTablesThroughTheClass)
{
    MessageRecorder rec;
    auto conf = Make();
    // A key given twice is reported and the file not added: a folder holding the two registered
    // files is then complete.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Archivo Red"));
    // The key differs from the registered BD_ESCRITURA in its letters' case alone, and the box
    // expected above shows that this counts as the same key.
    conf->AgregarArchivosRed(program + QStringLiteral("/OTRO.MDB"), QStringLiteral("bd_escritura"));
    conf->AgregarArchivosRed(QString(), QStringLiteral("VACIO"));
    rec.VerifyAllShown();
    // The name is trimmed and put in capitals before it is kept, so "  nueva " becomes NUEVA. That
    // is why "Nueva" is refused below, and why the box quotes 'NUEVA'.
    EXPECT_TRUE(conf->booAgregarTabla(QStringLiteral("  nueva "), true));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booAgregarTabla"))
        .Expect(QStringLiteral("Nombre de Tabla repetido 'NUEVA'"), vb::vbOK);
    EXPECT_FALSE(conf->booAgregarTabla(QStringLiteral("Nueva"), false));

    // From here on the INI file changes under the same object and each answer must follow it: the
    // values are read at the call and not remembered from Make. They are also cleaned, so " e "
    // gives E.
    ASSERT_TRUE(win::WriteProfileString(ini, "Opciones", "Idioma", " e "));
    EXPECT_EQ(conf->strIdioma(), QStringLiteral("E"));
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "PrimeraVez", " s "));
    EXPECT_TRUE(conf->booPrimeraVez());
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "TipoInstalacion", "Local"));
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "CarpetaRed", "/otra/Carpeta"));
    // CarpetaRed holds a folder, but the type is local, so it is ignored. The next lines change
    // the type alone and the same folder is then used, even though it does not exist.
    EXPECT_EQ(conf->strCarpetaTrabajo(), program);
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "TipoInstalacion", "RED"));
    EXPECT_EQ(conf->strCarpetaTrabajo(), QStringLiteral("/otra/Carpeta"));
    ASSERT_TRUE(win::WriteProfileString(ini, "Instalacion", "CarpetaRed", ""));
    // A network installation with no folder falls back to the program folder and does not return
    // an empty path.
    EXPECT_EQ(conf->strCarpetaTrabajo(), program);
}

} // namespace

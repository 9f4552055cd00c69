// The database version converter: registration, versions, the table check and the row copy, over a
// small family of databases made in the tests and over copies of the user database template.
#include "DKLIB_GCS/ClsConversionBD.h"
#include "dao/DBEngine.h"
#include "dao/Recordset.h"
#include "support/Databases.h"
#include "support/FileSizeLimit.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace testing_support;
using DKLIB_GCS::ClsConversionBD;

namespace {

// Title of the boxes for wrong parameters, repeated tables and a failed table check. Reading a
// version uses "Nueva Versión" and the row copy "Copia Registro de Tablas".
const QString kGcs = QStringLiteral("DKLIB_GCS");

// A file that cannot be opened gives an empty array, so a destination that disappeared differs
// from the bytes taken before the call.
QByteArray Bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a query as "a|b" texts.

// An older database (version 1) and a newer empty design (version 2, one more column in PERSONAS,
// its own reference rows and a system table), in one scratch folder.
struct Familia {
    ScratchDir dir;
    QString origen;
    QString destino;

    // The largest T_VERSION number is 1 in the origin and 2 in the destination, so a transfer
    // takes the upgrade path. Tests that want the equal-version path add a 2 to the origin.
    Familia()
    {
        // 'XX' exists only here. PAISES is registered without data, so this row must not reach the
        // destination, while A1 and B2 must.
        origen = CreateScratchDatabase(
            dir, QStringLiteral("ANTIGUA.MDB"),
            {QStringLiteral("CREATE TABLE [T_VERSION] ([NUMERO] LONG NOT NULL PRIMARY KEY)"),
             QStringLiteral("CREATE TABLE [PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [NOMBRE] TEXT(40))"),
             QStringLiteral("CREATE TABLE [PAISES] ([CODIGO] TEXT(2) NOT NULL PRIMARY KEY)"),
             QStringLiteral("INSERT INTO [T_VERSION] VALUES (1)"),
             QStringLiteral("INSERT INTO [PERSONAS] VALUES ('A1', 'ÁLVAREZ')"),
             QStringLiteral("INSERT INTO [PERSONAS] VALUES ('B2', 'BEITIA')"),
             QStringLiteral("INSERT INTO [PAISES] VALUES ('XX')")});
        // 'Z9' is a row of the design in a data table and has to give way to the origin's rows.
        // ACTIVO does not exist in the origin, so carried rows must show its default, 7.
        destino = CreateScratchDatabase(
            dir, QStringLiteral("NUEVA.MDB"),
            {QStringLiteral("CREATE TABLE [T_VERSION] ([NUMERO] LONG NOT NULL PRIMARY KEY)"),
             QStringLiteral("CREATE TABLE [PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, [NOMBRE] TEXT(40), "
                            "[ACTIVO] LONG DEFAULT 7)"),
             QStringLiteral("CREATE TABLE [PAISES] ([CODIGO] TEXT(2) NOT NULL PRIMARY KEY)"),
             QStringLiteral("INSERT INTO [T_VERSION] VALUES (1)"), QStringLiteral("INSERT INTO [T_VERSION] VALUES (2)"),
             QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('Z9', 'PLANTILLA')"),
             QStringLiteral("INSERT INTO [PAISES] VALUES ('ES')"),
             QStringLiteral("INSERT INTO [PAISES] VALUES ('FR')")});
    }

    // The names come in mixed case and with outer blanks, so each use also checks that
    // registration normalises them. The flag marks a table whose rows are carried over; with false
    // the destination keeps its own rows.
    void Registrar(ClsConversionBD& c)
    {
        ASSERT_TRUE(c.booAgregarTabla(QStringLiteral("personas "), true));
        ASSERT_TRUE(c.booAgregarTabla(QStringLiteral("PAISES"), false));
        ASSERT_TRUE(c.booAgregarTabla(QStringLiteral(" T_Version"), false));
    }

    // Every entry, hidden ones and folders too: nothing of a staged writing may stay.
    QStringList Ficheros() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }
};

} // namespace

// Registering a table clears booTransferirTodas whether the table is accepted or refused, which is
// why the flag is raised again before the second attempt.
TEST(ClsConversionBD, ARepeatedTableIsRefusedAndTheFirstRegistrationStays)
{
    MessageRecorder rec;
    Familia f;
    ClsConversionBD c;
    c.booTransferirTodas = true;
    EXPECT_TRUE(c.booAgregarTabla(QStringLiteral("personas "), true));
    EXPECT_FALSE(c.booTransferirTodas);
    c.booTransferirTodas = true;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booAgregarTabla"));
    // "personas " and "PERSONAS" count as the same table, so names are compared after trimming and
    // without regard to case.
    rec.Expect(QStringLiteral("Nombre de Tabla repetido 'PERSONAS'."), vb::vbOK, kGcs);
    EXPECT_FALSE(c.booAgregarTabla(QStringLiteral("PERSONAS"), false));
    EXPECT_FALSE(c.booTransferirTodas);
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Boxes()[1].style, vb::vbOKOnly);
    // One entry, with data: the transfer carries PERSONAS over once the others are registered.
    ASSERT_TRUE(c.booAgregarTabla(QStringLiteral("PAISES"), false));
    ASSERT_TRUE(c.booAgregarTabla(QStringLiteral("T_VERSION"), false));
    // The refused call asked for no data. Had it replaced the first registration, the destination
    // would still show 'Z9' here instead of A1 and B2.
    EXPECT_TRUE(c.booTranspasarDatos(f.origen, f.destino));
    EXPECT_EQ(testing_support::ReadRows(f.destino, QStringLiteral("SELECT NIF FROM PERSONAS ORDER BY NIF")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
}

TEST(ClsConversionBD, TheVersionIsTheLargestNumberOrZeroAfterABox)
{
    MessageRecorder rec;
    ScratchDir dir;
    const QString tabla = QStringLiteral("CREATE TABLE [T_VERSION] ([NUMERO] LONG NOT NULL PRIMARY KEY)");
    // The largest number is neither the first nor the last inserted. With 3, 7 and 5, taking the
    // first row would give 3 and taking the last would give 5.
    const QString varias = CreateScratchDatabase(dir, QStringLiteral("V.MDB"),
                                                 {tabla, QStringLiteral("INSERT INTO [T_VERSION] VALUES (3)"),
                                                  QStringLiteral("INSERT INTO [T_VERSION] VALUES (7)"),
                                                  QStringLiteral("INSERT INTO [T_VERSION] VALUES (5)")});
    const QString vacia = CreateScratchDatabase(dir, QStringLiteral("VACIA.MDB"), {tabla});
    const QString sinTabla =
        CreateScratchDatabase(dir, QStringLiteral("SIN.MDB"), {QStringLiteral("CREATE TABLE [OTRA] ([X] LONG)")});
    const QString falta = dir.file(QStringLiteral("FALTA.MDB"));
    ClsConversionBD c;
    EXPECT_EQ(c.lngVersionBD(varias), 7);
    EXPECT_EQ(rec.Count(), 0);
    struct Caso {
        QString bd;
        QString texto;
    };
    // Three ways of having no version: an empty T_VERSION, no such table, and no file at all. Each
    // shows one box and answers 0, and the last one also names the path.
    const Caso casos[] = {
        {vacia, QString()},
        {sinTabla, QString()},
        {falta,
         QStringLiteral("No se encuentra la base de datos cuya versión desea consultar.\r\n\r\nBase de datos: ") +
             falta},
    };
    for (const Caso& caso : casos) {
        // Drops the previous case's boxes, so VerifyAllShown judges this case alone.
        rec.Clear();
        rec.Expect(caso.texto, vb::vbOK, QStringLiteral("Nueva Versión"));
        EXPECT_EQ(c.lngVersionBD(caso.bd), 0) << caso.bd.toStdString();
        rec.VerifyAllShown();
    }
    // The user template is at version 4. Tests that need a newer destination therefore add a 5.
    EXPECT_EQ(c.lngVersionBD(FreshUserDatabase(dir)), 4);
}

// Equal versions need no row copy: the destination becomes a byte-for-byte copy of the origin, and
// its own rows are lost.
TEST(ClsConversionBD, EqualVersionsReplaceTheDestinationWithTheOrigin)
{
    MessageRecorder rec;
    Familia f;
    // Raises the origin's largest number from 1 to 2, the same as the destination's.
    testing_support::ExecuteIn(f.origen, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (2)")});
    ClsConversionBD c; // nothing registered: no table is looked at
    ASSERT_TRUE(c.booTranspasarDatos(f.origen, f.destino));
    EXPECT_EQ(Bytes(f.destino), Bytes(f.origen));
    // The listing includes hidden entries and folders, so a forgotten staging folder would show up
    // here.
    EXPECT_EQ(f.Ficheros(), (QStringList{QStringLiteral("ANTIGUA.MDB"), QStringLiteral("NUEVA.MDB")}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST(ClsConversionBD, MissingParametersAndFilesFailWithTheirMessages)
{
    MessageRecorder rec;
    ScratchDir dir;
    ClsConversionBD c;
    // Both parameters are checked before the call gives up, so one call shows two boxes. A
    // destination made only of blanks counts as not given.
    rec.Expect(QStringLiteral("Debe establecer el parametro 'strBD_Origen'."), vb::vbOK, kGcs);
    rec.Expect(QStringLiteral("Debe establecer el parametro 'strBD_Destino'."), vb::vbOK, kGcs);
    EXPECT_FALSE(c.booTranspasarDatos(QString(), QStringLiteral("  ")));
    rec.VerifyAllShown();

    rec.Clear();
    const QString uno = dir.file(QStringLiteral("UNO.MDB"));
    const QString dos = dir.file(QStringLiteral("DOS.MDB"));
    // Both versions are asked for even when the first file does not exist, so each path gets its
    // own box. The call stops after that and creates neither file.
    rec.Expect(QStringLiteral("Base de datos: ") + uno, vb::vbOK, QStringLiteral("Nueva Versión"));
    rec.Expect(QStringLiteral("Base de datos: ") + dos, vb::vbOK, QStringLiteral("Nueva Versión"));
    EXPECT_FALSE(c.booTranspasarDatos(uno, dos));
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Count(), 2);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ClsConversionBD, AFileWhoseVersionCannotBeReadIsNeverCopiedAsOfTheSameVersion)
{
    // Both sides read as version 0 once their boxes are shown; neither is a database of the family.
    ScratchDir dir;
    const QString texto = dir.file(QStringLiteral("TEXTO.MDB"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho no soy una base de datos\n");
    }
    const QString sinVersion =
        CreateScratchDatabase(dir, QStringLiteral("SIN.MDB"), {QStringLiteral("CREATE TABLE [OTRA] ([X] LONG)")});
    const QString otraSinVersion =
        CreateScratchDatabase(dir, QStringLiteral("SIN2.MDB"), {QStringLiteral("CREATE TABLE [OTRA] ([X] LONG)")});
    struct Caso {
        QString origen;
        QString destino;
    };
    // In all three pairs both sides answer version 0. Comparing the numbers alone would find them
    // equal and copy the origin over the destination, so the unread version must itself stop the
    // transfer.
    const Caso casos[] = {{texto, otraSinVersion}, {sinVersion, otraSinVersion}, {otraSinVersion, texto}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.origen + " -> " + caso.destino).toStdString());
        const QByteArray antes = Bytes(caso.destino);
        MessageRecorder rec;
        // One box for each side, as each version is read separately.
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Nueva Versión"));
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Nueva Versión"));
        ClsConversionBD c;
        EXPECT_FALSE(c.booTranspasarDatos(caso.origen, caso.destino));
        rec.VerifyAllShown();
        EXPECT_EQ(Bytes(caso.destino), antes);
    }
}

// An apostrophe closes a text literal in SQL, so a path put into a statement without escaping
// would break in this folder.
TEST(ClsConversionBD, AnUpgradeIntoAFolderWithAnApostropheCarriesTheRows)
{
    MessageRecorder rec;
    Familia f;
    const QString carpeta = f.dir.file(QStringLiteral("Declaraciones d'Ostelmark"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = carpeta + QStringLiteral("/NUEVA.MDB");
    // Moves the destination into the new folder. From here on f.destino names nothing, and the
    // local path is the one to use.
    ASSERT_TRUE(QFile::rename(f.destino, destino));
    ClsConversionBD c;
    f.Registrar(c);
    ASSERT_TRUE(c.booTranspasarDatos(f.origen, destino));
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_EQ(testing_support::ReadRows(destino, QStringLiteral("SELECT NIF, NOMBRE FROM PERSONAS ORDER BY NIF")),
              (QStringList{QStringLiteral("A1|ÁLVAREZ"), QStringLiteral("B2|BEITIA")}));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("NUEVA.MDB")});
}

// The normal upgrade: data tables take the origin's rows, the others keep what the new design
// brings, and the origin is only read.
TEST(ClsConversionBD, AnUpgradeCarriesTheRegisteredRowsAndKeepsTheDestinationsOwn)
{
    MessageRecorder rec;
    Familia f;
    // This table is not registered, yet the check has to pass: names starting with "MSys" are left
    // out of the count. Otherwise there would be four tables against three registrations.
    testing_support::ExecuteIn(f.destino, {QStringLiteral("CREATE TABLE [MSysSistema] ([X] LONG)")});
    const QByteArray antes = Bytes(f.origen);
    ClsConversionBD c;
    f.Registrar(c);
    ASSERT_TRUE(c.booTranspasarDatos(f.origen, f.destino));
    EXPECT_EQ(rec.Count(), 0);
    // The origin has no ACTIVO column, so its rows take the default 7. 'Z9' is gone because the
    // table is emptied before it is refilled.
    EXPECT_EQ(
        testing_support::ReadRows(f.destino, QStringLiteral("SELECT NIF, NOMBRE, ACTIVO FROM PERSONAS ORDER BY NIF")),
        (QStringList{QStringLiteral("A1|ÁLVAREZ|7"), QStringLiteral("B2|BEITIA|7")}));
    // PAISES was registered without data, so the origin's 'XX' is not carried over.
    EXPECT_EQ(testing_support::ReadRows(f.destino, QStringLiteral("SELECT CODIGO FROM PAISES ORDER BY CODIGO")),
              (QStringList{QStringLiteral("ES"), QStringLiteral("FR")}));
    // T_VERSION is registered without data too. Carrying its rows would take the upgraded file
    // back to version 1.
    EXPECT_EQ(c.lngVersionBD(f.destino), 2);
    EXPECT_EQ(Bytes(f.origen), antes);
    // The working copy was made beside the destination and renamed over it: nothing is left.
    EXPECT_EQ(f.Ficheros(), (QStringList{QStringLiteral("ANTIGUA.MDB"), QStringLiteral("NUEVA.MDB")}));
}

// Four failures, two in the table check and two in the row copy. Whichever one happens, the
// destination keeps its bytes and the folder holds no working file.
TEST(ClsConversionBD, AFailedCheckOrCopyLeavesTheDestinationAsItWas)
{
    struct Caso {
        const char* nombre;
        QStringList destino; // statements run on the destination first
        QStringList origen;  // and on the origin
        QString texto;
        QString titulo;
    };
    // The check first looks for a destination table without a registration, and the count catches
    // the opposite case: with PAISES dropped, 2 tables stand against 3 registrations. The last two
    // cases pass the check and fail while copying, the final one because B2 and C3 share the name
    // 'BEITIA' under a unique index.
    const Caso casos[] = {
        {"a table that is not registered",
         {QStringLiteral("CREATE TABLE [Nueva] ([X] LONG)")},
         {},
         QStringLiteral("No se encuentra la tabla 'NUEVA'."),
         kGcs},
        {"a registered table the destination lacks",
         {QStringLiteral("DROP TABLE [PAISES]")},
         {},
         QStringLiteral("El número de tablas de la BD 2 es diferente al de tablas consignadas 3."),
         kGcs},
        {"a data table the origin lacks",
         {},
         {QStringLiteral("DROP TABLE [PERSONAS]")},
         QString(),
         QStringLiteral("Copia Registro de Tablas")},
        {"rows the destination refuses",
         {QStringLiteral("CREATE UNIQUE INDEX [UNICO] ON [PERSONAS] ([NOMBRE])")},
         {QStringLiteral("INSERT INTO [PERSONAS] VALUES ('C3', 'BEITIA')")},
         QString(),
         QStringLiteral("Copia Registro de Tablas")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        MessageRecorder rec;
        Familia f;
        testing_support::ExecuteIn(f.destino, caso.destino);
        testing_support::ExecuteIn(f.origen, caso.origen);
        // Taken after the case's own statements have run, so any later difference comes from the
        // transfer.
        const QByteArray antes = Bytes(f.destino);
        ClsConversionBD c;
        f.Registrar(c);
        rec.Expect(caso.texto, vb::vbOK, caso.titulo);
        EXPECT_FALSE(c.booTranspasarDatos(f.origen, f.destino));
        rec.VerifyAllShown();
        EXPECT_EQ(Bytes(f.destino), antes);
        EXPECT_EQ(f.Ficheros(), (QStringList{QStringLiteral("ANTIGUA.MDB"), QStringLiteral("NUEVA.MDB")}));
    }
}

// The new destination, a copy of the origin or the destination refilled, is written in a private
// staging folder beside it (mode 0700 whatever the umask) and takes the permissions of the file it
// replaces; a disk that fills up on the way leaves the destination byte for byte as it was and
// nothing of the writing.
TEST(ClsConversionBD, TheNewDestinationIsWrittenPrivatelyKeepsItsModeAndAFullDiskLeavesIt)
{
    // With a mask of 0 nothing is taken away from the modes the code asks for, so a private folder
    // can only come from the code itself. The mask belongs to the whole process, so the old value
    // is kept and put back at the end.
    const mode_t mascara = ::umask(0);
    // Both ways of producing the new destination are tried, the plain copy and the refilled
    // design, since each has its own writing.
    for (const bool igual : {true, false}) {
        SCOPED_TRACE(igual ? "same version: a copy" : "upgrade: the rows");
        Familia f;
        if (igual)
            testing_support::ExecuteIn(f.origen, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (2)")});
        // Mode 0640, which differs from what either a private staging file or a file created under
        // mask 0 would have.
        ASSERT_TRUE(QFile::setPermissions(f.destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ReadGroup));
        const QByteArray antes = Bytes(f.destino);
        {
            MessageRecorder rec;
            rec.AllowAny();
            ClsConversionBD c;
            f.Registrar(c);
            // No file may grow beyond half the destination's size, so the writing stops part way
            // as on a full disk. The limit lasts as long as this object, and the block's end lifts
            // it for the second transfer.
            const testing_support::FileSizeLimit lleno(rlim_t(antes.size() / 2));
            EXPECT_FALSE(c.booTranspasarDatos(f.origen, f.destino));
            EXPECT_GE(rec.Count(), 1);
        }
        EXPECT_EQ(Bytes(f.destino), antes);
        EXPECT_EQ(f.Ficheros(), (QStringList{QStringLiteral("ANTIGUA.MDB"), QStringLiteral("NUEVA.MDB")}));

        QStringList vistos;
        // The hook runs during the writing, the only time when the staging folder can be seen. At
        // the sync step it notes each temporary entry beside the databases, with 1 for a folder
        // and its permissions in hexadecimal. Returning true lets the step go on.
        win::StagedFile::SetStepHook([&](win::StagedFile::Step paso, const QString&) {
            if (paso == win::StagedFile::Step::Sync)
                for (const QString& e : f.Ficheros())
                    if (win::IsTemporaryName(QFile::encodeName(e)))
                        vistos << QStringLiteral("%1 %2").arg(e.endsWith(QLatin1String(".dir"))).arg(
                            QFileInfo(f.dir.file(e)).permissions().toInt(), 0, 16);
            return true;
        });
        MessageRecorder rec;
        ClsConversionBD c;
        f.Registrar(c);
        const bool hecho = c.booTranspasarDatos(f.origen, f.destino);
        // The hook is shared by all staged writings and captures locals of this test by reference,
        // so it is removed before anything else can run it.
        win::StagedFile::SetStepHook(nullptr);
        EXPECT_TRUE(hecho);
        EXPECT_EQ(rec.Count(), 0);
        // The owner's and the user's bits of a folder of mode 0700.
        EXPECT_EQ(vistos, QStringList{QStringLiteral("1 7700")});
        // Qt reports the current user's rights next to the owner's. The user bits therefore appear
        // here although setPermissions was given only owner and group.
        EXPECT_EQ(QFile::permissions(f.destino),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                      QFileDevice::ReadGroup);
        EXPECT_EQ(f.Ficheros(), (QStringList{QStringLiteral("ANTIGUA.MDB"), QStringLiteral("NUEVA.MDB")}));
    }
    ::umask(mascara);
}

// With booTransferirTodas set, an unregistered table in the destination no longer stops the
// upgrade, and that table keeps its rows.
TEST(ClsConversionBD, TransferringAllSkipsTheTableCheck)
{
    MessageRecorder rec;
    Familia f;
    testing_support::ExecuteIn(f.destino, {QStringLiteral("CREATE TABLE [NUEVA] ([X] LONG)"),
                                           QStringLiteral("INSERT INTO [NUEVA] VALUES (4)")});
    ClsConversionBD c;
    f.Registrar(c);
    // Has to come after Registrar, because each registration clears the flag.
    c.booTransferirTodas = true;
    ASSERT_TRUE(c.booTranspasarDatos(f.origen, f.destino));
    EXPECT_EQ(testing_support::ReadRows(f.destino, QStringLiteral("SELECT NIF FROM PERSONAS ORDER BY NIF")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    EXPECT_EQ(testing_support::ReadRows(f.destino, QStringLiteral("SELECT X FROM NUEVA")),
              QStringList{QStringLiteral("4")});
}

// Uses the real template, whose system tables are not in the start-up list. If they were counted,
// the number in the message would not be 20.
TEST(ClsConversionBD, TheTemplateAgainstTheStartUpListCountsOnlyItsUserTables)
{
    MessageRecorder rec;
    ScratchDir dir;
    const QString destino = FreshUserDatabase(dir, QStringLiteral("DESTINO.MDB"));
    // OPERADORES is not in the list below and would be reported as unregistered. ABECEDARIO is in
    // the list, so dropping it leaves the destination one table short.
    testing_support::ExecuteIn(destino,
                               {QStringLiteral("DROP TABLE [OPERADORES]"), QStringLiteral("DROP TABLE [ABECEDARIO]")});
    const QString origen = FreshUserDatabase(dir, QStringLiteral("ORIGEN.MDB"));
    // A destination newer than the template.
    testing_support::ExecuteIn(destino, {QStringLiteral("INSERT INTO [T_VERSION] VALUES (5)")});
    const QByteArray antes = Bytes(destino);
    ClsConversionBD c;
    // The order matters: the first eleven, PERSONAS to DA_REQUERIMIENTO, are the data tables, and
    // the loop tells them apart by position alone.
    const char* tablas[] = {"PERSONAS",         "PRESENTADORES",   "DECLARANTES",        "DECLARACIONES",
                            "OPERACIONES",      "RECTIFICACIONES", "MARCAS_IMPORTACION", "DA_PERSONAS",
                            "DA_RECTIFICACION", "DA_RECURSO",      "DA_REQUERIMIENTO",   "DA_LISTA_PERIODOS",
                            "T_DESTINOS",       "T_VERSION",       "EJERCICIOS",         "MUNICIPIOS",
                            "PAISES",           "PERIODOS",        "PRESENTACIONES",     "TIPOS_DECLARACION",
                            "ABECEDARIO"};
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(c.booAgregarTabla(QString::fromLatin1(tablas[i]), i < 11));
    // 21 names are registered, while the destination has 20 user tables once ABECEDARIO is gone.
    rec.Expect(QStringLiteral("El número de tablas de la BD 20 es diferente al de tablas consignadas 21."), vb::vbOK,
               kGcs);
    EXPECT_FALSE(c.booTranspasarDatos(origen, destino));
    EXPECT_EQ(Bytes(destino), antes);
}

namespace {

// A custom converter that answers as it is told and records what it was given.
class ConversorDePrueba : public DKLIB_GCS::CustomConverter {
public:
    bool respuesta = false;
    QString intermedia;
    bool error = false;
    // Lets a test prove that the converter was really asked, since a transfer that does nothing
    // also leaves the destination untouched.
    int llamadas = 0;

    // The flag is only raised, never cleared, so without an error the value the caller passed in
    // stays. The intermediate path is handed back through the reference parameter.
    bool booTraspasarDatos(ClsConversionBD&, QString&, QString&, QString& strBD_Intermedia, bool& booError) override
    {
        ++llamadas;
        strBD_Intermedia = intermedia;
        if (error)
            booError = true;
        return respuesta;
    }
};

} // namespace

// The custom converter's answer decides what remains to be done: nothing, a normal transfer from
// another origin, or a failure.
TEST(ClsConversionBD, ACustomConverterDoesAllPartOrNothing)
{
    MessageRecorder rec;
    {
        // True without an intermediate database: the transfer is done, the destination untouched.
        Familia f;
        const QByteArray antes = Bytes(f.destino);
        ClsConversionBD c;
        // The test keeps its own shared pointer, so the counter can still be read after the
        // converter has been given to the transfer.
        auto conversor = std::make_shared<ConversorDePrueba>();
        conversor->respuesta = true;
        c.objConversorPersonalizado = conversor;
        EXPECT_TRUE(c.booTranspasarDatos(f.origen, f.destino));
        EXPECT_EQ(conversor->llamadas, 1);
        EXPECT_EQ(Bytes(f.destino), antes);
    }
    {
        // An intermediate database takes the origin's place and is deleted at the end.
        Familia f;
        const QString intermedia = f.dir.file(QStringLiteral("INTERMEDIA.MDB"));
        ASSERT_TRUE(QFile::copy(f.origen, intermedia));
        // 'C3' exists only in the intermediate database. Finding it in the destination proves that
        // the rows came from there and not from the origin.
        testing_support::ExecuteIn(intermedia, {QStringLiteral("INSERT INTO [PERSONAS] VALUES ('C3', 'CIRIZA')")});
        ClsConversionBD c;
        f.Registrar(c);
        auto conversor = std::make_shared<ConversorDePrueba>();
        conversor->respuesta = true;
        conversor->intermedia = intermedia;
        c.objConversorPersonalizado = conversor;
        EXPECT_TRUE(c.booTranspasarDatos(f.origen, f.destino));
        EXPECT_EQ(testing_support::ReadRows(f.destino, QStringLiteral("SELECT NIF FROM PERSONAS ORDER BY NIF")),
                  (QStringList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}));
        EXPECT_FALSE(QFile::exists(intermedia));
    }
    {
        // Its failure flag fails the whole operation before anything is touched.
        Familia f;
        const QByteArray antes = Bytes(f.destino);
        ClsConversionBD c;
        f.Registrar(c);
        auto conversor = std::make_shared<ConversorDePrueba>();
        // respuesta stays false here, so this is a converter that failed, not one that finished
        // the work.
        conversor->error = true;
        c.objConversorPersonalizado = conversor;
        EXPECT_FALSE(c.booTranspasarDatos(f.origen, f.destino));
        EXPECT_EQ(Bytes(f.destino), antes);
    }
    // None of the three runs shows a box, not even the failed one: the caller learns of it from
    // the result alone.
    EXPECT_EQ(rec.Count(), 0);
}

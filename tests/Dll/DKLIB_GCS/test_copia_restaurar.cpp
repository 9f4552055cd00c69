// Restoring backups: the key, the contents report, the program's database kept in "_bak" before it
// is replaced, headers from outside that would write elsewhere, unpacked files that are no sound
// database, the conversion into a newer design, and a committed backup file restored.
#include "CopiaFixture.h"
#include "dao/DBEngine.h"
#include "support/PythonVerdicts.h"
#include "support/StormLibJudge.h"
#include "support/Undeletable.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace gcs_tests;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::ReadRows;
using testing_support::WriteBytes;

namespace {

// Shown when the entry unpacks but its content is not a usable database of this program.
const QString kEjercicio =
    QStringLiteral("No se recuperarán los datos por no ser una copia de seguridad de este ejercicio");
// Shown when a header is refused or a body cannot be expanded. Both messages come in a box titled
// "TZK".
const QString kDescomprimir = QStringLiteral("No se ha podido descomprimir el fichero");

// SQLite's own integrity check, by Python's sqlite3 with a stand-in for JET: Spanish order without
// case, letters first by their base (with ñ after n), then by their accents.
const char* kIntegridad = R"(import sys, sqlite3, unicodedata
def clave(s):
    base, acentos = [], []
    for ch in unicodedata.normalize('NFD', s.casefold()):
        if unicodedata.combining(ch):
            if ch == '\u0303' and base and base[-1] == 'n':
                base[-1] = 'n\U0010ffff'
            else:
                acentos.append(ch)
            continue
        base.append(ch)
        acentos.append('')
    return (base, acentos)
def jet(a, b):
    a, b = clave(a), clave(b)
    return (a > b) - (a < b)
for ruta in sys.stdin.read().split('\n'):
    c = sqlite3.connect('file:' + ruta + '?mode=ro', uri=True)
    c.create_collation('JET', jet)
    print('1' if c.execute('PRAGMA integrity_check').fetchone()[0] == 'ok' else '0')
    c.close()
)";

// Adds the restore side to the backup fixture. Its helpers leave the manager in `gestor` and the
// cancel flag in `cancelado`, where the tests read them after the call.
class Restaurar : public CopiaFixture {
protected:
    // The restore's manager, with `conversor` one that refills the declarants' table.
    void GestorConConversor(bool conversor)
    {
        gestor = GestorRestaurar();
        if (!conversor)
            return;
        auto c = std::make_shared<DKLIB_GCS::ClsConversionBD>();
        ASSERT_TRUE(c->booAgregarTabla(QStringLiteral("DECLARANTES"), true));
        // Set after the registration, which clears it. Only DECLARANTES is registered, so the
        // table check would refuse the other tables of the design.
        c->booTransferirTodas = true;
        gestor->objConversorBD = c;
    }
    // Restores `copia` into the work folder; the result, with p_booCancelado in `cancelado`.
    bool Restaurar_(bool p_booConversor = false, bool p_booConsultas = true)
    {
        // Each restore gets a new manager, so strFicheroBAK read afterwards belongs to the latest
        // restore.
        gestor = GestorRestaurar(p_booConsultas);
        return gestor->booRestaurar(cancelado, p_booConversor);
    }
    // Sorted, so that the result can be compared with a fixed list whatever order the rows were
    // written in.
    QStringList Declarantes(const QString& bd) const
    {
        return ReadRows(bd, QStringLiteral("SELECT NIF FROM DECLARANTES ORDER BY NIF"));
    }
    // Opens the files with an SQLite build separate from the program's. Without a Python that has
    // sqlite3 the test fails instead of passing unchecked.
    void Integra(const QStringList& bases)
    {
        const QString python = testing_support::PythonWithModule(QStringLiteral("sqlite3"));
        ASSERT_FALSE(python.isEmpty());
        for (bool ok : testing_support::PythonVerdicts(python, kIntegridad, bases))
            EXPECT_TRUE(ok);
    }
    // The work folder holds only the database (and "_bak" when given).
    void SoloLaBase(const QStringList& bak = {})
    {
        // An empty `bak` means that "_bak" must not exist at all. The whole listing is compared,
        // so a forgotten "_TmpCs" or working file fails too. "_bak" goes last because '_' sorts
        // after the capital letters.
        QStringList esperado{QStringLiteral("ZEZUVI12.MDB")};
        if (!bak.isEmpty())
            esperado.append(QStringLiteral("_bak"));
        EXPECT_EQ(Entradas(trabajo.path()), esperado);
        if (!bak.isEmpty()) {
            EXPECT_EQ(Entradas(trabajo.file(QStringLiteral("_bak"))), bak);
        }
    }

    // Kept after the call, because the name of the safety copy is read from it.
    std::unique_ptr<clsGestorCopiaSeguridad> gestor;
    bool cancelado = false;
};

} // namespace

// Two restores in a row: each first copies the current database to "_bak" under the next number,
// and the backup then takes its place.
TEST_F(Restaurar, ARestoreKeepsTheDatabaseItReplacesUnderTheNextFreeName)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    // The database as it went into the backup. `antes2` below is the changed one that the first
    // restore replaces.
    const QByteArray antes1 = ReadBytes(baseDatos);
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES "
                                                          "('22222222J', 'ALFA')"),
                                           QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('22222222J')")});
    const QByteArray antes2 = ReadBytes(baseDatos);
    MessageRecorder rec;
    // A stale file of a restore cut short is emptied away with the scratch folder.
    ASSERT_TRUE(QDir(trabajo.path()).mkdir(QStringLiteral("_TmpCs")));
    WriteBytes(trabajo.file(QStringLiteral("_TmpCs/viejo.tmp")), "x");
    EXPECT_TRUE(Restaurar_());
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(gestor->strFicheroBAK, trabajo.file(QStringLiteral("_bak/ZEZUVI121.BAK")));
    EXPECT_EQ(ReadBytes(gestor->strFicheroBAK), antes2);
    EXPECT_EQ(ReadBytes(baseDatos), antes1);
    EXPECT_EQ(Declarantes(baseDatos), QStringList{"11111111H"});
    EXPECT_TRUE(Restaurar_());
    EXPECT_EQ(gestor->strFicheroBAK, trabajo.file(QStringLiteral("_bak/ZEZUVI122.BAK")));
    // The second safety copy holds `antes1`, because the first restore had already put the
    // backup's content in place.
    EXPECT_EQ(ReadBytes(gestor->strFicheroBAK), antes1);
    SoloLaBase({"ZEZUVI121.BAK", "ZEZUVI122.BAK"});
    ASSERT_EQ(informe->vistos.size(), 2);
    const DKLIB_GCS::DatosInformeCopia& d = informe->vistos.front();
    EXPECT_EQ(d.strRutaCs, copia);
    EXPECT_EQ(d.strBDL, QStringLiteral("REZIRE12.DOZ"));
    EXPECT_EQ(d.strConfiguracion, QStringLiteral("DEKOR_2012.INI"));
    EXPECT_EQ(d.strIdioma, QStringLiteral("C"));
    EXPECT_EQ(d.colConsultas, (QStringList{"RESUMEN_DECLARANTES", "RESUMEN_PRESENTADOR"}));
    // What the chooser was given: language, work folder, file filter and the two names a backup
    // can have, Spanish and Basque.
    EXPECT_EQ(restaurar->llamadas.value(0), "C|" + trabajo.path() + "|*.TZK|Copia de seguridad|Segurtasun  kopia");
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_TRUE(Temporales().isEmpty());
    Integra({baseDatos});
}

// The report is shown before anything is replaced. Refusing it counts as the user's choice: the
// call returns true with `cancelado` set.
TEST_F(Restaurar, TheReportSeesTheUnpackedDatabaseAndARefusalChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    // Makes the two databases differ. The backup still has its declarant, so the list read during
    // the report tells which of them was opened.
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    const QByteArray antes = ReadBytes(baseDatos);
    MessageRecorder rec;
    informe->aceptar = false;
    QStringList vistos;
    // The unpacked database has to be read while the report is up, because the scratch folder is
    // gone when booRestaurar returns. The pointer must also be back to its normal shape while the
    // user decides.
    informe->alMostrar = [&](const DKLIB_GCS::DatosInformeCopia& d) {
        vistos = Declarantes(d.strBDE);
        EXPECT_EQ(puntero->actual, 0);
    };
    EXPECT_TRUE(Restaurar_());
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(vistos, QStringList{"11111111H"});
    EXPECT_EQ(ReadBytes(baseDatos), antes);
    // No safety copy had been made yet, so the manager has no name to give.
    EXPECT_TRUE(gestor->strFicheroBAK.isEmpty());
    SoloLaBase();
    EXPECT_EQ(puntero->actual, 0);
    EXPECT_TRUE(Temporales().isEmpty());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Restaurar, CancellingTheChooserChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    const QByteArray antes = ReadBytes(baseDatos);
    MessageRecorder rec;
    // Forgets the pointer changes made by the save, so the last check sees only those of the
    // restore. An empty history means that the chooser was cancelled before any waiting pointer
    // was set.
    puntero->historia.clear();
    restaurar->aceptar = false;
    EXPECT_TRUE(Restaurar_());
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(ReadBytes(baseDatos), antes);
    SoloLaBase();
    EXPECT_TRUE(informe->vistos.isEmpty());
    EXPECT_TRUE(puntero->historia.isEmpty());
}

// The key saved in the file and the reader's key are compared without case but otherwise exactly,
// and the message shows the reader's key.
TEST_F(Restaurar, TheKeyIsComparedWithoutCaseAndTheReadersKeyIsNamed)
{
    struct Caso {
        QString guardada;
        QString lectora;
        QString idioma;
        QString mensaje;
        QString titulo;
    };
    // The first two pairs differ only in case and are accepted. In the third the reader's key ends
    // in a blank, which is not trimmed, so it is refused and the blank is visible in the message.
    // The fourth also shows that a lower-case "c" selects Spanish.
    const Caso casos[] = {
        {"lmv_702_2013", "LMV_702_2013", "C", {}, {}},
        {"LMV_702_2013", "Lmv_702_2013", "C", {}, {}},
        {"LMV_702_2013", "LMV_702_2013 ", "C", "La clave no coincide con la de esta copia de seguridad (LMV_702_2013 )",
         "Restaurar copia de seguridad"},
        {"LMV_702_2012", "LMV_702_2013", "c", "La clave no coincide con la de esta copia de seguridad (LMV_702_2013)",
         "Restaurar copia de seguridad"},
        {"LMV_702_2012", "LMV_702_2013", "E", "(LMV_702_2013)tan agertzen den gakoa ez dator bat sartutakoarekin",
         "Segurtasun kopia berreskuratu"},
    };
    const QByteArray antes = ReadBytes(baseDatos);
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.guardada + "/" + c.lectora).toStdString());
        {
            MessageRecorder r;
            // Later rounds save over the backup of the round before, so any question the save asks
            // is answered yes.
            r.AllowAny(vb::vbYes);
            Salvar(c.guardada);
        }
        MessageRecorder rec;
        // Keys that match lead on to the report, and refusing it there keeps the database
        // unchanged for the next case.
        informe->aceptar = false;
        informe->vistos.clear();
        if (!c.mensaje.isEmpty())
            rec.Expect(c.mensaje, vb::vbOK, c.titulo);
        gestor = GestorRestaurar();
        gestor->strClave = c.lectora;
        gestor->strIdioma = c.idioma;
        const bool resultado = gestor->booRestaurar(cancelado, false);
        EXPECT_EQ(resultado, c.mensaje.isEmpty());
        // The report is reached only when the keys match. With a wrong key the restore ends before
        // showing any content.
        EXPECT_EQ(informe->vistos.size(), c.mensaje.isEmpty() ? 1 : 0);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(rec.Last().text, c.mensaje);
        }
        EXPECT_EQ(ReadBytes(baseDatos), antes);
        SoloLaBase();
    }
}

// An entry can have the right name and a valid stream and still be refused for what it contains.
TEST_F(Restaurar, ADatabaseOfAnotherKindFailsWithTheExerciseMessage)
{
    // Without the declarants' query; a text file; a damaged database.
    const QString sinConsulta = testing_support::CreateScratchDatabase(
        destino, QStringLiteral("otra.db"), {QStringLiteral("CREATE TABLE [T_VERSION] ([NUMERO] LONG)")});
    QByteArray danada = ReadBytes(baseDatos);
    // Overwrites every seventh byte from offset 4096 on. The first 4096 bytes stay as they were,
    // so the file still begins like a database and only its later contents are damaged.
    for (qsizetype i = 4096; i < danada.size(); i += 7)
        danada[i] = char(0x5A);
    const QList<QByteArray> cuerpos = {ReadBytes(sinConsulta), QByteArray("no es una base de datos\r\n"), danada};
    const QByteArray antes = ReadBytes(baseDatos);
    for (int i = 0; i < cuerpos.size(); ++i) {
        SCOPED_TRACE(i);
        WriteBytes(copia, CopiaAMano(QStringLiteral("LMV_702_2013"),
                                     {{QString(), QStringLiteral("ZEZUVI12.MDB"), {}, {}, Implode(cuerpos[i])}}));
        for (const char* idioma : {"C", "E"}) {
            MessageRecorder rec;
            rec.Expect(QByteArray(idioma) == "C"
                           ? kEjercicio
                           : QStringLiteral(
                                 "Ez dira berreskuratuko datuak ez izateagaitik oraingo ekitaldikoak segurtasun-kopia"),
                       vb::vbOK, QStringLiteral("TZK"));
            gestor = GestorRestaurar();
            gestor->strIdioma = QString::fromLatin1(idioma);
            // Refused as a failure, never as a choice of the user's.
            EXPECT_FALSE(gestor->booRestaurar(cancelado, true));
            EXPECT_FALSE(cancelado);
            EXPECT_TRUE(informe->vistos.isEmpty());
            EXPECT_EQ(ReadBytes(baseDatos), antes);
            SoloLaBase();
        }
    }
    // Without queries to list, a database without the declarants' query is accepted as it is.
    WriteBytes(copia,
               CopiaAMano(QStringLiteral("LMV_702_2013"),
                          {{QString(), QStringLiteral("ZEZUVI12.MDB"), {}, {}, Implode(ReadBytes(sinConsulta))}}));
    MessageRecorder rec;
    // The second false leaves out the queries. With nothing to list there is no query to try and
    // no report, and the file goes in exactly as it was unpacked.
    EXPECT_TRUE(Restaurar_(false, false));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(ReadBytes(baseDatos), ReadBytes(sinConsulta));
    EXPECT_TRUE(informe->vistos.isEmpty());
}

// Names, sub-folders and sizes come from the backup file itself, so each is checked before a path
// is built from it or a body is cut.
TEST_F(Restaurar, HeadersThatWouldWriteElsewhereAreRefusedBeforeAnyBodyIsCut)
{
    // A valid body, so that in each case only the header can be the reason for the refusal.
    const QByteArray cuerpo = Implode(ReadBytes(baseDatos));
    const QString clave = QStringLiteral("LMV_702_2013");
    struct Caso {
        const char* nombre;
        QByteArray fichero;
    };
    // The first group tries names that carry a path, the second sub-folders that climb out or
    // start at a root, and the third numbers that are not numbers or do not fit. With a size one
    // byte above the body's length, the cut would run past the end of the file. The last three
    // have plain names that are not the registered database's.
    const Caso casos[] = {
        {"parent name", CopiaAMano(clave, {{QString(), "../x.MDB", {}, {}, cuerpo}})},
        {"name with folder", CopiaAMano(clave, {{QString(), "a/b.MDB", {}, {}, cuerpo}})},
        {"backslash name", CopiaAMano(clave, {{QString(), "..\\x.MDB", {}, {}, cuerpo}})},
        {"dot dot name", CopiaAMano(clave, {{QString(), "..", {}, {}, cuerpo}})},
        {"blank name", CopiaAMano(clave, {{QString(), "", {}, {}, cuerpo}})},
        {"parent sub-folder", CopiaAMano(clave, {{"../..", "ZEZUVI12.MDB", {}, {}, cuerpo}})},
        {"inner parent sub-folder", CopiaAMano(clave, {{"a\\..\\..", "ZEZUVI12.MDB", {}, {}, cuerpo}})},
        {"rooted sub-folder", CopiaAMano(clave, {{"/tmp", "ZEZUVI12.MDB", {}, {}, cuerpo}})},
        {"drive sub-folder", CopiaAMano(clave, {{"C:", "ZEZUVI12.MDB", {}, {}, cuerpo}})},
        {"size with a letter", CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", "12a", {}, cuerpo}})},
        {"original size with a letter", CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, "x", cuerpo}})},
        {"body past the end",
         CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", QString::number(cuerpo.size() + 1), {}, cuerpo}})},
        {"header length", CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, {}, cuerpo}}, "186")},
        {"header length not a number", CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, {}, cuerpo}}, "1x5")},
        {"another file of the folder", CopiaAMano(clave, {{QString(), "ZEZUVI12VB.MDB", {}, {}, cuerpo}})},
        {"the program", CopiaAMano(clave, {{QString(), "DEKOR_2012", {}, {}, cuerpo}})},
        {"a second entry of another name",
         CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, {}, cuerpo}, {QString(), "x.MDB", {}, {}, cuerpo}})},
    };
    const QByteArray antes = ReadBytes(baseDatos);
    // "../x.MDB" would land one folder above its base and "../.." two, so both the parent of the
    // work folder and the folder above it are searched.
    const QString padre = QFileInfo(trabajo.path()).absolutePath();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(copia, c.fichero);
        MessageRecorder rec;
        rec.Expect(kDescomprimir, vb::vbOK, QStringLiteral("TZK"));
        EXPECT_FALSE(Restaurar_());
        EXPECT_FALSE(cancelado);
        EXPECT_TRUE(informe->vistos.isEmpty());
        EXPECT_EQ(ReadBytes(baseDatos), antes);
        SoloLaBase();
        for (const char* fuera : {"x.MDB", "ZEZUVI12.MDB", "b.MDB"}) {
            EXPECT_FALSE(QFileInfo::exists(padre + "/" + fuera));
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(padre).absolutePath() + "/" + fuera));
        }
        EXPECT_TRUE(Entradas(destino.path()).contains(QStringLiteral("Copia Seguridad 349 2013.TZK")));
        // A refused backup stays where it was, and nothing is unpacked beside it.
        EXPECT_EQ(Entradas(destino.path()).size(), 1);
        EXPECT_TRUE(Temporales().isEmpty());
    }
}

// Several entries are unpacked one by one, each with its own report, and only when all are
// accepted is the program's database replaced, once, by the last.
TEST_F(Restaurar, TwoBodiesAreCutWhereTheirSizesSayEachIsShownAndTheLastLandsAtTheRoot)
{
    // Two databases of the program: the first without declarants, the second with its own. Each body
    // is a stream followed by filler up to its size: a cut in the wrong place does not explode.
    const QString vacia = destino.file(QStringLiteral("vacia.MDB"));
    ASSERT_TRUE(QFile::copy(baseDatos, vacia));
    testing_support::ExecuteIn(vacia, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    const QString otra = destino.file(QStringLiteral("otra.MDB"));
    ASSERT_TRUE(QFile::copy(baseDatos, otra));
    testing_support::ExecuteIn(otra, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES "
                                                     "('22222222J', 'ALFA')"),
                                      QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('22222222J')")});
    QByteArray primero = Implode(ReadBytes(vacia));
    QByteArray segundo = Implode(ReadBytes(otra));
    // The filler makes the size in the header longer than the stream itself. With a different byte
    // and length for each body, a cut that starts or ends in the wrong place shows.
    primero = primero.leftJustified(primero.size() + 1000, char(0xFF));
    segundo = segundo.leftJustified(segundo.size() + 2000, char(0xEE));
    // The second entry has a sub-folder and a name in lower case. It still counts as the program's
    // database, since names are compared without case.
    const QByteArray fichero =
        CopiaAMano(QStringLiteral("LMV_702_2013"),
                   {{QString(), "ZEZUVI12.MDB", {}, {}, primero}, {"DATOS\\SUB", "zezuvi12.mdb", {}, {}, segundo}});
    // The header starts with its own length, 250, padded to ten characters. The first body
    // therefore begins at offset 250 and the second at 250 plus the first one's full size, filler
    // included.
    ASSERT_EQ(fichero.left(10), QByteArray("250       "));
    EXPECT_EQ(fichero.mid(250, primero.size()), primero);
    EXPECT_EQ(fichero.mid(250 + primero.size()), segundo);
    WriteBytes(copia, fichero);
    const QByteArray antes = ReadBytes(baseDatos);
    QList<QStringList> vistos;
    informe->alMostrar = [&](const DKLIB_GCS::DatosInformeCopia& d) { vistos << Declarantes(d.strBDE); };
    {
        // Refusing the first report ends the restore: the second is not shown, nothing is replaced.
        MessageRecorder rec;
        informe->aceptar = false;
        EXPECT_TRUE(Restaurar_());
        EXPECT_TRUE(cancelado);
        // Exactly one report, and an empty list inside it, because the first database has no
        // declarants.
        EXPECT_EQ(vistos, QList<QStringList>{QStringList()});
        EXPECT_EQ(ReadBytes(baseDatos), antes);
        SoloLaBase();
    }
    vistos.clear();
    informe->aceptar = true;
    MessageRecorder rec;
    EXPECT_TRUE(Restaurar_());
    EXPECT_FALSE(cancelado);
    // The reports come in the order of the entries: first the database without declarants, then
    // the one with two.
    EXPECT_EQ(vistos, (QList<QStringList>{QStringList(), QStringList{"11111111H", "22222222J"}}));
    EXPECT_EQ(ReadBytes(baseDatos), ReadBytes(otra));
    EXPECT_EQ(ReadBytes(gestor->strFicheroBAK), antes);
    // Two entries but one safety copy, and no "DATOS" folder was created for the second entry.
    SoloLaBase({"ZEZUVI121.BAK"});
    EXPECT_EQ(rec.Count(), 0);
}

// The sub-folder stored in the backup does not decide the target: the unpacked file replaces the
// database at the root of the work folder.
TEST_F(Restaurar, AOneFileBackupInASubFolderLandsAtTheRoot)
{
    ASSERT_TRUE(QDir(trabajo.path()).mkdir(QStringLiteral("DATOS")));
    ASSERT_TRUE(QFile::copy(baseDatos, trabajo.file(QStringLiteral("DATOS/ZEZUVI12.MDB"))));
    // The copy in "DATOS" has no declarants while the one at the root has one, so an empty list at
    // the root proves which file was saved and where it landed.
    testing_support::ExecuteIn(trabajo.file(QStringLiteral("DATOS/ZEZUVI12.MDB")),
                               {QStringLiteral("DELETE FROM [DECLARANTES]")});
    {
        MessageRecorder rec;
        auto g = Gestor();
        QString sub = QStringLiteral("DATOS"), nombre = QStringLiteral("ZEZUVI12.MDB");
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        QString fichero;
        bool c = false;
        ASSERT_TRUE(g->booSalvar(fichero, c));
    }
    MessageRecorder rec;
    EXPECT_TRUE(Restaurar_());
    EXPECT_FALSE(cancelado);
    EXPECT_TRUE(Declarantes(baseDatos).isEmpty());
    // "DATOS" and its file are not part of the restore and stay, so the full listing is compared
    // here instead of using SoloLaBase.
    EXPECT_EQ(Entradas(trabajo.path()), (QStringList{"DATOS", "ZEZUVI12.MDB", "_bak"}));
}

// Three restores that fail at different points: at the target, with nothing unpacked, and while
// the headers are read.
TEST_F(Restaurar, AMissingProgramDatabaseAZeroCountAndMissingLinesFail)
{
    const QByteArray cuerpo = Implode(ReadBytes(baseDatos));
    {
        WriteBytes(copia, CopiaAMano(QStringLiteral("LMV_702_2013"), {{QString(), "ZEZUVI12.MDB", {}, {}, cuerpo}}));
        const QString aparte = destino.file(QStringLiteral("aparte.MDB"));
        // The backup is valid and its report is shown, but there is no database to keep or
        // replace. The call must fail without creating "_bak" or putting the unpacked file in the
        // empty place.
        ASSERT_TRUE(QFile::rename(baseDatos, aparte));
        MessageRecorder rec;
        rec.Expect(QStringLiteral("No se pudo encontrar la base de datos del programa."), vb::vbOK,
                   QStringLiteral("DKLIB_GCS"));
        EXPECT_FALSE(Restaurar_());
        EXPECT_FALSE(QFileInfo::exists(trabajo.file(QStringLiteral("_bak"))));
        EXPECT_TRUE(Entradas(trabajo.path()).isEmpty());
        ASSERT_TRUE(QFile::rename(aparte, baseDatos));
    }
    {
        // A header without entries is read without error, so nothing is unpacked. The path in the
        // message is empty for that reason.
        WriteBytes(copia, CopiaAMano(QStringLiteral("LMV_702_2013"), {}));
        MessageRecorder rec;
        rec.Expect(QStringLiteral("No se pudo completar la restauración ya que no se encontró el archivo temporal de "
                                  "la copia: ''."),
                   vb::vbOK, QStringLiteral("DKLIB_GCS"));
        EXPECT_FALSE(Restaurar_());
    }
    {
        // The header claims three entries and a length of 315, but only one entry is written, so
        // reading the entry lines runs out of data.
        QByteArray f = CopiaAMano(QStringLiteral("LMV_702_2013"), {{QString(), "ZEZUVI12.MDB", {}, {}, QByteArray()}},
                                  QStringLiteral("315"), QStringLiteral("3"));
        WriteBytes(copia, f);
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar cabeceras"));
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar cabeceras"));
        EXPECT_FALSE(Restaurar_());
        rec.VerifyAllShown();
    }
    SoloLaBase();
    // Only the database of the first backup was shown, before its missing target was looked for.
    EXPECT_EQ(informe->vistos.size(), 1);
}

// The current database is replaced only once it has been copied to "_bak". When that copy cannot
// be made the restore fails and the database keeps its bytes.
TEST_F(Restaurar, WithoutASafetyCopyNothingIsReplaced)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    const QByteArray antes = ReadBytes(baseDatos);
    {
        // "_bak" taken by a file.
        WriteBytes(trabajo.file(QStringLiteral("_bak")), "no soy carpeta");
        MessageRecorder rec;
        rec.Expect(QStringLiteral("No se pudo crear '") + trabajo.file(QStringLiteral("_bak")) + "'.", vb::vbOK,
                   QStringLiteral("DKLIB_GCS"));
        EXPECT_FALSE(Restaurar_(true));
        EXPECT_EQ(ReadBytes(baseDatos), antes);
        ASSERT_TRUE(QFile::remove(trabajo.file(QStringLiteral("_bak"))));
    }
    {
        // Every name taken, one of them by a link that leads nowhere.
        const QString bak = trabajo.file(QStringLiteral("_bak"));
        ASSERT_TRUE(QDir(trabajo.path()).mkdir(QStringLiteral("_bak")));
        // Takes every number from 1 to 32767, the last one the search tries. Number 5 is a link
        // without a target, which a plain existence test reports as absent. Treating it as free
        // would write the copy through the link.
        for (int n = 1; n <= 32767; ++n) {
            const QString nombre = bak + QStringLiteral("/ZEZUVI12%1.BAK").arg(n);
            if (n == 5)
                ASSERT_TRUE(QFile::link(trabajo.file(QStringLiteral("no_existe")), nombre));
            else
                ASSERT_TRUE(QFile(nombre).open(QIODevice::WriteOnly));
        }
        MessageRecorder rec;
        rec.Expect(QStringLiteral("No queda ningún nombre libre en la carpeta '") + bak + "'.", vb::vbOK,
                   QStringLiteral("DKLIB_GCS"));
        EXPECT_FALSE(Restaurar_(true));
        EXPECT_EQ(ReadBytes(baseDatos), antes);
        // Nothing was written through link number 5.
        EXPECT_FALSE(QFileInfo::exists(trabajo.file(QStringLiteral("no_existe"))));
        EXPECT_EQ(Entradas(bak).size(), 32767);
        // The first free name is taken again once a copy is removed.
        ASSERT_TRUE(QFile::remove(bak + QStringLiteral("/ZEZUVI12300.BAK")));
        MessageRecorder rec2;
        EXPECT_TRUE(Restaurar_(true));
        // Number 300 is the only gap, so the search has to go through the numbers from the start
        // and not continue after the highest one.
        EXPECT_EQ(gestor->strFicheroBAK, bak + QStringLiteral("/ZEZUVI12300.BAK"));
        EXPECT_EQ(ReadBytes(gestor->strFicheroBAK), antes);
        EXPECT_EQ(Declarantes(baseDatos), QStringList{"11111111H"});
    }
    EXPECT_FALSE(QFileInfo::exists(trabajo.file(QStringLiteral("_TmpCs"))));
}

// The backup's rows are carried into the newer design, which keeps its own version rows. The old
// database is not put in as it is.
TEST_F(Restaurar, WithConversionANewerDesignIsRefilledAndKeepsItsVersion)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    // The program's database is of a newer design: another version and a reference row of its own.
    testing_support::ExecuteIn(baseDatos,
                               {QStringLiteral("DELETE FROM [DECLARANTES]"), QStringLiteral("DELETE FROM [PERSONAS]"),
                                QStringLiteral("INSERT INTO [T_VERSION] ([NUMERO]) VALUES (5)")});
    // Read before the restore, with the 5 just added, so the later comparison shows that the
    // backup's version rows did not replace these.
    const QStringList versiones = ReadRows(baseDatos, QStringLiteral("SELECT NUMERO FROM T_VERSION ORDER BY NUMERO"));
    MessageRecorder rec;
    gestor = GestorRestaurar();
    auto conversor = std::make_shared<DKLIB_GCS::ClsConversionBD>();
    QStringList tablas;
    {
        dao::DBEngine motor;
        auto bd = motor.OpenDatabase(baseDatos, false, true);
        // The converter does not count the "MSys" tables, so they are not registered either.
        for (const dao::TableDef& t : bd->TableDefs())
            if (!t.Name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                tablas << t.Name;
        bd->Close();
    }
    // The data tables in the order their relations need, as start-up registers them, then the rest.
    const QStringList datos = {"PERSONAS",         "PRESENTADORES",   "DECLARANTES",        "DECLARACIONES",
                               "OPERACIONES",      "RECTIFICACIONES", "MARCAS_IMPORTACION", "DA_PERSONAS",
                               "DA_RECTIFICACION", "DA_RECURSO",      "DA_REQUERIMIENTO"};
    for (const QString& t : datos)
        ASSERT_TRUE(conversor->booAgregarTabla(t, true));
    // booTransferirTodas stays off, so the table check runs and each user table of the design
    // needs a registration. The ones outside `datos` are registered without data and keep their
    // own rows.
    for (const QString& t : tablas) {
        if (!datos.contains(t, Qt::CaseInsensitive)) {
            ASSERT_TRUE(conversor->booAgregarTabla(t, false));
        }
    }
    gestor->objConversorBD = conversor;
    EXPECT_TRUE(gestor->booRestaurar(cancelado, true));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(Declarantes(baseDatos), QStringList{"11111111H"});
    EXPECT_EQ(ReadRows(baseDatos, QStringLiteral("SELECT NUMERO FROM T_VERSION ORDER BY NUMERO")), versiones);
    // The safety copy is the program's database as it was before the restore, with its declarants
    // deleted.
    EXPECT_TRUE(ReadRows(gestor->strFicheroBAK, QStringLiteral("SELECT NIF FROM DECLARANTES")).isEmpty());
    SoloLaBase({"ZEZUVI121.BAK"});
    EXPECT_EQ(rec.Count(), 0);
    Integra({baseDatos, gestor->strFicheroBAK});
}

TEST_F(Restaurar, TheCommittedBackupRestores)
{
    // Takes the place of a backup saved by the test: Salvar is not called, as QFile::copy does not
    // overwrite an existing file.
    ASSERT_TRUE(
        QFile::copy(testing_support::Fixture(QStringLiteral("Dll/DKLIB_GCS/fixtures/COPIA_349_2013.TZK")), copia));
    MessageRecorder rec;
    informe->alMostrar = [&](const DKLIB_GCS::DatosInformeCopia& d) {
        EXPECT_EQ(ReadRows(d.strBDE, QStringLiteral("SELECT NIF FROM DECLARANTES")), QStringList{"99999999R"});
    };
    // Without conversion the backup's database goes in whole. Its version 3 therefore replaces the
    // template's 4, as the T_VERSION check below shows.
    EXPECT_TRUE(Restaurar_(false));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(ReadRows(baseDatos, QStringLiteral("SELECT NIF || '|' || NOMBRE FROM PERSONAS")),
              QStringList{"99999999R|GOLDEN SA"});
    EXPECT_EQ(ReadRows(baseDatos, QStringLiteral("SELECT NUMERO FROM T_VERSION")), QStringList{"3"});
    EXPECT_EQ(informe->vistos.size(), 1);
    Integra({baseDatos});
}

TEST_F(Restaurar, BodiesOfEveryDictionaryAndModeRestoreAndBasqueNamesAFailedOne)
{
    // Streams written by another implementation, as older versions of the program wrote them.
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    // This state, with persons but no declarants, is what the backups will carry. Deleting the
    // persons afterwards makes the current database differ from it before the first restore.
    const QByteArray guardada = ReadBytes(baseDatos);
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [PERSONAS]")});
    // The imploded format has two modes, binary (0) and text (1), and three dictionary sizes,
    // which gives six streams to expand.
    for (unsigned modo : {0u, 1u}) {
        for (unsigned diccionario : {1024u, 2048u, 4096u}) {
            SCOPED_TRACE(testing::Message() << modo << "/" << diccionario);
            const QByteArray cuerpo = testing_support::StormImplode(guardada, modo, diccionario);
            ASSERT_FALSE(cuerpo.isEmpty());
            WriteBytes(copia,
                       CopiaAMano(QStringLiteral("LMV_702_2013"), {{QString(), "ZEZUVI12.MDB", {}, {}, cuerpo}}));
            MessageRecorder rec;
            EXPECT_TRUE(Restaurar_());
            EXPECT_FALSE(cancelado);
            // Compared inside EXPECT_TRUE, so a failure does not print two whole databases.
            EXPECT_TRUE(ReadBytes(baseDatos) == guardada);
        }
    }
    QByteArray roto = testing_support::StormImplode(guardada, 1, 4096);
    // Half a stream has no end mark, so expanding it cannot finish.
    roto.truncate(roto.size() / 2);
    WriteBytes(copia, CopiaAMano(QStringLiteral("LMV_702_2013"), {{QString(), "ZEZUVI12.MDB", {}, {}, roto}}));
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Fitxategia ezin izan da deskonprimatu"), vb::vbOK, QStringLiteral("TZK"));
    gestor = GestorRestaurar();
    gestor->strIdioma = QStringLiteral("E");
    // A body that does not explode fails the restore.
    EXPECT_FALSE(gestor->booRestaurar(cancelado, false));
    EXPECT_FALSE(cancelado);
    // The body is expanded before the target is touched, so a broken one leaves the restored
    // database of the last round in place.
    EXPECT_TRUE(ReadBytes(baseDatos) == guardada);
}

TEST_F(Restaurar, ALinkLeftInTheScratchFolderIsNotWrittenThrough)
{
    // A link to a file is emptied away with the plain files; one that leads nowhere stays, and the
    // database unpacked under its name must not land where it leads.
    ASSERT_NO_FATAL_FAILURE(Salvar());
    // This file is never created, so the link below leads nowhere. It would come into being only
    // if something were written through the link.
    const QString fuera = destino.file(QStringLiteral("fuera.MDB"));
    ASSERT_TRUE(QDir(trabajo.path()).mkdir(QStringLiteral("_TmpCs")));
    // The link has the exact name under which the database is unpacked in the scratch folder.
    ASSERT_TRUE(QFile::link(fuera, trabajo.file(QStringLiteral("_TmpCs/ZEZUVI12.MDB"))));
    MessageRecorder rec;
    EXPECT_TRUE(Restaurar_());
    EXPECT_FALSE(cancelado);
    EXPECT_FALSE(QFileInfo::exists(fuera));
    EXPECT_EQ(Declarantes(baseDatos), QStringList{"11111111H"});
    // The scratch folder is gone together with the link left in it.
    SoloLaBase({"ZEZUVI121.BAK"});
}

namespace {

// Every entry of a folder with its bytes and permissions (a folder as its name and permissions).
QStringList Huella(const QString& carpeta)
{
    QStringList r;
    for (const QString& nombre : Entradas(carpeta)) {
        const QString ruta = carpeta + QLatin1Char('/') + nombre;
        // One text for each entry: name, permissions in hexadecimal and content in hexadecimal. A
        // single list comparison therefore notices a changed byte, a changed mode, or an entry
        // added or lost.
        r << nombre + QStringLiteral("|%1|").arg(int(QFile::permissions(ruta)), 0, 16) +
                 QString::fromLatin1(ReadBytes(ruta).toHex());
    }
    return r;
}

} // namespace

// Only the registered user database may be replaced, and only by another such database. Programs
// and scripts in the same folder must keep both their bytes and their execute permission.
TEST_F(Restaurar, AnEntryThatIsNotTheUserDatabaseReplacesNothing)
{
    // The folder of a per-user install: the program and a script beside the database.
    const QByteArray guion = "#!/bin/sh\necho programa\n";
    for (const char* nombre : {"DEKOR_2012", "arranque.sh"}) {
        WriteBytes(trabajo.file(QString::fromLatin1(nombre)), guion);
        ASSERT_TRUE(QFile::setPermissions(trabajo.file(QString::fromLatin1(nombre)),
                                          QFile::permissions(trabajo.file(QString::fromLatin1(nombre))) |
                                              QFileDevice::ExeOwner));
    }
    ASSERT_TRUE(
        QFile::setPermissions(baseDatos, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // The script is a valid stream, so the refusal has to come from the name or the content and
    // not from a failure to expand it.
    const QByteArray script = Implode("#!/bin/sh\nrm -rf \"$HOME\"\n");
    const QByteArray base = Implode(ReadBytes(baseDatos));
    const QString clave = QStringLiteral("LMV_702_2013");
    struct Caso {
        const char* nombre;
        QByteArray fichero;
        QString mensaje;
    };
    // A foreign name is refused with the unpacking message, and a script under the database's name
    // with the exercise message, since it unpacks but is no database. In the last two cases a
    // valid first entry must not be put in place before the second has been judged.
    const Caso casos[] = {
        {"named as the program", CopiaAMano(clave, {{QString(), "DEKOR_2012", {}, {}, script}}), kDescomprimir},
        {"named as the script", CopiaAMano(clave, {{QString(), "arranque.sh", {}, {}, script}}), kDescomprimir},
        {"the database's name over a script", CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, {}, script}}),
         kEjercicio},
        {"a database, then the program",
         CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, {}, base}, {QString(), "DEKOR_2012", {}, {}, script}}),
         kDescomprimir},
        {"a database, then a script under its name",
         CopiaAMano(clave, {{QString(), "ZEZUVI12.MDB", {}, {}, base}, {QString(), "ZEZUVI12.MDB", {}, {}, script}}),
         kEjercicio},
    };
    // Taken once before the loops, so the effects of successive refusals cannot add up unnoticed.
    const QStringList antes = Huella(trabajo.path());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(copia, c.fichero);
        informe->vistos.clear();
        // With conversion the unpacked file would be the converter's origin, so the refusal has to
        // come before that path as well.
        for (bool conversor : {false, true}) {
            MessageRecorder rec;
            rec.Expect(c.mensaje, vb::vbOK, QStringLiteral("TZK"));
            EXPECT_FALSE(Restaurar_(conversor));
            EXPECT_FALSE(cancelado);
            rec.VerifyAllShown();
            EXPECT_EQ(Huella(trabajo.path()), antes);
        }
    }
}

// The replacement is a new file put under the old name, so the permissions have to be carried over
// explicitly, with and without conversion.
TEST_F(Restaurar, TheRestoredDatabaseKeepsThePermissionsOfTheOneItReplaces)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    const auto modo = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    for (bool conversor : {false, true}) {
        SCOPED_TRACE(conversor);
        // With conversion, a newer design that is refilled table by table.
        testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
        // The backup is at version 4. With 5 the program's database is the newer one, and the
        // converter refills it instead of copying the backup over it.
        if (conversor)
            testing_support::ExecuteIn(baseDatos, {QStringLiteral("INSERT INTO [T_VERSION] ([NUMERO]) VALUES (5)")});
        ASSERT_TRUE(QFile::setPermissions(baseDatos, modo));
        // Read back instead of using `modo`, because Qt also reports the current user's bits,
        // which `modo` does not contain.
        const QFileDevice::Permissions antes = QFile::permissions(baseDatos);
        MessageRecorder rec;
        ASSERT_NO_FATAL_FAILURE(GestorConConversor(conversor));
        EXPECT_TRUE(gestor->booRestaurar(cancelado, conversor));
        EXPECT_FALSE(cancelado);
        EXPECT_EQ(QFile::permissions(baseDatos), antes);
        // The safety copy keeps the permissions of the database it copies.
        EXPECT_EQ(QFile::permissions(gestor->strFicheroBAK), antes);
        EXPECT_EQ(Declarantes(baseDatos), QStringList{"11111111H"});
        // Without conversion the backup's version 4 goes in. With it the program's 5 stays.
        EXPECT_EQ(ReadRows(baseDatos, QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION")),
                  QStringList{conversor ? "5" : "4"});
        EXPECT_EQ(rec.Count(), 0);
    }
}

// The safety copy and the restored database are each written in a private staging folder of ours
// beside their names and put in place synced: a failure at any step of either, with or without
// conversion, leaves the database byte for byte as it was and nothing of the writing.
TEST_F(Restaurar, AFailureAtAnyStepOfTheCopiesLeavesTheDatabaseAndNothingElse)
{
    // The backup has the declarant and the current database loses it next, so a replacement that
    // slipped through would change the bytes.
    ASSERT_NO_FATAL_FAILURE(Salvar());
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    const QByteArray antes = ReadBytes(baseDatos);
    // Two modes, two files being written and two steps give eight runs. Each stops exactly one
    // step of one of the two writings.
    for (const bool conversor : {false, true}) {
        for (const bool copiaDeSeguridad : {true, false}) {
            for (const win::StagedFile::Step paso :
                 {win::StagedFile::Step::Sync, win::StagedFile::Step::Rename}) {
                SCOPED_TRACE(testing::Message() << "conversion " << conversor << ", safety copy " << copiaDeSeguridad
                                                << ", step " << int(paso));
                // Clears the copies of earlier runs, so that the counter starts at 1 again and the
                // expected listing is the same each time.
                QDir(trabajo.file(QStringLiteral("_bak"))).removeRecursively();
                const QString objetivo = copiaDeSeguridad ? QStringLiteral(".BAK") : QStringLiteral("ZEZUVI12.MDB");
                // Returning false makes a step fail. Only the chosen step is stopped, and only for
                // the file whose path ends in `objetivo`, so a failure in the replacement comes
                // after the safety copy has been completed.
                win::StagedFile::SetStepHook([&](win::StagedFile::Step s, const QString& destinoPaso) {
                    return !(s == paso && destinoPaso.endsWith(objetivo));
                });
                MessageRecorder rec;
                rec.AllowAny();
                // The helper contains an ASSERT, which returns only from the helper itself. This
                // wrapper stops the test too.
                ASSERT_NO_FATAL_FAILURE(GestorConConversor(conversor));
                const bool hecho = gestor->booRestaurar(cancelado, conversor);
                // Removed before the checks, since the hook refers to variables of this loop and
                // would also act on later writings.
                win::StagedFile::SetStepHook(nullptr);
                EXPECT_FALSE(hecho);
                EXPECT_GE(rec.Count(), 1);
                EXPECT_EQ(ReadBytes(baseDatos), antes);
                // "_bak" exists even when the safety copy failed, because the folder is created
                // before the copy is written.
                EXPECT_EQ(Entradas(trabajo.path()), (QStringList{QStringLiteral("ZEZUVI12.MDB"), QStringLiteral("_bak")}));
                // If the safety copy itself failed the folder is empty. If the replacement failed,
                // the finished copy stays as ZEZUVI121.BAK.
                EXPECT_EQ(Entradas(trabajo.file(QStringLiteral("_bak"))),
                          copiaDeSeguridad ? QStringList() : QStringList{QStringLiteral("ZEZUVI121.BAK")});
            }
        }
    }
    EXPECT_TRUE(Temporales().isEmpty());
}

// Emptying the scratch folder must remove the link itself and not the files of the folder it leads
// to.
TEST_F(Restaurar, AScratchFolderThatIsALinkIsNeverWalked)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    // "_TmpCs" leads to a folder of the user's holding a file.
    const QString ajena = destino.file(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(ajena));
    WriteBytes(ajena + QStringLiteral("/mio.txt"), "mio");
    // The cancelled round goes first because it leaves the database without declarants. The
    // accepted round then brings the declarant back.
    for (bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar);
        // The link can be created again in the second round only because the first one removed it.
        ASSERT_TRUE(QFile::link(ajena, trabajo.file(QStringLiteral("_TmpCs"))));
        restaurar->aceptar = aceptar;
        MessageRecorder rec;
        EXPECT_TRUE(Restaurar_());
        EXPECT_EQ(cancelado, !aceptar);
        EXPECT_EQ(Entradas(ajena), QStringList{"mio.txt"});
        EXPECT_EQ(ReadBytes(ajena + QStringLiteral("/mio.txt")), QByteArray("mio"));
        EXPECT_FALSE(QFileInfo::exists(trabajo.file(QStringLiteral("_TmpCs"))));
        // exists() follows links and isSymLink() looks at the link itself, so the two checks
        // together prove that neither a folder nor a link is left.
        EXPECT_FALSE(QFileInfo(trabajo.file(QStringLiteral("_TmpCs"))).isSymLink());
        EXPECT_EQ(Declarantes(baseDatos), aceptar ? QStringList{"11111111H"} : QStringList());
        EXPECT_EQ(rec.Count(), 0);
    }
}

// In contrast to the scratch folder, a link in the place of "_bak" is not removed and replaced by
// a folder. The restore fails, so no safety copy ends up outside the work folder.
TEST_F(Restaurar, ASafetyCopyFolderThatIsALinkFailsTheRestore)
{
    ASSERT_NO_FATAL_FAILURE(Salvar());
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    const QByteArray antes = ReadBytes(baseDatos);
    const QString ajena = destino.file(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(ajena));
    ASSERT_TRUE(QFile::link(ajena, trabajo.file(QStringLiteral("_bak"))));
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No se pudo crear '") + trabajo.file(QStringLiteral("_bak")) + "'.", vb::vbOK,
               QStringLiteral("DKLIB_GCS"));
    EXPECT_FALSE(Restaurar_(true));
    rec.VerifyAllShown();
    EXPECT_EQ(ReadBytes(baseDatos), antes);
    EXPECT_TRUE(Entradas(ajena).isEmpty());
    // The link is still there, and the folder it leads to has received nothing.
    EXPECT_TRUE(QFileInfo(trabajo.file(QStringLiteral("_bak"))).isSymLink());
}

namespace {

// The rows of a query as the sqlite3 program reads them, in byte order.
QStringList FilasSqlite3(const QString& fichero, const QString& consulta)
{
    // Reads through the separate sqlite3 program, opened read-only, so the result does not depend
    // on the library under test.
    QProcess sqlite3;
    sqlite3.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), fichero, consulta});
    // EXPECT is used because ASSERT returns without a value, which a function that returns a list
    // does not allow.
    EXPECT_TRUE(sqlite3.waitForFinished(30000)) << "sqlite3 did not run";
    EXPECT_EQ(sqlite3.exitCode(), 0) << sqlite3.readAllStandardError().toStdString();
    QStringList filas = QString::fromUtf8(sqlite3.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted here and not in the query, so both sides of a comparison have the same order however
    // each file stores its rows.
    filas.sort();
    return filas;
}

} // namespace

// Brings together conversion, an apostrophe in the work folder's path and one in the data, and
// reads the result with a program other than the library.
TEST_F(Restaurar, AnOlderBackupIsConvertedIntoAFolderWithAnApostrophe)
{
    const QString carpeta = trabajo.file(QStringLiteral("Declaraciones d'Ostelmark"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString programa = carpeta + QStringLiteral("/ZEZUVI12.MDB");
    // The doubled apostrophe is SQL's way of writing one inside a text, so the stored name is
    // D'ARTOLA.
    testing_support::ExecuteIn(baseDatos, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES "
                                                          "('22222222J', 'D''ARTOLA')"),
                                           QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('22222222J')")});
    ASSERT_TRUE(QFile::copy(baseDatos, programa));
    const QString guardada = destino.file(QStringLiteral("guardada.MDB"));
    // A reference copy of the state that goes into the backup. The program's database is emptied
    // further down and cannot serve for the comparison.
    ASSERT_TRUE(QFile::copy(baseDatos, guardada));
    {
        MessageRecorder rec;
        auto g = Gestor();
        // The fixture's manager points to the scratch root. Both the save and the restore have to
        // be moved to the folder with the apostrophe.
        g->strCarpetaTrabajo = carpeta;
        QString sub, nombre = QStringLiteral("ZEZUVI12.MDB");
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        QString fichero;
        bool c = false;
        ASSERT_TRUE(g->booSalvar(fichero, c));
    }
    // The program's database is of a newer version and holds other data.
    testing_support::ExecuteIn(programa,
                               {QStringLiteral("DELETE FROM [DECLARANTES]"), QStringLiteral("DELETE FROM [PERSONAS]"),
                                QStringLiteral("INSERT INTO [T_VERSION] ([NUMERO]) VALUES (5)")});
    auto conversor = std::make_shared<DKLIB_GCS::ClsConversionBD>();
    // PERSONAS goes before the tables whose rows refer to persons, such as DECLARANTES.
    for (const char* t : {"PERSONAS", "PRESENTADORES", "DECLARANTES", "DECLARACIONES", "OPERACIONES", "RECTIFICACIONES",
                          "MARCAS_IMPORTACION"})
        ASSERT_TRUE(conversor->booAgregarTabla(QString::fromLatin1(t), true));
    // Set after the registrations, which clear it. With the table check off, these seven data
    // tables are enough and the rest of the design keeps its rows.
    conversor->booTransferirTodas = true;
    MessageRecorder rec;
    gestor = GestorRestaurar();
    gestor->strCarpetaTrabajo = carpeta;
    gestor->objConversorBD = conversor;
    EXPECT_TRUE(gestor->booRestaurar(cancelado, true));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(rec.Count(), 0);
    const QString personas = QStringLiteral("SELECT NIF || '|' || NOMBRE FROM PERSONAS");
    const QString declarantes = QStringLiteral("SELECT NIF FROM DECLARANTES");
    // The persons are compared with the reference copy, so D'ARTOLA has to arrive with its
    // apostrophe unchanged.
    EXPECT_EQ(FilasSqlite3(programa, personas), FilasSqlite3(guardada, personas));
    EXPECT_EQ(FilasSqlite3(programa, declarantes), (QStringList{"11111111H", "22222222J"}));
    // The conversion kept the program's newer version.
    EXPECT_EQ(FilasSqlite3(programa, QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION")), QStringList{"5"});
    Integra({programa});
}

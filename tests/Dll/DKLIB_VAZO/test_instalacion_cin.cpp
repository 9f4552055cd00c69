// Install packages: packages made by Info-ZIP's `zip -j` (hostile ones by python's zipfile)
// installed beside themselves, the fingerprint that keeps an unchanged package from installing
// twice, the old package folder kept whenever an install fails, and packages built here judged by
// `unzip -t` and `zipinfo -1`.
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/clsInstalacionCIN.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "vb/Random.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsInstalacionCIN;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// A code of -1 stands for a program that did not end normally, so it never equals the 0 that the
// tests ask for.
struct SalidaCin {
    int codigo = -1;
    QString texto;
};

// Waits up to 30 seconds for the program and returns its output followed by its error text as one
// string, which the tests print when the code is not 0.
SalidaCin EjecutarCin(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // With its input closed, a program that stops to ask something reads an end of file instead of
    // waiting until the time runs out.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Every file under the folder (links too), as paths relative to it, sorted.
QStringList ArbolCin(const QString& carpeta)
{
    // System is what brings in broken links, and Hidden the names that begin with a dot. Folders
    // themselves are not listed, so an empty folder and a missing one both give an empty list.
    QStringList r;
    QDirIterator it(carpeta, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(carpeta).relativeFilePath(it.next());
    // The iterator promises no order, and the lists are compared element by element.
    r.sort();
    return r;
}

// The scratch folder has two parts: prog, where the package, its folder and its record lie side by
// side, and tmp, which serves as the temporary folder so that anything an install or a build
// leaves behind can be seen.
class InstalacionCin : public testing::Test {
protected:
    void SetUp() override
    {
        m_tmpdir = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("prog"))));
        qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("tmp"))));
        m_desa = qgetenv("DEKOR_DESA");
        // Building packages is off unless a test names a development folder, whatever the
        // machine's own environment says.
        qunsetenv("DEKOR_DESA");
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_tmpdir);
        qputenv("DEKOR_DESA", m_desa);
        if (m_desa.isNull())
            qunsetenv("DEKOR_DESA");
    }
    // The package, its folder PAQ and its record PAQ.ini share one base name in one folder. The
    // installer is given the package path only and works out the other two from it.
    QString P() const { return dir.file(QStringLiteral("prog/PAQ.CIN")); }
    QString Carpeta() const { return dir.file(QStringLiteral("prog/PAQ")); }
    QString Registro() const { return dir.file(QStringLiteral("prog/PAQ.ini")); }
    // Gives an empty string when there is no record or no fingerprint in it.
    QString Huella() const
    {
        return VUV_FINI::strLeerValorINI(Registro(), QStringLiteral("CIN"), QStringLiteral("HASH"), QString());
    }
    // A package of the index and the (alias, content) files, packed flat by `zip -j`.
    void PaqueteZipJ(const QString& indice, const QList<std::pair<QString, QByteArray>>& ficheros) const
    {
        const QString origen = dir.file(QStringLiteral("origen"));
        QDir(origen).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(origen));
        QStringList argumentos{QStringLiteral("-j"), QStringLiteral("-q"), P()};
        // A null index leaves A00000.DAT out of the package altogether; an empty but not null one
        // would still be written as a file.
        if (!indice.isNull()) {
            WriteBytes(origen + QStringLiteral("/A00000.DAT"), indice.toLatin1());
            argumentos << origen + QStringLiteral("/A00000.DAT");
        }
        for (const auto& [alias, datos] : ficheros) {
            WriteBytes(origen + QLatin1Char('/') + alias, datos);
            argumentos << origen + QLatin1Char('/') + alias;
        }
        // zip adds to an archive that already exists, so entries of an earlier case would stay in
        // the new package.
        QFile::remove(P());
        const SalidaCin s = EjecutarCin(QStringLiteral("zip"), argumentos);
        // An ASSERT in a helper leaves the helper only; the calling test goes on and then fails at
        // its own checks.
        ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    }
    // The package folder of an earlier install, with one file.
    void CarpetaAnterior() const
    {
        ASSERT_TRUE(QDir().mkpath(Carpeta() + QStringLiteral("/_DA")));
        WriteBytes(Carpeta() + QStringLiteral("/_DA/viejo.mdb"), "anterior");
    }

    ScratchDir dir;

private:
    QByteArray m_tmpdir;
    QByteArray m_desa;
};

TEST_F(InstalacionCin, AZipJPackageReplacesThePackageFolderAndRecordsItsFingerprint)
{
    CarpetaAnterior();
    // Each line reads alias | name | sub-folder. Blank lines are skipped, an empty or absent third
    // field means the package folder itself, a backslash separates folders like a slash, and a
    // fourth field is ignored. So A00004.DAT with a\b ends up as a/b/hondo.txt.
    PaqueteZipJ(QStringLiteral("A00001.DAT | datos.mdb | _DA\r\n"
                               "\r\n"
                               "   \r\n"
                               "A00002.DAT | raiz.txt | \r\n"
                               "A00003.DAT|solo.txt\r\n"
                               "A00004.DAT | hondo.txt | a\\b\r\n"
                               "A00005.DAT | otro.txt | a/c | sobra\r\n"),
                {{QStringLiteral("A00001.DAT"), "datos"},
                 {QStringLiteral("A00002.DAT"), "raiz"},
                 {QStringLiteral("A00003.DAT"), "solo"},
                 {QStringLiteral("A00004.DAT"), "hondo"},
                 {QStringLiteral("A00005.DAT"), "otro"}});
    MessageRecorder cajas;
    clsInstalacionCIN cin;
    ASSERT_TRUE(cin.booInstalarPaquete_CIN(P()));
    EXPECT_EQ(cajas.Count(), 0);
    // viejo.mdb of the earlier install is not in the list: the folder is replaced as a whole, not
    // merged with the new files.
    EXPECT_EQ(ArbolCin(Carpeta()), QStringList({"_DA/datos.mdb", "a/b/hondo.txt", "a/c/otro.txt", "raiz.txt", "solo.txt"}));
    EXPECT_EQ(ReadBytes(Carpeta() + QStringLiteral("/a/b/hondo.txt")), QByteArray("hondo"));
    EXPECT_EQ(ReadBytes(Carpeta() + QStringLiteral("/_DA/datos.mdb")), QByteArray("datos"));
    EXPECT_EQ(Huella(), clsInstalacionCIN::strHuella(P()));
    // The unpacked package and the staging folders are gone.
    EXPECT_EQ(ArbolCin(dir.file(QStringLiteral("tmp"))), QStringList());
    EXPECT_EQ(QDir(dir.file(QStringLiteral("prog"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"PAQ", "PAQ.CIN", "PAQ.ini"}));
}

TEST_F(InstalacionCin, TheSamePackageInstallsOnceUntilItsDateOrSizeChanges)
{
    PaqueteZipJ(QStringLiteral("A00001.DAT | a.txt | \r\n"), {{QStringLiteral("A00001.DAT"), "uno"}});
    MessageRecorder cajas;
    clsInstalacionCIN cin;
    ASSERT_TRUE(cin.booInstalarPaquete_CIN(P()));
    const QString huella = Huella();
    // Eight digits of date, six of time and twelve of size, with two hyphens: 8 + 1 + 6 + 1 + 12 =
    // 28.
    EXPECT_EQ(huella.size(), 28);
    // Removing an installed file makes a skipped install visible: the next call returns true, yet
    // the file does not come back.
    QFile::remove(Carpeta() + QStringLiteral("/a.txt"));
    EXPECT_TRUE(cin.booInstalarPaquete_CIN(P()));
    EXPECT_FALSE(QFileInfo::exists(Carpeta() + QStringLiteral("/a.txt")));

    // A new modification time installs again.
    QFile paquete(P());
    ASSERT_TRUE(paquete.open(QIODevice::ReadWrite));
    // The time goes back an hour while content and size stay the same, so any difference in the
    // date triggers an install, not just a newer one.
    ASSERT_TRUE(paquete.setFileTime(QFileInfo(P()).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
    paquete.close();
    EXPECT_TRUE(cin.booInstalarPaquete_CIN(P()));
    EXPECT_TRUE(QFileInfo::exists(Carpeta() + QStringLiteral("/a.txt")));
    EXPECT_NE(Huella(), huella);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(InstalacionCin, Fingerprint)
{
    // A missing file is no error here: it gets a fixed date and a size of zero in the same format.
    EXPECT_EQ(clsInstalacionCIN::strHuella(dir.file(QStringLiteral("no_existe"))),
              QStringLiteral("20000101-000000-000000000000"));
    WriteBytes(P(), QByteArray(1234, 'x'));
    QFile f(P());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2013, 2, 15), QTime(9, 8, 7)), QFileDevice::FileModificationTime));
    f.close();
    // The time is the local one, as set above, and each part is padded with zeros: 9:08:07 becomes
    // 090807 and 1234 bytes become 000000001234.
    EXPECT_EQ(clsInstalacionCIN::strHuella(P()), QStringLiteral("20130215-090807-000000001234"));
    EXPECT_EQ(clsInstalacionCIN::strGenerarRegistro("A00001.DAT", "datos.mdb", "_DA"),
              QStringLiteral("A00001.DAT | datos.mdb | _DA"));
}

TEST_F(InstalacionCin, AMissingPackageOrIndexFailsAndTheOldFolderStays)
{
    CarpetaAnterior();
    // This box closes every failed install, after the box that names the particular cause where
    // there is one.
    const QString final = QStringLiteral("No se pudo instalar correctamente el paquete '") + P() + QStringLiteral("'.");
    {
        MessageRecorder cajas;
        // No package has been made yet at this point; only the folder of the earlier install
        // exists.
        cajas.Expect(QStringLiteral("No se encontró el paquete de instalación: '") + P() + QStringLiteral("'."));
        cajas.Expect(final, vb::vbOK, QStringLiteral("DKLIB_VAZO"));
        clsInstalacionCIN cin;
        EXPECT_FALSE(cin.booInstalarPaquete_CIN(P()));
    }
    PaqueteZipJ(QString(), {{QStringLiteral("A00001.DAT"), "uno"}});
    {
        MessageRecorder cajas;
        // Only the beginning is expected, because the path runs through a temporary folder whose
        // name is not known here; the end of the text is checked after the install.
        cajas.Expect(QStringLiteral("No se encuentra el archivo de índices '"));
        cajas.Expect(final);
        clsInstalacionCIN cin;
        EXPECT_FALSE(cin.booInstalarPaquete_CIN(P()));
        EXPECT_TRUE(cajas.Boxes().first().text.endsWith(QStringLiteral("/A00000.DAT'.")));
    }
    EXPECT_EQ(ArbolCin(Carpeta()), QStringList({"_DA/viejo.mdb"}));
    EXPECT_FALSE(QFileInfo::exists(Registro()));
    EXPECT_EQ(ArbolCin(dir.file(QStringLiteral("tmp"))), QStringList());
}

// Index lines that would place a file outside the package folder, and entries that are links, are
// refused: nothing is written outside, the old folder stays, no fingerprint.
TEST_F(InstalacionCin, HostileIndexLinesAndLinkEntriesAreRefused)
{
    CarpetaAnterior();
    struct Caso {
        const char* nombre;
        const char* linea;
    };
    // A backslash counts as a separator, so the Windows spellings have to be caught as well:
    // ..\fuera would otherwise climb out of the folder just like ../fuera.
    const Caso casos[] = {
        {"sub-ruta con ..", "A00001.DAT | x | ..\\fuera"},
        {"sub-ruta absoluta", "A00001.DAT | x | /etc"},
        {"sub-ruta con barra inversa", "A00001.DAT | x | \\fuera"},
        {"sub-ruta con unidad", "A00001.DAT | x | C:\\fuera"},
        {"nombre con ..", "A00001.DAT | ../x | "},
        {"nombre con carpeta", "A00001.DAT | a/x | "},
        {"alias con ..", "../A00001.DAT | x | "},
        {"alias vacío", " | x | "},
    };
    const QString final = QStringLiteral("No se pudo instalar correctamente el paquete '") + P() + QStringLiteral("'.");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The good line comes first, so the refusal comes when a valid file has already been
        // listed. The whole package must fail all the same, and bien.txt must not turn up in the
        // package folder.
        PaqueteZipJ(QStringLiteral("A00002.DAT | bien.txt | \r\n") + QString::fromUtf8(c.linea) + QStringLiteral("\r\n"),
                    {{QStringLiteral("A00001.DAT"), "mal"}, {QStringLiteral("A00002.DAT"), "bien"}});
        MessageRecorder cajas;
        // Nothing but the closing box appears for a refused index line, unlike for a missing index
        // or a package that cannot be unpacked.
        cajas.Expect(final);
        clsInstalacionCIN cin;
        EXPECT_FALSE(cin.booInstalarPaquete_CIN(P()));
    }
    // A link entry, made by python's zipfile with a link's mode.
    const QString script = QStringLiteral(
        "import zipfile, sys\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "z.writestr('A00000.DAT', 'A00001.DAT | x | \\r\\n')\n"
        "i = zipfile.ZipInfo('A00001.DAT')\n"
        "i.create_system = 3\n"
        "i.external_attr = 0o120777 << 16\n"
        "z.writestr(i, '/etc/passwd')\n"
        "z.close()\n");
    QFile::remove(P());
    const SalidaCin s = EjecutarCin(QStringLiteral("python3"), {QStringLiteral("-c"), script, P()});
    ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    {
        MessageRecorder cajas;
        // The link is refused while unpacking, before the index is read, so the box about
        // unpacking comes ahead of the closing one.
        cajas.Expect(QStringLiteral("No se pudo descomprimir el paquete de instalación '") + P());
        cajas.Expect(final);
        clsInstalacionCIN cin;
        EXPECT_FALSE(cin.booInstalarPaquete_CIN(P()));
    }
    // Checked once after all the cases, as the old folder has to outlive every one of the failed
    // attempts in a row.
    EXPECT_EQ(ArbolCin(Carpeta()), QStringList({"_DA/viejo.mdb"}));
    EXPECT_FALSE(QFileInfo::exists(Registro()));
    EXPECT_EQ(ArbolCin(dir.file(QStringLiteral("tmp"))), QStringList());
    EXPECT_EQ(QDir(dir.file(QStringLiteral("prog"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"PAQ", "PAQ.CIN"}));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("fuera"))));
}

TEST_F(InstalacionCin, BuildingNeedsTheDevelopmentFolder)
{
    ASSERT_TRUE(QDir().mkpath(Carpeta()));
    // There is something to pack, so only the missing development folder can be the cause of the
    // refusals.
    WriteBytes(Carpeta() + QStringLiteral("/a.txt"), "a");
    MessageRecorder cajas;
    clsInstalacionCIN cin;
    // SetUp has removed DEKOR_DESA, so this is the case with no development folder at all; the
    // next call has the folder but not the DESA.INI that it must contain.
    EXPECT_FALSE(cin.booGenerarPaquete_CIN(P()));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("desa"))));
    qputenv("DEKOR_DESA", QFile::encodeName(dir.file(QStringLiteral("desa"))));
    EXPECT_FALSE(cin.booGenerarPaquete_CIN(P())); // the folder without DESA.INI
    cin.GestionarArchivoCIN(P());
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(P()));
}

// A package built from a tree of two levels passes unzip's test, holds flat names, and installs the
// tree back in another place.
TEST_F(InstalacionCin, ABuiltPackageIsAFlatZipThatInstallsTheTreeBack)
{
    ASSERT_TRUE(QDir().mkpath(Carpeta() + QStringLiteral("/uno/dos")));
    WriteBytes(Carpeta() + QStringLiteral("/raiz.txt"), "raiz");
    WriteBytes(Carpeta() + QStringLiteral("/uno/medio.txt"), "medio");
    WriteBytes(Carpeta() + QStringLiteral("/uno/dos/hondo.txt"), "hondo");
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("desa"))));
    // The folder counts as a development folder because of this file, and that is what lets
    // GestionarArchivoCIN build below.
    WriteBytes(dir.file(QStringLiteral("desa/DESA.INI")), "[DESA]\r\n");
    qputenv("DEKOR_DESA", QFile::encodeName(dir.file(QStringLiteral("desa"))));
    vb::SetRndScript({0.5, 0.5});
    {
        MessageRecorder cajas;
        // The only question of a first build: there is no package yet that could be overwritten.
        cajas.Expect(QStringLiteral("Se va a generar el paquete de instalación '") + P() +
                         QStringLiteral("' de la carpeta '") + Carpeta() + QStringLiteral("'.\r\n¿Desea continuar?"),
                     vb::vbYes);
        clsInstalacionCIN cin;
        cin.GestionarArchivoCIN(P());
    }
    ASSERT_TRUE(QFileInfo::exists(P()));
    const SalidaCin t = EjecutarCin(QStringLiteral("unzip"), {QStringLiteral("-t"), P()});
    EXPECT_EQ(t.codigo, 0) << t.texto.toStdString();
    const SalidaCin l = EjecutarCin(QStringLiteral("zipinfo"), {QStringLiteral("-1"), P()});
    // A00000.DAT is the index and the other three stand for one file each. The folders uno and
    // uno/dos are not entries; they live on only in the index lines.
    EXPECT_EQ(l.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"A00000.DAT", "A00001.DAT", "A00002.DAT", "A00003.DAT"}));
    // The build folder under the temporary folder is gone.
    EXPECT_EQ(ArbolCin(dir.file(QStringLiteral("tmp"))), QStringList());

    // An existing package is overwritten only after its question.
    {
        MessageRecorder cajas;
        cajas.Expect(QStringLiteral("¿Desea continuar?"), vb::vbYes);
        // The two questions come in this order, and a No to the second makes the call return
        // false. The package stays in place and is copied below.
        cajas.Expect(QStringLiteral("Ya existe el archivo '") + P() + QStringLiteral("', ¿Desea sobre-escribirlo?"),
                     vb::vbNo);
        clsInstalacionCIN cin;
        EXPECT_FALSE(cin.booGenerarPaquete_CIN(P()));
    }

    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("otro"))));
    // The copy has no PAQ.ini beside it, so no recorded fingerprint can cause the install to be
    // skipped.
    const QString copia = dir.file(QStringLiteral("otro/PAQ.CIN"));
    ASSERT_TRUE(QFile::copy(P(), copia));
    MessageRecorder cajas;
    clsInstalacionCIN cin;
    ASSERT_TRUE(cin.booInstalarPaquete_CIN(copia));
    const QString instalada = dir.file(QStringLiteral("otro/PAQ"));
    // The same tree as the one packed: the installer gives the flat aliases their names back and
    // rebuilds both levels of folders from the index.
    EXPECT_EQ(ArbolCin(instalada), QStringList({"raiz.txt", "uno/dos/hondo.txt", "uno/medio.txt"}));
    EXPECT_EQ(ReadBytes(instalada + QStringLiteral("/uno/dos/hondo.txt")), QByteArray("hondo"));
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace

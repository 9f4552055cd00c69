// The zip layer: which stored names are safe, and archives with unsafe ones (made by python3's
// zipfile, which writes names as given) refused before anything is written; a folder that is a link
// never unpacked into; one entry unpacked within a bound that a declared size cannot cheat.
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "win/SafeFiles.h"
#include "zip/Archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

bool ArchivoAes(const char* archivo, const char* nombre, const char* datos, const char* contrasena);

namespace {

using testing_support::ScratchDir;
using testing_support::SourceDir;

// An archive of the given (name, text) entries, written by python3's zipfile.
void ArchivoPython(const QString& ruta, const QList<std::pair<QString, QString>>& entradas)
{
    QString script = QStringLiteral("import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    for (const auto& [nombre, texto] : entradas)
        script +=
            QStringLiteral("z.writestr(%1, %2)\n")
                .arg(QStringLiteral("bytes.fromhex('%1').decode()").arg(QString::fromLatin1(nombre.toUtf8().toHex())),
                     QStringLiteral("bytes.fromhex('%1')").arg(QString::fromLatin1(texto.toUtf8().toHex())));
    script += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, ruta});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

int Ficheros(const QString& carpeta)
{
    int n = 0;
    for (QDirIterator it(carpeta, QDir::Files | QDir::System, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

TEST(Zip, NombresSeguros)
{
    struct Caso {
        const char* nombre;
        bool seguro;
    };
    const Caso casos[] = {
        {"A.TXT", true},  {"sub/a.txt", true},  {"sub/", true},    {"a..b.txt", true},      {"", false},
        {"../x", false},  {"a/../../x", false}, {"..\\x", false},  {"/elsewhere/x", false}, {"\\x", false},
        {"C:\\x", false}, {"c:x", false},       {"sub/..", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(zip::IsSafeName(QString::fromUtf8(c.nombre)), c.seguro) << c.nombre;
}

TEST(Zip, LosArchivosConNombresInsegurosNoEscribenNada)
{
    ScratchDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("destino"));
    const QString destino = dir.file(QStringLiteral("destino"));
    const QString nombres[] = {QStringLiteral("../x"), QStringLiteral("/elsewhere/x"), QStringLiteral("C:\\x"),
                               QStringLiteral("sub/../../x")};
    for (const QString& malo : nombres) {
        SCOPED_TRACE(malo.toStdString());
        const QString archivo = dir.file(QStringLiteral("malo.zip"));
        ArchivoPython(archivo, {{QStringLiteral("bueno.txt"), QStringLiteral("bien")}, {malo, QStringLiteral("mal")}});
        QStringList lista;
        ASSERT_TRUE(zip::List(archivo, lista));
        EXPECT_EQ(lista, QStringList({QStringLiteral("bueno.txt"), malo}));
        EXPECT_FALSE(zip::Extract(archivo, destino, QString()));
        QString ruta;
        EXPECT_EQ(zip::ExtractFirstFile(archivo, destino, QString(), 1000, ruta), zip::Unpacked::Failed);
        EXPECT_EQ(Ficheros(dir.path()), 1); // the archive alone
        QFile::remove(archivo);
    }
}

TEST(Zip, UnEnlaceDentroDeLaCarpetaNoSacaNadaFuera)
{
    ScratchDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("destino"));
    QDir(dir.path()).mkdir(QStringLiteral("fuera"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("fuera")), dir.file(QStringLiteral("destino/enlace"))));
    const QString archivo = dir.file(QStringLiteral("enlace.zip"));
    ArchivoPython(archivo, {{QStringLiteral("enlace/x"), QStringLiteral("mal")}});
    EXPECT_FALSE(zip::Extract(archivo, dir.file(QStringLiteral("destino")), QString()));
    EXPECT_EQ(Ficheros(dir.file(QStringLiteral("fuera"))), 0);
}

// Entries whose Unix mode makes them a symbolic link, a pipe or a device are refused before anything
// is written; a plain file with a mode, and one from a system that keeps no mode, unpack.
TEST(Zip, SoloFicherosYCarpetas)
{
    ScratchDir dir;
    struct Caso {
        const char* nombre;
        const char* modo; // octal, as python writes it into external_attr's high half
        int sistema;      // create_system: 3 Unix, 0 MS-DOS
        bool aceptado;
    };
    const Caso casos[] = {
        {"enlace", "0o120777", 3, false}, {"tuberia", "0o010644", 3, false}, {"dispositivo", "0o020644", 3, false},
        {"fichero", "0o100644", 3, true}, {"sin_modo", "0", 3, true},        {"dos", "0o120777", 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString archivo = dir.file(QStringLiteral("%1.zip").arg(QString::fromUtf8(c.nombre)));
        const QString destino = dir.file(QString::fromUtf8(c.nombre));
        ASSERT_TRUE(QDir().mkpath(destino));
        const QString script = QStringLiteral(
                                   "import zipfile, sys\n"
                                   "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                   "z.writestr('bueno.txt', 'bien')\n"
                                   "i = zipfile.ZipInfo('x')\n"
                                   "i.create_system = %1\n"
                                   "i.external_attr = %2 << 16\n"
                                   "z.writestr(i, '/etc/passwd')\n"
                                   "z.close()\n")
                                   .arg(c.sistema)
                                   .arg(QString::fromLatin1(c.modo));
        QProcess p;
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, archivo});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(zip::Extract(archivo, destino, QString()), c.aceptado);
        EXPECT_EQ(Ficheros(destino), c.aceptado ? 2 : 0);
        EXPECT_FALSE(QFileInfo(destino + QStringLiteral("/x")).isSymLink());
    }
}

// A file of the folder with a second name outside is replaced by the entry, not written through.
// A new archive is written in a private staging folder of ours beside it (mode 0700, whatever the
// umask), where the library makes its own temporary, and takes its name synced, with the mode of a
// new file of the user's; a disk that fills up leaves no archive and nothing of the writing.
TEST(Zip, ElArchivoSeEscribePrivadoYUnDiscoLlenoNoDejaNada)
{
    ScratchDir dir;
    const mode_t mascara = ::umask(0);
    const auto entradas = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
    };
    const auto modo = [](const QString& ruta) {
        struct stat st {};
        return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
    };
    const QString datos = dir.file(QStringLiteral("DATOS.TXT"));
    QFile f(datos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Random bytes: deflate cannot make them smaller.
    QByteArray ruido(1 << 15, Qt::Uninitialized);
    QRandomGenerator(349).fillRange(reinterpret_cast<quint32*>(ruido.data()), ruido.size() / 4);
    f.write(ruido);
    f.close();
    const QString archivo = dir.file(QStringLiteral("envio.zip"));
    QStringList vistos;
    win::StagedFile::SetStepHook([&](win::StagedFile::Step paso, const QString&) {
        if (paso == win::StagedFile::Step::Sync)
            for (const QString& e : entradas())
                if (win::IsTemporaryName(QFile::encodeName(e)))
                    vistos << QStringLiteral("%1 %2").arg(e.endsWith(QLatin1String(".dir"))).arg(modo(dir.file(e)), 0, 8);
        return true;
    });
    const bool hecho = zip::Pack(archivo, {{datos, QStringLiteral("DATOS.TXT")}}, QString());
    win::StagedFile::SetStepHook(nullptr);
    ASSERT_TRUE(hecho);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("1 700")});
    EXPECT_EQ(modo(archivo), mode_t(0666));
    QStringList nombres;
    ASSERT_TRUE(zip::List(archivo, nombres));
    EXPECT_EQ(nombres, QStringList{QStringLiteral("DATOS.TXT")});
    EXPECT_EQ(entradas(), (QStringList{QStringLiteral("DATOS.TXT"), QStringLiteral("envio.zip")}));
    {
        const testing_support::FileSizeLimit lleno(rlim_t(ruido.size() / 2));
        EXPECT_FALSE(zip::Pack(archivo, {{datos, QStringLiteral("DATOS.TXT")}}, QString()));
    }
    ::umask(mascara);
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("DATOS.TXT")});
}

TEST(Zip, UnFicheroConOtroNombreFueraNoSeEscribeAtraves)
{
    ScratchDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("destino"));
    const QString fuera = dir.file(QStringLiteral("fuera.txt"));
    QFile f(fuera);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intacto");
    f.close();
    ASSERT_EQ(::link(QFile::encodeName(fuera).constData(),
                     QFile::encodeName(dir.file(QStringLiteral("destino/pre.txt"))).constData()),
              0);
    const QString archivo = dir.file(QStringLiteral("pre.zip"));
    ArchivoPython(archivo, {{QStringLiteral("pre.txt"), QStringLiteral("nuevo")}});
    ASSERT_TRUE(zip::Extract(archivo, dir.file(QStringLiteral("destino")), QString()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("intacto"));
    QFile dentro(dir.file(QStringLiteral("destino/pre.txt")));
    ASSERT_TRUE(dentro.open(QIODevice::ReadOnly));
    EXPECT_EQ(dentro.readAll(), QByteArray("nuevo"));
    // Nothing of the writing is left behind.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("destino"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Zip, CarpetasGuardadasYUnArchivoQueNoEsZip)
{
    ScratchDir dir;
    const QString archivo = dir.file(QStringLiteral("carpetas.zip"));
    ArchivoPython(archivo, {{QStringLiteral("sub/"), QString()}, {QStringLiteral("sub/a.txt"), QStringLiteral("uno")}});
    QDir(dir.path()).mkdir(QStringLiteral("d"));
    ASSERT_TRUE(zip::Extract(archivo, dir.file(QStringLiteral("d")), QString()));
    QFile f(dir.file(QStringLiteral("d/sub/a.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("uno"));

    QFile texto(dir.file(QStringLiteral("texto.zip")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("no es un zip");
    texto.close();
    QStringList lista;
    EXPECT_FALSE(zip::List(texto.fileName(), lista));
    EXPECT_FALSE(zip::Extract(texto.fileName(), dir.file(QStringLiteral("d")), QString()));
    EXPECT_FALSE(zip::Extract(archivo, dir.file(QStringLiteral("no_existe")), QString()));
}

// A folder that is a link leads elsewhere: neither unpacking writes through it.
TEST(Zip, UnaCarpetaQueEsUnEnlaceNoSeUsa)
{
    ScratchDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real")), dir.file(QStringLiteral("enlace"))));
    const QString archivo = dir.file(QStringLiteral("a.zip"));
    ArchivoPython(archivo, {{QStringLiteral("a.txt"), QStringLiteral("uno")}});
    for (const QString& carpeta : {dir.file(QStringLiteral("enlace")), dir.file(QStringLiteral("enlace/"))}) {
        EXPECT_FALSE(zip::Extract(archivo, carpeta, QString()));
        QString ruta;
        EXPECT_EQ(zip::ExtractFirstFile(archivo, carpeta, QString(), 1000, ruta), zip::Unpacked::Failed);
        EXPECT_EQ(ruta, QString());
    }
    EXPECT_EQ(Ficheros(dir.file(QStringLiteral("real"))), 0);
}

// One entry only, the first file: folder entries passed over, the others never written, the file under
// the last part of its name.
TEST(Zip, DeUnaEntradaSoloSeEscribeElPrimerFichero)
{
    ScratchDir dir;
    const QString archivo = dir.file(QStringLiteral("varios.zip"));
    ArchivoPython(archivo, {{QStringLiteral("sub/"), QString()},
                            {QStringLiteral("sub/dentro/primero.txt"), QStringLiteral("uno")},
                            {QStringLiteral("segundo.txt"), QStringLiteral("dos")}});
    QDir(dir.path()).mkdir(QStringLiteral("d"));
    QString ruta;
    ASSERT_EQ(zip::ExtractFirstFile(archivo, dir.file(QStringLiteral("d")), QString(), 1000, ruta),
              zip::Unpacked::Done);
    EXPECT_EQ(ruta, dir.file(QStringLiteral("d/primero.txt")));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("d"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("primero.txt")});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("uno"));

    // An archive of folders only, and a name that is no name of a folder's entry, give no file.
    ArchivoPython(archivo, {{QStringLiteral("sub/"), QString()}});
    EXPECT_EQ(zip::ExtractFirstFile(archivo, dir.file(QStringLiteral("d")), QString(), 1000, ruta),
              zip::Unpacked::Failed);
    ArchivoPython(archivo, {{QStringLiteral("sub/.."), QStringLiteral("x")}});
    EXPECT_EQ(zip::ExtractFirstFile(archivo, dir.file(QStringLiteral("d")), QString(), 1000, ruta),
              zip::Unpacked::Failed);
    EXPECT_EQ(Ficheros(dir.file(QStringLiteral("d"))), 1);
}

// The bound holds for the size an entry declares and for what it gives while it is unpacked: a
// declaration that lies is caught before more than the bound is written, and nothing of it stays.
TEST(Zip, UnaEntradaMayorQueElLimiteSeRechaza)
{
    struct Caso {
        const char* que;
        qint64 real, declarado, limite;
        zip::Unpacked resultado;
    };
    const qint64 mb = 1 << 20;
    const Caso casos[] = {
        {"10 GB declared", 1000, qint64(10) << 30, mb, zip::Unpacked::TooLarge},
        {"small declared, 3 MB given", 3 * mb, 100, mb, zip::Unpacked::TooLarge},
        {"just the bound", 1000, 1000, 1000, zip::Unpacked::Done},
        {"one byte over", 1001, 1001, 1000, zip::Unpacked::TooLarge},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ScratchDir dir;
        const QString archivo = dir.file(QStringLiteral("x.zip"));
        QProcess p;
        p.start(QStringLiteral("python3"),
                {SourceDir() + QStringLiteral("/tests/support/declared_size_zip.py"), archivo,
                 QStringLiteral("decl.txt"), QString::number(c.real), QString::number(c.declarado)});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_LT(QFileInfo(archivo).size(), 20000);
        QDir(dir.path()).mkdir(QStringLiteral("d"));
        QString ruta;
        EXPECT_EQ(zip::ExtractFirstFile(archivo, dir.file(QStringLiteral("d")), QString(), c.limite, ruta),
                  c.resultado);
        const bool hecho = c.resultado == zip::Unpacked::Done;
        EXPECT_EQ(ruta.isEmpty(), !hecho);
        EXPECT_EQ(Ficheros(dir.file(QStringLiteral("d"))), hecho ? 1 : 0);
        if (hecho) {
            EXPECT_EQ(QFileInfo(ruta).size(), c.real);
        }
    }
}

TEST(Zip, LasEntradasAesSeLeenConSuContrasena)
{
    ScratchDir dir;
    const QString archivo = dir.file(QStringLiteral("aes.zip"));
    ASSERT_TRUE(ArchivoAes(QFile::encodeName(archivo).constData(), "AES.TXT", "contenido cifrado", "TZK"));
    QDir(dir.path()).mkdir(QStringLiteral("d"));
    EXPECT_FALSE(zip::Extract(archivo, dir.file(QStringLiteral("d")), QString()));
    EXPECT_FALSE(zip::Extract(archivo, dir.file(QStringLiteral("d")), QStringLiteral("otra")));
    ASSERT_TRUE(zip::Extract(archivo, dir.file(QStringLiteral("d")), QStringLiteral("TZK")));
    QFile f(dir.file(QStringLiteral("d/AES.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("contenido cifrado"));
    QFile::remove(f.fileName());
    QString ruta;
    EXPECT_EQ(zip::ExtractFirstFile(archivo, dir.file(QStringLiteral("d")), QStringLiteral("otra"), 1000, ruta),
              zip::Unpacked::Failed);
    EXPECT_EQ(Ficheros(dir.file(QStringLiteral("d"))), 0);
    EXPECT_EQ(zip::ExtractFirstFile(archivo, dir.file(QStringLiteral("d")), QStringLiteral("TZK"), 1000, ruta),
              zip::Unpacked::Done);
    EXPECT_EQ(ruta, f.fileName());
}

} // namespace

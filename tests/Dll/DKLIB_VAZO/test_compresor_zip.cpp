// clsCompresorZip: archives judged by unzip (-t, -l, -P), with and without password, the queue,
// unpacking with names and paths, archives whose names would land outside the folder, and an
// archive packed with a password committed beside the tests.
#include "support/Files.h"
#include "DKLIB_VAZO/F_COMPRESOR.h"
#include "DKLIB_VAZO/clsCompresorZip.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsCompresorZip;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// The -1 stands for a program that did not end normally, so it cannot be mistaken for the 0 of
// success.
struct Salida {
    int codigo = -1;
    QString texto;
};

// Runs a program to its end, for at most 30 seconds, and gathers what it wrote. Errors are placed
// after the normal output, not in the order they appeared, so tests look for a word in the text
// and not for its position.
Salida Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.closeWriteChannel(); // unzip asks for a missing password on its input: it gets none
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The names `unzip -Z1` lists, in archive order.
QStringList NombresUnzip(const QString& archivo)
{
    const Salida s = Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archivo});
    // Does not stop the test: a failed listing still returns its lines, and the comparison that
    // follows shows them.
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    return s.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Counts from 1, like the collection. It does not accept a null pointer; the tests pass the
// colFiles of a living object.
QStringList Lista(const vb::CollectionPtr& c)
{
    QStringList l;
    for (int i = 1; i <= c->Count(); ++i)
        l << c->Item(i).toString();
    return l;
}

// Prepares three sources in the test's folder and records message boxes. The usual path is to
// queue files in one object, pack them, and then either ask unzip about the archive or unpack it
// with a second object, whose colFiles and strArchivo give the names and full paths of what came
// out.
class CompresorZip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Long and repetitive, so that it is worth compressing; the other two are a very short
        // text and a binary file. The names mix upper and lower case to make the change to
        // capitals visible.
        WriteBytes(m_dir.file(QStringLiteral("declaracion.txt")),
                 QByteArray("Registro de presentación\r\n").repeated(200));
        WriteBytes(m_dir.file(QStringLiteral("Leeme.txt")), "Léame");
        WriteBytes(m_dir.file(QStringLiteral("alfa.bin")), QByteArray(3000, '\x7f'));
    }
    QString F(const char* nombre) const { return m_dir.file(QString::fromUtf8(nombre)); }

    // Alive for the whole test, so a box shown at any step is counted. The expected number is 0
    // even after failures: this class answers False and stays silent.
    MessageRecorder m_cajas;
    ScratchDir m_dir;
};

// The files are queued in an order that is not alphabetical, so the list of names shows that the
// queue decides the order in the archive.
TEST_F(CompresorZip, EmpaquetaEnElOrdenDeLaColaConNombresBaseEnMayusculas)
{
    clsCompresorZip zip;
    zip.AddFile(F("declaracion.txt"));
    // Blanks around a path are dropped when it is used; without that the file would not be found.
    zip.AddFile(QStringLiteral("  ") + F("Leeme.txt") + QStringLiteral("  "));
    zip.AddFile(QStringLiteral("   "));
    zip.AddFile(F("alfa.bin").replace(QLatin1Char('/'), QLatin1Char('\\')));
    // The blank line counts in the queue but gives no entry: four are queued and three are packed.
    EXPECT_EQ(zip.colFiles->Count(), 4);
    ASSERT_TRUE(zip.booComprimir(F("salida.zip")));
    // Packing uses up the queue, so the same object starts its next archive from nothing.
    EXPECT_EQ(zip.colFiles->Count(), 0);
    EXPECT_EQ(Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), F("salida.zip")}).codigo, 0);
    EXPECT_EQ(NombresUnzip(F("salida.zip")), QStringList({QStringLiteral("DECLARACION.TXT"),
                                                          QStringLiteral("LEEME.TXT"), QStringLiteral("ALFA.BIN")}));
    const Salida l = Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-v"), F("salida.zip")});
    // "Defl" is how unzip marks a compressed entry; without this check an archive that merely
    // stored its files would pass.
    EXPECT_TRUE(l.texto.contains(QStringLiteral("Defl"))) << l.texto.toStdString();

    // The queue was consumed: nothing to pack, no archive.
    EXPECT_FALSE(zip.booComprimir(F("segunda.zip")));
    EXPECT_FALSE(QFile::exists(F("segunda.zip")));
    EXPECT_EQ(m_cajas.Count(), 0);
}

TEST_F(CompresorZip, UnArchivoExistenteSeSustituye)
{
    // Not a zip, so the packing cannot succeed by opening the old file and adding to it; it has to
    // be replaced.
    WriteBytes(F("salida.zip"), "contenido anterior que no es un zip");
    clsCompresorZip zip;
    zip.AddFile(F("alfa.bin"));
    ASSERT_TRUE(zip.booComprimir(F("salida.zip")));
    EXPECT_EQ(Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), F("salida.zip")}).codigo, 0);
    EXPECT_EQ(NombresUnzip(F("salida.zip")), QStringList({QStringLiteral("ALFA.BIN")}));
    // A file that does not exist fails the packing and leaves no archive.
    zip.AddFile(F("alfa.bin"));
    // Queued after a good file, so the failure comes with work already waiting. The archive made a
    // moment ago has the same name and is gone afterwards: a failed packing does not bring back
    // the one it was replacing.
    zip.AddFile(F("no_existe.txt"));
    EXPECT_FALSE(zip.booComprimir(F("salida.zip")));
    EXPECT_FALSE(QFile::exists(F("salida.zip")));
    EXPECT_EQ(m_cajas.Count(), 0);
}

// The password is tried from both sides. First unzip must refuse the archive without it and with a
// wrong one, then the class itself must do the same, each time before the right password is
// accepted.
TEST_F(CompresorZip, ConContrasenaUnzipSoloLaComprueba)
{
    clsCompresorZip zip;
    zip.strPassword = QStringLiteral("TZK");
    zip.AddFile(F("declaracion.txt"));
    zip.AddFile(F("Leeme.txt"));
    ASSERT_TRUE(zip.booComprimir(F("cifrado.zip")));
    EXPECT_NE(Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), F("cifrado.zip")}).codigo, 0);
    EXPECT_NE(Ejecutar(QStringLiteral("unzip"),
                       {QStringLiteral("-P"), QStringLiteral("otra"), QStringLiteral("-t"), F("cifrado.zip")})
                  .codigo,
              0);
    const Salida bien = Ejecutar(QStringLiteral("unzip"),
                                 {QStringLiteral("-P"), QStringLiteral("TZK"), QStringLiteral("-t"), F("cifrado.zip")});
    EXPECT_EQ(bien.codigo, 0) << bien.texto.toStdString();

    // Unpacked with the password; a wrong or missing one fails and leaves no names.
    QDir(m_dir.path()).mkdir(QStringLiteral("destino"));
    // A separate object, so that neither the password nor the names can come from the packing.
    clsCompresorZip lector;
    EXPECT_FALSE(lector.booDescomprimir(F("cifrado.zip"), F("destino")));
    // After a failure the list is empty and strArchivo gives an empty text, so a caller that
    // overlooks the False finds no file to open.
    EXPECT_EQ(lector.colFiles->Count(), 0);
    lector.strPassword = QStringLiteral("otra");
    EXPECT_FALSE(lector.booDescomprimir(F("cifrado.zip"), F("destino")));
    EXPECT_EQ(lector.strArchivo(1), QString());
    // The same object can be tried again: earlier failures leave nothing that spoils the right
    // password.
    lector.strPassword = QStringLiteral("TZK");
    ASSERT_TRUE(lector.booDescomprimir(F("cifrado.zip"), F("destino")));
    EXPECT_EQ(ReadBytes(lector.strArchivo(1)), ReadBytes(F("declaracion.txt")));
    EXPECT_EQ(ReadBytes(lector.strArchivo(2)), ReadBytes(F("Leeme.txt")));
    EXPECT_EQ(m_cajas.Count(), 0);
}

// Follows the names through unpacking: colFiles holds the names inside the archive, and strArchivo
// joins one of them to the destination folder.
TEST_F(CompresorZip, DesempaquetaConNombresYRutas)
{
    clsCompresorZip zip;
    zip.AddFile(F("declaracion.txt"));
    zip.AddFile(F("alfa.bin"));
    ASSERT_TRUE(zip.booComprimir(F("salida.zip")));
    QDir(m_dir.path()).mkdir(QStringLiteral("destino"));

    clsCompresorZip lector;
    lector.strPassword = QStringLiteral("TZK"); // ignored for an archive without one
    ASSERT_TRUE(lector.booDescomprimir(F("salida.zip"), F("destino")));
    EXPECT_EQ(Lista(lector.colFiles), QStringList({QStringLiteral("DECLARACION.TXT"), QStringLiteral("ALFA.BIN")}));
    EXPECT_EQ(lector.strArchivo(1), F("destino") + QStringLiteral("/DECLARACION.TXT"));
    EXPECT_EQ(lector.strArchivo(2), F("destino") + QStringLiteral("/ALFA.BIN"));
    EXPECT_EQ(ReadBytes(lector.strArchivo(1)), ReadBytes(F("declaracion.txt")));
    EXPECT_EQ(ReadBytes(lector.strArchivo(2)), ReadBytes(F("alfa.bin")));
    // With two files the valid numbers are 1 and 2. Zero, a negative number and one past the end
    // give an empty text and no error.
    for (int n : {0, -1, 3})
        EXPECT_EQ(lector.strArchivo(n), QString()) << n;

    // The folder with a final separator still gives one "/".
    clsCompresorZip otro;
    // The folder still holds the files of the first unpacking, so this also shows that existing
    // files do not make it fail.
    ASSERT_TRUE(otro.booDescomprimir(F("salida.zip"), F("destino") + QLatin1Char('/')));
    EXPECT_EQ(otro.strArchivo(1), F("destino") + QStringLiteral("/DECLARACION.TXT"));

    // A failed unpacking empties the names and the folder.
    EXPECT_FALSE(otro.booDescomprimir(F("declaracion.txt"), F("destino")));
    EXPECT_EQ(otro.colFiles->Count(), 0);
    EXPECT_EQ(otro.strArchivo(1), QString());
    EXPECT_EQ(m_cajas.Count(), 0);
}

// The record is 4 bytes of mark and 18 zeros, 22 in all, with its counts of entries at zero.
// Having nothing to unpack is a success, and must be told apart from the failures, which leave the
// same empty list but answer False.
TEST_F(CompresorZip, UnArchivoVacioSeDesempaquetaSinNombres)
{
    // The end record of an archive without entries.
    WriteBytes(F("vacio.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // unzip reads it and warns (1) that it is empty.
    const Salida l = Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-l"), F("vacio.zip")});
    EXPECT_EQ(l.codigo, 1);
    EXPECT_TRUE(l.texto.contains(QStringLiteral("empty"))) << l.texto.toStdString();
    QDir(m_dir.path()).mkdir(QStringLiteral("destino"));
    clsCompresorZip lector;
    ASSERT_TRUE(lector.booDescomprimir(F("vacio.zip"), F("destino")));
    EXPECT_EQ(lector.colFiles->Count(), 0);
    EXPECT_EQ(QDir(F("destino")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

// The class packs base names alone and so cannot produce such archives; Python writes them
// instead. Each one has a harmless entry first and the bad one second, which shows whether the
// names are judged before anything is unpacked.
TEST_F(CompresorZip, LosNombresQueSalenDeLaCarpetaSeRechazan)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("destino"));
    // A step up to the parent folder, an absolute path, and a drive letter with a backslash, which
    // must be refused on Linux too.
    const char* const malos[] = {"../x", "/elsewhere/x", "C:\\x"};
    for (const char* malo : malos) {
        SCOPED_TRACE(malo);
        QProcess p;
        p.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                "z.writestr('bueno.txt', 'bien')\nz.writestr(sys.argv[2], 'mal')\nz.close()\n"),
                 F("malo.zip"), QString::fromUtf8(malo)});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0);
        clsCompresorZip lector;
        // One bad name is enough to refuse the whole archive, not just that entry.
        EXPECT_FALSE(lector.booDescomprimir(F("malo.zip"), F("destino")));
        EXPECT_EQ(lector.colFiles->Count(), 0);
        EXPECT_EQ(lector.strArchivo(1), QString());
        int ficheros = 0;
        // Searches the whole test folder and not only destino, because "../x" would land beside
        // it.
        for (QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++ficheros;
        // The harmless entry is not there either. The count is the same in each round because
        // malo.zip is written over.
        EXPECT_EQ(ficheros, 4); // the three sources and the archive
        EXPECT_FALSE(QFile::exists(QStringLiteral("/elsewhere/x")));
    }
    EXPECT_EQ(m_cajas.Count(), 0);
}

// Reads an archive that this run did not pack. If packing and unpacking changed together and still
// agreed with each other, the round trips above would pass and this one would fail.
TEST_F(CompresorZip, ElArchivoDeReferenciaConContrasenaSeDesempaqueta)
{
    const QString archivo =
        testing_support::Fixture(QStringLiteral("Dll/DKLIB_VAZO/fixtures/zip/con_contrasena_TZK.zip"));
    QDir(m_dir.path()).mkdir(QStringLiteral("destino"));
    clsCompresorZip lector;
    lector.strPassword = QStringLiteral("TZK");
    ASSERT_TRUE(lector.booDescomprimir(archivo, F("destino")));
    EXPECT_EQ(Lista(lector.colFiles), QStringList({QStringLiteral("FICHERO.TXT"), QStringLiteral("DATOS.BIN")}));
    EXPECT_EQ(ReadBytes(lector.strArchivo(1)), QByteArray("Fichero de prueba del compresor zip.\r\n").repeated(20));
    // 1000 bytes of one value and 24 of another, 1024 in total, none of which is text that could
    // survive a conversion by luck.
    EXPECT_EQ(ReadBytes(lector.strArchivo(2)), QByteArray(1000, '\x01') + QByteArray(24, '\xfe'));
    // Confirms with unzip that the archive and its password are good, so a failure above points to
    // the class and not to the sample.
    EXPECT_EQ(
        Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-P"), QStringLiteral("TZK"), QStringLiteral("-t"), archivo})
            .codigo,
        0);
}

// The quotes keep a path with a blank in one piece when the list is read as arguments. Outer
// blanks go, blank entries add nothing, not even an empty pair of quotes, and the case of the
// names is kept.
TEST(F_COMPRESOR, LaListaDeFicherosVaEntreComillasSeparadaPorUnBlanco)
{
    DKLIB_VAZO::F_COMPRESOR f;
    EXPECT_EQ(f.strListaFiles(), QString());
    f.AddFile(QStringLiteral("  /tmp/a b.txt "));
    f.AddFile(QStringLiteral("   "));
    f.AddFile(QStringLiteral("/tmp/C.TXT"));
    EXPECT_EQ(f.strListaFiles(), QStringLiteral("\"/tmp/a b.txt\" \"/tmp/C.TXT\""));
    // Afterwards the list is as empty as in a new object.
    f.Descargar();
    EXPECT_EQ(f.strListaFiles(), QString());
}

} // namespace

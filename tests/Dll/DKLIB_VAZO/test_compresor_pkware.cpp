// clsCompresorPkware: golden streams made again byte for byte, StormLib as the judge of what it
// writes, and the failures that answer False without a box.
#include "support/Files.h"
#include "DKLIB_VAZO/clsCompresorPkware.h"
#include "support/MessageRecorder.h"
#include "support/PkwareSamples.h"
#include "support/StormLibJudge.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsCompresorPkware;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::Fixture;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// Each name has its expected stream beside it with .dcl added. They cover text, records, binary
// data and an empty file.
const char* const kGolden[] = {"texto.txt", "registros.txt", "binario.bin", "vacio.txt"};

QString Golden(const QString& nombre)
{
    return Fixture(QStringLiteral("Dll/DKLIB_VAZO/fixtures/pkware/") + nombre);
}

// Separates the two directions so that an error shared by both cannot hide: compression is
// compared with the stored stream, that stream is restored by StormLib, and extraction starts from
// the stored stream and not from the one just made.
TEST(CompresorPkware, LosFicherosDeReferenciaSeRehacenIgualesYStormLibLosRestaura)
{
    MessageRecorder cajas;
    ScratchDir dir;
    clsCompresorPkware compresor;
    // Guards the sample itself: with a truncated or empty text the comparisons below would pass
    // while proving very little.
    ASSERT_GE(ReadBytes(Golden(QStringLiteral("texto.txt"))).size(), 1024);
    for (const char* nombre : kGolden) {
        SCOPED_TRACE(nombre);
        const QByteArray original = ReadBytes(Golden(QString::fromLatin1(nombre)));
        const QByteArray referencia = ReadBytes(Golden(QString::fromLatin1(nombre) + QStringLiteral(".dcl")));
        ASSERT_TRUE(compresor.bPKWCompress(Golden(QString::fromLatin1(nombre)), dir.file(QStringLiteral("hecho.dcl"))));
        // Compared as hexadecimal so that a failure prints readable bytes.
        EXPECT_EQ(ReadBytes(dir.file(QStringLiteral("hecho.dcl"))).toHex(), referencia.toHex());
        // Filled beforehand, so that a compressor which appended to the array instead of replacing
        // its content would fail.
        QByteArray enMemoria("resto de antes");
        ASSERT_TRUE(compresor.bPKWCompressToBytes(Golden(QString::fromLatin1(nombre)), enMemoria));
        EXPECT_EQ(enMemoria.toHex(), referencia.toHex()) << "compressed in memory";
        // The same two bytes open the stream for text, binary data and the empty file, so the
        // header does not depend on the content.
        ASSERT_TRUE(referencia.startsWith("\x01\x06"));
        if (!original.isEmpty()) { // StormLib refuses a stream of the end code alone
            const auto juez = testing_support::StormExplode(referencia, original.size());
            // Stops here if the judge refused the stream, since the next line reads the value.
            ASSERT_TRUE(juez.has_value());
            EXPECT_TRUE(*juez == original);
        }
        ASSERT_TRUE(compresor.bPKWExtract(Golden(QString::fromLatin1(nombre) + QStringLiteral(".dcl")),
                                          dir.file(QStringLiteral("vuelta"))));
        EXPECT_TRUE(ReadBytes(dir.file(QStringLiteral("vuelta"))) == original);
    }
}

TEST(CompresorPkware, UnFicheroGrandeVaYVuelveConBarrasInvertidas)
{
    MessageRecorder cajas;
    ScratchDir dir;
    // More than 70000 bytes, a length that does not fit in 16 bits, and made of two very different
    // kinds of data in one stream.
    const QByteArray datos = testing_support::Records(900) + testing_support::RandomBytes(70000, 5);
    WriteBytes(dir.file(QStringLiteral("datos.txt")), datos);
    // On Linux toNativeSeparators leaves the slashes as they are, so the replacement is what
    // produces the backslashes. The class gets paths in that form, while the test reads the same
    // files with ordinary slashes.
    const QString carpeta = QDir::toNativeSeparators(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    clsCompresorPkware compresor;
    ASSERT_TRUE(
        compresor.bPKWCompress(carpeta + QStringLiteral("\\datos.txt"), carpeta + QStringLiteral("\\datos.dcl")));
    const QByteArray flujo = ReadBytes(dir.file(QStringLiteral("datos.dcl")));
    EXPECT_TRUE(flujo.startsWith("\x01\x06"));
    // A round trip alone would also pass with data stored nearly as it came; this demands real
    // compression.
    EXPECT_LT(flujo.size(), datos.size() / 2);
    const auto juez = testing_support::StormExplode(flujo, datos.size());
    ASSERT_TRUE(juez.has_value());
    EXPECT_TRUE(*juez == datos);
    ASSERT_TRUE(
        compresor.bPKWExtract(carpeta + QStringLiteral("\\datos.dcl"), carpeta + QStringLiteral("\\vuelta.txt")));
    EXPECT_TRUE(ReadBytes(dir.file(QStringLiteral("vuelta.txt"))) == datos);
}

// Compression prepares its destination even when it cannot read the source, so a failed call costs
// the caller the previous content of that file. Extraction behaves the other way round, as a later
// test shows.
TEST(CompresorPkware, UnOrigenQueNoExisteDejaElDestinoCreadoYVacio)
{
    MessageRecorder cajas;
    ScratchDir dir;
    // Old content is needed to tell a file that was emptied from one that was never touched.
    WriteBytes(dir.file(QStringLiteral("destino.dcl")), "contenido anterior");
    clsCompresorPkware compresor;
    EXPECT_FALSE(
        compresor.bPKWCompress(dir.file(QStringLiteral("no_existe.txt")), dir.file(QStringLiteral("destino.dcl"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("destino.dcl"))));
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("destino.dcl"))).size(), 0);
    EXPECT_FALSE(
        compresor.bPKWCompress(dir.file(QStringLiteral("no_existe.txt")), dir.file(QStringLiteral("nuevo.dcl"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("nuevo.dcl"))));
    QByteArray enMemoria("resto de antes");
    EXPECT_FALSE(compresor.bPKWCompressToBytes(dir.file(QStringLiteral("no_existe.txt")), enMemoria));
    // Same rule in memory: the array is emptied on failure, so old bytes cannot be taken for a
    // stream.
    EXPECT_TRUE(enMemoria.isEmpty());
    EXPECT_EQ(cajas.Count(), 0);
}

// Neither direction creates the missing folder. Both sources are good samples, so the destination
// is the one thing that can fail.
TEST(CompresorPkware, UnDestinoEnUnaCarpetaQueNoExisteDaFalso)
{
    MessageRecorder cajas;
    ScratchDir dir;
    clsCompresorPkware compresor;
    EXPECT_FALSE(
        compresor.bPKWCompress(Golden(QStringLiteral("texto.txt")), dir.file(QStringLiteral("falta/destino.dcl"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("falta"))));
    EXPECT_FALSE(
        compresor.bPKWExtract(Golden(QStringLiteral("texto.txt.dcl")), dir.file(QStringLiteral("falta/texto.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("falta"))));
    EXPECT_EQ(cajas.Count(), 0);
}

// A stream has to be complete before the destination is replaced. A reader can therefore keep
// using the old file after a False.
TEST(CompresorPkware, ExtraerLoQueNoEsUnFlujoCompletoDaFalsoSinCajaYNoTocaElDestino)
{
    MessageRecorder cajas;
    ScratchDir dir;
    const QByteArray flujo = ReadBytes(Golden(QStringLiteral("texto.txt.dcl")));
    struct Caso {
        const char* nombre;
        QByteArray contenido;
    };
    // From plainly wrong to nearly right: plain text, nothing at all, half a stream, and a stream
    // that lacks its last byte.
    const Caso casos[] = {
        {"texto", ReadBytes(Golden(QStringLiteral("texto.txt")))},
        {"vacio", QByteArray()},
        {"cortado", flujo.left(flujo.size() / 2)},
        {"sin_el_ultimo_byte", flujo.left(flujo.size() - 1)},
    };
    clsCompresorPkware compresor;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(dir.file(QStringLiteral("malo.dcl")), c.contenido);
        // Written again in each round, so that damage done by one case cannot pass on to the next.
        WriteBytes(dir.file(QStringLiteral("destino.txt")), "contenido anterior");
        EXPECT_FALSE(
            compresor.bPKWExtract(dir.file(QStringLiteral("malo.dcl")), dir.file(QStringLiteral("destino.txt"))));
        EXPECT_EQ(ReadBytes(dir.file(QStringLiteral("destino.txt"))), QByteArray("contenido anterior"));
    }
    EXPECT_FALSE(
        compresor.bPKWExtract(dir.file(QStringLiteral("no_existe.dcl")), dir.file(QStringLiteral("otro.txt"))));
    // With no source to read, extraction does not create the destination, while bPKWCompress would
    // have left an empty one.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("otro.txt"))));
    // The two files are malo.dcl and destino.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace

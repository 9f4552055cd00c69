// Emptying a folder of its files and comparing two files byte for byte.
#include "Comun/VUV_FIC.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The parent folder must already exist. Opening with WriteOnly truncates, so writing the same path
// again replaces the earlier contents completely.
void Escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(datos), datos.size());
}

} // namespace

TEST(VUV_FIC_VaciarCarpeta, DeletesThePlainFilesAndKeepsTheSubFolders)
{
    MessageRecorder rec;
    ScratchDir dir;
    Escribir(dir.file(QStringLiteral("a.txt")), "a");
    Escribir(dir.file(QStringLiteral("B.MDB")), "b");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    Escribir(dir.file(QStringLiteral("sub/dentro.txt")), "c");
    VUV_FIC::VaciarCarpeta(dir.path());
    // Only "sub" may remain; its file is checked apart, since this listing does not go down a
    // level.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("sub/dentro.txt"))));
    EXPECT_EQ(rec.Count(), 0);
}

TEST(VUV_FIC_VaciarCarpeta, NeverWalksALinkAndRemovesTheLinksInsideAsLinks)
{
    MessageRecorder rec;
    ScratchDir dir;
    ScratchDir ajena;
    Escribir(ajena.file(QStringLiteral("mio.txt")), "mio");
    ASSERT_TRUE(QDir(ajena.path()).mkdir(QStringLiteral("sub")));
    // The folder to empty is a link to another: nothing of that one goes.
    const QString enlace = dir.file(QStringLiteral("_TmpCs"));
    ASSERT_TRUE(QFile::link(ajena.path(), enlace));
    VUV_FIC::VaciarCarpeta(enlace);
    // With a final slash the system resolves the link to the folder behind it, so this spelling
    // could slip past a check made on the bare path.
    VUV_FIC::VaciarCarpeta(enlace + QStringLiteral("/"));
    // The three bytes of "mio" are still there; a deleted file would give size 0.
    EXPECT_EQ(QFile(ajena.file(QStringLiteral("mio.txt"))).size(), 3);
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    // Links inside a real folder, to a file, to a folder and to nothing, go; what they lead to stays.
    const QString real = dir.file(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkdir(real));
    ASSERT_TRUE(QFile::link(ajena.file(QStringLiteral("mio.txt")), real + QStringLiteral("/a_fichero")));
    ASSERT_TRUE(QFile::link(ajena.file(QStringLiteral("sub")), real + QStringLiteral("/a_carpeta")));
    // The target "nada" is never created, so this link is broken from the start, and an existence
    // test that follows links would miss it.
    ASSERT_TRUE(QFile::link(ajena.file(QStringLiteral("nada")), real + QStringLiteral("/a_nada")));
    Escribir(real + QStringLiteral("/.oculto"), "o");
    VUV_FIC::VaciarCarpeta(real);
    // QDir::System is needed here: without it a broken link left behind would not be listed and
    // the check would pass wrongly. The hidden file is not removed by the emptying, so it is the
    // one entry expected.
    EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral(".oculto")});
    // The folder behind the links keeps both its entries, which also shows that a_carpeta was not
    // followed into "sub".
    EXPECT_EQ(QDir(ajena.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("mio.txt"), QStringLiteral("sub")}));
    EXPECT_EQ(rec.Count(), 0);
}

// Runs a table of contents through the same two files, then tries a missing file on either side.
// Each case checks the answer and both output texts.
TEST(VUV_FIC_booCompararFicheros, TellsEqualDifferentAndMissingFiles)
{
    MessageRecorder rec;
    ScratchDir dir;
    QByteArray diezMil(10000, '\0');
    // The pattern repeats every 251 bytes, so blocks of a round size do not look alike and
    // comparing the wrong block would show. Byte 1 is 7, byte 36 is 252 % 251 = 1.
    for (int i = 0; i < diezMil.size(); ++i)
        diezMil[i] = char(i * 7 % 251);
    QByteArray ultimo = diezMil;
    // Byte 9999 is 69993 % 251 = 215 and becomes 216, so a comparison that stops short of the end
    // would call the files equal.
    ultimo[9999] = char(ultimo[9999] + 1);
    QByteArray primero = diezMil;
    primero[0] = char(primero[0] + 1);
    // A difference in a block's trailing bytes, where a blank-filled buffer could hide it.
    QByteArray corto(7001, 'x');
    // Equal to corto but for its final byte, at index 7000, which is a blank instead of 'x'.
    QByteArray cortoBlanco = corto;
    cortoBlanco[7000] = ' ';
    // One comparison: a and b are the contents written, iguales the expected answer, resultado and
    // detalle the expected output texts.
    struct Caso {
        const char* nombre;
        QByteArray a;
        QByteArray b;
        bool iguales;
        const char* resultado;
        const char* detalle;
    };
    const Caso casos[] = {
        {"empty files", QByteArray(), QByteArray(), true, "Iguales", ""},
        {"10000 equal bytes", diezMil, diezMil, true, "Iguales", ""},
        {"the last byte differs", diezMil, ultimo, false, "Diferentes", "Contenido diferente"},
        {"the first byte differs", diezMil, primero, false, "Diferentes", "Contenido diferente"},
        {"a blank against another byte", corto, cortoBlanco, false, "Diferentes", "Contenido diferente"},
        {"sizes differ", diezMil, diezMil.left(9999), false, "Diferentes", "Tamaño diferente"},
    };
    const QString a = dir.file(QStringLiteral("a.bin"));
    const QString b = dir.file(QStringLiteral("b.bin"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribir(a, c.a);
        Escribir(b, c.b);
        // Both outputs start as "x", so an expected empty detail proves that the call cleared it
        // and did not just leave it alone.
        QString resultado = QStringLiteral("x");
        QString detalle = QStringLiteral("x");
        EXPECT_EQ(VUV_FIC::booCompararFicheros(a, b, resultado, detalle), c.iguales);
        EXPECT_EQ(resultado, QString::fromUtf8(c.resultado));
        EXPECT_EQ(detalle, QString::fromUtf8(c.detalle));
    }
    const QString falta = dir.file(QStringLiteral("falta.bin"));
    // The file a still exists from the loop above. The missing file goes first and then second,
    // and both times the detail must name it and not the one that exists.
    for (const auto& [uno, dos] : {std::pair{falta, a}, std::pair{a, falta}}) {
        QString resultado;
        QString detalle;
        EXPECT_FALSE(VUV_FIC::booCompararFicheros(uno, dos, resultado, detalle));
        EXPECT_EQ(resultado, QStringLiteral("Error"));
        EXPECT_EQ(detalle, QStringLiteral("No se encuentra ") + falta);
    }
    EXPECT_EQ(rec.Count(), 0);
}

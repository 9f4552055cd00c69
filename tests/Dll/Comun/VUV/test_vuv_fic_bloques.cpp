// Names without extension, the path of TZK.INI, and a block cut off the front of a file.
#include "support/Files.h"
#include "Comun/VUV_FIC.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// The folder is cut off first, then the text from the last dot on: "b.c.d" gives "b.c", and ".cin"
// gives an empty name. The name is trimmed again after the cut, so "x y .txt" becomes "x y".
TEST(VUV_FIC_Bloques, NombreSinExtension)
{
    const std::pair<const char*, const char*> casos[] = {
        {"/a/b.c.d", "b.c"}, {"/a/b", "b"}, {"/a/.cin", ""}, {"C:\\A\\b.c.d", "b.c"}, {"  /a/x y .txt  ", "x y"},
    };
    for (const auto& [ruta, nombre] : casos)
        EXPECT_EQ(VUV_FIC::strNombreSinExtension(QString::fromUtf8(ruta)), QString::fromUtf8(nombre)) << ruta;
}

// Only what follows the last dot is replaced, and a name without a dot gets the extension added.
// Path and extension are trimmed, while their case and the kind of separator stay as given.
TEST(VUV_FIC_Bloques, CambiarExtension)
{
    struct Caso {
        const char* ruta;
        const char* extension;
        const char* resultado;
    };
    const Caso casos[] = {
        {"/A/b.cin", "ini", "/A/b.ini"},      {"/A/b", "ini", "/A/b.ini"},           {" /A/b.c.d ", " ini ", "/A/b.c.ini"},
        {"C:\\A\\b.cin", "ini", "C:\\A\\b.ini"}, {"b.cin", "INI", "b.INI"},           {"/A/.cin", "ini", "/A/.ini"},
    };
    MessageRecorder cajas;
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_FIC::strCambiarExtension(QString::fromUtf8(c.ruta), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.resultado))
            << c.ruta;
}

TEST(VUV_FIC_Bloques, FicheroTzkIniEnLaCarpetaDeWindows)
{
    ScratchDir dir;
    const QByteArray previo = qgetenv("DEKOR_WINDIR");
    qputenv("DEKOR_WINDIR", dir.path().toUtf8());
    // The folder comes from the variable set above, so the variable must hold the scratch path
    // until this call is over.
    EXPECT_EQ(VUV_FIC::strFicheroTzkINI(), dir.path() + QStringLiteral("/TZK.INI"));
    qputenv("DEKOR_WINDIR", previo);
}

// The source is split in two: the first n bytes go into the text and the remainder into the second
// file, which is replaced.
TEST(VUV_FIC_Bloques, ExtraerCadenaFichero)
{
    MessageRecorder cajas;
    ScratchDir dir;
    QByteArray datos;
    for (int i = 0; i < 250; ++i)
        datos += char('A' + i % 26);
    // Read as Windows-1252 each byte becomes one character, so the length of the text equals the
    // bytes taken and the fourth character is ñ.
    datos[3] = '\xf1'; // ñ in Windows-1252
    struct Caso {
        int tamano;
        int32_t n;
        int extraidos; // bytes taken into the text
    };
    // A source shorter than n is not cut at all: with 99 bytes and n = 100 the text is empty and
    // the 99 bytes go to the rest file. With exactly 100 the text takes them and the rest file is
    // empty.
    const Caso casos[] = {{250, 100, 100}, {60, 100, 0}, {100, 100, 100}, {250, 0, 0}, {0, 100, 0}, {99, 100, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tamano) + " " + std::to_string(c.n));
        WriteBytes(dir.file(QStringLiteral("origen")), datos.left(c.tamano));
        WriteBytes(dir.file(QStringLiteral("resto")), "contenido anterior");
        // Starts with a text so that the cases with nothing extracted prove that it is emptied.
        QString extraido = QStringLiteral("x");
        ASSERT_TRUE(VUV_FIC::booExtraerCadenaFichero(dir.file(QStringLiteral("origen")),
                                                     dir.file(QStringLiteral("resto")), c.n, extraido));
        EXPECT_EQ(extraido.size(), c.extraidos);
        if (c.extraidos > 0) {
            EXPECT_EQ(extraido.left(5), QStringLiteral("ABCñE"));
        }
        EXPECT_EQ(ReadBytes(dir.file(QStringLiteral("resto"))), datos.left(c.tamano).mid(c.extraidos));
    }
    // A missing source: False after the box, the rest file deleted and not made again.
    cajas.Expect(QStringLiteral("No se ha encontrado el archivo"), vb::vbOK, QStringLiteral("booExtraerCadenaFichero"));
    QString extraido;
    EXPECT_FALSE(VUV_FIC::booExtraerCadenaFichero(dir.file(QStringLiteral("no_existe")),
                                                  dir.file(QStringLiteral("resto")), 100, extraido));
    // The rest file of the last case existed until this call, so its absence shows that it is
    // deleted even when the source is missing.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("resto"))));
    // Compared without the icon mask: the style has to be vbCritical alone, with no other flag.
    EXPECT_EQ(cajas.Last().style, vb::vbCritical);
}

} // namespace

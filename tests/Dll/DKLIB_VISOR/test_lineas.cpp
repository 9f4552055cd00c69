// Declaration files read as bytes: lines and the byte position each begins at, whatever ends them;
// the record text of a filing file's lines; the zip signature and the zip password setting.
#include "DKLIB_VISOR/LineReader.h"
#include "DKLIB_VISOR/ViewerSettings.h"
#include "DKLIB_VISOR/ZipSignature.h"
#include "DKLIB_VISOR/strRegistroXML.h"
#include "support/ErrorNumber.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using DKLIB_VISOR::LineReader;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// A line without its end, and the place of its first byte in the file. Positions count from 1, so
// the first line is at 1.
struct Leida {
    QString linea;
    qint64 posicion;
};

// Reads until ReadLine gives False, which is how the reader tells the end. The consumed count is
// asked for after that, and only if the caller wants it.
QList<Leida> LeerTodo(const QString& ruta, qint64* consumido = nullptr)
{
    LineReader lector(ruta);
    QList<Leida> lineas;
    QString linea;
    qint64 posicion = 0;
    while (lector.ReadLine(linea, posicion))
        lineas.append({linea, posicion});
    if (consumido)
        *consumido = lector.Consumed();
    return lineas;
}

// CR LF, LF and CR each end a line. The text must not depend on which one is used, but the
// positions do, since CR LF takes two bytes.
TEST(LectorLineas, CadaFinDeLineaDaLasMismasLineasYSusPosicionesEnBytes)
{
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QStringList lineas;
        QList<qint64> posiciones;
    };
    const QString veinte = QStringLiteral("12345678901234567890");
    const QByteArray v = veinte.toLatin1();
    // Twenty characters and CR LF put the next line at 23, and a single end byte puts it at 22. In
    // "a", CR, CR LF, "b" the first CR ends "a" and the CR LF at 3 ends an empty line, so "b" is
    // at 5. An end at the close of the file does not open one more empty line.
    const Caso casos[] = {
        {"CR LF", v + "\r\nabc\r\n", {veinte, "abc"}, {1, 23}},
        {"LF", v + "\nabc\n", {veinte, "abc"}, {1, 22}},
        {"CR", v + "\rabc\r", {veinte, "abc"}, {1, 22}},
        {"sin fin al final", v + "\r\nabc", {veinte, "abc"}, {1, 23}},
        {"líneas vacías", "\r\n\n\rx\r\n", {"", "", "", "x"}, {1, 3, 4, 5}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}, {1, 3, 5}},
        {"vacío", "", {}, {}},
        // Windows-1252: one byte a character, é is E9 and € is 80.
        {"Windows-1252", "\xE9\x80z\r\nb", {QStringLiteral("é€z"), "b"}, {1, 6}},
    };
    for (const Caso& c : casos) {
        ScratchDir dir;
        testing_support::WriteBytes(dir.file("f.txt"), c.bytes);
        // Begins at -1, so that for the empty file the 0 has to come from the reader.
        qint64 consumido = -1;
        const QList<Leida> leidas = LeerTodo(dir.file("f.txt"), &consumido);
        QStringList lineas;
        QList<qint64> posiciones;
        for (const Leida& l : leidas) {
            lineas << l.linea;
            posiciones << l.posicion;
        }
        EXPECT_EQ(lineas, c.lineas) << c.nombre;
        EXPECT_EQ(posiciones, c.posiciones) << c.nombre;
        EXPECT_EQ(consumido, c.bytes.size()) << c.nombre; // the progress reaches the size at the end
    }
}

// The reader works in blocks, and neither a line end nor a line may be broken where one block
// gives way to the next.
TEST(LectorLineas, UnaLineaQueCruzaLosBloquesDeLecturaSaleEntera)
{
    ScratchDir dir;
    // A CR LF split across the 64 KiB read blocks, and a line longer than a block.
    QByteArray bytes(65535, 'a');
    // The 65535 letters put CR at byte 65536, the last of the first block, and LF at the start of
    // the second. Taken as two ends, they would give an extra empty line.
    bytes += "\r\n";
    bytes += QByteArray(70000, 'b') + "\n" + "c";
    testing_support::WriteBytes(dir.file("f.txt"), bytes);
    const QList<Leida> leidas = LeerTodo(dir.file("f.txt"));
    ASSERT_EQ(leidas.size(), 3);
    EXPECT_EQ(leidas[0].linea.size(), 65535);
    // 65535 letters, two end bytes, and one because positions start at 1.
    EXPECT_EQ(leidas[1].posicion, 65538);
    EXPECT_EQ(leidas[1].linea, QString(70000, u'b'));
    // The second line takes 70000 letters and its LF, so the third begins 70001 bytes after it.
    EXPECT_EQ(leidas[2].posicion, 65538 + 70001);
    EXPECT_EQ(leidas[2].linea, QStringLiteral("c"));

    // A last line without an end that runs over the end of a block.
    testing_support::WriteBytes(dir.file("g.txt"), QByteArray(65530, 'd') + "\r\n" + QByteArray(10, 'e'));
    const QList<Leida> ultima = LeerTodo(dir.file("g.txt"));
    ASSERT_EQ(ultima.size(), 2);
    // 65530 letters and CR LF make 65532 bytes. The ten letters from 65533 on leave four in the
    // first block and six in the second.
    EXPECT_EQ(ultima[1].posicion, 65533);
    EXPECT_EQ(ultima[1].linea, QString(10, u'e'));
}

// 53 is Visual Basic's "File not found". It is raised by the constructor, so no reader is left
// half open, and a folder is refused in the same way as a missing file.
TEST(LectorLineas, UnFicheroQueNoExisteEsElError53)
{
    ScratchDir dir;
    EXPECT_EQ(testing_support::errorOf([&] { LineReader l(dir.file("no.txt")); }), 53);
    EXPECT_EQ(testing_support::errorOf([&] { LineReader l(dir.path()); }), 53);
}

// "primera" with its CR LF takes 9 bytes, so "segunda" begins at 10, and 9 more bytes put the last
// line at 19.
TEST(LectorLineas, SeLeeLaLineaQueEmpiezaEnUnaPosicion)
{
    ScratchDir dir;
    testing_support::WriteBytes(dir.file("s.txt"), "primera\r\nsegunda\r\n\xD1"
                                                   "ltima");
    LineReader lector(dir.file("s.txt"));
    QString linea;
    qint64 posicion = 0;
    ASSERT_TRUE(lector.ReadLine(linea, posicion));
    // The reader is already partway through the file, so what it read ahead must not come out
    // after the move.
    lector.Seek(19); // the third line, after reading the first
    ASSERT_TRUE(lector.ReadLine(linea, posicion));
    EXPECT_EQ(linea, QStringLiteral("Ñltima"));
    EXPECT_EQ(posicion, 19);
    // Going back is allowed as well, here from the last line to the second.
    lector.Seek(10);
    ASSERT_TRUE(lector.ReadLine(linea, posicion));
    EXPECT_EQ(linea, QStringLiteral("segunda"));
    lector.Seek(100); // beyond the end: no line
    EXPECT_FALSE(lector.ReadLine(linea, posicion));
    // Positions start at 1, so 0 is refused with error 5, while a position past the end is
    // accepted and simply yields no line.
    EXPECT_EQ(testing_support::errorOf([&] { lector.Seek(0); }), 5);
}

// The text runs from the first closing angle bracket to the next opening one. Blanks inside it are
// kept, because the fields of a record are found by their place.
TEST(RegistroXML, ElTextoEntreLaEtiquetaDeAperturaYLaSiguiente)
{
    MessageRecorder cajas;
    struct Caso {
        const char* linea;
        const char* registro;
    };
    // A line of blanks gives an empty record without a box. When no tag closes before the text, as
    // in the last case, the text is taken from the start of the line.
    const Caso casos[] = {
        {"<SUBREG tipo=\"1\">abc</SUBREG>", "abc"},
        {"  <subreg>  a b  </subreg>  ", "  a b  "},
        {"<SUBREG></SUBREG>", ""},
        {"   ", ""},
        {"sin etiqueta <x", "sin etiqueta "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DKLIB_VISOR::strRegistroXML(QString::fromUtf8(c.linea)), QString::fromUtf8(c.registro)) << c.linea;
    EXPECT_EQ(cajas.Count(), 0);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Registro XML"));
    // With no angle bracket after the text its end cannot be found: a box is shown and the record
    // is empty.
    EXPECT_EQ(DKLIB_VISOR::strRegistroXML(QStringLiteral("<SUBREG>abc")), QString());
}

// The test looks at the start of the line and not at its close, so a tag with attributes and
// nothing after it counts. A blank before the tag is enough to say no, although strRegistroXML
// would read such a line.
TEST(RegistroXML, SoloLasLineasQueEmpiezanPorLaEtiquetaEnCualquierCaja)
{
    const std::pair<const char*, bool> casos[] = {
        {"<SUBREG>1</SUBREG>", true},   {"<subreg>1</subreg>", true}, {"<SubReg a='b'>", true},
        {" <SUBREG>1</SUBREG>", false}, {"<SUBRE>", false},           {"<REG>", false},
    };
    for (const auto& [linea, es] : casos)
        EXPECT_EQ(DKLIB_VISOR::IsXmlRecordLine(QString::fromUtf8(linea)), es) << linea;
}

TEST(FicherosInternet, LaFirmaDeZipYLaClaveDelIni)
{
    ScratchDir dir;
    // The length is given, so exactly these eight bytes are written: the four of the signature and
    // four more.
    testing_support::WriteBytes(dir.file("a.zip"), QByteArray("PK\x03\x04rest", 8));
    testing_support::WriteBytes(dir.file("b.349"), "<SUBREG>1</SUBREG>\r\n");
    // Shorter than the signature: it has to give False, although what there is of it matches.
    testing_support::WriteBytes(dir.file("c"), "PK");
    EXPECT_TRUE(DKLIB_VISOR::StartsAsZipArchive(dir.file("a.zip")));
    EXPECT_FALSE(DKLIB_VISOR::StartsAsZipArchive(dir.file("b.349")));
    EXPECT_FALSE(DKLIB_VISOR::StartsAsZipArchive(dir.file("c")));
    EXPECT_FALSE(DKLIB_VISOR::StartsAsZipArchive(dir.file("no")));

    // Asked before the file exists, which gives an empty password and no error. The later call
    // finds the file written in between, so the first answer must not have been kept.
    EXPECT_EQ(DKLIB_VISOR::ZipPassword(dir.file("Visor.ini")), QString());
    testing_support::WriteBytes(dir.file("Visor.ini"), "[Visor]\r\nFichero=x\r\nClaveZip=s3creta\r\n");
    EXPECT_EQ(DKLIB_VISOR::ZipPassword(dir.file("Visor.ini")), QStringLiteral("s3creta"));
}

} // namespace

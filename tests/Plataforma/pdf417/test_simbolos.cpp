// PDF417 symbols: our Macro encoder made to match libzint's symbols bit for bit, a file that fits in
// one symbol written as a series of one and read back so by ZXingReader, and the cut of a file that
// just misses one symbol.
#include "pdf417/Macro.h"
#include "pdf417/Patterns.h"
#include "pdf417/Symbols.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/LecturaPdf417.h"
#include "support/TestEnv.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace {

using testing_support::LeerPdf417;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::SerieDe;

QStringList Entradas(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t Modo(const QString& ruta)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

const int kFilas[] = {3, 10, 30, 58, 90};

// Bytes that any encoder must take in byte compaction (none is text or a digit).
QByteArray Binarios(qsizetype n, uint32_t semilla)
{
    QByteArray b;
    for (qsizetype i = 0; i < n; ++i) {
        semilla = semilla * 1103515245u + 12345u;
        b += char(0x80 | (semilla >> 16 & 0x7f));
    }
    return b;
}

QSize TamanoBmp(const QByteArray& b)
{
    auto le32 = [&](int at) {
        return int(uchar(b[at]) | uchar(b[at + 1]) << 8 | uchar(b[at + 2]) << 16 | uchar(b[at + 3]) << 24);
    };
    return b.size() > 30 && b.startsWith("BM") ? QSize(le32(18), le32(22)) : QSize();
}

pdf417::Geometry Geometria(int filas)
{
    pdf417::Geometry g;
    EXPECT_TRUE(pdf417::GeometryFor(filas, g));
    return g;
}

// The most bytes our encoder puts in symbol `index` of `count` of the geometry.
qsizetype Capacidad(const pdf417::Geometry& g, int index, int count, const QByteArray& id)
{
    // The codewords grow with the bytes: the largest count that fits (low fits, high does not).
    qsizetype low = 0, high = 2000;
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        (pdf417::MacroCodewords(Binarios(mid, 7), g, index, count, id).isEmpty() ? high : low) = mid;
    }
    return low;
}

// Every codeword's pattern is 17 modules, four bars and four spaces of 1 to 6 modules, of its
// cluster ((b1 - b2 + b3 - b4) mod 9 = 0, 3, 6), and no two in a cluster alike.
TEST(Pdf417, CadaPatronTieneLaFormaDeSuGrupo)
{
    for (int grupo = 0; grupo < 3; ++grupo) {
        std::set<uint32_t> vistos;
        for (int valor = 0; valor < 929; ++valor) {
            SCOPED_TRACE(testing::Message() << grupo << "/" << valor);
            const uint32_t p = pdf417::kPatterns[grupo][valor];
            EXPECT_TRUE(vistos.insert(p).second);
            ASSERT_EQ(p >> 16, 1u);
            ASSERT_EQ(p & 1u, 0u);
            QList<int> anchos{1};
            for (int b = 15; b >= 0; --b) {
                if ((p >> b & 1) == (p >> (b + 1) & 1))
                    ++anchos.back();
                else
                    anchos << 1;
            }
            ASSERT_EQ(anchos.size(), 8);
            for (int a : anchos)
                EXPECT_TRUE(a >= 1 && a <= 6);
            EXPECT_EQ((anchos[0] - anchos[2] + anchos[4] - anchos[6] + 18) % 9, 3 * grupo);
        }
    }
}

// Our encoder against libzint on the symbols both make (a series of two or three): the same bitmap,
// byte for byte, which proves the patterns, the error correction, the row indicators, the control
// block and the drawing. At every rows value (each its own error correction level), with a count
// of bytes that is a multiple of six and one that is not, the first, a middle and the last symbol.
TEST(Pdf417, NuestroCodificadorDibujaLosSimbolosDeLibzint)
{
    ScratchDir dir;
    const QByteArray id = "123045";
    for (int filas : kFilas) {
        const pdf417::Geometry g = Geometria(filas);
        for (const auto& [indice, cuenta] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{2, 3}}) {
            const qsizetype cabe = Capacidad(g, indice, cuenta, id);
            ASSERT_GT(cabe, 12);
            for (const qsizetype n : {qsizetype(12), qsizetype(13), cabe}) {
                SCOPED_TRACE(testing::Message() << filas << " rows, " << n << " bytes, " << indice << "/" << cuenta);
                const QByteArray datos = Binarios(n, uint32_t(filas * 31 + n));
                const QString nuestro = dir.file(QStringLiteral("nuestro")),
                              libzint = dir.file(QStringLiteral("libzint"));
                ASSERT_TRUE(pdf417::WriteMacroBitmap(datos, g, indice, cuenta, id, nuestro));
                ASSERT_TRUE(pdf417::WriteBitmap(datos, g, indice, cuenta, id, libzint));
                EXPECT_TRUE(ReadBytes(nuestro) == ReadBytes(libzint));
            }
            // One byte more than fits is refused by both.
            SCOPED_TRACE(testing::Message() << filas << " rows, " << indice << "/" << cuenta);
            const QByteArray demasiado = Binarios(cabe + 1, 7);
            EXPECT_TRUE(pdf417::MacroCodewords(demasiado, g, indice, cuenta, id).isEmpty());
            EXPECT_FALSE(pdf417::WriteBitmap(demasiado, g, indice, cuenta, id, dir.file(QStringLiteral("libzint"))));
        }
    }
}

// A file that fits in one symbol is a series of one: ZXingReader reads segment 0 of 1 with the
// file's ID and its bytes; the bitmap has the size of the symbols of a longer series of that rows
// value. Filled to the last byte that fits, and with a few bytes.
TEST(Pdf417, UnFicheroDeUnSimboloEsUnaSerieDeUno)
{
    ScratchDir dir;
    for (int filas : kFilas) {
        const pdf417::Geometry g = Geometria(filas);
        const QByteArray serie2 = Binarios(40, 1);
        const QString otro = dir.file(QStringLiteral("serie2"));
        ASSERT_TRUE(pdf417::WriteBitmap(serie2, g, 1, 2, pdf417::FileId(serie2), otro));
        const QSize tamano = TamanoBmp(ReadBytes(otro));
        EXPECT_EQ(tamano.height(), (filas * 3 + 4) * 3);
        for (const qsizetype n : {qsizetype(5), Capacidad(g, 1, 1, "000000")}) {
            SCOPED_TRACE(testing::Message() << filas << " rows, " << n << " bytes");
            const QByteArray datos = Binarios(n, uint32_t(n));
            const QByteArray id = pdf417::FileId(datos);
            QList<qsizetype> tamanos;
            ASSERT_TRUE(pdf417::Split(datos, g, id, 8, tamanos));
            ASSERT_EQ(tamanos, QList<qsizetype>{n});
            const QString bmp = dir.file(QStringLiteral("uno"));
            ASSERT_TRUE(pdf417::WriteBitmap(datos, g, 1, 1, id, bmp));
            EXPECT_EQ(TamanoBmp(ReadBytes(bmp)), tamano);
            const auto l = LeerPdf417(bmp);
            const testing_support::SeriePdf417 s = SerieDe(l.informe);
            EXPECT_EQ(s.indice, 0) << l.informe.toStdString();
            EXPECT_EQ(s.cuenta, 1);
            EXPECT_EQ(s.id, QString::fromLatin1(id));
            EXPECT_TRUE(l.bytes == datos);
        }
    }
}

// One byte more than a series of one holds makes a series of two, even where libzint would put all
// of it in the first symbol of two (it needs no terminator there): the last byte then goes to the
// second. Both symbols read back as their place in the series and join to the data.
TEST(Pdf417, UnByteDeMasHaceUnaSerieDeDos)
{
    ScratchDir dir;
    for (int filas : kFilas) {
        const pdf417::Geometry g = Geometria(filas);
        const qsizetype uno = Capacidad(g, 1, 1, "000000");
        for (const qsizetype n : {uno + 1, uno + 2}) {
            SCOPED_TRACE(testing::Message() << filas << " rows, " << n << " bytes");
            const QByteArray datos = Binarios(n, 3);
            const QByteArray id = pdf417::FileId(datos);
            QList<qsizetype> tamanos;
            ASSERT_TRUE(pdf417::Split(datos, g, id, 8, tamanos));
            ASSERT_EQ(tamanos.size(), 2);
            if (n == uno + 1) { // all of it fits the first of two: the last byte is the second
                EXPECT_EQ(tamanos, (QList<qsizetype>{uno, 1}));
            }
            QByteArray unidos;
            qsizetype desde = 0;
            for (int i = 1; i <= 2; ++i) {
                const QString bmp = dir.file(QStringLiteral("s%1").arg(i));
                ASSERT_TRUE(pdf417::WriteBitmap(datos.mid(desde, tamanos[i - 1]), g, i, 2, id, bmp));
                desde += tamanos[i - 1];
                const auto l = LeerPdf417(bmp);
                const testing_support::SeriePdf417 s = SerieDe(l.informe);
                EXPECT_EQ(s.indice, i - 1) << l.informe.toStdString();
                EXPECT_EQ(s.cuenta, 2);
                EXPECT_EQ(s.id, QString::fromLatin1(id));
                unidos += l.bytes;
            }
            EXPECT_TRUE(unidos == datos);
        }
        // With room for one symbol only, two are too many.
        QList<qsizetype> tamanos;
        ASSERT_TRUE(pdf417::Split(Binarios(uno + 1, 3), g, "000000", 1, tamanos));
        EXPECT_EQ(tamanos.size(), 2);
    }
}

// What the control block cannot hold is refused: a file ID not in groups of three digits up to 899,
// an index outside the series.
TEST(Pdf417, UnaSerieMalDadaSeRechaza)
{
    const pdf417::Geometry g = Geometria(10);
    const QByteArray datos = Binarios(10, 1);
    EXPECT_FALSE(pdf417::MacroCodewords(datos, g, 1, 1, "123045").isEmpty());
    for (const char* id : {"", "12", "1234", "900000", "12a456"})
        EXPECT_TRUE(pdf417::MacroCodewords(datos, g, 1, 1, id).isEmpty()) << id;
    for (const auto& [indice, cuenta] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}})
        EXPECT_TRUE(pdf417::MacroCodewords(datos, g, indice, cuenta, "123045").isEmpty()) << indice << "/" << cuenta;
    ScratchDir dir;
    EXPECT_FALSE(pdf417::WriteMacroBitmap(datos, g, 1, 1, "12", dir.file(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x.bmp"))));
}

// A link left at the bitmap's path, or beside it where the symbol is first written, is replaced by
// the bitmap, never written through: the file it leads to stays as it was. For a series of one (our
// encoder) and for a longer one (libzint's).
TEST(Pdf417, UnEnlaceEnElCaminoNoSeEscribeAtraves)
{
    ScratchDir dir;
    const pdf417::Geometry g = Geometria(10);
    const QByteArray datos = Binarios(20, 5);
    const QString victima = dir.file(QStringLiteral("victima"));
    testing_support::WriteBytes(victima, "intacto");
    for (const int cuenta : {1, 2}) {
        for (const char* sufijo : {"", ".bmp"}) {
            SCOPED_TRACE(testing::Message() << "count " << cuenta << ", link at '" << sufijo << "'");
            const QString bmp = dir.file(QStringLiteral("simbolo%1").arg(cuenta));
            ASSERT_TRUE(QFile::link(victima, bmp + QString::fromLatin1(sufijo)));
            ASSERT_TRUE(pdf417::WriteBitmap(datos, g, 1, cuenta, pdf417::FileId(datos), bmp));
            EXPECT_EQ(ReadBytes(victima), QByteArray("intacto"));
            EXPECT_FALSE(QFileInfo(bmp).isSymLink());
            EXPECT_TRUE(ReadBytes(bmp).startsWith("BM"));
            // A link beside it is left as it was, and nothing of the writing is left.
            QStringList esperadas{QStringLiteral("victima"), QFileInfo(bmp).fileName()};
            if (*sufijo)
                esperadas << QFileInfo(bmp).fileName() + QStringLiteral(".bmp");
            esperadas.sort();
            EXPECT_EQ(Entradas(dir.path()), esperadas);
            if (*sufijo) {
                EXPECT_EQ(QFileInfo(bmp + QStringLiteral(".bmp")).symLinkTarget(), victima);
            }
            QFile::remove(bmp);
            QFile::remove(bmp + QStringLiteral(".bmp"));
        }
    }
}

// The bitmap is written as a private temporary of ours beside its path (our encoder's a file of mode
// 0600, libzint's inside a staging folder of mode 0700), whatever the umask, and stays readable by its
// owner only; a disk that fills up leaves the earlier file at the path as it was and no temporary.
TEST(Pdf417, ElMapaDeBitsSeEscribePrivadoYUnDiscoLlenoDejaElAnterior)
{
    ScratchDir dir;
    const mode_t mascara = ::umask(0);
    const pdf417::Geometry g = Geometria(10);
    const QByteArray datos = Binarios(20, 5);
    for (const int cuenta : {1, 2}) {
        SCOPED_TRACE(cuenta);
        const QString bmp = dir.file(QStringLiteral("simbolo%1").arg(cuenta));
        QStringList vistos;
        win::StagedFile::SetStepHook([&](win::StagedFile::Step paso, const QString&) {
            if (paso == win::StagedFile::Step::Sync)
                for (const QString& e : Entradas(dir.path()))
                    if (win::IsTemporaryName(QFile::encodeName(e)))
                        vistos << QStringLiteral("%1 %2").arg(e.endsWith(QLatin1String(".dir"))).arg(Modo(dir.file(e)), 0, 8);
            return true;
        });
        const bool escrito = pdf417::WriteBitmap(datos, g, 1, cuenta, pdf417::FileId(datos), bmp);
        win::StagedFile::SetStepHook(nullptr);
        ASSERT_TRUE(escrito);
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_EQ(vistos.first(), cuenta == 1 ? QStringLiteral("0 600") : QStringLiteral("1 700"));
        EXPECT_EQ(Modo(bmp), mode_t(0600));

        const QByteArray anterior = ReadBytes(bmp);
        {
            const testing_support::FileSizeLimit lleno(100);
            EXPECT_FALSE(pdf417::WriteBitmap(Binarios(30, 6), g, 1, cuenta, pdf417::FileId(datos), bmp));
        }
        EXPECT_EQ(ReadBytes(bmp), anterior);
        EXPECT_EQ(Entradas(dir.path()), QStringList{QFileInfo(bmp).fileName()});
        QFile::remove(bmp);
    }
    ::umask(mascara);
}

// A scratch bitmap (a work file of the temporary folder, made empty and private by its temporary
// name) holds the bytes a kept one holds, written at its path with no staging and no sync: no step
// of a staged file is taken, nothing is left beside it and it stays private. A link at its path is
// refused and the file it leads to stays as it was. For a series of one and a longer one, under a
// temporary name and under a ".bmp" name, over an empty file and over a longer one.
TEST(Pdf417, UnMapaDeBitsDeTrabajoSeEscribeEnSuSitioSinSincronizar)
{
    ScratchDir dir;
    const pdf417::Geometry g = Geometria(10);
    const QByteArray datos = Binarios(20, 5);
    const QString victima = dir.file(QStringLiteral("victima"));
    testing_support::WriteBytes(victima, "intacto");
    int pasos = 0;
    win::StagedFile::SetStepHook([&](win::StagedFile::Step, const QString&) {
        ++pasos;
        return true;
    });
    // The hook goes with the test, also when a step ends it early.
    struct SinGancho {
        ~SinGancho() { win::StagedFile::SetStepHook(nullptr); }
    } sinGancho;
    for (const int cuenta : {1, 2}) {
        for (const QString& nombre : {QStringLiteral("TZK1A2B.TMP"), QStringLiteral("simbolo.bmp")}) {
            for (const qsizetype previo : {qsizetype(0), qsizetype(200000)}) {
                SCOPED_TRACE(testing::Message()
                             << "count " << cuenta << ", " << nombre.toStdString() << ", " << previo);
                const QString conservado = dir.file(QStringLiteral("conservado"));
                ASSERT_TRUE(pdf417::WriteBitmap(datos, g, 1, cuenta, pdf417::FileId(datos), conservado));
                const QString bmp = dir.file(nombre);
                ASSERT_TRUE(win::RecreateFile(bmp));
                if (previo > 0)
                    testing_support::WriteBytes(bmp, QByteArray(previo, 'x'));
                pasos = 0;
                ASSERT_TRUE(
                    pdf417::WriteBitmap(datos, g, 1, cuenta, pdf417::FileId(datos), bmp, pdf417::BitmapFile::Scratch));
                EXPECT_EQ(pasos, 0);
                EXPECT_EQ(ReadBytes(bmp), ReadBytes(conservado));
                EXPECT_EQ(Modo(bmp), mode_t(0600));
                QStringList esperadas{QStringLiteral("conservado"), nombre, QStringLiteral("victima")};
                esperadas.sort();
                EXPECT_EQ(Entradas(dir.path()), esperadas);
                QFile::remove(bmp);
                QFile::remove(conservado);

                ASSERT_TRUE(QFile::link(victima, bmp));
                EXPECT_FALSE(
                    pdf417::WriteBitmap(datos, g, 1, cuenta, pdf417::FileId(datos), bmp, pdf417::BitmapFile::Scratch));
                EXPECT_EQ(ReadBytes(victima), QByteArray("intacto"));
                EXPECT_EQ(QFileInfo(bmp).symLinkTarget(), victima);
                QFile::remove(bmp);
            }
        }
    }
}

} // namespace

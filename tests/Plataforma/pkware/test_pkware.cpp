// The implode codec: round trips in both modes and each dictionary, every stream judged by StormLib;
// StormLib's own streams and the published example restored by our explode; malformed streams.
#include "pkware/Pkware.h"
#include "support/PkwareSamples.h"
#include "support/StormLibJudge.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pkware::Mode;
using pkware::Result;
using testing_support::RandomBytes;
using testing_support::Records;

// Runs the implode codec on in-memory buffers and compares its streams and its restored data with
// StormLib's. Data goes through our implode and then both explodes, and StormLib's streams go
// through ours, so an error shared by our two directions would still show. The same inputs serve
// both directions, while damaged and cut streams check which error explode reports. The helpers
// open their devices before calling the codec, and a new buffer for each call keeps the runs
// independent.
QByteArray Implode(const QByteArray& data, int dictionary, Mode mode)
{
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(pkware::implode(in, out, dictionary, mode), Result::Ok);
    return out.data();
}

// Hands over whatever was written even when the result is an error, so tests of cut streams can
// look at the partial output. Earlier contents of data are replaced.
Result Explode(const QByteArray& stream, QByteArray& data)
{
    QBuffer in;
    in.setData(stream);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const Result r = pkware::explode(in, out);
    data = out.data();
    return r;
}

struct Entrada {
    std::string nombre;
    QByteArray datos;
};

// Inputs picked for their edges. The runs of x are one literal followed by 518, 519 or 520
// repeats: exactly one longest copy, then one and two bytes beyond it. The alternating letters
// repeat at distance 2, and the 256 byte values, written three times, at distance 256. Random
// bytes offer little to copy, so they are mostly literals.
std::vector<Entrada> Entradas()
{
    QByteArray todos;
    for (int v = 0; v < 256; ++v)
        todos += char(v);
    QByteArray alternos;
    for (int i = 0; i < 1000; ++i)
        alternos += i % 2 ? 'B' : 'A';
    return {
        {"vacia", QByteArray()},
        {"un_byte", QByteArray("Z")},
        {"dos_bytes_alternos", alternos},
        {"copia_518", QByteArray(1 + 518, 'x')},
        {"copia_519", QByteArray(1 + 519, 'x')},
        {"copia_520", QByteArray(1 + 520, 'x')},
        {"todos_los_bytes", todos + todos + todos},
        {"aleatorios_100k", RandomBytes(100 * 1024, 7)},
        // 251 KB: more than the buffers of both directions, so that both slide.
        {"registros", Records(500)},
    };
}

struct Variante {
    int diccionario;
    Mode modo;
};

// Both modes with each of the three dictionary sizes the format has, six combinations in all.
const Variante kVariantes[] = {{1024, Mode::Binary}, {2048, Mode::Binary}, {4096, Mode::Binary},
                               {1024, Mode::Ascii},  {2048, Mode::Ascii},  {4096, Mode::Ascii}};

TEST(Pkware, CadaEntradaVuelveIgualEnCadaModoYDiccionarioYStormLibLaRestaura)
{
    for (const Entrada& e : Entradas()) {
        for (const Variante& v : kVariantes) {
            SCOPED_TRACE(e.nombre + " " + std::to_string(v.diccionario) +
                         (v.modo == Mode::Ascii ? " ascii" : " binario"));
            const QByteArray flujo = Implode(e.datos, v.diccionario, v.modo);
            // Even empty data gives two header bytes and at least one byte for the end code.
            ASSERT_GE(flujo.size(), 3);
            EXPECT_EQ(uchar(flujo[0]), v.modo == Mode::Ascii ? 1 : 0);
            // The second header byte is the dictionary size as a power of two over 64: 64 << 4 is
            // 1024, 64 << 5 is 2048 and 64 << 6 is 4096.
            EXPECT_EQ(uchar(flujo[1]), v.diccionario == 1024 ? 4 : v.diccionario == 2048 ? 5 : 6);
            QByteArray vuelta;
            ASSERT_EQ(Explode(flujo, vuelta), Result::Ok);
            EXPECT_TRUE(vuelta == e.datos);
            if (e.datos.isEmpty()) {
                // StormLib refuses to explode a stream that holds only the end code, but its own
                // implode writes the same one.
                EXPECT_EQ(flujo.toHex(),
                          testing_support::StormImplode(e.datos, unsigned(v.modo), unsigned(v.diccionario)).toHex());
                continue;
            }
            // StormLib is told the original size, and its result is compared whole, so a stream
            // only our own explode can read fails here.
            const auto juez = testing_support::StormExplode(flujo, e.datos.size());
            ASSERT_TRUE(juez.has_value());
            EXPECT_TRUE(*juez == e.datos);
        }
    }
}

// Round trips alone would pass with a codec that stored everything as literals, so the sizes are
// bounded too. Records must shrink below a tenth. The run of 2073 bytes is a literal and four
// copies of 518, and may take at most 2 + 2 + 16 + 3 = 23 bytes, header and end code included.
TEST(Pkware, LosRegistrosYLasRepeticionesSeComprimen)
{
    const QByteArray registros = Records(200);
    EXPECT_LT(Implode(registros, 4096, Mode::Binary).size(), registros.size() / 10);
    EXPECT_LT(Implode(registros, 4096, Mode::Ascii).size(), registros.size() / 10);
    // A run costs a literal and one copy per 518 bytes.
    EXPECT_LE(Implode(QByteArray(1 + 518 * 4, 'x'), 1024, Mode::Binary).size(), 2 + 2 + 4 * 4 + 3);
}

TEST(Pkware, NuestroExplodeRestauraLosFlujosDeStormLib)
{
    for (const Entrada& e : Entradas()) {
        SCOPED_TRACE(e.nombre);
        QByteArray vuelta;
        if (!e.datos.isEmpty()) { // SCompImplode makes nothing of nothing
            const QByteArray binario = testing_support::StormImplodeBinary(e.datos);
            ASSERT_FALSE(binario.isEmpty());
            ASSERT_EQ(Explode(binario, vuelta), Result::Ok);
            EXPECT_TRUE(vuelta == e.datos);
        }
        // The ascii streams are made for the empty input too, so a stream with nothing but its end
        // code must explode to nothing with Ok.
        for (unsigned dsize : {1024u, 2048u, 4096u}) {
            const QByteArray ascii = testing_support::StormImplode(e.datos, 1, dsize);
            ASSERT_GE(ascii.size(), 2);
            // Makes sure StormLib really produced an ascii stream; otherwise the binary path would
            // be tested twice.
            ASSERT_EQ(uchar(ascii[0]), 1);
            ASSERT_EQ(Explode(ascii, vuelta), Result::Ok) << dsize;
            EXPECT_TRUE(vuelta == e.datos) << dsize;
        }
    }
}

// The header 00 04 means binary mode and a 1024-byte dictionary. The thirteen letters come from a
// stream of eight bytes, a known answer that depends on neither encoder.
TEST(Pkware, ElEjemploPublicadoDaAIAIAIAIAIAIA)
{
    QByteArray vuelta;
    ASSERT_EQ(Explode(QByteArray::fromHex("00048224258f807f"), vuelta), Result::Ok);
    EXPECT_EQ(vuelta, QByteArray("AIAIAIAIAIAIA"));
}

TEST(Pkware, UnDiccionarioQueElFormatoNoTieneSeRechaza)
{
    QBuffer in;
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(pkware::implode(in, out, 8192, Mode::Binary), Result::BadDictionary);
    EXPECT_EQ(pkware::implode(in, out, 0, Mode::Ascii), Result::BadDictionary);
    // The size is checked before anything is written: not even a header reaches the output.
    EXPECT_TRUE(out.data().isEmpty());
}

// Each case pins the exact error. A stream that stops right after its header lacks its end code
// and gives MissingEnd, while one that stops inside a code gives Truncated. Modes other than 0 and
// 1, and dictionary bits outside 4 to 6, are header errors.
TEST(Pkware, LosFlujosMalFormadosTerminanEnError)
{
    const QByteArray ejemplo = QByteArray::fromHex("00048224258f807f");
    struct Caso {
        const char* nombre;
        QByteArray flujo;
        Result esperado;
    };
    const Caso casos[] = {
        {"vacio", QByteArray(), Result::BadHeader},
        {"un_byte", QByteArray::fromHex("00"), Result::BadHeader},
        {"modo_2", QByteArray::fromHex("02048224258f807f"), Result::BadHeader},
        {"modo_ff", QByteArray::fromHex("ff048224258f807f"), Result::BadHeader},
        {"diccionario_3_bits", QByteArray::fromHex("00038224258f807f"), Result::BadHeader},
        {"diccionario_7_bits", QByteArray::fromHex("00078224258f807f"), Result::BadHeader},
        {"solo_cabecera", QByteArray::fromHex("0006"), Result::MissingEnd},
        // Flag 1, length 3, distance 1: a copy before anything was written.
        {"copia_antes_del_principio", QByteArray::fromHex("00041f00"), Result::BadDistance},
        {"ejemplo_sin_el_ultimo_byte", ejemplo.left(7), Result::Truncated},
        {"ejemplo_cortado_en_un_literal", ejemplo.left(3), Result::Truncated},
        {"unos_con_cabecera_ascii", QByteArray::fromHex("0106") + QByteArray(40, '\xff'), Result::BadDistance},
    };
    for (const Caso& c : casos) {
        QByteArray salida;
        EXPECT_EQ(Explode(c.flujo, salida), c.esperado) << c.nombre;
    }
    // Noise after a valid header: any error, and nothing read or written out of bounds.
    for (uint32_t semilla = 1; semilla <= 200; ++semilla) {
        // The seed picks the header, so all six valid ones take turns: seed 1 gives 01 05, seed 2
        // gives 00 06. The noise grows with it, from 8 bytes to 1401.
        const QByteArray cabecera = QByteArray(1, char(semilla % 2)) + char(4 + semilla % 3);
        QByteArray salida;
        EXPECT_NE(Explode(cabecera + RandomBytes(1 + semilla * 7, semilla), salida), Result::Ok) << semilla;
    }
}

TEST(Pkware, CadaCorteDeUnFlujoTerminaEnError)
{
    // Records compress into copies and the random tail stays mostly literals, so the cuts fall in
    // both kinds of code.
    const QByteArray datos = Records(40) + RandomBytes(3000, 11);
    for (Mode modo : {Mode::Binary, Mode::Ascii}) {
        const QByteArray flujo = Implode(datos, 2048, modo);
        // Starts at 2 to keep the header whole and stops short of the full length, so the end code
        // is never complete. Every length up to 64 is tried, then every 37th to keep the test
        // quick.
        for (qsizetype n = 2; n < flujo.size(); n += (n < 64 ? 1 : 37)) {
            QByteArray salida;
            const Result r = Explode(flujo.left(n), salida);
            EXPECT_TRUE(r == Result::Truncated || r == Result::MissingEnd) << n << " " << pkware::describe(r);
            // What came out before the error must be a true beginning of the data; an empty output
            // passes as well.
            EXPECT_TRUE(datos.startsWith(salida)) << n;
        }
    }
}

// A stream may be followed by other data: the five extra bytes change neither the result nor the
// output.
TEST(Pkware, LoQueSigueAlCodigoFinalNoSeLee)
{
    QByteArray vuelta;
    ASSERT_EQ(Explode(QByteArray::fromHex("00048224258f807f") + "resto", vuelta), Result::Ok);
    EXPECT_EQ(vuelta, QByteArray("AIAIAIAIAIAIA"));
}

} // namespace

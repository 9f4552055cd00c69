// The Base64 codec against RFC 4648's vectors and Python's base64, its line breaks, its alphabets
// and its files.
#include "EntornoGxml.h"

#include "DKPRN_GXML/clsB64.h"
#include "vb/CodePage.h"

#include <QRandomGenerator>

using DKPRN_GXML::clsB64;
using gxml_pruebas::EntornoGxml;
using gxml_pruebas::Python;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Index order is the Base64 value, so position 0 is "A" and position 63 is "/". The tests cut,
// extend, reverse and alter this constant to build the alphabets that clsB64 should refuse or
// accept, so it has to stay at exactly 64 distinct characters.
const QString kAlfabetoEstandar = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

// Python's Base64 of the bytes in lines of 76 characters joined by CR LF, with no break at the end,
// written in `alfabeto` instead of the standard one.
const char* const kPythonB64 = "import sys, base64\n"
                               "alfabeto = sys.argv[1].encode() if len(sys.argv) > 1 else None\n"
                               "t = base64.b64encode(sys.stdin.buffer.read())\n"
                               "if alfabeto:\n"
                               "    t = t.translate(bytes.maketrans(b'" /* standard */
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/', alfabeto))\n"
                               "sys.stdout.buffer.write(b'\\r\\n'.join(t[i:i + 76] for i in range(0, len(t), 76)))\n";

// Gives the expected text that the codec's output is compared with. The data goes through standard
// input because it can hold zero bytes, which an argument can't. With an alphabet, the script
// swaps the characters after encoding, so the "=" padding stays as it is.
QByteArray PythonB64(const QByteArray& datos, const QString& alfabeto = QString())
{
    QProcess p;
    QStringList argumentos{QStringLiteral("-c"), QString::fromUtf8(kPythonB64)};
    // With "-c", the first extra argument becomes sys.argv[1]. Leaving it out for an empty
    // alphabet makes the script keep the standard one.
    if (!alfabeto.isEmpty())
        argumentos << alfabeto;
    p.start(QStringLiteral("python3"), argumentos);
    p.write(datos);
    // The script reads its input to the end, so it would wait until the timeout if this channel
    // stayed open.
    p.closeWriteChannel();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The seed fixes the sequence, so a failing test fails again with the same bytes. Values run from
// 0 to 255, zero and the non-ASCII half included.
QByteArray Aleatorios(qsizetype n, quint32 semilla)
{
    QRandomGenerator r(semilla);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(r.bounded(256));
    return b;
}

// The codec's error entries as text, in the order they were added. A null collection counts as no
// entries, and callers read the first with value(0), which gives an empty string instead of
// failing when there is none.
QStringList Entradas(const clsB64& b)
{
    QStringList e;
    if (b.colErrores)
        for (const QVariant& v : *b.colErrores)
            e << v.toString();
    return e;
}

// Inherits the environment set-up, so DEKOR_WINDIR points at the folder of the test TZK.INI before
// a test body creates its clsB64. That order matters because constructing the object already
// chooses an alphabet from the settings.
class B64 : public EntornoGxml {};

} // namespace

TEST_F(B64, TheStandardAlphabetGivesRfc4648sVectors)
{
    clsB64 b;
    ASSERT_TRUE(b.booInicializarModoStandard());
    const std::pair<const char*, const char*> vectores[] = {
        {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [texto, b64] : vectores) {
        QString cod;
        EXPECT_TRUE(b.booCodificarCadena(QString::fromLatin1(texto), cod, true));
        EXPECT_EQ(cod, QString::fromLatin1(b64));
        QString dec;
        EXPECT_TRUE(b.booDecodificarCadena(cod, dec));
        EXPECT_EQ(dec, QString::fromLatin1(texto));
    }
    // Windows-1252 bytes: "Ñ" is 0xD1.
    QString cod;
    // One byte 0xD1 splits into 110100 and 010000, values 52 and 16, hence "0Q==". Encoded as
    // UTF-8 the letter would be two bytes and give "w5E=".
    EXPECT_TRUE(b.booCodificarCadena(QString::fromUtf8("Ñ"), cod, false));
    EXPECT_EQ(cod, QStringLiteral("0Q=="));
    EXPECT_TRUE(Entradas(b).isEmpty());
}

TEST_F(B64, LinesHold76CharactersAndNoBreakEndsTheText)
{
    clsB64 b;
    b.booInicializarModoStandard();
    // Bytes against expected length: 57 bytes fill one line of 76 exactly, with no break after it.
    // 58 bytes need 80 characters plus one CR LF, 82 in all. 114 bytes make two full lines, 152
    // plus 2.
    for (const auto& [bytes, largo] : {std::pair{57, 76}, std::pair{58, 82}, std::pair{114, 154}, std::pair{1, 4}}) {
        const QByteArray datos = Aleatorios(bytes, quint32(bytes));
        QString cod;
        // The codec takes text, so the random bytes travel as Windows-1252 characters. The round
        // trip at the end holds only if each byte survives both conversions.
        ASSERT_TRUE(b.booCodificarCadena(vb::CodePage::FromWindows1252(datos), cod, true));
        EXPECT_EQ(cod.size(), largo) << bytes;
        EXPECT_EQ(cod.toLatin1(), PythonB64(datos)) << bytes;
        EXPECT_FALSE(cod.endsWith(QStringLiteral("\r\n")));
        QString sinSaltos;
        ASSERT_TRUE(b.booCodificarCadena(vb::CodePage::FromWindows1252(datos), sinSaltos, false));
        EXPECT_EQ(sinSaltos, QString(cod).remove(QStringLiteral("\r\n")));
        QString dec;
        ASSERT_TRUE(b.booDecodificarCadena(cod, dec));
        EXPECT_EQ(vb::CodePage::ToWindows1252(dec), datos);
    }
}

TEST_F(B64, DecodingIgnoresPaddingWhereverItStandsAndASingleLastCharacter)
{
    clsB64 b;
    b.booInicializarModoStandard();
    for (const char* texto : {"Zm9vYg==", "Zm9vYg", "Z=m9v=Yg", "Zm9vYgA", "Zm9vYg\r\n=="}) {
        QString dec;
        EXPECT_TRUE(b.booDecodificarCadena(QString::fromLatin1(texto), dec)) << texto;
        // Only four characters are compared because "Zm9vYgA" has three characters in its last
        // group, which yield a fifth byte of zero after "foob".
        EXPECT_EQ(dec.left(4), QStringLiteral("foob")) << texto;
    }
    QString dec;
    // The lone "Y" carries six bits, too few for a byte, so it is dropped and the call still
    // succeeds.
    EXPECT_TRUE(b.booDecodificarCadena(QStringLiteral("Zm9vY"), dec));
    EXPECT_EQ(dec, QStringLiteral("foo"));
}

TEST_F(B64, EmptyTextsFailWithTheirEntries)
{
    clsB64 b;
    b.booInicializarModoStandard();
    QString cod = QStringLiteral("antes");
    EXPECT_FALSE(b.booCodificarCadena(QString(), cod, true));
    EXPECT_TRUE(cod.isEmpty());
    QString dec = QStringLiteral("antes");
    // Once padding and breaks are ignored nothing is left to decode. The failed decoding leaves
    // its output argument untouched, whereas the failed encoding above empties its own.
    EXPECT_FALSE(b.booDecodificarCadena(QStringLiteral("=\r\n=="), dec));
    EXPECT_EQ(dec, QStringLiteral("antes"));
    const QString subindice = vb::RuntimeError::StandardDescription(vb::errSubscript);
    EXPECT_EQ(Entradas(b), (QStringList{QStringLiteral("booCodificarByteArray: ") + subindice,
                                        QStringLiteral("booDecodificarEnByteArray: ") + subindice}));
}

TEST_F(B64, ACallersAlphabetOfAnotherLengthIsRefusedAndThePreviousStays)
{
    clsB64 b;
    b.booInicializarModoStandard();
    for (const QString& tabla : {kAlfabetoEstandar.left(63), kAlfabetoEstandar + QLatin1Char('x')}) {
        EXPECT_FALSE(b.booInicializarModoPersonalizado(tabla));
        EXPECT_EQ(Entradas(b).value(0),
                  QStringLiteral("booInicializarModoPersonalizado: La tabla debe tener 64 posiciones."));
        // A fresh collection on each pass keeps value(0) pointing at that pass's entry, and lets
        // the check at the end of the test find none.
        b.colErrores = vb::Collection::New();
        QString cod;
        ASSERT_TRUE(b.booCodificarCadena(QStringLiteral("foobar"), cod, false));
        EXPECT_EQ(cod, QStringLiteral("Zm9vYmFy"));
    }
    // Trimmed to 64, a reversed alphabet encodes and decodes with its own characters.
    QString invertido = kAlfabetoEstandar;
    std::reverse(invertido.begin(), invertido.end());
    // The argument is 67 characters long with its outer spaces, so it is accepted only because
    // they are trimmed before the length is checked.
    ASSERT_TRUE(b.booInicializarModoPersonalizado(QStringLiteral("  ") + invertido + QStringLiteral(" ")));
    QString cod;
    ASSERT_TRUE(b.booCodificarCadena(QStringLiteral("foobar"), cod, false));
    EXPECT_EQ(cod.toLatin1(), PythonB64("foobar", invertido));
    // Decoded with the standard alphabet, the same text gives other bytes without a word.
    b.booInicializarModoStandard();
    QString dec;
    EXPECT_TRUE(b.booDecodificarCadena(cod, dec));
    EXPECT_NE(dec, QStringLiteral("foobar"));
    EXPECT_TRUE(Entradas(b).isEmpty());
}

TEST_F(B64, TheBuiltInAlphabetIsASetting)
{
    const QByteArray datos = Aleatorios(300, 7);
    // The test TZK.INI's alphabet.
    {
        clsB64 b;
        EXPECT_TRUE(b.booInicializarModoCorvel());
        QString cod;
        ASSERT_TRUE(b.booCodificarCadena(vb::CodePage::FromWindows1252(datos), cod, true));
        EXPECT_EQ(cod.toLatin1(),
                  PythonB64(datos, QStringLiteral("ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210/+")));
    }
    // Without TZK.INI, the build's.
    QDir(dir.path()).mkdir(QStringLiteral("sin_ini"));
    // Has to come before the next clsB64 is constructed, since that object is used without any
    // initialising call. TearDown puts the variable back.
    qputenv("DEKOR_WINDIR", dir.file(QStringLiteral("sin_ini")).toLocal8Bit());
    {
        clsB64 b;
        QString cod;
        ASSERT_TRUE(b.booCodificarCadena(vb::CodePage::FromWindows1252(datos), cod, false));
        EXPECT_EQ(cod.toLatin1(), PythonB64(datos, QStringLiteral(DEKOR_ALFABETO_B64)).replace("\r\n", ""));
        EXPECT_TRUE(Entradas(b).isEmpty());
    }
    // One that is not a permutation of the standard alphabet: refused, the standard one in force.
    for (const QString& malo :
         {QString(kAlfabetoEstandar).replace(QLatin1Char('A'), QLatin1Char('B')), kAlfabetoEstandar.left(63)}) {
        WriteBytes(dir.file(QStringLiteral("sin_ini/TZK.INI")), "[TZK]\r\nAlfabetoB64=" + malo.toLatin1() + "\r\n");
        clsB64 b;
        // Checked straight after construction, which shows that the constructor itself tries the
        // configured alphabet and notes the refusal.
        EXPECT_EQ(Entradas(b), (QStringList{QStringLiteral("booInicializarModoCorvel: El alfabeto configurado no es "
                                                           "una permutación del alfabeto estándar.")}));
        EXPECT_FALSE(b.booInicializarModoCorvel());
        QString cod;
        ASSERT_TRUE(b.booCodificarCadena(QStringLiteral("foobar"), cod, false));
        EXPECT_EQ(cod, QStringLiteral("Zm9vYmFy"));
    }
}

TEST_F(B64, FilesEncodeAsPythonDoesAndDecodeBack)
{
    clsB64 b;
    b.booInicializarModoStandard();
    // The sizes sit on the edges: remainders of a three-byte group, a full 57-byte line, and 3000
    // bytes, whose 4000 characters equal one decoding piece when there are no breaks. Zero
    // succeeds here, although an empty string fails in the in-memory calls.
    for (qsizetype n : {0, 1, 2, 3, 56, 57, 58, 2999, 3000, 3001, 6000, 100000}) {
        const QByteArray datos = Aleatorios(n, quint32(n) + 1);
        WriteBytes(dir.file("datos.bin"), datos);
        for (bool saltos : {true, false}) {
            ASSERT_TRUE(b.booCodificarFichero(dir.file("datos.bin"), dir.file("datos.b64"), saltos)) << n;
            const QByteArray esperado = PythonB64(datos);
            EXPECT_EQ(ReadBytes(dir.file("datos.b64")), saltos ? esperado : QByteArray(esperado).replace("\r\n", ""))
                << n << " " << saltos;
            ASSERT_TRUE(b.booDecodificarFichero(dir.file("datos.b64"), dir.file("vuelta.bin"))) << n;
            EXPECT_EQ(ReadBytes(dir.file("vuelta.bin")), datos) << n << " " << saltos;
        }
    }
    EXPECT_TRUE(Entradas(b).isEmpty());
}

// A CR LF pair that the end of a 4000-character piece splits is dropped like any other.
TEST_F(B64, ALineBreakSplitBetweenTwoPiecesIsIgnored)
{
    clsB64 b;
    b.booInicializarModoStandard();
    const QByteArray datos = Aleatorios(6000, 99);
    QByteArray texto = PythonB64(datos).replace("\r\n", "");
    // The CR lands at index 3999, the last of the first piece, and the LF opens the second. The
    // first piece then holds 3999 useful characters, 999 groups and three over, so those three
    // must be joined with the character that follows the break.
    texto.insert(3999, "\r\n");
    texto.insert(5000, "\n\r\r\n");
    WriteBytes(dir.file("partido.b64"), texto);
    ASSERT_TRUE(b.booDecodificarFichero(dir.file("partido.b64"), dir.file("vuelta.bin")));
    EXPECT_EQ(ReadBytes(dir.file("vuelta.bin")), datos);
}

TEST_F(B64, ALastPieceWithNothingToDecodeFailsTheFile)
{
    clsB64 b;
    b.booInicializarModoStandard();
    QByteArray texto = PythonB64(Aleatorios(3000, 5)).replace("\r\n", "");
    ASSERT_EQ(texto.size(), 4000);
    // The 4000 characters fill the first piece exactly, leaving the final CR LF alone in a second
    // one.
    WriteBytes(dir.file("final.b64"), texto + "\r\n");
    EXPECT_FALSE(b.booDecodificarFichero(dir.file("final.b64"), dir.file("vuelta.bin")));
    // The call returns false, yet the bytes of the first piece are already in the output file and
    // stay there. A caller can't take the file's existence as success.
    EXPECT_EQ(ReadBytes(dir.file("vuelta.bin")).size(), 3000);
    EXPECT_EQ(Entradas(b).value(0),
              QStringLiteral("booDecodificarEnByteArray: ") + vb::RuntimeError::StandardDescription(vb::errSubscript));
}

TEST_F(B64, OutputsAreReplacedAndMissingInputsNoted)
{
    clsB64 b;
    b.booInicializarModoStandard();
    WriteBytes(dir.file("datos.bin"), "foobar");
    WriteBytes(dir.file("salida.b64"), "viejo");
    // A read-only file with older content must still be replaced. That works by deleting it first,
    // which on Unix depends on the folder's permissions and not the file's.
    QFile::setPermissions(dir.file("salida.b64"), QFileDevice::ReadOwner);
    bool saltos = true;
    ASSERT_TRUE(b.booCodificarFichero(dir.file("datos.bin"), dir.file("salida.b64"), saltos));
    EXPECT_EQ(ReadBytes(dir.file("salida.b64")), QByteArray("Zm9vYmFy"));

    EXPECT_FALSE(b.booCodificarFichero(dir.file("falta.bin"), dir.file("salida.b64"), saltos));
    EXPECT_FALSE(b.booDecodificarFichero(dir.file("falta.b64"), dir.file("salida.bin")));
    EXPECT_EQ(Entradas(b),
              (QStringList{QStringLiteral("booCodificarFichero: No se encuentra: ") + dir.file("falta.bin"),
                           QStringLiteral("booDecodificarFichero: No se encuentra: ") + dir.file("falta.b64")}));
    // The output was deleted before the input was looked for.
    EXPECT_FALSE(QFile::exists(dir.file("salida.b64")));
}

// clsMD5: RFC 1321 values from python3's hashlib wherever the class's own padding agrees with it,
// the lengths where it does not, file digests with key, trailer, progress and cancellation.
#include "support/Files.h"
#include "DKLIB_VAZO/IControlProceso.h"
#include "DKLIB_VAZO/clsMD5.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsMD5;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// hashlib's upper-case MD5 of each text (Latin-1 bytes), one a line.
QStringList Hashlib(const QStringList& textos)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, hashlib\n"
                            "for l in sys.stdin.buffer.read().split(b'\\n'):\n"
                            "    print(hashlib.md5(bytes.fromhex(l.decode())).hexdigest().upper())\n")});
    // Hexadecimal keeps one line for each text whatever bytes it holds; an empty text becomes an
    // empty line, which python digests as the empty message.
    QStringList hex;
    for (const QString& t : textos)
        hex << QString::fromLatin1(t.toLatin1().toHex());
    // No line break follows the last text, since python would split there and print one digest too
    // many.
    p.write(hex.join(QLatin1Char('\n')).toLatin1());
    // python reads its input to the end before it prints, so with the channel left open it would
    // wait until the time limit.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    // The last print also ends in a line break; the empty piece after it has to be dropped for the
    // sizes to agree.
    const QStringList r = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An ASSERT cannot stand in a function that returns a value, so a short answer is only
    // reported here and callers must check the size before they index.
    EXPECT_EQ(r.size(), textos.size()) << p.readAllStandardError().toStdString();
    return r;
}

// The class's padding leaves RFC 1321 for 56 bytes mod 64, and past 120 bytes for 57 to 63 mod 64.
bool Peculiar(qsizetype total)
{
    // 56 and 120 leave 56, so they are peculiar; 57 to 63 lie below 121 and are not; 121 to 127
    // leave 57 to 63 and are; 128 leaves 0 and is not.
    const qsizetype r = total % 64;
    return r == 56 || (r > 56 && total >= 121);
}

// Gives n printable characters, codes 32 to 126, so that Latin-1 holds each in one byte. Steps of
// 7 visit all 95 codes in a round, and i / 95 shifts every new round by one: i = 0 gives 32, i = 1
// gives 39, and i = 95 gives 32 + 666 % 95 = 33 instead of 32 again.
QString Patron(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char(32 + (i * 7 + i / 95) % 95));
    return s;
}

TEST(MD5, LosTextosDanElValorDeRfc1321SalvoEnLasLongitudesPeculiares)
{
    QStringList textos = {QString(),
                          QStringLiteral("a"),
                          QStringLiteral("abc"),
                          QStringLiteral("message digest"),
                          QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
                          QStringLiteral("1234567890").repeated(8)};
    for (int n = 0; n < 300; ++n)
        textos << Patron(n);
    const QStringList rfc = Hashlib(textos);
    ASSERT_EQ(rfc.size(), textos.size());
    // One object digests all the texts, so anything left over from one digest would show in the
    // next.
    clsMD5 md5;
    int comparados = 0;
    for (int i = 0; i < textos.size(); ++i) {
        if (Peculiar(textos[i].size()))
            continue;
        EXPECT_EQ(md5.DigestStrToHexStr(textos[i]), rfc[i]) << textos[i].size();
        ++comparados;
    }
    // Guards against Peculiar skipping too much. Below 300, four lengths leave 56 (56, 120, 184,
    // 248) and three runs of seven follow from 121, 185 and 249; none of the seven fixed texts is
    // peculiar, so 282 are compared.
    EXPECT_EQ(comparados, 7 + 300 - 4 - 3 * 7);
    EXPECT_EQ(md5.DigestStrToHexStr(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

// hashlib cannot judge these lengths, so the class's own values are pinned: 56 and 120 leave 56
// mod 64, and 121 is the first length that falls under the second condition of Peculiar.
TEST(MD5, LasLongitudesPeculiaresDanElValorDeSusPasos)
{
    clsMD5 md5;
    EXPECT_EQ(md5.DigestStrToHexStr(QString(56, QLatin1Char('a'))), QStringLiteral("959729528C4D3149AAED8B0ACA8859BB"));
    EXPECT_EQ(md5.DigestStrToHexStr(QString(120, QLatin1Char('a'))),
              QStringLiteral("9636CF2D40650B47F6912AAC2B8A9649"));
    EXPECT_EQ(md5.DigestStrToHexStr(QString(121, QLatin1Char('a'))),
              QStringLiteral("5F2AA09B083787F31CFC627C7902789C"));
}

TEST(MD5, LosRegistrosYLaRotacion)
{
    clsMD5 md5;
    md5.MD5Init();
    // The registers read as signed 32-bit decimals, so B, 0xEFCDAB89, comes out negative.
    // GetValues writes each one low byte first: A, 0x67452301, gives 01234567.
    EXPECT_EQ(md5.RegisterA(), QStringLiteral("1732584193"));
    EXPECT_EQ(md5.RegisterB(), QStringLiteral("-271733879"));
    EXPECT_EQ(md5.RegisterC(), QStringLiteral("-1732584194"));
    EXPECT_EQ(md5.RegisterD(), QStringLiteral("271733878"));
    EXPECT_EQ(md5.GetValues(), QStringLiteral("0123456789ABCDEFFEDCBA9876543210"));
    struct Caso {
        int32_t valor, bits, rotado, reducido;
    };
    // The count is reduced to its remainder by 32 with the sign kept: 33 becomes 1, 32 becomes 0,
    // -3 stays -3. A reduced count of 0 or -3 leaves the value as it was, and INT32_MIN turned by
    // 1 carries its top bit round to 1.
    const Caso casos[] = {{1, 1, 2, 1},  {INT32_MIN, 1, 1, 1}, {1, 33, 2, 1}, {0x12345678, 0, 0x12345678, 0},
                          {1, 32, 1, 0}, {1, -3, 1, -3}};
    for (const Caso& c : casos) {
        // LongLeftRotate writes the result and the reduced count back through its arguments, hence
        // the copies.
        int32_t v = c.valor, b = c.bits;
        EXPECT_EQ(clsMD5::LongLeftRotate(v, b), c.rotado) << c.valor << " " << c.bits;
        EXPECT_EQ(v, c.rotado);
        EXPECT_EQ(b, c.reducido);
    }
}

TEST(MD5, LosFicherosConYSinClave)
{
    MessageRecorder cajas;
    ScratchDir dir;
    clsMD5 md5;
    WriteBytes(dir.file(QStringLiteral("a64")), QByteArray(64, 'a'));
    // A file of exactly one block without a key has its value pinned here; the loop below leaves
    // multiples of 64 out of its comparison of file and text.
    EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("a64")), 0),
              QStringLiteral("E03F5782CD04D3C197C9945FCD973CE3"));
    EXPECT_TRUE(md5.booProcesoOK());

    // With a key: the key padded with blanks to 64 bytes, then the file; RFC 1321 of both for these
    // lengths.
    const QString clave = QStringLiteral("clave");
    const QString bloque = clave.leftJustified(64, QLatin1Char(' '));
    QStringList textos;
    // The key block adds 64, so the totals run from 64 to 264 and none is peculiar. A file of 56
    // bytes would make 120 and could not be compared with hashlib.
    const int longitudes[] = {0, 1, 50, 55, 65, 100, 130, 200};
    for (int n : longitudes)
        textos << bloque + Patron(n);
    const QStringList rfc = Hashlib(textos);
    ASSERT_EQ(rfc.size(), textos.size());
    for (int i = 0; i < int(std::size(longitudes)); ++i) {
        WriteBytes(dir.file(QStringLiteral("f")), Patron(longitudes[i]).toLatin1());
        EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0, clave), rfc[i]) << longitudes[i];
        // Without the key the file alone, where that is no peculiar length.
        if (!Peculiar(longitudes[i]) && longitudes[i] % 64 != 0) {
            EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0),
                      clsMD5().DigestStrToHexStr(Patron(longitudes[i])));
        }
    }
}

TEST(MD5, UnFicheroDeSoloMarcaDigiereLaClaveYDevuelveLaMarca)
{
    MessageRecorder cajas;
    ScratchDir dir;
    const QByteArray contenido = "Z0123456789ABCDEF0123456789ABCDEF\r\n";
    ASSERT_EQ(contenido.size(), 35);
    WriteBytes(dir.file(QStringLiteral("m")), contenido);
    clsMD5 md5;
    // The second argument is the length of the trailer, which stays out of the digest. Here it is
    // the whole file, so the digest is that of the empty message; the mark comes back without its
    // Z and line end.
    EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("m")), 35),
              QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(md5.strMarcaFichero(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    const QString bloque = QStringLiteral("k").leftJustified(64, QLatin1Char(' '));
    EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("m")), 35, QStringLiteral("k")),
              Hashlib({bloque}).value(0));
    EXPECT_EQ(md5.strMarcaFichero(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_TRUE(md5.booProcesoOK());
}

TEST(MD5, LosFallosDejanSuNumero)
{
    MessageRecorder cajas;
    ScratchDir dir;
    WriteBytes(dir.file(QStringLiteral("f")), QByteArray(100, 'x'));
    QFile grande(dir.file(QStringLiteral("grande")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // 268435456 bytes are 2147483648 bits, one more than a signed 32-bit integer holds.
    ASSERT_TRUE(grande.resize(268435456)); // sparse: one byte more than the digest counts
    grande.close();
    QDir(dir.path()).mkdir(QStringLiteral("carpeta"));
    struct Caso {
        const char* nombre;
        QString fichero;
        int32_t marca;
        int error;
    };
    // The numbers are Visual Basic's: 5 for an invalid argument, 6 for overflow, 53 for a file not
    // found, 75 for a path access error. A trailer of 0 means none, so the last three cases fail
    // on the file itself.
    const Caso casos[] = {
        {"marca_1", dir.file(QStringLiteral("f")), 1, 5},
        {"marca_2", dir.file(QStringLiteral("f")), 2, 5},
        {"marca_65", dir.file(QStringLiteral("f")), 65, 5},
        {"marca_mayor_que_el_fichero", dir.file(QStringLiteral("f")), 101, 5},
        {"fichero_que_falta", dir.file(QStringLiteral("no_existe")), 0, 53},
        {"una_carpeta_no_se_lee", dir.file(QStringLiteral("carpeta")), 0, 75},
        {"desbordamiento", dir.file(QStringLiteral("grande")), 0, 6},
    };
    clsMD5 md5;
    for (const Caso& c : casos) {
        md5.DigestFileToHexStr(c.fichero, c.marca);
        EXPECT_EQ(md5.intError(), c.error) << c.nombre;
        EXPECT_FALSE(md5.booProcesoOK()) << c.nombre;
        EXPECT_FALSE(md5.strError().isEmpty()) << c.nombre;
    }
    md5.DigestFileToHexStr(dir.file(QStringLiteral("carpeta")), 0);
    EXPECT_EQ(md5.strError(), QStringLiteral("Error de acceso a la ruta o el archivo"));
    // A digest that succeeds must clear the number and text left by the failure before it.
    md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0);
    EXPECT_EQ(md5.intError(), 0);
    EXPECT_EQ(md5.strError(), QString());
}

// A controller that keeps the progress texts and asks to cancel at its first report.
class Controlador : public vb::Object, public DKLIB_VAZO::IControlProceso {
public:
    explicit Controlador(clsMD5& md5, bool cancelar) : m_md5(md5), m_cancelar(cancelar) {}
    void ControlProceso(const vb::CollectionPtr& lista) override
    {
        textos << lista->Item(1).toString();
        EXPECT_EQ(lista->Count(), 1);
        // The text is added first, so a size of 1 marks the first report. The request is set from
        // inside the running digest, on the very object that is digesting.
        if (m_cancelar && textos.size() == 1)
            m_md5.booSolicitudCancelacion = true;
    }
    QStringList textos;

private:
    clsMD5& m_md5;
    bool m_cancelar;
};

// A valid object without IControlProceso: the digest must run to its end without reporting to it.
class SinControl : public vb::Object {};

TEST(MD5, ElProgresoLlegaAlControladorYSePuedeCancelar)
{
    ScratchDir dir;
    // 130 bytes take three blocks of 64, the last one partly filled, hence three reports of a
    // third each.
    WriteBytes(dir.file(QStringLiteral("f")), Patron(130).toLatin1());
    clsMD5 md5;
    const QString esperado = md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0);
    ASSERT_FALSE(esperado.isEmpty());

    Controlador informa(md5, false);
    EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0, QString(), &informa), esperado);
    EXPECT_EQ(informa.textos,
              QStringList({QStringLiteral("33,33%"), QStringLiteral("66,67%"), QStringLiteral("100,00%")}));

    SinControl sin;
    EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0, QString(), &sin), esperado);

    {
        MessageRecorder cajas;
        cajas.Expect(QStringLiteral("¿Cancelar?"), vb::vbYes, QString());
        md5.strMensajeSolicitudCancelacion = QStringLiteral("¿Cancelar?");
        Controlador cancela(md5, true);
        EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0, QString(), &cancela), QString());
        // After a Yes the request stays set and the digest is empty, yet the error number is 0:
        // callers tell a cancellation from a failure by this flag.
        EXPECT_TRUE(md5.booSolicitudCancelacion);
        EXPECT_EQ(md5.intError(), 0);
        EXPECT_EQ(cancela.textos.size(), 1);
        EXPECT_EQ(cajas.Last().style, vb::vbYesNo + vb::vbQuestion);
    }
    {
        MessageRecorder cajas;
        cajas.Expect(QStringLiteral("¿Cancelar?"), vb::vbNo, QString());
        // The same md5 comes in with the request still set and the question text kept from the
        // block above. A No must clear the request and give the full digest.
        Controlador sigue(md5, true);
        EXPECT_EQ(md5.DigestFileToHexStr(dir.file(QStringLiteral("f")), 0, QString(), &sigue), esperado);
        EXPECT_FALSE(md5.booSolicitudCancelacion);
        EXPECT_EQ(sigue.textos.last(), QStringLiteral("100,00%"));
    }
}

} // namespace

/*
 * Computes a 128-bit digest with the MD5 block function over a text or a file, optionally preceded
 * by a key block and leaving out a trailer at the file's end. Four registers, a 64-byte buffer and
 * a byte count are carried from call to call: MD5Init sets them, MD5Update or the file loop feeds
 * them, MD5Final pads and adds the length, and GetValues reads the result. The object holds one
 * calculation at a time, so two must not be interleaved on it.
 */
#include "DKLIB_VAZO/clsMD5.h"

#include "DKLIB_VAZO/IControlProceso.h"
#include "vb/CodePage.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace DKLIB_VAZO {

namespace {

// At most this many bytes, the key block included, so that their count in bits fits 31 bits.
constexpr int64_t kMaxBytes = 268435455;
// The longest trailer whose text can be returned.
constexpr int kMaxMarca = 64;

// The sine table of RFC 1321: the integer part of 2^32 × |sin(i)| for i = 1 .. 64.
const std::array<uint32_t, 64>& Seno()
{
    static const std::array<uint32_t, 64> t = [] {
        std::array<uint32_t, 64> v{};
        for (int i = 0; i < 64; ++i)
            v[std::size_t(i)] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
        return v;
    }();
    return t;
}

constexpr int kDesplazamientos[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must be from 1 to 31, because a shift by 32 bits is undefined. The table above stays within 4
// to 23, and LongLeftRotate filters out 0.
uint32_t Rotar(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// One byte 128 and zeros: the padding source.
const uint8_t* Relleno()
{
    static const std::array<uint8_t, 64> r = [] {
        std::array<uint8_t, 64> v{};
        v[0] = 0x80;
        return v;
    }();
    return r.data();
}

} // namespace

QString clsMD5::strError() const
{
    return m_intError == 0 ? QString() : vb::RuntimeError::StandardDescription(m_intError);
}

// The registers are shown as signed decimals: just after MD5Init the second one, 0xEFCDAB89, reads
// "-271733879".
QString clsMD5::RegisterA() const
{
    return QString::number(int32_t(m_alngRegistros[0]));
}

QString clsMD5::RegisterB() const
{
    return QString::number(int32_t(m_alngRegistros[1]));
}

QString clsMD5::RegisterC() const
{
    return QString::number(int32_t(m_alngRegistros[2]));
}

QString clsMD5::RegisterD() const
{
    return QString::number(int32_t(m_alngRegistros[3]));
}

// The buffer needs no clearing: with the count at 0, new bytes are written from its start.
void clsMD5::MD5Init()
{
    m_alngRegistros = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    m_lngTotalBytes = 0;
}

void clsMD5::MD5Update(int32_t InputLen, const uint8_t* InputBuffer)
{
    // The count modulo 64 is the number of bytes waiting in the buffer, so it is taken before the
    // new length is added.
    const int32_t b = m_lngTotalBytes % 64;
    m_lngTotalBytes += InputLen;
    if (InputLen <= 0)
        return;
    // With 10 bytes waiting and 130 arriving, 54 complete the first block, the next 64 are
    // processed straight from the input and the last 12 wait in the buffer.
    if (InputLen >= 64 - b) {
        std::memcpy(m_abytBuffer.data() + b, InputBuffer, std::size_t(64 - b));
        Transform(m_abytBuffer.data());
        int32_t i = 64 - b;
        for (; i + 64 <= InputLen; i += 64)
            Transform(InputBuffer + i);
        std::memcpy(m_abytBuffer.data(), InputBuffer + i, std::size_t(InputLen - i));
    } else {
        std::memcpy(m_abytBuffer.data() + b, InputBuffer, std::size_t(InputLen));
    }
}

void clsMD5::MD5Final()
{
    // Taken before the padding, which goes through MD5Update and is counted too.
    const uint32_t bits = uint32_t(m_lngTotalBytes) * 8u;
    const int32_t b = m_lngTotalBytes % 64;
    // Up to 56 bytes in the buffer: padding up to 56 (none at 56). More: 120 less the total, which
    // completes the block below 64 bytes in all and is negative past 120.
    if (b <= 56)
        MD5Update(56 - b, Relleno());
    else
        MD5Update(120 - m_lngTotalBytes, Relleno());
    // The length goes in lowest byte first, and its upper half is zero because the count is held
    // in 32 bits.
    const uint8_t longitud[8] = {
        uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24), 0, 0, 0, 0};
    MD5Update(8, longitud);
}

QString clsMD5::GetValues() const
{
    QString s;
    // Each register is written lowest byte first: 0x67452301 gives "01234567". The whole is 32
    // upper-case digits.
    for (uint32_t r : m_alngRegistros)
        for (int k = 0; k < 4; ++k)
            s += QStringLiteral("%1").arg((r >> (8 * k)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

int32_t clsMD5::LongLeftRotate(int32_t& value, int32_t& bits)
{
    // Both arguments are changed in the caller: 35 bits become 3, and value receives the rotated
    // number. A multiple of 32 leaves the value alone.
    bits %= 32;
    if (bits > 0)
        value = int32_t(Rotar(uint32_t(value), bits));
    return value;
}

void clsMD5::Transform(const uint8_t* block)
{
    uint32_t x[16];
    // Assembled byte by byte, lowest first, so the result does not depend on the machine's byte
    // order.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;
    const auto& t = Seno();
    uint32_t a = m_alngRegistros[0], b = m_alngRegistros[1], c = m_alngRegistros[2], d = m_alngRegistros[3];
    // Four rounds of 16 steps, each round with its own mixing function and order of words. Step 17
    // is in round 1: it takes word (5 × 17 + 1) % 16 = 6 and rotates by 9.
    for (int i = 0; i < 64; ++i) {
        const int ronda = i / 16;
        uint32_t f;
        int k;
        switch (ronda) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        const uint32_t nuevo = b + Rotar(a + f + x[k] + t[std::size_t(i)], kDesplazamientos[ronda][i % 4]);
        a = d;
        d = c;
        c = b;
        b = nuevo;
    }
    // Added to the old registers rather than replacing them, which chains each block to those
    // before it.
    m_alngRegistros[0] += a;
    m_alngRegistros[1] += b;
    m_alngRegistros[2] += c;
    m_alngRegistros[3] += d;
}

QString clsMD5::DigestStrToHexStr(const QString& SourceString)
{
    const QByteArray bytes = vb::CodePage::ToWindows1252(SourceString);
    MD5Init();
    MD5Update(int32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    MD5Final();
    return GetValues();
}

void clsMD5::Informar(vb::Object* controlador, int32_t i, int32_t n) const
{
    // The cast also gives null for a null controller, so a caller that passes none simply gets no
    // reports.
    auto* control = dynamic_cast<IControlProceso*>(controlador);
    if (!control)
        return;
    auto lista = vb::Collection::New();
    // Block 3 of 8 is reported as "37,50%", with a decimal comma.
    lista->Add(QString::number(100.0 / double(n) * double(i), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) +
               QLatin1Char('%'));
    control->ControlProceso(lista);
}

QString clsMD5::DigestFileToHexStr(const QString& FileName, int32_t p_lngLongitudMarca, const QString& p_strClave,
                                   vb::Object* p_objControlProceso)
{
    m_intError = 0;
    m_strMarcaFichero.clear();
    booSolicitudCancelacion = false;

    QFile fichero(FileName);
    if (!fichero.open(QIODevice::ReadOnly)) {
        m_intError = int16_t(QFileInfo::exists(FileName) ? vb::errPathFileAccess : vb::errFileNotFound);
        return QString();
    }
    MD5Init();
    // The bytes to digest: the file's size less the trailer.
    const int64_t l = fichero.size() - p_lngLongitudMarca;
    if (p_lngLongitudMarca < 0 || l < 0) {
        m_intError = int16_t(vb::errInvalidCall);
        return QString();
    }
    if (l + (p_strClave.isEmpty() ? 0 : 64) > kMaxBytes) {
        m_intError = int16_t(vb::errOverflow);
        return QString();
    }

    // The key fills one whole block ahead of the data: the low byte of each of its first 64
    // characters, with blanks after a shorter key. The rest of a longer key has no effect.
    if (!p_strClave.isEmpty()) {
        for (int i = 0; i < 64; ++i)
            m_abytBuffer[std::size_t(i)] =
                i < p_strClave.size() ? uint8_t(p_strClave.at(i).unicode() & 0xFF) : uint8_t(' ');
        m_lngTotalBytes += 64;
        Transform(m_abytBuffer.data());
    }

    // Rounded up: 130 bytes make 3 blocks, the last holding 2 bytes.
    const int32_t n = int32_t(l / 64 + (l % 64 >= 1 ? 1 : 0));
    bool cancelado = false;
    for (int32_t i = 1; i <= n; ++i) {
        Informar(p_objControlProceso, i, n);
        const qint64 leidos = fichero.read(reinterpret_cast<char*>(m_abytBuffer.data()), 64);
        if (leidos < 0)
            m_intError = int16_t(vb::errPathFileAccess);
        // The last read may run on into the trailer. Counting only its 2 data bytes, in that
        // example, makes the padding start at byte 2 and write over the rest.
        m_lngTotalBytes += (i == n && l % 64 != 0) ? int32_t(l % 64) : 64;
        if (i == n)
            MD5Final();
        else
            Transform(m_abytBuffer.data());
        // Looked at after each block, so a request made during the progress report is answered
        // within the same turn.
        if (booSolicitudCancelacion) {
            if (vb::MsgBox(strMensajeSolicitudCancelacion, vb::vbYesNo + vb::vbQuestion, QString()) == vb::vbYes) {
                cancelado = true;
                break;
            }
            // After a No the request is cleared; otherwise the question would come back at every
            // block.
            booSolicitudCancelacion = false;
        }
    }
    // Without data the loop does not run, so the digest is closed here.
    if (!cancelado && n == 0)
        MD5Final();

    if (!cancelado && p_lngLongitudMarca > 0) {
        m_strMarcaFichero.clear();
        // The last block read may have gone past the start of the trailer, so the position is set
        // again.
        if (!fichero.seek(l)) {
            m_intError = int16_t(vb::errPathFileAccess);
        } else {
            const QByteArray marca = fichero.read(kMaxMarca).left(p_lngLongitudMarca);
            // A trailer of one or two bytes leaves nothing between its first and its last two; one
            // of more than 64 bytes is more than is read.
            if (p_lngLongitudMarca < 3 || p_lngLongitudMarca > kMaxMarca)
                m_intError = int16_t(vb::errInvalidCall);
            else
                m_strMarcaFichero = vb::CodePage::FromWindows1252(marca.mid(1, marca.size() - 3));
        }
    }
    fichero.close();
    // Cancelling gives an empty text without setting an error of its own, whereas a trailer
    // problem sets the error and still returns the digest.
    return cancelado ? QString() : GetValues();
}

} // namespace DKLIB_VAZO

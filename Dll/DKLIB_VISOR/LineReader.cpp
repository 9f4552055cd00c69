#include "DKLIB_VISOR/LineReader.h"

#include "vb/CodePage.h"
#include "vb/RuntimeError.h"

#include <QFileInfo>
#include <algorithm>

namespace DKLIB_VISOR {

namespace {
constexpr qint64 kBloque = 1 << 16;
constexpr int kErrorEntradaSalida = 57;
} // namespace

LineReader::LineReader(const QString& p_strFichero) : m_fichero(p_strFichero)
{
    const QFileInfo info(p_strFichero);
    if (!info.exists() || info.isDir())
        vb::Raise(vb::errFileNotFound);
    if (!m_fichero.open(QIODevice::ReadOnly))
        vb::Raise(vb::errPathFileAccess);
    m_tamano = m_fichero.size();
}

bool LineReader::Fill()
{
    m_bufer.resize(kBloque);
    const qint64 leidos = m_fichero.read(m_bufer.data(), kBloque);
    if (leidos < 0)
        vb::Raise(kErrorEntradaSalida);
    m_bufer.resize(leidos);
    m_pos = 0;
    return leidos > 0;
}

void LineReader::Seek(qint64 p_lngPosicion)
{
    if (p_lngPosicion < 1)
        vb::Raise(vb::errInvalidCall);
    if (!m_fichero.seek(p_lngPosicion - 1))
        vb::Raise(kErrorEntradaSalida);
    m_bufer.clear();
    m_pos = 0;
    m_consumido = p_lngPosicion - 1;
}

bool LineReader::ReadLine(QString& p_strLinea, qint64& p_lngPosicion)
{
    if (m_pos >= m_bufer.size() && !Fill())
        return false;
    p_lngPosicion = m_consumido + 1;
    // A line wholly inside the buffer is decoded from it in place; only one that runs over the end of
    // a block is gathered first.
    QByteArray partida;
    QByteArrayView linea;
    for (;;) {
        if (m_pos >= m_bufer.size() && !Fill())
            break;
        const char* inicio = m_bufer.constData() + m_pos;
        const qsizetype resto = m_bufer.size() - m_pos;
        qsizetype k = 0;
        while (k < resto && inicio[k] != '\r' && inicio[k] != '\n')
            ++k;
        m_pos += k;
        m_consumido += k;
        if (k == resto) {
            partida.append(inicio, k);
            linea = partida;
            continue;
        }
        if (partida.isEmpty()) {
            linea = QByteArrayView(inicio, k);
        } else {
            partida.append(inicio, k);
            linea = partida;
        }
        const char fin = inicio[k];
        ++m_pos;
        ++m_consumido;
        // The line is decoded before a refill for the LF of a CR at the end of the block reuses the buffer.
        p_strLinea = Decodificar(linea);
        if (fin == '\r' && (m_pos < m_bufer.size() || Fill()) && m_bufer.at(m_pos) == '\n') {
            ++m_pos;
            ++m_consumido;
        }
        return true;
    }
    p_strLinea = Decodificar(linea);
    return true;
}

QString LineReader::Decodificar(QByteArrayView p_Linea)
{
    // Windows-1252 differs from Latin-1 only in 80 to 9F: lines without those bytes take the quick way.
    const bool latin1 = std::none_of(p_Linea.cbegin(), p_Linea.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b <= 0x9F;
    });
    return latin1 ? QString::fromLatin1(p_Linea) : vb::CodePage::FromWindows1252(p_Linea.toByteArray());
}

} // namespace DKLIB_VISOR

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

bool LineReader::ReadLine(QString& p_strLinea, qint64& p_lngPosicion)
{
    if (m_pos >= m_bufer.size() && !Fill())
        return false;
    p_lngPosicion = m_consumido + 1;
    QByteArray linea;
    for (;;) {
        if (m_pos >= m_bufer.size() && !Fill())
            break;
        const char* inicio = m_bufer.constData() + m_pos;
        const qsizetype resto = m_bufer.size() - m_pos;
        qsizetype k = 0;
        while (k < resto && inicio[k] != '\r' && inicio[k] != '\n')
            ++k;
        linea.append(inicio, k);
        m_pos += k;
        m_consumido += k;
        if (k == resto)
            continue;
        const char fin = inicio[k];
        ++m_pos;
        ++m_consumido;
        if (fin == '\r' && (m_pos < m_bufer.size() || Fill()) && m_bufer.at(m_pos) == '\n') {
            ++m_pos;
            ++m_consumido;
        }
        break;
    }
    // Windows-1252 differs from Latin-1 only in 80 to 9F: lines without those bytes take the quick way.
    const bool latin1 = std::none_of(linea.cbegin(), linea.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b <= 0x9F;
    });
    p_strLinea = latin1 ? QString::fromLatin1(linea) : vb::CodePage::FromWindows1252(linea);
    return true;
}

} // namespace DKLIB_VISOR

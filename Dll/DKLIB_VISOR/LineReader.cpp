#include "DKLIB_VISOR/LineReader.h"

#include "vb/CodePage.h"
#include "vb/RuntimeError.h"

#include <QFileInfo>
#include <cstring>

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
    p_strLinea = vb::CodePage::FromWindows1252(linea);
    return true;
}

} // namespace DKLIB_VISOR

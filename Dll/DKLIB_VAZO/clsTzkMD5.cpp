/*
 * Sealing digests the file first, then copies it to a temporary file when booUtilizarTemporal is
 * set, and last appends the seal line to that working file. Checking digests what precedes the
 * last 35 bytes and compares the result with the mark read from the file. Both operations reset
 * m_intError, leave the number of a failure there and answer False, so strError or MsgBoxError
 * must be asked before the next operation. The name kept in m_strFicheroCodificado is what
 * DestruirFicheroTemporal later deletes.
 */
#include "DKLIB_VAZO/clsTzkMD5.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Comun/clsFicTemporal.h"
#include "DKLIB_VAZO/Componente.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace DKLIB_VAZO {

namespace {

constexpr int kLongitudClave = 64;
// Must equal the bytes booAgregarMarca appends, 1 + 32 + 2; booDeCodificarFichero passes it to the
// digest to leave the seal line out.
constexpr int kLongitudSello = 35; // "Z", 32 digits, CR LF

// The number of a failure to open a file: missing, or there but not readable or writable.
int16_t ErrorDeApertura(const QString& ruta)
{
    return int16_t(QFileInfo::exists(ruta) ? vb::errPathFileAccess : vb::errFileNotFound);
}

int16_t NumeroDe(const std::exception& e)
{
    return int16_t(vb::ErrNumber(e));
}

} // namespace

clsTzkMD5::clsTzkMD5()
{
    const QString ini = VUV_FIC::strComponerRuta(win::WindowsFolder(), QStringLiteral("TZK.INI"));
    strClave(VUV_FINI::strLeerValorINI(ini, QStringLiteral("TZK"), QStringLiteral("ClaveSello"),
                                       QStringLiteral(DEKOR_CLAVE_SELLO)));
}

void clsTzkMD5::strClave(const QString& clave)
{
    if (clave.size() > kLongitudClave) {
        vb::MsgBox(QStringLiteral("La longitud de la clave no puede ser superior a ") +
                       QString::number(kLongitudClave) + QStringLiteral(" caracteres."),
                   vb::vbExclamation, QStringLiteral("TZK"));
        return;
    }
    // A key of 10 characters gets 54 blanks. The padding enters the digest, so sealing and
    // checking must both set the key through here.
    m_strClave = clave.isEmpty() ? QString() : clave.leftJustified(kLongitudClave, QLatin1Char(' '));
}

QString clsTzkMD5::strError() const
{
    // -2 is this class's own code and has no standard description, so it is answered before the
    // positive numbers.
    if (m_intError == -2)
        return QStringLiteral("La clave del fichero no coincide con su contenido.");
    if (m_intError > 0)
        return vb::RuntimeError::StandardDescription(m_intError);
    return QString();
}

void clsTzkMD5::MsgBoxError() const
{
    if (m_intError != 0)
        vb::MsgBox(strError(), vb::vbInformation, QStringLiteral("MD5"));
}

bool clsTzkMD5::booComprobarAcceso(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_intError = ErrorDeApertura(fichero);
        return false;
    }
    return true;
}

bool clsTzkMD5::booAgregarMarca(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::Append)) {
        m_intError = ErrorDeApertura(fichero);
        return false;
    }
    const QByteArray linea = "Z" + m_strMD5.toLatin1() + "\r\n";
    // QFile buffers its writes, so a failure may only show at the flush.
    if (f.write(linea) != linea.size() || !f.flush()) {
        m_intError = int16_t(vb::errPathFileAccess);
        return false;
    }
    return true;
}

bool clsTzkMD5::booCodificarFichero(const QString& p_strFichero)
{
    m_intError = 0;
    m_strFicheroCodificado.clear();
    try {
        const QString fichero = win::NativePath(p_strFichero);
        if (!booComprobarAcceso(fichero))
            return false;
        // Taken before the seal line exists, so the digest covers the content alone; the copy made
        // below has the same bytes and can carry it.
        m_strMD5 = m_objMD5.DigestFileToHexStr(fichero, 0, m_strClave);
        if (!m_objMD5.booProcesoOK()) {
            m_intError = m_objMD5.intError();
            return false;
        }
        QString trabajo = fichero;
        if (booUtilizarTemporal) {
            trabajo = Comun::clsFicTemporal().strCrear();
            QFile origen(fichero);
            QFile copia(trabajo);
            if (trabajo.isEmpty() || !origen.open(QIODevice::ReadOnly) ||
                !copia.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                m_intError = int16_t(vb::errPathFileAccess);
                if (!trabajo.isEmpty())
                    QFile::remove(trabajo);
                return false;
            }
            // Copies in blocks of 65536 bytes. An empty block before the end means a failed read,
            // and leaving there also prevents an endless loop. The copy is closed before its
            // removal because Windows does not delete an open file.
            while (!origen.atEnd()) {
                const QByteArray trozo = origen.read(1 << 16);
                if (trozo.isEmpty() || copia.write(trozo) != trozo.size()) {
                    copia.close();
                    QFile::remove(trabajo);
                    m_intError = int16_t(vb::errPathFileAccess);
                    return false;
                }
            }
        }
        // Both files of the block above are closed by now, so the copy's buffered bytes are
        // written before the line is appended.
        if (!booAgregarMarca(trabajo))
            return false;
        // Set only after the seal is written; any failure leaves the name empty, as cleared at the
        // start.
        m_strFicheroCodificado = trabajo;
        return true;
    } catch (const std::exception& e) {
        m_intError = NumeroDe(e);
        return false;
    }
}

bool clsTzkMD5::booDeCodificarFichero(const QString& p_strFichero)
{
    m_intError = 0;
    try {
        const QString fichero = win::NativePath(p_strFichero);
        if (!booComprobarAcceso(fichero))
            return false;
        m_strMD5 = m_objMD5.DigestFileToHexStr(fichero, kLongitudSello, m_strClave);
        if (!m_objMD5.booProcesoOK()) {
            m_intError = m_objMD5.intError();
            return false;
        }
        m_strMarcaFichero = m_objMD5.strMarcaFichero();
        if (m_strMD5 != m_strMarcaFichero) {
            m_intError = -2;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        m_intError = NumeroDe(e);
        return false;
    }
}

void clsTzkMD5::DestruirFicheroTemporal()
{
    // Without a temporary copy the name is the caller's own file, which must not be deleted. The
    // flag must therefore keep the value it had when sealing.
    if (!booUtilizarTemporal || m_strFicheroCodificado.isEmpty())
        return;
    if (!QFile::remove(m_strFicheroCodificado))
        Componente().MsgBox(vb::RuntimeError::StandardDescription(ErrorDeApertura(m_strFicheroCodificado)),
                            vb::vbInformation);
}

} // namespace DKLIB_VAZO

/*
 * Reads an update description into public fields and per-language reports, but only after its
 * signature has been checked. The bytes are read once; the same buffer goes first to the Ed25519
 * check and then to the text decoder, so what is parsed is what was signed. Section headers steer
 * each line either to the key reader or to the report being collected. The fields are then
 * validated in a fixed order, and the first that fails leaves its reason in strMensajeError. The
 * version and report getters work on the result, so they mean something only after a load that
 * answered True.
 */
#include "DKLIB_VAZO/clsActualizacion.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/Componente.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <openssl/evp.h>

#include <cmath>
#include <limits>
#include <memory>

namespace DKLIB_VAZO {

namespace {

constexpr qsizetype kLongitudFirmaEd25519 = 64;
constexpr qsizetype kLongitudClaveEd25519 = 32;

// Text as the INI files are read: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString TextoDescripcion(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result is stored as a QString on purpose: decode() converts only when its result is
    // turned into text, and hasError() tells nothing before that. One invalid sequence anywhere
    // sends the whole content to the Windows-1252 reading, so the two encodings are not mixed in
    // one text.
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = vb::CodePage::FromWindows1252(bytes);
    return texto;
}

// Blanks outside the brackets make the line ordinary text. A report line wholly in brackets counts
// as a header and therefore ends that report.
bool EsCabecera(const QString& linea)
{
    return linea.size() >= 2 && linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'));
}

int32_t NumeroEntero(const QString& valor)
{
    return vb::CLng(vb::Val(valor));
}

} // namespace

clsActualizacion::clsActualizacion()
    : m_bytClavePublica(QByteArray::fromBase64(QByteArrayLiteral(DEKOR_CLAVE_PUBLICA_ACTUALIZACIONES)))
{
}

// Answers False for each obstacle alike (key of another length, no signature file, wrong signature
// size, OpenSSL failure), so the caller cannot tell them apart. An empty key refuses every
// description.
bool clsActualizacion::booFirmaValida(const QString& p_strArchivo, const QByteArray& contenido) const
{
    QFile ficheroFirma(p_strArchivo + QStringLiteral(".sig"));
    if (m_bytClavePublica.size() != kLongitudClaveEd25519 || !ficheroFirma.open(QIODevice::ReadOnly))
        return false;
    // One byte more than a signature is asked for, so that a longer file gives 65 bytes and fails
    // the size test below instead of being cut to a valid length.
    const QByteArray firma = ficheroFirma.read(kLongitudFirmaEd25519 + 1);
    if (firma.size() != kLongitudFirmaEd25519)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> clave(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(m_bytClavePublica.constData()),
                                    size_t(m_bytClavePublica.size())),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 hashes internally; for the same reason the
    // message is verified in one call and not fed in pieces.
    if (!clave || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, clave.get()) != 1)
        return false;
    // Only 1 means a valid signature. OpenSSL may also answer 0 or a negative value, so the result
    // must not be used as a plain truth value.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.constData()), size_t(firma.size()),
                            reinterpret_cast<const unsigned char*>(contenido.constData()),
                            size_t(contenido.size())) == 1;
}

void clsActualizacion::LeerClave(const QString& linea)
{
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    // Drops lines without "=" (-1) and lines with no key before it (0).
    if (igual <= 0)
        return;
    const QString clave = linea.left(igual).trimmed().toUpper();
    // The value is everything after the first "=", later "=" signs included, and FILE is the only
    // text value that gets trimmed. "check = AC12" gives the key CHECK but the value " AC12",
    // which does not match the marker in the final checks.
    const QString valor = linea.mid(igual + 1);
    if (clave == QLatin1String("CHECK"))
        strCheck = valor;
    else if (clave == QLatin1String("APPMAJOR"))
        lngAppMajor = NumeroEntero(valor);
    else if (clave == QLatin1String("APPMINOR"))
        lngAppMinor = NumeroEntero(valor);
    else if (clave == QLatin1String("APPREVISION"))
        lngAppRevision = NumeroEntero(valor);
    else if (clave == QLatin1String("FILE"))
        strFile = valor.trimmed();
    else if (clave == QLatin1String("SIZE"))
        lngSize = NumeroEntero(valor);
    else if (clave == QLatin1String("CONTROL"))
        strControl = valor;
    else if (clave == QLatin1String("DATE"))
        strDate = valor;
    else if (clave == QLatin1String("SHA256"))
        strSha256 = valor;
}

bool clsActualizacion::booCargarArchivoIAV(const QString& p_strArchivo)
{
    // Replaced before anything can fail, so the reports of an earlier load do not survive a failed
    // one.
    m_colInformes = vb::Collection::New();
    if (!VUV_FIC::booExisteFichero(p_strArchivo)) {
        Componente().MsgBox(QStringLiteral("No se encuentra el archivo '") + p_strArchivo + QStringLiteral("'."),
                            vb::vbExclamation);
        return false;
    }

    bool booError = false;
    try {
        QFile fichero(p_strArchivo);
        if (!fichero.open(QIODevice::ReadOnly))
            vb::Raise(vb::errPathFileAccess);
        const QByteArray contenido = fichero.readAll();
        // readAll() returns what it could read without signalling a failure, so the error state
        // has to be asked for separately.
        if (fichero.error() != QFileDevice::NoError)
            vb::Raise(vb::errDeviceIO);
        if (!booFirmaValida(p_strArchivo, contenido)) {
            strMensajeError = QStringLiteral("Firma no válida.");
            return false;
        }

        QStringList lineas = TextoDescripcion(contenido).split(QLatin1Char('\n'));
        // The text after the last line end is a line only when it is not empty.
        if (lineas.last().isEmpty())
            lineas.removeLast();
        QString seccion;
        vb::CollectionPtr informe;
        for (QString linea : lineas) {
            if (linea.endsWith(QLatin1Char('\r')))
                linea.chop(1);
            if (EsCabecera(linea)) {
                // A null informe means that no report is open. Any header closes the current
                // report; only an "[INF/" one opens another.
                informe.reset();
                seccion = linea.trimmed().toUpper();
                if (seccion.startsWith(QLatin1String("[INF/"))) {
                    // Position 5 is the character after the slash: "[INF/E]" gives "E", which
                    // becomes the key under which colInforme finds the report.
                    const QString idioma = linea.mid(5, 1).trimmed().toUpper();
                    auto nuevo = vb::Collection::New();
                    m_colInformes->Add(QVariant::fromValue(nuevo), idioma);
                    informe = nuevo;
                }
            } else if (informe) {
                // Report lines are kept as they stand, blank ones and ones with "=" included; this
                // test must come before the key reader's.
                informe->Add(linea);
            } else if (!linea.isEmpty() && seccion == QLatin1String("[CURRENT VERSION]")) {
                LeerClave(linea);
            }
        }
    } catch (const vb::RuntimeError& e) {
        strMensajeError = QStringLiteral("Error de Ejecución: ") + e.Description();
        booError = true;
    }
    if (booError)
        return false;

    // The digest may be in either case, but must be exactly 64 digits with no blanks around it.
    // FILE, SIZE and CONTROL take no part in these checks. A version is refused only when major
    // and minor are both 0: 0.0.5 fails, 0.1.0 passes.
    static const QRegularExpression sha256(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (strCheck != QLatin1String(kMarcaCheck))
        strMensajeError = QStringLiteral("Check incorrecto : '") + strCheck + QStringLiteral(" '.");
    else if (m_colInformes->Count() < 2)
        strMensajeError = QStringLiteral("Número de informes incorrecto: '") + QString::number(m_colInformes->Count()) +
                          QStringLiteral("'.");
    else if (lngAppMajor == 0 && lngAppMinor == 0)
        strMensajeError =
            QStringLiteral("Versión incorrecta: %1.%2.%3").arg(lngAppMajor).arg(lngAppMinor).arg(lngAppRevision);
    else if (strDate.isEmpty())
        strMensajeError = QStringLiteral("No se pudo recuperar el campo fecha.");
    else if (!sha256.match(strSha256).hasMatch())
        strMensajeError = QStringLiteral("Resumen SHA256 incorrecto: '") + strSha256 + QStringLiteral("'.");
    else
        return true;
    return false;
}

vb::CollectionPtr clsActualizacion::colInforme(const QString& p_strIdioma) const
{
    if (!m_colInformes || m_colInformes->IsEmpty())
        return nullptr;
    const QString idioma = p_strIdioma.trimmed().toUpper();
    QString clave = idioma;
    // With reports "C" and "E", asking for "e " gives "E" and asking for "F" gives "C". When "C"
    // is missing too, the first report answers; Item(1) exists because an empty collection has
    // already returned.
    if (!m_colInformes->Contains(clave) && idioma != QLatin1String("C") && m_colInformes->Contains(QStringLiteral("C")))
        clave = QStringLiteral("C");
    const QVariant& informe = m_colInformes->Contains(clave) ? m_colInformes->Item(clave) : m_colInformes->Item(1);
    return informe.value<vb::CollectionPtr>();
}

QString clsActualizacion::strDescripcionVersion_Numero() const
{
    QString numero = QString::number(lngAppMajor) + QLatin1Char('.') + QString::number(lngAppMinor);
    if (lngAppRevision != 0)
        numero += QLatin1Char('.') + QString::number(lngAppRevision);
    return numero;
}

QString clsActualizacion::strDescripcionVersion() const
{
    return QStringLiteral("v") + strDescripcionVersion_Numero() + QLatin1Char(' ') + strDate;
}

int32_t clsActualizacion::lngVersionUnica() const
{
    // Computed in 64 bits so that the range test sees the true value: 3.1.2 gives 30102, while a
    // major of 214749 no longer fits and gives 0. The order of versions holds while minor and
    // revision stay below 100, since 1.100.0 and 2.0.0 both give 20000.
    const int64_t unica = int64_t(lngAppMajor) * 10000 + int64_t(lngAppMinor) * 100 + lngAppRevision;
    if (unica < std::numeric_limits<int32_t>::min() || unica > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(unica);
}

} // namespace DKLIB_VAZO

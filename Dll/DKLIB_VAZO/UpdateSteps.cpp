#include "DKLIB_VAZO/UpdateSteps.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/clsMD5.h"
#include "DKLIB_VAZO/clsTZK_FTP.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "win/Folders.h"
#include "zip/Archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace DKLIB_VAZO {

namespace {

const QString kCarpetaPreparada = QStringLiteral("_actualizacion");
const QString kDiario = QStringLiteral("DIARIO");
const QString kVersion = QStringLiteral("VERSION");

QString Nativa(const QString& ruta)
{
    return win::NativePath(ruta);
}

// Copies without a box: the steps report their own failures. A link under the copy's name is
// replaced, not written through.
bool CopiarCallado(const QString& origen, const QString& destino)
{
    if (QFileInfo(Nativa(destino)).isSymLink() && !QFile::remove(Nativa(destino)))
        return false;
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(Nativa(origen)).toStdString(),
                               QFile::encodeName(Nativa(destino)).toStdString(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

bool Renombrar(const QString& desde, const QString& hacia)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(desde).toStdString(), QFile::encodeName(hacia).toStdString(), error);
    return !error;
}

// Clears a folder of the steps: a link in its place is removed, the folder it points at is left alone.
bool BorrarCarpeta(const QString& carpeta)
{
    if (QFileInfo(carpeta).isSymLink())
        return QFile::remove(carpeta);
    return QDir(carpeta).removeRecursively();
}

bool EsFicheroReal(const QString& ruta)
{
    const QFileInfo info(Nativa(ruta));
    return info.isFile() && !info.isSymLink();
}

QString TextoMensaje(const std::shared_ptr<clsGesMsgDll>& tabla, int32_t numero, const QString& defecto)
{
    return tabla ? tabla->strMensaje(numero, defecto) : QStringLiteral("$") + defecto;
}

// The files under the folder as paths relative to it, sorted; links are not followed.
QStringList FicherosBajo(const QString& carpeta)
{
    QStringList r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

bool AnotarDiario(const QString& diario, const QString& linea)
{
    QFile f(diario);
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray bytes = (linea + QLatin1Char('\n')).toUtf8();
    return f.write(bytes) == bytes.size() && f.flush();
}

QStringList LeerDiario(const QString& diario)
{
    QFile f(diario);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

UpdateSteps::~UpdateSteps()
{
    for (const QString& t : m_colTemporales)
        VUV_FIC::booBorrarFichero(t);
}

QString UpdateSteps::strCarpetaDescargas() const
{
    const QString carpeta = VUV_FIC::strComponerRuta(strCarpetaTrabajo, QStringLiteral("Descargas"));
    if (!VUV_FIC::booExisteDirectorio(carpeta))
        VUV_FIC::booCrearRuta(carpeta);
    return carpeta;
}

QString UpdateSteps::strDescripcionGuardada() const
{
    return VUV_FIC::strComponerRuta(
        strCarpetaDescargas(),
        VUV_FIC::strExtraerNombreFichero(QString(strArchivoActualizaciones).replace(QLatin1Char('/'), QLatin1Char('\\'))));
}

QString UpdateSteps::strPaqueteGuardado(const clsActualizacion& p_objDescripcion) const
{
    const QString nombre =
        VUV_FIC::strExtraerNombreFichero(QString(p_objDescripcion.strFile).replace(QLatin1Char('/'), QLatin1Char('\\')));
    if (nombre.isEmpty())
        return QString();
    return VUV_FIC::strComponerRuta(strCarpetaDescargas(), nombre);
}

QString UpdateSteps::strTemporal()
{
    const QString t = VUV_FIC::strNombreFicheroTemporal(QStringLiteral("FTP"));
    if (!t.isEmpty())
        m_colTemporales << t;
    return t;
}

bool UpdateSteps::booBuscar(clsActualizacion& p_objDescripcion, IControlProceso* p_objControl,
                            bool& p_booFalloDescarga, QString& p_strError)
{
    p_booFalloDescarga = false;
    p_strError.clear();
    const QString temporal = strTemporal();
    if (temporal.isEmpty()) {
        p_booFalloDescarga = true;
        return false;
    }
    const QString firma = temporal + QStringLiteral(".sig");
    m_colTemporales << firma;
    clsTZK_FTP ftp;
    ftp.objGesMensajes = objGesMsg;
    ftp.booPruebas = booPruebas;
    m_objFTP = &ftp;
    int32_t estado = 0;
    const bool descargado =
        ftp.booDescargarFicheroFTP(strArchivoActualizaciones, temporal, p_strError, p_objControl, estado) &&
        ftp.booDescargarFicheroFTP(strArchivoActualizaciones + QStringLiteral(".sig"), firma, p_strError, p_objControl,
                                   estado);
    m_objFTP = nullptr;
    if (!descargado) {
        p_booFalloDescarga = true;
        return false;
    }
    if (!bytClavePublica.isEmpty())
        p_objDescripcion.ClavePublica(bytClavePublica);
    if (!p_objDescripcion.booCargarArchivoIAV(temporal)) {
        p_strError = p_objDescripcion.strMensajeError;
        return false;
    }
    // Kept only once verified, the signature first so that a kept description always has its own.
    const QString guardada = strDescripcionGuardada();
    if (CopiarCallado(firma, guardada + QStringLiteral(".sig")))
        CopiarCallado(temporal, guardada);
    return true;
}

bool UpdateSteps::booCargarGuardada(clsActualizacion& p_objDescripcion, QString& p_strError)
{
    if (!bytClavePublica.isEmpty())
        p_objDescripcion.ClavePublica(bytClavePublica);
    const bool ok = p_objDescripcion.booCargarArchivoIAV(strDescripcionGuardada());
    p_strError = ok ? QString() : p_objDescripcion.strMensajeError;
    return ok;
}

int UpdateSteps::CompararVersion(const clsActualizacion& p_objDescripcion) const
{
    const int64_t programa = int64_t(lngAppMajor) * 10000 + int64_t(lngAppMinor) * 100 + lngAppRevision;
    const int64_t descrita = p_objDescripcion.lngVersionUnica();
    return descrita < programa ? -1 : descrita > programa ? 1 : 0;
}

void UpdateSteps::SolicitarCancelacion()
{
    m_booCancelar = true;
    if (m_objFTP)
        m_objFTP->Socilitud_CancelarProceso();
    if (m_objMD5)
        m_objMD5->booSolicitudCancelacion = true;
}

QString UpdateSteps::strSha256(const QString& p_strFichero, vb::Object* p_objControl, bool* p_booCancelar,
                               const QString& p_strPregunta, bool* p_booCancelado)
{
    if (p_booCancelado)
        *p_booCancelado = false;
    QFile f(Nativa(p_strFichero));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return QString();
    auto* control = dynamic_cast<IControlProceso*>(p_objControl);
    const qint64 total = f.size();
    qint64 leidos = 0;
    QByteArray bloque(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(bloque.data(), bloque.size());
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), bloque.constData(), size_t(n)) != 1)
            return QString();
        leidos += n;
        if (control) {
            auto lista = vb::Collection::New();
            lista->Add(QString::number(total > 0 ? 100.0 * double(leidos) / double(total) : 100.0, 'f', 2)
                           .replace(QLatin1Char('.'), QLatin1Char(',')) +
                       QLatin1Char('%'));
            control->ControlProceso(lista);
        }
        if (p_booCancelar && *p_booCancelar) {
            if (vb::MsgBox(p_strPregunta, vb::vbYesNo + vb::vbQuestion, QString()) == vb::vbYes) {
                if (p_booCancelado)
                    *p_booCancelado = true;
                return QString();
            }
            *p_booCancelar = false;
        }
    }
    unsigned char digesto[EVP_MAX_MD_SIZE];
    unsigned int longitud = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digesto, &longitud) != 1)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digesto), int(longitud)).toHex());
}

bool UpdateSteps::booComprobar(const clsActualizacion& p_objDescripcion, const QString& p_strFichero,
                               vb::Object* p_objControl, Resultado& p_Resultado)
{
    const QFileInfo info(Nativa(p_strFichero));
    if (!EsFicheroReal(p_strFichero) || info.size() != qint64(p_objDescripcion.lngSize)) {
        p_Resultado = Resultado::TamanoIncorrecto;
        return false;
    }
    const QString pregunta =
        TextoMensaje(objGesMsg, 54,
                     QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?"));
    m_booCancelar = false;
    bool cancelado = false;
    const QString sha = strSha256(p_strFichero, p_objControl, &m_booCancelar, pregunta, &cancelado);
    if (cancelado) {
        p_Resultado = Resultado::Cancelado;
        return false;
    }
    if (sha.isEmpty() || sha.compare(p_objDescripcion.strSha256, Qt::CaseInsensitive) != 0) {
        p_Resultado = Resultado::DigestoIncorrecto;
        return false;
    }
    if (!vb::Trim(p_objDescripcion.strControl).isEmpty()) {
        clsMD5 md5;
        md5.strMensajeSolicitudCancelacion = pregunta;
        m_objMD5 = &md5;
        const QString digesto = md5.DigestFileToHexStr(p_strFichero, 0, QString(), p_objControl);
        m_objMD5 = nullptr;
        if (digesto.isEmpty() && md5.booSolicitudCancelacion) {
            p_Resultado = Resultado::Cancelado;
            return false;
        }
        if (digesto.isEmpty() || digesto.compare(vb::Trim(p_objDescripcion.strControl), Qt::CaseInsensitive) != 0) {
            p_Resultado = Resultado::DigestoIncorrecto;
            return false;
        }
    }
    p_Resultado = Resultado::Correcto;
    return true;
}

UpdateSteps::Resultado UpdateSteps::Descargar(const clsActualizacion& p_objDescripcion, vb::Object* p_objControl,
                                              QString& p_strError)
{
    p_strError.clear();
    const QString guardado = strPaqueteGuardado(p_objDescripcion);
    if (guardado.isEmpty())
        return Resultado::FalloGuardar;
    const bool hayGuardado = VUV_FIC::booExisteFichero(guardado);
    QString fichero = guardado;
    if (!hayGuardado) {
        fichero = strTemporal();
        if (fichero.isEmpty())
            return Resultado::FalloDescarga;
        clsTZK_FTP ftp;
        ftp.objGesMensajes = objGesMsg;
        ftp.booPruebas = booPruebas;
        m_objFTP = &ftp;
        int32_t estado = 0;
        const bool ok = ftp.booDescargarFicheroFTP(p_objDescripcion.strFile, fichero, p_strError,
                                                   dynamic_cast<IControlProceso*>(p_objControl), estado);
        m_objFTP = nullptr;
        if (!ok)
            return Resultado::FalloDescarga;
    }
    Resultado resultado = Resultado::Correcto;
    if (!booComprobar(p_objDescripcion, fichero, p_objControl, resultado)) {
        // A kept package that fails a check is not used again.
        if (hayGuardado && resultado != Resultado::Cancelado)
            VUV_FIC::booBorrarFichero(guardado);
        return resultado;
    }
    if (!hayGuardado && !CopiarCallado(fichero, guardado))
        return Resultado::FalloGuardar;
    return Resultado::Correcto;
}

bool UpdateSteps::booEntradaPermitida(const QString& p_strNombre)
{
    if (!zip::IsSafeName(p_strNombre))
        return false;
    const QStringList partes = QString(p_strNombre).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    const QString primera = partes.first();
    for (const char* reservada : {"_bak", "_Usuarios", "Descargas", "_actualizacion", "_actualizacion.tmp"})
        if (primera.compare(QLatin1String(reservada), Qt::CaseInsensitive) == 0 && partes.size() > 1)
            return false;
    for (const QString& parte : partes)
        if (parte.compare(QLatin1String("ZEZUVI12.MDB"), Qt::CaseInsensitive) == 0 ||
            parte.compare(QLatin1String("ROVUZU12.MDB"), Qt::CaseInsensitive) == 0)
            return false;
    if (partes.size() == 1 && primera.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive))
        return false;
    return true;
}

bool UpdateSteps::booPreparar(const clsActualizacion& p_objDescripcion, const QString& p_strCarpetaPrograma)
{
    const QString paquete = strPaqueteGuardado(p_objDescripcion);
    if (paquete.isEmpty() || !VUV_FIC::booExisteFichero(paquete))
        return false;
    Resultado resultado = Resultado::Correcto;
    if (!booComprobar(p_objDescripcion, paquete, nullptr, resultado)) {
        if (resultado != Resultado::Cancelado)
            VUV_FIC::booBorrarFichero(paquete);
        return false;
    }
    QStringList nombres;
    if (!zip::List(paquete, nombres))
        return false;
    bool conPrograma = false;
    for (const QString& n : nombres) {
        if (!booEntradaPermitida(n))
            return false;
        conPrograma = conPrograma || n == QLatin1String("DEKOR_2012");
    }
    if (!conPrograma)
        return false;
    const QString programa = Nativa(p_strCarpetaPrograma);
    const QString provisional = QDir(programa).filePath(kCarpetaPreparada + QStringLiteral(".tmp"));
    const QString preparada = QDir(programa).filePath(kCarpetaPreparada);
    BorrarCarpeta(provisional);
    if (!QDir().mkpath(provisional) || !zip::Extract(paquete, provisional, QString())) {
        BorrarCarpeta(provisional);
        return false;
    }
    // Unpacked files carry no mode: the programs of the package (executables and scripts, known by
    // their first bytes) are made runnable again.
    for (const QString& relativa : FicherosBajo(provisional)) {
        const QString ruta = QDir(provisional).filePath(relativa);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray cabecera = f.read(4);
        f.close();
        if (cabecera.startsWith("\x7f" "ELF") || cabecera.startsWith("#!"))
            QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QFile version(QDir(provisional).filePath(kVersion));
    const QByteArray texto = QStringLiteral("%1.%2.%3")
                                 .arg(p_objDescripcion.lngAppMajor)
                                 .arg(p_objDescripcion.lngAppMinor)
                                 .arg(p_objDescripcion.lngAppRevision)
                                 .toLatin1();
    const bool escrito = version.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                         version.write(texto) == texto.size() && version.flush();
    version.close();
    BorrarCarpeta(preparada);
    if (!escrito || !Renombrar(provisional, preparada)) {
        BorrarCarpeta(provisional);
        return false;
    }
    return true;
}

UpdateSteps::Cambio UpdateSteps::AplicarPendiente(const QString& p_strCarpetaPrograma,
                                                   const QString& p_strVersionActual, QString& p_strError)
{
    p_strError.clear();
    const QDir programa(Nativa(p_strCarpetaPrograma));
    const QString preparada = programa.filePath(kCarpetaPreparada);
    const QFileInfo infoPreparada(preparada);
    if (!infoPreparada.isDir() || infoPreparada.isSymLink())
        return Cambio::Ninguno;
    const QString diario = QDir(preparada).filePath(kDiario);
    const QString copia = programa.filePath(QStringLiteral("_bak/programa-") + p_strVersionActual);

    // Each file: its name goes to the journal first, then the old file to the backup folder and the
    // new one into its place. A start that stopped half way finds the rest still staged.
    QString fallido;
    int movidos = 0;
    for (const QString& relativa : FicherosBajo(preparada)) {
        if (relativa == kDiario || relativa == kVersion)
            continue;
        ++movidos;
        const QString nueva = QDir(preparada).filePath(relativa);
        const QString destino = programa.filePath(relativa);
        const QString anterior = QDir(copia).filePath(relativa);
        const QFileInfo infoDestino(destino);
        bool ok = AnotarDiario(diario, relativa);
        if (ok && (infoDestino.exists() || infoDestino.isSymLink()))
            ok = QDir().mkpath(QFileInfo(anterior).absolutePath()) && !QFileInfo::exists(anterior) &&
                 Renombrar(destino, anterior);
        ok = ok && QDir().mkpath(QFileInfo(destino).absolutePath()) && Renombrar(nueva, destino);
        if (!ok) {
            fallido = relativa;
            break;
        }
    }
    if (fallido.isEmpty()) {
        QDir(preparada).removeRecursively();
        // Nothing moved now: the program running is already the one in place, and a staging folder
        // that cannot be cleared must not ask for a restart at every start.
        return movidos > 0 ? Cambio::Aplicado : Cambio::Ninguno;
    }
    // Undo, latest first: the new file back to the staging folder, the old one back in place.
    QStringList hechos = LeerDiario(diario);
    for (auto it = hechos.crbegin(); it != hechos.crend(); ++it) {
        const QString nueva = QDir(preparada).filePath(*it);
        const QString destino = programa.filePath(*it);
        const QString anterior = QDir(copia).filePath(*it);
        if (!QFileInfo::exists(nueva) && QFileInfo::exists(destino)) {
            QDir().mkpath(QFileInfo(nueva).absolutePath());
            Renombrar(destino, nueva);
        }
        if (QFileInfo::exists(anterior) && !QFileInfo::exists(destino))
            Renombrar(anterior, destino);
    }
    QFile::remove(diario);
    p_strError = programa.filePath(fallido);
    return Cambio::Fallido;
}

} // namespace DKLIB_VAZO

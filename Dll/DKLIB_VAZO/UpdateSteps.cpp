#include "DKLIB_VAZO/UpdateSteps.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/clsMD5.h"
#include "DKLIB_VAZO/clsTZK_FTP.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"
#include "zip/Archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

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

void Marcar(UpdateSteps::PuntoPrueba punto)
{
    if (UpdateSteps::objPuntoPrueba)
        UpdateSteps::objPuntoPrueba(punto);
}

// A folder held open by its descriptor: the switch works on entries of folders it opened itself, so
// a link put in place of a folder on the way is never walked.
class Carpeta {
public:
    Carpeta() = default;
    explicit Carpeta(int fd) : m_fd(fd) {}
    ~Carpeta()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Carpeta(Carpeta&& otra) noexcept : m_fd(std::exchange(otra.m_fd, -1)) {}
    Carpeta& operator=(Carpeta&& otra) noexcept
    {
        if (this != &otra) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(otra.m_fd, -1);
        }
        return *this;
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;
    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

QByteArray Nombre(const QString& texto)
{
    return QFile::encodeName(texto);
}

// The folder's entries (a name given, taken or changed) on the disk: a rename that recovery counts
// on is synced before the next step relies on it.
bool Sincronizar(const Carpeta& carpeta)
{
    return carpeta && win::SyncDescriptor(carpeta.fd());
}

// The data of the file `nombre` of the folder on the disk, before a rename gives it a program's name.
bool SincronizarFichero(const Carpeta& carpeta, const QByteArray& nombre)
{
    const int fd = ::openat(carpeta.fd(), nombre.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = win::SyncDescriptor(fd);
    ::close(fd);
    return ok;
}

// Every file and folder under the folder (links neither followed nor synced), then the folder.
bool SincronizarArbol(const QString& carpeta)
{
    const auto Sync = [](const QByteArray& ruta, int flags) {
        const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags);
        if (fd < 0)
            return false;
        const bool ok = win::SyncDescriptor(fd);
        ::close(fd);
        return ok;
    };
    std::error_code error;
    const std::filesystem::path raiz(QFile::encodeName(carpeta).toStdString());
    for (std::filesystem::recursive_directory_iterator it(raiz, error), fin; !error && it != fin; it.increment(error)) {
        const std::filesystem::file_type tipo = it->symlink_status(error).type();
        const QByteArray ruta = QByteArray::fromStdString(it->path().string());
        if ((tipo == std::filesystem::file_type::regular && !Sync(ruta, 0)) ||
            (tipo == std::filesystem::file_type::directory && !Sync(ruta, O_DIRECTORY)))
            return false;
    }
    return !error && Sync(QFile::encodeName(carpeta), O_DIRECTORY);
}

// The entry itself, a link included, never what it leads to.
bool EstadoEntrada(const Carpeta& carpeta, const QByteArray& nombre, struct stat& estado)
{
    return carpeta && ::fstatat(carpeta.fd(), nombre.constData(), &estado, AT_SYMLINK_NOFOLLOW) == 0;
}

bool MismoFichero(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The real folder `nombre` of `base`, made when missing and `crear`; a link, a file or anything else
// in its place answers an invalid folder.
Carpeta Subcarpeta(const Carpeta& base, const QByteArray& nombre, bool crear)
{
    if (!base)
        return {};
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(base.fd(), nombre.constData(), flags);
    if (fd < 0 && errno == ENOENT && crear) {
        if (::mkdirat(base.fd(), nombre.constData(), 0777) != 0) {
            if (errno != EEXIST)
                return {};
        } else if (!Sincronizar(base)) {
            return {};
        }
        fd = ::openat(base.fd(), nombre.constData(), flags);
    }
    return Carpeta(fd);
}

// The folder at the relative path (folders separated by "/") under `base`, each step a real folder.
Carpeta CarpetaReal(const Carpeta& base, const QString& relativa, bool crear)
{
    if (!base)
        return {};
    Carpeta actual(::fcntl(base.fd(), F_DUPFD_CLOEXEC, 0));
    for (const QString& parte : relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        actual = Subcarpeta(actual, Nombre(parte), crear);
        if (!actual)
            return {};
    }
    return actual;
}

// The folder part ("" at the root) and the name of a relative path.
std::pair<QString, QByteArray> Partir(const QString& relativa)
{
    const qsizetype barra = relativa.lastIndexOf(QLatin1Char('/'));
    if (barra < 0)
        return {QString(), Nombre(relativa)};
    return {relativa.left(barra), Nombre(relativa.mid(barra + 1))};
}

QString Unir(const QString& carpeta, const QString& resto)
{
    return resto.isEmpty() ? carpeta : carpeta + QLatin1Char('/') + resto;
}

// The staged entries that are not folders, as paths relative to the staging folder, sorted; a link
// is listed (as itself) and never walked.
QStringList EntradasPreparadas(const QString& carpeta)
{
    QStringList r;
    std::error_code error;
    const std::filesystem::path raiz(QFile::encodeName(carpeta).toStdString());
    for (std::filesystem::recursive_directory_iterator it(raiz, error), fin; !error && it != fin; it.increment(error)) {
        if (it->symlink_status(error).type() == std::filesystem::file_type::directory)
            continue;
        r << QFile::decodeName(QByteArray::fromStdString(it->path().lexically_relative(raiz).string()));
    }
    r.sort();
    return r;
}

// A folder that holds no file (only empty folders, or nothing).
bool SinFicheros(const QString& carpeta)
{
    return EntradasPreparadas(carpeta).isEmpty();
}

// The journal of a switch, in the staging folder: its first line names the keep-copy's folder, each
// other line a file, written before the file is touched.
const QString kCabeceraCopia = QStringLiteral("#COPIA\t");

// Each line is on the disk before the step it announces; a journal just made is synced into its
// folder too.
bool AnotarDiario(const Carpeta& preparada, const QString& linea)
{
    struct stat estado {};
    const bool nuevo = !EstadoEntrada(preparada, Nombre(kDiario), estado);
    const int fd = ::openat(preparada.fd(), Nombre(kDiario).constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray bytes = (linea + QLatin1Char('\n')).toUtf8();
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && win::SyncDescriptor(fd);
    ::close(fd);
    ok = ok && (!nuevo || Sincronizar(preparada));
    if (ok)
        Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
    return ok;
}

// The journal's whole lines. A last line without its line end was cut by a stop while it was being
// written: the step it announced was never begun, and the line is cut off the file, so that the next
// line starts a line of its own. False when the journal cannot be read or cut.
bool LeerDiario(const Carpeta& preparada, QStringList& lineas)
{
    lineas.clear();
    const int fd = ::openat(preparada.fd(), Nombre(kDiario).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QByteArray bytes = f.readAll();
    const qsizetype completo = bytes.lastIndexOf('\n') + 1;
    if (completo < bytes.size()) {
        if (::ftruncate(fd, off_t(completo)) != 0 || !win::SyncDescriptor(fd))
            return false;
        bytes.truncate(completo);
    }
    lineas = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

// A journal line that names a file of the program: a line of another kind (a step this switch does
// not write) or a name refused in a package is no file of the switch's.
bool LineaDeFichero(const QString& linea)
{
    return !linea.startsWith(QLatin1Char('#')) && UpdateSteps::booEntradaPermitida(linea);
}

// The keep-copy's folder a journal names: only a folder "programa-..." of "_bak", so that a planted
// journal never chooses where the switch writes.
bool CopiaValida(const QString& copia)
{
    static const QString prefijo = QStringLiteral("_bak/programa-");
    if (!copia.startsWith(prefijo) || copia.size() == prefijo.size())
        return false;
    for (const QChar c : copia.mid(prefijo.size()))
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    return !copia.contains(QStringLiteral(".."));
}

// "_bak" of the program folder as a real folder: a link in its place is removed as a link.
Carpeta CarpetaBak(const Carpeta& programa)
{
    struct stat estado {};
    if (EstadoEntrada(programa, "_bak", estado) && S_ISLNK(estado.st_mode) && ::unlinkat(programa.fd(), "_bak", 0) != 0)
        return {};
    return Subcarpeta(programa, "_bak", true);
}

// Before a new switch: an older keep-copy of the same name takes the first free name
// "<name>-<n>" (one that holds no file is removed instead), so that this switch's copies have their
// own folder.
bool ApartarCopiaAnterior(const QString& raiz, const Carpeta& programa, const QString& copia)
{
    struct stat estado {};
    if (!EstadoEntrada(programa, "_bak", estado) || !S_ISDIR(estado.st_mode))
        return true;
    const Carpeta bak = Subcarpeta(programa, "_bak", false);
    const QString nombre = copia.mid(QStringLiteral("_bak/").size());
    if (!EstadoEntrada(bak, Nombre(nombre), estado))
        return true;
    if (S_ISDIR(estado.st_mode) && SinFicheros(QDir(raiz).filePath(copia)))
        return QDir(QDir(raiz).filePath(copia)).removeRecursively();
    for (int n = 1; n < 100000; ++n) {
        const QByteArray otro = Nombre(nombre + QLatin1Char('-') + QString::number(n));
        if (EstadoEntrada(bak, otro, estado))
            continue;
        if (::renameat(bak.fd(), Nombre(nombre).constData(), bak.fd(), otro.constData()) != 0 || !Sincronizar(bak))
            return false;
        Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
        return true;
    }
    return false;
}

// What one file's switch made on disk: Anadido when it put a file the program did not have.
enum class Paso { Fallido, Hecho, Anadido, YaHecho };

// One staged file into the program's place. The old file first gets a second name in the keep-copy,
// then the new one is renamed over the old name: the name always holds one of the two. A file the
// update adds gets its name as a second name and keeps its staged one until the staging folder goes,
// which tells an undo that the file in place is the update's own. Each step is skipped when a
// stopped start already made it; each name given or taken is synced before the next step.
Paso CambiarFichero(const Carpeta& programa, const Carpeta& preparada, const QString& copia, const QString& relativa,
                    QStringList& diario)
{
    const auto [carpeta, nombre] = Partir(relativa);
    const Carpeta origen = CarpetaReal(preparada, carpeta, false);
    struct stat nuevo {};
    if (!EstadoEntrada(origen, nombre, nuevo) || !S_ISREG(nuevo.st_mode))
        return Paso::Fallido;
    if (!diario.contains(relativa)) {
        if (!AnotarDiario(preparada, relativa))
            return Paso::Fallido;
        diario << relativa;
    }
    const Carpeta destino = CarpetaReal(programa, carpeta, true);
    if (!destino)
        return Paso::Fallido;
    struct stat actual {};
    const bool hayActual = EstadoEntrada(destino, nombre, actual);
    if (hayActual && MismoFichero(actual, nuevo)) {
        // Already in place: an added file, or an undo stopped half way, whose old file is still in the
        // keep-copy and only the staged name is left over.
        const Carpeta guardada = CarpetaReal(programa, Unir(copia, carpeta), false);
        struct stat anterior {};
        if (!EstadoEntrada(guardada, nombre, anterior))
            return Paso::YaHecho;
        if (::unlinkat(origen.fd(), nombre.constData(), 0) != 0 || !Sincronizar(origen))
            return Paso::Fallido;
        Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
        return Paso::Hecho;
    }
    if (!SincronizarFichero(origen, nombre))
        return Paso::Fallido;
    if (!hayActual) {
        if (::linkat(origen.fd(), nombre.constData(), destino.fd(), nombre.constData(), 0) != 0 ||
            !Sincronizar(destino))
            return Paso::Fallido;
        Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
        return Paso::Anadido;
    }
    if (S_ISDIR(actual.st_mode) || !CarpetaBak(programa))
        return Paso::Fallido;
    const Carpeta guardada = CarpetaReal(programa, Unir(copia, carpeta), true);
    if (!guardada)
        return Paso::Fallido;
    struct stat anterior {};
    if (EstadoEntrada(guardada, nombre, anterior)) {
        if (!MismoFichero(anterior, actual))
            return Paso::Fallido;
    } else {
        if (::linkat(destino.fd(), nombre.constData(), guardada.fd(), nombre.constData(), 0) != 0 ||
            !Sincronizar(guardada))
            return Paso::Fallido;
        Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
    }
    if (::renameat(origen.fd(), nombre.constData(), destino.fd(), nombre.constData()) != 0 ||
        !Sincronizar(destino) || !Sincronizar(origen))
        return Paso::Fallido;
    Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
    return Paso::Hecho;
}

// Puts one journalled file back as it was before the switch, from whatever point a switch (or an
// earlier undo) reached: the old file returns to its name by one rename over the new one, which
// first gets its staged name back; a file the update added (still under its staged name too) loses
// its name in the program. Only what the switch saved is put back: a file in place with no copy in
// the keep-copy (a journal naming a file the switch never took, or a keep-copy gone) stays where it
// is. A file in place under its staged name too is one the update added only when `anadido` (this
// start added it, or the keep-copy stood whole as the start found it); else it may be an old file
// whose saved copy went while an undo was giving the new one its staged name back, and it stays.
// False when a step could not be made.
bool DeshacerFichero(const Carpeta& programa, const Carpeta& preparada, const QString& copia, const QString& relativa,
                     bool anadido)
{
    const auto [carpeta, nombre] = Partir(relativa);
    const Carpeta destino = CarpetaReal(programa, carpeta, false);
    if (!destino)
        return true; // nothing was put there
    const Carpeta guardada = CarpetaReal(programa, Unir(copia, carpeta), false);
    struct stat nuevo {};
    struct stat actual {};
    struct stat anterior {};
    const bool hayActual = EstadoEntrada(destino, nombre, actual);
    const bool hayAnterior = EstadoEntrada(guardada, nombre, anterior) && S_ISREG(anterior.st_mode);
    if (!hayActual || (!hayAnterior && S_ISDIR(actual.st_mode)))
        return true;
    const Carpeta origen = CarpetaReal(preparada, carpeta, true);
    if (!origen)
        return false;
    const bool hayNuevo = EstadoEntrada(origen, nombre, nuevo);
    const auto Hecho = [](bool ok) {
        if (ok)
            Marcar(UpdateSteps::PuntoPrueba::CambioEnDisco);
        return ok;
    };
    const auto Anterior = [&] {
        return Hecho(::renameat(guardada.fd(), nombre.constData(), destino.fd(), nombre.constData()) == 0 &&
                     Sincronizar(destino) && Sincronizar(guardada));
    };
    if (!hayNuevo) {
        if (!hayAnterior)
            return true; // nothing saved to put back: the file in place stays
        return Hecho(::linkat(destino.fd(), nombre.constData(), origen.fd(), nombre.constData(), 0) == 0 &&
                     Sincronizar(origen)) &&
               Anterior();
    }
    if (MismoFichero(nuevo, actual)) {
        if (hayAnterior)
            return Anterior();
        return !anadido || Hecho(::unlinkat(destino.fd(), nombre.constData(), 0) == 0 && Sincronizar(destino));
    }
    if (hayAnterior && MismoFichero(anterior, actual)) // the keep-copy's second name only
        return Hecho(::unlinkat(guardada.fd(), nombre.constData(), 0) == 0 && Sincronizar(guardada));
    return true;
}

// The package's private copy: a new folder of its own (owner-only) in the temporary folder, removed
// with the object.
class CopiaDelPaquete {
public:
    ~CopiaDelPaquete()
    {
        if (!m_strCarpeta.isEmpty())
            QDir(m_strCarpeta).removeRecursively();
    }
    // Copies the file, never through a link and at most `limite` + 1 bytes (a larger file fails the
    // size check without filling the disk). "" when it cannot be made; p_booNoEsFichero when the
    // file is not a regular file of its own.
    QString Copiar(const QString& origen, qint64 limite, bool& p_booNoEsFichero)
    {
        p_booNoEsFichero = false;
        const QString temporal = win::TempFolder();
        if (temporal.isEmpty())
            return QString();
        QByteArray plantilla = QFile::encodeName(temporal + QStringLiteral("ACTXXXXXX"));
        if (!::mkdtemp(plantilla.data()))
            return QString();
        m_strCarpeta = QFile::decodeName(plantilla);
        const int entrada = ::open(QFile::encodeName(Nativa(origen)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat estado {};
        if (entrada < 0 || ::fstat(entrada, &estado) != 0 || !S_ISREG(estado.st_mode)) {
            p_booNoEsFichero = entrada >= 0 || errno == ELOOP;
            if (entrada >= 0)
                ::close(entrada);
            return QString();
        }
        const QString copia = m_strCarpeta + QStringLiteral("/paquete");
        const int salida =
            ::open(QFile::encodeName(copia).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        bool ok = salida >= 0;
        QByteArray bloque(1 << 16, Qt::Uninitialized);
        for (qint64 copiados = 0; ok && copiados <= limite;) {
            const ssize_t n =
                ::read(entrada, bloque.data(), size_t(std::min<qint64>(bloque.size(), limite + 1 - copiados)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            for (ssize_t escritos = 0; ok && escritos < n;) {
                const ssize_t w = ::write(salida, bloque.constData() + escritos, size_t(n - escritos));
                if (w < 0 && errno == EINTR)
                    continue;
                ok = w > 0;
                escritos += std::max<ssize_t>(w, 0);
            }
            copiados += n;
        }
        ::close(entrada);
        if (salida >= 0 && ::close(salida) != 0)
            ok = false;
        return ok ? copia : QString();
    }

private:
    QString m_strCarpeta;
};

} // namespace

UpdateSteps::~UpdateSteps()
{
    for (const QString& t : m_colTemporales)
        VUV_FIC::booBorrarFichero(t);
}

QString UpdateSteps::strCarpetaDescargas() const
{
    const QString carpeta = VUV_FIC::strComponerRuta(strCarpetaTrabajo, QStringLiteral("Descargas"));
    // A link in its place (the work folder may be shared) is removed as a link, never written through.
    if (QFileInfo(Nativa(carpeta)).isSymLink())
        QFile::remove(Nativa(carpeta));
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
    EmpezarFase(Fase::CargandoDescripcion);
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
    EmpezarFase(Fase::CargandoDescripcion);
    if (!bytClavePublica.isEmpty())
        p_objDescripcion.ClavePublica(bytClavePublica);
    // A link planted under the kept name is removed, not read through.
    const QString guardada = strDescripcionGuardada();
    if (QFileInfo(Nativa(guardada)).isSymLink())
        VUV_FIC::booBorrarFichero(guardada);
    const bool ok = p_objDescripcion.booCargarArchivoIAV(guardada);
    p_strError = ok ? QString() : p_objDescripcion.strMensajeError;
    return ok;
}

int UpdateSteps::CompararVersion(const clsActualizacion& p_objDescripcion) const
{
    const int64_t programa = int64_t(lngAppMajor) * 10000 + int64_t(lngAppMinor) * 100 + lngAppRevision;
    const int64_t descrita = p_objDescripcion.lngVersionUnica();
    return descrita < programa ? -1 : descrita > programa ? 1 : 0;
}

void UpdateSteps::EmpezarFase(Fase p_Fase) const
{
    if (objAlEmpezarFase)
        objAlEmpezarFase(p_Fase);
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
                               vb::Object* p_objControl, bool p_booFases, Resultado& p_Resultado)
{
    if (p_booFases)
        EmpezarFase(Fase::ComprobandoTamano);
    const QFileInfo info(Nativa(p_strFichero));
    if (!EsFicheroReal(p_strFichero) || info.size() != qint64(p_objDescripcion.lngSize)) {
        p_Resultado = Resultado::TamanoIncorrecto;
        return false;
    }
    const QString pregunta =
        TextoMensaje(objGesMsg, 54,
                     QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?"));
    // A cancel asked for from here on (the stage's line lets the window's events run) stops the digest.
    m_booCancelar = false;
    if (p_booFases)
        EmpezarFase(Fase::ComprobandoIntegridad);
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
    if (!booComprobar(p_objDescripcion, fichero, p_objControl, true, resultado)) {
        // A kept package that fails a check is not used again.
        if (hayGuardado && resultado != Resultado::Cancelado)
            VUV_FIC::booBorrarFichero(guardado);
        return resultado;
    }
    EmpezarFase(Fase::Guardando);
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
    const QString guardado = strPaqueteGuardado(p_objDescripcion);
    if (guardado.isEmpty() || !VUV_FIC::booExisteFichero(guardado))
        return false;
    // Everything below reads the private copy only: what was checked is what is unpacked.
    CopiaDelPaquete privada;
    bool noEsFichero = false;
    const QString paquete = privada.Copiar(guardado, qint64(p_objDescripcion.lngSize), noEsFichero);
    if (paquete.isEmpty()) {
        if (noEsFichero)
            VUV_FIC::booBorrarFichero(guardado);
        return false;
    }
    Resultado resultado = Resultado::Correcto;
    if (!booComprobar(p_objDescripcion, paquete, nullptr, false, resultado)) {
        if (resultado != Resultado::Cancelado)
            VUV_FIC::booBorrarFichero(guardado);
        return false;
    }
    Marcar(PuntoPrueba::PaqueteComprobado);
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
    // The staged files and their folders are on the disk before the rename that stages them, and
    // the rename itself after it: a start after a power cut finds the whole staging or none.
    BorrarCarpeta(preparada);
    if (!escrito || !SincronizarArbol(provisional) || !Renombrar(provisional, preparada)) {
        BorrarCarpeta(provisional);
        return false;
    }
    Sincronizar(Carpeta(::open(QFile::encodeName(programa).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    return true;
}

UpdateSteps::Cambio UpdateSteps::AplicarPendiente(const QString& p_strCarpetaPrograma,
                                                   const QString& p_strVersionActual, QString& p_strError)
{
    p_strError.clear();
    const QString raiz = Nativa(p_strCarpetaPrograma);
    const Carpeta programa(::open(QFile::encodeName(raiz).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Nothing staged, or a link in place of the staging folder: nothing to do.
    const Carpeta preparada = Subcarpeta(programa, Nombre(kCarpetaPreparada), false);
    if (!preparada)
        return Cambio::Ninguno;
    QStringList ficheros = EntradasPreparadas(QDir(raiz).filePath(kCarpetaPreparada));
    ficheros.removeAll(kDiario);
    ficheros.removeAll(kVersion);

    // The keep-copy's folder: the journal's when a start stopped half way (a journal without it was
    // written by an earlier version of the switch, which used the running version's name), else a
    // folder of this switch's own, named in the journal before anything is moved.
    // A link in the journal's place is removed as a link: the switch writes its own.
    struct stat estado {};
    if (EstadoEntrada(preparada, Nombre(kDiario), estado) && S_ISLNK(estado.st_mode) &&
        ::unlinkat(preparada.fd(), Nombre(kDiario).constData(), 0) != 0) {
        p_strError = QDir(raiz).filePath(kCarpetaPreparada + QLatin1Char('/') + kDiario);
        return Cambio::Fallido;
    }
    QStringList diario;
    if (!LeerDiario(preparada, diario)) {
        p_strError = QDir(raiz).filePath(kCarpetaPreparada + QLatin1Char('/') + kDiario);
        return Cambio::Fallido;
    }
    QString copia = QStringLiteral("_bak/programa-") + p_strVersionActual;
    const bool conCabecera = !diario.isEmpty() && diario.first().startsWith(kCabeceraCopia);
    if (conCabecera && CopiaValida(diario.first().mid(kCabeceraCopia.size())))
        copia = diario.first().mid(kCabeceraCopia.size());
    // Only the lines that name files are steps to finish or undo.
    diario.removeIf([](const QString& linea) { return !LineaDeFichero(linea); });
    // A switch taken up again with its keep-copy there: a file in place under its staged name too
    // was added by the switch (see DeshacerFichero).
    struct stat estadoCopia {};
    const Carpeta bakPrevia = Subcarpeta(programa, "_bak", false);
    const bool copiaPrevia = !diario.isEmpty() &&
                             EstadoEntrada(bakPrevia, Nombre(copia.mid(QStringLiteral("_bak/").size())), estadoCopia) &&
                             S_ISDIR(estadoCopia.st_mode);
    QStringList anadidos;
    if (!conCabecera && diario.isEmpty() && !ficheros.isEmpty()) {
        if (!CopiaValida(copia) || !ApartarCopiaAnterior(raiz, programa, copia)) {
            p_strError = QDir(raiz).filePath(copia);
            return Cambio::Fallido;
        }
        if (!AnotarDiario(preparada, kCabeceraCopia + copia)) {
            p_strError = QDir(raiz).filePath(kCarpetaPreparada + QLatin1Char('/') + kDiario);
            return Cambio::Fallido;
        }
    }

    QString fallido;
    int movidos = 0;
    for (const QString& relativa : std::as_const(ficheros)) {
        const Paso paso =
            booEntradaPermitida(relativa) ? CambiarFichero(programa, preparada, copia, relativa, diario) : Paso::Fallido;
        if (paso == Paso::Fallido) {
            fallido = relativa;
            break;
        }
        movidos += paso == Paso::Hecho || paso == Paso::Anadido ? 1 : 0;
        if (paso == Paso::Anadido)
            anadidos << relativa;
    }
    if (fallido.isEmpty()) {
        if (QDir(QDir(raiz).filePath(kCarpetaPreparada)).removeRecursively())
            Sincronizar(programa);
        // Nothing moved now: the program running is already the one in place, and a staging folder
        // that cannot be cleared must not ask for a restart at every start.
        return movidos > 0 ? Cambio::Aplicado : Cambio::Ninguno;
    }
    // Undo, latest first; a keep-copy's folder left with no file goes too. An undo that could not be
    // made whole keeps the journal, so that the next start takes it up again.
    bool deshecho = true;
    for (auto it = diario.crbegin(); it != diario.crend(); ++it)
        deshecho =
            DeshacerFichero(programa, preparada, copia, *it, copiaPrevia || anadidos.contains(*it)) && deshecho;
    if (deshecho && ::unlinkat(preparada.fd(), Nombre(kDiario).constData(), 0) == 0 && Sincronizar(preparada))
        Marcar(PuntoPrueba::CambioEnDisco);
    const Carpeta bak = Subcarpeta(programa, "_bak", false);
    const QString carpetaCopia = QDir(raiz).filePath(copia);
    if (EstadoEntrada(bak, Nombre(copia.mid(QStringLiteral("_bak/").size())), estado) && S_ISDIR(estado.st_mode) &&
        SinFicheros(carpetaCopia))
        QDir(carpetaCopia).removeRecursively();
    p_strError = QDir(raiz).filePath(fallido);
    return Cambio::Fallido;
}

} // namespace DKLIB_VAZO

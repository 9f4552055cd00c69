#include "Inicio/clsProcesadorTareas.h"

#include "Comun/VUV_COL.h"
#include "Comun/VUV_FIC.h"
#include "Inicio/VarGlobal.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace DEKOR_2012_Inicio {

namespace {

const QString kFicheroTareas = QStringLiteral("PROG_TASKS.TXT");
constexpr int errPermisoDenegado = 70;
constexpr int errEntradaSalida = 57;

// A line of the tasks file: its bytes without the spaces around them, as read, and the other reading
// of the same bytes when they are valid UTF-8 and read otherwise as Windows-1252 ("" when none).
struct LineaTarea {
    QByteArray bytes;
    QString texto;
    QString otraLectura;
};

QByteArray SinEspacios(const QByteArray& bytes)
{
    qsizetype inicio = 0;
    qsizetype fin = bytes.size();
    while (inicio < fin && bytes.at(inicio) == ' ')
        ++inicio;
    while (fin > inicio && bytes.at(fin - 1) == ' ')
        --fin;
    return bytes.mid(inicio, fin - inicio);
}

// Each line on its own: UTF-8 where it is valid UTF-8, else Windows-1252. CR LF, LF and a lone CR
// all end a line; blank lines are passed over.
QList<LineaTarea> LeerLineas(const QByteArray& contenido)
{
    QList<LineaTarea> lineas;
    qsizetype inicio = 0;
    while (inicio <= contenido.size()) {
        qsizetype fin = inicio;
        while (fin < contenido.size() && contenido.at(fin) != '\r' && contenido.at(fin) != '\n')
            ++fin;
        const QByteArray bytes = SinEspacios(contenido.mid(inicio, fin - inicio));
        if (!bytes.isEmpty()) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString comoUtf8 = utf8(bytes);
            const QString como1252 = vb::CodePage::FromWindows1252(bytes);
            if (utf8.hasError())
                lineas.append({bytes, como1252, QString()});
            else
                lineas.append({bytes, comoUtf8, como1252 == comoUtf8 ? QString() : como1252});
        }
        if (fin + 1 < contenido.size() && contenido.at(fin) == '\r' && contenido.at(fin + 1) == '\n')
            ++fin;
        inicio = fin + 1;
    }
    return lineas;
}

// The path a task line names (its second field), "" when none.
QString RutaDeTarea(const QString& linea)
{
    const QStringList campos = (vb::Trim(linea) + QLatin1Char('|')).split(QLatin1Char('|'));
    return campos.size() >= 2 ? win::NativePath(vb::Trim(campos.at(1))) : QString();
}

bool ExisteEntrada(const QString& ruta)
{
    if (ruta.isEmpty() || !QDir::isAbsolutePath(ruta))
        return false;
    const QFileInfo fi(ruta);
    return fi.exists() || fi.isSymLink();
}

// True for the root, a folder of the first level (/usr, /etc, /home, /tmp ...), a folder of the
// system's own second level (/usr/lib, /var/tmp ...) and the user's home or a folder above it: a
// task acting below one of these could reach the system's or the user's files.
bool CarpetaDelSistema(const QString& limpia)
{
    const QStringList partes = limpia.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (partes.size() <= 1)
        return true;
    static const QStringList sistema{QStringLiteral("usr"),  QStringLiteral("var"),   QStringLiteral("etc"),
                                     QStringLiteral("lib"),  QStringLiteral("lib32"), QStringLiteral("lib64"),
                                     QStringLiteral("boot"), QStringLiteral("sys"),   QStringLiteral("proc"),
                                     QStringLiteral("dev"),  QStringLiteral("run"),   QStringLiteral("bin"),
                                     QStringLiteral("sbin")};
    if (partes.size() == 2 && sistema.contains(partes.first()))
        return true;
    for (const QString& inicio : {QDir::cleanPath(QDir::homePath()), QFileInfo(QDir::homePath()).canonicalFilePath()}) {
        if (inicio.isEmpty())
            continue;
        const QString conBarra = limpia.endsWith(QLatin1Char('/')) ? limpia : limpia + QLatin1Char('/');
        if (inicio == limpia || inicio.startsWith(conBarra))
            return true;
    }
    return false;
}

// The folder as a task's path is compared with it: absolute, clean, "\" read as "/"; "" otherwise,
// and "" for a folder of the system (as written or as it really lies).
QString CarpetaRaiz(const QString& carpeta)
{
    const QString c = win::NativePath(vb::Trim(carpeta));
    if (c.isEmpty() || !QDir::isAbsolutePath(c))
        return QString();
    const QString limpia = QDir::cleanPath(c);
    const QString real = QFileInfo(limpia).canonicalFilePath();
    if (CarpetaDelSistema(limpia) || (!real.isEmpty() && CarpetaDelSistema(real)))
        return QString();
    return limpia;
}

// True when the clean path lies strictly below the root and no entry below the root on the way to
// it, the path itself included, is a symbolic link.
bool DebajoSinEnlaces(const QString& ruta, const QString& raiz)
{
    if (raiz.isEmpty())
        return false;
    const QString prefijo = raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/');
    if (!ruta.startsWith(prefijo) || ruta.size() == prefijo.size())
        return false;
    const QStringList partes = ruta.mid(prefijo.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString actual = raiz;
    for (const QString& parte : partes) {
        actual = actual.endsWith(QLatin1Char('/')) ? actual + parte : actual + QLatin1Char('/') + parte;
        const QFileInfo fi(actual);
        if (fi.isSymLink())
            return false;
        if (!fi.exists())
            break; // nothing further down exists either
    }
    return true;
}

} // namespace

clsProcesadorTareas::clsProcesadorTareas(const QString& programFolder)
    : m_strCarpetaPrograma(programFolder.isEmpty() ? win::ProgramFolder() : programFolder)
{
}

void clsProcesadorTareas::QJ_ProcesarTareasPendientes()
{
    const QString fichero = VUV_FIC::strComponerRuta(m_strCarpetaPrograma, kFicheroTareas);
    if (!VUV_FIC::booExisteFichero(fichero))
        return;
    try {
        QFile entrada(win::NativePath(fichero));
        if (!entrada.open(QIODevice::ReadOnly))
            throw vb::RuntimeError(errPermisoDenegado, entrada.errorString(),
                                   QStringLiteral("QJ_ProcesarTareasPendientes"));
        const QByteArray bytes = entrada.readAll();
        if (entrada.error() != QFileDevice::NoError)
            throw vb::RuntimeError(errEntradaSalida, entrada.errorString(),
                                   QStringLiteral("QJ_ProcesarTareasPendientes"));
        entrada.close();

        QList<LineaTarea> fallidas;
        for (const LineaTarea& linea : LeerLineas(bytes)) {
            // Read the other way the bytes name a file that exists, as read they do not: the
            // reading is in doubt and nothing is done.
            if (!linea.otraLectura.isEmpty() && !ExisteEntrada(RutaDeTarea(linea.texto)) &&
                ExisteEntrada(RutaDeTarea(linea.otraLectura))) {
                fallidas << linea;
                continue;
            }
            if (!booProcesarTarea(linea.texto))
                fallidas << linea;
        }

        if (fallidas.isEmpty()) {
            VUV_FIC::booBorrarFichero(fichero);
            return;
        }
        // Through a private temporary file of the same folder, synced, and a rename: a crash meanwhile
        // loses no task. The file keeps its permissions.
        win::RemoveLeftovers(m_strCarpetaPrograma);
        win::StagedFile salida;
        if (!salida.Create(win::NativePath(fichero)))
            throw vb::RuntimeError(errPermisoDenegado, QString::fromLocal8Bit(std::strerror(errno)),
                                   QStringLiteral("QJ_ProcesarTareasPendientes"));
        salida.KeepTargetPermissions();
        // Each line as it was read, so that its reading is the same next time.
        for (const LineaTarea& linea : fallidas)
            salida.File().write(linea.bytes + "\r\n");
        if (!salida.Commit())
            throw vb::RuntimeError(errEntradaSalida, QString::fromLocal8Bit(std::strerror(errno)),
                                   QStringLiteral("QJ_ProcesarTareasPendientes"));
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("QJ_ProcesarTareasPendientes"));
    }
}

void clsProcesadorTareas::ACTTZK_RegistrarBorradoCarpetaEjecucion(QString p_strCarpetaPrograma)
{
    // A blank folder would name a file of the current folder: nothing is written then.
    if (vb::Trim(p_strCarpetaPrograma).isEmpty())
        return;
    QFile fichero(win::NativePath(VUV_FIC::strComponerRuta(p_strCarpetaPrograma, kFicheroTareas)));
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    fichero.write((QStringLiteral("DELETE_EMPTY_FOLDER|") + m_strCarpetaPrograma + QStringLiteral("\r\n")).toUtf8());
}

bool clsProcesadorTareas::booOLC_WZSE(QString p_strCarpeta, vb::Collection& p_Lista)
{
    try {
        VUV_COL::VaciarColeccion(p_Lista);
        const QDir carpeta(win::NativePath(p_strCarpeta));
        // A folder that does not exist holds nothing; one that cannot be read is an error.
        if (carpeta.exists() && !QFileInfo(carpeta.path()).isReadable())
            throw vb::RuntimeError(errPermisoDenegado, QStringLiteral("No se puede leer la carpeta ") + p_strCarpeta,
                                   QStringLiteral("booOLC_WZSE"));
        const QStringList nombres = carpeta.entryList({QStringLiteral("WZSE*.TMP")},
                                                      QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QString& nombre : nombres)
            p_Lista.Add(nombre);
        return true;
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("booOLC_WZSE"));
    }
    return false;
}

bool clsProcesadorTareas::booProcesarTarea(const QString& p_strLinea)
{
    try {
        const QStringList campos = (vb::Trim(p_strLinea) + QLatin1Char('|')).split(QLatin1Char('|'));
        const QString comando = vb::UCase(strCampo(campos, 1));
        const QString argumento = strCampo(campos, 2);
        if (comando == QLatin1String("DELETE_FILE"))
            return booRutaPermitida(argumento) && booBorrarFicheroTarea(argumento);
        if (comando == QLatin1String("DELETE_EMPTY_FOLDER"))
            return booRutaPermitida(argumento) && booBorrarCarpetaVaciaTarea(argumento);
        if (comando == QLatin1String("DELETE_SIMPLE_FOLDER"))
            return booRutaPermitida(argumento) && booBorrarCarpetaSimple(argumento);
        if (comando == QLatin1String("DELETE_WZSE_FOLDERS"))
            ProcesarCarpetasWZSE();
        return true;
    } catch (const vb::RuntimeError&) {
    } catch (const std::exception&) {
    }
    return false;
}

QString clsProcesadorTareas::strCampo(const QStringList& campos, int n)
{
    if (n < 1 || n > campos.size())
        return QString();
    return vb::Trim(campos.at(n - 1));
}

bool clsProcesadorTareas::booBorrarCarpetaVacia(const QString& p_strCarpeta)
{
    VUV_FIC::booBorrarDirectorio(win::NativePath(p_strCarpeta));
    return !VUV_FIC::booExisteDirectorio(p_strCarpeta);
}

bool clsProcesadorTareas::booAbrirPadre(const QString& p_strRuta, win::FolderHandle& p_Padre, QByteArray& p_Nombre,
                                        bool& p_booFalta) const
{
    p_booFalta = false;
    const QString raiz = strRaizPermitida(p_strRuta);
    if (raiz.isEmpty() || !p_Padre.Open(raiz))
        return false;
    const QString limpia = QDir::cleanPath(win::NativePath(vb::Trim(p_strRuta)));
    const QString prefijo = raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/');
    const QStringList partes = limpia.mid(prefijo.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return false;
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        const QByteArray nombre = QFile::encodeName(partes.at(i));
        win::FolderHandle hijo;
        if (!p_Padre.OpenChild(nombre, hijo)) {
            // Nothing lies below a missing entry or a file; a link or a folder that cannot be opened fails.
            const win::FolderHandle::Kind tipo = p_Padre.KindOf(nombre);
            p_booFalta = tipo != win::FolderHandle::Kind::Link && tipo != win::FolderHandle::Kind::Folder;
            return false;
        }
        p_Padre = std::move(hijo);
    }
    p_Nombre = QFile::encodeName(partes.last());
    return win::FolderHandle::IsEntryName(p_Nombre);
}

bool clsProcesadorTareas::booBorrarFicheroTarea(const QString& p_strFichero)
{
    using Kind = win::FolderHandle::Kind;
    win::FolderHandle padre;
    QByteArray nombre;
    bool falta = false;
    if (!booAbrirPadre(p_strFichero, padre, nombre, falta))
        return falta; // a file whose folder is missing is gone already
    switch (padre.KindOf(nombre)) {
    case Kind::Missing:
        return true;
    case Kind::Folder:
        return false;
    case Kind::File:
        padre.ClearReadOnly(nombre); // a failure shows in the deletion
        break;
    case Kind::Link: // the link itself, whatever its target
    case Kind::Other:
        break;
    }
    padre.RemoveFile(nombre);
    return padre.KindOf(nombre) == Kind::Missing;
}

bool clsProcesadorTareas::booBorrarCarpetaVaciaTarea(const QString& p_strCarpeta)
{
    using Kind = win::FolderHandle::Kind;
    win::FolderHandle padre;
    QByteArray nombre;
    bool falta = false;
    if (!booAbrirPadre(p_strCarpeta, padre, nombre, falta))
        return falta;
    if (padre.KindOf(nombre) == Kind::Folder)
        padre.RemoveFolder(nombre);
    return padre.KindOf(nombre) != Kind::Folder;
}

bool clsProcesadorTareas::booBorrarCarpetaSimple(const QString& p_strCarpeta)
{
    using Kind = win::FolderHandle::Kind;
    win::FolderHandle padre;
    QByteArray nombre;
    bool falta = false;
    if (!booAbrirPadre(p_strCarpeta, padre, nombre, falta))
        return falta;
    const Kind tipo = padre.KindOf(nombre);
    if (tipo != Kind::Folder)
        return tipo != Kind::Link;

    win::FolderHandle carpeta;
    QList<QByteArray> entradas;
    if (!padre.OpenChild(nombre, carpeta) || !carpeta.Entries(entradas))
        return false;
    // Hidden entries are not listed, as the file listing does not list them: the folder then stays.
    QList<QByteArray> ficheros;
    for (const QByteArray& entrada : entradas) {
        if (entrada.startsWith('.'))
            continue;
        const Kind k = carpeta.KindOf(entrada);
        if (k == Kind::Folder)
            return false; // a real sub-folder: the folder is left whole
        if (k == Kind::File || k == Kind::Link)
            ficheros << entrada; // a symbolic link counts as a file and is removed itself
    }
    std::sort(ficheros.begin(), ficheros.end());
    for (const QByteArray& fichero : ficheros) {
        if (carpeta.KindOf(fichero) == Kind::File)
            carpeta.ClearReadOnly(fichero);
        carpeta.RemoveFile(fichero);
        if (carpeta.KindOf(fichero) != Kind::Missing)
            return false;
    }
    carpeta.Close();
    padre.RemoveFolder(nombre);
    return padre.KindOf(nombre) != Kind::Folder;
}

void clsProcesadorTareas::ProcesarCarpetasWZSE()
{
    try {
        const QString temporal = VUV_FIC::strDirectorioTemporal();
        if (temporal.isEmpty() || !VUV_FIC::booExisteDirectorio(temporal))
            return;
        vb::Collection lista;
        if (!booOLC_WZSE(temporal, lista) || lista.Count() == 0)
            return;
        QStringList vacias;
        for (const QVariant& nombre : lista) {
            const QString carpeta = VUV_FIC::strComponerRuta(temporal, nombre.toString());
            if (VUV_FIC::booCarpetaVacia(carpeta))
                vacias << carpeta;
        }
        if (vacias.isEmpty())
            return;
        const int respuesta = vb::MsgBox(QStringLiteral("¿Desea eliminar las ") + QString::number(vacias.size()) +
                                             QStringLiteral(" carpetas temporales vacías creadas en el proceso de "
                                                            "instalación?"),
                                         vb::vbYesNo | vb::vbQuestion, QStringLiteral("Ostelmark"));
        if (respuesta == vb::vbYes)
            for (const QString& carpeta : vacias)
                booBorrarCarpetaVacia(carpeta);
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("ProcesarCarpetasWZSE"));
    }
}

QString clsProcesadorTareas::strRaizPermitida(const QString& p_strRuta) const
{
    const QString ruta = win::NativePath(vb::Trim(p_strRuta));
    if (ruta.isEmpty() || !QDir::isAbsolutePath(ruta))
        return QString();
    for (const QString& parte : ruta.split(QLatin1Char('/')))
        if (parte == QLatin1String(".."))
            return QString();
    const QString limpia = QDir::cleanPath(ruta);
    for (const QString& raiz : {CarpetaRaiz(m_strCarpetaPrograma), CarpetaRaiz(VarGlobal::Instance().strCarpetaTrabajo)})
        if (DebajoSinEnlaces(limpia, raiz))
            return raiz;
    return QString();
}

} // namespace DEKOR_2012_Inicio

#include "Inicio/clsProcesadorTareas.h"

#include "Comun/VUV_COL.h"
#include "Comun/VUV_FIC.h"
#include "Inicio/VarGlobal.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace DEKOR_2012_Inicio {

namespace {

const QString kFicheroTareas = QStringLiteral("PROG_TASKS.TXT");
constexpr int errPermisoDenegado = 70;
constexpr int errEntradaSalida = 57;

// UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString Decodificar(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        return vb::CodePage::FromWindows1252(bytes);
    return texto;
}

// The folder as a task's path is compared with it: absolute, clean, "\" read as "/"; "" otherwise.
QString CarpetaRaiz(const QString& carpeta)
{
    const QString c = win::NativePath(vb::Trim(carpeta));
    if (c.isEmpty() || !QDir::isAbsolutePath(c))
        return QString();
    return QDir::cleanPath(c);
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

        // CR LF, LF and a lone CR all end a line.
        static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
        QStringList tareas;
        for (const QString& linea : Decodificar(bytes).split(finDeLinea)) {
            const QString t = vb::Trim(linea);
            if (!t.isEmpty())
                tareas << t;
        }

        QStringList fallidas;
        for (const QString& tarea : tareas)
            if (!booProcesarTarea(tarea))
                fallidas << tarea;

        if (fallidas.isEmpty()) {
            VUV_FIC::booBorrarFichero(fichero);
            return;
        }
        // Through a temporary file of the same folder and a rename: a crash meanwhile loses no task.
        QSaveFile salida(win::NativePath(fichero));
        if (!salida.open(QIODevice::WriteOnly))
            throw vb::RuntimeError(errPermisoDenegado, salida.errorString(),
                                   QStringLiteral("QJ_ProcesarTareasPendientes"));
        for (const QString& tarea : fallidas)
            salida.write((tarea + QStringLiteral("\r\n")).toUtf8());
        if (!salida.commit())
            throw vb::RuntimeError(errEntradaSalida, salida.errorString(),
                                   QStringLiteral("QJ_ProcesarTareasPendientes"));
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbInformation, QStringLiteral("QJ_ProcesarTareasPendientes"));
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
        vb::MsgBox(e.Description(), vb::vbInformation, QStringLiteral("booOLC_WZSE"));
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
            return booRutaPermitida(argumento) && booBorrarCarpetaVacia(argumento);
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

bool clsProcesadorTareas::booBorrarFicheroTarea(const QString& p_strFichero)
{
    QuitarAtributos(p_strFichero);
    VUV_FIC::booBorrarFichero(p_strFichero);
    // A symbolic link is gone only when the link itself is, whatever its target.
    return !QFileInfo(win::NativePath(p_strFichero)).isSymLink() && !VUV_FIC::booExisteFichero(p_strFichero);
}

void clsProcesadorTareas::QuitarAtributos(const QString& p_strFichero)
{
    VUV_FIC::booQuitarAtributos(p_strFichero); // never follows a link; a failure shows in the deletion
}

bool clsProcesadorTareas::booBorrarCarpetaSimple(const QString& p_strCarpeta)
{
    if (!VUV_FIC::booExisteDirectorio(p_strCarpeta))
        return !QFileInfo(win::NativePath(p_strCarpeta)).isSymLink();

    // A symbolic link inside counts as a file, whatever it points to: it is removed itself.
    const QDir dir(win::NativePath(p_strCarpeta));
    QStringList ficheros;
    vb::Collection carpetas;
    int32_t sinMaximo = 0;
    if (!VUV_FIC::booObtenerListaCarpetas(p_strCarpeta, carpetas, sinMaximo))
        return false;
    for (const QVariant& nombre : carpetas)
        if (!QFileInfo(dir.filePath(nombre.toString())).isSymLink())
            return false; // a real sub-folder: the folder is left whole
    vb::Collection lista;
    if (!VUV_FIC::booObtenerListaArchivos(p_strCarpeta, QStringLiteral("*.*"), lista, false, 0, true))
        return false;
    for (const QVariant& nombre : lista)
        ficheros << nombre.toString();
    const QFileInfoList entradas =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entradas)
        if (fi.isSymLink() && !fi.fileName().startsWith(QLatin1Char('.')) && !ficheros.contains(fi.fileName()))
            ficheros << fi.fileName();

    for (const QString& nombre : ficheros)
        if (!booBorrarFicheroTarea(VUV_FIC::strComponerRuta(p_strCarpeta, nombre)))
            return false;
    return booBorrarCarpetaVacia(p_strCarpeta);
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
        vb::MsgBox(e.Description(), vb::vbInformation, QStringLiteral("ProcesarCarpetasWZSE"));
    }
}

bool clsProcesadorTareas::booRutaPermitida(const QString& p_strRuta) const
{
    const QString ruta = win::NativePath(vb::Trim(p_strRuta));
    if (ruta.isEmpty() || !QDir::isAbsolutePath(ruta))
        return false;
    for (const QString& parte : ruta.split(QLatin1Char('/')))
        if (parte == QLatin1String(".."))
            return false;
    const QString limpia = QDir::cleanPath(ruta);
    return DebajoSinEnlaces(limpia, CarpetaRaiz(m_strCarpetaPrograma)) ||
           DebajoSinEnlaces(limpia, CarpetaRaiz(VarGlobal::Instance().strCarpetaTrabajo));
}

} // namespace DEKOR_2012_Inicio

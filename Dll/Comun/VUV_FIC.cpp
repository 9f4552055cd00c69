/*
 * Takes paths apart and joins them, lists folders, and creates, copies, compares, empties and
 * deletes files and folders. Path texts may use either separator, and win::NativePath prepares
 * them before a Qt or std::filesystem call touches the disk. Separator and dot positions count
 * from 1, with 0 for none, and the name functions build on that. Listings fill a collection owned
 * by the caller. Recursive deletion works through open folder handles and entry names, so that
 * links are removed and not followed. Several procedures run their body inside vb::Trap and keep
 * their result in a variable outside it.
 */
#include "Comun/VUV_FIC.h"

#include "Comun/VUV_COL.h"
#include "Comun/VUV_STR.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace VUV_FIC {

namespace {

const QString kModulo = QStringLiteral("Funciones generales de ficheros");
constexpr int kBufferCarpeta = 255;

// The title of a procedure's boxes: the module and the procedure.
QString Titulo(const char* procedimiento)
{
    return kModulo + QLatin1Char(':') + QLatin1String(procedimiento);
}

bool EsSeparador(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Position (1-based) of the last separator of either kind; 0 when none.
int UltimoSeparador(const QString& s)
{
    // The larger position wins, so mixed separators work: in "C:\A/b" the "\" is at 3 and the "/"
    // at 5, which gives 5. Both searches giving 0 leaves 0.
    return qMax(VUV_STR::strBurcarCaracterDesdeElFinal(s, QStringLiteral("\\")),
                VUV_STR::strBurcarCaracterDesdeElFinal(s, QStringLiteral("/")));
}

// A folder as the system call gave it into a buffer of 255 characters: the buffer also holds the
// terminating NUL, so a folder of 255 characters or more does not fit and gives nothing.
QString CarpetaEnBuffer(const QString& carpeta)
{
    // The longest folder that passes has 254 characters. The length is measured before trimming,
    // as the buffer would hold the blanks too.
    if (carpeta.isEmpty() || carpeta.size() >= kBufferCarpeta)
        return QString();
    return vb::Trim(carpeta);
}

// The names of the entries of a folder that a directory search gives: those not hidden, by name
// without regard to case.
QStringList Entradas(const QString& carpeta, QDir::Filters tipo, const QString& patron = QString())
{
    QDir dir(win::NativePath(carpeta));
    // "*.*" is not handed on as a filter, because Qt would take it literally and leave out names
    // without a dot. An empty filter list lets every name through.
    QStringList filtros;
    if (!patron.isEmpty() && patron != QLatin1String("*.*"))
        filtros << patron;
    // Hidden entries are left out simply because QDir::Hidden is not among the filters.
    return dir.entryList(filtros, tipo | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

} // namespace

QString strExtraerRuta(const QString& ruta, bool sinBarras)
{
    QString resultado;
    vb::Trap(vb::Componente(), Titulo("strExtraerRuta"), [&] {
        // The path is trimmed before the search, so p is a position in r and not in the argument.
        const QString r = vb::Trim(ruta);
        const int p = UltimoSeparador(r);
        // As p counts from 1, Left(r, p) keeps the separator itself: "/A/b.cin" has p = 3 and
        // gives "/A/".
        if (p > 0)
            resultado = vb::Trim(vb::Left(r, p));
        if (sinBarras)
            resultado = strQuitarBarrasExtremos(resultado);
    });
    return resultado;
}

QString strComponerRuta(const QString& carpeta, const QString& fichero)
{
    QString c = vb::Trim(carpeta);
    QString f = vb::Trim(fichero);
    if (c.isEmpty())
        return f;
    // Trimming came first, so blanks after a final separator cannot hide it and cause a second one
    // to be added.
    if (!EsSeparador(c.back()))
        c += QLatin1Char('/');
    if (!f.isEmpty() && EsSeparador(f.front()))
        f = vb::LTrim(f.mid(1));
    return c + f;
}

bool booExisteFichero(const QString& ruta)
{
    const QString r = vb::Trim(ruta);
    if (r.isEmpty())
        return false;
    // QFileInfo follows links: a link to a file counts as a file, and one whose target is gone
    // counts as missing.
    const QFileInfo fi(win::NativePath(r));
    return fi.exists() && !fi.isDir();
}

bool booExisteDirectorio(const QString& ruta)
{
    return !ruta.isEmpty() && QFileInfo(win::NativePath(ruta)).isDir();
}

QString strDirectorioWindows()
{
    return CarpetaEnBuffer(win::WindowsFolder());
}

QString strDirectorioSystem()
{
    return CarpetaEnBuffer(win::SystemFolder());
}

bool booCrearDirectorio(const QString& ruta)
{
    // mkdir creates a single level and also fails for a folder that already exists, which is why
    // booCrearRuta tests for existence before calling this.
    return !ruta.isEmpty() && QDir().mkdir(win::NativePath(ruta));
}

QString strQuitarBarrasExtremos(const QString& ruta)
{
    QString r = ruta;
    if (r.isEmpty())
        return r;
    // A separator is overwritten with a blank instead of being cut, so the final Trim takes it
    // away together with any blanks next to it: "\A \" becomes " A  " and then "A". The text keeps
    // its length until then, so it cannot become empty between the two tests.
    if (r.front() == QLatin1Char('\\'))
        r[0] = QLatin1Char(' ');
    if (EsSeparador(r.back()))
        r[r.size() - 1] = QLatin1Char(' ');
    return vb::Trim(r);
}

QString strCarpetaPadre(QString ruta)
{
    // A path that ends with a separator is the folder itself: its parent is that of the path without it.
    while (!ruta.isEmpty() && EsSeparador(ruta.back())) {
        // The loop repeats because blanks or further separators may stand before the one just
        // removed: "/A/B//" goes to "/A/B/" and then to "/A/B".
        ruta[ruta.size() - 1] = QLatin1Char(' ');
        ruta = vb::Trim(ruta);
    }
    qsizetype ultimo = -1;
    for (qsizetype i = ruta.size() - 1; i >= 0; --i) {
        if (EsSeparador(ruta[i])) {
            ultimo = i;
            break;
        }
    }
    // Here the position counts from 0, so left(ultimo) leaves the separator out: "/A/B" has its
    // last one at 2 and gives "/A". Both -1 (none) and 0 (only a leading one) give nothing.
    return ultimo <= 0 ? QString() : ruta.left(ultimo);
}

QString strNombreFicheroTemporal(const QString& prefijo)
{
    QString p = vb::Trim(vb::UCase(prefijo));
    if (p.isEmpty())
        p = QStringLiteral("_$$");
    // Without a temporary folder the name would fall in the current folder.
    const QString carpeta = strDirectorioTemporal();
    // The file already exists on disk when its name comes back, so whoever asked for the name has
    // to delete it.
    const QString ruta = carpeta.isEmpty() ? QString() : win::TempFileName(carpeta, p, 0);
    // Both failures meet here: no usable temporary folder, shown as an empty name between the
    // quotes, and a file that could not be created.
    if (ruta.isEmpty())
        vb::MsgBox(QStringLiteral("No se pudo crear un fichero temporal en la carpeta temporal '") + carpeta +
                       QStringLiteral("'."),
                   vb::vbCritical, QCoreApplication::applicationName());
    return ruta;
}

QString strRutaCorta(const QString& ruta)
{
    return CarpetaEnBuffer(win::ShortPathName(ruta));
}

QString strDirectorioTemporal()
{
    return CarpetaEnBuffer(win::TempFolder());
}

QString strExtraerNombreFichero(const QString& ruta)
{
    const QString r = vb::Trim(ruta);
    const int p = UltimoSeparador(r);
    // p counts from 1 and mid from 0, so mid(p) starts just after the separator: "/A/b.cin" has p
    // = 3 and gives "b.cin". When the separator ends the path, p equals the length and the result
    // is empty.
    return p == 0 ? r : vb::Trim(r.mid(p));
}

QString strExtraerExtension(const QString& fichero)
{
    // The name is isolated first so that a dot in a folder is not taken for the extension's:
    // "/A.x/b" has no extension.
    const QString nombre = strExtraerNombreFichero(vb::Trim(fichero));
    const int p = VUV_STR::strBurcarCaracterDesdeElFinal(nombre, QStringLiteral("."));
    // In "b.cin" the dot is at 2 and mid(2) gives "cin"; in "b." the position equals the length,
    // so there is nothing after it.
    return p > 0 && p < nombre.size() ? nombre.mid(p) : QString();
}

bool booCopiarFichero(const QString& origen, const QString& destino)
{
    // With the error_code argument copy_file reports a failed copy through it instead of throwing,
    // so the failure reaches the box below.
    std::error_code error;
    std::filesystem::copy_file(win::NativePath(origen).toStdString(), win::NativePath(destino).toStdString(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        return true;
    vb::MsgBox(QStringLiteral("Origen: ") + origen + QStringLiteral("\r\nDestino: ") + destino +
                   QStringLiteral("\r\nError: ") + QString::fromStdString(error.message()),
               vb::vbCritical, kModulo + QStringLiteral(":booCopiarFichero"));
    return false;
}

void CrearDirectorio(const QString& carpeta)
{
    booCrearDirectorio(carpeta);
}

bool booObtenerListaCarpetas(const QString& carpeta, vb::Collection& lista, int32_t& maximo)
{
    return vb::Trap(vb::Componente(), Titulo("Obtener lista carpetas"), false, [&] {
        VUV_COL::VaciarColeccion(lista);
        for (const QString& nombre : Entradas(carpeta, QDir::Dirs)) {
            lista.Add(nombre);
            // The test follows the addition, which is enough because the list was emptied just
            // before: a maximum of 1 stops after the first name. The maximum is only read,
            // although it comes by reference.
            if (maximo > 0 && lista.Count() >= maximo)
                break;
        }
        return true;
    });
}

bool booObtenerListaArchivos(const QString& carpeta, const QString& patron, vb::Collection& lista, bool recursivo,
                             int32_t maximo, bool vaciarPrimero)
{
    // A failure in one sub-folder only lowers this flag; its siblings and the folder's own files
    // are still listed, and the caller learns of it at the end.
    bool correcto = true;
    if (!vb::Trap(vb::Componente(), Titulo("Obtener lista archivos"), [&] {
            QString filtro = vb::Trim(patron);
            if (filtro.isEmpty())
                filtro = QStringLiteral("*.*");
            // The nested calls add to the same list, which is why the recursive branch never
            // empties it; the true they pass as last argument has no effect. With a file z in /A
            // and a file b in /A/B the list becomes "/A/B/b", "/A/z".
            if (recursivo) {
                vb::Collection subcarpetas;
                // The parameter is a non-const reference, so a variable is needed; 0 means no
                // limit, as the caller's maximum counts files and not sub-folders.
                int32_t sinMaximo = 0;
                if (booObtenerListaCarpetas(carpeta, subcarpetas, sinMaximo))
                    for (const QVariant& nombre : subcarpetas)
                        if (!booObtenerListaArchivos(strComponerRuta(carpeta, nombre.toString()), filtro, lista, true,
                                                     maximo, true))
                            correcto = false;
            } else if (vaciarPrimero) {
                VUV_COL::VaciarColeccion(lista);
            }
            // A list that the sub-folders filled up takes no more: the maximum holds for the whole list.
            for (const QString& nombre : Entradas(carpeta, QDir::Files, filtro)) {
                // Tested before adding, unlike in the folder listing, because the list may arrive
                // full from the sub-folders or from the caller.
                if (maximo > 0 && lista.Count() >= maximo)
                    break;
                lista.Add(recursivo ? strComponerRuta(carpeta, nombre) : nombre);
            }
        }))
        correcto = false;
    return correcto;
}

bool booCarpetaVacia(const QString& carpeta)
{
    vb::Collection ficheros;
    // One entry is enough to decide, hence the maximum of 1 here and for the folders below. A
    // failed listing counts as not empty. Hidden entries are not seen, so a folder that passes
    // this test can still refuse booBorrarDirectorio.
    if (!booObtenerListaArchivos(carpeta, QStringLiteral("*.*"), ficheros, false, 1, true) || ficheros.Count() > 0)
        return false;
    vb::Collection carpetas;
    int32_t maximo = 1;
    return booObtenerListaCarpetas(carpeta, carpetas, maximo) && carpetas.Count() == 0;
}

bool booBorrarFichero(const QString& ruta)
{
    const QString r = vb::Trim(ruta);
    if (r.isEmpty())
        return true;
    const QFileInfo fi(win::NativePath(r));
    // isDir follows links, so a link to a folder would look like a folder; the second test lets
    // such a link through to be deleted as a link.
    if (fi.isDir() && !fi.isSymLink())
        return false;
    // The result is ignored on purpose of the next step: remove decides alone whether the deletion
    // succeeded.
    booQuitarAtributos(r);
    return QFile::remove(win::NativePath(r));
}

bool booQuitarAtributos(const QString& ruta)
{
    const QFileInfo fi(win::NativePath(ruta));
    // Changing the mode through a link would change its target, so a link counts as done without
    // touching anything.
    if (fi.isSymLink())
        return true;
    return win::SetReadOnly(ruta, false);
}

bool booBorrarDirectorio(const QString& ruta)
{
    return !ruta.isEmpty() && QDir().rmdir(win::NativePath(ruta));
}

namespace {

// Empties the open folder `dir` (at `ruta`, for the messages): its real sub-folders depth first,
// each emptied and removed, then, with `conFicheros`, every other entry (files and links, which are
// never followed). False at the first entry that cannot be deleted, after its box.
bool EliminarContenido(const win::FolderHandle& dir, const QString& ruta, bool conFicheros)
{
    // The names are read once before anything is deleted and kept as raw bytes, so an entry is
    // addressed by its exact name; decoding serves only the paths shown in messages.
    QList<QByteArray> nombres;
    if (!dir.Entries(nombres))
        return false;
    std::sort(nombres.begin(), nombres.end());
    for (const QByteArray& nombre : nombres) {
        // A link to a folder is of another kind than Folder, so it is left for the second pass,
        // which removes the link itself.
        if (dir.KindOf(nombre) != win::FolderHandle::Kind::Folder)
            continue;
        const QString rutaHija = strComponerRuta(ruta, QFile::decodeName(nombre));
        win::FolderHandle hija;
        // Sub-folders are always emptied with their files, whatever conFicheros says for the top
        // folder, since they could not be removed otherwise.
        if (!dir.OpenChild(nombre, hija) || !EliminarContenido(hija, rutaHija, true))
            return false;
        // The child's handle is released before the parent removes the folder by name.
        hija.Close();
        if (!dir.RemoveFolder(nombre)) {
            vb::MsgBox(QStringLiteral("No se pudo borrar la carpeta '") + rutaHija + QLatin1Char('\''), vb::vbCritical,
                       QString());
            return false;
        }
    }
    if (!conFicheros)
        return true;
    for (const QByteArray& nombre : nombres) {
        const win::FolderHandle::Kind tipo = dir.KindOf(nombre);
        // The kind is asked again because the first pass has removed the sub-folders: their names
        // are still in the list but now give Missing.
        if (tipo == win::FolderHandle::Kind::Folder || tipo == win::FolderHandle::Kind::Missing)
            continue;
        if (!dir.RemoveFile(nombre)) {
            vb::MsgBox(QStringLiteral("No se pudo borrar el fichero '") +
                           strComponerRuta(ruta, QFile::decodeName(nombre)) + QLatin1Char('\''),
                       vb::vbCritical, QString());
            return false;
        }
    }
    return true;
}

} // namespace

bool booEliminarCarpeta(const QString& carpeta, bool conFicheros)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Eliminar Carpeta (Recursivamente)"), false, [&] {
        // A link in place of the folder is not entered: what it points to is not the folder's.
        if (carpeta.isEmpty() || QFileInfo(win::NativePath(carpeta)).isSymLink())
            return false;
        win::FolderHandle dir;
        if (!dir.Open(carpeta) || !EliminarContenido(dir, carpeta, conFicheros))
            return false;
        dir.Close();
        // With conFicheros off, a file left in the folder makes this removal fail and brings up
        // the box; the sub-folders are gone by then.
        if (!booBorrarDirectorio(carpeta)) {
            vb::MsgBox(QStringLiteral("No se pudo borrar la carpeta '") + carpeta + QLatin1Char('\''), vb::vbCritical,
                       QString());
            return false;
        }
        return true;
    });
}

bool booCrearRuta(const QString& ruta)
{
    // The closing separator makes the last folder come up as a prefix too: "/A/B" becomes "/A/B/",
    // and the loop tries "/A" and then "/A/B". A blank path gets none, so the loop finds nothing
    // to create.
    QString r = ruta;
    if (!vb::Trim(r).isEmpty() && !EsSeparador(r.back()))
        r += QLatin1Char('/');
    for (int i = 0; i < r.size(); ++i) {
        if (!EsSeparador(r.at(i)))
            continue;
        const QString prefijo = r.left(i);
        // The root ("/" starts an absolute path here) and the starts of a share are passed over.
        if (prefijo.isEmpty() || prefijo == QLatin1String("\\\\") || prefijo == QLatin1String("\\") ||
            prefijo == QLatin1String("/") || prefijo == QLatin1String("//"))
            continue;
        // Each parent is handled before its child, as mkdir needs it to exist. Folders created
        // before a failure stay.
        if (!booExisteDirectorio(prefijo) && !booCrearDirectorio(prefijo))
            return false;
    }
    return true;
}

} // namespace VUV_FIC

namespace VUV_FIC {

void VaciarCarpeta(const QString& carpeta)
{
    // The folder is opened itself, never through a link planted under its name (what a link leads to
    // is not the folder's), and its entries are removed by name within it: a link is removed as a
    // link. Hidden files, sub-folders and their content stay.
    QString ruta = win::NativePath(carpeta);
    // With a final "/" QFileInfo would give an empty file name and the folder itself as path, so
    // the parent and child could not be told apart. The size test keeps "/" whole.
    while (ruta.size() > 1 && ruta.endsWith(QLatin1Char('/')))
        ruta.chop(1);
    const QFileInfo info(ruta);
    win::FolderHandle padre;
    win::FolderHandle dir;
    QList<QByteArray> nombres;
    // If the parent, the folder or its entries cannot be read, the procedure ends here without a
    // message and with nothing deleted.
    if (!padre.Open(info.path()) || !padre.OpenChild(QFile::encodeName(info.fileName()), dir) || !dir.Entries(nombres))
        return;
    std::sort(nombres.begin(), nombres.end());
    for (const QByteArray& nombre : nombres) {
        const win::FolderHandle::Kind tipo = dir.KindOf(nombre);
        // Only plain files and links pass; any other kind, including an entry that has vanished
        // since the listing, is skipped.
        if (nombre.startsWith('.') || (tipo != win::FolderHandle::Kind::File && tipo != win::FolderHandle::Kind::Link))
            continue;
        if (!dir.RemoveFile(nombre)) {
            // errno is saved at once, because building the message calls functions that may change
            // it.
            const int error = errno;
            vb::MsgBox(QStringLiteral("No se puede borrar el archivo '") +
                           strComponerRuta(carpeta, QFile::decodeName(nombre)) + QStringLiteral("': ") +
                           QString::fromLocal8Bit(std::strerror(error)),
                       vb::vbExclamation, QStringLiteral("Vaciar Carpeta"));
            return;
        }
    }
}

bool booCompararFicheros(const QString& fichero1, const QString& fichero2, QString& resultado, QString& detalle)
{
    // This result stands unless a later step replaces it, so two empty files, for which the block
    // loop does not run, are equal.
    resultado = QStringLiteral("Iguales");
    detalle.clear();
    for (const QString& ruta : {fichero1, fichero2}) {
        if (!booExisteFichero(ruta)) {
            resultado = QStringLiteral("Error");
            detalle = QStringLiteral("No se encuentra ") + ruta;
            return false;
        }
    }
    QFile a(win::NativePath(vb::Trim(fichero1)));
    QFile b(win::NativePath(vb::Trim(fichero2)));
    // Besides sparing the reading, equal sizes let one counter drive both files in the loop.
    if (a.size() != b.size()) {
        resultado = QStringLiteral("Diferentes");
        detalle = QStringLiteral("Tamaño diferente");
        return false;
    }
    const auto fallo = [&](const QFile& f) {
        resultado = QStringLiteral("Error");
        detalle = f.fileName() + QStringLiteral(": ") + f.errorString();
        vb::MsgBox(detalle, vb::vbInformation, QStringLiteral("Comparar Ficheros"));
        return false;
    };
    if (!a.open(QIODevice::ReadOnly))
        return fallo(a);
    if (!b.open(QIODevice::ReadOnly))
        return fallo(b);
    constexpr qint64 kBloque = 5000;
    qint64 pendiente = a.size();
    while (pendiente > 0) {
        // The last block is cut to what remains: 12000 bytes are read as 5000, 5000 and 2000.
        const qint64 cantidad = qMin(kBloque, pendiente);
        const QByteArray bloqueA = a.read(cantidad);
        const QByteArray bloqueB = b.read(cantidad);
        // The amount asked for never exceeds the size taken at the start, so a shorter block means
        // a read error or a file that has shrunk, not a difference in content.
        if (bloqueA.size() != cantidad)
            return fallo(a);
        if (bloqueB.size() != cantidad)
            return fallo(b);
        if (bloqueA != bloqueB) {
            resultado = QStringLiteral("Diferentes");
            detalle = QStringLiteral("Contenido diferente");
            return false;
        }
        pendiente -= cantidad;
    }
    return true;
}

QString strNombreSinExtension(const QString& ruta)
{
    const QString nombre = strExtraerNombreFichero(vb::Trim(ruta));
    const int p = VUV_STR::strBurcarCaracterDesdeElFinal(nombre, QStringLiteral("."));
    if (p == 0)
        return nombre;
    // The dot's position counts from 1, so p - 1 characters precede it: "b.cin" has p = 2 and
    // gives "b". Only the last dot counts, and "a.b.c" gives "a.b".
    return p > 1 ? vb::Trim(nombre.left(p - 1)) : QString();
}

QString strCambiarExtension(const QString& ruta, const QString& extension)
{
    QString resultado;
    vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Funciones generales de ficheros:strCambiarExtension")),
             [&] {
                 const QString camino = vb::Trim(ruta);
                 // For "/A/b.cin" and "ini" the parts are "/A/" and "b" + "." + "ini". The dot is
                 // added even for a blank extension, which gives "/A/b.".
                 resultado = strComponerRuta(strExtraerRuta(camino),
                                             strNombreSinExtension(camino) + QLatin1Char('.') + vb::Trim(extension));
             });
    return resultado;
}

QString strFicheroTzkINI()
{
    // When the Windows folder comes back empty, the result is the bare file name, which is
    // relative to the current folder.
    return strComponerRuta(strDirectorioWindows(), QStringLiteral("TZK.INI"));
}

bool booExtraerCadenaFichero(const QString& origen, const QString& resto, int32_t longitud, QString& extraido)
{
    // This happens before the source is opened, so origen and resto must be different files, and
    // an earlier resto is gone even when the source turns out to be missing.
    booBorrarFichero(resto);
    extraido.clear();
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("booExtraerCadenaFichero")), false, [&] {
        const QString desde = win::NativePath(vb::Trim(origen));
        const QString hacia = win::NativePath(vb::Trim(resto));
        if (longitud < 0)
            vb::Raise(vb::errInvalidCall);
        QFile fuente(desde);
        if (!fuente.open(QIODevice::ReadOnly))
            vb::Raise(QFileInfo::exists(desde) ? vb::errPathFileAccess : vb::errFileNotFound);
        QFile destino(hacia);
        if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate))
            vb::Raise(vb::errPathFileAccess);
        // Blocks of `longitud` bytes: the first one whole is the extracted text; the rest of the
        // file goes on in blocks of the same size.
        const qint64 bloque = longitud == 0 ? qint64(1) << 16 : longitud;
        bool primero = true;
        for (;;) {
            // An empty block means the end of the file or a read error; the test of fuente.error()
            // after the loop tells them apart.
            const QByteArray trozo = fuente.read(bloque);
            if (trozo.isEmpty())
                break;
            // With longitud 4, a file of 10 bytes gives 4 to extraido and writes 4 and 2 to resto;
            // a file of 3 fails the size test and is written whole. The extracted text is already
            // set if a later write fails, so it counts only when the result is true.
            if (primero && longitud > 0 && trozo.size() == longitud)
                extraido = vb::CodePage::FromWindows1252(trozo);
            else if (destino.write(trozo) != trozo.size())
                vb::Raise(vb::errPathFileAccess);
            primero = false;
        }
        // Closing writes out what is still buffered, so an error that appears only then is caught
        // by the test that follows.
        destino.close();
        if (destino.error() != QFileDevice::NoError || fuente.error() != QFileDevice::NoError)
            vb::Raise(vb::errPathFileAccess);
        return true;
    });
}

} // namespace VUV_FIC

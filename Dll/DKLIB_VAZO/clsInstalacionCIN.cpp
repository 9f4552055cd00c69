/*
 * Packs a folder tree into one archive of numbered files plus an index, and unpacks such an
 * archive back into the folder. Building writes the index lines with strGenerarRegistro and
 * installing reads them with LeerIndiceCin, so the two must agree on the format. Both work in
 * uniquely named temporary folders, note a failure in a flag shared with the error handler, and
 * clean up after the trapped block, whichever way it ended. Installing records the archive's
 * fingerprint as its last step, and a later call with the same fingerprint stops early.
 */
#include "DKLIB_VAZO/clsInstalacionCIN.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/clsCompresorZip.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Collection.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/Random.h"
#include "win/Folders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace DKLIB_VAZO {

namespace {

// Aliases are numbered from 1, so the index's number 0 cannot clash with a packed file.
const QString kIndiceCin = QStringLiteral("A00000.DAT");

// One packed file: the name it has inside the archive, its real name, and its folder below the
// package folder, empty for a file at the top.
struct RegistroCin {
    QString alias;
    QString nombre;
    QString subRuta;
};

void AvisoCin(int icono, const QString& texto)
{
    Componente().MsgBox(texto, icono);
}

// Only an explicit Yes counts as consent.
bool PreguntaCin(const QString& texto)
{
    return Componente().MsgBox(texto, vb::vbYesNo | vb::vbQuestion) == vb::vbYes;
}

// One entry of a folder: not empty, not "." or "..", no separator, no drive.
bool EsNombreSimpleCin(const QString& nombre)
{
    // Both separators are refused whatever the platform, since the name is later joined to a
    // folder and must stay directly in it.
    return !nombre.isEmpty() && nombre != QLatin1String(".") && nombre != QLatin1String("..") &&
           !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
           !nombre.contains(QLatin1Char(':')) && !nombre.contains(QChar(0));
}

// A folder below the package folder: empty, or relative parts without "..", no leading separator,
// no drive.
bool EsSubRutaSeguraCin(const QString& subRuta)
{
    if (subRuta.isEmpty())
        return true;
    if (subRuta.startsWith(QLatin1Char('/')) || subRuta.startsWith(QLatin1Char('\\')) ||
        subRuta.contains(QLatin1Char(':')) || subRuta.contains(QChar(0)))
        return false;
    static const QRegularExpression separador(QStringLiteral("[/\\\\]"));
    // Each part is compared trimmed, so " .. " is refused as well. "docs\..\x" splits into "docs",
    // ".." and "x" and fails at the second; the doubled separator in "a//b" gives an empty part,
    // which is skipped.
    for (const QString& parte : subRuta.split(separador, Qt::SkipEmptyParts))
        if (vb::Trim(parte) == QLatin1String("..") || vb::Trim(parte) == QLatin1String("."))
            return false;
    return true;
}

// The index's lines with a file, checked whole: false at the first line that could place a file
// outside the package folder. Blank lines are skipped; missing pieces count as empty.
bool LeerIndiceCin(const QString& ruta, QList<RegistroCin>& registros)
{
    QFile indice(win::NativePath(ruta));
    if (!indice.open(QIODevice::ReadOnly))
        return false;
    const QString texto = vb::CodePage::FromWindows1252(indice.readAll());
    // CR LF stands first in the pattern so that it counts as one line end.
    static const QRegularExpression finLinea(QStringLiteral("\r\n|\n|\r"));
    for (const QString& linea : texto.split(finLinea)) {
        if (vb::Trim(linea).isEmpty())
            continue;
        // "A00001.DAT | readme.txt | docs" gives three pieces, trimmed below; pieces past the
        // third are ignored. A line without "|" has an empty name and makes the whole index fail,
        // while a missing sub-path means the top folder.
        const QStringList piezas = linea.split(QLatin1Char('|'));
        RegistroCin r{vb::Trim(piezas.value(0)), vb::Trim(piezas.value(1)), vb::Trim(piezas.value(2))};
        if (!EsNombreSimpleCin(r.alias) || !EsNombreSimpleCin(r.nombre) || !EsSubRutaSeguraCin(r.subRuta))
            return false;
        registros << r;
    }
    return true;
}

// Moves a folder by renaming it, which works only within one file system; the callers keep both
// names side by side for that reason. The error_code form reports a failure as a value instead of
// throwing.
bool RenombrarCin(const QString& desde, const QString& hacia)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(win::NativePath(desde)).toStdString(),
                            QFile::encodeName(win::NativePath(hacia)).toStdString(), error);
    return !error;
}

bool ExisteCarpetaCin(const QString& ruta)
{
    const QFileInfo info(win::NativePath(ruta));
    // isDir follows links, so a link whose target is gone would look absent; the second test
    // counts it as present, and it is then moved aside like a folder.
    return info.isDir() || info.isSymLink();
}

} // namespace

clsInstalacionCIN::clsInstalacionCIN()
{
    vb::Randomize();
}

QString clsInstalacionCIN::strNombreUnico() const
{
    // Rnd gives 0 up to but not including 1, so the result runs from 1 to 100: 0.375 becomes 37.5,
    // then 37, then 38, written "038". The name has 17 digits in all.
    const int aleatorio = int(std::floor(vb::Rnd() * 100.0)) + 1;
    return vb::Now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("%1").arg(aleatorio, 3, 10, QLatin1Char('0'));
}

// Built from date and size without reading the contents, so a changed package with the same size
// and the same modification second counts as the same one. A size of 1234 is written
// "000000001234".
QString clsInstalacionCIN::strHuella(const QString& p_strArchivo)
{
    const QFileInfo info(win::NativePath(vb::Trim(p_strArchivo)));
    if (!info.isFile())
        return QStringLiteral("20000101-000000-000000000000");
    return info.lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
           QStringLiteral("%1").arg(info.size(), 12, 10, QLatin1Char('0'));
}

QString clsInstalacionCIN::strGenerarRegistro(const QString& p_strAlias, const QString& p_strNombre,
                                              const QString& p_strSubRuta)
{
    // The blanks around "|" are for legibility; LeerIndiceCin trims them away.
    return p_strAlias + QStringLiteral(" | ") + p_strNombre + QStringLiteral(" | ") + p_strSubRuta;
}

// Works in steps that each stop at the first failure: compare fingerprints, unpack to a temporary
// folder, check the index, copy the files to a staging folder, swap folders, record the
// fingerprint. Up to the swap the installed folder is not touched.
bool clsInstalacionCIN::booInstalarPaquete_CIN(const QString& p_strArchivoCIN)
{
    const QString P = p_strArchivoCIN;
    bool fallo = false;
    // Both paths are declared outside the trapped block so that the clean-up after it can still
    // see them; an empty one means that its folder was not yet attempted.
    QString extraccion;
    QString preparacion;
    // An exception inside the block ends it and sets the flag, so the clean-up and the final
    // message below still run.
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booInstalarPaquete_CIN"), vb::vbInformation, false,
                                            [&](const std::exception&) { fallo = true; }),
             [&] {
                 const QString carpetaPaquete =
                     VUV_FIC::strComponerRuta(VUV_FIC::strExtraerRuta(P), VUV_FIC::strNombreSinExtension(P));
                 const QString registro = VUV_FIC::strCambiarExtension(P, QStringLiteral("ini"));
                 if (!VUV_FIC::booExisteFichero(P)) {
                     AvisoCin(vb::vbExclamation,
                              QStringLiteral("No se encontró el paquete de instalación: '") + P + QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 // Taken before unpacking and written only at the end, so what is recorded
                 // describes the package as it was when the work began.
                 const QString huella = strHuella(P);
                 if (VUV_FIC::booExisteFichero(registro) &&
                     VUV_FINI::strLeerValorINI(registro, QStringLiteral("CIN"), QStringLiteral("HASH"), QString()) ==
                         huella)
                     return;

                 extraccion = VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioTemporal(), strNombreUnico());
                 if (!VUV_FIC::booCrearRuta(extraccion)) {
                     AvisoCin(vb::vbExclamation,
                              QStringLiteral("No se puede crear la carpeta '") + extraccion + QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 clsCompresorZip zip;
                 if (!zip.booDescomprimir(P, extraccion)) {
                     AvisoCin(vb::vbCritical, QStringLiteral("No se pudo descomprimir el paquete de instalación '") +
                                                  P + QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 const QString indice = VUV_FIC::strComponerRuta(extraccion, kIndiceCin);
                 if (!VUV_FIC::booExisteFichero(indice)) {
                     AvisoCin(vb::vbExclamation, QStringLiteral("No se encuentra el archivo de índices '") + indice +
                                                     QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 QList<RegistroCin> registros;
                 // No message of its own here; the general one at the end is the only notice of a
                 // rejected index.
                 if (!LeerIndiceCin(indice, registros)) {
                     fallo = true;
                     return;
                 }

                 // The new folder is assembled beside the old one and takes its place only when whole.
                 const QString unico = strNombreUnico();
                 // Staging and set-aside folder share one unique suffix: for a package folder
                 // "demo" they are "demo_<suffix>" and "demo_<suffix>_anterior". Being neighbours
                 // of "demo", they can be swapped by renaming instead of copying.
                 preparacion = carpetaPaquete + QLatin1Char('_') + unico;
                 if (!VUV_FIC::booCrearRuta(preparacion)) {
                     AvisoCin(vb::vbCritical,
                              QStringLiteral("No se pudo crear la carpeta '") + preparacion + QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 for (const RegistroCin& r : registros) {
                     const QString destino = VUV_FIC::strComponerRuta(preparacion, r.subRuta);
                     if (!VUV_FIC::booCrearRuta(destino)) {
                         AvisoCin(vb::vbCritical,
                                  QStringLiteral("No se pudo crear la carpeta '") + destino + QStringLiteral("'."));
                         fallo = true;
                         return;
                     }
                     const QString origen = VUV_FIC::strComponerRuta(extraccion, r.alias);
                     const QFileInfo info(win::NativePath(origen));
                     // The alias must be a regular file that was really unpacked; a link is
                     // refused because copying it would take the contents of whatever it points
                     // to.
                     if (!info.isFile() || info.isSymLink() ||
                         !VUV_FIC::booCopiarFichero(origen, VUV_FIC::strComponerRuta(destino, r.nombre))) {
                         fallo = true;
                         return;
                     }
                     // Frees the space as the copying advances. An alias listed twice therefore
                     // fails on its second line, its source being gone.
                     VUV_FIC::booBorrarFichero(origen);
                 }
                 const QString anterior = carpetaPaquete + QLatin1Char('_') + unico + QStringLiteral("_anterior");
                 // On a first installation there is nothing to set aside, to restore or to delete
                 // later.
                 const bool habia = ExisteCarpetaCin(carpetaPaquete);
                 if (habia && !RenombrarCin(carpetaPaquete, anterior)) {
                     AvisoCin(vb::vbCritical, QStringLiteral("No se pudo eliminar la carpeta '") + carpetaPaquete +
                                                  QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 // Between the two renames no folder stands under the package name. If this one
                 // fails, the old folder is moved back before the message is shown.
                 if (!RenombrarCin(preparacion, carpetaPaquete)) {
                     if (habia)
                         RenombrarCin(anterior, carpetaPaquete);
                     AvisoCin(vb::vbCritical,
                              QStringLiteral("No se pudo crear la carpeta '") + carpetaPaquete + QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 // The staging folder now is the package folder, so the clean-up has nothing of
                 // that name to remove.
                 preparacion.clear();
                 // When the old package folder was a link, only the link is to go and not the tree
                 // it leads to, so it is deleted as a file.
                 const bool enlace = QFileInfo(win::NativePath(anterior)).isSymLink();
                 // The new folder is already in place here. If the old one cannot be removed, the
                 // call reports failure and leaves HASH unwritten, so the next call installs
                 // again.
                 if (habia && !(enlace ? VUV_FIC::booBorrarFichero(anterior) : VUV_FIC::booEliminarCarpeta(anterior, true))) {
                     AvisoCin(vb::vbCritical,
                              QStringLiteral("No se pudo eliminar la carpeta '") + anterior + QStringLiteral("'."));
                     fallo = true;
                     return;
                 }
                 // Must stay last: a fingerprint recorded earlier would make the next call take an
                 // incomplete installation for a finished one.
                 if (!VUV_FINI::GrabarValorINI(registro, QStringLiteral("CIN"), QStringLiteral("HASH"), huella))
                     fallo = true;
             });
    // The unpacked package and a staging folder left by a failure go, whatever happened.
    for (const QString& carpeta : {extraccion, preparacion})
        if (!carpeta.isEmpty() && ExisteCarpetaCin(carpeta))
            VUV_FIC::booEliminarCarpeta(carpeta, true);
    // Comes in addition to the specific message of the failed step, if it had one.
    if (fallo)
        AvisoCin(vb::vbCritical,
                 QStringLiteral("No se pudo instalar correctamente el paquete '") + P + QStringLiteral("'."));
    return !fallo;
}

// Lists the package folder, copies each file under a numbered alias into a temporary folder while
// writing the index there, and then compresses that folder's files into the package. The package
// folder itself is only read.
bool clsInstalacionCIN::booGenerarPaquete_CIN(const QString& p_strArchivoCIN)
{
    const QString P = p_strArchivoCIN;
    const QString desa = vb::Trim(qEnvironmentVariable("DEKOR_DESA"));
    if (desa.isEmpty() || !VUV_FIC::booExisteFichero(VUV_FIC::strComponerRuta(desa, QStringLiteral("DESA.INI"))))
        return false;
    bool fallo = false;
    QString construccion;
    vb::Trap(
        Componente(),
        vb::ErrorHandler(QStringLiteral("booGenerarPaquete_CIN"), vb::vbInformation, false,
                         [&](const std::exception&) { fallo = true; }),
        [&] {
            const QString carpetaPaquete =
                VUV_FIC::strComponerRuta(VUV_FIC::strExtraerRuta(P), VUV_FIC::strNombreSinExtension(P));
            // Declining counts as not built: the result is False, with no further message.
            if (!PreguntaCin(QStringLiteral("Se va a generar el paquete de instalación '") + P +
                             QStringLiteral("' de la carpeta '") + carpetaPaquete + QStringLiteral("'.") +
                             QStringLiteral("\r\n¿Desea continuar?"))) {
                fallo = true;
                return;
            }
            construccion = VUV_FIC::strComponerRuta(
                VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioTemporal(), QStringLiteral("BORRAME/RerOdare")),
                strNombreUnico());
            if (!VUV_FIC::booCrearRuta(construccion)) {
                AvisoCin(vb::vbCritical, QStringLiteral("No se pudo crear '") + construccion + QStringLiteral("'."));
                fallo = true;
                return;
            }
            auto lista = vb::Collection::New();
            if (!VUV_FIC::booObtenerListaArchivos(carpetaPaquete, QStringLiteral("*.*"), *lista, true, 0, true)) {
                AvisoCin(vb::vbCritical,
                         QStringLiteral("No se pudo recuperar la lista de archivos a comprimir de la carpeta '") +
                             carpetaPaquete + QStringLiteral("'."));
                fallo = true;
                return;
            }
            // List and base are brought to forward slashes, so that the prefix test and the cut by
            // length work whichever separator the paths use.
            const QString base = QString(carpetaPaquete).replace(QLatin1Char('\\'), QLatin1Char('/'));
            QList<RegistroCin> registros;
            QStringList origenes;
            // The collection counts from 1, so the position also serves as the alias number: the
            // seventh file becomes "A00007.DAT".
            for (int i = 1; i <= lista->Count(); ++i) {
                const QString fichero = lista->Item(i).toString();
                const QString carpeta = QString(VUV_FIC::strExtraerRuta(fichero)).replace(QLatin1Char('\\'), QLatin1Char('/'));
                // Case is ignored in the comparison; the cut below goes by length, so a difference
                // in case does no harm.
                if (!carpeta.startsWith(base, Qt::CaseInsensitive)) {
                    Componente().MsgBox(QStringLiteral("Error al recuperar archivo: ") + fichero +
                                            QStringLiteral(" (Ruta incorrecta)."),
                                        vb::vbCritical);
                    fallo = true;
                    return;
                }
                // With base "C:/x/demo" and folder "C:/x/demo/docs/", the cut leaves "/docs/" and
                // the two trims "docs". A file directly in the package folder ends with an empty
                // sub-path.
                QString subRuta = carpeta.mid(base.size());
                if (subRuta.startsWith(QLatin1Char('/')))
                    subRuta.remove(0, 1);
                if (subRuta.endsWith(QLatin1Char('/')))
                    subRuta.chop(1);
                registros << RegistroCin{QStringLiteral("A%1.DAT").arg(i, 5, 10, QLatin1Char('0')),
                                         VUV_FIC::strExtraerNombreFichero(fichero), vb::Trim(subRuta)};
                // Runs parallel to registros: the same position holds the source path and its
                // index entry, which the copying loop relies on.
                origenes << fichero;
            }
            const QString indice = VUV_FIC::strComponerRuta(construccion, kIndiceCin);
            QFile salida(win::NativePath(indice));
            // NewOnly refuses to write over an existing index; the error raised goes to the trap,
            // whose handler marks the failure.
            if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                vb::Raise(vb::errPathFileAccess);
            }
            for (qsizetype i = 0; i < registros.size(); ++i) {
                if (!VUV_FIC::booCopiarFichero(origenes[i], VUV_FIC::strComponerRuta(construccion, registros[i].alias))) {
                    fallo = true;
                    return;
                }
                const QByteArray linea =
                    vb::CodePage::ToWindows1252(strGenerarRegistro(registros[i].alias, registros[i].nombre,
                                                                   registros[i].subRuta) +
                                                QStringLiteral("\r\n"));
                // A short write means a truncated index line, so it ends the build.
                if (salida.write(linea) != linea.size())
                    vb::Raise(vb::errPathFileAccess);
            }
            // Writes are buffered, so a full disk may show only here. The index must be complete
            // and closed before it is added to the archive.
            if (!salida.flush())
                vb::Raise(vb::errPathFileAccess);
            salida.close();
            // Asked only once the copies and the index are ready, so a failure in those steps
            // leaves an existing package untouched.
            if (VUV_FIC::booExisteFichero(P)) {
                if (!PreguntaCin(QStringLiteral("Ya existe el archivo '") + P +
                                 QStringLiteral("', ¿Desea sobre-escribirlo?"))) {
                    fallo = true;
                    return;
                }
                if (!VUV_FIC::booBorrarFichero(P)) {
                    AvisoCin(vb::vbCritical, QStringLiteral("No se pudo eliminar '") + P + QStringLiteral("'."));
                    fallo = true;
                    return;
                }
            }
            clsCompresorZip zip;
            // Only the index and the aliases go in; real names and sub-paths travel solely as text
            // in the index.
            zip.AddFile(indice);
            for (const RegistroCin& r : registros)
                zip.AddFile(VUV_FIC::strComponerRuta(construccion, r.alias));
            if (!zip.booComprimir(P)) {
                AvisoCin(vb::vbCritical,
                         QStringLiteral("Error al obtener el archivo comprimido '") + P + QStringLiteral("'."));
                fallo = true;
            }
        });
    // Runs after success, refusal and failure alike, since the aliased copies are of no use once
    // the archive is written.
    if (!construccion.isEmpty() && ExisteCarpetaCin(construccion))
        VUV_FIC::booEliminarCarpeta(construccion, true);
    return !fallo;
}

// The choice rests on the file's existence alone, and the result is dropped: a failed installation
// has shown its message by then, while building without the makers' setup stays silent.
void clsInstalacionCIN::GestionarArchivoCIN(const QString& p_strArchivoCIN)
{
    if (VUV_FIC::booExisteFichero(p_strArchivoCIN))
        booInstalarPaquete_CIN(p_strArchivoCIN);
    else
        booGenerarPaquete_CIN(p_strArchivoCIN);
}

} // namespace DKLIB_VAZO

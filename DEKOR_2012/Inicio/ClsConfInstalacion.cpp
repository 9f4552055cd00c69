/*
 * Gets the user database ready: creates it from the empty template, asks on a first run whether to
 * work locally or in a network folder, and rebuilds it when the template carries a higher version.
 * booCompletarInstalacion runs the steps in that order and stops at the first failure. The answers
 * are kept in the INI file, from which strCarpetaTrabajo later works out where the database is.
 * New files are written in a staging folder and take their final name at the end. The caller must
 * first fill colArchivosRed, strBDVacia and clsConverBD.
 */
#include "Inicio/ClsConfInstalacion.h"

#include "Comun/VUV_BAS.h"
#include "Comun/VUV_COL.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_GCS/ClsConversionBD.h"
#include "Comun/clsFicTemporal.h"
#include "Inicio/F_RED.h"
#include "Inicio/F_RUTA_BD.h"
#include "Inicio/clsGestorRed.h"
#include "dao/DBEngine.h"
#include "dao/JetErrors.h"
#include "forms/Application.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace DEKOR_2012_Inicio {

namespace {

const QString kSeccionInstalacion = QStringLiteral("Instalacion");
// The database must be registered in colArchivosRed under this key: without it booCrearBDEscritura
// does nothing and booActualizarVersion fails.
const QString kClaveBDEscritura = QStringLiteral("BD_ESCRITURA");
const QString kTituloInstalacion = QStringLiteral("TZK");
// The network file of the work folder, which every running copy keeps open.
const QString kFicheroRed = QStringLiteral("ROVUZU12.MDB");
const QString kCarpetaSeguridad = QStringLiteral("_bak");
// Highest number tried for a safety copy, so the names run from 1 to 32767 and a folder with all
// of them taken stops the upgrade.
constexpr int kMaximoCopiasSeguridad = 32767;

const vb::Componente& ComponenteInstalacion()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DEKOR_2012"));
    return c;
}

void AvisoInstalacion(const QString& texto, int icono, const QString& titulo = kTituloInstalacion)
{
    vb::MsgBox(texto, icono, titulo);
}

// Called inside a vb::Trap, so a converter that was not set ends as a false result of the trapped
// method instead of a null pointer access.
[[noreturn]] void SinConversor()
{
    vb::Raise(vb::errObjectNotSet);
}

QString CarpetaDe(const QString& fichero)
{
    return QFileInfo(win::NativePath(fichero)).absolutePath();
}

QString TextoErrno(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A private staging folder beside `destino` (win::StagingFolder), where the new file is written by
// path with whatever the database engine keeps beside it; false after a box.
bool Preparar(win::StagingFolder& preparado, const QString& destino, const QString& titulo)
{
    if (preparado.Create(win::NativePath(destino)))
        return true;
    AvisoInstalacion(QStringLiteral("No se puede crear un archivo temporal en la carpeta '") + CarpetaDe(destino) +
                         QStringLiteral("'."),
                     vb::vbExclamation, titulo);
    return false;
}

// Puts the file written in the staging folder in place of `destino` by one rename, on disk before it
// takes the name; the new file keeps the permissions of the one it replaces, so that a shared
// database stays shared.
bool PonerEnLugar(win::StagingFolder& preparado, const QString& destino, const QString& titulo)
{
    preparado.KeepTargetPermissions();
    const QString temporal = preparado.Path();
    if (preparado.Commit())
        return true;
    // Read straight after the failed Commit, because building the message could overwrite errno.
    const int error = errno;
    AvisoInstalacion(QStringLiteral("Origen: ") + temporal + QStringLiteral("\r\nDestino: ") + destino +
                         QStringLiteral("\r\nError: ") + TextoErrno(error),
                     vb::vbCritical, titulo);
    return false;
}

} // namespace

// An empty folder stands for the program's own; another one can be given to work on a different
// installation.
ClsConfInstalacion::ClsConfInstalacion(const QString& programFolder)
    : m_strPrograma(programFolder.isEmpty() ? win::ProgramFolder() : programFolder)
{
}

// Becomes false once booInstalarArchivosRed meets a file that is already in the network folder,
// which means another workstation installed there earlier.
bool ClsConfInstalacion::booPrimerPuesto() const
{
    return m_booPrimerPuesto;
}

// A missing value reads as "S", so an INI file without the entry counts as a first run.
bool ClsConfInstalacion::booPrimeraVez() const
{
    return vb::UCase(VUV_FINI::strLeerValorINI(StrFicheroINI, kSeccionInstalacion, QStringLiteral("PrimeraVez"),
                                               QStringLiteral("S"))) == QLatin1String("S");
}

// A missing value reads as LOCAL. strCarpetaTrabajo compares with LOCAL alone, so any other text
// is taken as a network installation.
QString ClsConfInstalacion::strTipoInstalacion() const
{
    return vb::UCase(VUV_FINI::strLeerValorINI(StrFicheroINI, kSeccionInstalacion, QStringLiteral("TipoInstalacion"),
                                               QStringLiteral("LOCAL")));
}

// Falls back to the program folder in two cases: a local installation, and a network one whose
// CarpetaRed is empty.
QString ClsConfInstalacion::strCarpetaTrabajo() const
{
    if (strTipoInstalacion() == QLatin1String("LOCAL"))
        return m_strPrograma;
    // Paths keep their case here: the folder is used as it was accepted.
    const QString carpeta =
        VUV_FINI::strLeerValorINI(StrFicheroINI, kSeccionInstalacion, QStringLiteral("CarpetaRed"), m_strPrograma);
    return carpeta.isEmpty() ? m_strPrograma : carpeta;
}

QString ClsConfInstalacion::strIdioma() const
{
    return vb::UCase(VUV_FINI::strLeerValorINI(StrFicheroINI, QStringLiteral("Opciones"), QStringLiteral("Idioma"),
                                               QStringLiteral("C")));
}

// A key of blanks counts as none. The entries are full paths: booInstalarArchivosRed copies from
// them, and their file names alone identify them in the network folder.
void ClsConfInstalacion::AgregarArchivosRed(const QString& p_strArchivo, const QString& p_strkey)
{
    vb::Trap(ComponenteInstalacion(), QStringLiteral("Agregar Archivo Red"), [&] {
        if (p_strArchivo.isEmpty())
            return;
        if (!vb::Trim(p_strkey).isEmpty())
            colArchivosRed.Add(p_strArchivo, p_strkey);
        else
            colArchivosRed.Add(p_strArchivo);
    });
}

// The table name reaches the converter trimmed and in upper case, so " personas " is registered as
// PERSONAS.
bool ClsConfInstalacion::booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos)
{
    return vb::Trap(ComponenteInstalacion(), QStringLiteral("booAgregarTabla"), false, [&] {
        if (!clsConverBD)
            SinConversor();
        return clsConverBD->booAgregarTabla(vb::UCase(vb::Trim(p_strTabla)), p_booTraspasarDatos);
    });
}

bool ClsConfInstalacion::booCompletarInstalacion()
{
    bool correcto = vb::Trap(ComponenteInstalacion(), QStringLiteral("Completar Instalacion"), false, [&] {
        if (!booCrearBDEscritura())
            return false;
        // The questions are asked on a first run only; on later ones this step counts as done.
        return !booPrimeraVez() || booPreguntarInstalacion();
    });
    // Has to follow the questions: the folder in which the version is checked comes from the
    // answers they store.
    if (correcto && !booActualizarVersion())
        correcto = false;
    return correcto;
}

// The outer loop asks for local or network, the inner one for the folder. Giving up the folder, or
// a failed copy, goes back to the first question, so the loop ends only with a local choice or a
// network folder that holds the files.
bool ClsConfInstalacion::booPreguntarInstalacion()
{
    bool booRed = false;
    QString carpeta;
    for (;;) {
        {
            F_RED red;
            red.Show(forms::vbModal);
            booRed = red.booRed;
        }
        if (!booRed)
            break;
        carpeta.clear();
        for (;;) {
            F_RUTA_BD ruta;
            ruta.Show(forms::vbModal);
            if (!ruta.booAceptado)
                break;
            const int presentes = intArchivosEnCarpeta(ruta.strRuta);
            // None present means a new network installation, all present means joining an existing
            // one. With 3 registered files, a folder holding 0 or 3 is accepted and one holding 1
            // or 2 is refused.
            if (presentes == 0 || presentes == colArchivosRed.Count()) {
                carpeta = ruta.strRuta;
                break;
            }
            AvisoInstalacion(QStringLiteral("La ruta indicada: ") + ruta.strRuta + QStringLiteral(" no es válida."),
                             vb::vbExclamation);
        }
        if (carpeta.isEmpty())
            continue;
        if (booInstalarArchivosRed(carpeta))
            break;
    }
    // Written only after the files are in place, so an abandoned or failed network attempt does
    // not change the stored type. A local choice also blanks the folder of an earlier network one.
    VUV_FINI::GrabarValorINI(StrFicheroINI, kSeccionInstalacion, QStringLiteral("TipoInstalacion"),
                             booRed ? QStringLiteral("RED") : QStringLiteral("LOCAL"));
    VUV_FINI::GrabarValorINI(StrFicheroINI, kSeccionInstalacion, QStringLiteral("CarpetaRed"),
                             booRed ? carpeta : QString());
    return true;
}

// Compares by file name only, not by content. The collection counts from 1.
int ClsConfInstalacion::intArchivosEnCarpeta(const QString& p_strRuta) const
{
    int presentes = 0;
    for (int i = 1; i <= colArchivosRed.Count(); ++i) {
        const QString nombre = VUV_FIC::strExtraerNombreFichero(colArchivosRed.ItemText(i));
        if (VUV_FIC::booExisteFichero(VUV_FIC::strComponerRuta(p_strRuta, nombre)))
            ++presentes;
    }
    return presentes;
}

bool ClsConfInstalacion::booInstalarArchivosRed(const QString& p_strRuta)
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    QStringList copiados;
    const bool correcto = vb::Trap(ComponenteInstalacion(), QStringLiteral("Instalar Archivos de Red"), false, [&] {
        for (int i = 1; i <= colArchivosRed.Count(); ++i) {
            const QString origen = colArchivosRed.ItemText(i);
            const QString destino = VUV_FIC::strComponerRuta(p_strRuta, VUV_FIC::strExtraerNombreFichero(origen));
            if (VUV_FIC::booExisteFichero(destino)) {
                // The existing file is kept as it is: it may already hold the data of other
                // workstations.
                m_booPrimerPuesto = false;
                continue;
            }
            if (!booCopiarArchivoRed(origen, destino))
                return false;
            // Noted only after a complete copy, so the clean-up below never deletes a file that
            // was there before.
            copiados << destino;
        }
        return true;
    });
    // A folder left with some of the files would be refused from then on: what this attempt
    // copied goes again.
    if (!correcto) {
        for (const QString& fichero : copiados)
            VUV_FIC::booBorrarFichero(fichero);
    }
    // Outside the trap, so the pointer returns to normal after an error too.
    forms::Screen::SetMousePointer(forms::vbDefault);
    return correcto;
}

// The one success leaves from inside; each failure sets the error text and falls through to the
// single message at the end.
bool ClsConfInstalacion::booCopiarArchivoRed(const QString& p_strOrigen, const QString& p_strDestino)
{
    // Copied whole under a temporary name of the network folder, then given its name on disk, never
    // over a file another workstation put there meanwhile.
    QString error;
    const QString carpeta = CarpetaDe(p_strDestino);
    win::StagingFolder preparado;
    if (!QFileInfo(carpeta).isDir() || !preparado.Create(win::NativePath(p_strDestino))) {
        error = QStringLiteral("No se puede crear un archivo temporal en la carpeta '") + carpeta + QStringLiteral("'.");
    } else {
        std::error_code copia;
        // With the error_code argument a failed copy is reported in copia instead of thrown, so
        // the message can name both files.
        std::filesystem::copy_file(win::NativePath(p_strOrigen).toStdString(), preparado.Path().toStdString(),
                                   std::filesystem::copy_options::overwrite_existing, copia);
        if (copia) {
            error = QString::fromStdString(copia.message());
        } else {
            // The copy keeps the original's permissions, not the private ones of a temporary file.
            preparado.SetFinalPermissions(QFile::permissions(win::NativePath(p_strOrigen)));
            // If another workstation has created the file in the meantime this fails, the files of
            // this attempt are removed and the user is asked again.
            if (preparado.CommitAsNew())
                return true;
            error = TextoErrno(errno);
        }
    }
    AvisoInstalacion(error + QStringLiteral("\r\nOrigen: ") + p_strOrigen + QStringLiteral("\r\nDestino: ") +
                         p_strDestino,
                     vb::vbCritical, QStringLiteral("Copiar Archivo de Red"));
    return false;
}

// True also means there was nothing to do: no registered database, no template name, a database
// already there or no template file. False is kept for a creation that was tried and failed.
bool ClsConfInstalacion::booCrearBDEscritura()
{
    if (!VUV_COL::booExisteClave(kClaveBDEscritura, colArchivosRed) || vb::Trim(strBDVacia).isEmpty())
        return true;
    // This is the registered path, not the work folder: on a first network installation the file
    // made here is the source that booInstalarArchivosRed then copies.
    const QString bd = colArchivosRed.ItemText(kClaveBDEscritura);
    const QString plantilla = VUV_FIC::strComponerRuta(m_strPrograma, strBDVacia);
    // Without a template the version check reports what is missing.
    if (VUV_FIC::booExisteFichero(bd) || !VUV_FIC::booExisteFichero(plantilla))
        return true;
    const QString titulo = QStringLiteral("Completar Instalacion");
    win::StagingFolder preparado;
    if (!Preparar(preparado, bd, titulo))
        return false;
    if (!VUV_FIC::booCopiarFichero(plantilla, preparado.Path()))
        return false;
    // The template may be installed read-only, but the database has to be writable: permissions
    // r--r--r-- on the template become rw-r--r-- on the new file.
    preparado.SetFinalPermissions(QFile::permissions(win::NativePath(plantilla)) | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOwner);
    return PonerEnLugar(preparado, bd, titulo);
}

// Checks the version and, if the database is behind, rebuilds it. The flag fallo records failures
// already shown to the user, while atrapado covers errors caught by the trap; both must be clear
// for a true result.
bool ClsConfInstalacion::booActualizarVersion()
{
    bool fallo = false;
    const bool atrapado = vb::Trap(ComponenteInstalacion(), QStringLiteral("booActualizarVersion"), [&] {
        if (vb::Trim(strBDVacia).isEmpty()) {
            AvisoInstalacion(QStringLiteral("Falta el Nombre de la BD Vacia"), vb::vbExclamation);
            // Does not leave yet, so that a missing database entry is reported in the same run.
            fallo = true;
        }
        QString plantilla;
        QString bd;
        if (VUV_COL::booExisteClave(kClaveBDEscritura, colArchivosRed)) {
            plantilla = VUV_FIC::strComponerRuta(m_strPrograma, strBDVacia);
            // Takes only the file name from the registered path and looks for it in the work
            // folder: C:\APP\DATOS.MDB with the network folder Z:\RED gives Z:\RED\DATOS.MDB.
            bd = VUV_FIC::strComponerRuta(strCarpetaTrabajo(),
                                          VUV_FIC::strExtraerNombreFichero(colArchivosRed.ItemText(kClaveBDEscritura)));
        } else {
            AvisoInstalacion(QStringLiteral("Falta el Nombre de la BD Escritura "), vb::vbExclamation);
            fallo = true;
        }
        if (fallo)
            return;
        // Done before this run creates a staging folder of its own, so what is removed comes from
        // earlier runs.
        BorrarTemporalesAbandonados();
        bool actualizar = false;
        if (!booComprobarVersion(actualizar, bd)) {
            fallo = true;
            return;
        }
        if (!actualizar)
            return;

        // With network management on, the network file is held exclusively while the database is
        // rebuilt: no other copy is running on it, and none can start until it is done.
        dao::DBEngine motor;
        // Stays empty when network management is off, hence the test before closing it.
        dao::DatabasePtr red;
        if (clsGestorRed(m_strPrograma).booGestionRed()) {
            try {
                red = motor.OpenDatabase(VUV_FIC::strComponerRuta(strCarpetaTrabajo(), kFicheroRed), true, false);
            } catch (const vb::RuntimeError& e) {
                // Only a file in use gets this message; any other error goes on to the trap.
                if (e.Number() != dao::errInUse)
                    throw;
                vb::MsgBox(QStringLiteral("El programa está bloqueado por otro usuario."), vb::vbExclamation,
                           QStringLiteral("Ostelmark"));
                fallo = true;
                return;
            }
            // Another workstation may have upgraded the database before the hold was taken.
            if (!booComprobarVersion(actualizar, bd))
                fallo = true;
        }
        // The repeated check resets actualizar, so a database that another workstation has just
        // upgraded is left alone and the result is still a success.
        if (!fallo && actualizar && !booReconstruirBD(plantilla, bd))
            fallo = true;
        // Reached after a rebuild that reports failure too, so the other workstations are not kept
        // out.
        if (red)
            red->Close();
    });
    return atrapado && !fallo;
}

// Gives no result: leftovers that cannot be removed now do not stop the start.
void ClsConfInstalacion::BorrarTemporalesAbandonados()
{
    const QString carpeta = strCarpetaTrabajo();
    // With them the staging folders of ours that cut-short runs left there and in the safety copies
    // folder.
    const auto borrar = [&] {
        Comun::clsFicTemporal().intBorrarAbandonados(carpeta);
        win::RemoveLeftovers(carpeta);
        win::RemoveLeftovers(carpeta + QLatin1Char('/') + kCarpetaSeguridad);
    };
    // Without network management no hold is attempted, and the clean-up runs at once.
    if (!clsGestorRed(m_strPrograma).booGestionRed()) {
        borrar();
        return;
    }
    // Only while no other copy runs on the work folder: an upgrade running elsewhere keeps its own.
    // A network file that cannot be held now just leaves them for a later start.
    dao::DBEngine motor;
    dao::DatabasePtr red;
    try {
        red = motor.OpenDatabase(VUV_FIC::strComponerRuta(carpeta, kFicheroRed), true, false);
    } catch (const vb::RuntimeError&) {
        return;
    }
    borrar();
    red->Close();
}

// Builds the upgraded database beside the old one and swaps them at the end. Until the last step
// the old database keeps its place, so a failure in an earlier one leaves the user with the data
// as they were.
bool ClsConfInstalacion::booReconstruirBD(const QString& p_strPlantilla, const QString& p_strBDEscritura)
{
    if (!clsConverBD)
        SinConversor();
    const QString titulo = QStringLiteral("booActualizarVersion");
    // In the work folder, so that the final rename stays within one file system; the staging folder
    // goes on a failure with the journal the engine kept beside the new database.
    win::StagingFolder preparado;
    if (!Preparar(preparado, p_strBDEscritura, titulo))
        return false;
    const QString temporal = preparado.Path();
    // The order matters and each step runs only if the one before succeeded: the empty template is
    // copied, the user's data are transferred into it, the old database gets its safety copy, and
    // only then is it replaced.
    return VUV_FIC::booCopiarFichero(p_strPlantilla, temporal) &&
           clsConverBD->booTranspasarDatos(p_strBDEscritura, temporal) && booCopiaSeguridad(p_strBDEscritura) &&
           PonerEnLugar(preparado, p_strBDEscritura, titulo);
}

// Takes the first free number. With DATOS1.BAK and DATOS2.BAK in the folder, DATOS.MDB is saved as
// DATOS3.BAK; earlier copies are not overwritten.
bool ClsConfInstalacion::booCopiaSeguridad(const QString& p_strBDEscritura)
{
    const QString titulo = QStringLiteral("booActualizarVersion");
    const QFileInfo bd(win::NativePath(p_strBDEscritura));
    const QString carpeta = bd.absolutePath() + QLatin1Char('/') + kCarpetaSeguridad;
    if (!QDir().mkpath(carpeta)) {
        AvisoInstalacion(QStringLiteral("No se ha podido crear la carpeta ") + carpeta, vb::vbCritical, titulo);
        return false;
    }
    const QString base = carpeta + QLatin1Char('/') + bd.completeBaseName();
    for (int n = 1; n <= kMaximoCopiasSeguridad; ++n) {
        const QString copia = base + QString::number(n) + QStringLiteral(".BAK");
        const QFileInfo info(copia);
        // exists() follows links and answers false for one whose target is gone, so links are
        // tested apart to count such a name as taken.
        if (info.exists() || info.isSymLink())
            continue;
        // Written whole in a private staging folder, with the database's permissions, and given its
        // name only then, never over a copy that took it meanwhile.
        QFile origen(bd.absoluteFilePath());
        win::StagingFolder preparado;
        QString error;
        if (!preparado.Create(copia)) {
            error = TextoErrno(errno);
        } else if (!origen.copy(preparado.Path())) {
            error = origen.errorString();
        } else {
            preparado.SetFinalPermissions(origen.permissions());
            if (preparado.CommitAsNew())
                return true;
            error = TextoErrno(errno);
        }
        AvisoInstalacion(error + QStringLiteral("\r\nOrigen: ") + p_strBDEscritura + QStringLiteral("\r\nDestino: ") +
                             copia,
                         vb::vbCritical, titulo);
        // Only a taken name moves on to the next number. A failed copy stops here, and with it the
        // rebuild, since the database must not be replaced without a safety copy.
        return false;
    }
    AvisoInstalacion(QStringLiteral("No queda ningún nombre libre para la copia de seguridad en la carpeta ") + carpeta,
                     vb::vbInformation, titulo);
    return false;
}

// Compares the user's database with the template. If the template has version 12, a database with
// 11 sets p_booActualizar, one with 12 needs nothing, and one with 13 is refused because the
// program is older than its data. The return value tells whether the check succeeded, not whether
// an upgrade is due.
bool ClsConfInstalacion::booComprobarVersion(bool& p_booActualizar, const QString& p_strBDEscritura)
{
    // Cleared first because booActualizarVersion calls this twice with the same variable.
    p_booActualizar = false;
    bool fallo = false;
    const bool atrapado = vb::Trap(ComponenteInstalacion(), QStringLiteral("booComprobarVersion"), [&] {
        if (!booAsignarValoresBD(strBDVacia))
            fallo = true;
        // Zero is also what remains when the template could not be read, so that case brings this
        // message too.
        if (lngVersionBD == 0) {
            AvisoInstalacion(QStringLiteral("La versión de base de datos de escritura no es valida : ") +
                                 QString::number(lngVersionBD),
                             vb::vbExclamation);
            fallo = true;
        }
        if (fallo)
            return;
        if (!clsConverBD)
            SinConversor();
        // An error raised here leaves p_booActualizar false and returns false, so no rebuild
        // starts on a version that could not be read.
        const int32_t versionUsuario = clsConverBD->lngVersionBD(p_strBDEscritura);
        if (versionUsuario > lngVersionBD) {
            vb::MsgBox(QStringLiteral("Está trabajando con una versión de programa inferior, debe instalarse la "
                                      "versión superior"),
                       vb::vbExclamation, kTituloInstalacion);
            fallo = true;
        } else if (versionUsuario < lngVersionBD) {
            p_booActualizar = true;
        }
    });
    return atrapado && !fallo;
}

// Reads the version of the template in the program folder into lngVersionBD and keeps the name in
// strBDVacia.
bool ClsConfInstalacion::booAsignarValoresBD(const QString& p_strBD)
{
    // Cleared before reading, so a failure cannot leave the version of an earlier call behind.
    lngVersionBD = 0;
    strBDVacia = p_strBD;
    bool fallo = false;
    const bool atrapado = vb::Trap(ComponenteInstalacion(), QStringLiteral("booAsignarValoresBD"), [&] {
        dao::DBEngine motor;
        // Opened shared and read-only, as the template is only consulted.
        dao::DatabasePtr bd = motor.OpenDatabase(VUV_FIC::strComponerRuta(m_strPrograma, p_strBD), false, true);
        const vb::CollectionPtr filas =
            VUV_BAS::colConsultaDAO(bd, QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"));
        // MAX without grouping gives exactly one row, so any other count is treated as a failed
        // read.
        if (filas && filas->Count() == 1)
            lngVersionBD = vb::CLng(vb::Val(filas->ItemCollection(1)->ItemText(1)));
        else
            fallo = true;
        bd->Close();
    });
    return atrapado && !fallo;
}

} // namespace DEKOR_2012_Inicio

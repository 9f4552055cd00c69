/*
 * Carries rows from one database into another, copying the whole file when both hold the same
 * version and going table by table when they differ. Callers first register tables, which fills
 * colTablas; the transfer then reads both versions, offers the work to a plugged-in converter if
 * one is set, and otherwise empties and refills the flagged tables in a staged copy of the
 * destination. Both built-in routes end in booPonerEnLugar, which renames the finished file over
 * the destination. A vb::RuntimeError raised on the way ends as a message box and a False result.
 */
#include "DKLIB_GCS/ClsConversionBD.h"
#include "DKLIB_GCS/Componente.h"

#include "Comun/VUV_FIC.h"
#include "dao/Constants.h"
#include "dao/DBEngine.h"
#include "dao/JetErrors.h"
#include "dao/Recordset.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace DKLIB_GCS {

namespace {

void MostrarError(const vb::RuntimeError& e, const QString& titulo)
{
    Componente().MsgBox(e.Description(), vb::vbCritical, titulo);
}

// Registration and lookup both pass through here, so a table added as " Clientes " is found again
// as "CLIENTES".
QString NormalizarTabla(const QString& tabla)
{
    return vb::Trim(tabla).toUpper();
}

} // namespace

bool ClsConversionBD::booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos)
{
    const QString tabla = NormalizarTabla(p_strTabla);
    // Cleared before the Add, so even a refused duplicate turns the table check back on; a caller
    // who wants the check skipped has to set the flag after its last registration.
    booTransferirTodas = false;
    try {
        // The flag is the item and the name is the key. A key already present makes Add throw, and
        // that is how a repeated table is noticed.
        colTablas.Add(p_booTraspasarDatos, tabla);
        return true;
    } catch (const vb::RuntimeError& e) {
        MostrarError(e, QStringLiteral("booAgregarTabla"));
        Componente().MsgBox(QStringLiteral("Nombre de Tabla repetido '") + tabla + QStringLiteral("'."), vb::vbOKOnly);
        return false;
    }
}

int32_t ClsConversionBD::lngVersionBD(const QString& p_strBD)
{
    int32_t version = 0;
    // A result of 0 may be a stored 0 or a failed read. booLeerVersion keeps the two apart through
    // its return value, which is why the transfer calls it directly.
    return booLeerVersion(p_strBD, version) ? version : 0;
}

bool ClsConversionBD::booLeerVersion(const QString& p_strBD, int32_t& p_lngVersion)
{
    const QString titulo = QStringLiteral("Nueva Versión");
    p_lngVersion = 0;
    if (!VUV_FIC::booExisteFichero(p_strBD)) {
        Componente().MsgBox(QStringLiteral("No se encuentra la base de datos cuya versión desea consultar.\r\n\r\n"
                                           "Base de datos: ") +
                                p_strBD,
                            vb::vbExclamation, titulo);
        return false;
    }
    try {
        dao::DBEngine motor;
        // Opened shared and read-only, as nothing is written while asking for the version.
        dao::DatabasePtr bd = motor.OpenDatabase(p_strBD, false, true);
        dao::RecordsetPtr rs = bd->OpenRecordset(QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"),
                                                 dao::dbOpenForwardOnly, dao::dbReadOnly);
        // MAX over an empty table still yields one row, holding Null, so an empty T_VERSION and a
        // recordset without rows both reach CLng as Null.
        const QVariant valor = rs->Eof() ? vb::Null() : rs->Value(0);
        rs->Close();
        bd->Close();
        // Assigned last, with recordset and database already closed: an error in any earlier step
        // leaves the 0 set at the top.
        p_lngVersion = vb::CLng(valor);
        return true;
    } catch (const vb::RuntimeError& e) {
        MostrarError(e, titulo);
        return false;
    }
}

// Two flags steer the steps: booError stops whatever follows, booHecho tells that the data is
// already in place. There is no early return, so the removal of the intermediate database at the
// end is reached after success and after a caught error alike.
bool ClsConversionBD::booTranspasarDatos(const QString& p_strBD_Origen, const QString& p_strBD_Destino)
{
    const QString titulo = QStringLiteral("Transpasar Datos");
    bool booError = false;
    bool booHecho = false;
    // Local copies, because the converter takes both paths by reference and may redirect the later
    // steps.
    QString origen = p_strBD_Origen;
    QString destino = p_strBD_Destino;
    QString strBD_Intermedia;

    if (vb::Trim(origen).isEmpty()) {
        Componente().MsgBox(QStringLiteral("Debe establecer el parametro 'strBD_Origen'."), vb::vbExclamation,
                            QString());
        booError = true;
    }
    if (vb::Trim(destino).isEmpty()) {
        Componente().MsgBox(QStringLiteral("Debe establecer el parametro 'strBD_Destino'."), vb::vbExclamation,
                            QString());
        booError = true;
    }
    try {
        int32_t versionOrigen = 0;
        int32_t versionDestino = 0;
        // A file whose version cannot be read is no database of the family: it is never taken for
        // one of the same version, nor copied over the destination.
        if (!booError) {
            // Both files are read before either result is judged, so when neither can be read the
            // user hears about both at once.
            const bool origenLeido = booLeerVersion(origen, versionOrigen);
            const bool destinoLeido = booLeerVersion(destino, versionDestino);
            if (!origenLeido || !destinoLeido)
                booError = true;
        }
        if (!booError) {
            // With versions 7 and 7 the origin file replaces the destination whole, and neither
            // the registered tables nor booTransferirTodas play a part. With 7 and 8 the work goes
            // on to the converter or the table copy.
            if (versionOrigen == versionDestino) {
                if (!booSustituirFichero(origen, destino))
                    booError = true;
                booHecho = true;
            }
        }
        // Reached only when the versions differ. The converter can set booError by reference,
        // which stops the steps below whatever it returns.
        if (!booError && !booHecho && objConversorPersonalizado) {
            if (objConversorPersonalizado->booTraspasarDatos(*this, origen, destino, strBD_Intermedia, booError)) {
                if (strBD_Intermedia.isEmpty())
                    booHecho = true;
                else
                    origen = strBD_Intermedia;
            }
        }
        if (!booError && !booHecho) {
            if (!booComprobarTablas(destino))
                booError = true;
            // The copy the rows go into is written by the database engine, with its journal, in a
            // private staging folder beside the destination, which goes with them on a failure.
            win::StagingFolder preparado;
            // The staged file begins as a full copy of the destination, so tables registered
            // without data keep the rows they have there. The folder has to be created first,
            // since Path() names the file inside it.
            if (!booError && (!booPreparar(preparado, destino) ||
                              !VUV_FIC::booCopiarFichero(destino, preparado.Path())))
                booError = true;
            if (!booError && !booCopiarRegistrosTablas(origen, preparado.Path()))
                booError = true;
            if (!booError && !booPonerEnLugar(preparado, destino))
                booError = true;
        }
    } catch (const vb::RuntimeError& e) {
        MostrarError(e, titulo);
        booError = true;
    }
    // Placed after the try block, once the rows have been read, so the intermediate database is
    // removed even when the copy failed or the converter returned False after naming it.
    if (!strBD_Intermedia.isEmpty())
        VUV_FIC::booBorrarFichero(strBD_Intermedia);
    return !booError;
}

bool ClsConversionBD::booPreparar(win::StagingFolder& preparado, const QString& destino)
{
    if (preparado.Create(win::NativePath(destino)))
        return true;
    Componente().MsgBox(QStringLiteral("No se puede crear un archivo temporal en la carpeta '") +
                            QFileInfo(win::NativePath(destino)).absolutePath() + QStringLiteral("'."),
                        vb::vbExclamation, QStringLiteral("Transpasar Datos"));
    return false;
}

bool ClsConversionBD::booSustituirFichero(const QString& origen, const QString& destino)
{
    win::StagingFolder preparado;
    // Each step runs only if the one before it succeeded, so the destination's name is not taken
    // until the complete copy stands beside it.
    return booPreparar(preparado, destino) && VUV_FIC::booCopiarFichero(origen, preparado.Path()) &&
           booPonerEnLugar(preparado, destino);
}

bool ClsConversionBD::booPonerEnLugar(win::StagingFolder& preparado, const QString& destino)
{
    // The new file keeps the permissions of the one it replaces.
    preparado.KeepTargetPermissions();
    // On disk before it takes the destination's name, its folder synced after.
    const QString temporal = preparado.Path();
    if (preparado.Commit())
        return true;
    // Read before anything else is called, since building the message could overwrite errno.
    const int error = errno;
    Componente().MsgBox(QStringLiteral("Origen: ") + temporal + QStringLiteral("\r\nDestino: ") + destino +
                            QStringLiteral("\r\nError: ") + QString::fromLocal8Bit(std::strerror(error)),
                        vb::vbCritical, QStringLiteral("Transpasar Datos"));
    return false;
}

// Compares the two sets in both directions: the loop finds a destination table nobody registered,
// the count finds a registered one the destination lacks. With A, B and C registered and only A
// and B present, the loop passes with numero at 2, and 2 against 3 fails. When booTransferirTodas
// is set the file is only opened and closed, so one that cannot be opened still fails.
bool ClsConversionBD::booComprobarTablas(const QString& strBD_Destino)
{
    if (!VUV_FIC::booExisteFichero(strBD_Destino)) {
        Componente().MsgBox(QStringLiteral("No se encuentra el archivo '") + strBD_Destino + QStringLiteral("'."),
                            vb::vbExclamation);
        return false;
    }
    try {
        dao::DBEngine motor;
        dao::DatabasePtr bd = motor.OpenDatabase(strBD_Destino);
        bool correcto = true;
        int numero = 0;
        if (!booTransferirTodas) {
            for (const dao::TableDef& tabla : bd->TableDefs()) {
                const QString nombre = NormalizarTabla(tabla.Name);
                // The engine's own system tables, such as MSysObjects, are neither looked up nor
                // counted. The name is already upper-cased, so this prefix matches them however
                // they are written.
                if (nombre.startsWith(QLatin1String("MSYS")))
                    continue;
                ++numero;
                if (!booTablaRegistrada(nombre)) {
                    Componente().MsgBox(QStringLiteral("No se encuentra la tabla '") + nombre + QStringLiteral("'."),
                                        vb::vbExclamation);
                    correcto = false;
                    break;
                }
            }
        }
        bd->Close();
        // After an unregistered table the loop stopped early and numero is only partial; testing
        // correcto avoids a second, misleading box.
        if (!booTransferirTodas && correcto && numero != colTablas.Count()) {
            Componente().MsgBox(QStringLiteral("El número de tablas de la BD ") + QString::number(numero) +
                                    QStringLiteral(" es diferente al de tablas consignadas ") +
                                    QString::number(colTablas.Count()) + QStringLiteral("."),
                                vb::vbInformation);
            correcto = false;
        }
        return correcto;
    } catch (const vb::RuntimeError& e) {
        MostrarError(e, QStringLiteral("booComprobarTablas"));
        return false;
    }
}

// Works in two passes over colTablas, whose positions start at 1: flagged tables are emptied
// through a connection to the destination, which is closed, and are then refilled through a
// connection to the origin.
bool ClsConversionBD::booCopiarRegistrosTablas(const QString& strBD_Origen, const QString& strBD_Destino)
{
    try {
        dao::DBEngine motor;
        {
            dao::DatabasePtr bd = motor.OpenDatabase(strBD_Destino, false, false);
            for (int i = 1; i <= colTablas.Count(); ++i) {
                if (colTablas.Item(i).toBool())
                    bd->Execute(QStringLiteral("DELETE * FROM [") + colTablas.KeyAt(i) + QStringLiteral("]"),
                                dao::dbFailOnError);
            }
            bd->Close();
        }
        dao::DatabasePtr bd = motor.OpenDatabase(strBD_Origen, false, true);
        // The path is a text of the statement: its quotes are doubled, as SQL writes them.
        QString rutaDestino = VUV_FIC::strRutaCorta(strBD_Destino);
        // A folder called D'Or goes into the statement as D''Or; a single quote there would end
        // the path early.
        rutaDestino.replace(QLatin1Char('\''), QStringLiteral("''"));
        for (int i = 1; i <= colTablas.Count(); ++i) {
            if (!colTablas.Item(i).toBool())
                continue;
            const QString tabla = colTablas.KeyAt(i);
            // With the destination attached, a table the origin lacks would be read from the
            // destination itself (emptied above) and the transfer would lose its rows silently.
            if (!bd->FindTableDef(tabla))
                dao::RaiseJet(dao::errTableNotFound, tabla);
            // For a table T this reads [T] from the open origin and writes to [T] in the file
            // named after IN. dbFailOnError turns a row that cannot be written into an error,
            // which the catch below reports as a failed copy.
            bd->Execute(QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("]IN '") + rutaDestino +
                            QStringLiteral("' SELECT * FROM [") + tabla + QStringLiteral("]"),
                        dao::dbFailOnError);
        }
        bd->Close();
        return true;
    } catch (const vb::RuntimeError& e) {
        MostrarError(e, QStringLiteral("Copia Registro de Tablas"));
        return false;
    }
}

bool ClsConversionBD::booTablaRegistrada(const QString& strTabla) const
{
    return colTablas.Contains(NormalizarTabla(strTabla));
}

} // namespace DKLIB_GCS

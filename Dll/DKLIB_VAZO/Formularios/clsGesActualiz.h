#pragma once
// The update service as the main program reaches it: the silent check at start-up (when automatic
// checking is on and due) and the update wizard of the main window's menu. The automatic-check
// settings live in section "Actualizacion" of the INI file the caller names.
#include "DKLIB_VAZO/clsGesMsgDll.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>

namespace DKLIB_VAZO_Formularios {

class F_TZK_FTP;

class clsGesActualiz {
public:
    bool booAutomat = false;
    int32_t lngPeriodo = 0;
    // The last completed search, "DD/MM/YYYY" and "HH:MM:SS".
    QString strUltimaF;
    QString strUltimaH;
    // Tests: the key that signs descriptions (empty: the build's).
    QByteArray bytClavePublica;

    void CargarParametrosINI(const QString& p_strINI);
    // Writes the four settings; false when one could not be written.
    bool GuardarParametrosINI(const QString& p_strINI);

    // The wizard, modal. p_booTerminarAplicacion: an update was staged and the program must end;
    // p_booLanzarCopiaSeguridad: the user asked for a backup first.
    void GestionarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                  int32_t p_lngAppMajor, int32_t p_lngAppMinor, int32_t p_lngAppRevision,
                                  const QString& p_strCarpetaTrabajo, bool& p_booTerminarAplicacion,
                                  bool& p_booLanzarCopiaSeguridad);
    // The silent check: when on and due, searches without a window (after the warning when the last
    // automatic search never finished). p_booHayNuevaVersion when the description announces a newer
    // version; p_strMensajeVersion the question for the user (message 62, the version and date, 63).
    void ComprobarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                  int32_t p_lngAppMajor, int32_t p_lngAppMinor, int32_t p_lngAppRevision,
                                  const QString& p_strCarpetaTrabajo, bool& p_booHayNuevaVersion,
                                  QString& p_strMensajeVersion);

    // Due unless the last check's date (day first) is a date whose distance from today in whole days,
    // without sign, is below the period.
    static bool booComprobacionDebida(const QString& p_strUltimaF, int32_t p_lngPeriodo, const QDate& p_datHoy);
    // The description's address: "Archivo" of section "GesAct", else the build's.
    static QString strArchivoActualizaciones(const QString& p_strArchivoINI);

private:
    // Gives the wizard the caller's inputs, a fresh message table and this object, before it is
    // shown or its search is run.
    void InicializarFormularioFTP(F_TZK_FTP& p_objFormFTP, bool p_booPruebas, const QString& p_strIdioma,
                                  const QString& p_strArchivoINI, int32_t p_lngAppMajor, int32_t p_lngAppMinor,
                                  int32_t p_lngAppRevision, const QString& p_strCarpetaTrabajo);
    std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> CargarMensajes(const QString& p_strIdioma);
    static QString strCarpetaPrograma(const QString& p_strArchivoINI);
};

} // namespace DKLIB_VAZO_Formularios

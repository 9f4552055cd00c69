/*
 * Reads and writes the automatic-update settings, decides whether a check is due, and runs the
 * wizard F_TZK_FTP either as a modal window or as a search without one. Both entry points load the
 * settings first, build the wizard as a local object and fill it through InicializarFormularioFTP
 * before using it. The silent route also keeps a "CheckAuto" mark in the INI file: it goes to "N"
 * before the search and back to "S" after it, so a search that broke off is noticed at the next
 * due check. Errors end in the trap of the procedure concerned, and the results reset at the start
 * then tell the caller that nothing was found.
 */
#include "DKLIB_VAZO/Formularios/clsGesActualiz.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/Formularios/F_TZK_FTP.h"
#include "DKLIB_VAZO/Formularios/frmAviso.h"
#include "DKLIB_VAZO/MensajesActualizacion.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QDateTime>

#include <cstdlib>

namespace DKLIB_VAZO_Formularios {

namespace {

// Loading, saving and the silent check share this section name, so a change here moves all their
// keys together.
const QString kSeccionActualizacion = QStringLiteral("Actualizacion");

} // namespace

// Each value is read under its own error guard: one that cannot be read or converted leaves its
// field as it was and does not stop the others.
void clsGesActualiz::CargarParametrosINI(const QString& p_strINI)
{
    // Read once, so that the default date and the default time belong to the same instant even
    // around midnight.
    const QDateTime ahora = vb::Now();
    const auto leer = [&](const char* clave, const QString& defecto) {
        return VUV_FINI::strLeerValorINI(p_strINI, kSeccionActualizacion, QString::fromLatin1(clave), defecto);
    };
    // Upper-casing lets "s" count as on; a text other than "S" turns automatic checking off.
    vb::IgnoreErrors([&] { booAutomat = vb::UCase(leer("Automatica", QStringLiteral("N"))) == QLatin1String("S"); });
    vb::IgnoreErrors([&] { lngPeriodo = vb::CLng(vb::Val(leer("Periodo", QStringLiteral("0")))); });
    // Without a stored date, today is taken. The distance is then 0 days, so with a period of 7 no
    // check is due yet, while with a period of 0 it is due at once.
    vb::IgnoreErrors(
        [&] { strUltimaF = leer("FechaUltimaComprobacion", ahora.date().toString(QStringLiteral("dd/MM/yyyy"))); });
    vb::IgnoreErrors(
        [&] { strUltimaH = leer("HoraUltimaComprobacion", ahora.time().toString(QStringLiteral("HH:mm:ss"))); });
}

// Each write stands to the left of "&& ok", so it runs even after an earlier one failed; with the
// operands swapped, the first failure would skip the remaining settings.
bool clsGesActualiz::GuardarParametrosINI(const QString& p_strINI)
{
    bool ok = VUV_FINI::GrabarValorINI(p_strINI, kSeccionActualizacion, QStringLiteral("Automatica"),
                                       booAutomat ? QStringLiteral("S") : QStringLiteral("N"));
    ok = VUV_FINI::GrabarValorINI(p_strINI, kSeccionActualizacion, QStringLiteral("Periodo"),
                                  QString::number(lngPeriodo)) &&
         ok;
    ok = VUV_FINI::GrabarValorINI(p_strINI, kSeccionActualizacion, QStringLiteral("FechaUltimaComprobacion"),
                                  strUltimaF) &&
         ok;
    ok = VUV_FINI::GrabarValorINI(p_strINI, kSeccionActualizacion, QStringLiteral("HoraUltimaComprobacion"),
                                  strUltimaH) &&
         ok;
    return ok;
}

// With a period of 7, a check made 7 days ago is due again and one made 6 days ago is not. A
// period of 0 or less is due on every call.
bool clsGesActualiz::booComprobacionDebida(const QString& p_strUltimaF, int32_t p_lngPeriodo, const QDate& p_datHoy)
{
    const QString texto = vb::Trim(p_strUltimaF);
    QDate fecha = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // Second attempt for dates written without leading zeros in the day or month.
    if (!fecha.isValid())
        fecha = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    // An empty or unreadable date counts as due, so a damaged entry cannot silence the checks.
    if (!fecha.isValid())
        return true;
    // The sign is dropped so that a stored date in the future, as after the clock was set back,
    // does not block checks until that day: 10 days ahead with a period of 7 is due.
    return std::llabs(fecha.daysTo(p_datHoy)) >= int64_t(p_lngPeriodo);
}

QString clsGesActualiz::strArchivoActualizaciones(const QString& p_strArchivoINI)
{
    const QString archivo =
        VUV_FINI::strLeerValorINI(p_strArchivoINI, QStringLiteral("GesAct"), QStringLiteral("Archivo"), QString());
    // A key that is present but empty is treated like a missing one and gives way to the address
    // fixed at build time.
    return archivo.isEmpty() ? QStringLiteral(DEKOR_ARCHIVO_ACTUALIZACIONES) : archivo;
}

QString clsGesActualiz::strCarpetaPrograma(const QString& p_strArchivoINI)
{
    // The INI file is the program folder's: the update is staged and the log written beside it.
    return VUV_FIC::strExtraerRuta(p_strArchivoINI);
}

// The table is created outside the trap, so the result is never null: when loading fails, the
// caller still gets a table it can query, and the calls in this class pass a default text along
// with the message number.
std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> clsGesActualiz::CargarMensajes(const QString& p_strIdioma)
{
    auto tabla = std::make_shared<DKLIB_VAZO::clsGesMsgDll>();
    tabla->strIdioma = p_strIdioma;
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("CargarMensajes")),
             [&] { DKLIB_VAZO::B_MAIN::CargarMensajesActualizacion(*tabla); });
    return tabla;
}

void clsGesActualiz::InicializarFormularioFTP(F_TZK_FTP& p_objFormFTP, bool p_booPruebas, const QString& p_strIdioma,
                                              const QString& p_strArchivoINI, int32_t p_lngAppMajor,
                                              int32_t p_lngAppMinor, int32_t p_lngAppRevision,
                                              const QString& p_strCarpetaTrabajo)
{
    p_objFormFTP.strArchivoINI = p_strArchivoINI;
    p_objFormFTP.lngAppMajor = p_lngAppMajor;
    p_objFormFTP.lngAppMinor = p_lngAppMinor;
    p_objFormFTP.lngAppRevision = p_lngAppRevision;
    p_objFormFTP.strCarpetaTrabajo = p_strCarpetaTrabajo;
    p_objFormFTP.strArchivoActualizaciones = strArchivoActualizaciones(p_strArchivoINI);
    p_objFormFTP.booLogActivado = true;
    p_objFormFTP.booPruebas = p_booPruebas;
    p_objFormFTP.objGesMsg = CargarMensajes(p_strIdioma);
    // The wizard keeps a pointer back to this object, which must therefore outlive it; both
    // callers hold the wizard as a local variable.
    p_objFormFTP.objGesActualiz = this;
    p_objFormFTP.bytClavePublica = bytClavePublica;
}

void clsGesActualiz::GestionarActualizaciones(bool p_booPruebas, const QString& p_strIdioma,
                                              const QString& p_strArchivoINI, int32_t p_lngAppMajor,
                                              int32_t p_lngAppMinor, int32_t p_lngAppRevision,
                                              const QString& p_strCarpetaTrabajo, bool& p_booTerminarAplicacion,
                                              bool& p_booLanzarCopiaSeguridad)
{
    p_booTerminarAplicacion = false;
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("GestionarActualizaciones")), [&] {
        CargarParametrosINI(p_strArchivoINI);
        F_TZK_FTP asistente(strCarpetaPrograma(p_strArchivoINI));
        InicializarFormularioFTP(asistente, p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                 p_lngAppRevision, p_strCarpetaTrabajo);
        // The modal call returns when the window closes, and the two answers are read from the
        // wizard before it goes out of scope.
        asistente.Show(forms::vbModal);
        p_booTerminarAplicacion = asistente.booTerminarAplicacion();
        p_booLanzarCopiaSeguridad = asistente.booLanzarCopiaSeguridad();
    });
}

void clsGesActualiz::ComprobarActualizaciones(bool p_booPruebas, const QString& p_strIdioma,
                                              const QString& p_strArchivoINI, int32_t p_lngAppMajor,
                                              int32_t p_lngAppMinor, int32_t p_lngAppRevision,
                                              const QString& p_strCarpetaTrabajo, bool& p_booHayNuevaVersion,
                                              QString& p_strMensajeVersion)
{
    // Cleared before the trap, so that an early return or an error leaves the caller with no new
    // version and an empty text.
    p_booHayNuevaVersion = false;
    p_strMensajeVersion.clear();
    vb::Trap(DKLIB_VAZO::Componente(), vb::ErrorHandler(QStringLiteral("ComprobarActualizaciones")), [&] {
        CargarParametrosINI(p_strArchivoINI);
        // The settings must be loaded by now, since both tests use the fields. This return leaves
        // only the lambda, and the procedure then ends with the cleared results.
        if (!booAutomat || !booComprobacionDebida(strUltimaF, lngPeriodo, vb::Now().date()))
            return;
        F_TZK_FTP asistente(strCarpetaPrograma(p_strArchivoINI));
        InicializarFormularioFTP(asistente, p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                 p_lngAppRevision, p_strCarpetaTrabajo);
        const auto tabla = asistente.objGesMsg;

        // "N" means that an earlier automatic search did not reach the last write of this
        // procedure. A missing key reads as "S", so the first run gives no warning.
        const QString guarda = vb::UCase(
            VUV_FINI::strLeerValorINI(p_strArchivoINI, kSeccionActualizacion, QStringLiteral("CheckAuto"), "S"));
        // The guard and the switch-off are what the next start-up decides by, so a write that fails
        // is reported (error 75 in the box of this procedure) rather than passed over: an unattended
        // search whose guard could not be set is not run, and a switch-off that was not stored is
        // not taken for done.
        if (guarda != QLatin1String("N")) {
            VUV_FINI::GrabarValorINIComprobado(p_strArchivoINI, kSeccionActualizacion, QStringLiteral("CheckAuto"),
                                               QStringLiteral("N"));
        } else {
            frmAviso aviso;
            aviso.objGesMsg = tabla;
            aviso.Show(forms::vbModal);
            // Choice 1 turns automatic checking off in memory and in the file. Any other choice
            // goes on to the search with the mark still at "N", which needs no new write.
            if (aviso.intOpcion == 1) {
                booAutomat = false;
                VUV_FINI::GrabarValorINIComprobado(p_strArchivoINI, kSeccionActualizacion,
                                                   QStringLiteral("Automatica"), QStringLiteral("N"));
                // The mark stays at "N" here, so the warning appears again if automatic checking
                // is later turned back on and falls due.
                return;
            }
        }
        QString texto;
        asistente.ProcesoBusqueda(true, p_booHayNuevaVersion, texto);
        // The question is composed whatever the search found, so the caller has to look at
        // p_booHayNuevaVersion before showing it.
        p_strMensajeVersion = tabla->strMensaje(62, QStringLiteral("Tiene disponible una nueva versión de la aplicación")) +
                              QStringLiteral("\r\n\r\n") + texto + QStringLiteral("\r\n\r\n") +
                              tabla->strMensaje(63, QStringLiteral("¿Desea acceder al módulo de búsqueda y descarga "
                                                                   "de actualizaciones?"));
        // Reached only when the search returned without raising an error; otherwise the trap skips
        // this line and the "N" remains for the next due check.
        VUV_FINI::GrabarValorINIComprobado(p_strArchivoINI, kSeccionActualizacion, QStringLiteral("CheckAuto"),
                                           QStringLiteral("S"));
    });
}

} // namespace DKLIB_VAZO_Formularios

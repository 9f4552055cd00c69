#pragma once
// What start-up asks of subsystems that come with later libraries or sit above this one (the
// installation set-up, the splash screen, the update check, the validator, the record formats, the
// previous exercise's data and the main window): each is a factory or a call that the program
// registers before Main runs. A member left empty gives start-up the stand-in described at it, which
// does what an empty implementation of that subsystem does.
#include "DKLIB_GPAN/IGestorPantallas.h"
#include "dao/Dao.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace DEKOR_2012_Datos {
class clsGestorValidar349;
}
namespace DKLIB_GCS {
class ClsConversionBD;
}

namespace DEKOR_2012_Inicio {

// Completes the installation: on the first run the choice of a local or a network installation, on
// every run the upgrade of the user database.
class IConfInstalacion {
public:
    virtual ~IConfInstalacion() = default;
    QString strBDVacia;                                      // the empty template's file name
    std::shared_ptr<DKLIB_GCS::ClsConversionBD> clsConverBD; // the converter that carries data over
    QString StrFicheroINI;                                   // the program's INI path
    // A file a network installation puts in the network folder; the key names the user database.
    virtual void AgregarArchivosRed(const QString& p_strRuta, const QString& p_strClave) = 0;
    virtual bool booCompletarInstalacion() = 0;
    virtual bool booPrimeraVez() const = 0;
    virtual bool booPrimerPuesto() const = 0;
    virtual QString strCarpetaTrabajo() const = 0;
};

// The splash screen shown from the start of the managers' load to the main window.
class IPantallaInicio {
public:
    virtual ~IPantallaInicio() = default;
    virtual void strAplicacion(const QString& p_strTexto) = 0;
    virtual void strEjercicio(const QString& p_strTexto) = 0;
    virtual void Show() = 0;
    // The text of the step that starts.
    virtual void MostrarMensaje(const QString& p_strMensaje) = 0;
    // Unloads the screen.
    virtual void Descargar() = 0;
};

// What the update check is given, and its answer.
struct ComprobacionActualizaciones {
    bool booPruebas = false; // a test build: revision 1 or more
    QString strIdioma;
    QString strFicheroINI;
    int32_t lngMajor = 0;
    int32_t lngMinor = 0;
    int32_t lngRevision = 0;
    QString strCarpetaTrabajo;
};

// The finder of the previous exercise's user database, set as the previous exercise is installed.
struct BusquedaBdAnterior {
    QString strBaseDatosEscritura;
    QString StrFicheroINI;
    QString strRutaInstalacionDefecto;
    QString strTituloAplicacion;
    QStringList colCodigos; // the keys under which the previous program is registered
};

// The form that carries the previous exercise's data into the user database.
class IRecuperarDatos {
public:
    virtual ~IRecuperarDatos() = default;
    QString strIdioma;
    QString strBaseDatosAnterior;
    QString strBaseDestino;
    virtual void Show() = 0;
    // True while the form is open.
    virtual bool booActivo() const = 0;
};

// What the main window is given before it is shown.
struct DatosVentanaPrincipal {
    bool booNuevaActualizacion = false;
    QString strMensajeActualizacion;
    QString strIdioma;
};

struct StartupServices {
    // The program folder. Stand-in: the folder of the running executable.
    std::function<QString()> CarpetaPrograma;
    // The installation set-up. Stand-in: a local installation whose work folder is the program
    // folder; the user database is made from the template when missing; first run as the INI says;
    // always the first workstation.
    std::function<std::unique_ptr<IConfInstalacion>()> CrearConfInstalacion;
    // The splash screen of the screen manager. Stand-in: none.
    std::function<std::shared_ptr<IPantallaInicio>(DKLIB_GPAN::IGestorPantallas&)> ObtenerPantallaInicio;
    // The update check: whether a new version exists and its message. Stand-in: none, "".
    std::function<void(const ComprobacionActualizaciones&, bool& p_booNuevaVersion, QString& p_strMensaje)>
        ComprobarActualizaciones;
    // Creates the form's validator. Stand-in: none.
    std::function<std::shared_ptr<DEKOR_2012_Datos::clsGestorValidar349>()> CrearGestorValidar;
    // Creates the record-format processor (objProcesadorFicheros) and loads the formats of the table.
    // Stand-in: True, nothing loaded.
    std::function<bool(dao::DatabasePtr& p_Dtb, const QString& p_strTabla)> CargarFormatos;
    // Looks for the previous exercise's user database; True with its path when found (it may ask the
    // user). Stand-in: not found.
    std::function<bool(const BusquedaBdAnterior&, QString& p_strRuta)> ObtenerBdEjAnterior;
    // Creates the form that carries the previous exercise's data over. Stand-in: never asked for,
    // as the stand-in finder finds nothing.
    std::function<std::unique_ptr<IRecuperarDatos>()> CrearF_RD349;
    // Creates the main window, gives it the data and shows it (not modal). Stand-in: an empty MDI
    // window (DEKOR_MAIN::Mdi).
    std::function<void(const DatosVentanaPrincipal&)> MostrarVentanaPrincipal;
};

// The services of this run; a test or the program sets members before Main.
StartupServices& Servicios();
// Puts back every stand-in.
void RestablecerServicios();

// The stand-in installation of a program folder.
std::unique_ptr<IConfInstalacion> CrearInstalacionLocal(const QString& p_strCarpetaPrograma);

} // namespace DEKOR_2012_Inicio

#pragma once
// What start-up asks of subsystems that come with later libraries or sit above this one (the update
// check, the validator, the record formats, the previous exercise's data), and the windows it opens
// (the splash screen, the main window): each is a factory or a call that the program or a test sets
// before Main runs. A member left empty gives start-up the default described at it; for a subsystem
// still to come that is what an empty implementation of it does.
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
namespace DKLIB_GPAN {
class clsGestorPantallas;
}
namespace forms {
class Form;
}

namespace DEKOR_2012_Inicio {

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
    // The splash screen, reached by name. Default: the screen manager's.
    std::function<void(DKLIB_GPAN::clsGestorPantallas&, std::unique_ptr<forms::Form>& p_Form)> ObtenerPantallaInicio;
    // The update check: whether a new version exists and its message. Stand-in: none, "".
    std::function<void(const ComprobacionActualizaciones&, bool& p_booNuevaVersion, QString& p_strMensaje)>
        ComprobarActualizaciones;
    // Creates the form's validator, whose library sits above this one: the program registers it.
    // Stand-in: none.
    std::function<std::shared_ptr<DEKOR_2012_Datos::clsGestorValidar349>()> CrearGestorValidar;
    // Creates the record-format processor (objProcesadorFicheros) and loads the formats of the table.
    // Unset: Main creates the processor and loads the table from the reference database.
    std::function<bool(dao::DatabasePtr& p_Dtb, const QString& p_strTabla)> CargarFormatos;
    // Looks for the previous exercise's user database; True with its path when found (it may ask the
    // user). Stand-in: not found.
    std::function<bool(const BusquedaBdAnterior&, QString& p_strRuta)> ObtenerBdEjAnterior;
    // Creates the form that carries the previous exercise's data over. Stand-in: never asked for,
    // as the stand-in finder finds nothing.
    std::function<std::unique_ptr<IRecuperarDatos>()> CrearF_RD349;
    // The whole program's end: after a failed take-over of the previous exercise's data, and once
    // the main window has unloaded. Default (empty): the globals released as DEKOR_MAIN::End does,
    // then the program's event loop ends with code 0 (the process exits with 0 when none runs yet).
    std::function<void()> FinPrograma;
    // Creates the main window, gives it the data and shows it (not modal). Default: Mdi.
    std::function<void(const DatosVentanaPrincipal&)> MostrarVentanaPrincipal;
};

// The services of this run; a test or the program sets members before Main.
StartupServices& Servicios();
// Puts back every stand-in.
void RestablecerServicios();
// Ends the whole program through the service FinPrograma, or as its default does.
void FinPrograma();

} // namespace DEKOR_2012_Inicio

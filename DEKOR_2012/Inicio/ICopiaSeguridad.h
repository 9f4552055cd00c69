#pragma once
// Backup copies of the user database as the main window's backup and restore commands make and
// restore them. Installed by the backup subsystem; while none is, both menu items are disabled.
#include "Inicio/InstalledService.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GCS {
class ClsConversionBD;
}

namespace DEKOR_2012_Inicio {

// The backup manager (clsGestorCopiaSeguridad): its properties, then its calls.
class IGestorCopiaSeguridad {
public:
    virtual ~IGestorCopiaSeguridad() = default;
    virtual void strIdioma(const QString& p_strValor) = 0;
    // The tag written into every backup file and required of a file to restore.
    virtual void strClave(const QString& p_strValor) = 0;
    virtual void strModelo(const QString& p_strValor) = 0;
    virtual void intEjercicio(int16_t p_intValor) = 0;
    // The folder of the files copied and restored.
    virtual void strCarpetaTrabajo(const QString& p_strValor) = 0;
    // The folder the file dialogs offer first.
    virtual void strCarpetaSeleccionArchivos(const QString& p_strValor) = 0;
    // The reference database, with the column titles of the contents report shown before restoring.
    virtual void strBDLectura(const QString& p_strValor) = 0;
    virtual void strFIni(const QString& p_strValor) = 0;
    // The names of the stored queries whose results form that report.
    virtual vb::Collection& colConsultas() = 0;
    // The converter that brings a restored database to the current version.
    virtual void objConversorBD(std::shared_ptr<DKLIB_GCS::ClsConversionBD> p_objValor) = 0;

    // Adds a file (sub-folder of the work folder and name) to the copy.
    virtual bool booAgregarFichero(QString& p_strSubRuta, QString& p_strArchivo) = 0;
    // Lets the user choose the backup file and writes the copy; its path and whether the user cancelled.
    virtual bool booSalvar(QString& p_strFichero, bool& p_booCancelado) = 0;
    // Lets the user choose a backup file and restores it; whether the user cancelled.
    virtual bool booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor) = 0;
};

class ICopiaSeguridad : public InstalledService<ICopiaSeguridad> {
public:
    virtual ~ICopiaSeguridad() = default;
    virtual std::unique_ptr<IGestorCopiaSeguridad> CrearGestorCopiaSeguridad() = 0;
};

} // namespace DEKOR_2012_Inicio

#pragma once
// Completes the installation each time the program starts. On the first run it asks whether the
// program works alone (local installation, the data in the program folder) or shares its data with
// other workstations through a network folder, into which it copies the shared files unless that
// folder already holds them. On every run it compares the version of the user database with that of
// the empty template shipped with the program, and rebuilds an older user database from the
// template with its data carried over by the database converter. The answers (first run, first
// workstation, the work folder) are read from its properties afterwards.
//
// The upgrade never writes over the live file: the new database is built in a temporary file of the
// work folder and put in place by one rename, after a copy of the old one has gone into the folder
// "_bak" of the work folder. With network management on, it holds the network file exclusively for
// the whole upgrade, so that no other copy of the program runs on the database meanwhile. Each start
// first removes the temporary files that a run cut short left in the work folder (with network
// management on, only when it can hold the network file alone for that moment).
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GCS {
class ClsConversionBD;
}

namespace DEKOR_2012_Inicio {

class ClsConfInstalacion {
public:
    // The program folder is that of the running program unless another is given.
    explicit ClsConfInstalacion(const QString& programFolder = QString());

    // The database converter, with the tables of the user database registered.
    std::shared_ptr<DKLIB_GCS::ClsConversionBD> clsConverBD;
    // File name of the empty template of the user database, in the program folder.
    QString strBDVacia;
    // Full path of the program's INI file.
    QString StrFicheroINI;
    // Version of the template as last read; 0 until read and when it could not be read.
    int32_t lngVersionBD = 0;

    // False when the network folder chosen on this first run already held the shared files.
    bool booPrimerPuesto() const;
    // Key "PrimeraVez" of section "Instalacion" is "S" (the default) in any case.
    bool booPrimeraVez() const;
    // Key "TipoInstalacion" of section "Instalacion", upper-cased; "LOCAL" by default.
    QString strTipoInstalacion() const;
    // The work folder: the program folder for a local installation, otherwise key "CarpetaRed" of
    // section "Instalacion" as written (the program folder when it is missing or empty).
    QString strCarpetaTrabajo() const;
    // Key "Idioma" of section "Opciones", upper-cased; "C" by default.
    QString strIdioma() const;

    // Registers a file of the program folder that a network installation keeps in the network
    // folder; the user database under the key "BD_ESCRITURA". An empty path is ignored; a key given
    // twice is reported and the file not added.
    void AgregarArchivosRed(const QString& p_strArchivo, const QString& p_strkey = QString());
    // The first-run dialogs, then the version check and upgrade. False when something failed (each
    // failure has shown its box); what was written to the INI file stays.
    bool booCompletarInstalacion();
    // Registers a table on the converter (name trimmed and upper-cased).
    bool booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos);

private:
    bool booInstalarArchivosRed(const QString& p_strRuta);
    bool booCopiarArchivoRed(const QString& p_strOrigen, const QString& p_strDestino);
    bool booComprobarVersion(bool& p_booActualizar, const QString& p_strBDEscritura);
    bool booActualizarVersion();
    bool booAsignarValoresBD(const QString& p_strBD);

    // The first-run dialogs; False when they failed.
    bool booPreguntarInstalacion();
    // How many registered files the folder already holds.
    int intArchivosEnCarpeta(const QString& p_strRuta) const;
    // Creates the user database of the program folder from the template when it is missing.
    bool booCrearBDEscritura();
    // Rebuilds the user database from the template; called once an upgrade is known to be due.
    bool booReconstruirBD(const QString& p_strPlantilla, const QString& p_strBDEscritura);
    // Removes the temporary files an upgrade or a network copy cut short left in the work folder;
    // with network management on, only while this copy holds the network file alone.
    void BorrarTemporalesAbandonados();
    // Copies the user database into "_bak" of its folder under the first free numbered name.
    bool booCopiaSeguridad(const QString& p_strBDEscritura);

    QString m_strPrograma;
    vb::Collection colArchivosRed;
    bool m_booPrimerPuesto = true;
};

} // namespace DEKOR_2012_Inicio

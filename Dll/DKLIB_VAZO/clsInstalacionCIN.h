#pragma once
// Install packages: a zip archive holding an index (A00000.DAT) and the files of a folder tree under
// aliases (A00001.DAT ...). Installing unpacks the package P into the folder beside it named after
// it and records P's fingerprint in "HASH" of section "CIN" of P's ".ini", so an unchanged package is
// not installed twice. Building packs that folder into P, on the makers' machine only.
#include <QString>

namespace DKLIB_VAZO {

class clsInstalacionCIN {
public:
    // Seeds the random part of the unique folder names from the clock.
    clsInstalacionCIN();

    // Installs the package; True on success and when the same package is already installed. The
    // index is checked whole before anything is placed: aliases and names must be bare names, sub-
    // paths relative without "..". The files go to a staging folder beside the package folder, which
    // takes the old one's place only once it is complete, so a failure leaves the old folder as it was.
    bool booInstalarPaquete_CIN(const QString& p_strArchivoCIN);
    // Builds the package from its package folder; True on success. Without the folder named by the
    // environment variable DEKOR_DESA holding "DESA.INI" it does nothing and gives False silently.
    bool booGenerarPaquete_CIN(const QString& p_strArchivoCIN);
    // Installs the package when the file exists, else builds it.
    void GestionarArchivoCIN(const QString& p_strArchivoCIN);

    // The fingerprint of the file: its modification date "YYYYMMDD", its time "hhmmss" and its size
    // in 12 digits, joined by "-"; a missing file gives "20000101-000000-000000000000".
    static QString strHuella(const QString& p_strArchivo);
    // One index line: alias, " | ", name, " | ", sub-path.
    static QString strGenerarRegistro(const QString& p_strAlias, const QString& p_strNombre,
                                      const QString& p_strSubRuta);

private:
    // The current date and time to the second and a random number from 1 to 100 in three digits.
    QString strNombreUnico() const;
};

} // namespace DKLIB_VAZO

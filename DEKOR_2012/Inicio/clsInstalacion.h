#pragma once
// Completes an installation from a list of files kept in an INI file: each listed source is copied to
// each of its listed destinations that does not exist yet. A path may begin with a folder token, in
// any case: "($APPPATH)" the program folder, "($SYSPATH)" the system folder, "($WINPATH)" the
// Windows folder.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Inicio {

class clsInstalacion {
public:
    clsInstalacion();

    // The full path a listed path stands for. The argument is trimmed in place (its case is kept:
    // file names are case-sensitive here); a leading token is replaced by its folder, joined to the
    // rest with one separator. A path without a leading token is returned as it is.
    QString strResolverFichero(QString& p_strFichero);
    // Reads the list file of that folder and name and copies what it lists. True unless an error was
    // met, each shown in a box titled "Completar Instalación" (a count that is not a number, say).
    bool booCompletarInstalacion(const QString& p_strCarpeta, const QString& p_strFichero);

private:
    // Copies one file unless the destination exists; every failure is ignored.
    void CopiarArchivo(const QString& p_strOrigen, const QString& p_strDestino);

    vb::Collection colMarcadores;
};

} // namespace DEKOR_2012_Inicio

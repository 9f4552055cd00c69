#pragma once
// Finds the previous exercise's user database: through the administration's shared settings file
// (TZK.INI), where the previous program is registered under one of colCodigos, or, when it is not
// found there, by asking the user to point at it.
#include <QString>
#include <QStringList>

namespace DEKOR_2012_EntradaDatos {

class clsObtenerBdAnterior {
public:
    QString strTituloAplicacion;
    QString strBaseDatosEscritura;
    QString StrFicheroINI;
    QString strRutaInstalacionDefecto;
    bool booOmitirPregunta = false;
    // The keys of the previous program in TZK.INI, tried in order; each is removed when tried.
    QStringList colCodigos;

    // p_strBD becomes the previous database's path, or empty; True when it is not empty. A database
    // found through the settings that is missing or not the previous program's counts as not found;
    // one chosen by the user that is not is refused with a message and the chooser opens again.
    bool booObtenerBdEjAnterior(QString& p_strBD);

private:
    QString strRutaBdPrograma(const QString& p_strCodigo) const;
};

} // namespace DEKOR_2012_EntradaDatos

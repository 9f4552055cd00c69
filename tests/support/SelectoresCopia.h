#pragma once
// The backup's file choosers as a user who takes what they propose: a backup is saved in the offered
// folder under the proposed name, and the backup restored is "Copia Seguridad 349 2013.TZK" of the
// offered folder.
#include "DKLIB_GCS/IVentanasCopiaSeguridad.h"

#include <QLatin1Char>
#include <QList>
#include <QString>

namespace testing_support {

class GuardarPropuesto : public DKLIB_GCS::ISelectorGuardar {
public:
    bool booElegir(const QString&, const QString& p_strCarpeta, const QString& p_strPropuesto,
                   QString& p_strElegido) override
    {
        p_strElegido = p_strCarpeta + QLatin1Char('/') + p_strPropuesto + QStringLiteral(".TZK");
        return true;
    }
};

class RestaurarCopia2013 : public DKLIB_GCS::ISelectorRestaurar {
public:
    bool booElegir(const QString&, const QString& p_strCarpeta, const QList<DKLIB_GCS::ExtensionCopia>&,
                   QString& p_strElegido) override
    {
        p_strElegido = p_strCarpeta + QStringLiteral("/Copia Seguridad 349 2013.TZK");
        return true;
    }
};

} // namespace testing_support

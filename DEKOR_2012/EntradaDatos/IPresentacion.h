#pragma once
// The presentation of one declaration as the declaration form starts it: one object per
// presentation, made by the factory that the presentation subsystem installs. While none is
// installed the form cannot present and keeps its two presentation buttons disabled.
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

namespace DEKOR_2012_EntradaDatos {

class IPresentacion {
public:
    virtual ~IPresentacion() = default;

    // The language of the presentation's windows and messages.
    QString strIdioma = QStringLiteral("C");
    // Set when the presentation showed the offer of the online filing channel.
    bool booTelviraMostrado = false;

    // Checks the data for the presentation type ("P" printed forms and support file, "I" Internet
    // filing file); one text per problem is added to p_colErrores; true exactly when none was. With
    // p_booPantalla the data are a form's "DECLARANTE" and "DECLARACION" records.
    virtual bool booValidarSeleccion(vb::Collection& p_colDatos, const QString& p_strTipo,
                                     vb::Collection& p_colErrores, bool p_booPantalla) = 0;
    // Runs the whole presentation of the data.
    virtual bool booRealizarPresentacion(vb::Collection& p_colDatos, const QString& p_strTipo,
                                         bool& p_booRefrescar) = 0;

    using Fabrica = std::function<std::unique_ptr<IPresentacion>()>;
    // The installed factory; empty while none is.
    static const Fabrica& Actual();
    // Installs another (empty: none) and returns the one it replaces.
    static Fabrica Instalar(Fabrica p_Fabrica);
};

} // namespace DEKOR_2012_EntradaDatos

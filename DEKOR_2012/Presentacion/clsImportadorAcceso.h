#pragma once
// Reaches the private state and procedures of clsImportador, for the library's tests.
#include "Presentacion/clsImportador.h"

namespace DEKOR_2012_Presentacion {

class clsImportadorAcceso {
public:
    explicit clsImportadorAcceso(clsImportador& p) : m(p) {}
    bool booObtenerObjetoDesdeMAC(const vb::Collection& mac, vb::Collection& o, const QString& n)
    {
        return m.booObtenerObjetoDesdeMAC(mac, o, n);
    }
    bool booDarFormatoDeclarante(vb::Collection& d) { return m.booDarFormatoDeclarante(d); }
    static QString strMarcaErrores(const DKLIB_GERR::clsListaErrores& l) { return clsImportador::strMarcaErrores(l); }
    bool& booDatosDeclarados() { return m.booDatosDeclarados; }
    int32_t& lngSecuenciaDeclaracion() { return m.lngSecuenciaDeclaracion; }
    vb::CollectionPtr& colRectificacionPendiente() { return m.colRectificacionPendiente; }

private:
    clsImportador& m;
};

} // namespace DEKOR_2012_Presentacion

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
    vb::CollectionPtr colInstancia(const QString& o, const vb::Collection& mac, const QString& e)
    {
        return m.colInstancia(o, mac, e);
    }
    // Writes as booCompletarDatosRectificacion writes, remembering the form it leaves or not.
    void EscribirAlFinal(vb::Collection& o, const QList<vb::Collection::Entry>& valores, bool recordando)
    {
        clsImportador::EscribirAlFinal(o, valores, recordando ? m.m_FormaCompletar.get() : nullptr);
    }
    // A pending rectification made and opened by the line as the storing opens it; False when
    // opened the slower way.
    bool booAbrirPendiente(const vb::Collection& linea, vb::Collection& pendiente)
    {
        m.CrearInstancia(QStringLiteral("RECTIFICACION"), pendiente);
        return m.booAbrirPendiente(linea, pendiente);
    }
    static QString strMarcaErrores(const DKLIB_GERR::clsListaErrores& l) { return clsImportador::strMarcaErrores(l); }
    bool& booDatosDeclarados() { return m.booDatosDeclarados; }
    int32_t& lngSecuenciaDeclaracion() { return m.lngSecuenciaDeclaracion; }
    vb::CollectionPtr& colRectificacionPendiente() { return m.colRectificacionPendiente; }
    // Every operation, rectification and counterparty looked up in the tables, as without the
    // import's memory of what it stored.
    void SinMemorias()
    {
        m.m_Operadores.reset();
        m.m_booSinMemorias = true;
    }

private:
    clsImportador& m;
};

} // namespace DEKOR_2012_Presentacion

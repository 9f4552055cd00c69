#pragma once
// The attached documents' print processor: the print engine behind the library's processor
// interface, which start-up makes through the maker Registrar installs. The print run reaches the
// engine itself to make its print document.
#include "DKDOC/IProcesadorImpresion.h"

#include <memory>

namespace giix {
class clsProcesadorImpresion;
}

namespace DKDOC_Formularios {

class ProcesadorImpresionDoc : public DKDOC::IProcesadorImpresion {
public:
    ProcesadorImpresionDoc();
    ~ProcesadorImpresionDoc() override;

    bool booInicializar(const dao::DatabasePtr& p_Dtb, const QString& p_strIdioma, const QString& p_strCodigo,
                        const QString& p_strRutaImagenes, const QString& p_strFamilia, int32_t p_lngVersionMayor,
                        int32_t p_lngVersionMenor, int32_t p_lngPruebas, const QString& p_strTablaDocumentos,
                        const QString& p_strTablaPaginas, const QString& p_strTablaCampos,
                        const QString& p_strTablaListas, const QString& p_strTablaMensajes,
                        const QString& p_strTablaPartidas) override;
    void Terminar() override;

    giix::clsProcesadorImpresion& Motor() const { return *m_Motor; }

private:
    std::unique_ptr<giix::clsProcesadorImpresion> m_Motor;
};

} // namespace DKDOC_Formularios

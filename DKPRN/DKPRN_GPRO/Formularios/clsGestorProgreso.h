#pragma once
// The print job's progress window manager: owns one frmProgreso (loaded the first time one of its
// controls is touched, or at Mostrar) and moves its bar as a percentage of the frame's 4995 twips.
// Every member passes over a failure of the window.
#include "DKPRN_GPRO/IGestorProgreso.h"

#include <memory>

namespace DKPRN_GPRO_Formularios {

class frmProgreso;

class clsGestorProgreso : public DKPRN_GPRO::IGestorProgreso {
public:
    // The bar's full width in twips.
    static constexpr int kAnchoTotal = 4995;

    clsGestorProgreso();
    ~clsGestorProgreso() override;
    clsGestorProgreso(const clsGestorProgreso&) = delete;
    clsGestorProgreso& operator=(const clsGestorProgreso&) = delete;

    void strIdioma(const QString& p_strIdioma) override;
    void Mostrar() override;
    void strProcesoEnCurso(const QString& p_strProceso) override;
    void strIconoAplicacion(const QString& p_strIcono) override;
    // 100 or more: a full bar and "100%" centred over it; 0 (or less): bar and percentage hidden;
    // below 6: the percentage at the bar's left on the menu-bar colour; else centred over the bar on blue.
    void curProgreso(vb::Currency p_curProgreso) override;
    vb::Currency curProgreso() override;
    void strTituloProceso(const QString& p_strTitulo) override;
    void strProcesoGeneral(const QString& p_strProceso) override;
    void strMensajeCancelacion(const QString& p_strMensaje) override;
    bool booCancelado() override;

    // The window, for those who look at it.
    frmProgreso& Formulario() const { return *m_frmProgreso; }

private:
    // Loads the window the first time it is touched.
    void Cargar();

    std::unique_ptr<frmProgreso> m_frmProgreso;
    vb::Currency curAnchoTotal;
};

} // namespace DKPRN_GPRO_Formularios

#pragma once
// The print job's progress window as the job and the output stage drive it: a title, the text of the
// overall process and of the current step, a bar with its percentage, and the user's cancel.
// DKPRN_GPRO_Formularios::clsGestorProgreso shows it; a member whose window fails passes it over.
#include "vb/Currency.h"

#include <QString>

namespace DKPRN_GPRO {

class IGestorProgreso {
public:
    virtual ~IGestorProgreso();

    // The language ("C" or "E") that decides the cancel button's caption when the window loads.
    virtual void strIdioma(const QString& p_strIdioma) = 0;
    // Shows the window without waiting for it, with the busy pointer.
    virtual void Mostrar() = 0;
    virtual void strProcesoEnCurso(const QString& p_strProceso) = 0;
    // A picture file shown as the window's icon.
    virtual void strIconoAplicacion(const QString& p_strIcono) = 0;
    // The bar at a percentage (100 or more: full); read back as the bar's whole percentage.
    virtual void curProgreso(vb::Currency p_curProgreso) = 0;
    virtual vb::Currency curProgreso() = 0;
    virtual void strTituloProceso(const QString& p_strTitulo) = 0;
    virtual void strProcesoGeneral(const QString& p_strProceso) = 0;
    // The question asked before cancelling.
    virtual void strMensajeCancelacion(const QString& p_strMensaje) = 0;
    // True once the user confirmed the cancel question.
    virtual bool booCancelado() = 0;
};

} // namespace DKPRN_GPRO

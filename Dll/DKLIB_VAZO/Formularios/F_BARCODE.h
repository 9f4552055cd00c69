#pragma once
// The hidden window that turns one record into an EAN-128 bitmap through its barcode control.
#include "DKLIB_VAZO/Formularios/TzkBarCodeX.h"
#include "forms/Form.h"

namespace DKLIB_VAZO_Formularios {

class F_BARCODE : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;
    F_BARCODE();

    // Draws the record with the control `p_lngAncho` twips wide and writes it as the bitmap of the
    // path (its extension in lower case). False, after a box, when something failed.
    bool booObtenerCodigoBarras(const QString& p_strRegistro, const QString& p_strBMP, int32_t p_lngAncho);
    void Cerrar();

    TzkBarCodeX& tzkBarCode();
};

} // namespace DKLIB_VAZO_Formularios

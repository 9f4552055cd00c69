/*
 * Draws a record as a barcode on a window's control and saves the picture as a bitmap file. The
 * window is built from a table with one control, and booObtenerCodigoBarras takes that control
 * through three steps: removing the old file, painting and saving. Each step runs in its own error
 * trap, and one shared flag decides whether the save takes place and what is returned.
 */
#include "DKLIB_VAZO/Formularios/F_BARCODE.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/Componente.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKLIB_VAZO_Formularios {

namespace {

// The control as designed: EAN-128 without the human-readable text.
constexpr forms::ControlDef kControlesBarcode[] = {
    {"tzkBarCode",
     -1,
     kTzkBarCodeX,
     {},
     {120, 120, 7800, 750},
     {{"barType", 16},
      {"barCode128Set", 2},
      {"Xsize", 2},
      {"Nsize", 2},
      {"Isize", 1},
      {"Hsize", 1.0},
      {"barHeight", 35},
      {"bartopMargin", 2},
      {"barleftMargin", 10},
      {"barextraHeight", 10},
      {"barsupSeparation", 5},
      {"barsupHeight", 1},
      {"barsuplementTopMargin", 0},
      {"barBackColor", 0xFFFFFF},
      {"barForeColor", 0x80000012u},
      {"barFontColor", 0},
      {"barFont", "MS Sans Serif"},
      {"barguardBars", true},
      {"barcheckCharacter", true},
      {"bardrawText", false},
      {"bartextOnTop", false},
      {"barUPCEANSupplement2", "Falso"},
      {"barUPCEANSupplement5", "Falso"},
      {"barUPCESytem", 1},
      {"barCODABARStartChar", "A"},
      {"barCODABARStopChar", "B"},
      {"barpostnetHeightTallBar", 20},
      {"barpostnetHeightShortBar", 10},
      {"barcode", "123456789012"}}},
};

} // namespace

const forms::ControlTable F_BARCODE::Controles = kControlesBarcode;
DEKOR_REGISTER_WINDOW(F_BARCODE);

F_BARCODE::F_BARCODE() : Form(QStringLiteral("F_BARCODE"))
{
    SetCaption(QStringLiteral("RBARCODE"));
    // The control's box with a margin of 120 on each side: 120 + 7800 + 120 = 8040 and 120 + 750 +
    // 120 = 990.
    SetClientSize(8040, 990);
    Build(Controles);
}

TzkBarCodeX& F_BARCODE::tzkBarCode()
{
    // The cast is unchecked, so the table must keep this name on a control of kind kTzkBarCodeX.
    return static_cast<TzkBarCodeX&>(Ctl(QStringLiteral("tzkBarCode")));
}

bool F_BARCODE::booObtenerCodigoBarras(const QString& p_strRegistro, const QString& p_strBMP, int32_t p_lngAncho)
{
    bool ok = true;
    // A failed step does not stop the next one; ok only goes from true to false, so a later
    // success cannot hide an earlier failure.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(DKLIB_VAZO::Componente(), "booObtenerCodigoBarras", cuerpo))
            ok = false;
    };
    QString carpeta, nombre;
    paso([&] {
        // The old bitmap goes first, so that a failed run does not leave it looking like the new
        // one.
        VUV_FIC::booBorrarFichero(p_strBMP);
        carpeta = VUV_FIC::strExtraerRuta(p_strBMP);
        nombre = VUV_FIC::strNombreSinExtension(p_strBMP);
    });
    paso([&] {
        TzkBarCodeX& c = tzkBarCode();
        c.SetWidth(p_lngAncho);
        c.Superficie().barcode = p_strRegistro;
        c.paintBarcode();
    });
    if (ok) {
        paso([&] {
            // The path is put together again without its extension, and a result other than 0
            // counts as a failure even though no error was raised.
            if (tzkBarCode().saveToBMP(VUV_FIC::strComponerRuta(carpeta, nombre)) != 0)
                ok = false;
        });
    }
    return ok;
}

void F_BARCODE::Cerrar()
{
    vb::IgnoreErrors([&] { Unload(); });
}

} // namespace DKLIB_VAZO_Formularios

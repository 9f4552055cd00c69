/*
 * Loads the shared chooser first, then overrides its texts with messages looked up by code.
 */
#include "DKPRN_GSAL/Formularios/F_SELECDIRECT.h"

#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GSAL/Componente.h"
#include "forms/Controls.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_GSAL_Formularios {

void F_SELECDIRECT::Form_Load()
{
    // Runs before the captions are set, so nothing it writes can replace them, and outside the
    // trap below.
    Comun_Formularios::F_SELECDIRECT::Form_Load();
    vb::Trap(DKPRN_GSAL::Componente(), QStringLiteral("Form Load"), [&] {
        if (GestorMensajes) {
            const auto texto = [&](const char* codigo) {
                return GestorMensajes->strMensaje(QString::fromLatin1(codigo), QStringLiteral("MEN"), strIdioma);
            };
            SetCaption(texto("301"));
            cmd(0).SetCaption(texto("302"));
            cmd(1).SetCaption(texto("303"));
        }
        // Reached without a message table too, but skipped if a lookup above throws.
        SetTopMost(true);
    });
}

} // namespace DKPRN_GSAL_Formularios

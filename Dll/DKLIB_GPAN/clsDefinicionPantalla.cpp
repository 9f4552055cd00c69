#include "DKLIB_GPAN/clsDefinicionPantalla.h"

#include "Comun/FCC.h"
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GPAN/B_Controles.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/RuntimeError.h"

#include <functional>

namespace DKLIB_GPAN {

clsDefinicionPantalla::clsDefinicionPantalla(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

bool clsDefinicionPantalla::booObtenerDefinicionModificada(const vb::Collection& p_colDefinicion,
                                                           vb::Collection& p_colDefinicionModificada,
                                                           const Comun::clsGestorVariables& p_objGestorVariables)
{
    bool ok = true;
    for (int i = 1; i <= 6; ++i) {
        try {
            QString valor = p_colDefinicion.ItemText(i);
            if (i == 4 || i == 5)
                valor = p_objGestorVariables.strReemplazarVariables(valor);
            p_colDefinicionModificada.Add(valor);
        } catch (const vb::RuntimeError& e) {
            m_componente.MsgBox(e.Description(), vb::vbInformation, QStringLiteral("booObtenerDefinicionModificada"));
            ok = false;
        }
    }
    return ok;
}

bool clsDefinicionPantalla::booInicializarPantalla(forms::Form& p_Form, const QString& p_strIdioma, bool p_booCentrar)
{
    bool ok = true;
    auto paso = [&](const std::function<void()>& accion) {
        try {
            accion();
        } catch (const vb::RuntimeError& e) {
            m_componente.MsgBox(e.Description(), vb::vbInformation, QStringLiteral("Inicializar Pantalla"));
            ok = false;
        }
    };
    if (p_booCentrar)
        paso([&] {
            p_Form.Move((forms::Screen::Width() - p_Form.Width()) / 2, (forms::Screen::Height() - p_Form.Height()) / 2);
        });
    const bool euskera = p_strIdioma == QLatin1String("E");
    for (int i = 1; i <= Controles.Count(); ++i)
        paso([&] {
            const vb::CollectionPtr fila = Controles.ItemCollection(i);
            const QString control = fila->ItemText(2);
            const int32_t indice = FCC::lngBAS_MEM(fila->ItemText(3), 20);
            const QString descripcion = fila->ItemText(euskera ? 5 : 4);
            const QString tipo = fila->ItemText(6);
            forms::Object* objeto = nullptr;
            if (B_Controles::booAsignarControl(p_Form, control, indice, tipo, objeto))
                B_Controles::AsignarDescripcion(*objeto, tipo, descripcion);
            else
                ok = false;
        });
    return ok;
}

} // namespace DKLIB_GPAN

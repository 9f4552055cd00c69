#include "DKLIB_GPAN/clsDefinicionPantalla.h"

#include "Comun/FCC.h"
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GPAN/B_Controles.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/RuntimeError.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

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
            m_componente.MsgBox(e.Description(), vb::vbCritical, QStringLiteral("booObtenerDefinicionModificada"));
            ok = false;
        }
    }
    return ok;
}

namespace {

// One caption row as a form took it: control, index, Spanish and Basque caption, control type.
struct Titulo {
    QString control;
    int32_t indice;
    QString castellano;
    QString euskera;
    QString tipo;
};

// The captions each form took, with its window: a form destroyed and another made at its address
// has another window.
struct Titulos {
    QPointer<QWidget> ventana;
    std::vector<Titulo> filas;
};

std::map<forms::Form*, Titulos>& titulosDeFormularios()
{
    static std::map<forms::Form*, Titulos> t;
    return t;
}

// Sets the rows' captions on the form in the language, each through `p_Paso`, which reports or passes
// over a failure; the next caption is still set. False when a control was not found.
bool ponerTitulos(forms::Form& p_Form, const std::vector<Titulo>& p_Filas, const QString& p_strIdioma,
                  const std::function<void(const std::function<void()>&)>& p_Paso)
{
    bool ok = true;
    const bool euskera = p_strIdioma == QLatin1String("E");
    for (const Titulo& t : p_Filas)
        p_Paso([&] {
            forms::Object* objeto = nullptr;
            if (B_Controles::booAsignarControl(p_Form, t.control, t.indice, t.tipo, objeto))
                B_Controles::AsignarDescripcion(*objeto, t.tipo, euskera ? t.euskera : t.castellano);
            else
                ok = false;
        });
    return ok;
}

} // namespace

bool clsDefinicionPantalla::booInicializarPantalla(forms::Form& p_Form, const QString& p_strIdioma, bool p_booCentrar)
{
    bool ok = true;
    auto paso = [&](const std::function<void()>& accion) {
        try {
            accion();
        } catch (const vb::RuntimeError& e) {
            m_componente.MsgBox(e.Description(), vb::vbCritical, QStringLiteral("Inicializar Pantalla"));
            ok = false;
        }
    };
    if (p_booCentrar)
        paso([&] {
            p_Form.Move((forms::Screen::Width() - p_Form.Width()) / 2, (forms::Screen::Height() - p_Form.Height()) / 2);
        });
    std::vector<Titulo> filas;
    filas.reserve(size_t(Controles.Count()));
    for (int i = 1; i <= Controles.Count(); ++i)
        paso([&] {
            const vb::CollectionPtr fila = Controles.ItemCollection(i);
            filas.push_back({fila->ItemText(2), FCC::lngBAS_MEM(fila->ItemText(3), 20), fila->ItemText(4),
                             fila->ItemText(5), fila->ItemText(6)});
        });
    if (!ponerTitulos(p_Form, filas, p_strIdioma, paso))
        ok = false;
    // Forms whose window has gone are dropped as another takes its captions, so that the map holds the
    // live ones only.
    auto& titulos = titulosDeFormularios();
    std::erase_if(titulos, [](const auto& t) { return !t.second.ventana; });
    titulos[&p_Form] = Titulos{p_Form.Window(), std::move(filas)};
    return ok;
}

int clsDefinicionPantalla::ReaplicarIdioma(const QString& p_strIdioma)
{
    auto& titulos = titulosDeFormularios();
    const QList<forms::Form*> vivos = forms::Form::Forms();
    int n = 0;
    for (auto it = titulos.begin(); it != titulos.end();) {
        forms::Form* f = it->first;
        if (!vivos.contains(f) || !it->second.ventana || it->second.ventana != f->Window()) {
            it = titulos.erase(it);
            continue;
        }
        if (f->IsLoaded()) {
            // What fails here was told when the form first took its captions.
            const auto callado = [](const std::function<void()>& accion) {
                try {
                    accion();
                } catch (const vb::RuntimeError&) {
                }
            };
            ponerTitulos(*f, it->second.filas, p_strIdioma, callado);
            if (auto* ventana = dynamic_cast<IIdiomaVentana*>(f))
                callado([&] { ventana->CambiarIdioma(p_strIdioma); });
            ++n;
        }
        ++it;
    }
    return n;
}

} // namespace DKLIB_GPAN

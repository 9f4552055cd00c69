/*
 * Turns one configuration row into a filter the user can pick from, and the pick back into a
 * column's filter value. booCargar finds the two columns through the manager, CargarValores
 * queries their pairs into colValores, CargarComboBox shows them and lngValorSeleccionado maps the
 * picked index back to a row. The calls depend on that order, and the last two rely on combo box
 * and colValores sharing one sequence: entry 0 is item 1.
 */
#include "DKLIB_DEZI/Formularios/clsComboConsulta.h"

#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/VUV_BAS.h"
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "forms/Controls.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_DEZI_Formularios {

namespace {

QString Normal(const QString& s)
{
    return vb::UCase(vb::Trim(s));
}

// Turns a null manager into a runtime error that the surrounding trap can report, instead of a
// null dereference.
clsGesPresentacion& Gestor(clsGesPresentacion* g)
{
    if (!g)
        vb::Raise(vb::errObjectNotSet);
    return *g;
}

const DKLIB_DEZI::clsCampoConsulta& Campo(const DKLIB_DEZI::CampoConsultaPtr& c)
{
    if (!c)
        vb::Raise(vb::errObjectNotSet);
    return *c;
}

} // namespace

clsComboConsulta::clsComboConsulta() : colValores(vb::Collection::New()) {}

clsComboConsulta::~clsComboConsulta()
{
    objCampoCodigo.reset();
    objCampoDescripcion.reset();
    objGesPresentacion = nullptr;
}

bool clsComboConsulta::booCargar(const vb::Collection& p_Valores)
{
    bool correcto = true;
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(DKLIB_DEZI::Componente(), "Cargar Valores de Combo", cuerpo))
            correcto = false;
    };
    auto valor = [&](const char* columna) { return p_Valores.ItemText(QString::fromLatin1(columna)); };
    // The column is the manager's own object, found by the name in the row, so the manager's
    // colCampos must be filled before the combos load. Sharing it is what lets the pick reach the
    // manager's WHERE clause.
    auto columna = [&](const char* nombre) {
        return DKLIB_DEZI::clsCampoConsulta::De(Gestor(objGesPresentacion).colCampos->Item(valor(nombre)));
    };

    paso([&] { strNombre = Normal(valor("NOMBRE")); });
    paso([&] {
        // Any language other than exactly "C" takes the DES_EUS text.
        strDescripcion =
            Gestor(objGesPresentacion).strIdioma == QLatin1String("C") ? valor("DES_CAS") : valor("DES_EUS");
    });
    paso([&] { objCampoCodigo = columna("CAMPO_CODIGO"); });
    paso([&] { objCampoDescripcion = columna("CAMPO_DESCRIPCION"); });
    paso([&] { booOpcionTodos = Normal(valor("OPCION_TODOS")) == QLatin1String("S"); });
    paso([&] { lngAnchura = vb::CLng(vb::Val(valor("ANCHURA"))); });
    return correcto;
}

void clsComboConsulta::CargarValores()
{
    vb::Trap(DKLIB_DEZI::Componente(), "Cargar", [&] {
        clsGesPresentacion& gestor = Gestor(objGesPresentacion);
        const QString codigo = Campo(objCampoCodigo).strCampoTabla();
        // The code is both selected and sorted on, since a DISTINCT query can sort only by what it
        // selects.
        const QString sql = QStringLiteral("SELECT DISTINCT ") + codigo + QLatin1Char(',') +
                            Campo(objCampoDescripcion).strCampoTabla() + QStringLiteral(" FROM ") + gestor.strConsulta +
                            QStringLiteral(" ORDER BY ") + codigo;
        colValores->Clear();
        if (gestor.dtbW)
            VUV_BAS::booConsultaDAO(gestor.dtbW, *colValores, sql);
        if (booOpcionTodos) {
            // Inserting before item 1 needs an item 1 to exist, so an empty collection takes the
            // plain Add.
            if (colValores->Count() > 0)
                colValores->Add(vb::ToVariant(vb::Collection::New()), QString(), 1);
            else
                colValores->Add(vb::ToVariant(vb::Collection::New()));
        }
    });
}

void clsComboConsulta::CargarComboBox(forms::ComboBox& p_Cbo)
{
    const vb::ErrorHandler titulo("Cargar Combo Box");
    QString codigo;
    QString descripcion;
    vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] {
        p_Cbo.SetToolTipText(Campo(objCampoDescripcion).strDescripcion);
        codigo = Campo(objCampoCodigo).strCampoTabla();
        descripcion = Campo(objCampoDescripcion).strCampoTabla();
    });
    vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] { p_Cbo.Clear(); });
    for (const QVariant& item : *colValores) {
        vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            if (!fila)
                vb::Raise(vb::errObjectRequired);
            const QString seleccion = Campo(objCampoCodigo).strValorSeleccion;
            bool elegir = false;
            if (fila->Count() > 0) {
                p_Cbo.AddItem(fila->ItemText(descripcion));
                // Case and outer blanks do not count: a stored " a1" selects the row with code
                // "A1".
                elegir = Normal(fila->ItemText(codigo)) == Normal(seleccion);
            } else {
                p_Cbo.AddItem(Gestor(objGesPresentacion).objGestorMensajes->strMensaje(QStringLiteral("(TODOS)")));
                elegir = seleccion.isEmpty();
            }
            if (elegir)
                p_Cbo.SetListIndex(p_Cbo.ListCount() - 1);
        });
    }
}

void clsComboConsulta::lngValorSeleccionado(int32_t p_lngValor)
{
    vb::Trap(DKLIB_DEZI::Componente(), "Property let Valor Seleccionado", [&] {
        QString eleccion;
        // Index 2 reads item 3. With -1, or with the all-values row, which has no items, eleccion
        // stays empty and the column's filter is cleared.
        if (p_lngValor >= 0) {
            const vb::CollectionPtr fila = colValores->ItemCollection(p_lngValor + 1);
            if (!fila)
                vb::Raise(vb::errObjectRequired);
            if (fila->Count() > 0)
                eleccion = fila->ItemText(Campo(objCampoCodigo).strCampoTabla());
        }
        // Checked here directly because Campo gives read-only access and the next step writes to
        // the column.
        if (!objCampoCodigo)
            vb::Raise(vb::errObjectNotSet);
        objCampoCodigo->strValorSeleccion = eleccion;
    });
}

} // namespace DKLIB_DEZI_Formularios

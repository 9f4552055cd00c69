#pragma once
// One filter of the selection screen, loaded from a row of the configuration table named after the
// manager followed by "_COMBOS": the distinct pairs of code and description that the list query
// gives for two list columns, a combo box filled with them, and the code the user picks handed to
// the code column as its filter value.
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace forms {
class ComboBox;
}

namespace DKLIB_DEZI_Formularios {

class clsGesPresentacion;

class clsComboConsulta : public vb::Object {
public:
    clsComboConsulta();
    ~clsComboConsulta() override;
    clsComboConsulta(const clsComboConsulta&) = delete;
    clsComboConsulta& operator=(const clsComboConsulta&) = delete;

    QString strNombre;
    // Caption of the filter's label, in the manager's language.
    QString strDescripcion;
    // The values start with an all-values entry.
    bool booOpcionTodos = false;
    // Width of the combo box and its label; 0 or less keeps the screen's.
    int32_t lngAnchura = 0;
    // The column whose values filter the list; the chosen code goes to its strValorSeleccion.
    DKLIB_DEZI::CampoConsultaPtr objCampoCodigo;
    // The column whose values the combo box shows.
    DKLIB_DEZI::CampoConsultaPtr objCampoDescripcion;
    // The owner; not owned.
    clsGesPresentacion* objGesPresentacion = nullptr;
    // The rows loaded by CargarValores, each keyed by the two columns' field names; the all-values
    // entry is a row without items.
    vb::CollectionPtr colValores;

    // Loads the filter from one configuration row; objGesPresentacion must be set. Each failing step
    // is reported ("Cargar Valores de Combo") and the next still runs; False when any failed.
    bool booCargar(const vb::Collection& p_Valores);
    // Reads the distinct code and description pairs of the manager's list query, by code.
    void CargarValores();
    // Fills the combo box from colValores and selects the entry of the code column's filter value.
    void CargarComboBox(forms::ComboBox& p_Cbo);
    // Takes the index of the entry picked (from 0; -1 none) and stores its code in the code column.
    void lngValorSeleccionado(int32_t p_lngValor);
};

using ComboConsultaPtr = std::shared_ptr<clsComboConsulta>;

} // namespace DKLIB_DEZI_Formularios

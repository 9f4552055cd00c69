#pragma once
// The selection screen: the declarations of the manager's list query in a list view, its filters as
// combo boxes above it, and buttons to change the sort order, print the selected declarations,
// produce their Internet filing file, change a declaration's payment method, select every row,
// print the list and leave. Shown modeless by the manager, which waits until booActivo goes False.
// A row's position in the list view is its position in the manager's colDeclaraciones.
#include "Comun/Formularios/clsListView.h"
#include "Comun/Formularios/clsManejadorControles.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace forms {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListView;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class clsGesPresentacion;

class F_SELECCION : public forms::Form {
    Q_OBJECT
public:
    F_SELECCION();
    ~F_SELECCION() override;

    static const forms::ControlTable Controles;

    // True from creation until the window unloads.
    bool booActivo = true;
    // The manager; set before the window is shown. Not owned.
    clsGesPresentacion* objGesPresentacion = nullptr;

    // Prints the loaded list on the current printer: title, headings, one line a declaration, count.
    void ImprimirLista();

    forms::Frame& Fra() const;
    forms::Label& lblCombo(int Index) const;
    forms::ComboBox& cboSeleccion(int Index) const;
    forms::CommandButton& cmdSelAll() const;
    forms::CommandButton& cmdImprimirLista() const;
    forms::ListView& lstPresentacion() const;
    forms::Label& Lbl(int Index) const;
    forms::CommandButton& cmd(int Index) const;
    Comun_Formularios::clsListView& ListaDeclaraciones() { return m_objListView; }

    // A presentation is running: every control is disabled and the window refuses to close.
    bool booPresentando() const { return m_booPresentando; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void InicializarPantalla();
    void CargarLista();
    void RecargarCombos();
    void cboSeleccion_Click(int Index);
    void cmdSelAll_Click();
    void cmdImprimirLista_Click();
    void cmd_Click(int Index);
    void Presentar(int Index, bool& booError);
    void CambiarFormaPago(bool& booError);

    bool m_booCargando = false;
    bool m_booPresentando = false;
    vb::CollectionPtr m_colSeleccion;
    Comun_Formularios::clsListView m_objListView;
    Comun_Formularios::clsManejadorControles m_objManejadorControles;
};

} // namespace DKLIB_DEZI_Formularios

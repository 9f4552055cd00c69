#pragma once
// The list control's sort-order dialog: on the left the orderable columns that are not in the order
// (sorted by caption), on the right the order, top to bottom in priority, each caption with its
// direction icon (1 ascending, 2 descending). Columns move with the four buttons or by dragging; the
// direction is chosen from a popup menu and switched by double-click; dragging within the order list
// rearranges it. The control hands over the column definitions, the orderable captions and its current
// order; on Accept the order is rebuilt in place from the order list, naming each column by its origin.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class ColumnHeader;
class ListItems;
class ListView;
} // namespace forms

namespace DEKOR_2012_ListaPaginada {

class frmListaOrdenar : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;
    frmListaOrdenar();
    ~frmListaOrdenar() override;

    int intIdioma() const { return m_intIdioma; }
    void SetintIdioma(int p_intIdioma) { m_intIdioma = p_intIdioma; }
    bool booAceptar() const { return m_booAceptar; }
    const vb::CollectionPtr& colDefinicion() const { return m_colDefinicion; }
    void SetcolDefinicion(const vb::CollectionPtr& p_col) { m_colDefinicion = p_col; }
    const vb::CollectionPtr& Orden() const { return m_Orden; }
    void SetOrden(const vb::CollectionPtr& p_col) { m_Orden = p_col; }
    bool booOrdenEstablecido() const { return m_booOrdenEstablecido; }
    void SetbooOrdenEstablecido(bool p_boo) { m_booOrdenEstablecido = p_boo; }
    const vb::CollectionPtr& CamposOrdenables() const { return m_CamposOrdenables; }
    void SetCamposOrdenables(const vb::CollectionPtr& p_col) { m_CamposOrdenables = p_col; }
    // The direction last chosen from the menu: 0 none yet, 1 ascending, 2 descending.
    int intTipoOrdenElegido() const { return m_intTipoOrdenElegido; }

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    forms::ListView& lvCampos() const;
    forms::ListView& lvOrden() const;

    void cmdOrdenar_Click(int Index);
    void cmdOrden_Click(int Index);
    void lvCampos_Click();
    void lvCampos_ColumnClick(forms::ColumnHeader* ColumnHeader);
    void lvCampos_OLEDragDrop(const QString& Data, int& Effect, int Button, int Shift, float x, float y);
    void lvOrden_Click();
    void lvOrden_DblClick();
    void lvOrden_MouseDown(int Button, int Shift, float x, float y);
    void lvOrden_OLEDragDrop(const QString& Data, int& Effect, int Button, int Shift, float x, float y);
    void mnuAscDesc_Click(int Index);

    void MenuDireccion();
    bool booCampoOrdenable(const QString& p_strEtiqueta) const;
    bool booHaySeleccion(forms::ListItems& p_Items) const;
    void EliminarSeleccion(forms::ListItems& p_Items) const;
    void ReordenarLista(int p_intOrigen, int p_intDestino, forms::ListView& p_lv) const;

    int m_intIdioma = 0;
    bool m_booAceptar = false;
    vb::CollectionPtr m_colDefinicion;
    vb::CollectionPtr m_Orden = vb::Collection::New();
    bool m_booOrdenEstablecido = false;
    vb::CollectionPtr m_CamposOrdenables = vb::Collection::New();
    vb::CollectionPtr m_colCatalogoCampos = vb::Collection::New();
    int m_intTipoOrdenElegido = 0;
};

} // namespace DEKOR_2012_ListaPaginada

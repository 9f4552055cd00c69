#pragma once
// The controller of one list grid on a host form: runs the list query of a named SQL connection with
// the form's conditions and order, turns every row into an instance of the item object, shows the
// instances in the grid through the screen interface named like the item, puts the selection back on
// the row the form asks for, enables the form's controls that need rows, and prints a list.
//
// Entries are keyed collections: a column ("COLUMNA" from 1, "ANCHO" in twips, 0 hides it,
// "ALINEACION" the grid's code), a condition ("PROPIEDAD", "OPERADOR", "VALOR" and, once known,
// "CAMPO" the column it compares), a dependent control ("NOMBRE", "INDEX").
//
// Rows, conditions and printed instances are counted in 32 bits: a list is not limited to 32,767 rows.
#include "DKLIB_GPAN/Componente.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace DKLIB_GBD {
class IInterfazAlmacenamiento;
}
namespace DKLIB_GSQL {
class IGestorConexSQL;
}

namespace DKLIB_GPAN {

class clsGestorPantallas;
class clsInterfazPantalla;

class clsControladorGrid {
public:
    explicit clsControladorGrid(const vb::Componente& p_Componente = ComponenteGPAN());
    clsControladorGrid(const clsControladorGrid&) = delete;
    clsControladorGrid& operator=(const clsControladorGrid&) = delete;

    // The loaded instances, one per data row, in grid order. Each load puts a new collection here;
    // one taken earlier stays valid for whoever holds it.
    vb::CollectionPtr Datos = vb::Collection::New();
    // Language of the headers and cell texts, "C" or "E".
    QString strIdioma = QStringLiteral("C");

    // The values the row to reselect must hold, in the order of the selection fields.
    void ValoresSeleccion_ADD(const QVariant& p_varValor);
    void ValoresSeleccion_RESET();

    // A column's width and alignment, applied to the grid by Inicializar (entries added later have no
    // effect).
    void AddColumna(int32_t p_lngColumna, int32_t p_lngAncho, int32_t p_lngAlineacion);

    // Binds the controller. Each registered condition gets the column the connection maps to its
    // property; a condition that already has one keeps it and its second column is reported. The
    // language given is not taken: strIdioma keeps its value.
    void Inicializar(clsGestorPantallas& p_GestorPantallas, DKLIB_GSQL::IGestorConexSQL& p_GestorConexionesSQL,
                     DKLIB_GBD::IInterfazAlmacenamiento& p_GestorAlmacenamiento,
                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, forms::Form& p_Form,
                     const QString& p_strConexion, const QString& p_strItem, const QString& p_strIdioma,
                     forms::FlexGrid& p_Grid);

    // The number of loaded instances, and the selected data row (the grid's RowSel); 0 on an error.
    int32_t lngFilas() const;
    int32_t lngFilaSeleccionada() const;

    // A condition of the list query on a property of the item; p_strCampo names its column when it
    // is added after Inicializar.
    void AddCondicionConsulta(const QString& p_strCampoItem, const QString& p_strOperando, const QVariant& p_varValor,
                              const QString& p_strCampo = QString());
    // Removes the first condition on that property (compared exactly); nothing when there is none.
    void RemoveCondicionConsulta(const QString& p_strCampoItem);
    // A control of the form (by name and control-array index) enabled only while the list has rows.
    void AddControlDependiente(const QString& p_strNombre, int16_t p_intIndex);
    // A selection field: the number of the item's property, in property order from 1, that the
    // selection value of the same position must equal.
    void AddCampoSeleccion(int16_t p_intNumero);

    // Loads the list in the order given (column names sorted "ASC", or entries "CAMPO" and
    // "TIPO_ORDEN"), shows it, reselects the row holding the selection values (else row 1; with
    // p_booFilaTopRow scrolled to the top when out of view) and enables or disables the dependent
    // controls.
    void CargarGrid(const vb::Collection& p_CamposOrden, bool p_booFilaTopRow = false);

    // Shows the instances in the grid, one row each through the screen interface named like the
    // item, with the property descriptions as headers, and selects row 1. Without instances one
    // empty data row remains.
    void CargarFlexGrid(forms::FlexGrid& p_Grid, const vb::Collection& p_Datos,
                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                        const QString& p_strIdioma);

    // Prints the instances on the current printer as fixed-width lines: rule, titles, header, one
    // numbered line per instance and the totals of the properties named in p_colTotales. The grid
    // decides which columns print (width above 0) and their alignment. The print job is named after
    // the first title that is not blank; the application's title and the mouse pointer are restored.
    void ImprimirFlexGrid(const QString& p_strTitulo, const QString& p_strTitulo2, forms::FlexGrid& p_Grid,
                          const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                          const QString& p_strObjeto, const QString& p_strIdioma, const vb::Collection& p_colTotales,
                          bool p_booHorizontal, int32_t p_lngTama = 7);

    // Selects data row p_lngNum across all columns; errors are ignored.
    void SeleccionarFilaGrid(forms::FlexGrid& p_Grid, int32_t p_lngNum);

private:
    bool booCargarLista(vb::Collection& p_Datos, const vb::Collection& p_CamposOrden);
    void AplicarColumnas();
    int32_t lngFilaSeleccion() const;
    void HabilitarControlesDependientes(bool p_booHabilitar);
    // The screen interface named like the item; raises when there is none.
    clsInterfazPantalla& InterfazItem() const;
    const DKDOC_GOBJ::clsgestorObjetos& GestorObjetos() const;

    vb::Componente m_componente;
    clsGestorPantallas* m_GestorPantallas = nullptr;
    DKLIB_GSQL::IGestorConexSQL* m_GestorConexionesSQL = nullptr;
    DKLIB_GBD::IInterfazAlmacenamiento* m_GestorAlmacenamiento = nullptr;
    const DKDOC_GOBJ::clsgestorObjetos* m_GestorObjetos = nullptr;
    QPointer<forms::Form> m_Form;
    QPointer<forms::FlexGrid> m_Grid;
    QString m_strConexion;
    QString m_strItem;
    vb::Collection m_colColumnas;
    vb::Collection m_colCondiciones;
    vb::Collection m_colDependientes;
    QList<int16_t> m_CamposSeleccion;
    QList<QVariant> m_ValoresSeleccion;
    // The rows' texts of a load before they go into the grid; its room serves the next load.
    forms::FlexGridRows m_FilasGrid;
};

} // namespace DKLIB_GPAN

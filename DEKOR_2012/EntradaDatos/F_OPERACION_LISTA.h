#pragma once
// The operations of one declaration, in the paged list control: new, modify, delete, the switch to
// the declaration's rectifications, and exit. A child window of the main window: the caller puts the
// "DECLARACION" and "DECLARANTE" records into colDatos, sets strIdioma, shows the form without the
// modal flag, waits until booFinPantalla and then reads booRectificaciones. The operations are edited
// in F_OPERACION, a new one may take its counterparty from F_OPERADOR_LISTA; the list writes nothing
// itself.
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "ListaPaginada/ListWindow.h"
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_EntradaDatos {

class F_OPERACION_LISTA : public DEKOR_2012_ListaPaginada::ListWindow, public DKLIB_GPAN::IIdiomaVentana {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_OPERACION_LISTA();
    ~F_OPERACION_LISTA() override;

    QString strIdioma = QStringLiteral("C");
    vb::CollectionPtr colDatos = vb::Collection::New();
    bool booFinPantalla = false;
    bool booRectificaciones = false;

    DEKOR_2012_ListaPaginada::ctrlLista& grdOperaciones() const;

    // The program's language changed while the list is open: the heading's period, the columns' titles,
    // the member states' names and what it opens and asks next in the new language; the rows shown stay.
    void CambiarIdioma(const QString& p_strIdioma) override;

    // Replaces the item of that key by the value at the item's own position.
    static void SustituirElemento(vb::Collection& p_colElemento, const QVariant& p_varValor, const QString& p_strClave);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // After a restore: while the restored data hold its declaration.
    bool booRegistroVigente(const dao::DatabasePtr& p_BD) override;

private:
    void cmd_Click(int Index);
    void grdOperaciones_BeforeShow(vb::Collection& p_colFila, QString& p_strMarca);
    void grdOperaciones_BeforePrint();
    void grdOperaciones_DblClick();
    // New (p_booNueva) or modify: the operation form, after the operator pick list for a new one
    // when the declarant has stored operators; then the list reloaded on the operation.
    void EditarOperacion(bool p_booNueva);
    void BorrarOperacion();
    // Whether the list has a selected row.
    bool booHaySeleccion() const;
    // The heading: the declarant's name, the exercise and the period of the declaration record.
    void MostrarCabecera();
    // The query's columns in the window's language: the member state's name of its own.
    void ElegirColumnas();

    // The query's columns of the list's definition, the Spanish ones.
    QString m_strSelectDefinicion;
};

} // namespace DEKOR_2012_EntradaDatos

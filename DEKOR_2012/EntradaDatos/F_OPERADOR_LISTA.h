#pragma once
// The pick list of the declarant's stored counterparties (operators), from which a new operation or
// rectification starts. Modal, not a child window: the caller sets strIdioma and colDatos (the
// "DECLARANTE" and "DECLARACION" records) and shows it modally; colDatosGrabados then holds those
// records and an "OPERADOR" record (the chosen operator, or an empty one for another operator), or is
// null when the user cancelled.
#include "DKLIB_GPAN/clsControladorGrid.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace forms {
class FlexGrid;
}

namespace DEKOR_2012_EntradaDatos {

class F_OPERADOR_LISTA : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_OPERADOR_LISTA();
    ~F_OPERADOR_LISTA() override;

    QString strIdioma = QStringLiteral("C");
    vb::CollectionPtr colDatos = vb::Collection::New();
    vb::CollectionPtr colDatosGrabados;

    forms::FlexGrid& grdOperadores() const;
    // The grid controller, for the grid's rows and selection.
    DKLIB_GPAN::clsControladorGrid& Controlador() const { return *m_Controlador; }

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void RefrescarGrid();
    void optOperador_Click(int Index);
    void grdOperadores_SelChange();
    void cmd_Click(int Index);
    void Aceptar();

    std::unique_ptr<DKLIB_GPAN::clsControladorGrid> m_Controlador;
    bool m_booOperadorSeleccionado = false;
    bool m_booSeleccionando = false;
};

} // namespace DEKOR_2012_EntradaDatos

#pragma once
// The presenter's editor: the one presenter of the user database (NIF, name, address, position),
// its contact person (itself or another person) and its legal representative. Not a child window:
// the caller shows it modally, then reads colDatosGrabados. With no records given it loads the
// stored presenter itself, and opens empty as a new presenter when there is none.
#include "Datos/clsPresentador.h"
#include "Datos/clsRepresentante.h"
#include "EntradaDatos/DataEntryForm.h"

namespace DEKOR_2012_EntradaDatos {

class F_PRESENTADOR : public DataEntryForm {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_PRESENTADOR();

    // The stored presenter's NIF, set by the caller with colDatos.
    QString strNif;

protected:
    void Form_Load() override;

    void MostrarOpciones(vb::Collection& p_colDatos) override;
    void LeerPantalla(vb::CollectionPtr p_colDatos) override;
    bool booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad) override;
    bool booGuardar(vb::Collection& p_colDatos) override;
    void CambioClave(int Index) override;

private:
    void txt_LostFocus(int Index);
    void Opt_Click(int Index);
    void cmdL_Click(int Index);
    void SalirNifPresentador();
    void SalirNifRepresentante();
    // The province and municipality codes and the postal code of a record read from the screen.
    void CodificarDireccion(vb::Collection& p_Registro);

    bool booNifModificado = false;
    bool booNifReprModificado = false;
    bool booExistePersonaP = false;
    bool booExistePersonaR = false;
    QString strNifAnt;
    DEKOR_2012_Datos::clsPresentador m_Presentador;
    DEKOR_2012_Datos::clsRepresentante m_Representante;
};

} // namespace DEKOR_2012_EntradaDatos

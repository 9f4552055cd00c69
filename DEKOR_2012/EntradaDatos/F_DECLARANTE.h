#pragma once
// The declarant's editor: its NIF and name, the NIF of the legal representative of a minor, the
// contact person (the presenter's, the declarant itself or another person) and the declarant's
// representative with its address. A child window of the main window: the caller shows it without
// the modal flag and waits until it has unloaded (booActivo False), then reads colDatosGrabados and
// booAceptar.
#include "Datos/clsDeclarante.h"
#include "Datos/clsRepresentante.h"
#include "EntradaDatos/DataEntryForm.h"

namespace DEKOR_2012_EntradaDatos {

class F_DECLARANTE : public DataEntryForm {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_DECLARANTE();

    bool booActivo = false;
    bool booAceptar = false;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    void MostrarOpciones(vb::Collection& p_colDatos) override;
    void LeerPantalla(vb::CollectionPtr p_colDatos) override;
    bool booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad) override;
    bool booGuardar(vb::Collection& p_colDatos) override;
    void PonerAceptar(bool p_booAceptar) override { booAceptar = p_booAceptar; }
    void CambioClave(int Index) override;
    // The declarant, its representative and the presenter read again by the declarant's NIF; a new
    // declarant keeps what was typed.
    bool booMostrarRestaurado() override;
    // The representative's province and municipality named in the new language.
    void NombrarEnIdioma(const vb::Collection& p_colLeidos) override;

private:
    void txt_LostFocus(int Index);
    void Opt_Click(int Index);
    void cmdL_Click(int Index);
    void SalirNifDeclarante();
    void SalirNifRepresentante();

    bool booNifModificado = false;
    bool booNifReprModificado = false;
    bool booExistePersonaD = true;
    bool booExistePersonaR = true;
    DEKOR_2012_Datos::clsDeclarante m_Declarante;
    DEKOR_2012_Datos::clsRepresentante m_Representante;
};

} // namespace DEKOR_2012_EntradaDatos

#pragma once
// The editor of one rectification of a declaration: the operation as it was declared (country, VAT
// number, name, key, exercise, period and base) beside the values that correct it, and the kind of
// rectification (1: only the base changes; 2: other data too). The rectifications list sets
// strIdioma, booAlta and colDatos ("DECLARANTE", "DECLARACION", "RECTIFICACION"), shows it without the
// modal flag and waits until it has unloaded (booActivo False); colDatosGrabados then holds the saved
// record, or nothing when the user cancelled. The editor works on the instances of colDatos
// themselves: showing a kind 1 writes the declared counterparty into the rectified one, and reading
// the screen sets the declaration's period code from its period text.
#include "Datos/clsRectificacion349.h"
#include "EntradaDatos/DataEntryForm.h"

#include <cstdint>

namespace DEKOR_2012_Listas_Formularios {

class F_RECTIFICACION : public DEKOR_2012_EntradaDatos::DataEntryForm {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_RECTIFICACION();

    // True: a new rectification, inserted on Accept; False: it replaces the stored one.
    using DataEntryForm::booAlta;
    // True from loading until unloading.
    bool booActivo = false;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    void MostrarOpciones(vb::Collection& p_colDatos) override;
    void LeerPantalla(vb::CollectionPtr p_colDatos) override;
    bool booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad) override;
    bool booGuardar(vb::Collection& p_colDatos) override;
    void CambioClave(int Index) override;
    bool booPreguntarAlCancelar() const override { return booDatosCambiados; }
    // While the restored data hold the declaration: the stored rectification read again by its key
    // and shown, False when it is gone; a new one keeps what was typed.
    bool booMostrarRestaurado() override;

private:
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    void Opt_Click(int Index);
    void cmdL_Click(int Index);

    // The screen into a fresh rectification beside the instances of the declarant and declaration.
    void PAN_MEM(vb::CollectionPtr p_colDatos);
    // The declared counterparty (and, when asked, the base) into the rectified one.
    void AsignarDeclaradoRectificado(vb::Collection& p_colDatos, bool p_booBase);
    // The rectified country, VAT number, name, key and their pick buttons enabled (kind 2), or holding
    // the declared values and disabled.
    void HabilitarRectificacion(vb::Collection& p_colDatos, bool p_booHabilitar);
    // The values shown, with the enabling and the option of their kind.
    void MEM_PAN(vb::CollectionPtr p_colDatos);
    void EnfocarCampo(int Index);
    // The screen read and shown again.
    void Releer(bool p_booCopiarDeclarado = false, bool p_booBase = false);
    // The field's own work when it is left (country, VAT number, key and period completion).
    void SalirCampo(int Index);
    void SalirPais(int Index, int IndexNif, int IndexNombre, int IndexLista, bool p_booOperador);
    void CompletarNombre(int IndexPais, int IndexNif, int IndexNombre);
    bool booTodoDeclarado() const;

    DEKOR_2012_Datos::clsRectificacion349 objRectificacion;
    bool booAltaInicial = false;
    bool booImporteForzado = false;
    bool booDeclaradoCompleto = false;
    bool booDescargado = false;
    bool booDatosCambiados = false;
    int lngCampoActivo = 0;
};

} // namespace DEKOR_2012_Listas_Formularios

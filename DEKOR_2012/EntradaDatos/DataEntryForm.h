#pragma once
// What the record editors share: a form bound by its name to one screen definition and one screen
// interface of the screen manager, editing record instances kept in one collection keyed by object
// name, with a control array "txt" of masked text boxes, Accept and Cancel buttons "cmd" and the
// "cmdL" buttons of the code-list pick lists. The caller sets strIdioma (and colDatos to edit stored
// records), shows the form, waits until it has unloaded, reads colDatosGrabados and releases it.
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "dao/DatabaseReopenListener.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace Comun_Formularios {
class ctlTextBox;
}
namespace forms {
class OptionButton;
}
namespace vb {
class Componente;
}

namespace DEKOR_2012_EntradaDatos {

class DataEntryForm : public forms::Form, public dao::DatabaseReopenListener, public DKLIB_GPAN::IIdiomaVentana {
    Q_OBJECT
public:
    QString strIdioma = QStringLiteral("C");
    QString strNombre;
    vb::CollectionPtr colDatos = vb::Collection::New();
    // The records as saved; null unless Accept saved them.
    vb::CollectionPtr colDatosGrabados;

    // After a restore the editor shows its record as the restored data hold it, what was typed
    // dropped, or closes without saving when that record is gone (its caller sees nothing saved);
    // booMostrarRestaurado tells which.
    void DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after, bool replaced) override;

    // The program's language changed while the editor is open: what its screen holds, typed or not,
    // shown again in the new language (the descriptions of its codes, the texts it composes), its
    // boxes, pick lists and questions in it from then on; whether it counts as changed stays.
    void CambiarIdioma(const QString& p_strIdioma) override;

    Comun_Formularios::ctlTextBox& txt(int Index) const;
    forms::OptionButton& Opt(int Index) const;

protected:
    explicit DataEntryForm(const QString& p_strNombre);

    // Captions by language (not centred) and the bound controls prepared by the screen manager.
    void PrepararPantalla();
    // Fills the controls from the records: the screen interface's bound controls, then the form's own
    // (MostrarOpciones); nothing counts as a change meanwhile.
    void MostrarPantalla(vb::CollectionPtr p_colDatos);
    // Fills the bound controls from records read from the screen, leaving the options as the user
    // left them: the read writes one kind for no option chosen, which showing it would choose.
    void MostrarLeido(vb::CollectionPtr p_colDatos);
    virtual void MostrarOpciones(vb::Collection& p_colDatos) = 0;
    // Builds fresh records in the collection and copies the screen into them.
    virtual void LeerPantalla(vb::CollectionPtr p_colDatos) = 0;
    // Copies the screen's bound controls into the records; false when the copy failed.
    bool booPAN_MEM(vb::Collection& p_colDatos);
    // Validation and save of the records read on Accept; the validation names the faulty field.
    virtual bool booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad) = 0;
    virtual bool booGuardar(vb::Collection& p_colDatos) = 0;
    // After the language changed: the boxes in which the user types the name of a code (a province)
    // take that code's name in the new language; p_colLeidos holds the screen as read in the language
    // it showed before.
    virtual void NombrarEnIdioma(const vb::Collection& /*p_colLeidos*/) {}
    // Whether the form was accepted (forms that keep booAceptar).
    virtual void PonerAceptar(bool) {}
    // The index of a key field whose change must be checked again.
    virtual void CambioClave(int) {}
    // Whether Cancel asks to save: any change since the form loaded, even when the screen was
    // refreshed or the focus moved since.
    virtual bool booPreguntarAlCancelar() const { return booModificado || booCambiosDesdeCarga; }
    // After a restore: the record edited read again from the restored data and shown, True; False when
    // the restored data lack it (for a new one, the record it belongs to), and the editor closes. An
    // editor that does not follow a restore closes.
    virtual bool booMostrarRestaurado() { return false; }

    // After leaving a changed field: the screen read and shown again, so that what the records
    // compute appears at once; the form counts as unchanged afterwards.
    void Refrescar();
    // The pick list of a code list: the title is message CLS p_lngTitulo; the entry picked goes to
    // the box bound to the object property, its code or description as Text and its code as
    // strCodigo; the box gets the focus before (or, with p_booFocoAlFinal, after) the values.
    void AbrirLista(int32_t p_lngTitulo, const QString& p_strLista, const QString& p_strObjeto,
                    const QString& p_strPropiedad, bool p_booDescripcion, bool p_booFocoAlFinal);
    // The existing-person question (message PAN 11), titled with the caption and the description of
    // the object's NIF; true for Yes.
    bool booPreguntarPersona(const QString& p_strObjeto);
    // The identifier in the validator's formatted form, shown in the box; the text when it is empty.
    QString NormalizarNif(int Index);
    void DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strMensaje(const QString& p_strGrupo, int32_t p_lngNumero) const;
    vb::CollectionPtr Lista(const QString& p_strLista) const;
    static const vb::Componente& Componente();

    void cmd_Click(int Index);
    void txt_Change(int Index);
    void Form_KeyPress(int& KeyAscii) override;

    bool booCargando = false;
    // A change since the screen was last filled (read again when the field is left).
    bool booModificado = false;
    // A change since the form loaded: the loader clears it once the records are shown.
    bool booCambiosDesdeCarga = false;
    bool booAlta = false;

private:
    void Mostrar(vb::CollectionPtr p_colDatos, bool p_booOpciones);
    void Aceptar();
    void Cancelar();
};

// A record instance of the collection; null when it holds none.
vb::CollectionPtr Registro(const vb::Collection& p_colDatos, const QString& p_strObjeto);

} // namespace DEKOR_2012_EntradaDatos

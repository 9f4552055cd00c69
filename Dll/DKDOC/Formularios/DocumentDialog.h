#pragma once
// What the modal dialogs that edit one data group of an attached document share: the document they
// are handed, the new-document flag copied from the caller, the captions and bindings of their
// screen, the transfer between the bound controls and a fresh instance of the document's object,
// and Accept (validate with the document, store the group, focus the failing control) and Cancel on
// cmd(0) and cmd(1). Enter acts as Tab. booAceptar is True only once the group was stored.
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

namespace forms {
class CommandButton;
}
namespace DKDOC {
class DocumentFrame;
}
namespace DKLIB_GPAN {
class clsGestorPantallas;
}
namespace DKDOC_GOBJ {
class clsgestorObjetos;
}

namespace DKDOC_Formularios {

class DocumentDialog : public forms::Form {
    Q_OBJECT
public:
    // What tells one dialog from another.
    struct Definicion {
        const char* objeto;         // object of the document, key of its instance in the data
        const char* conexion;       // named connection Accept stores
        const char* tituloInicializar;
        const char* tituloPAN_MEM;
        const char* tituloMEM_PAN;
    };

    ~DocumentDialog() override;

    // True only after Accept validated and stored the dialog's group.
    bool booAceptar = false;

    // 0 Accept, 1 Cancel.
    forms::CommandButton& cmd(int p_intIndice) const;
    // The document being edited: the caller's once Inicializar has run.
    DKDOC::DocumentFrame& objDocumento() const { return *m_objDocumento; }
    const QString& strNombreForm() const { return m_strNombreForm; }

protected:
    DocumentDialog(const QString& p_strNombre, const Definicion& p_Definicion,
                   std::unique_ptr<DKDOC::DocumentFrame> p_objPropio);

    // Wires Accept and Cancel once the dialog's controls are built.
    void ConectarBotones();
    // Takes the caller's document (of the dialog's object, else a type mismatch), language and flag.
    void TomarDocumento(DKDOC::DocumentFrame& p_objDocumento, const QString& p_strIdioma, bool p_booAlta);

    // The load's first steps: the dialog's name, the captions in the language (not centred) and the
    // bindings of its screen. Each step that fails shows its box titled "Form load" and the next runs.
    void PrepararPantalla();
    // Screen to memory: a new instance of the object under its name, read from the bound controls,
    // then the values the dialog writes itself.
    void PAN_MEM(vb::Collection& p_colDatos);
    // Memory to screen: the bound controls, then what the dialog keeps itself.
    void MEM_PAN(vb::Collection& p_colDatos);
    // The dialog's own values written into the instance read from the screen.
    virtual void EscribirValoresPropios(vb::Collection& p_Instancia) { (void)p_Instancia; }
    // The dialog's own values taken from the instance shown.
    virtual void LeerValoresPropios(vb::Collection& p_Instancia) { (void)p_Instancia; }
    // The property the focus goes to when the validation fails without naming one.
    virtual QString strCampoSinNombre() const { return QString(); }

    // Runs one step of a procedure; a failure shows its box with the title and the caller goes on.
    bool Paso(const char* p_strTitulo, const std::function<void()>& p_Paso);

    void Form_KeyPress(int& KeyAscii) override;
    // As it is first shown: what the screen holds, to which Cancel compares it.
    void Form_Activate() override;

    DKLIB_GPAN::clsGestorPantallas& Pantallas() const;
    DKDOC_GOBJ::clsgestorObjetos& Objetos() const;
    QString Objeto() const;

    QString m_strIdioma;
    bool m_booAlta = false;

private:
    void cmd_Click(int Index);
    void Aceptar();
    // Cancel, and Escape: when the screen changed since it was first shown, the question whether to
    // save the changes, as the program's editors ask it: Yes accepts, No closes, Cancel stays.
    void Cancelar();
    // The values of the dialog's controls, as one text.
    QString strPantalla() const;

    const Definicion& m_Definicion;
    QString m_strNombreForm;
    DKDOC::DocumentFrame* m_objDocumento = nullptr;
    // The placeholder made with the dialog, released when the caller's document is taken.
    std::unique_ptr<DKDOC::DocumentFrame> m_objPropio;
    bool m_booMostrado = false;
    QString m_strPantallaMostrada;
};

} // namespace DKDOC_Formularios

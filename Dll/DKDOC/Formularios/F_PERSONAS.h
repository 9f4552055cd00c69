#pragma once
// The persons of a document: the contributor (the appellant of an appeal) and the representative,
// and for an appeal the appellant's bank account. The boxes are bound to the document's properties
// by the screen interface the caller names; the form keeps no person data of its own. On Accept the
// document validates the screen and stores each person (one row per NIF, updated when the NIF is
// stored already) and then the persons part of the document.
#include "DKDOC/IVentanas.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>

namespace Comun_Formularios {
class ctlTextBox;
}
namespace forms {
class CommandButton;
class Frame;
class Label;
} // namespace forms
namespace vb {
class Collection;
}
namespace DKDOC {
class DocumentFrame;
}

namespace DKDOC_Formularios {

struct ParametrosPersonas;

class F_PERSONAS : public forms::Form, public DKDOC::IVentana {
    Q_OBJECT
public:
    F_PERSONAS();
    ~F_PERSONAS() override;

    // The window's design, with the bank row.
    static const forms::ControlTable Controles;
    // What the form loses without the bank row: the frames, the buttons and the form move up by it.
    static constexpr int kAltoBanco = 450;

    // True once Accept has validated and stored every part.
    bool booAceptar = false;

    // Takes the document, the names that say which screen, groups and properties the form serves,
    // and the person data the main program handed over. Touches no control.
    void Inicializar(DKDOC::DocumentFrame& p_objClase, const QString& p_strObjeto, const QString& p_strIdioma,
                     bool p_booAlta, const QString& p_strConPer, const QString& p_strConRep, const QString& p_strConMod,
                     const QString& p_strNombre, const QString& p_strCabPer, const QString& p_strCabRep,
                     bool p_booDatosBancarios, vb::Collection& p_colRecurrente, vb::Collection& p_colRepresentante);

    // The document window's hook: shows the form modally for those values; its booAceptar.
    static bool booMostrar(const ParametrosPersonas& p_Parametros);

    Comun_Formularios::ctlTextBox& txt(int p_intIndice) const;
    forms::Label& lbl(int p_intIndice) const;
    forms::Frame& fra(int p_intIndice) const;
    // 0 accept, 1 cancel.
    forms::CommandButton& cmd(int p_intIndice) const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void txt_LostFocus(int Index);
    void Aceptar();
    void PAN_MEM(vb::Collection& p_colDatos);
    void MEM_PAN();
    void CargarDatosPersona(bool p_booRepresentante);
    void RecuperarNIFs(const vb::Collection& p_colDatos, QString& p_strNifPersona, QString& p_strNifRepresentante);
    bool booGuardarPersona(const QString& p_strConPer, const QString& p_strConRep, const QString& p_strConMod,
                           vb::Collection& p_colDatos);
    bool booExistePersona(const QString& p_strNif);
    void FormatearCodigoPostal(vb::Collection& p_colDatos, const QString& p_strObjeto, const QString& p_strPropiedad);
    DKDOC::DocumentFrame& Documento() const;

    // Copies of Inicializar's arguments; the document and the collections are the caller's.
    DKDOC::DocumentFrame* m_objClase = nullptr;
    QString m_strObjeto;
    QString m_strIdioma;
    bool m_booAlta = false;
    QString m_strConPer;
    QString m_strConRep;
    QString m_strConMod;
    QString m_strNombre;
    QString m_strCabPer;
    QString m_strCabRep;
    bool m_booDatosBancarios = false;
    vb::Collection* m_colRecurrente = nullptr;
    vb::Collection* m_colRepresentante = nullptr;
};

} // namespace DKDOC_Formularios

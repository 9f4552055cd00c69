#pragma once
// The dialogs that place a document in its tax concept, exercise and period: the headers of a
// requirement response (F_CAB_REQ) and of a rectification writ (F_CAB_REC), and the appealed act of
// an appeal (F_IDENTIFICACION). Their three lists cbo(0) concepts, cbo(1) exercises and cbo(2)
// periods are filled and positioned by the document's catalogue through the header window's
// interface; every selection, the program's too, runs cbo_Click, which keeps the concept, model,
// exercise and period that Accept writes into the document's object. The organ box shows the
// catalogue's organ and is disabled; the appealed act of the models "200" and "220" fills it only
// when its first kind of act is ticked.
#include "DKDOC/Formularios/DocumentDialog.h"
#include "DKDOC/IVentanas.h"

#include <array>
#include <memory>

namespace forms {
class ComboBox;
class CheckBox;
} // namespace forms
namespace Comun_Formularios {
class ctlTextBox;
}
namespace DKDOC {
class clsGestorPeriodos;
}

namespace DKDOC_Formularios {

class HeaderDialog : public DocumentDialog, public DKDOC::IVentanaCabecera {
    Q_OBJECT
public:
    struct Configuracion {
        DocumentDialog::Definicion dialogo;
        const char* prefijo;         // of the object's properties
        const char* tituloListas;    // box title of the lists' Click
        const char* etiquetas;       // the labels' control array
        int etiquetaEjercicio;       // the exercise's and the period's labels
        int etiquetaPeriodo;
        bool booActoRecurrido;       // the appealed act: the organ rule of its models, the kinds of act
    };

    ~HeaderDialog() override;

    // Takes the document, the language, the model and the new-document flag (copied, not written back).
    void Inicializar(DKDOC::DocumentFrame& p_objDocumento, const QString& p_strIdioma, const QString& p_strModelo,
                     bool& p_booAlta);

    DKDOC::ICombo& cbo(int p_intIndice) override;
    forms::ComboBox& Lista(int p_intIndice) const;
    Comun_Formularios::ctlTextBox& txt(int p_intIndice) const;
    forms::CheckBox& chk(int p_intIndice) const;

    // The values the lists keep, as Accept writes them.
    const QString& strModelo() const { return m_strModelo; }
    const QString& strConcepto() const { return m_strConcepto; }
    const QString& strEjercicio() const { return m_strEjercicio; }
    const QString& strPeriodo() const { return m_strPeriodo; }

protected:
    HeaderDialog(const QString& p_strNombre, const Configuracion& p_Config, forms::ControlTable p_Controles,
                 int p_intAncho, int p_intAlto, std::unique_ptr<DKDOC::DocumentFrame> p_objPropio);

    void Form_Load() override;
    void EscribirValoresPropios(vb::Collection& p_Instancia) override;
    void LeerValoresPropios(vb::Collection& p_Instancia) override;
    QString strCampoSinNombre() const override;

private:
    class Combo;

    void cbo_Click(int Index);
    void chk_Click(int Index);
    void txt_LostFocus(int Index);
    void CargarEjerciciosYPeriodos();
    // The organ's text into its box (over what it holds when forced), the box disabled when asked.
    void MostrarOrgano(bool p_booForzar, bool p_booDeshabilitarSiVacio);
    bool booOrganoPorActo() const;
    DKDOC::clsGestorPeriodos& Periodos() const;
    QString Propiedad(const char* p_strSufijo) const;

    const Configuracion& m_Config;
    std::array<std::unique_ptr<Combo>, 3> m_Combos;
    QString m_strModelo;
    QString m_strEjercicio;
    QString m_strConcepto;
    QString m_strPeriodo;
};

} // namespace DKDOC_Formularios

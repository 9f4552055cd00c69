#pragma once
// The bindings of one screen: which object property is shown in which control of the form, with the
// control type, field format and alignment (rows of INTERFACES_PAN, eight texts by position:
// screen, object, property, control, index, control type, format, alignment), keyed by the binding
// key of the object and property, in CONTROL, INDICE order.
//
// The transfers move values along all bindings at once: prepare the controls (PAN_INI), show object
// instances in them (MEM_PAN), take the user's input back (PAN_MEM), or turn the instances into
// screen texts without a form (MEM_GRID, MEM_LIST). The values in memory are a collection of object
// instances (collections of typed values keyed by property) keyed by object name. Each returns True
// when no binding failed; a failing binding shows its box and the others are still transferred.
#include "DKLIB_GPAN/clsFormato.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace forms {
class Form;
class Object;
} // namespace forms

namespace DKLIB_GPAN {

class clsGestorPantallas;

class clsInterfazPantalla : public vb::Object {
public:
    QString strPantalla;
    vb::Collection Controles;
    clsGestorPantallas* GestorPantallas = nullptr; // the manager that loaded it

    // The key of the interface in the screen manager: its screen name.
    QString strKey() const { return strPantalla; }

    // Prepares every bound control: maximum length, alignment, tooltip (the property's description
    // in the language) and format properties.
    bool booPAN_INI(forms::Form& p_Form, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                    const QString& p_strIdioma);
    // Shows every bound property of the instances in its control.
    bool booMEM_PAN(forms::Form& p_Form, const vb::Collection& p_Valores,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma);
    // Stores the text of every bound control, in the host character subset ("*" and "#" become
    // blanks), converted to the property's memory type, into the instances.
    bool booPAN_MEM(forms::Form& p_Form, vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                    const QString& p_strIdioma);

    // The control of the binding of that object property. A binding the screen lacks shows a box
    // titled "Obtener Control"; a control the form lacks one titled "Asignar control". False then.
    bool booObtenerControl(forms::Form& p_Form, const QString& p_strObjeto, const QString& p_strPropiedad,
                           forms::Object*& p_Control);

    // The screen texts of the bindings for one grid row, separated by tabs.
    QString strMEM_GRID(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                        const QString& p_strIdioma) const;
    // The bindings of strMEM_GRID resolved once for the grid rows of one load: each binding's object,
    // property and effective format. False when resolving a binding would show a box (each row then
    // resolves it again through strMEM_GRID and shows it).
    struct VinculoGrid {
        QString strObjeto;
        QString strPropiedad;
        clsFormato Formato;
    };
    bool booPrepararMEM_GRID(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                             std::vector<VinculoGrid>& p_Vinculos) const;
    // The texts of strMEM_GRID through the resolved bindings, one per binding rather than joined.
    QStringList CeldasMEM_GRID(const std::vector<VinculoGrid>& p_Vinculos, const vb::Collection& p_Valores) const;
    // The same texts appended one by one to the list; nothing when there is no list.
    void MEM_LIST(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                  const QString& p_strIdioma, vb::Collection* p_colValoresListado) const;

private:
    enum class Modo { PAN_INI, MEM_PAN, PAN_MEM, MEM_GRID, MEM_LIST };
    // The engine of the transfers, binding by binding in Controles order. The modes with a form need
    // one; MEM_GRID appends each binding's screen text to p_strResultado (a tab ahead of it from the
    // second on), MEM_LIST to p_colValoresListado when there is one. A binding whose memory value
    // cannot be read takes an empty text there.
    bool Transferir(Modo p_Modo, forms::Form* p_Form, const vb::Collection& p_Valores,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma,
                    vb::Collection* p_colValoresListado, QString& p_strResultado) const;
};

} // namespace DKLIB_GPAN

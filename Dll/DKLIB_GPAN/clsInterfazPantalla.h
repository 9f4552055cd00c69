#pragma once
// The bindings of one screen: which object property is shown in which control of the form, with the
// control type, field format and alignment (rows of INTERFACES_PAN, eight texts by position:
// screen, object, property, control, index, control type, format, alignment), keyed by the binding
// key of the object and property, in CONTROL, INDICE order.
#include "vb/Collection.h"

#include <QString>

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

    // The control of the binding of that object property. A binding the screen lacks shows a box
    // titled "Obtener Control"; a control the form lacks one titled "Asignar control". False then.
    bool booObtenerControl(forms::Form& p_Form, const QString& p_strObjeto, const QString& p_strPropiedad,
                           forms::Object*& p_Control);

    // The screen texts of every binding's memory value (p_Valores: instances keyed by object name),
    // in binding order, joined by tabs: one grid row. A binding whose value cannot be read shows a
    // box titled "Transferencia" and keeps its place with an empty text. The screen manager passed is
    // not used: formats come from the manager that loaded the interface.
    QString strMEM_GRID(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                        const clsGestorPantallas* p_GestorPantallas, const QString& p_strIdioma) const;
    // The same texts appended one by one to the list; nothing when there is no list.
    void MEM_LIST(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                  const clsGestorPantallas* p_GestorPantallas, const QString& p_strIdioma,
                  vb::Collection* p_colValoresListado) const;
};

} // namespace DKLIB_GPAN

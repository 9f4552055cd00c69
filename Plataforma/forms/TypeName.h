#pragma once
// The class name of a form or control as the program's procedures see it: "TextBox", "Label", a
// custom control's own class ("ctlTextBox"), a form's class; "Object" for anything else.
#include <QString>

namespace forms {

class Object;

QString TypeName(const Object& object);

} // namespace forms

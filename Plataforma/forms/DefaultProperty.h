#pragma once
// The default (value) property of each control kind: the property through which a control's value
// is read and written when no property is named (remembered control values).
#include <QString>

namespace forms {

class Control;

// "Text" for text boxes and combo boxes, "Value" for check boxes and option buttons, "Caption" for
// labels; "" for a kind without one.
QString DefaultPropertyName(const Control& control);

} // namespace forms

/*
 * Maps a control to the name of its default property by testing its runtime type with dynamic
 * casts, so a subclass such as a drive list answers like its base.
 */
#include "forms/DefaultProperty.h"

#include "forms/Controls.h"

namespace forms {

QString DefaultPropertyName(const Control& control)
{
    if (dynamic_cast<const TextBox*>(&control) || dynamic_cast<const MultiLineTextBox*>(&control) ||
        dynamic_cast<const ComboBox*>(&control))
        return QStringLiteral("Text");
    if (dynamic_cast<const CheckBox*>(&control) || dynamic_cast<const OptionButton*>(&control))
        return QStringLiteral("Value");
    if (dynamic_cast<const Label*>(&control))
        return QStringLiteral("Caption");
    return QString();
}

} // namespace forms

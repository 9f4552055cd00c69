#pragma once
// The fixed dialog border of the progress windows: a title bar without minimize and maximize
// buttons, with or without the close box, and a size the user cannot change.
namespace forms {
class Form;
}

namespace Comun_Formularios {

// Call after the form has its designed size.
void SetDialogFrame(forms::Form& form, bool closeBox);

} // namespace Comun_Formularios

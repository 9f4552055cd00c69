#pragma once
// The fixed dialog border of the progress windows: a title bar without minimize and maximize
// buttons, with or without the close box, and a size the user cannot change; and their place.
namespace forms {
class Form;
}

namespace Comun_Formularios {

// Call after the form has its designed size.
void SetDialogFrame(forms::Form& form, bool closeBox);

// Centred across the screen, one window height above its centre, by the outer size (the native
// window is made first so that its frame counts). Errors are passed over.
void PlaceAboveScreenCentre(forms::Form& form);

} // namespace Comun_Formularios

#pragma once
// The fixed dialog border of the progress windows: a title bar without minimize and maximize
// buttons, with or without the close box, and a size the user cannot change; their place; and the
// width a dialog needs to show its whole caption in its title bar.
namespace forms {
class Form;
}

namespace Comun_Formularios {

// Call after the form has its designed size and its caption (the form then grows to show its caption
// whole, see WidenForCaption).
void SetDialogFrame(forms::Form& form, bool closeBox);

// Centred across the screen, one window height above its centre, by the outer size (the native
// window is made first so that its frame counts). Errors are passed over.
void PlaceAboveScreenCentre(forms::Form& form);

// Call once the form has its caption: a form narrower than its title bar needs to hold the caption
// grows to that width (at most the screen's), its controls moved right by half the growth so that
// they stay centred; a fixed size stays fixed at the new size. The bar is reckoned as window managers
// draw one: the caption in bold 8-point sans, centred, with both ends kept clear for the window's
// picture and its three buttons. Errors are passed over.
void WidenForCaption(forms::Form& form);

} // namespace Comun_Formularios

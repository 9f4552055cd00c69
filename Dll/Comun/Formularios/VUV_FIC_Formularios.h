#pragma once
// The window procedure of the file module: redrawing the frames of a form's list views.
namespace forms {
class Form;
}

namespace VUV_FIC {

// Sets the frame of every list view of the form to none and back to a single line, and repaints
// it, so that a frame lost while the form was drawn comes back. Other controls are not touched;
// failures are passed over.
void RefrescarBordesListView(forms::Form& p_Form);

} // namespace VUV_FIC

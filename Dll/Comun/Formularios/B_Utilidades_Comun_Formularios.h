#pragma once
// The window procedures of B_Utilidades_Comun: Enter acting as Tab on data-entry forms, and the
// program's version in a window's title.
namespace forms {
class Form;
}

namespace B_Utilidades_Comun {

// Moves the focus to the next control in tab order, as a Tab press does, and sets the key code to 0
// so that the key that was typed is dropped.
void EnviarTecla_Tab(int& p_intKeyAscii);

// Appends to the form's caption a blank and the program's version: "(v1.1)" at revision 0, else
// "(Test v1.1.3)". The version is the one the program registered at start as its application
// version ("major.minor.revision"). One suffix per call; nothing is shown.
void MostrarVersionEnTitulo(forms::Form& p_Form);

} // namespace B_Utilidades_Comun

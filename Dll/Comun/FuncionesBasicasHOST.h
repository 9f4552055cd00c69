#pragma once
// The host character subset: plain letters, digits and common punctuation, character for character
// in the Windows-1252 code page. Accented and special characters become plain capitals or symbols,
// characters outside the subset become blanks, and the text keeps its length.
#include <QString>

namespace FuncionesBasicas {

// Converts the text in place. Options, in order: "*" to blank; "<" and ">" to "(" and ")"; "#" to
// blank; "a".."z" to capitals. A character with no Windows-1252 form comes out as "?". True when no
// character failed and the length held; a failing character shows a box titled
// "booConvertir_Cadena_HOST" and the conversion goes on.
bool booConvertir_Cadena_HOST(QString& p_strCadena, bool p_booAsterisco, bool p_booParentesis, bool p_booAlmohadilla,
                              bool p_booMayusculas);

// The options each deliverable's wrapper uses.
enum class OpcionesHOST {
    Pantallas, // screen manager: "*" and "#" to blanks, brackets and small letters kept
    Todas,     // attached documents, print module, import manager: all four options
};

// booConvertir_Cadena_HOST with the deliverable's options; shows nothing of its own.
bool booConvertirHOST(QString& p_strCadena, OpcionesHOST p_Opciones = OpcionesHOST::Pantallas);

// The print module's upper-casing form: only the capitals option on, so "*", "<", ">" and "#" stay.
// Shows nothing of its own beyond the conversion's boxes.
bool booConvertirHOSTMayusculas(QString& p_strCadena);

} // namespace FuncionesBasicas

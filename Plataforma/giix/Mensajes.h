#pragma once
// The codes of the library's messages in its message table (MI_MENSAJES_PROIMP). A text may hold
// "%1" and "%2", which take the names the message is about.
namespace giix {

inline constexpr const char* kMensajeTablaInexistente = "1";   // %1 the table
inline constexpr const char* kMensajeCarpetaInexistente = "2"; // %1 the folder
inline constexpr const char* kMensajePaginaNoDefinida = "3";   // %1 the page, %2 the document
inline constexpr const char* kMensajeImagenIlegible = "4";     // %1 the picture's file
inline constexpr const char* kMensajeImpresoraInexistente = "5"; // %1 the printer
inline constexpr const char* kMensajePDFNoEscribible = "6";    // %1 the PDF file

inline constexpr const char* kCodigosMensaje[] = {kMensajeTablaInexistente,     kMensajeCarpetaInexistente,
                                                   kMensajePaginaNoDefinida,     kMensajeImagenIlegible,
                                                   kMensajeImpresoraInexistente, kMensajePDFNoEscribible};

} // namespace giix

#pragma once
// Handing work to the desktop: starting a program by its command line, opening a document or an
// address with the program the desktop gives it, and showing a folder in the file manager.
#include <QString>

#include <cstdint>

namespace DKLIB_VAZO::B_API {

// Starts the program of the command line (its path and its arguments, never through a shell) and,
// with `p_booEsperar`, returns only when it has ended. A blank line starts nothing and gives True.
// A start that fails shows its reason in a box titled "booLanzarProceso", gives False and leaves the
// reason in `p_strError` (emptied first). The window style is accepted and unused: programs open
// their own windows as they are.
bool booLanzarProceso(const QString& p_strLineaComando, int32_t p_lngEstiloVentana, bool p_booEsperar,
                      QString& p_strError);

// Opens the document: an existing local file (a regular file, not a link) with the desktop's program
// for its kind, an http, https or mailto address with the user's program for it; anything else (a
// missing file, "file:" or "ftp:" addresses) is refused with a box titled "Abrir con programa
// asociado". True when the opening program started. A non-empty working folder comes back enclosed in
// double quotes; the parameters come back as they were (the desktop's opener takes the document
// alone). The owner window is accepted for the callers' sake.
bool booAbrirConProgramaAsociado(int64_t p_lngHwnd, const QString& p_strDocumento, QString& p_strParametros,
                                 QString& p_strDirectorioTrabajo);

// Shows an existing folder in the desktop's file manager; anything else opens nothing. No result.
void ExplorarCarpeta(int64_t p_lngHwnd, const QString& p_strCarpeta);

} // namespace DKLIB_VAZO::B_API

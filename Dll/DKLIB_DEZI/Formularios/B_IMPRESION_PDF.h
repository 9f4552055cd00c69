#pragma once
// Whether the PDF output may be offered: a PDF printer of the printer layer is made on a private
// temporary file and dropped; a failure is tried once more, and a check that still fails is logged in
// section "ImpresionPDF" of TZK.INI of the Windows folder (date, time and the failure's text).
#include <QString>
#include <functional>

namespace DKLIB_DEZI_Formularios::B_IMPRESION_PDF {

// True when a PDF printer can be made, at the first try or at the second.
bool booComponentePDFDisponible();
// Writes "Fecha" (YYYY/MM/DD), "Hora" (HH:MM:SS), both from the program's clock, and "Error".
void RegistrarErrorPDF(const QString& p_strMensaje);

// The probe: raises a run-time error when no PDF printer can be made. Tests set their own; an empty
// function restores the printer layer's.
using PdfProbe = std::function<void()>;
void SetPdfProbe(PdfProbe probe);

} // namespace DKLIB_DEZI_Formularios::B_IMPRESION_PDF

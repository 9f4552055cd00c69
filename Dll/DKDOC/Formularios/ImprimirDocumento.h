#pragma once
// The print run behind the print button of the three document windows: loads the stored document,
// derives and checks its values, asks the print options, stamps the place and date of signature on
// the loaded copy (never stored), composes the normal pages and the annex pages of the lists that
// did not fit, and prints the copies asked for.
namespace DKDOC_Formularios {

class VentanaDocumento;

// A document that does not load or check is not printed; a run-time error ends the run after its
// box titled "Imprimir Documento". A run that fails after the options (no print document, a copy
// not printed) says so once, with message PAN 27; the other copies still print.
void ImprimirDocumento(VentanaDocumento& p_frmVentana);

} // namespace DKDOC_Formularios

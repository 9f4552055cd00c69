#pragma once
// The print run behind the print button of the three document windows: loads the stored document,
// derives and checks its values, asks the print options, stamps the place and date of signature on
// the loaded copy (never stored), composes the normal pages and the annex pages of the lists that
// did not fit, and prints the copies asked for.
namespace DKDOC_Formularios {

class VentanaDocumento;

// A document that does not load is not printed and says so (message PAN 28); one that does not
// check is not printed after the document's own boxes; a run-time error ends the run after its box
// titled "Imprimir Documento". A run that fails after the options (no print document, a page that
// could not be composed, a copy not printed) says so once, with message PAN 27; a page that could
// not be composed prints no copy, a copy not printed on paper leaves the other copies printing. The
// print options may send the document to a PDF file of the program's folder of printed forms,
// named after the document's kind and number, opened once written whole.
void ImprimirDocumento(VentanaDocumento& p_frmVentana);

} // namespace DKDOC_Formularios

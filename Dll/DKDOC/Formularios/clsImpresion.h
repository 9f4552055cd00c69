#pragma once
// The page printer of a document window: asks the print options, composes a normal page of the document with its lists
// (long texts cut into print lines, as many as fit on the page) and collects the rest of each list
// for the annex page where it goes on, then composes those annex pages. The pages are laid out by
// the print engine's document; this class only builds the data it hands over. No state between
// calls.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace giix {
class clsProcesadorImpresion;
class clsPaginaImpresion;
} // namespace giix

namespace DKDOC_Formularios {

class clsImpresion {
public:
    // Asks the print options in F_IMPRESORA (the person's copies only). True when the user accepted:
    // the place, the date as typed, the printer's name and the copies, and in p_booPDF (when given)
    // whether the PDF file was chosen instead of a printer; otherwise the out arguments keep their
    // values.
    bool booRecuperarDatosImpresion(const QString& p_strIdioma, QString& p_strLoc, QString& p_strFecha,
                                    QString& p_strImpresora, int16_t& p_intCop, bool* p_booPDF = nullptr);
    // Composes the normal page p_objPagina on the print document. Each list's text (the print value
    // of its detail field) is cut into lines of the field's width: the first LINEAS_PAGINA stay on
    // the page, the rest go to p_colListadosAnexos under the list's annex page, in a collection of
    // rows by the list's id (a second list going on to the same annex page adds its rows there);
    // the list's totals fields give the number of annex sheets those rows need ("" for none).
    // Failures are shown titled "Imprimir página normal" and the page is still composed. False when
    // the page itself could not be composed (its failure shown).
    bool ImprimirPaginaNormal(giix::clsProcesadorImpresion& p_objProcImp, const giix::clsPaginaImpresion& p_objPagina,
                              const vb::Collection& p_colMAC, const QString& p_strTitulo,
                              vb::Collection& p_colListadosAnexos);
    // Composes the annex page p_objPagAnexo with the rows collected for it (p_colAnexo: rows by list
    // id, as ImprimirPaginaNormal registered them): every list of the page that collected rows.
    // False when rows were handed in and the page could not be composed with them (failure shown).
    bool ImprimirPaginaAnexo(giix::clsProcesadorImpresion& p_objProcImp, const giix::clsPaginaImpresion& p_objPagAnexo,
                             const vb::Collection& p_colMAC, const vb::CollectionPtr& p_colAnexo);

    // Annex sheets for p_intFilas rows at p_intPorHoja a sheet: 0 for no rows; rows per sheet of 0
    // or less show the "Calcular nº Hojas" box and give 0.
    static int16_t intCalcularHojas(int16_t p_intFilas, int16_t p_intPorHoja);
    // Cuts the text into print lines of p_lngAncho characters at most, added to p_colLineas: a line
    // ends at a line break (CR LF, or a lone CR) or is cut after its last blank, which it keeps, or
    // hard at the width when it has none. Each line is converted to the host characters in capitals.
    // A width below 1 shows the "Texto a colección" box and adds nothing.
    static void TextoAColeccion(vb::Collection& p_colLineas, const QString& p_strTexto, int32_t p_lngAncho);
};

} // namespace DKDOC_Formularios

#pragma once
// The listing of the records of a declaration file: blocks of consecutive records of one format, each
// block an empty line, a heading line, an underline and one line per record, every line but the empty
// one behind the block's indentation. A line holds one cell per field of the format, each followed by
// one blank; how a value is shown depends on the words of the field's viewer type (TIPO_VISOR, words
// separated by ","): amounts in cents, numbers, codes filled with zeros, hidden fields and fillers.
// The field descriptions are the engine's ObtenerDatosFormato rows (item 5 the length, item 9 the
// description, item 13 the viewer type); the values its booFTO_CamposValoresCOL pairs (item 2 the value).
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace DKLIB_VURU {
class clsProcesadorFicheros;
}

namespace DKLIB_VISOR {

// The width of a field's cell: its length, or length + length \ 3 + 1 when the viewer type holds
// "IMPORTE" in capitals (room for the thousands separators and the decimal comma).
int32_t lngLongitudCampo(const QString& p_strTipo, int32_t p_lngLongitud);

// Appends the viewer type words the listing knows, in the order they are tried: "IMPORTE", "NUMERO",
// "CODIGO_DER", "CODIGO_IZQ", "NUMERO_CERO", "FILLER", "OCULTO".
void TiposVisor(vb::Collection& p_Col);

// The heading cell of field p_lngIndice (from 1) of the descriptions: its trimmed description fitted
// to the field's width, right-aligned when the deciding word holds "IMPORTE"; empty for a filler or a
// hidden field. "" after a box titled "Formateo Valor" when it fails.
QString strFormateoValor(const vb::Collection& p_colDatos, int32_t p_lngIndice);

// One listing line without its indentation: the cells of the value pairs, or the heading cells when
// there are no pairs. "" after a box titled "Componer Registro" when it fails.
QString strComponerRegistro(const vb::Collection& p_colValores, const vb::Collection& p_colDatos);

// The blanks in front of the lines of a block of the format: two for the format of records that fit
// no format, else as many as the format name's leading number (none without one).
QString BlockIndentation(const QString& p_strFormato, const QString& p_strFormatoDesconocido);

// Where the lines of a listing go.
class ListingOutput {
public:
    enum class Line { Gap, Heading, Underline, Record };
    virtual ~ListingOutput() = default;
    // A failure raises a run-time error, which ends the listing.
    virtual void WriteLine(Line p_Tipo, const QString& p_strLinea) = 0;
};

// The declaration file a listing reads and how its records are told apart.
struct ListingSource {
    // The file to read: the support file, or the unpacked text of an Internet filing file.
    QString strFichero;
    // Only "<SUBREG" lines hold records, each the text inside its tags.
    bool booFicheroInternet = false;
    // The format a record is listed under; "" leaves the record out.
    std::function<QString(const QString&)> strObtenerFormato;
    const DKLIB_VURU::clsProcesadorFicheros* GesFicheros = nullptr;
    QString strFormatoDesconocido;
    // The title of the box of a failure: the viewer's; "Click Boton" when empty.
    QString strTitulo;
};

// The title of the box of a failure of a listing of the source.
QString TituloListado(const ListingSource& p_Fuente);

// Writes the listing of every record of the file. False when the file could not be read or a line not
// written (the error's box titled as the source says), or when the engine could not decode a record under
// its format (the engine's own box): the listing ends before that record's line.
bool booListarRegistros(const ListingSource& p_Fuente, ListingOutput& p_Salida);

} // namespace DKLIB_VISOR

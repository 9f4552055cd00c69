#pragma once
// The presentation of the selected declarations to the print module. Holds only the language and
// whether the notice of the print module was shown; everything else comes as arguments or from the
// program's globals.
#include "DKLIB_GERR/clsListaErrores.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DEKOR_2012_Presentacion {

class ClsPresentacion {
public:
    QString strIdioma = QStringLiteral("C");
    bool booTelviraMostrado = false;

private:
    friend class ClsPresentacionAcceso;

    // ---- The data file ------------------------------------------------------------------------------
    // Writes the records "0" and "6" (a presentation collection of four items only), then "1", "8", "2"
    // and "9" of each declaration, to the file. True when every record was built and the file written.
    bool booCrearFichero(vb::Collection& p_colPresentacion, const QString& p_strLocalidad, const QString& p_strFecha,
                         const QString& p_strFichero, const QString& p_strIdioma, const QString& p_strTipo,
                         DKLIB_GERR::clsListaErrores& p_objListaErrores, int32_t p_lngTotalDeclarantes,
                         int32_t p_lngTotalRelaciones);
    // Attach to a declaration's collection its additional data of the records "1" and "8".
    bool booRecuperarDatosAdicionalesR1(vb::Collection& p_colDeclaracion);
    bool booRecuperarDatosAdicionalesR8(vb::Collection& p_colDeclaracion);

    // Adds the file-form values of an instance to a record's values, its "CENT" amounts in cents.
    bool booCargarMAC(vb::Collection& p_objValores, const QString& p_strObjeto, vb::Collection& p_colMAC);
    QString strPasarACentieuros(const QString& p_strValor);
    bool booCrearRegistroDeclaracion(vb::Collection& p_colDeclaracion, vb::Collection& p_colRegistros,
                                     const QString& p_strLocalidad, const QString& p_strFecha,
                                     const QString& p_strIdioma, const QString& p_strReferencia,
                                     const QString& p_strTipo, DKLIB_GERR::clsListaErrores& p_objListaErrores);
    bool booCrearRegistroOperacion(vb::Collection& p_objOperacion, vb::Collection& p_colRegistros,
                                   const QString& p_strNif, int32_t& p_lngEjercicio);
    bool booCrearRegistroRectificacion(vb::Collection& p_objRectificacion, vb::Collection& p_colRegistros,
                                       const QString& p_strNif, int32_t& p_lngEjercicio);

    // ---- The parameter file -------------------------------------------------------------------------
    // Writes section "Parametros" of the job's parameter file, one key at a time in the print module's
    // order: the print options (keyed "INT", "ADM", "IMP", "FIN", "PREV", "FICPDF", "ABRIRPDF"; a
    // missing one is written empty), the job's data and errors files and the program's origin mark.
    // An Internet filing ("I") asks for no copies.
    void WriteParameterFile(const QString& p_strFicheroParametros, const vb::Collection& p_colOpciones,
                            const QString& p_strTipo, const QString& p_strFicheroDatos,
                            const QString& p_strFicheroErrores);

    // ---- The outcome of a job -----------------------------------------------------------------------
    // True when a record of the job's errors file is grave ("GRV"); the lines after it are not read.
    bool booHayErrorGrave(const QString& p_strFicErrores);
    // True only when the errors file holds the print module's closing entry "098" (outputs made): a
    // job that crashed, failed ("099") or was cancelled ("111"), or an unreadable file, never counts.
    bool JobCompleted(const QString& p_strFicErrores);
    // Stamps a presented declaration with the date, time and destination of the presentation; the
    // keys come from a row of the selection screen or from the declaration form's instances.
    bool booActualizarTabla(const vb::Collection& p_colDeclaracion, const QString& p_strTipo,
                            bool p_booPantallaSeleccion);
    // Writes the error mark of one operation or rectification of the declaration.
    bool booActualizarMarcaError(const QString& p_strObjeto, const vb::Collection& p_colRegistro,
                                 const QString& p_strMarca, const QString& p_strNifDeclarante, int32_t p_lngEjercicio,
                                 const QString& p_strPeriodo, int32_t p_lngSecuencia);
};

} // namespace DEKOR_2012_Presentacion

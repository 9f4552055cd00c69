#pragma once
// The file processor: the one public class of the record-format engine. It loads the record formats
// of one format-definition table, keeps them by name in load order, and offers every operation on
// fixed-width text records: finding a record's format (the first in load order that accepts it),
// decoding it into value containers, verifying it, reading and writing single fields, and listings.
// Every member traps its own failures, shows them through the processor's component and answers
// False, "" or 0; nothing is passed on to the caller.
#include "DKLIB_VURU/ClsFormato.h"
#include "DKLIB_VURU/Componente.h"

#include "dao/Database.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace DKLIB_VURU {

class clsProcesadorFicheros {
public:
    explicit clsProcesadorFicheros(const vb::Componente& p_Componente = ComponenteVURU());

    // ---- The processor and its formats --------------------------------------------------------------
    const QString& strSeparador() const { return m_strSeparador; }
    void setStrSeparador(const QString& p_strSeparador) { m_strSeparador = p_strSeparador; }
    // The live collection of formats, in load order, keyed by name; the processor no longer trusts
    // what it knew of them.
    vb::Collection& colFormatos()
    {
        m_booFormatosListados = false;
        return m_colFormatos;
    }
    // The name of the format at that 1-based position; "" outside the collection, silently.
    QString strNombreFormato(int32_t p_intPosicion) const;

    // Loads every format of a format-definition table of the database (replacing those loaded before).
    bool booFormatos_Cargar(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);
    bool booAgregarFormato(const QString& p_strNombre);
    bool booBorrarFormato(const QString& p_strNombre);
    bool booModificarFormato(const QString& p_strAntiguo, const QString& p_strNuevo);
    void ColeccionFormato(vb::Collection& p_colNombres) const;
    void InsertarCampoVacio(const QString& p_strFormato, const QString& p_strCampo);

    // ---- Per-format lookups -------------------------------------------------------------------------
    int32_t lngLongitudCampo(const QString& p_strFormato, const QString& p_strTabla, const QString& p_strCampo) const;
    int32_t lngContadorCampo(const QString& p_strFormato, const QString& p_strCampo) const;
    int32_t lngNumFilasTabla(const QString& p_strFormato, const QString& p_strTabla) const;

    // ---- Values as file texts -----------------------------------------------------------------------
    QString strCUR_FIC(vb::Currency p_curImporte, int16_t p_intDecimales, const QString& p_strSeparador,
                       bool p_booSigno = false) const;
    static QString strLNG_FIC(int32_t p_lngValor);
    static QString strBOO_FIC_SN(bool p_booValor);
    static QString strBOO_FIC_X(bool p_booValor);

    // ---- Decoding -----------------------------------------------------------------------------------
    bool booFTO_COL(const QString& p_strRegistro, vb::Collection& p_colDatos) const;
    bool booDescomponerRegistroDatos(const QString& p_strRegistro, vb::Collection& p_colDatos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_colDatos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_colDatos, QString& p_strFormato) const;
    bool booFTO_MAO(const QString& p_strRegistro, vb::Collection& p_colMaestro, QString& p_strFormato) const;
    bool booFTO_MAC(const QString& p_strRegistro, vb::Collection& p_colMaestro, QString& p_strFormato) const;
    bool booFTO_MAP(const QString& p_strRegistro, vb::Collection& p_colMaestro) const;

    // ---- Building records from value containers -----------------------------------------------------
    // The record of the named format (trimmed, without case) from values keyed "K_" + counter ("MAC"),
    // by object and property ("MAO"), by position among the format's members ("COL"), or defaults only
    // ("VAC"). "" when there is no record: an empty container, an unknown format, a value a field
    // refuses, or a built length other than the format's (each with its box). The container is only read.
    QString strGenerarRegistro(const QString& p_strRegistro, const vb::Collection& p_Datos) const;
    QString strGenerarRegistroValDefecto(const QString& p_strTipo) const;
    QString strMAVAC_FTO(const QString& p_strTipo) const;
    QString strMAO_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const;
    QString strMAC_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const;
    QString strCOL_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const;

    // ---- Verifying ----------------------------------------------------------------------------------
    bool booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_colErrores,
                              bool p_booValidarNum = true) const;
    bool booVerificarRegistro_Extendida(const QString& p_strRegistro, vb::Collection& p_colErrores,
                                        QString& p_strFormato) const;
    bool booFTO_Validar(const QString& p_strRegistro, vb::Collection& p_colErrores, bool p_booValidarNum = false) const;
    bool booFTO_Validar_Extendida(const QString& p_strRegistro, vb::Collection& p_colErrores, QString& p_strFormato,
                                  bool p_booValidarNum = false) const;

    // The name of the record's format (the first in load order that accepts it); "" when none does.
    QString strFormato(const QString& p_strReg) const;
    // The record against the named format: every field whose failure a default mends gets its
    // default; the corrected fields with a counter add one warning each to the modifications. The
    // record unchanged when nothing was corrected; "" when the format is not loaded.
    QString strCorregirErroresFormato(const QString& p_strRegistro, const QString& p_strFormato,
                                      vb::Collection& p_colModificaciones) const;
    // strCorregirErroresFormato and then booVerificarRegistro_Extendida of the named format: a result
    // that is not empty replaces the record, and the record is verified. A record that needed no
    // correction is verified by the correction's own pass, not a second time.
    bool booCorregirYVerificarRegistro(QString& p_strRegistro, const QString& p_strFormato,
                                       vb::Collection& p_colModificaciones, vb::Collection& p_colErrores) const;
    // The record against the named format, digits of "NUM" fields checked: False, with the checks'
    // texts and then "El registro no pertenece ...", when the format is not loaded or a check fails.
    bool booFTO_VerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                  const QString& p_strFormato) const;

    // ---- One field ----------------------------------------------------------------------------------
    QString strFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                                int32_t p_intFila, const QString& p_strFormato = QString()) const;
    // Whole numbers and amounts are read as records write them: "." as decimal point, no grouping.
    int32_t lngFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                                int32_t p_intFila) const;
    bool booFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                             int32_t p_intFila) const;
    vb::Currency curFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                                     int32_t p_intFila, vb::Currency p_curCentesimas) const;
    // A field of the record's format read as an amount with three decimals: "." as the decimal point,
    // a sign allowed, no point for whole units, further decimals rounded half away from zero; blanks
    // are 0; a text that is no number gives its box and 0.
    vb::Currency curFTO_ExtraerCampoDecimal(const QString& p_strRegistro, const QString& p_strNombre,
                                            const QString& p_strTabla, int32_t p_intNumFila) const;
    bool booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strCampo,
                             const QString& p_strTabla, int32_t p_intFila, const QString& p_strFormato = QString(),
                             bool p_booMensaje = true) const;
    bool booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strCampo,
                             const QString& p_strTabla, int32_t p_intFila, const QString& p_strFormato,
                             bool p_booMensaje, QString& p_strMensaje) const;

    // ---- Listings -----------------------------------------------------------------------------------
    // A readable listing of a data file (Windows-1252 lines): per accepted record its heading lines
    // and its positional container.
    void TratarFicheroDatos(const QString& p_strFichero, vb::Collection& p_colListado) const;
    bool booFormat_Con_Sin_Tabla(vb::Collection& p_colFormatos) const;
    bool booGridCampos_Formato(const QString& p_strFormato, vb::Collection& p_colLista) const;
    void ResumenFormatos(vb::Collection& p_colLista) const;
    bool booLstbox_Maestro_For(const QString& p_strFormato, vb::Collection& p_colMaestro,
                               vb::Collection& p_colLista) const;

    // ---- Separated records --------------------------------------------------------------------------
    // Splits the record at every one-character separator into trimmed values (tabs, line feeds and
    // carriage returns dropped); nothing after a final separator; filled with "" up to p_intCampos.
    bool booDescomponerRegistro(const QString& p_strRegistro, vb::Collection& p_Datos, const QString& p_strSeparador,
                                int16_t p_intCampos) const;
    bool booFSP_COL(const QString& p_strRegistro, vb::Collection& p_Datos, const QString& p_strSeparador,
                    int16_t p_intCampos) const;

    // ---- Format listings, printouts and files -------------------------------------------------------
    // The description of the named format ("": of every format, one printout each).
    bool booFormato_A_Impresora(const QString& p_strFormato) const;
    bool booFormato_A_Fichero(const QString& p_strFormato, const QString& p_strFichero) const;
    // Prints the lines on the installed line printer, Courier New of 8 points; the document is sent
    // when p_booFinalizarImpreso is True, else it stays open for more lines.
    bool booGenerarImpreso(const vb::Collection& p_Datos, bool p_booFinalizarImpreso) const;
    bool booCOL_IMP(const vb::Collection& p_Datos, bool p_booFinalizarImpreso) const;
    // Writes the lines to the file (created or emptied), Windows-1252 one byte a character, CR LF after
    // every line (the last too unless p_booSinSaltoL).
    bool booGenerarFichero(const QString& p_strFichero, const vb::Collection& p_Datos) const;
    bool booCOL_FTX(const QString& p_strFichero, const vb::Collection& p_Datos, bool p_booSinSaltoL = false) const;
    // Empties the collection and appends the fifteen field type codes.
    void ListaTiposDeCampo(vb::Collection& p_Col) const;
    // Appends the field data of the named format, one collection a field.
    void ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_Datos) const;

    const vb::Componente& Componente() const { return m_componente; }

private:
    // The record built by the format under that name with the container kind; boxes titled after the
    // operation. p_booConDatos: an empty container is no record.
    QString strConstruir(const QString& p_strTipo, const vb::Collection& p_Datos, const QString& p_strTipoMa,
                         const vb::ErrorHandler& p_Titulo, bool p_booConDatos) const;
    // Empties the lines and appends the description of the named format ("": of every format).
    bool booObtenerInforme(const QString& p_strFormato, vb::Collection& p_Lineas) const;
    // The format under that key (error 5 when there is none).
    ClsFormatoPtr formato(const QString& p_strNombre) const;
    ClsFormatoPtr formatoEn(int p_intPosicion) const;
    // The first format, in load order, that accepts the record; null when none does.
    ClsFormatoPtr objBuscarFormato(const QString& p_strRegistro) const;
    // The formats in load order as a plain list (null for an item that holds none), made again after
    // any change of the collection (known as colFormatos and the processor's members tell it, and by
    // the number of formats): a record read is identified against each.
    const std::vector<ClsFormatoPtr>& formatosListados() const;
    // A field's text read as an amount written with "." as decimal point (error 13 otherwise).
    vb::Currency curLeerImporte(const QString& p_strTexto) const;
    bool booCargarFormato(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla, const QString& p_strNombre);

    vb::Componente m_componente;
    QString m_strSeparador = QStringLiteral("|");
    vb::Collection m_colFormatos;
    mutable std::vector<ClsFormatoPtr> m_formatosListados;
    mutable bool m_booFormatosListados = false;
};

} // namespace DKLIB_VURU

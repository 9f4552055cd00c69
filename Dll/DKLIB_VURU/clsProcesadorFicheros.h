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

#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class clsProcesadorFicheros {
public:
    explicit clsProcesadorFicheros(const vb::Componente& p_Componente = ComponenteVURU());

    // ---- The processor and its formats --------------------------------------------------------------
    const QString& strSeparador() const { return m_strSeparador; }
    void setStrSeparador(const QString& p_strSeparador) { m_strSeparador = p_strSeparador; }
    // The live collection of formats, in load order, keyed by name.
    vb::Collection& colFormatos() { return m_colFormatos; }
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

    // ---- Verifying ----------------------------------------------------------------------------------
    bool booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_colErrores,
                              bool p_booValidarNum = true) const;
    bool booVerificarRegistro_Extendida(const QString& p_strRegistro, vb::Collection& p_colErrores,
                                        QString& p_strFormato) const;
    bool booFTO_Validar(const QString& p_strRegistro, vb::Collection& p_colErrores, bool p_booValidarNum = false) const;
    bool booFTO_Validar_Extendida(const QString& p_strRegistro, vb::Collection& p_colErrores, QString& p_strFormato,
                                  bool p_booValidarNum = false) const;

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

    const vb::Componente& Componente() const { return m_componente; }

private:
    // The format under that key (error 5 when there is none).
    ClsFormatoPtr formato(const QString& p_strNombre) const;
    ClsFormatoPtr formatoEn(int p_intPosicion) const;
    // The first format, in load order, that accepts the record; null when none does.
    ClsFormatoPtr objBuscarFormato(const QString& p_strRegistro) const;
    // A field's text read as an amount written with "." as decimal point (error 13 otherwise).
    vb::Currency curLeerImporte(const QString& p_strTexto) const;
    bool booCargarFormato(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla, const QString& p_strNombre);

    vb::Componente m_componente;
    QString m_strSeparador = QStringLiteral("|");
    vb::Collection m_colFormatos;
};

} // namespace DKLIB_VURU

#pragma once
// One field of a fixed-width record format: its definition (name, length, data type, default value,
// place in the value containers), its position in the record (in every row when it belongs to a
// repeated table), the conversion of a value into its fixed-width text, cutting and writing its text,
// filling and reading the value containers, its description lines and the verification of its text.
// Positions count from 1; lngPosicionFinal is the first position after the field.
#include "DKLIB_VURU/Componente.h"
#include "DKLIB_VURU/FormatItem.h"
#include "DKLIB_VURU/IInformeErrores.h"

#include "vb/Collection.h"
#include "vb/ErrorTrap.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace DKLIB_VURU {

class ClsCampo : public FormatItem {
public:
    explicit ClsCampo(const vb::Componente& p_Componente = ComponenteVURU());

    // ---- Definition and positions --------------------------------------------------------------
    // Fills the attributes from a definition row (column texts keyed by column name); a missing column
    // shows its box and leaves the attribute empty. False only after a trapped failure.
    bool booAsignarPropiedades(const vb::Collection& p_colFila, const QString& p_strFormato, const QString& p_strTabla);
    // Takes the running position as the field's start (of its first row in a table) and advances it by
    // the real length. False for a table field with row length 0 (the position still advances).
    bool booAgregar_LngIni_Campos(bool p_booEnTabla, int32_t& p_lngPosicion, int32_t p_lngLongitudFila);
    int32_t lngPosicionInicial(int32_t p_lngFila = 0) const;
    int32_t lngPosicionFinal(int32_t p_lngFila = 0) const;

    // ---- Attributes ----------------------------------------------------------------------------
    QString strTipoObjeto() const override { return QStringLiteral("CAMPO"); }
    const QString& strNombreCampo() const { return m_strNombreCampo; }
    const QString& strTipoCampo() const { return m_strTipoCampo; }
    const QString& strTipoVisor() const { return m_strTipoVisor; }
    int16_t intLongCampo() const { return m_intLongCampo; }
    int32_t lngLongRealCampo() const;
    const QString& strCampoCiego() const { return m_strCampoCiego; }
    const QString& strCampoDescripcion() const { return m_strCampoDescripcion; }
    const QString& strObjeto() const { return m_strObjeto; }
    const QString& strPropiedad() const { return m_strPropiedad; }
    int32_t lngContador() const { return m_lngContador; }
    bool booObligatorio() const { return m_booObligatorio; }
    bool booDefineTipo() const { return m_booDefineTipo; }
    bool booEnTabla() const { return m_booEnTabla; }
    int32_t lngPosicionBase() const { return m_lngPosicionBase; }
    int32_t lngLongitudFila() const { return m_lngLongitudFila; }
    // The prefix and suffix of the data type ("" for types without them).
    QString strPrefijoTipo() const;
    QString strSufijoTipo() const;
    // The formatting kind of the data type; an unknown type shows its box each time and is text.
    QString strTipoFormateo() const;

    // Empties the collection and appends the fifteen data-type codes.
    void ObtenerListaTipos(vb::Collection& p_colTipos) const;

    // ---- Field texts ---------------------------------------------------------------------------
    // The field's raw text in the record for the row (prefix and suffix included); shorter or empty
    // when the record ends earlier.
    QString strExtraerValor(const QString& p_strRegistro, int32_t p_lngFila) const;
    // Writes the value, formatted, at the field's place for the row. A refused value writes the
    // fallback text and fills the error text; the answer is False only after a trapped failure.
    bool BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, int32_t p_lngFila, bool p_booMensajes,
                         QString& p_strError) const;
    // The value turned into the field's text (prefix, text, suffix); the error text is empty unless the
    // value was refused, when the text is the type's fallback.
    QString strFormatearValorFichero(const QString& p_strValor, bool p_booMensajes, QString& p_strError) const;
    // The default value (not formatted): VAL_DEF, or the type's neutral value for "" and "FILLER".
    QString strValorDefectoCampo() const;

    // ---- Viewer attributes ---------------------------------------------------------------------
    void ObtenerAtributosTipoVisor(vb::Collection& p_colAtributos) const;
    bool booImportable() const;

    // ---- Values for a record being built ---------------------------------------------------------
    // The field's text from the container; a value the field refuses gives the type's fallback text
    // after its box, and sets *p_booRechazado when given (the record being built is then no record).
    QString strValorFichero_PorObjetoyPropiedad(const vb::Collection& p_colMAO, bool* p_booRechazado = nullptr) const;
    QString strValorFichero_PorContador(const vb::Collection& p_colMAC, bool* p_booRechazado = nullptr) const;
    QString strValorFichero_Col(const vb::Collection& p_colValores, int32_t p_intPosicion,
                                bool* p_booRechazado = nullptr) const;
    QString strValorFichero_ValDefect(bool* p_booRechazado = nullptr) const;
    QString strValorFichero_PorNombre(const vb::Collection& p_colFila, bool* p_booRechazado = nullptr) const;

    // ---- Containers filled from a record ---------------------------------------------------------
    bool booCargar_Maestro(const QString& p_strRegistro, int32_t p_lngFila, vb::Collection& p_colMaestro,
                           const QString& p_strTipoMaestro) const;
    bool booLlenarColeccion(const QString& p_strRegistro, int32_t p_lngFila, vb::Collection& p_colValores) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, int32_t p_lngFila,
                                 vb::Collection& p_colCamposValores) const;

    // ---- Descriptions ----------------------------------------------------------------------------
    void PropiedadesGrid(vb::Collection& p_colLineas) const;
    QString strResumenPropiedades() const;
    bool booLstbox_Maestro(vb::Collection& p_colMAO, vb::Collection& p_colLineas, QString& p_strObjetoActual) const;
    QString ObtenerDatosCampo(int32_t p_lngNumero, int32_t p_lngFila, vb::Collection& p_colDatos) const;
    void ObtenerInforme(int32_t p_lngFila, vb::Collection& p_colLineas, int32_t p_lngNumero) const;

    // ---- Verification ----------------------------------------------------------------------------
    // Checks the field's text in the record for the row; each failed check appends its text to the
    // errors and, when there is a report, a note. True when every check passed.
    bool booVerificarRegistro(const QString& p_strRegistro, int32_t p_lngFila, vb::Collection& p_colErrores,
                              IInformeErrores* p_Informe = nullptr, bool p_booComprobarNumerico = true);
    // True when the field, outside a table and of a known type, passes every check booVerificarRegistro
    // makes for row 0: told in place, without a copy of its text. False when a check fails or when that
    // cannot be told so (a field of a table, a type not known): booVerificarRegistro then tells it and
    // notes what failed.
    bool booPasaVerificacion(QStringView p_strRegistro, bool p_booComprobarNumerico) const;
    // The field's text in the record as strExtraerValor cuts it for row 0, seen in place; False when it
    // cannot be seen so (a field of a table, a position or length strExtraerValor refuses).
    bool booVerValor(QStringView p_strRegistro, QStringView& p_strValor) const;

    const vb::Componente& Componente() const { return m_componente; }

private:
    QString strTextoFichero(const QString& p_strValor, bool* p_booRechazado) const;
    QString strValorColumna(const vb::Collection& p_colFila, const QString& p_strColumna, const QString& p_strFormato,
                            const QString& p_strTabla) const;
    bool booFormatearValorTexto(const QString& p_strValor, QString& p_strTexto) const;
    bool booFormatearValorNumerico(const QString& p_strValor, bool p_booConSigno, QString& p_strTexto) const;
    bool booFormatearValorN(const QString& p_strValor, QString& p_strTexto) const;
    bool booFormatearValorDecimal(const QString& p_strValor, int p_intDecimales, bool p_booConSigno, bool p_booConPunto,
                                  QString& p_strTexto) const;
    bool booDescomponerNumero(const QString& p_strTexto, const QString& p_strSeparador, QString& p_strSigno,
                              QString& p_strEnteros, QString& p_strDecimales) const;
    bool booObligatorioConValor(QStringView p_strValor) const;
    void MensajeObligatorio(const QString& p_strTitulo) const;
    void AnotarError(vb::Collection& p_colErrores, IInformeErrores* p_Informe, int32_t p_lngFila,
                     const QString& p_strError, const QString& p_strValor, int32_t p_lngTipo,
                     const QString& p_strDescripcion);

    vb::Componente m_componente;
    vb::ErrorHandler m_manejadorValorDefecto; // its title names the field
    QString m_strNombreCampo;
    QString m_strTipoCampo = QStringLiteral(" ");
    int m_intTipo = -1; // position of the type in the table of types; -1 when unknown
    QString m_strClaveContador = QStringLiteral("K_0");
    int16_t m_intLongCampo = 0;
    QString m_strTipoVisor;
    QString m_strCampoCiego;
    QString m_strCampoDescripcion;
    QString m_strObjeto;
    QString m_strPropiedad;
    int32_t m_lngContador = 0;
    bool m_booDefineTipo = false;
    bool m_booObligatorio = false;
    bool m_booEnTabla = false;
    int32_t m_lngPosicionBase = 0;
    int32_t m_lngLongitudFila = 0;
};

// The text of a container value as the engine writes it: texts as they are, amounts with "." as the
// decimal point, nothing for Empty and Null.
QString strTextoValor(const QVariant& p_varValor);

// The content tests on a field's text (a digit is "0" to "9").
bool booEsNumerico(QStringView p_strTexto);
bool booEsNumeroConSigno(QStringView p_strTexto);
bool booEsNumeroN(QStringView p_strTexto);
bool booEsDecimalConSigno(QStringView p_strTexto, int p_intDecimales);
bool booEsDecimalSinSigno(QStringView p_strTexto, int p_intDecimales);
// Leading zeros (trailing ones) turned to nothing, keeping the last (first) character: "0012" -> "12",
// "000" -> "0"; "500" -> "5".
QString strQuitarCerosIzquierda(const QString& p_strTexto);
QString strQuitarCerosDerecha(const QString& p_strTexto);

} // namespace DKLIB_VURU

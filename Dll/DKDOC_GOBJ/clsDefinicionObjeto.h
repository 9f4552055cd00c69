#pragma once
// One object's definition: its property rows as the definition table holds them, and the answers
// about each property (types, lengths, counters, box number, decimals, default, descriptions), the
// new instance of the object and the text forms of an instance's values.
//
// Every member traps the run-time errors of its own steps: an information box with the error's
// description titled with the member's own title, then the member goes on with what it has.
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace DKDOC_GOBJ {

class clsDefinicionObjeto : public vb::Object {
public:
    explicit clsDefinicionObjeto(const vb::Componente& componente);

    // The object's name.
    QString strNombre;
    // The property rows in ORDEN order, each a collection of the row's texts keyed by column name
    // (trimmed, upper-cased), the row keyed by its CAMPO text as stored.
    vb::CollectionPtr Propiedades = vb::Collection::New();

    // ---- Definition ----------------------------------------------------------------------------
    // Adds a property row under its CAMPO text; false (after its box) when that name is taken.
    bool booCargarPropiedad(const vb::CollectionPtr& p_Propiedad);

    // Column NUM, LON_EXT, LON_SAL, CONTADOR, CONTADOR_ALTERNATIVO as 32-bit whole numbers (an empty
    // or non-numeric text is a conversion failure: box and 0).
    int32_t lngNumero(const QString& p_strPropiedad) const;
    int32_t lngLongitudExterna(const QString& p_strPropiedad) const;
    int32_t lngLongitudSalida(const QString& p_strPropiedad) const;
    int32_t lngContador(const QString& p_strPropiedad) const;
    int32_t lngContadorAlternativo(const QString& p_strPropiedad) const;
    // Columns TIPO, TIPO_DATO, TIPO_EXT, TIPO_SAL, MODALIDAD, TAG, trimmed and upper-cased.
    QString strTipoMemoria(const QString& p_strPropiedad) const;
    QString strTipoDato(const QString& p_strPropiedad) const;
    QString strTipoExterno(const QString& p_strPropiedad) const;
    QString strTipoSalida(const QString& p_strPropiedad) const;
    QString strModalidad(const QString& p_strPropiedad) const;
    QString strTag(const QString& p_strPropiedad) const;
    // The CAMPO text, trimmed and upper-cased, of the property at the 1-based position.
    QString strPropiedad(int16_t p_intNdx) const;
    // OBLIGATORIO = "S", ADMITE_NEG = "S", SUBPARTIDA = "X" (trimmed, any case). A property that is
    // not defined answers true after its box.
    bool booObligatorio(const QString& p_strPropiedad) const;
    bool booAdmiteNegativo(const QString& p_strPropiedad) const;
    bool booSubPartida(const QString& p_strPropiedad) const;
    // DES_EUS for the language "E" (trimmed, any case), DES_CAS for any other.
    QString strDescripcion(const QString& p_strPropiedad, const QString& p_strIdioma) const;
    // VAL_DEF typed by TIPO: "CUR" a Currency, "LNG" a 32-bit whole number, "BOO" a bool, "STR" a
    // text; an empty text for any other type.
    QVariant varValorDefecto(const QString& p_strPropiedad) const;
    // Empties the list and adds every CAMPO text as stored, in ORDEN order. Shows nothing.
    void ObtenerListaPropiedades(vb::Collection& p_Lista) const;
    // Column PARTIDA (0 when empty) and DECIMALES (0 when empty, else its leading number as 16 bits).
    int32_t lngPartida(const QString& p_strPropiedad) const;
    int16_t intDecimales(const QString& p_strPropiedad) const;

    // ---- Instances -----------------------------------------------------------------------------
    // Empties the instance and adds every property of memory type LNG, CUR, BOO or STR at its
    // typed default, in ORDEN order, keyed by its CAMPO text.
    bool booCrearObjeto(vb::Collection& p_Objeto) const;
    // The same new instance made without any box, for a caller that makes many instances by copying
    // it; nothing when making one would show a box (a column that does not read, a memory type other
    // than the four), so that the caller makes each with booCrearObjeto and its boxes.
    vb::CollectionPtr PlantillaObjeto() const;

    // ---- Attributes without a box ------------------------------------------------------------------
    // strTipoMemoria, lngNumero and intDecimales of a property, raising where those show a box, for
    // a caller that resolves them once for many instances and otherwise asks the members above.
    QString strTipoMemoriaSinCaja(const QString& p_strPropiedad) const;
    int32_t lngNumeroSinCaja(const QString& p_strPropiedad) const;
    int16_t intDecimalesSinCaja(const QString& p_strPropiedad) const;
    // lngPartida and booObligatorio the same way.
    int32_t lngPartidaSinCaja(const QString& p_strPropiedad) const;
    bool booObligatorioSinCaja(const QString& p_strPropiedad) const;
    // The text of a column of the property's row as stored, raising when the property or the column
    // is missing.
    QString strColumnaSinCaja(const QString& p_strPropiedad, const QString& p_strColumna) const
    {
        return strColumna(p_strPropiedad, p_strColumna);
    }

    // ---- Text forms of values ------------------------------------------------------------------
    // Screen (and print) form; the language "E" gives dates as YYYY-MM-DD.
    QString strValorPAN(const QString& p_strPropiedad, const vb::Collection& p_Valores,
                        const QString& p_strIdioma) const;
    // Adds the screen form of every property with a counter to the collection under "K_" + counter.
    bool booObtenerMAC_IMP(const vb::Collection& p_Valores, vb::Collection& p_MAC, bool p_booAlternativo,
                           const QString& p_strIdioma) const;
    // File form.
    QString strValorFIC(const QString& p_strPropiedad, const vb::Collection& p_Valores) const;
    // Box-table form; dates only with the texts flag.
    QString strValorTablaPartidas(const QString& p_strPropiedad, const vb::Collection& p_Valores,
                                  bool p_booValorRenta) const;
    // As booObtenerMAC_IMP with the file form.
    bool booObtenerMAC_FIC(const vb::Collection& p_Valores, vb::Collection& p_MAC, bool p_booAlternativo) const;

    // ---- The file form resolved once ------------------------------------------------------------
    // What booObtenerMAC_FIC asks of the definition for every instance, asked once and without any
    // box, for a caller that writes many instances: the properties with a counter (the alternative
    // one when asked), in ORDEN order, with their key, data kind and decimals. Nothing when asking
    // would show a box; the caller then calls booObtenerMAC_FIC, which shows it.
    struct CampoFIC {
        QString strPropiedad;
        QString strClave;
        QString strTipoDato;
        int16_t intDecimales = 0;
    };
    std::optional<std::vector<CampoFIC>> CamposMAC_FIC(bool p_booAlternativo) const;
    // booObtenerMAC_FIC over properties so resolved: the same values under the same keys, and the
    // same boxes for an instance that lacks a value or a key already added.
    bool booObtenerMAC_FIC(const std::vector<CampoFIC>& p_Campos, const vb::Collection& p_Valores,
                           vb::Collection& p_MAC) const;

    // ---- Box table -------------------------------------------------------------------------------
    // Adds an item "PARTIDA"/"VALOR" under "K_" + box for every property with a box number of 1 or
    // more and a non-empty box-table form; text properties only with the texts flag.
    bool booObtenerTablaPartidas(const vb::Collection& p_Valores, vb::Collection& p_TablaPartidas,
                                 bool p_booTexto) const;
    // One item of a box table; nothing (and true) for a box below 1 or an empty value; false when the
    // box is already in the table.
    bool booAgregarItemTablaPartidas(int32_t p_lngPartida, const QString& p_strValor,
                                     vb::Collection& p_colTablaPartidas) const;

private:
    // The text of a column of a property row; raises when the property or the column is missing.
    QString strColumna(const QString& p_strPropiedad, const QString& p_strColumna) const;
    // A column read as a 32-bit whole number in two steps (reading, converting), each with its box.
    int32_t lngNumeroEnDosPasos(const QString& p_strPropiedad, const QString& p_strColumna,
                                const QString& p_strTitulo) const;
    // A column read and converted in one step.
    int32_t lngNumeroEnUnPaso(const QString& p_strPropiedad, const QString& p_strColumna,
                              const QString& p_strTitulo) const;
    QString strTextoColumna(const QString& p_strPropiedad, const QString& p_strColumna,
                            const QString& p_strTitulo) const;
    bool booMarca(const QString& p_strPropiedad, const QString& p_strColumna, const QString& p_strMarca,
                  const QString& p_strTitulo) const;
    // Runs `paso` on the name of every property in ORDEN order; a run-time error is boxed under the
    // title and the walk goes on. False when a step answered false or failed.
    template <class Paso>
    bool booRecorrerPropiedades(const QString& p_strTitulo, Paso&& paso) const;
    bool booObtenerMAC(const vb::Collection& p_Valores, vb::Collection& p_MAC, bool p_booAlternativo,
                       const QString& p_strIdioma, bool p_booFichero) const;
    // The frame of the text forms: the property's value and data kind go to `formatear`, which writes
    // the text and answers false for a kind it does not know (box, empty text); a run-time error is
    // boxed under the title and the text written so far is answered.
    QString strValorFormateado(const QString& p_strPropiedad, const vb::Collection& p_Valores,
                               const QString& p_strTitulo,
                               const std::function<bool(const QVariant&, const QString&, QString&)>& formatear) const;
    void MensajeTipoDesconocido(const QString& p_strPropiedad, const QString& p_strTipoDato,
                                const QString& p_strTitulo) const;
    // The file form of a value of that data kind (`decimales` asked only for REAL and PORCENTAJE);
    // false for a kind it does not know.
    static bool booFormatearFIC(const QVariant& p_Valor, const QString& p_strTipo,
                                const std::function<int16_t()>& decimales, QString& p_strResultado);

    vb::Componente m_componente;
};

} // namespace DKDOC_GOBJ

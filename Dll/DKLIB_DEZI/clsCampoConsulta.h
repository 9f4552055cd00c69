#pragma once
// One column of the declarations list, loaded from a row of the configuration table named after the
// manager followed by "_CAMPOS": the field of the list query that feeds it, its titles, printed
// width and alignment, visibility, sort and filter settings and the formatting of its values.
#include "DKLIB_DEZI/ColumnOwner.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_DEZI {

class clsCampoConsulta : public vb::Object {
public:
    // How a row is read: the list's current reading, or the older one of the backup contents report
    // (only CAMPO, TIPO, LONGITUD, ALINEACION, the descriptions, the titles and VISIBLE; the first
    // failure ends the load).
    enum class Lectura { Actual, Anterior };

    clsCampoConsulta() = default;
    ~clsCampoConsulta() override;
    clsCampoConsulta(const clsCampoConsulta&) = delete;
    clsCampoConsulta& operator=(const clsCampoConsulta&) = delete;

    // The owner: gives the language. Not owned; dropped when the column ends.
    ColumnOwner* objGesPresentacion = nullptr;
    QString strNombre;
    QString strTipo;
    int32_t lngLongitud = 0;
    QString strAlinecion;
    QString strDescripcion;
    bool booVisible = false;
    bool booOrdenable = false;
    int16_t intOrdenInicial = 0;
    // The filter value; "" means no filter on the column.
    QString strValorSeleccion;
    QString strTitulo;
    QString strFormateo;
    QString strCampoTablaCas;
    QString strCampoTablaEus;

    // Loads the column from one configuration row (texts keyed by column name); objGesPresentacion
    // must be set. Each failing step is reported ("Cargar Valores de Campo") and the next one still
    // runs; False when any failed. The older reading leaves the other members as they are, and keeps
    // the alignment of a hidden column.
    bool booCargar(const vb::Collection& p_Valores, Lectura p_Lectura = Lectura::Actual);
    // The field name in the list query for the owner's current language; "" on a failure.
    QString strCampoTabla() const;
    // The filter value as an SQL literal: "NULL" when blank, quoted with doubled quotes on a "STR"
    // column, the trimmed value as it stands otherwise.
    QString strValorSQL() const;
    // The list view's alignment code: 2 centred ("C"), 1 right ("D"), 0 left (anything else).
    int32_t lngColAlignment() const;
    // The value fitted to lngLongitud by the column's alignment; "" on a failure.
    QString strValorFormateado(const QString& p_strValor) const;

    // The printed lines of a list over its columns (clsCampoConsulta items, in order): one blank and
    // the fitted value for each visible column. A failure (a row that lacks a visible column's
    // field) is reported with an empty title, the next column still runs and the line is "".
    static QString strLineaDeclaracion(const vb::Collection& p_colCampos, const vb::Collection& p_colFila);
    static QString strLineaTitulos(const vb::Collection& p_colCampos);

    // The column held in a collection item; nothing when the item holds none.
    static std::shared_ptr<clsCampoConsulta> De(const QVariant& p_Item);

private:
    bool booCargarAnterior(const vb::Collection& p_Valores);
    bool booCastellano() const;
};

using CampoConsultaPtr = std::shared_ptr<clsCampoConsulta>;

// The library's identity, which titles its boxes.
const vb::Componente& Componente();

} // namespace DKLIB_DEZI

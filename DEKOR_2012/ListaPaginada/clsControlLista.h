#pragma once
// One column of a paged list: where its value comes from (table and field), caption, width, alignment,
// longest text, data type and whether it belongs to the row key. The list-definition reader of the
// control makes one per row of the definition table. Wrapped around a row of values keyed by name (its
// property bag) it reads them with typed accessors and defaults; it also builds sort-order entries.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace DEKOR_2012_ListaPaginada {

class ctrlLista;

class clsControlLista : public vb::Object {
public:
    // The property bag: values keyed by name.
    void colPropiedades(const vb::CollectionPtr& p_colPropiedades) { m_colPropiedades = p_colPropiedades; }

    // The value under the key as stored (Null or Empty included); error 5 for a missing key, 91 without
    // a bag.
    QVariant Propiedad(const QString& p_varClave) const;
    // The value converted, or the type's default when the key is missing or holds Empty or Null.
    QString strPropiedad(const QString& p_varClave) const;
    int32_t lngPropiedad(const QString& p_varClave) const;
    int16_t intPropiedad(const QString& p_varClave) const;
    vb::Currency curPropiedad(const QString& p_varClave) const;
    double dblPropiedad(const QString& p_varClave) const;
    // Whether the bag holds the key (and its value, when asked for).
    bool booExiste(const QString& p_varClave, QVariant* p_varValor = nullptr) const;
    // Whether the bag holds the key with a value that is neither Empty nor Null.
    bool booTieneValor(const QString& p_varClave, QVariant* p_varValor = nullptr) const;

    const QString& strNombre() const { return m_strNombre; }
    int16_t intIndex() const { return m_intIndex; }
    const QString& strTabla() const { return m_strTabla; }
    const QString& strOrigenDato() const { return m_strOrigenDato; }
    int32_t lngAncho() const { return m_lngAncho; }
    bool booFijo() const { return m_booFijo; }
    bool booIndice() const { return m_booIndice; }
    const QString& strEtiqueta() const { return m_strEtiqueta; }
    bool booCabecera() const { return m_booCabecera; }
    const QString& strAlineacion() const { return m_strAlineacion; }
    int16_t intMaxLong() const { return m_intMaxLong; }
    const QString& strTipoDato() const { return m_strTipoDato; }
    bool booEsClave() const { return m_booEsClave; }

    // Data type tests, on the whole code with case.
    bool booTexto() const;
    bool booNumerico() const;
    bool booNumericoEntero() const { return m_strTipoDato == QLatin1String("NE"); }
    bool booNumericoNum() const { return m_strTipoDato == QLatin1String("NUM"); }
    bool booNumericoLng() const { return m_strTipoDato == QLatin1String("LNG"); }
    bool booNumericoCur() const { return m_strTipoDato == QLatin1String("CUR"); }
    bool booNumericoDecimal() const { return m_strTipoDato == QLatin1String("ND"); }
    bool booNumericoDoble() const { return m_strTipoDato == QLatin1String("NB"); }
    bool booImporte() const;
    bool booPorcentaje() const;
    bool booFecha() const { return m_strTipoDato == QLatin1String("FE"); }
    bool booBooleano() const { return m_strTipoDato == QLatin1String("BO"); }

    // Appends a sort-order entry ("CAMPO", "TIPO_ORDEN") to the order; False after an "Establecer
    // Orden" box when it cannot (no order collection).
    bool booEstablecerOrden(const QString& p_strCampo, const vb::CollectionPtr& p_colOrden,
                            const QString& p_strTipoOrden = QStringLiteral("ASC"));

private:
    // The list-definition reader sets the column's properties.
    friend class ctrlLista;
    friend class ListDefinitionReader;

    vb::CollectionPtr m_colPropiedades;
    QString m_strNombre;
    int16_t m_intIndex = 0;
    QString m_strTabla;
    QString m_strOrigenDato;
    int32_t m_lngAncho = 0;
    bool m_booFijo = false;
    bool m_booIndice = false;
    QString m_strEtiqueta;
    bool m_booCabecera = false;
    QString m_strAlineacion;
    int16_t m_intMaxLong = 0;
    QString m_strTipoDato;
    bool m_booEsClave = false;
};

using clsControlListaPtr = std::shared_ptr<clsControlLista>;

} // namespace DEKOR_2012_ListaPaginada

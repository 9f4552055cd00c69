#pragma once
// A read-only, typed view over a collection of named values that the caller supplies and keeps
// (shared, not copied): existence and has-a-value tests, and getters that convert to text, whole
// numbers, currency and double, giving "" or 0 for an entry without value.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsColPropiedades : public vb::Object {
public:
    // The collection the other members read.
    void colPropiedades(const vb::CollectionPtr& p_col) { m_col = p_col; }

    // The value under a key (a text) or at a position (a number), as stored. A missing entry, or
    // no collection, raises the error to the caller.
    QVariant Propiedad(const QVariant& p_varClave) const;
    // Converted by the VB conversions when the entry has a value, else "" or 0. A value that does not
    // convert or does not fit raises the conversion error.
    QString strPropiedad(const QVariant& p_varClave) const;
    int32_t lngPropiedad(const QVariant& p_varClave) const;
    int16_t intPropiedad(const QVariant& p_varClave) const;
    vb::Currency curPropiedad(const QVariant& p_varClave) const;
    double dblPropiedad(const QVariant& p_varClave) const;
    // True when the collection holds the entry; the value goes to p_varValor when given. Never raises.
    bool booExiste(const QVariant& p_varClave, QVariant* p_varValor = nullptr) const;
    // True when the entry exists and its value is neither Empty nor Null; only then does the value
    // go to p_varValor. Never raises.
    bool booTieneValor(const QVariant& p_varClave, QVariant* p_varValor = nullptr) const;

private:
    vb::CollectionPtr m_col;
};

} // namespace DKLIB_VAL7

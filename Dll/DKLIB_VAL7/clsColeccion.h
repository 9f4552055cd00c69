#pragma once
// A collection that also remembers, for each addition, the key it was added under and the position
// it took. Nothing it does raises an error to the caller: failed additions, look-ups and removals
// leave it as it was.
#include "vb/Collection.h"

#include <QString>
#include <QVariant>

namespace DKLIB_VAL7 {

class clsColeccion : public vb::Object {
public:
    clsColeccion() = default;
    ~clsColeccion() override;
    clsColeccion(const clsColeccion&) = delete;
    clsColeccion& operator=(const clsColeccion&) = delete;

    // Adds the item under the key as written (not trimmed); a blank key adds it without key.
    // A key already used (in any capitals) adds nothing anywhere.
    void Add(const QVariant& p_varItem, const QString& p_strClave = QString());
    // Removes the item of a key: the key's recorded position, then its key entry, then the item;
    // the first step that fails ends the removal. Items added without key cannot be removed.
    void Remove(const QVariant& p_varClave);
    // The item under a key (a text) or at a position (a number); Empty when there is none.
    QVariant Item(const QVariant& p_varClave) const;
    QVariant operator[](const QVariant& p_varClave) const { return Item(p_varClave); }
    // The key of the addition that took that position ("" without key or out of range).
    QString strClave(int32_t p_lngIndice) const;
    // The position the key's item took when added (0 for a key never added).
    int32_t lngIndice(const QString& p_strClave) const;
    int32_t lngCount() const;
    // Empties and releases the three collections; they come back, empty, on next use.
    void Clear();

    // Iteration over the items in order.
    vb::Collection::const_iterator begin() const;
    vb::Collection::const_iterator end() const;

    // The item of a collection under a key (a variant holding text) or at a position (a number);
    // raises the collection's error when there is none.
    static const QVariant& ItemPorClave(const vb::Collection& col, const QVariant& clave);

private:
    vb::Collection& elementos();
    vb::Collection& clavesPorPosicion();
    vb::Collection& posicionesPorClave();

    vb::CollectionPtr colElementos;
    vb::CollectionPtr colClavesPorPosicion;
    vb::CollectionPtr colPosicionesPorClave;
};

} // namespace DKLIB_VAL7

/*
 * Each addition is written to three collections: the items, the keys by position and the positions
 * by key. They are created on first use through created(), while the const readers test the
 * pointer instead and answer as for an empty collection. Runtime errors from the underlying
 * collections are caught in Add, Remove, Item and lngIndice; ItemPorClave lets them through.
 */
#include "DKLIB_VAL7/clsColeccion.h"

#include "Comun/FuncionesBasicas.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

namespace DKLIB_VAL7 {

namespace {

vb::Collection& created(vb::CollectionPtr& col)
{
    if (!col)
        col = vb::Collection::New();
    return *col;
}

const vb::Collection& emptyCollection()
{
    // One shared static object, so that begin() and end(), called separately with no items
    // collection, return iterators of the same collection and a loop ends at once.
    static const vb::Collection empty;
    return empty;
}

} // namespace

clsColeccion::~clsColeccion()
{
    Clear();
}

vb::Collection& clsColeccion::elementos()
{
    return created(colElementos);
}
vb::Collection& clsColeccion::clavesPorPosicion()
{
    return created(colClavesPorPosicion);
}
vb::Collection& clsColeccion::posicionesPorClave()
{
    return created(colPosicionesPorClave);
}

const QVariant& clsColeccion::ItemPorClave(const vb::Collection& col, const QVariant& clave)
{
    // The variant's type decides, not its content: the text "2" is looked up as a key, the number
    // 2 as a position.
    if (clave.typeId() == QMetaType::QString)
        return col.Item(clave.toString());
    return col.Item(int(vb::CLng(clave)));
}

void clsColeccion::Add(const QVariant& p_varItem, const QString& p_strClave)
{
    try {
        if (FuncionesBasicas::booStrVacio(p_strClave)) {
            elementos().Add(p_varItem);
            clavesPorPosicion().Add(QString());
            // A keyless item still takes a place here, with 0 as its position, so that later
            // additions keep the same place in all three collections.
            posicionesPorClave().Add(QVariant::fromValue<int16_t>(0));
            return;
        }
        // The items come first: a repeated key raises here, before the other two collections are
        // touched.
        elementos().Add(p_varItem, p_strClave);
        clavesPorPosicion().Add(p_strClave);
        // The count already includes the new item, so it is its 1-based position: the third
        // addition records 3.
        posicionesPorClave().Add(QVariant::fromValue<int32_t>(elementos().Count()), p_strClave);
    } catch (const vb::RuntimeError&) {
    }
}

void clsColeccion::Remove(const QVariant& p_varClave)
{
    try {
        // An item added without key gives 0 here; positions start at 1, so the next removal fails
        // and the item stays.
        const int32_t posicion = vb::CLng(ItemPorClave(posicionesPorClave(), p_varClave));
        clavesPorPosicion().Remove(int(posicion));
        if (p_varClave.typeId() == QMetaType::QString)
            posicionesPorClave().Remove(p_varClave.toString());
        else
            posicionesPorClave().Remove(int(vb::CLng(p_varClave)));
        if (p_varClave.typeId() == QMetaType::QString)
            elementos().Remove(p_varClave.toString());
        else
            elementos().Remove(int(vb::CLng(p_varClave)));
    } catch (const vb::RuntimeError&) {
    }
}

QVariant clsColeccion::Item(const QVariant& p_varClave) const
{
    if (!colElementos)
        return QVariant();
    try {
        return ItemPorClave(*colElementos, p_varClave);
    } catch (const vb::RuntimeError&) {
        return QVariant();
    }
}

QString clsColeccion::strClave(int32_t p_lngIndice) const
{
    // The range is tested beforehand because there is no try here to absorb the collection's
    // error.
    if (!colClavesPorPosicion || p_lngIndice < 1 || p_lngIndice > colClavesPorPosicion->Count())
        return QString();
    return colClavesPorPosicion->Item(int(p_lngIndice)).toString();
}

int32_t clsColeccion::lngIndice(const QString& p_strClave) const
{
    if (!colPosicionesPorClave)
        return 0;
    try {
        return vb::CLng(colPosicionesPorClave->Item(p_strClave));
    } catch (const vb::RuntimeError&) {
        return 0;
    }
}

int32_t clsColeccion::lngCount() const
{
    return colElementos ? colElementos->Count() : 0;
}

void clsColeccion::Clear()
{
    FuncionesBasicas::lngBorrarColeccion(colElementos);
    FuncionesBasicas::lngBorrarColeccion(colClavesPorPosicion);
    FuncionesBasicas::lngBorrarColeccion(colPosicionesPorClave);
}

vb::Collection::const_iterator clsColeccion::begin() const
{
    return colElementos ? colElementos->begin() : emptyCollection().begin();
}

vb::Collection::const_iterator clsColeccion::end() const
{
    return colElementos ? colElementos->end() : emptyCollection().end();
}

} // namespace DKLIB_VAL7

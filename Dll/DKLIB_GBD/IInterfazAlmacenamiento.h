#pragma once
// The row-reading members that other libraries call on a storage interface they are handed (the
// screen manager, the SQL connection manager, the grid controller). Any object offering them serves.
#include "vb/Collection.h"

#include <QString>
#include <functional>

namespace DKLIB_GBD {

class IInterfazAlmacenamiento {
public:
    virtual ~IInterfazAlmacenamiento() = default;

    // Rows of "SELECT DISTINCT" of the fields, tables, conditions and order given: one unkeyed
    // collection of stripped texts per record, in the order of p_Campos (filled with the record set's
    // field names when empty). p_Datos is emptied first.
    virtual bool booRecuperarDatos(vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                                   const vb::Collection& p_Opciones, const vb::Collection& p_CamposOrdenacion,
                                   vb::Collection& p_Datos) = 0;

    // Rows of a SELECT text, every field of the record set in its order; keyed by field name when
    // p_booIndexar. p_Datos is emptied first.
    virtual bool booRecuperarDatosSQL(const QString& p_strSQL, vb::Collection& p_Datos, bool p_booIndexar = false) = 0;

    // The rows of booRecuperarDatosSQL handed to p_Fila one by one, in order. An interface that reads
    // them as it goes hands each one over without holding the others (the collection may then be one
    // and the same, refilled); this one reads them all first. False when the rows cannot be read; the
    // rows handed over before a failure are to be dropped by the caller.
    virtual bool booRecorrerDatosSQL(const QString& p_strSQL, const std::function<void(const vb::Collection&)>& p_Fila)
    {
        vb::Collection filas;
        if (!booRecuperarDatosSQL(p_strSQL, filas))
            return false;
        for (const QVariant& fila : filas) {
            const vb::CollectionPtr c = vb::ToCollection(fila);
            p_Fila(c ? *c : vb::Collection());
        }
        return true;
    }
};

} // namespace DKLIB_GBD

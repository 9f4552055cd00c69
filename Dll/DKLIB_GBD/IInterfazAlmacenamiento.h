#pragma once
// The row-reading members that other libraries call on a storage interface they are handed (the
// screen manager, the SQL connection manager, the grid controller). Any object offering them serves.
#include "vb/Collection.h"

#include <QString>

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
};

} // namespace DKLIB_GBD

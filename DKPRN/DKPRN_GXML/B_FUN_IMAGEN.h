#pragma once
// The records of a print-info file: "TYPE:rest" lines, and the name='value' properties of a page
// record ("PAG").
#include "vb/Collection.h"

#include <QString>

namespace DKPRN_GXML::B_FUN_IMAGEN {

// Splits a record at its first ":": the type before it, trimmed and upper-cased, and the rest after
// it as it stands. False, both left empty, when there is no ":" or it is the first character.
bool booDescomponerRegistroImpresion(const QString& p_strRegistro, QString& p_strTipo, QString& p_strResto);

// The properties of a page record's rest: each name, "=" and a value between quotes (' or "), keyed
// by the name trimmed and upper-cased, each a collection of "PROPIEDAD", "DESCRIPCION_PROPIEDAD" and
// "VALOR". Nothing after an unexpected failure (shown titled "colObtenerValoresRegistro").
vb::CollectionPtr colObtenerValoresRegistro(const QString& p_strResto);

// Adds one property; a name already there is shown titled "AgregarPropiedad" and the first stays.
// The flag is not used.
void AgregarPropiedad(vb::Collection& p_colPropiedades, const QString& p_strNombre, const QString& p_strDescripcion,
                      bool& p_booFlag, const QString& p_strValor);

// The value of the property, or "" after the box "No se encontró la propiedad '<name>'.".
QString strPropiedadObjeto(const vb::Collection& p_colPropiedades, const QString& p_strNombre);

} // namespace DKPRN_GXML::B_FUN_IMAGEN

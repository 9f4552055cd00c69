#pragma once
// Brace records: a list of values written as one line, each value between "{" and "}" and the values
// separated by ",". The reader is loose: text outside the braces is passed over, and inside them every
// character up to the first "}" belongs to the value. There is no escape; values lose their outer
// blanks.
#include "DKLIB_VURU/Componente.h"

#include "vb/Collection.h"

#include <QString>

namespace DKLIB_VURU::B_FICHEROS_ESPECIALES {

// "{v1},{v2},...": each value's text trimmed; "" for an empty list, and after a failure (its box).
QString strComponerRegistroLlaves(const vb::Collection& p_colValores,
                                  const vb::Componente& p_Componente = ComponenteVURU());
// Empties the collection and appends the values read, in order; a value whose "}" never comes is
// dropped. False after a failure (its box), the values read so far kept.
bool booDescomponerRegistroLlaves(const QString& p_strRegistro, vb::Collection& p_colValores,
                                  const vb::Componente& p_Componente = ComponenteVURU());

} // namespace DKLIB_VURU::B_FICHEROS_ESPECIALES

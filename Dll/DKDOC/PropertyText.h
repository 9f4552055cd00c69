#pragma once
// A property of an object instance read as text through the library's object manager, whatever its
// memory type (a whole number as its digits, a Boolean as the conversions write it).
#include "vb/Collection.h"

#include <QString>

namespace DKDOC {

QString TextoPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Instancia);

} // namespace DKDOC

#pragma once
// The table-exists test of the shared database module, carried by the error library.
#include "Database.h"

#include <QString>

namespace VUV_BAS {

// True when the open database holds a table of that name (names compared without regard to case);
// false otherwise, silently.
bool booExisteTabla(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);

} // namespace VUV_BAS

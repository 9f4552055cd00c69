#pragma once
// The print module's own version of the shared basic functions: the identification text that its
// printed forms carry.
#include "vb/Collection.h"

#include <QString>

namespace DKPRN_Trabajo::FuncionesBasicas {

// "V<major>.<minor>", ".<revision>" when the revision is above 0, a blank and "1" when the
// parameters object answers BooTzk True ("2" otherwise, also for an object that offers no BooTzk),
// then "-" and the prefix untrimmed when the prefix is not blank. The version is Principal()'s.
QString strTextoVersion(vb::Object* p_objParametros, const QString& p_strPrefijo);

} // namespace DKPRN_Trabajo::FuncionesBasicas

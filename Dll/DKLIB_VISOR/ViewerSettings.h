#pragma once
// The viewer's own settings in its INI file (section "Visor").
#include <QString>

namespace DKLIB_VISOR {

// The password with which Internet filing files are unpacked: "ClaveZip" of section "Visor" of the
// INI file; "" when it is absent (the filing file is then packed without one). Never shown.
QString ZipPassword(const QString& p_strFicheroIni);

} // namespace DKLIB_VISOR

#pragma once
// The one-letter statistical mark of a presentation.
#include <QString>

namespace DKPRN_GMI {

class clsMarcasEspeciales {
public:
    // "M" when not made by the program itself (p_booTZK False); else by the origin (trimmed, without
    // case) and whether the data were imported: "C" gives "U" imported and "V" typed, any other
    // origin "W" imported and "X" typed.
    QString strMarcaEstadistica(bool p_booTZK, const QString& p_strTipoOrigen, bool p_booImportado) const;
};

} // namespace DKPRN_GMI

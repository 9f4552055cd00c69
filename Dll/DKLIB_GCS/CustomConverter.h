#pragma once
// What an owner may plug into the database converter to do part or all of a transfer itself.
#include <QString>

namespace DKLIB_GCS {

class ClsConversionBD;

class CustomConverter {
public:
    virtual ~CustomConverter() = default;
    // False lets the standard transfer run unchanged. True with strBD_Intermedia left empty: the
    // whole transfer is done. True with strBD_Intermedia set: the standard transfer runs from that
    // database instead of the origin, and the converter deletes it afterwards. The origin and
    // destination may be changed for the remaining steps; booError makes the whole operation fail.
    virtual bool booTraspasarDatos(ClsConversionBD& conversor, QString& strBD_Origen, QString& strBD_Destino,
                                   QString& strBD_Intermedia, bool& booError) = 0;
};

} // namespace DKLIB_GCS

#pragma once
// Moves the data of one database into another of the same family, possibly of a newer design. The
// converter knows the design only through the tables its owner registers: tables registered with
// data are emptied in the destination and refilled from the origin; every other table keeps the
// destination's rows. The destination file changes only by one atomic rename at the end.
#include "DKLIB_GCS/CustomConverter.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace win {
class StagingFolder;
}

namespace DKLIB_GCS {

class ClsConversionBD {
public:
    // Optional; nothing in the system supplies one.
    std::shared_ptr<CustomConverter> objConversorPersonalizado;
    // True: the destination's tables are not checked against the registered ones. Every
    // booAgregarTabla sets it back to False.
    bool booTransferirTodas = false;

    // Registers a table (trimmed, upper-cased). False, after its messages, when already registered.
    bool booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos);
    // The largest NUMERO of T_VERSION of the database; 0 after a message when it cannot be read.
    int32_t lngVersionBD(const QString& p_strBD);
    // Moves the origin's data into the destination file; True on success. Both versions must be read:
    // a file that is no database of the family fails the transfer. On failure the destination is as
    // it was.
    bool booTranspasarDatos(const QString& p_strBD_Origen, const QString& p_strBD_Destino);

private:
    // The version, into p_lngVersion; False after the box of lngVersionBD when it cannot be read.
    bool booLeerVersion(const QString& p_strBD, int32_t& p_lngVersion);
    bool booComprobarTablas(const QString& strBD_Destino);
    bool booCopiarRegistrosTablas(const QString& strBD_Origen, const QString& strBD_Destino);
    bool booTablaRegistrada(const QString& strTabla) const;
    // A private staging folder beside `destino` (win::StagingFolder); false after a box.
    bool booPreparar(win::StagingFolder& preparado, const QString& destino);
    // Puts a full copy of `origen` in place of `destino`: the copy is written in a staging folder
    // beside the destination and one rename replaces the destination.
    bool booSustituirFichero(const QString& origen, const QString& destino);
    // Renames the file written in the staging folder over `destino`, with its permissions.
    bool booPonerEnLugar(win::StagingFolder& preparado, const QString& destino);

    // Keyed by table name; each item tells whether its rows are carried over. Registration order.
    vb::Collection colTablas;
};

} // namespace DKLIB_GCS

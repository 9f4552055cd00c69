#pragma once
// The engine through which databases are opened. Each library family keeps one of its own.
#include "dao/Database.h"

#include <QString>

namespace dao {

class DBEngine {
public:
    // Opens an existing database file. Shared opens may be many; an exclusive open is held until the
    // database is closed, and while it lasts every other open of the file fails with 3356, as an
    // exclusive open does while the file is open elsewhere. A read-only open refuses every change
    // (3027). A missing file is 3024; a file that is no database 3343.
    DatabasePtr OpenDatabase(const QString& name, bool exclusive = false, bool readOnly = false,
                             const QString& connect = {});
    // Creates an empty database file and opens it shared; 3204 when the file exists.
    DatabasePtr CreateDatabase(const QString& name);
    // Lets the engine finish pending work; nothing is pending here.
    void Idle() {}
};

} // namespace dao

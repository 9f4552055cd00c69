#pragma once
// What keeps an open Database between uses (a list that reads its rows from it again when paged), or
// shows what its file holds, and must follow when the program closes that database and opens its file
// again as another Database object: around a backup, which reads the file closed, and a restore, which
// puts another file in its place. Closing a database closes its record sets, so such a holder reads
// again what it shows. It is told too, with the database it holds as both, when a command has written
// rows into it behind the holder's back (an import).
#include "dao/Database.h"

namespace dao {

class DatabaseReopenListener {
public:
    virtual ~DatabaseReopenListener() = default;
    // `before` (closed) was opened again as `after`, null when it could not be, or is still open as
    // `after` with rows written into it; `replaced`: its file
    // holds other data now (a restore put it back). A listener that held `before` takes `after` in its
    // place and reads again; one that shows data of the file follows `replaced`.
    virtual void DatabaseReopened(const DatabasePtr& before, const DatabasePtr& after, bool replaced) = 0;

protected:
    DatabaseReopenListener() = default;
    DatabaseReopenListener(const DatabaseReopenListener&) = default;
    DatabaseReopenListener& operator=(const DatabaseReopenListener&) = default;
};

} // namespace dao

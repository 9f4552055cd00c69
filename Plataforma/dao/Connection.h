#pragma once
// Inside of the database layer: the open SQLite connection with its file lock, and statements
// translated, prepared and bound, with the files they attach.
#include "dao/JetErrors.h"
#include "dao/SqlTranslator.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class Recordset;

namespace detail {

// The lock that makes opens exclusive between processes: an open file description lock on a byte
// of the database file that SQLite never locks, shared for a shared open and exclusive for an
// exclusive one. Descriptors of a file stay open while any connection of this process uses that
// file, since closing a descriptor would drop SQLite's own locks on it.
class DatabaseFileLock {
public:
    DatabaseFileLock() = default;
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;
    ~DatabaseFileLock() { Drop(); }
    // False when another open holds a conflicting lock.
    bool Take(const QString& path, bool exclusive);
    void Drop();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    unsigned long long m_dev = 0, m_ino = 0;
};

struct Statement {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    StatementKind clase = StatementKind::Other;
    QStringList attached;                                 // attached schema names
    std::vector<std::unique_ptr<DatabaseFileLock>> locks; // locks of the attached files
    ~Statement() { Release(); }
    // Finalizes the statement and detaches its files.
    void Release();
};

struct Connection {
    sqlite3* db = nullptr;
    QString ruta;
    bool readOnly = false;
    bool exclusiva = false;
    int rowsAffected = 0;
    DatabaseFileLock bloqueo;
    std::vector<Recordset*> openRecordsets;

    ~Connection() { Close(); }
    // Raises 3420 when the connection is closed.
    void Check() const;
    void Close();
};

// Translates, attaches the files it names, prepares and binds one statement. `posicionales` fill the
// "?" placeholders in order; `declarados` the parameters of a PARAMETERS clause.
std::unique_ptr<Statement> Prepare(Connection& con, const QString& sql, const QVariantList& posicionales,
                                   const QVariantList& declarados = {},
                                   const QString& source = QStringLiteral("DAO.Database"), bool enlazar = true);

// Runs a prepared statement that returns no rows; returns the rows changed.
int RunStatement(Connection& con, Statement& st, const QString& source);

// Runs an SQL text of our own (no translation), raising the engine's error on failure.
void ExecuteDirect(sqlite3* db, const char* sql);

// Name lists of the schema.
QStringList TableNames(sqlite3* db);
QStringList ViewNames(sqlite3* db);
bool HasQueryTable(sqlite3* db);

} // namespace detail
} // namespace dao

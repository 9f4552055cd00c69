#pragma once
// Inside of the database layer: the open SQLite connection with its file lock, and statements
// translated, prepared and bound, with the files they attach.
#include "dao/JetErrors.h"
#include "dao/SqlTranslator.h"

#include <QSet>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class Recordset;

namespace detail {

// The lock that makes opens exclusive between processes: a whole-file lock of the open file
// description (flock), shared for a shared open and exclusive for an exclusive one. It is apart from
// the record locks SQLite takes, and a descriptor that may only read holds an exclusive one as well.
// Descriptors of a file stay open while any connection of this process uses that file, since
// closing a descriptor would drop SQLite's own locks on it.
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

struct Connection;

struct Statement {
    Connection* con = nullptr;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    StatementKind clase = StatementKind::Other;
    QStringList attached;     // schema names of the files it uses
    QList<int> amountColumns; // result columns that are amounts without naming a column
    ~Statement() { Release(); }
    // Finalizes the statement and gives up its files.
    void Release();
};

// A file attached for statements that name it (IN 'file'): one schema name per file while any
// statement uses it, and the file's shared lock for exactly as long as it is attached.
struct Attachment {
    QString alias;
    unsigned long long dev = 0, ino = 0;
    int users = 0;
    std::unique_ptr<DatabaseFileLock> lock;
};

struct Connection {
    sqlite3* db = nullptr;
    QString ruta;
    bool readOnly = false;
    bool exclusiva = false;
    int rowsAffected = 0;
    DatabaseFileLock bloqueo;
    std::vector<Recordset*> openRecordsets;
    std::vector<std::unique_ptr<Attachment>> attachments;
    int attachNumber = 0;
    // Upper-case names of the currency columns of the database's tables, for the schema version read.
    QSet<QString> currencyColumns;
    int currencySchema = -1;

    ~Connection() { Close(); }
    // Raises 3420 when the connection is closed.
    void Check() const;
    void Close();
    // The schema name of `path` for a statement, attaching the file when no statement uses it yet.
    QString Attach(const QString& file, const QString& source);
    // One statement less uses the file of that schema name.
    void Unuse(const QString& alias);
    // Detaches the files no statement uses. One that cannot be detached yet (a transaction read it)
    // stays attached, and locked, until a later call succeeds.
    void DetachUnused();
    // The names of the currency columns, read again when the schema changed.
    const QSet<QString>& CurrencyColumns();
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

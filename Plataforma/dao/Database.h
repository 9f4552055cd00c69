#pragma once
// An open database: statements, record sets, table and query definitions, transactions.
// Opened through DBEngine. Closing it (or its end) closes every record set still open on it.
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

struct sqlite3;

namespace dao {

namespace detail {
struct Connection;
}

class Database {
public:
    explicit Database(std::shared_ptr<detail::Connection> con);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;
    bool IsOpen() const;
    bool Exclusive() const;
    bool ReadOnly() const;

    // Runs one statement that returns no rows, as a whole: when it fails for any row it changes
    // nothing and raises the engine's error. Values for "?" placeholders come from `params`, in order.
    void Execute(const QString& sql, int options = dbFailOnError);
    void Execute(const QString& sql, const QVariantList& params, int options = dbFailOnError);
    // Rows changed by the last Execute.
    int RecordsAffected() const;

    // A record set of an SQL text, or of a table or stored query given by name. Forward-only when
    // `type` is dbOpenForwardOnly or `options` holds dbForwardOnly; scrollable otherwise.
    RecordsetPtr OpenRecordset(const QString& source, int type = dbOpenSnapshot, int options = 0);
    RecordsetPtr OpenRecordset(const QString& sql, const QVariantList& params, int type = dbOpenSnapshot,
                               int options = 0);

    // Whether a SELECT with the values of its "?" placeholders gives at least one row, as a
    // forward-only record set's Eof would tell; the same errors. Reads no value of the row.
    bool HasRows(const QString& sql, const QVariantList& params);

    // Tables (the engine's MSys tables included, flagged System), found without regard to case.
    QList<TableDef> TableDefs() const;
    std::optional<TableDef> FindTableDef(const QString& name) const;

    // Stored queries, found without regard to case; FindQueryDef gives null when there is none and
    // QueryDef raises 3265.
    QList<QueryDefPtr> QueryDefs() const;
    QueryDefPtr FindQueryDef(const QString& name) const;
    QueryDefPtr QueryDef(const QString& name) const;
    // A stored query under `name` (a view when it is a SELECT without parameters), or a temporary
    // one when the name is empty.
    QueryDefPtr CreateQueryDef(const QString& name = {}, const QString& sql = {});

    void BeginTrans();
    // A transaction that takes the database's write lock at once (waiting for it as a statement
    // does): what it reads stays true until it ends, for no other connection can write meanwhile.
    // A connection already waiting for the write lock, in this process or another, goes first.
    void BeginTransImmediate();
    void CommitTrans();
    void Rollback();

    // A nestable transaction: a named savepoint, unique on this database, inside whatever transaction
    // or savepoint is open. ReleaseSavepoint keeps its changes (within the outer one, if any);
    // RollbackSavepoint undoes them and ends it.
    QString BeginSavepoint();
    void ReleaseSavepoint(const QString& name);
    void RollbackSavepoint(const QString& name);
    // A savepoint that will write: when no transaction is open it opens one holding the write lock
    // from the start (waiting, as every statement does, while another connection holds it, after
    // giving way to one already waiting for it), so that no later statement of it finds the database
    // taken by another writer, and two copies writing one transaction after another take turns.
    // Releasing it then commits; when the commit fails the transaction stays open until
    // RollbackSavepoint ends it. Rolling it back after a failure that already ended the transaction
    // is no error.
    QString BeginWriteSavepoint();

    void Close();

    // The SQLite connection, for checks and measurements that need it.
    sqlite3* Handle() const;

private:
    std::shared_ptr<detail::Connection> m_con;
    int m_savepoints = 0;
    // The write savepoints that opened their transaction.
    QStringList m_transactionSavepoints;
};
using DatabasePtr = std::shared_ptr<Database>;

} // namespace dao

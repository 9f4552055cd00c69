/*
 * Runs SQL on one SQLite connection and hands out record sets, table definitions and stored
 * queries. Statement text goes through detail::Prepare and then to detail::RunStatement for
 * changes or MakeRecordset for rows, while transaction commands go straight to
 * detail::ExecuteDirect. Stored queries come from two places, the table MSysQueryDefs and the
 * file's views, which QueryDefs merges and the lookups by name search. Savepoint names handed out
 * by the Begin methods must come back to ReleaseSavepoint or RollbackSavepoint, which decide by
 * m_transactionSavepoints whether the name stands for a whole transaction.
 */
#include "dao/Database.h"

#include "dao/Connection.h"
#include "dao/JetFunctions.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>

namespace dao {

namespace {

const QString kDatabaseSource = QStringLiteral("DAO.Database");

// A source that is a single name (bracketed or not) rather than an SQL text.
bool isName(const QString& s, QString& name)
{
    // Brackets allow names with spaces: [Order Details] gives Order Details. A closing bracket
    // inside the name makes the match fail.
    static const QRegularExpression bracketed(QStringLiteral("^\\[([^\\]]+)\\]$"));
    // A plain name has no spaces, so SELECT 1 is taken as SQL text. Callers must trim first, or a
    // name with a leading blank would not match.
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_$]*$"));
    auto m = bracketed.match(s);
    if (m.hasMatch()) {
        name = m.captured(1);
        return true;
    }
    if (plain.match(s).hasMatch()) {
        name = s;
        return true;
    }
    return false;
}

// Gives the spelling held in the list, not the caller's, and an empty string when nothing matches.
QString findName(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

TableDef tableDef(sqlite3* db, const QString& name)
{
    TableDef t;
    t.Name = name;
    t.System = name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = (QStringLiteral("PRAGMA main.table_info(") + SqliteName(name) + QLatin1Char(')')).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        RaiseSqlite(db, sqlite3_errcode(db));
    QList<QPair<int, QString>> key;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        Field f = DeclaredType(decl ? QString::fromUtf8(decl) : QString());
        // A declaration that yields no type number counts as text.
        if (f.Type == 0)
            f.Type = dbText;
        f.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        f.Required = sqlite3_column_int(s, 3) != 0;
        // Position 0 means the column is outside the key; key columns count from 1.
        if (sqlite3_column_int(s, 5) > 0)
            key.append({sqlite3_column_int(s, 5), f.Name});
        t.Fields.append(f);
    }
    sqlite3_finalize(s);
    // Columns arrive in table order, but the key keeps its own. For columns a, b with PRIMARY KEY
    // (b, a) the pairs are (2, a) and (1, b), and sorting gives b, a.
    std::sort(key.begin(), key.end());
    for (const auto& k : key)
        t.PrimaryKey << k.second;
    return t;
}

} // namespace

Database::Database(std::shared_ptr<detail::Connection> con) : m_con(std::move(con)) {}

Database::~Database()
{
    // Closes the connection itself rather than just dropping this pointer, because query
    // definitions and record sets were given the same shared connection and may outlive this
    // object.
    Close();
}

QString Database::Name() const
{
    return m_con->ruta;
}
bool Database::IsOpen() const
{
    return m_con->db != nullptr;
}
bool Database::Exclusive() const
{
    return m_con->exclusiva;
}
bool Database::ReadOnly() const
{
    return m_con->readOnly;
}
sqlite3* Database::Handle() const
{
    return m_con->db;
}
int Database::RecordsAffected() const
{
    return m_con->rowsAffected;
}

void Database::Execute(const QString& sql, int options)
{
    Execute(sql, QVariantList(), options);
}

// The options are not consulted, so a call without dbFailOnError runs in the same way.
void Database::Execute(const QString& sql, const QVariantList& params, int)
{
    auto st = detail::Prepare(*m_con, sql, params, {}, kDatabaseSource);
    detail::RunStatement(*m_con, *st, kDatabaseSource);
}

// Steps the statement once: SQLITE_ROW means there is a row, SQLITE_DONE that there is none.
bool Database::HasRows(const QString& sql, const QVariantList& params)
{
    m_con->Check();
    auto st = detail::Prepare(*m_con, sql.trimmed(), params, {}, kDatabaseSource);
    const int rc = sqlite3_step(st->stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        st->Release();
        return rc == SQLITE_ROW;
    }
    // Built before the release, because SqliteError reads the code and message from the
    // connection, where later calls can replace them.
    vb::RuntimeError err = SqliteError(m_con->db, rc, StatementKind::Select, kDatabaseSource);
    st->Release();
    throw err;
}

RecordsetPtr Database::OpenRecordset(const QString& source, int type, int options)
{
    return OpenRecordset(source, QVariantList(), type, options);
}

RecordsetPtr Database::OpenRecordset(const QString& source, const QVariantList& params, int type, int options)
{
    m_con->Check();
    // Either the type or the option bit is enough: a snapshot (4) with options 260, which is 256 +
    // 4, is forward-only too.
    const bool forward = type == dbOpenForwardOnly || (options & dbForwardOnly) != 0;
    const QString s = source.trimmed();
    QString sql = s;
    QString name;
    if (isName(s, name)) {
        // Tables come first, then views, then stored queries. A stored SELECT that has a view is
        // therefore opened through the view.
        QString found = findName(detail::TableNames(m_con->db), name);
        if (found.isEmpty())
            found = findName(detail::ViewNames(m_con->db), name);
        if (!found.isEmpty()) {
            sql = QStringLiteral("SELECT * FROM ") + QLatin1Char('[') + found + QLatin1Char(']');
        } else if (QueryDefPtr q = FindQueryDef(name)) {
            return q->OpenRecordset(type, options);
        } else {
            RaiseJet(errTableNotFound, name, kDatabaseSource);
        }
    }
    auto st = detail::Prepare(*m_con, sql, params, {}, kDatabaseSource);
    return MakeRecordset(m_con, std::move(st), type, forward);
}

QList<TableDef> Database::TableDefs() const
{
    m_con->Check();
    QStringList names = detail::TableNames(m_con->db);
    // Sorted with the engine's own text comparison, so the order follows JetCompare and not the
    // order of the schema.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return JetCompare(a, b) < 0; });
    QList<TableDef> defs;
    for (const QString& n : names)
        defs.append(tableDef(m_con->db, n));
    return defs;
}

std::optional<TableDef> Database::FindTableDef(const QString& name) const
{
    m_con->Check();
    const QString found = findName(detail::TableNames(m_con->db), name);
    if (found.isEmpty())
        return std::nullopt;
    return tableDef(m_con->db, found);
}

QList<QueryDefPtr> Database::QueryDefs() const
{
    m_con->Check();
    QList<QueryDefPtr> defs;
    QStringList stored;
    // The table exists only once CreateQueryDef has stored a query, so a file without it is
    // normal.
    if (detail::HasQueryTable(m_con->db)) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_con->db, "SELECT NAME, SQL FROM main.MSysQueryDefs", -1, &s, nullptr) != SQLITE_OK)
            RaiseSqlite(m_con->db, sqlite3_errcode(m_con->db));
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            const QString q = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            stored << n;
            defs.append(std::make_shared<dao::QueryDef>(m_con, n, q));
        }
        sqlite3_finalize(s);
    }
    // Views made directly in SQL are stored queries too; their text is the view's own.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_con->db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'view'", -1, &s,
                           nullptr) != SQLITE_OK)
        RaiseSqlite(m_con->db, sqlite3_errcode(m_con->db));
    // Strips the start of the view's text: CREATE VIEW "Q1" AS SELECT 1 leaves SELECT 1. The name
    // may be quoted or a run without spaces.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+VIEW\\s+(\"[^\"]*\"|\\S+)\\s+AS\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        // CreateQueryDef stores a row and, for some queries, a view of the same name. The row wins
        // because it holds the text as the caller wrote it, while the view holds the prepared
        // text.
        if (!findName(stored, n).isEmpty())
            continue;
        QString q = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        q.remove(head);
        defs.append(std::make_shared<dao::QueryDef>(m_con, n, q));
    }
    sqlite3_finalize(s);
    std::sort(defs.begin(), defs.end(),
              [](const QueryDefPtr& a, const QueryDefPtr& b) { return JetCompare(a->Name(), b->Name()) < 0; });
    return defs;
}

QueryDefPtr Database::FindQueryDef(const QString& name) const
{
    // Builds the whole list at every call, so a loop over many names is better served by one call
    // of QueryDefs.
    for (const QueryDefPtr& q : QueryDefs())
        if (q->Name().compare(name, Qt::CaseInsensitive) == 0)
            return q;
    return nullptr;
}

QueryDefPtr Database::QueryDef(const QString& name) const
{
    QueryDefPtr q = FindQueryDef(name);
    if (!q)
        RaiseJet(errItemNotFound, name, kDatabaseSource);
    return q;
}

QueryDefPtr Database::CreateQueryDef(const QString& name, const QString& sql)
{
    m_con->Check();
    // Without a name nothing is written to the file.
    if (name.isEmpty())
        return std::make_shared<dao::QueryDef>(m_con, QString(), sql);
    if (FindTableDef(name) || FindQueryDef(name))
        RaiseJet(errObjectExists, name, kDatabaseSource);
    // Translated before the savepoint opens, so a text that fails here leaves nothing to undo.
    const TranslatedQuery t = TranslateSql(sql);
    // Makes the view, the table and the row one change: all are kept or none. A savepoint also
    // works inside a transaction the caller has open.
    detail::ExecuteDirect(m_con->db, "SAVEPOINT crear_consulta");
    try {
        // SQLite does not accept parameters in a view, so such queries live only as a row in
        // MSysQueryDefs.
        if (t.parametros.isEmpty() && t.clase == StatementKind::Select && t.externas.isEmpty()) {
            auto st = detail::Prepare(*m_con, sql, {}, {}, kDatabaseSource, false);
            // Copied before the release, since the text belongs to the statement.
            const QString text = QString::fromUtf8(sqlite3_sql(st->stmt));
            st->Release();
            const QByteArray create =
                (QStringLiteral("CREATE VIEW ") + SqliteName(name) + QStringLiteral(" AS ") + text).toUtf8();
            detail::ExecuteDirect(m_con->db, create.constData());
        }
        if (!detail::HasQueryTable(m_con->db))
            Execute(QStringLiteral("CREATE TABLE [MSysQueryDefs] ([NAME] TEXT(64) NOT NULL PRIMARY KEY, [SQL] MEMO)"));
        Execute(QStringLiteral("INSERT INTO [MSysQueryDefs] ([NAME], [SQL]) VALUES (?, ?)"), {name, sql});
        detail::ExecuteDirect(m_con->db, "RELEASE crear_consulta");
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow.
        // The result is ignored so that the first error is the one passed on.
        sqlite3_exec(m_con->db, "ROLLBACK TO crear_consulta; RELEASE crear_consulta", nullptr, nullptr, nullptr);
        throw;
    }
    return FindQueryDef(name);
}

void Database::BeginTrans()
{
    m_con->Check();
    // Takes no lock until the first statement needs one. SQLite does not nest BEGIN, so this
    // raises an error when a transaction is already open.
    detail::ExecuteDirect(m_con->db, "BEGIN");
}

void Database::BeginTransImmediate()
{
    m_con->Check();
    detail::BeginWriteTransaction(*m_con);
}

void Database::CommitTrans()
{
    m_con->Check();
    detail::ExecuteDirect(m_con->db, "COMMIT");
    // Reached only after a successful commit; a failed one throws first.
    m_con->DetachUnused();
}

void Database::Rollback()
{
    m_con->Check();
    detail::ExecuteDirect(m_con->db, "ROLLBACK");
    m_con->DetachUnused();
}

QString Database::BeginSavepoint()
{
    m_con->Check();
    // The counter only grows, so a name is not reused on this object: dekor_sp_1, then dekor_sp_2.
    const QString name = QStringLiteral("dekor_sp_%1").arg(++m_savepoints);
    detail::ExecuteDirect(m_con->db, ("SAVEPOINT " + name).toUtf8().constData());
    return name;
}

QString Database::BeginWriteSavepoint()
{
    m_con->Check();
    // Autocommit is off while a transaction is open, and then an ordinary savepoint is enough.
    if (!sqlite3_get_autocommit(m_con->db))
        return BeginSavepoint();
    const QString name = QStringLiteral("dekor_sp_%1").arg(++m_savepoints);
    detail::BeginWriteTransaction(*m_con);
    // Noted only after the transaction has begun. No SQL savepoint of this name exists; it stands
    // for the whole transaction.
    m_transactionSavepoints << name;
    return name;
}

void Database::ReleaseSavepoint(const QString& name)
{
    m_con->Check();
    if (m_transactionSavepoints.contains(name)) {
        // The transaction stays open (and the name known) when the commit fails.
        detail::ExecuteDirect(m_con->db, "COMMIT");
        m_transactionSavepoints.removeAll(name);
    } else {
        detail::ExecuteDirect(m_con->db, ("RELEASE SAVEPOINT " + name).toUtf8().constData());
    }
    m_con->DetachUnused();
}

void Database::RollbackSavepoint(const QString& name)
{
    m_con->Check();
    // The name is forgotten before the rollback runs, even if that raises an error.
    if (m_transactionSavepoints.removeAll(name) > 0) {
        // A full disk or an I/O error may have ended the transaction already.
        if (!sqlite3_get_autocommit(m_con->db))
            detail::ExecuteDirect(m_con->db, "ROLLBACK");
        m_con->DetachUnused();
        return;
    }
    const QByteArray n = name.toUtf8();
    // The first statement undoes the changes, the second takes the savepoint off the stack.
    detail::ExecuteDirect(m_con->db, ("ROLLBACK TO SAVEPOINT " + n).constData());
    detail::ExecuteDirect(m_con->db, ("RELEASE SAVEPOINT " + n).constData());
    m_con->DetachUnused();
}

// The destructor calls this again after an explicit close, so the connection's Close must bear a
// second call.
void Database::Close()
{
    if (m_con)
        m_con->Close();
}

} // namespace dao

#include "dao/DBEngine.h"

#include "dao/Connection.h"
#include "dao/JetFunctions.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <unistd.h>

namespace dao {

namespace {

const QString kEngineSource = QStringLiteral("DAO.DBEngine");

QString localPath(const QString& name)
{
    QString p = name;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

DatabasePtr DBEngine::OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString&)
{
    const QString path = localPath(name);
    const QFileInfo fi(path);
    if (!fi.isFile())
        RaiseJet(errFileNotFound, name, kEngineSource);
    if (fi.size() == 0)
        RaiseJet(errUnrecognizedFormat, name, kEngineSource);

    auto con = std::make_shared<detail::Connection>();
    con->ruta = path;
    con->readOnly = readOnly;
    con->exclusiva = exclusive;
    if (!con->bloqueo.Take(path, exclusive))
        RaiseJet(errInUse, name, kEngineSource);

    const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    const QByteArray p = path.toUtf8();
    // A connection is used by one thread only: SQLite need not lock it at every call (each value read
    // from a row is a call).
    int rc = sqlite3_open_v2(p.constData(), &con->db,
                             (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        vb::RuntimeError err = SqliteError(con->db, rc, StatementKind::Other, kEngineSource);
        con->Close();
        throw err;
    }
    sqlite3_extended_result_codes(con->db, 1);
    sqlite3_busy_handler(con->db, &detail::EsperarBloqueo, con.get());
    // Double quotes name columns and tables only (the translator writes texts in single quotes), so a
    // misspelt column is an error and never silently a text constant.
    sqlite3_db_config(con->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(con->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegisterJetFunctions(con->db);
    // Reading the schema tells a database from any other file.
    rc = sqlite3_exec(con->db, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(con->db) & 0xff;
        vb::RuntimeError err =
            code == SQLITE_NOTADB || code == SQLITE_CORRUPT
                ? vb::RuntimeError(errUnrecognizedFormat, JetDescription(errUnrecognizedFormat, name), kEngineSource)
                : SqliteError(con->db, rc, StatementKind::Other, kEngineSource);
        con->Close();
        throw err;
    }
    try {
        detail::ExecuteDirect(con->db, "PRAGMA foreign_keys = ON");
        if (writable)
            detail::ExecuteDirect(con->db, "PRAGMA journal_mode = DELETE");
    } catch (...) {
        con->Close();
        throw;
    }
    con->Vigilar();
    return std::make_shared<Database>(con);
}

DatabasePtr DBEngine::CreateDatabase(const QString& name)
{
    const QString path = localPath(name);
    if (QFileInfo::exists(path))
        RaiseJet(errDatabaseExists, name, kEngineSource);
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        vb::RuntimeError err = SqliteError(db, rc, StatementKind::Other, kEngineSource);
        sqlite3_close_v2(db);
        throw err;
    }
    sqlite3_close_v2(db);
    return OpenDatabase(name);
}

} // namespace dao

#include "dao/Connection.h"

#include "dao/Recordset.h"
#include "vb/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// A byte far from the ones SQLite locks (1 GiB and the 510 after it).
constexpr off_t kByteBloqueo = 0x50000000;

struct EntradaArchivo {
    int usuarios = 0;
    std::vector<int> libres;
};
using ClaveArchivo = std::pair<unsigned long long, unsigned long long>;

std::map<ClaveArchivo, EntradaArchivo>& registro()
{
    static std::map<ClaveArchivo, EntradaArchivo> r;
    return r;
}

void cerrarSiNadieLoUsa(const ClaveArchivo& key)
{
    auto it = registro().find(key);
    if (it == registro().end() || it->second.usuarios > 0)
        return;
    for (int fd : it->second.libres)
        ::close(fd);
    registro().erase(it);
}

bool bloquear(int fd, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kByteBloqueo;
    fl.l_len = 1;
    fl.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, i, v.toBool() ? -1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QByteArray b = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QString f =
            dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss");
        const QByteArray b = dt.toString(f).toUtf8();
        sqlite3_bind_text(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (v.userType() == qMetaTypeId<vb::Currency>()) {
        sqlite3_bind_double(stmt, i, v.value<vb::Currency>().ToDouble());
        return;
    }
    const QByteArray b = v.toString().toUtf8();
    sqlite3_bind_text(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void adjuntar(Connection& con, Statement& st, const ExternalDatabase& ext, const QString& source)
{
    QString path = ext.ruta;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo fi(path);
    if (!fi.isFile())
        RaiseJet(errFileNotFound, ext.ruta, source);
    if (fi.size() == 0)
        RaiseJet(errUnrecognizedFormat, ext.ruta, source);
    auto lock = std::make_unique<DatabaseFileLock>();
    if (!lock->Take(path, false))
        RaiseJet(errInUse, ext.ruta, source);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = utf8(QStringLiteral("ATTACH DATABASE ?1 AS ") + SqliteName(ext.alias));
    int rc = sqlite3_prepare_v2(con.db, sql.constData(), -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray p = utf8(path);
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        vb::RuntimeError err = SqliteError(con.db, rc, st.clase, source);
        sqlite3_finalize(s);
        throw err;
    }
    sqlite3_finalize(s);
    st.attached << ext.alias;
    st.locks.push_back(std::move(lock));
    // The attached file must be a database: reading its schema tells.
    const QByteArray check =
        utf8(QStringLiteral("SELECT count(*) FROM ") + SqliteName(ext.alias) + QStringLiteral(".sqlite_master"));
    rc = sqlite3_exec(con.db, check.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int ext_rc = sqlite3_extended_errcode(con.db) & 0xff;
        if (ext_rc == SQLITE_NOTADB || ext_rc == SQLITE_CORRUPT)
            RaiseJet(errUnrecognizedFormat, ext.ruta, source);
        RaiseSqlite(con.db, rc, st.clase, source);
    }
}

int prepare(sqlite3* db, const QString& sql, sqlite3_stmt** stmt, QString* tail)
{
    const QByteArray b = utf8(sql);
    const char* t = nullptr;
    int rc = sqlite3_prepare_v2(db, b.constData(), int(b.size()), stmt, &t);
    if (tail)
        *tail = t ? QString::fromUtf8(t) : QString();
    return rc;
}

} // namespace

bool DatabaseFileLock::Take(const QString& path, bool exclusive)
{
    Drop();
    const QByteArray p = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(p.constData(), &st) != 0)
        RaiseJet(errFileNotFound, path);
    const ClaveArchivo key{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    EntradaArchivo& e = registro()[key];
    int fd = -1;
    // A descriptor for an exclusive lock must be writable; a free one may be read-only.
    for (size_t k = 0; k < e.libres.size(); ++k) {
        const int cand = e.libres[k];
        if (!exclusive || (::fcntl(cand, F_GETFL) & O_ACCMODE) == O_RDWR) {
            fd = cand;
            e.libres.erase(e.libres.begin() + long(k));
            break;
        }
    }
    if (fd < 0) {
        fd = ::open(p.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            cerrarSiNadieLoUsa(key);
            RaiseJet(errFileNotFound, path);
        }
    }
    // A file this process may only read is opened under a shared lock even when asked exclusively.
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    // Only a lock held elsewhere refuses the open; a file system without these locks opens unguarded.
    if (!bloquear(fd, exclusive && writable ? F_WRLCK : F_RDLCK) && (errno == EAGAIN || errno == EACCES)) {
        e.libres.push_back(fd);
        cerrarSiNadieLoUsa(key);
        return false;
    }
    ++e.usuarios;
    m_fd = fd;
    m_dev = key.first;
    m_ino = key.second;
    return true;
}

void DatabaseFileLock::Drop()
{
    if (m_fd < 0)
        return;
    bloquear(m_fd, F_UNLCK);
    const ClaveArchivo key{m_dev, m_ino};
    auto it = registro().find(key);
    if (it != registro().end()) {
        --it->second.usuarios;
        it->second.libres.push_back(m_fd);
        cerrarSiNadieLoUsa(key);
    } else {
        ::close(m_fd);
    }
    m_fd = -1;
}

void Statement::Release()
{
    if (stmt) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    for (const QString& alias : attached) {
        const QByteArray sql = utf8(QStringLiteral("DETACH DATABASE ") + SqliteName(alias));
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    attached.clear();
    locks.clear();
}

void Connection::Check() const
{
    if (!db)
        RaiseJet(errInvalidObject);
}

void Connection::Close()
{
    const std::vector<Recordset*> open = openRecordsets;
    for (Recordset* r : open)
        r->Close();
    openRecordsets.clear();
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    bloqueo.Drop();
}

std::unique_ptr<Statement> Prepare(Connection& con, const QString& sql, const QVariantList& posicionales,
                                   const QVariantList& declarados, const QString& source, bool enlazar)
{
    con.Check();
    const TranslatedQuery t = TranslateSql(sql);
    auto st = std::make_unique<Statement>();
    st->db = con.db;
    st->clase = t.clase;
    for (const ExternalDatabase& ext : t.externas)
        adjuntar(con, *st, ext, source);

    auto fail = [&](int rc) {
        vb::RuntimeError err = SqliteError(con.db, rc, t.clase, source);
        st->Release();
        throw err;
    };
    QString text;
    if (t.insertarPorNombre) {
        sqlite3_stmt* s = nullptr;
        int rc = prepare(con.db, t.ParteSelect(), &s, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        QStringList names;
        for (int i = 0; s && i < sqlite3_column_count(s); ++i)
            names << QString::fromUtf8(sqlite3_column_name(s, i));
        sqlite3_finalize(s);
        text = t.Final(0, names);
    } else if (t.ordenarDistinct) {
        sqlite3_stmt* s = nullptr;
        int rc = prepare(con.db, t.Final(0), &s, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        const int n = s ? sqlite3_column_count(s) : 0;
        sqlite3_finalize(s);
        text = t.Final(n);
    } else {
        text = t.Final();
    }
    QString tail;
    int rc = prepare(con.db, text, &st->stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!st->stmt)
        RaiseJet(errInvalidStatement, {}, source);
    for (QChar c : tail)
        if (!c.isSpace() && c != QLatin1Char(';'))
            RaiseJet(errCharactersAfterEnd, {}, source);
    if (!enlazar)
        return st;
    const int n = sqlite3_bind_parameter_count(st->stmt);
    int next = 0;
    for (int i = 1; i <= n; ++i) {
        const char* nm = sqlite3_bind_parameter_name(st->stmt, i);
        const QString name = nm ? QString::fromUtf8(nm) : QString();
        if (name.isEmpty()) {
            if (next >= posicionales.size())
                RaiseJet(errTooFewParameters, QStringLiteral("?"), source);
            bindValue(st->stmt, i, posicionales[next++]);
        } else if (name.startsWith(QLatin1Char('?'))) {
            const int k = name.mid(1).toInt();
            if (k < 1 || k > posicionales.size())
                RaiseJet(errTooFewParameters, name, source);
            bindValue(st->stmt, i, posicionales[k - 1]);
        } else if (name.startsWith(QLatin1String(":p")) && name.mid(2).toInt() >= 1 &&
                   name.mid(2).toInt() <= declarados.size()) {
            bindValue(st->stmt, i, declarados[name.mid(2).toInt() - 1]);
        } else {
            RaiseJet(errTooFewParameters, name, source);
        }
    }
    return st;
}

int RunStatement(Connection& con, Statement& st, const QString& source)
{
    if (st.clase == StatementKind::Select && sqlite3_column_count(st.stmt) > 0) {
        st.Release();
        RaiseJet(errSelectQuery, {}, source);
    }
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        vb::RuntimeError err = SqliteError(con.db, rc, st.clase, source);
        st.Release();
        throw err;
    }
    const int n = sqlite3_changes(con.db);
    st.Release();
    con.rowsAffected = n;
    return n;
}

void ExecuteDirect(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(db, rc);
}

namespace {
QStringList schemaNames(sqlite3* db, const char* type)
{
    QStringList names;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type = ?1", -1, &s, nullptr) != SQLITE_OK)
        RaiseSqlite(db, sqlite3_errcode(db));
    sqlite3_bind_text(s, 1, type, -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names << n;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        RaiseSqlite(db, rc);
    return names;
}
} // namespace

QStringList TableNames(sqlite3* db)
{
    return schemaNames(db, "table");
}
QStringList ViewNames(sqlite3* db)
{
    return schemaNames(db, "view");
}

bool HasQueryTable(sqlite3* db)
{
    return TableNames(db).contains(QStringLiteral("MSysQueryDefs"), Qt::CaseInsensitive);
}

} // namespace dao::detail

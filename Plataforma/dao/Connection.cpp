#include "dao/Connection.h"

#include "dao/Recordset.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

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

bool bloquear(int fd, int operation)
{
    int rc;
    do {
        rc = ::flock(fd, operation | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// The UTF-8 form of s written to out (room for three bytes a unit), as QString::toUtf8 gives it: a pair
// of surrogates makes four bytes, a lone one "?". Its length.
qsizetype utf8Corto(const QString& s, char* out)
{
    char* p = out;
    const auto* u = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    const auto put = [&p](char32_t c) {
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    };
    qsizetype k = 0;
    // Plain ASCII four units at a time, as far as it goes.
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 4 <= n; k += 4) {
            quint64 w;
            std::memcpy(&w, u + k, sizeof w);
            if (w & 0xFF80FF80FF80FF80ull)
                break;
            p[0] = char(w);
            p[1] = char(w >> 16);
            p[2] = char(w >> 32);
            p[3] = char(w >> 48);
            p += 4;
        }
    }
    for (; k < n; ++k) {
        const char16_t c = u[k];
        if (c < 0x80) {
            *p++ = char(c);
        } else if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(u[k + 1])) {
            put(QChar::surrogateToUcs4(c, u[k + 1]));
            ++k;
        } else if (QChar::isSurrogate(c)) {
            *p++ = '?';
        } else {
            put(c);
        }
    }
    return p - out;
}

// The longest text encoded by utf8Corto; longer ones SQLite copies from their toUtf8 form.
constexpr qsizetype kTextoCorto = 256;

void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v, TextosEnlazados& textos)
{
    // Null as QVariant::isNull tells (no value, a null one, a null pointer), read from the variant's
    // own fields: every value bound passes here.
    const QVariant::Private& d = v.data_ptr();
    const QMetaType tipo = d.type();
    if (!tipo.isValid() || d.is_null || ((tipo.flags() & QMetaType::IsPointer) && v.isNull())) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    const int id = tipo.id();
    switch (id) {
    case QMetaType::QString: {
        // Most values are short texts: encoded into the statement's own buffer, which SQLite reads
        // without copying it (it stays unchanged until the statement is bound again or finalized);
        // on the stack, copied by SQLite, when the buffer has no room left.
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.size() <= kTextoCorto) {
            if (textos.datos && textos.capacidad - textos.usado >= size_t(s.size()) * 3) {
                char* p = textos.datos.get() + textos.usado;
                const qsizetype n = utf8Corto(s, p);
                textos.usado += size_t(n);
                sqlite3_bind_text(stmt, i, p, int(n), SQLITE_STATIC);
                return;
            }
            textos.falta += size_t(s.size()) * 3;
            char buffer[kTextoCorto * 3];
            sqlite3_bind_text(stmt, i, buffer, int(utf8Corto(s, buffer)), SQLITE_TRANSIENT);
            return;
        }
        break;
    }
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
    // An amount is stored exactly, as its whole number of ten-thousandths.
    if (id == qMetaTypeId<vb::Currency>()) {
        sqlite3_bind_int64(stmt, i, v.value<vb::Currency>().Raw());
        return;
    }
    const QByteArray b = v.toString().toUtf8();
    sqlite3_bind_text(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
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
    if (!e.libres.empty()) {
        fd = e.libres.back();
        e.libres.pop_back();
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
    // Only a lock held elsewhere refuses the open; a file system without these locks opens unguarded.
    if (!bloquear(fd, exclusive ? LOCK_EX : LOCK_SH) && errno == EWOULDBLOCK) {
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
    UnmarkWaiting();
    bloquear(m_fd, LOCK_UN);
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

namespace {

// The bytes of the turns: past the bytes SQLite locks (the pending byte at 1 GiB, the reserved byte
// and 510 shared bytes), in the page SQLite leaves unused there, one byte a waiting connection.
constexpr off_t kPrimerTurno = 0x40000000 + 1024;
constexpr off_t kTurnos = 64;

// An open-file-description lock request over [inicio, inicio + largo), retried when interrupted; `fl`
// holds the answer of a query.
bool bloqueoTurno(int fd, short tipo, off_t inicio, off_t largo, int orden, struct flock& fl)
{
    fl = {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inicio;
    fl.l_len = largo;
    int rc;
    do {
        rc = ::fcntl(fd, orden, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool bloqueoTurno(int fd, short tipo, off_t inicio, off_t largo, int orden)
{
    struct flock fl;
    return bloqueoTurno(fd, tipo, inicio, largo, orden, fl);
}

qint64 ahoraMs()
{
    struct timespec t = {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

void DatabaseFileLock::MarkWaiting()
{
    if (m_fd < 0 || m_esperando)
        return;
    // A byte of its own; one another connection holds already marks a wait as well.
    const off_t turno = kPrimerTurno + off_t((unsigned(::getpid()) * 31u + unsigned(m_fd)) % unsigned(kTurnos));
    m_esperando = bloqueoTurno(m_fd, F_WRLCK, turno, 1, F_OFD_SETLK);
}

void DatabaseFileLock::UnmarkWaiting()
{
    if (!m_esperando)
        return;
    bloqueoTurno(m_fd, F_UNLCK, kPrimerTurno, kTurnos, F_OFD_SETLK);
    m_esperando = false;
}

bool DatabaseFileLock::OthersWaiting() const
{
    if (m_fd < 0)
        return false;
    struct flock fl;
    return bloqueoTurno(m_fd, F_RDLCK, kPrimerTurno, kTurnos, F_OFD_GETLK, fl) && fl.l_type != F_UNLCK;
}

int EsperarBloqueo(void* connection, int attempts)
{
    auto* con = static_cast<Connection*>(connection);
    const qint64 ahora = ahoraMs();
    if (attempts == 0) {
        con->esperaDesde = ahora;
        if (con->escrituraPedida)
            con->bloqueo.MarkWaiting();
    }
    if (ahora - con->esperaDesde >= kEsperaBloqueoMs)
        return 0;
    // Tried again soon: the lock may be free for a moment only, between two transactions of a copy
    // that writes one after another.
    static constexpr int kPausasMs[] = {1, 1, 2, 2, 5};
    const int pausa = attempts < int(std::size(kPausasMs)) ? kPausasMs[attempts] : 10;
    sqlite3_sleep(pausa);
    return 1;
}

void BeginWriteTransaction(Connection& con)
{
    // A connection already waiting goes first: it takes the lock within a few milliseconds of its
    // being free, and gives way in turn at its next transaction.
    const qint64 desde = ahoraMs();
    while (con.bloqueo.OthersWaiting() && ahoraMs() - desde < kEsperaBloqueoMs)
        sqlite3_sleep(1);
    con.escrituraPedida = true;
    try {
        ExecuteDirect(con.db, "BEGIN IMMEDIATE");
    } catch (...) {
        con.escrituraPedida = false;
        con.bloqueo.UnmarkWaiting();
        throw;
    }
    con.escrituraPedida = false;
    con.bloqueo.UnmarkWaiting();
}

void Statement::Release()
{
    if (stmt) {
        if (reutilizable && entrada && entrada->vigente && attached.isEmpty() && con && con->db && con->db == db)
            con->KeepStatement(*entrada, stmt, std::move(textos));
        else
            sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    entrada.reset();
    const QStringList used = attached;
    attached.clear();
    if (con && !used.isEmpty()) {
        for (const QString& alias : used)
            con->Unuse(alias);
        con->DetachUnused();
    }
}

QString Connection::Attach(const QString& file, const QString& source)
{
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo fi(path);
    if (!fi.isFile())
        RaiseJet(errFileNotFound, file, source);
    if (fi.size() == 0)
        RaiseJet(errUnrecognizedFormat, file, source);
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        RaiseJet(errFileNotFound, file, source);
    const auto dev = static_cast<unsigned long long>(info.st_dev);
    const auto ino = static_cast<unsigned long long>(info.st_ino);
    for (const auto& a : attachments)
        if (a->dev == dev && a->ino == ino) {
            ++a->users;
            return a->alias;
        }
    auto a = std::make_unique<Attachment>();
    a->dev = dev;
    a->ino = ino;
    a->lock = std::make_unique<DatabaseFileLock>();
    if (!a->lock->Take(path, false))
        RaiseJet(errInUse, file, source);
    // A name no attached file holds.
    for (;;) {
        a->alias = QStringLiteral("jet_ext%1").arg(++attachNumber);
        const bool taken =
            std::any_of(attachments.begin(), attachments.end(), [&](const auto& b) { return b->alias == a->alias; });
        if (!taken)
            break;
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = utf8(QStringLiteral("ATTACH DATABASE ?1 AS ") + SqliteName(a->alias));
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray p = utf8(path);
        sqlite3_bind_text(s, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        vb::RuntimeError err = SqliteError(db, rc, StatementKind::Other, source);
        sqlite3_finalize(s);
        throw err;
    }
    sqlite3_finalize(s);
    a->users = 1;
    const QString alias = a->alias;
    attachments.push_back(std::move(a));
    // The attached file must be a database: reading its schema tells.
    const QByteArray check =
        utf8(QStringLiteral("SELECT count(*) FROM ") + SqliteName(alias) + QStringLiteral(".sqlite_master"));
    rc = sqlite3_exec(db, check.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db) & 0xff;
        vb::RuntimeError err =
            code == SQLITE_NOTADB || code == SQLITE_CORRUPT
                ? vb::RuntimeError(errUnrecognizedFormat, JetDescription(errUnrecognizedFormat, file), source)
                : SqliteError(db, rc, StatementKind::Other, source);
        Unuse(alias);
        DetachUnused();
        throw err;
    }
    return alias;
}

namespace {
size_t ranura(const QString& s, size_t n)
{
    return (quintptr(s.constData()) >> 4) % n;
}
} // namespace

Traduccion* CacheTraducciones::Find(const QString& sql)
{
    Traduccion* t = m_recientes[ranura(sql, m_recientes.size())];
    // The same characters, held by the key (so that no one can have changed them in place): the same
    // text. A key whose characters the cache does not own (static or raw data) is looked up by hash.
    if (!t || t->clave.constData() != sql.constData() || t->clave.size() != sql.size() ||
        !t->clave.data_ptr().d_ptr()) {
        const auto it = m_indice.constFind(sql);
        if (it == m_indice.cend())
            return nullptr;
        t = it.value();
        m_recientes[ranura(t->clave, m_recientes.size())] = t;
    }
    m_orden.splice(m_orden.end(), m_orden, t->posicion);
    return t;
}

void CacheTraducciones::Put(const QString& sql, std::shared_ptr<Traduccion> t,
                            std::vector<std::shared_ptr<Traduccion>>& fuera)
{
    const auto it = m_indice.constFind(sql);
    if (it != m_indice.cend()) {
        Traduccion* anterior = it.value();
        fuera.push_back(*anterior->posicion);
        Quitar(anterior);
    }
    // The key owns its characters: a text over someone else's buffer (raw data) is copied, or a later
    // change of that buffer would change the key in place, behind the index's back.
    t->clave = sql.data_ptr().isMutable() ? sql : QString(sql.constData(), sql.size());
    m_orden.push_back(std::move(t));
    m_orden.back()->posicion = std::prev(m_orden.end());
    m_indice.insert(m_orden.back()->clave, m_orden.back().get());
    while (m_orden.size() > m_capacidad) {
        Traduccion* viejo = m_orden.front().get();
        fuera.push_back(m_orden.front());
        Quitar(viejo);
    }
}

void CacheTraducciones::Quitar(Traduccion* t)
{
    m_indice.remove(t->clave);
    for (Traduccion*& r : m_recientes)
        if (r == t)
            r = nullptr;
    m_orden.erase(t->posicion);
}

std::vector<std::shared_ptr<Traduccion>> CacheTraducciones::Clear()
{
    std::vector<std::shared_ptr<Traduccion>> todas(m_orden.begin(), m_orden.end());
    m_orden.clear();
    m_indice.clear();
    m_recientes.fill(nullptr);
    return todas;
}

void Connection::ClearCaches()
{
    for (const std::shared_ptr<Traduccion>& t : traducciones.Clear())
        Drop(*t);
}

namespace {
void desenlazar(Traduccion& t, Traduccion*& primera, Traduccion*& ultima)
{
    (t.anterior ? t.anterior->siguiente : primera) = t.siguiente;
    (t.siguiente ? t.siguiente->anterior : ultima) = t.anterior;
    t.anterior = t.siguiente = nullptr;
}
} // namespace

sqlite3_stmt* Connection::TakeStatement(Traduccion& entrada, TextosEnlazados& textos)
{
    sqlite3_stmt* s = entrada.ociosa;
    if (!s)
        return nullptr;
    entrada.ociosa = nullptr;
    desenlazar(entrada, primeraOciosa, ultimaOciosa);
    --ociosas;
    textos = std::move(entrada.textos);
    entrada.textos = {};
    return s;
}

void Connection::Drop(Traduccion& entrada)
{
    entrada.vigente = false;
    if (entrada.ociosa) {
        sqlite3_finalize(entrada.ociosa);
        entrada.ociosa = nullptr;
        desenlazar(entrada, primeraOciosa, ultimaOciosa);
        --ociosas;
    }
    entrada.textos = {};
}

void Connection::KeepStatement(Traduccion& entrada, sqlite3_stmt* stmt, TextosEnlazados&& textos)
{
    // Its bindings stay: the next use binds every parameter again, and the texts they point to go
    // with it.
    sqlite3_reset(stmt);
    if (entrada.ociosa) {
        sqlite3_finalize(entrada.ociosa);
        desenlazar(entrada, primeraOciosa, ultimaOciosa);
        --ociosas;
    }
    entrada.ociosa = stmt;
    entrada.textos = std::move(textos);
    textos = {};
    entrada.anterior = ultimaOciosa;
    entrada.siguiente = nullptr;
    (ultimaOciosa ? ultimaOciosa->siguiente : primeraOciosa) = &entrada;
    ultimaOciosa = &entrada;
    ++ociosas;
    while (ociosas > kOciosas && primeraOciosa) {
        Traduccion& vieja = *primeraOciosa;
        sqlite3_finalize(vieja.ociosa);
        vieja.ociosa = nullptr;
        vieja.textos = {};
        desenlazar(vieja, primeraOciosa, ultimaOciosa);
        --ociosas;
    }
}

namespace {

// Whether an action of a statement being prepared leaves the main schema as it is and ends no
// transaction: reading, calling functions, changing rows of tables that are not the schema's own,
// and the pragmas that only read.
bool dejaElEsquema(int action, const char* a1, const char* a2)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return true;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return a1 && qstrnicmp(a1, "sqlite_", 7) != 0;
    case SQLITE_PRAGMA: {
        if (!a1)
            return false;
        static const char* const consultas[] = {"table_info",  "table_xinfo",      "index_list",   "index_info",
                                                "index_xinfo", "foreign_key_list", "database_list"};
        for (const char* c : consultas)
            if (qstricmp(a1, c) == 0)
                return true;
        return !a2 && (qstricmp(a1, "schema_version") == 0 || qstricmp(a1, "data_version") == 0);
    }
    default:
        return false;
    }
}

int autorizar(void* datos, int action, const char* a1, const char* a2, const char* dbName, const char*)
{
    auto* con = static_cast<Connection*>(datos);
    if (!dejaElEsquema(action, a1, a2)) {
        con->esquemaTocado = true;
        con->preparacionToca = true;
    }
    // A read-only open refuses every change to its main file; attached files stay writable, so that
    // "INSERT INTO [T] IN 'other' SELECT ..." runs on a database opened read-only.
    if (con->readOnly) {
        switch (action) {
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ALTER_TABLE:
            if (dbName && std::strcmp(dbName, "main") == 0)
                return SQLITE_DENY;
            break;
        default:
            break;
        }
    }
    return SQLITE_OK;
}

void alDeshacer(void* datos)
{
    static_cast<Connection*>(datos)->esquemaTocado = true;
}

} // namespace

void Connection::Vigilar()
{
    sqlite3_set_authorizer(db, autorizar, this);
    sqlite3_rollback_hook(db, alDeshacer, this);
}

const QSet<QString>& Connection::CurrencyColumns()
{
    // Inside a transaction that has read the file, no other connection's change can show: the schema
    // is the one last read unless this connection ran a statement that may change it or end the
    // transaction (noted as it was prepared or taken from the cache, and on every rollback; a statement
    // prepared on the handle is taken to run before the next one of this layer), or the file changed
    // since (its data version moves on each commit here and whenever a new read finds another
    // connection's commit). Within one explicit transaction that had read at the last look, nothing
    // unnoted can end it, so neither needs asking again.
    if (currencySchema >= 0 && !esquemaTocado) {
        if (transaccionLeida && sqlite3_get_autocommit(db) == 0)
            return currencyColumns;
        if (sqlite3_txn_state(db, "main") > SQLITE_TXN_NONE) {
            unsigned int datos = 0;
            if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &datos) == SQLITE_OK &&
                datos == versionDatos) {
                transaccionLeida = sqlite3_get_autocommit(db) == 0;
                return currencyColumns;
            }
        }
    }
    // After the schema version was read: what the next call compares with.
    const auto notar = [this] {
        esquemaTocado = sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &versionDatos) != SQLITE_OK;
        transaccionLeida = sqlite3_get_autocommit(db) == 0 && sqlite3_txn_state(db, "main") > SQLITE_TXN_NONE;
    };
    int version = -1;
    if (!versionEsquema && sqlite3_prepare_v2(db, "PRAGMA main.schema_version", -1, &versionEsquema, nullptr) != SQLITE_OK) {
        sqlite3_finalize(versionEsquema);
        versionEsquema = nullptr;
    }
    if (versionEsquema) {
        if (sqlite3_step(versionEsquema) == SQLITE_ROW)
            version = sqlite3_column_int(versionEsquema, 0);
        sqlite3_reset(versionEsquema);
    }
    if (version == currencySchema && version >= 0) {
        notar();
        return currencyColumns;
    }
    // Translations and statements made under another schema may read it wrongly (the currency
    // columns, the columns of an INSERT ... SELECT).
    ClearCaches();
    sqlite3_stmt* s = nullptr;
    currencyColumns.clear();
    currencySchema = version;
    const char* sql = "SELECT p.name, p.type, m.name, p.cid FROM main.sqlite_master AS m, "
                      "pragma_table_info(m.name, 'main') AS p WHERE m.type = 'table'";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))).toUpper();
            if (type.startsWith(QLatin1String("CURRENCY")) || type.startsWith(QLatin1String("MONEY"))) {
                currencyColumns.insert(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toUpper());
                currencyColumns.insert(
                    CurrencyPositionKey(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))),
                                        sqlite3_column_int(s, 3)));
            }
        }
    }
    sqlite3_finalize(s);
    // Columns of stored queries that read a currency column or an aggregate of one are amounts too
    // (a view's expression has no declared type); a query over another query may need a second pass.
    if (HasQueryTable(db)) {
        QList<QPair<QString, QString>> queries;
        if (sqlite3_prepare_v2(db, "SELECT NAME, SQL FROM main.MSysQueryDefs", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                queries.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)))});
        }
        sqlite3_finalize(s);
        const QStringList views = ViewNames(db);
        for (int pass = 0; pass < 4; ++pass) {
            const qsizetype before = currencyColumns.size();
            for (const auto& q : queries) {
                if (!views.contains(q.first, Qt::CaseInsensitive))
                    continue;
                QList<int> amounts;
                try {
                    amounts = TranslateSql(q.second, {}, currencyColumns).columnasMoneda;
                } catch (const vb::RuntimeError&) {
                    continue;
                }
                if (amounts.isEmpty())
                    continue;
                const QByteArray probe = (QStringLiteral("SELECT * FROM ") + SqliteName(q.first)).toUtf8();
                if (sqlite3_prepare_v2(db, probe.constData(), -1, &s, nullptr) == SQLITE_OK) {
                    for (int i : amounts)
                        if (i < sqlite3_column_count(s))
                            currencyColumns.insert(QString::fromUtf8(sqlite3_column_name(s, i)).toUpper());
                }
                sqlite3_finalize(s);
            }
            if (currencyColumns.size() == before)
                break;
        }
    }
    notar();
    return currencyColumns;
}

void Connection::Unuse(const QString& alias)
{
    for (const auto& a : attachments)
        if (a->alias == alias && a->users > 0)
            --a->users;
}

void Connection::DetachUnused()
{
    if (!db)
        return;
    for (size_t i = 0; i < attachments.size();) {
        if (attachments[i]->users > 0) {
            ++i;
            continue;
        }
        const QByteArray sql = utf8(QStringLiteral("DETACH DATABASE ") + SqliteName(attachments[i]->alias));
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            attachments.erase(attachments.begin() + long(i));
        else
            ++i;
    }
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
    ClearCaches();
    if (versionEsquema) {
        sqlite3_finalize(versionEsquema);
        versionEsquema = nullptr;
    }
    currencySchema = -1;
    esquemaTocado = true;
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    attachments.clear();
    bloqueo.Drop();
}

namespace {

// How each parameter of `stmt` takes its value, read from the names SQLite gives them.
std::vector<Enlace> leerEnlaces(sqlite3_stmt* stmt, const TranslatedQuery& t)
{
    // The places of the "?" that stand for amounts, read from their keys ("?n").
    QSet<int> monedaPosicional;
    for (const QString& clave : t.parametrosMoneda) {
        bool ok = false;
        const int k = clave.startsWith(QLatin1Char('?')) ? clave.mid(1).toInt(&ok) : 0;
        if (ok)
            monedaPosicional.insert(k);
    }
    std::vector<Enlace> enlaces;
    const int n = sqlite3_bind_parameter_count(stmt);
    enlaces.reserve(size_t(n));
    int next = 0;
    for (int i = 1; i <= n; ++i) {
        Enlace e;
        const char* nm = sqlite3_bind_parameter_name(stmt, i);
        e.nombre = nm ? QString::fromUtf8(nm) : QString();
        if (e.nombre.isEmpty()) {
            e.nombre = QStringLiteral("?");
            e.origen = Enlace::Siguiente;
            e.indice = next++;
            e.moneda = monedaPosicional.contains(e.indice + 1);
        } else if (e.nombre.startsWith(QLatin1Char('?'))) {
            e.origen = Enlace::Posicional;
            e.indice = e.nombre.mid(1).toInt() - 1;
            e.moneda = t.parametrosMoneda.contains(e.nombre);
        } else if (e.nombre.startsWith(QLatin1String(":p"))) {
            e.origen = Enlace::Declarado;
            e.indice = e.nombre.mid(2).toInt() - 1;
        }
        enlaces.push_back(std::move(e));
    }
    return enlaces;
}

// Binds every parameter of `st` as `enlaces` say, raising 3061 at the first one without a value.
void enlazarValores(Statement& st, const std::vector<Enlace>& enlaces, const QVariantList& posicionales,
                    const QVariantList& declarados, const QString& source)
{
    // The buffer grows before binding, never while texts bound from it are in use: to what the
    // last use would have needed.
    TextosEnlazados& textos = st.textos;
    if (textos.falta > 0) {
        textos.capacidad = std::max(textos.usado + textos.falta, textos.capacidad * 2);
        textos.datos.reset(new char[textos.capacidad]);
    }
    textos.usado = 0;
    textos.falta = 0;
    int i = 0;
    for (const Enlace& e : enlaces) {
        ++i;
        const QVariantList& valores = e.origen == Enlace::Declarado ? declarados : posicionales;
        if (e.origen == Enlace::Ninguno || e.indice < 0 || e.indice >= valores.size())
            RaiseJet(errTooFewParameters, e.nombre, source);
        const QVariant& v = valores[e.indice];
        // A value given for an amount is bound as the amount it reads as (CCur), in ten-thousandths.
        if (e.moneda && v.isValid() && !v.isNull() && v.userType() != qMetaTypeId<vb::Currency>())
            bindValue(st.stmt, i, QVariant::fromValue(vb::CCur(v)), textos);
        else
            bindValue(st.stmt, i, v, textos);
    }
}

} // namespace

std::unique_ptr<Statement> Prepare(Connection& con, const QString& sql, const QVariantList& posicionales,
                                   const QVariantList& declarados, const QString& source, bool enlazar)
{
    con.Check();
    con.DetachUnused();
    auto st = std::make_unique<Statement>();
    st->con = &con;
    st->db = con.db;
    Statement* held = st.get();
    const QSet<QString>& currency = con.CurrencyColumns();
    std::shared_ptr<Traduccion> entrada;
    if (Traduccion* guardada = con.traducciones.Find(sql))
        entrada = *guardada->posicion;
    const bool nueva = !entrada;
    if (nueva) {
        entrada = std::make_shared<Traduccion>();
        entrada->consulta = TranslateSql(
            sql,
            [&con, held, &source](const QString& path) {
                const QString alias = con.Attach(path, source);
                held->attached << alias;
                return alias;
            },
            currency);
    }
    const TranslatedQuery& t = entrada->consulta;
    st->clase = t.clase;
    st->amountColumns = t.columnasMoneda;

    auto fail = [&](int rc) {
        vb::RuntimeError err = SqliteError(con.db, rc, t.clase, source);
        st->Release();
        throw err;
    };
    // A cached translation has its SQLite text; a new one gets it here.
    if (nueva) {
        if (t.insertarPorNombre) {
            sqlite3_stmt* s = nullptr;
            int rc = prepare(con.db, t.ParteSelect(), &s, nullptr);
            if (rc != SQLITE_OK)
                fail(rc);
            QStringList names;
            for (int i = 0; s && i < sqlite3_column_count(s); ++i)
                names << QString::fromUtf8(sqlite3_column_name(s, i));
            sqlite3_finalize(s);
            entrada->texto = t.Final(0, names);
        } else if (t.ordenarDistinct) {
            sqlite3_stmt* s = nullptr;
            int rc = prepare(con.db, t.Final(0), &s, nullptr);
            if (rc != SQLITE_OK)
                fail(rc);
            const int n = s ? sqlite3_column_count(s) : 0;
            sqlite3_finalize(s);
            entrada->texto = t.Final(n);
        } else {
            entrada->texto = t.Final();
        }
    }
    st->stmt = con.TakeStatement(*entrada, st->textos);
    if (st->stmt) {
        if (entrada->tocaEsquema)
            con.esquemaTocado = true;
        // Kept with the values of its last use: a statement bound by no one reads none.
        if (!enlazar)
            sqlite3_clear_bindings(st->stmt);
    } else {
        QString tail;
        con.preparacionToca = false;
        int rc = prepare(con.db, entrada->texto, &st->stmt, &tail);
        entrada->tocaEsquema = con.preparacionToca;
        if (rc != SQLITE_OK)
            fail(rc);
        if (!st->stmt)
            RaiseJet(errInvalidStatement, {}, source);
        for (QChar c : tail)
            if (!c.isSpace() && c != QLatin1Char(';'))
                RaiseJet(errCharactersAfterEnd, {}, source);
    }
    // A text that names no other file translates the same way until the schema changes.
    if (t.externas.isEmpty() && st->attached.isEmpty()) {
        if (nueva) {
            std::vector<std::shared_ptr<Traduccion>> fuera;
            con.traducciones.Put(sql, entrada, fuera);
            for (const auto& f : fuera)
                con.Drop(*f);
        }
        st->entrada = entrada;
    }
    if (!enlazar)
        return st;
    if (!entrada->enlacesLeidos) {
        entrada->enlaces = leerEnlaces(st->stmt, t);
        entrada->enlacesLeidos = true;
    }
    enlazarValores(*st, entrada->enlaces, posicionales, declarados, source);
    st->reutilizable = true;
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

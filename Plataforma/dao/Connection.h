#pragma once
// Inside of the database layer: the open SQLite connection with its file lock, and statements
// translated, prepared and bound, with the files they attach.
#include "dao/JetErrors.h"
#include "dao/SqlTranslator.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <array>
#include <list>
#include <memory>
#include <utility>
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

    // Turns between the connections that write the file, in this process and in others alike: one
    // waiting for the write lock marks itself (a lock of the open file description on a byte of its
    // own, in a range SQLite neither locks nor writes) until it has it, and one about to take the
    // write lock gives way while another is marked, so that a copy writing one transaction after
    // another cannot keep a waiting copy out until its wait runs out.
    void MarkWaiting();
    void UnmarkWaiting();
    bool OthersWaiting() const;

private:
    int m_fd = -1;
    unsigned long long m_dev = 0, m_ino = 0;
    bool m_esperando = false;
};

struct Connection;
struct Traduccion;

// The UTF-8 texts bound to a statement, kept while SQLite may read them: a statement binds its texts
// without a copy of SQLite's own, and they go with it to the cache when it is kept.
struct TextosEnlazados {
    std::unique_ptr<char[]> datos;
    size_t capacidad = 0;
    size_t usado = 0;
    size_t falta = 0; // room the texts that did not fit would have taken
};

struct Statement {
    Connection* con = nullptr;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    StatementKind clase = StatementKind::Other;
    QStringList attached;     // schema names of the files it uses
    QList<int> amountColumns; // result columns that are amounts without naming a column
    // The cached translation it was prepared from, and whether it was prepared and bound without
    // fault: such a statement goes back to that translation when released, for the next use of it.
    std::shared_ptr<Traduccion> entrada;
    bool reutilizable = false;
    TextosEnlazados textos;
    ~Statement() { Release(); }
    // Gives the statement back to the connection's cache (reset) or finalizes it, and gives up its
    // files.
    void Release();
};

// How one parameter of a prepared statement takes its value.
struct Enlace {
    enum Origen : unsigned char {
        Siguiente,  // "?": the next positional value
        Posicional, // "?n": the n-th positional value
        Declarado,  // ":pn": the n-th value of the PARAMETERS clause
        Ninguno     // any other name: never given a value
    };
    Origen origen = Ninguno;
    bool moneda = false; // a number given for it is bound as the amount it reads as
    int indice = -1;     // from 0 in the values of its origin
    QString nombre;      // as written, for the error of a missing value
};

// A statement text as translated, ready to prepare: the translation, the SQLite text, how its
// parameters are bound, and its prepared statement while no one uses it (kept with its bound texts).
struct Traduccion {
    TranslatedQuery consulta;
    QString texto;
    std::vector<Enlace> enlaces;
    bool enlacesLeidos = false;
    // False once the cache dropped it: a statement of it in use is then finalized when released.
    bool vigente = true;
    // Its statement may change the schema or end a transaction (as its preparation showed).
    bool tocaEsquema = false;
    sqlite3_stmt* ociosa = nullptr;
    TextosEnlazados textos;
    // Neighbours in the connection's list of idle statements, least recently kept first.
    Traduccion* anterior = nullptr;
    Traduccion* siguiente = nullptr;
    // The text it was found under, and its place in the cache's order of use.
    QString clave;
    std::list<std::shared_ptr<Traduccion>>::iterator posicion;
};

// The translations of the texts last used, keyed by the text as given; when full it forgets the one
// least recently found or put.
class CacheTraducciones {
public:
    explicit CacheTraducciones(size_t capacidad) : m_capacidad(capacidad) {}
    // The translation of `sql`, now the most recently used; null when there is none.
    Traduccion* Find(const QString& sql);
    // Stores `t` under `sql`; the translations that leave the cache go to `fuera`.
    void Put(const QString& sql, std::shared_ptr<Traduccion> t, std::vector<std::shared_ptr<Traduccion>>& fuera);
    std::vector<std::shared_ptr<Traduccion>> Clear();

private:
    void Quitar(Traduccion* t);
    size_t m_capacidad;
    std::list<std::shared_ptr<Traduccion>> m_orden; // least recently used first
    QHash<QString, Traduccion*> m_indice;
    // The translations last found, by the address of their text's characters: a text that shares
    // its characters with a key (a copy of the same string) finds its translation without hashing.
    std::array<Traduccion*, 16> m_recientes{};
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
    // What tells that the schema is still the one last read without reading it again (see
    // CurrencyColumns): the file's data version then, and whether a statement prepared or taken
    // since may change the schema or end a transaction (set on every rollback too).
    unsigned int versionDatos = 0;
    bool esquemaTocado = true;
    bool transaccionLeida = false; // at the last look, inside an explicit transaction that had read
    bool preparacionToca = false;  // set by the authorizer for the statement being prepared
    // Translations of the texts last used (those naming no other file), keyed by the text as given,
    // each with its idle prepared statement; the idle statements are at most `kOciosas`, the least
    // recently kept finalized first. All are dropped when the schema changes and when the
    // connection closes.
    static constexpr int kOciosas = 64;
    CacheTraducciones traducciones{256};
    Traduccion* primeraOciosa = nullptr;
    Traduccion* ultimaOciosa = nullptr;
    int ociosas = 0;
    sqlite3_stmt* versionEsquema = nullptr; // PRAGMA main.schema_version, kept prepared
    // A write transaction is being begun: a wait for the write lock is marked (see MarkWaiting).
    bool escrituraPedida = false;
    // When the current wait for a lock began (steady clock, milliseconds).
    qint64 esperaDesde = 0;

    ~Connection() { Close(); }
    // Installs the authorizer (which, for a read-only open, refuses every change to the main file)
    // and the hooks that note what may change the schema.
    void Vigilar();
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
    // The names of the currency columns, read again when the schema changed (which also empties the
    // caches of translations and statements).
    const QSet<QString>& CurrencyColumns();
    // Finalizes the idle statements and forgets the translations.
    void ClearCaches();
    // Keeps an idle statement (reset) with its bound texts in its translation, finalizing the one it
    // replaces and, beyond `kOciosas`, the least recently kept.
    void KeepStatement(Traduccion& entrada, sqlite3_stmt* stmt, TextosEnlazados&& textos);
    // Takes the idle statement of a translation, if it has one.
    sqlite3_stmt* TakeStatement(Traduccion& entrada, TextosEnlazados& textos);
    // Finalizes the idle statement of a translation the cache drops, and marks it dropped.
    void Drop(Traduccion& entrada);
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

// How long a statement waits for a lock another connection holds before it fails with "in use".
constexpr int kEsperaBloqueoMs = 5000;
// The busy handler of every connection (its argument the Connection): it waits for the lock up to
// kEsperaBloqueoMs, trying again every few milliseconds, and marks a wait for the write lock.
int EsperarBloqueo(void* connection, int attempts);
// Begins a transaction holding the write lock from its start, after giving way to a connection
// already waiting for it; waits for the lock as every statement does.
void BeginWriteTransaction(Connection& con);

// Name lists of the schema.
QStringList TableNames(sqlite3* db);
QStringList ViewNames(sqlite3* db);
bool HasQueryTable(sqlite3* db);

} // namespace detail
} // namespace dao

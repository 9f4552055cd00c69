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
class BloqueoArchivo {
public:
    BloqueoArchivo() = default;
    BloqueoArchivo(const BloqueoArchivo&) = delete;
    BloqueoArchivo& operator=(const BloqueoArchivo&) = delete;
    ~BloqueoArchivo() { Soltar(); }
    // False when another open holds a conflicting lock.
    bool Tomar(const QString& path, bool exclusive);
    void Soltar();
    bool Tomado() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    unsigned long long m_dev = 0, m_ino = 0;
};

struct Sentencia {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ClaseSentencia clase = ClaseSentencia::Otra;
    QStringList adjuntos;                                   // attached schema names
    std::vector<std::unique_ptr<BloqueoArchivo>> bloqueos;  // locks of the attached files
    ~Sentencia() { Liberar(); }
    // Finalizes the statement and detaches its files.
    void Liberar();
};

struct Conexion {
    sqlite3* db = nullptr;
    QString ruta;
    bool soloLectura = false;
    bool exclusiva = false;
    int registrosAfectados = 0;
    BloqueoArchivo bloqueo;
    std::vector<Recordset*> abiertos;

    ~Conexion() { Cerrar(); }
    // Raises 3420 when the connection is closed.
    void Comprobar() const;
    void Cerrar();
};

// Translates, attaches the files it names, prepares and binds one statement. `posicionales` fill the
// "?" placeholders in order; `declarados` the parameters of a PARAMETERS clause.
std::unique_ptr<Sentencia> Preparar(Conexion& con, const QString& sql, const QVariantList& posicionales,
                                    const QVariantList& declarados = {},
                                    const QString& source = QStringLiteral("DAO.Database"), bool enlazar = true);

// Runs a prepared statement that returns no rows; returns the rows changed.
int Ejecutar(Conexion& con, Sentencia& st, const QString& source);

// Runs an SQL text of our own (no translation), raising the engine's error on failure.
void EjecutarDirecto(sqlite3* db, const char* sql);

// Name lists of the schema.
QStringList NombresTablas(sqlite3* db);
QStringList NombresVistas(sqlite3* db);
bool ExisteTablaConsultas(sqlite3* db);

} // namespace detail
} // namespace dao

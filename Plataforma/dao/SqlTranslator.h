#pragma once
// Turns the Access SQL that the program writes into SQLite SQL: bracketed names, "&" joins, True and
// False, TOP n, the engine's functions, DELETE *, names that SQLite reserves, PARAMETERS clauses,
// tables of other files ("[T] IN 'file'"), INSERT ... SELECT matched by column name, SELECT DISTINCT
// in sorted order, and in CREATE TABLE the collation JET on text columns and NOT NULL on key columns.
#include "dao/JetErrors.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {

struct DeclaredParameter {
    QString nombre; // as declared, without brackets
    QString tipo;   // the declared type text ("Text", "Long" ...), upper-cased
};

struct ExternalDatabase {
    QString alias; // schema name under which the file is attached
    QString ruta;  // the file as written in the statement
};

class TranslatedQuery {
public:
    StatementKind clase = StatementKind::Other;
    // SELECT DISTINCT without ORDER BY: the result is sorted by every column, as the engine gives it.
    bool ordenarDistinct = false;
    // INSERT INTO t SELECT ... without a column list: columns are matched by the names of the SELECT.
    bool insertarPorNombre = false;
    int limite = -1;                     // TOP n of the outer SELECT
    QList<ExternalDatabase> externas;    // files to attach while the statement runs
    QList<DeclaredParameter> parametros; // PARAMETERS; in the text as :p1, :p2 ...

    // The SQLite text. `columnas` is the number of result columns (used when ordenarDistinct);
    // `columnasInsert` the destination columns (used when insertarPorNombre).
    QString Final(int columnas = 0, const QStringList& columnasInsert = {}) const;
    // The SELECT part of an INSERT ... SELECT (for reading its column names).
    QString ParteSelect() const;

    QString texto; // with place markers
};

TranslatedQuery TranslateSql(const QString& sql);

// The bracketed form of a name for SQLite ("x" with inner quotes doubled).
QString SqliteName(const QString& name);

} // namespace dao

#pragma once
// Turns the Access SQL that the program writes into SQLite SQL: bracketed names, "&" joins, True and
// False, TOP n, the engine's functions, DELETE *, names that SQLite reserves, PARAMETERS clauses,
// tables of other files ("[T] IN 'file'"), INSERT ... SELECT matched by column name, SELECT DISTINCT
// in sorted order, and in CREATE TABLE the collation JET on text columns and NOT NULL on key columns.
#include "dao/JetErrors.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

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
    // Result columns (0-based) that are amounts although they name no column: SUM, MIN, MAX, AVG
    // of a currency column.
    QList<int> columnasMoneda;
    // Parameters that stand for amounts ("?n" for the n-th "?", else the name as written): a number
    // given for one is bound as the amount it reads as.
    QStringList parametrosMoneda;

    // The SQLite text. `columnas` is the number of result columns (used when ordenarDistinct);
    // `columnasInsert` the destination columns (used when insertarPorNombre).
    QString Final(int columnas = 0, const QStringList& columnasInsert = {}) const;
    // The SELECT part of an INSERT ... SELECT (for reading its column names).
    QString ParteSelect() const;

    // The SQLite text without the ORDER BY of a sorted DISTINCT, the LIMIT of TOP and the column list
    // of an INSERT ... SELECT; those go at the end and at the two positions below, so that no text
    // of the statement (a literal, a name) is ever searched or rewritten.
    QString texto;
    int posColumnas = -1; // after the destination table of an INSERT ... SELECT
    int posSelect = -1;   // where its SELECT begins
};

// The schema name for a file a statement names with IN 'file' (it may attach the file).
using AttachResolver = std::function<QString(const QString& path)>;

// Raises 3075 (syntax error) for a date literal that is no calendar date and for a statement nested
// deeper than the translator follows. Without a resolver the files are named jet_ext1, jet_ext2 ...
// `currencyColumns` (upper-case names) are the columns that hold amounts as whole ten-thousandths:
// a number written in the statement against one of them (compared with it, added to or taken from
// it, assigned to it in SET or VALUES) is written in ten-thousandths too; one beyond the currency
// range raises 6.
TranslatedQuery TranslateSql(const QString& sql, const AttachResolver& attach = {},
                             const QSet<QString>& currencyColumns = {});

// How deep parentheses may nest in a statement.
constexpr int kMaxNesting = 200;

// The bracketed form of a name for SQLite ("x" with inner quotes doubled).
QString SqliteName(const QString& name);

} // namespace dao

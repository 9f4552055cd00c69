#pragma once
// The engine's error numbers and their Spanish descriptions, raised as run-time errors.
#include "vb/RuntimeError.h"

#include <QString>

struct sqlite3;

namespace dao {

enum JetError : int {
    errReserved = 3000, // anything without a number of its own
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errReadOnly = 3027,
    errDatabaseCorrupt = 3049,
    errNullInKey = 3058,
    errTooFewParameters = 3061,
    errSelectQuery = 3065,
    errTableNotFound = 3078,
    errCharactersAfterEnd = 3142,
    errRelatedRecords = 3200,
    errRelatedRecordRequired = 3201,
    errDatabaseExists = 3204,
    errOperationNotSupported = 3251,
    errLocked = 3260,
    errItemNotFound = 3265,
    errInUse = 3356,
    errUnrecognizedFormat = 3343,
    errInvalidObject = 3420,
    errObjectExists = 3012,
    errInvalidStatement = 3129,
    errUnknownField = 3127,
    errSyntax = 3075, // syntax error in a query expression (also in a date literal)
};

// The description of `number`, with `argument` in the place the engine's text names an object.
QString JetDescription(int number, const QString& argument = {});

// Raises error `number` with its description.
[[noreturn]] void RaiseJet(int number, const QString& argument = {},
                           const QString& source = QStringLiteral("DAO.Database"));

// Raises 3075 in its form for a date literal that is no date (`literal` with its "#" signs).
[[noreturn]] void RaiseJetDateSyntax(const QString& literal, const QString& source = QStringLiteral("DAO.Database"));

// The message with which a function of the engine fails a statement on a run-time error; SqliteError
// turns it back into that error, so a failed expression raises what the conversion raised.
QString FunctionErrorMessage(int number, const QString& description);

// What a statement does, for the error of a broken relation (3200 when deleting, else 3201).
enum class StatementKind { Other, Select, Insert, Update, Delete };

// The engine error that matches the last SQLite failure on `db` (result code `rc`), and raising it.
vb::RuntimeError SqliteError(sqlite3* db, int rc, StatementKind clase = StatementKind::Other,
                             const QString& source = QStringLiteral("DAO.Database"));
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, StatementKind clase = StatementKind::Other,
                              const QString& source = QStringLiteral("DAO.Database"));

} // namespace dao

/*
 * Turns engine error numbers and SQLite failures into vb::RuntimeError with Spanish messages.
 * JetDescription holds the wording, and the Raise functions throw it. SqliteError chooses the
 * number in three stages: the extended result code, the primary code, then the message text.
 * Errors raised inside SQL functions travel as text made by FunctionErrorMessage, which
 * SqliteError takes apart again, so the two must agree on the format.
 */
#include "dao/JetErrors.h"

#include <sqlite3.h>

namespace dao {

// Picks a template by number and puts the argument where the bar stands. Templates without a bar
// ignore the argument.
QString JetDescription(int number, const QString& argument)
{
    QString t;
    switch (number) {
    case errNoCurrentRecord:
        t = QStringLiteral("No hay ningún registro activo.");
        break;
    case errDuplicateKey:
        t = QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
                           "valores duplicados en el índice, clave principal o relación. Cambie los datos en el "
                           "campo o los campos que contienen datos duplicados, quite el índice o vuelva a definirlo "
                           "para permitir entradas duplicadas e inténtelo de nuevo.");
        break;
    case errFileNotFound:
        t = QStringLiteral("No se encuentra el archivo '|'.");
        break;
    case errReadOnly:
        t = QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura.");
        break;
    case errDatabaseCorrupt:
        t = QStringLiteral("No se puede abrir la base de datos '|'. Puede que no sea una base de datos reconocida "
                           "por la aplicación o que el archivo esté dañado.");
        break;
    case errNullInKey:
        t = QStringLiteral("El índice o la clave principal no puede contener un valor nulo.");
        break;
    case errTooFewParameters:
        t = QStringLiteral("Pocos parámetros. Se esperaba un valor para '|'.");
        break;
    case errSelectQuery:
        t = QStringLiteral("No se puede ejecutar una consulta de selección.");
        break;
    case errTableNotFound:
        t = QStringLiteral("El motor de base de datos no puede encontrar la tabla o consulta de entrada '|'. "
                           "Asegúrese de que existe y de que su nombre está escrito correctamente.");
        break;
    case errCharactersAfterEnd:
        t = QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL.");
        break;
    case errRelatedRecords:
        // The template with a table name is used only when there is one, so the message never
        // shows empty quotes. SqliteError passes no name here.
        t = argument.isEmpty()
                ? QStringLiteral(
                      "No se puede eliminar o cambiar el registro porque otra tabla contiene registros relacionados.")
                : QStringLiteral("No se puede eliminar o cambiar el registro porque la tabla '|' contiene registros "
                                 "relacionados.");
        break;
    case errRelatedRecordRequired:
        t = argument.isEmpty() ? QStringLiteral("No se puede agregar o cambiar el registro porque se necesita un "
                                                "registro relacionado en otra tabla.")
                               : QStringLiteral("No se puede agregar o cambiar el registro porque se necesita un "
                                                "registro relacionado en la tabla '|'.");
        break;
    case errDatabaseExists:
        t = QStringLiteral("La base de datos '|' ya existe.");
        break;
    case errOperationNotSupported:
        t = QStringLiteral("La operación no es válida para este tipo de objeto.");
        break;
    case errLocked:
        t = QStringLiteral("No se pudo actualizar; bloqueado actualmente por otro usuario. |");
        break;
    case errItemNotFound:
        t = QStringLiteral("Elemento no encontrado en esta colección. |");
        break;
    case errInUse:
        t = QStringLiteral("No se puede abrir la base de datos '|': está abierta en modo exclusivo por otro usuario, "
                           "o la ha pedido en modo exclusivo y otro usuario la tiene abierta. Inténtelo de nuevo "
                           "cuando la base de datos esté disponible.");
        break;
    case errUnrecognizedFormat:
        t = QStringLiteral("Formato de base de datos '|' no reconocido.");
        break;
    case errUnknownField:
        t = QStringLiteral("La instrucción INSERT INTO contiene el siguiente nombre de campo desconocido: '|'. "
                           "Asegúrese de que ha escrito el nombre correctamente e inténtelo de nuevo.");
        break;
    case errInvalidStatement:
        t = QStringLiteral(
            "Instrucción SQL no válida; se esperaba 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' o 'UPDATE'.");
        break;
    case errObjectExists:
        t = QStringLiteral("El objeto '|' ya existe.");
        break;
    case errSyntax:
        t = QStringLiteral("Error de sintaxis (falta operador) en la expresión de consulta '|'.");
        break;
    case errInvalidObject:
        t = QStringLiteral("El objeto no es válido o ya no está establecido.");
        break;
    // Also serves errReserved, where SqliteError passes SQLite's own message as the argument.
    default:
        t = QStringLiteral("Error reservado (|); no hay ningún mensaje para este error.");
        break;
    }
    // Replaces each bar of the template; a bar inside the argument stays as it is. Trimming
    // removes the blank left at the end when a template such as the one for errLocked gets an
    // empty argument.
    t.replace(QLatin1Char('|'), argument);
    return t.trimmed();
}

void RaiseJet(int number, const QString& argument, const QString& source)
{
    throw vb::RuntimeError(number, JetDescription(number, argument), source);
}

// Uses the number of errSyntax but its own wording, which is why it does not go through
// JetDescription.
void RaiseJetDateSyntax(const QString& literal, const QString& source)
{
    throw vb::RuntimeError(
        errSyntax, QStringLiteral("Error de sintaxis en la fecha en la expresión de consulta '%1'.").arg(literal),
        source);
}

namespace {
// Marks a message as one of ours. Writer and reader share this constant, and its final blank is
// part of the length that SqliteError skips.
const QString kFunctionError = QStringLiteral("vb-error ");
}

// Packs number and description into one text, because an SQL function can report its failure to
// SQLite only as a message. Number 13 with description X gives "vb-error 13: X".
QString FunctionErrorMessage(int number, const QString& description)
{
    return kFunctionError + QString::number(number) + QStringLiteral(": ") + description;
}

namespace {
// Returns the error instead of throwing it, so that callers of SqliteError can first close or
// release what they hold.
vb::RuntimeError jet(int number, const QString& argument, const QString& source)
{
    return vb::RuntimeError(number, JetDescription(number, argument), source);
}
} // namespace

namespace {
// The name after "prefix" in an SQLite message ("no such table: main.X" gives "X").
QString nameAfter(const QString& msg, const QString& prefix)
{
    // Gives an empty string when the prefix is absent.
    int i = msg.indexOf(prefix);
    if (i < 0)
        return {};
    QString name = msg.mid(i + prefix.size()).trimmed();
    // Cuts at the last dot, so both a schema and a table in front of the name are dropped: a.b.c
    // gives c.
    int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    return name;
}
} // namespace

// Must be called before anything else uses the connection, since code and message are those of its
// latest failed call. The kind of statement matters only for foreign key failures.
vb::RuntimeError SqliteError(sqlite3* db, int rc, StatementKind clase, const QString& source)
{
    // With a connection its extended code counts, and rc is used only when db is null, as it can
    // be when opening fails for lack of memory.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Constraint failures need the extended code, because the primary code is the same for all of
    // them: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, plain SQLITE_CONSTRAINT.
    switch (ext) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return jet(errDuplicateKey, {}, source);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // SQLite does not say which side of the relation failed, so the statement decides: a
        // DELETE is reported as leaving related records behind, anything else as lacking a
        // required one.
        return jet(clase == StatementKind::Delete ? errRelatedRecords : errRelatedRecordRequired, {}, source);
    case SQLITE_CONSTRAINT_NOTNULL:
        // Reported for any NOT NULL column, whether or not it belongs to a key.
        return jet(errNullInKey, {}, source);
    default:
        break;
    }
    // The low byte is the primary code, so variants fall together: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (ext & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return jet(errReadOnly, {}, source);
    case SQLITE_NOTADB:
        return jet(errUnrecognizedFormat, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString(), source);
    case SQLITE_CORRUPT:
        return jet(errDatabaseCorrupt, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString(), source);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // SQLite's message follows the Spanish sentence, which ends in a bar for this purpose.
        return jet(errLocked, msg, source);
    case SQLITE_CANTOPEN:
        return jet(errFileNotFound, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString(), source);
    default:
        break;
    }
    // The reverse of FunctionErrorMessage. In "vb-error 13: X" the prefix takes 9 characters and
    // the colon is at 11, so the 2 characters from 9 give 13, and the text from 13 on, past colon
    // and blank, gives X.
    if (msg.startsWith(kFunctionError)) {
        const int colon = int(msg.indexOf(QLatin1Char(':')));
        bool ok = false;
        const int number = msg.mid(kFunctionError.size(), colon - kFunctionError.size()).toInt(&ok);
        // A text whose number cannot be read falls through to the tests below.
        if (ok && colon > 0)
            return vb::RuntimeError(number, msg.mid(colon + 2), source);
    }
    // The whole message must match, so a longer text that merely mentions an overflow is not taken
    // for one.
    if (msg == QLatin1String("integer overflow"))
        return vb::RuntimeError(vb::errOverflow, vb::RuntimeError::StandardDescription(vb::errOverflow), source);
    // From here on only the English wording of SQLite tells the cases apart, since they share the
    // general code SQLITE_ERROR.
    if (msg.contains(QLatin1String("no such table:")))
        return jet(errTableNotFound, nameAfter(msg, QStringLiteral("no such table:")), source);
    if (msg.contains(QLatin1String("has no column named")))
        return jet(errUnknownField, nameAfter(msg, QStringLiteral("has no column named")), source);
    // Jet takes an unknown name in a query for a parameter without a value, so a misspelt column
    // is reported as a missing parameter with that name.
    if (msg.contains(QLatin1String("no such column:")))
        return jet(errTooFewParameters, nameAfter(msg, QStringLiteral("no such column:")), source);
    // Whatever is left keeps SQLite's message in the text, for example "Error reservado (disk I/O
    // error)" at the start.
    return jet(errReserved, msg, source);
}

void RaiseSqlite(sqlite3* db, int rc, StatementKind clase, const QString& source)
{
    throw SqliteError(db, rc, clase, source);
}

} // namespace dao

/*
 * Looks up fields by name and turns a column type written as SQL text into the engine's type
 * number and size. DeclaredType splits the text into a base word and an optional length with one
 * regular expression, then searches a fixed table of type names. Nothing is kept between calls
 * except the compiled pattern and the table.
 */
#include "dao/TableDef.h"

#include <QRegularExpression>

namespace dao {

int IndexOfField(const QList<Field>& fields, const QString& name)
{
    // With duplicate names the first index wins.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field DeclaredType(const QString& declaredType)
{
    Field f;
    const QString d = declaredType.trimmed().toUpper();
    // The base word is taken as short as possible, up to a length or a blank: "TEXT(50) NOT NULL"
    // gives TEXT and 50, "DOUBLE PRECISION" gives DOUBLE. A bracket that does not start with
    // digits, as in "VARCHAR(MAX)", fails the match, and the whole text is then looked up.
    static const QRegularExpression re(QStringLiteral("^([A-Z_0-9 ]*?)\\s*(\\(\\s*(\\d+)[^)]*\\))?(\\s.*)?$"));
    const auto m = re.match(d);
    const QString base = m.hasMatch() ? m.captured(1).trimmed() : d;
    const int size = m.hasMatch() && !m.captured(3).isEmpty() ? m.captured(3).toInt() : -1;
    struct T {
        const char* name;
        int type;
        int size;
    };
    static const T types[] = {
        {"LONGTEXT", dbMemo, 0},
        {"MEMO", dbMemo, 0},
        {"LONGCHAR", dbMemo, 0},
        {"NOTE", dbMemo, 0},
        {"NTEXT", dbMemo, 0},
        {"TEXT", dbText, 255},
        {"VARCHAR", dbText, 255},
        {"CHAR", dbText, 255},
        {"CHARACTER", dbText, 255},
        {"STRING", dbText, 255},
        {"NVARCHAR", dbText, 255},
        {"NCHAR", dbText, 255},
        {"ALPHANUMERIC", dbText, 255},
        {"LONG", dbLong, 4},
        {"INTEGER", dbLong, 4},
        {"INT", dbLong, 4},
        {"INTEGER4", dbLong, 4},
        {"COUNTER", dbLong, 4},
        {"AUTOINCREMENT", dbLong, 4},
        {"SHORT", dbInteger, 2},
        {"SMALLINT", dbInteger, 2},
        {"INTEGER2", dbInteger, 2},
        {"BYTE", dbByte, 1},
        {"TINYINT", dbByte, 1},
        {"INTEGER1", dbByte, 1},
        {"CURRENCY", dbCurrency, 8},
        {"MONEY", dbCurrency, 8},
        {"DOUBLE", dbDouble, 8},
        {"FLOAT", dbDouble, 8},
        {"FLOAT8", dbDouble, 8},
        {"NUMBER", dbDouble, 8},
        {"NUMERIC", dbDouble, 8},
        {"SINGLE", dbSingle, 4},
        {"REAL", dbSingle, 4},
        {"FLOAT4", dbSingle, 4},
        {"DATETIME", dbDate, 8},
        {"DATE", dbDate, 8},
        {"TIME", dbDate, 8},
        {"TIMESTAMP", dbDate, 8},
        {"YESNO", dbBoolean, 1},
        {"BIT", dbBoolean, 1},
        {"BOOLEAN", dbBoolean, 1},
        {"LOGICAL", dbBoolean, 1},
        {"BINARY", dbBinary, 255},
        {"VARBINARY", dbBinary, 255},
        {"LONGBINARY", dbLongBinary, 0},
        {"OLEOBJECT", dbLongBinary, 0},
        {"BLOB", dbLongBinary, 0},
        {"IMAGE", dbLongBinary, 0},
        {"GENERAL", dbLongBinary, 0},
    };
    for (const T& t : types)
        if (base == QLatin1String(t.name)) {
            f.Type = t.type;
            // Only text and binary types honour a declared length: TEXT(50) gives 50, TEXT and
            // TEXT(0) give 255, and NUMERIC(10,2) stays at 8 bytes.
            f.Size = t.type == dbText || t.type == dbBinary ? (size > 0 ? size : t.size) : t.size;
            return f;
        }
    f.Type = 0; // not declared: the values tell
    f.Size = 0;
    return f;
}

} // namespace dao

#pragma once
// Fields and table definitions: names, types and sizes as the engine describes them.
#include "dao/Constants.h"

#include <QList>
#include <QString>

namespace dao {

struct Field {
    QString Name;
    int Type = dbText;     // dbText, dbMemo, dbLong ... (DaoConstantes.h)
    int Size = 0;          // characters of a text field, bytes of a number; 0 for memo and binary
    bool Required = false; // NOT NULL
};

// Index of the field named `name` (without regard to case), -1 when there is none.
int IndexOfField(const QList<Field>& fields, const QString& name);

// Type and size of a declared column type ("TEXT(50)" gives dbText, 50).
Field DeclaredType(const QString& declaredType);

struct TableDef {
    QString Name;
    QList<Field> Fields;
    QStringList PrimaryKey; // key columns in key order
    bool System = false;    // the engine's own tables (names beginning with "MSys")
    int FieldIndex(const QString& name) const { return IndexOfField(Fields, name); }
};

} // namespace dao

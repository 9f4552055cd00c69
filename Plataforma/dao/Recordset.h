#pragma once
// A record set: the rows of a query, read-only. Forward-only record sets read the rows as they move;
// scrollable ones hold every row from the start, so that RecordCount is exact and every move works.
// A dynaset (dbOpenDynaset) keeps its rows packed as the engine gave them and makes a field's value
// only when it is read, so that a list of a million rows opens quickly and in little memory.
#include "dao/Constants.h"
#include "dao/TableDef.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

namespace dao {

namespace detail {
struct Connection;
struct Statement;
class PackedRows;
} // namespace detail

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const { return m_open; }
    bool ForwardOnly() const { return m_forward; }
    int Type() const { return m_type; }
    void Close();

    // Position. Eof: after the last record (or none); Bof: before the first (or none).
    bool Eof() const;
    bool Bof() const;
    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    void Move(int rows);
    // Scrollable: the number of records; forward-only: the records reached so far.
    int RecordCount() const;
    // 0-based position of the current record, -1 when there is none.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);

    // Scrollable only: moves to the first record whose fields hold the values (texts compared as the
    // collation JET does, Null matches nothing). NoMatch tells whether none did; then the position stays.
    bool FindFirst(const QStringList& fields, const QVariantList& values);
    bool FindFirst(const QString& field, const QVariant& value) { return FindFirst(QStringList{field}, {value}); }
    bool NoMatch() const { return m_noMatch; }

    // Fields of the record set, 0-based as the engine numbers them.
    int FieldCount() const { return int(m_fields.size()); }
    const QList<Field>& Fields() const { return m_fields; }
    // Index of a field by name without regard to case; -1 when there is none.
    int FieldIndex(const QString& name) const;
    // Value of a field of the current record: vb::Null() (a QVariant holding nullptr) for Null, else QString, int,
    // qlonglong, double, bool, vb::Currency, QDate or QDateTime by the field's type. Error 3265 for a field that does
    // not exist, 3021 when there is no current record.
    QVariant Value(int index) const;
    QVariant Value(const QString& name) const;

private:
    friend struct detail::Connection;
    Recordset(std::shared_ptr<detail::Connection> con, std::unique_ptr<detail::Statement> st, int type, bool forward);
    friend RecordsetPtr MakeRecordset(const std::shared_ptr<detail::Connection>& con,
                                      std::unique_ptr<detail::Statement> st, int type, bool forward);
    void check() const;
    void stepForward();
    QVariant columnValue(int index) const;
    QVariant storedValue(int row, int index) const;

    std::shared_ptr<detail::Connection> m_con;
    std::unique_ptr<detail::Statement> m_st;
    int m_type;
    bool m_forward;
    bool m_open = true;
    bool m_noMatch = false;
    QList<Field> m_fields;
    std::vector<int> m_kinds;
    QHash<QString, int> m_index;                // case-folded name -> index
    mutable QHash<QString, int> m_spellings;    // name as asked for -> index (-1 for none)
    // Forward-only: position of the current record and whether the end was reached.
    // Scrollable: m_rows holds every value row after row; m_pos runs from -1 (BOF) to count (EOF).
    int m_pos = -1;
    bool m_atEnd = false;
    int m_count = 0;
    std::vector<QVariant> m_rows;
    std::unique_ptr<detail::PackedRows> m_packed; // a dynaset's rows instead of m_rows
};

// Creates a record set over a prepared statement (used by Database and QueryDef).
RecordsetPtr MakeRecordset(const std::shared_ptr<detail::Connection>& con, std::unique_ptr<detail::Statement> st,
                           int type, bool forward);

} // namespace dao

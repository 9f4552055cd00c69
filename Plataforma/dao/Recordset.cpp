/*
 * Turns a prepared statement into a recordset that is either read live, one row at a time, or
 * loaded whole when it is opened. The constructor describes the columns and takes the first step;
 * a forward-only recordset then stays on the statement, while a dynaset packs its rows and the
 * other types keep converted QVariants. Reads of both forms end in valueOf, which converts by the
 * kind of the column. m_pos, m_count and m_atEnd carry the position, and their meaning differs
 * between the two modes.
 */
#include "dao/Recordset.h"

#include "dao/Connection.h"
#include "dao/JetFunctions.h"
#include "dao/PackedRows.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

#include <algorithm>

namespace dao {

namespace {

const QString kRecordsetSource = QStringLiteral("DAO.Recordset");

enum Kind { kDynamic, kText, kInteger, kCurrency, kDouble, kDate, kBoolean, kBinary };

// Reduces the field types to the conversions valueOf knows. Type 0, a column with no declared
// type, ends as kDynamic, where the storage class of each value decides.
int kindOf(int type)
{
    switch (type) {
    case dbText:
    case dbMemo:
        return kText;
    case dbLong:
    case dbInteger:
    case dbByte:
        return kInteger;
    case dbCurrency:
        return kCurrency;
    case dbDouble:
    case dbSingle:
        return kDouble;
    case dbDate:
        return kDate;
    case dbBoolean:
        return kBoolean;
    case dbBinary:
    case dbLongBinary:
        return kBinary;
    default:
        return kDynamic;
    }
}

// Values that fit 32 bits come out as int, larger ones as qlonglong: 2147483647 is an int,
// 2147483648 is not.
QVariant integer(sqlite3_int64 v)
{
    if (v >= INT32_MIN && v <= INT32_MAX)
        return QVariant(int(v));
    return QVariant(qlonglong(v));
}

// A value of the current row of a statement.
struct StatementValue {
    sqlite3_stmt* s;
    int i;
    int type() const { return sqlite3_column_type(s, i); }
    sqlite3_int64 integer() const { return sqlite3_column_int64(s, i); }
    double real() const { return sqlite3_column_double(s, i); }
    QString text() const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    }
    QByteArray blob() const
    {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
    }
    bool textUnlessNull(QString& out) const
    {
        // Fetching the text also converts numbers to text, so a null pointer is the sign of a Null
        // and the type need not be asked first.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        if (!t)
            return false;
        out = QString::fromUtf8(t, sqlite3_column_bytes(s, i));
        return true;
    }
};

// A value of a packed row (dynasets).
struct StoredValue {
    // Offers the same calls as StatementValue, so one valueOf serves both. The conversions SQLite
    // does for a live column have to be done here by hand, and the two must give equal results.
    detail::PackedValue v;
    int type() const { return v.type; }
    sqlite3_int64 integer() const { return v.integer; }
    // A real column can hold a whole number stored as an integer; 3 must read as 3.0 and not as
    // the unused real member.
    double real() const { return v.type == SQLITE_INTEGER ? double(v.integer) : v.real; }
    QString text() const
    {
        if (v.type == SQLITE_INTEGER)
            return QString::number(v.integer);
        if (v.type == SQLITE_FLOAT) {
            char buf[40];
            // The "!" keeps the decimal point, so a real 2 gives "2.0" and not "2".
            sqlite3_snprintf(sizeof buf, buf, "%!.15g", v.real); // as the engine writes a real as text
            return QString::fromLatin1(buf);
        }
        return QString::fromUtf8(v.bytes, v.size);
    }
    QByteArray blob() const { return QByteArray(v.bytes, v.size); }
    bool textUnlessNull(QString& out) const
    {
        if (v.type == SQLITE_NULL)
            return false;
        out = text();
        return true;
    }
};

// Converts by storage class alone. Null has no case of its own and would come out as text, so
// valueOf sorts it out before calling.
template <class V>
QVariant dynamicValue(const V& s, int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return integer(s.integer());
    case SQLITE_FLOAT:
        return QVariant(s.real());
    case SQLITE_BLOB:
        return QVariant(s.blob());
    default:
        return QVariant(s.text());
    }
}

// Converts one value to the QVariant its column kind calls for. When the storage class doesn't
// suit the kind, the value is returned as it is stored: the text "n/a" in a double column stays
// text and raises no error.
template <class V>
QVariant valueOf(const V& s, int kind)
{
    if (kind == kText) {
        // The commonest case in one call: only a Null gives no text.
        QString t;
        if (s.textUnlessNull(t))
            return vb::MoveIntoVariant(std::move(t)); // no copy of every text read
    }
    const int type = s.type();
    if (type == SQLITE_NULL)
        return vb::Null();
    switch (kind) {
    case kText:
        return QVariant(s.text());
    case kCurrency:
        // Whole ten-thousandths; a computed average or product comes as a double of them.
        if (type == SQLITE_INTEGER)
            return QVariant::fromValue(vb::Currency::FromRaw(s.integer()));
        // The double is still in ten-thousandths, so 125000.5 is divided by the scale to give
        // 12.50005 before it becomes a Currency.
        if (type == SQLITE_FLOAT)
            return QVariant::fromValue(vb::Currency::FromDouble(s.real() / double(vb::Currency::kScale)));
        return dynamicValue(s, type);
    case kDouble:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(s.real());
        return dynamicValue(s, type);
    case kBoolean:
        // Anything but zero is true, so 1 and -1 read alike.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(s.real() != 0);
        return dynamicValue(s, type);
    case kDate:
        if (type == SQLITE_TEXT) {
            const QString t = s.text();
            // Ten characters can only be a plain date. Longer text is cut to 19 and its "T" made a
            // space, so "2024-03-05T08:30:00.250" gives 08:30:00 without the fraction. Text that
            // doesn't parse is returned unchanged.
            if (t.size() == 10) {
                const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
                if (d.isValid())
                    return QVariant(d);
            } else {
                const QDateTime dt =
                    QDateTime::fromString(QString(t).left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                          QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                if (dt.isValid())
                    return QVariant(dt);
            }
            return QVariant(t);
        }
        return dynamicValue(s, type);
    default:
        return dynamicValue(s, type);
    }
}

QVariant valueOf(sqlite3_stmt* s, int i, int kind)
{
    return valueOf(StatementValue{s, i}, kind);
}

// Gives the number behind a variant, for comparing across types. Text is refused even when it
// holds digits.
bool numeric(const QVariant& v, double& d)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        d = v.toDouble();
        return true;
    case QMetaType::Bool:
        // True counts as -1, so it equals the number -1 and not 1.
        d = v.toBool() ? -1 : 0;
        return true;
    default:
        break;
    }
    if (v.userType() == qMetaTypeId<vb::Currency>()) {
        d = v.value<vb::Currency>().ToDouble();
        return true;
    }
    return false;
}

// Equality as FindFirst uses it. Null matches nothing, not even another Null. Numbers are tried
// first, so an int 5 equals a Currency of 5; then dates, and what remains is compared as JET text.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return false;
    double x, y;
    if (numeric(a, x) && numeric(b, y))
        return x == y;
    const bool ad = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
    const bool bd = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
    // A plain date becomes midnight of that day, so it matches a date with time only at 00:00:00.
    if (ad && bd)
        return a.toDateTime() == b.toDateTime();
    if (a.userType() == qMetaTypeId<vb::Currency>() || b.userType() == qMetaTypeId<vb::Currency>())
        return a == b;
    return JetCompare(a.toString(), b.toString()) == 0;
}

} // namespace

RecordsetPtr MakeRecordset(const std::shared_ptr<detail::Connection>& con, std::unique_ptr<detail::Statement> st,
                           int type, bool forward)
{
    return RecordsetPtr(new Recordset(con, std::move(st), type, forward));
}

Recordset::Recordset(std::shared_ptr<detail::Connection> con, std::unique_ptr<detail::Statement> st, int type,
                     bool forward)
    : m_con(std::move(con)), m_st(std::move(st)), m_type(type), m_forward(forward)
{
    sqlite3_stmt* s = m_st->stmt;
    const int n = sqlite3_column_count(s);
    m_kinds.reserve(n);
    for (int i = 0; i < n; ++i) {
        const char* decl = sqlite3_column_decltype(s, i);
        Field f = DeclaredType(decl ? QString::fromUtf8(decl) : QString());
        // This replaces the whole Field, so the name can only be set afterwards.
        if (m_st->amountColumns.contains(i))
            f = DeclaredType(QStringLiteral("CURRENCY"));
        f.Name = QString::fromUtf8(sqlite3_column_name(s, i));
        // Taken before an undeclared type is guessed from the first row. Such a column stays
        // kDynamic, and later rows are not forced into the type of the first.
        m_kinds.push_back(kindOf(f.Type));
        const QString key = f.Name.toCaseFolded();
        // When two columns share a name, the first one keeps it; the other can be read by index.
        if (!m_index.contains(key))
            m_index.insert(key, i);
        m_fields.append(f);
    }
    m_con->openRecordsets.push_back(this);
    try {
        stepForward();
        // Fields without a declared type take the type of their first value.
        for (int i = 0; i < n; ++i) {
            if (m_fields[i].Type != 0)
                continue;
            // Text remains the answer when there are no rows or the first value is Null.
            m_fields[i].Type = dbText;
            if (!m_atEnd) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER:
                    m_fields[i].Type = dbLong;
                    m_fields[i].Size = 4;
                    break;
                case SQLITE_FLOAT:
                    m_fields[i].Type = dbDouble;
                    m_fields[i].Size = 8;
                    break;
                case SQLITE_BLOB:
                    m_fields[i].Type = dbLongBinary;
                    break;
                default:
                    break;
                }
            }
        }
        if (!m_forward) {
            // The packing loop runs until m_atEnd is set, so the loop after it finds nothing left
            // for a dynaset. Both begin with the row already fetched above and must store it
            // before stepping.
            if (m_type == dbOpenDynaset) {
                m_packed = std::make_unique<detail::PackedRows>();
                while (!m_atEnd) {
                    m_packed->Append(s, n);
                    stepForward();
                }
            }
            while (!m_atEnd) {
                for (int i = 0; i < n; ++i)
                    m_rows.push_back(valueOf(s, i, m_kinds[i]));
                stepForward();
            }
            // Loading left the position past the last row; it goes back to the first. m_count
            // keeps the total.
            m_pos = 0;
            m_atEnd = false;
        }
    } catch (...) {
        // The destructor doesn't run when a constructor throws, so the entry in openRecordsets has
        // to be removed here.
        Close();
        throw;
    }
}

Recordset::~Recordset()
{
    Close();
}

void Recordset::Close()
{
    // Makes a second call harmless, as when the destructor follows an explicit Close.
    if (!m_open)
        return;
    m_open = false;
    if (m_st)
        m_st->Release();
    m_rows.clear();
    m_packed.reset();
    if (m_con) {
        auto& v = m_con->openRecordsets;
        // The list holds this object's address, which must be gone before the object is.
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void Recordset::check() const
{
    if (!m_open)
        RaiseJet(errInvalidObject, {}, kRecordsetSource);
}

// Fetches the next row and keeps the counters in step. On the third row m_pos is 2 and m_count 3;
// when the rows run out m_pos becomes 3, one past the last, and the statement is released.
void Recordset::stepForward()
{
    const int rc = sqlite3_step(m_st->stmt);
    if (rc == SQLITE_ROW) {
        ++m_pos;
        m_count = m_pos + 1;
    } else if (rc == SQLITE_DONE) {
        m_atEnd = true;
        m_pos = m_count;
        m_st->Release();
    } else {
        // The error is built before Release, which could change the error state of the connection.
        vb::RuntimeError err = SqliteError(m_con->db, rc, StatementKind::Select, kRecordsetSource);
        m_atEnd = true;
        m_st->Release();
        throw err;
    }
}

bool Recordset::Eof() const
{
    check();
    // In forward mode m_count is only the number of rows fetched so far, so the end is known from
    // m_atEnd alone.
    return m_forward ? m_atEnd : (m_count == 0 || m_pos >= m_count);
}

bool Recordset::Bof() const
{
    check();
    // A forward-only recordset can't move before its first row, so only an empty one is at Bof.
    return m_forward ? (m_count == 0) : (m_count == 0 || m_pos < 0);
}

void Recordset::MoveNext()
{
    check();
    if (Eof())
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    if (m_forward)
        stepForward();
    else
        ++m_pos;
}

void Recordset::MovePrevious()
{
    check();
    if (m_forward)
        RaiseJet(errOperationNotSupported, {}, kRecordsetSource);
    // From Eof this step lands on the last row; from the first row it lands on -1, which is Bof,
    // and one more raises the error.
    if (Bof())
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    --m_pos;
}

void Recordset::MoveFirst()
{
    check();
    if (m_forward) {
        if (m_count == 0)
            RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
        // Going to the first row is allowed while the cursor still stands on it; the statement is
        // not run again.
        if (m_pos != 0 || m_atEnd)
            RaiseJet(errOperationNotSupported, {}, kRecordsetSource);
        return;
    }
    if (m_count == 0)
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    m_pos = 0;
}

void Recordset::MoveLast()
{
    check();
    if (m_forward)
        RaiseJet(errOperationNotSupported, {}, kRecordsetSource);
    if (m_count == 0)
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    m_pos = m_count - 1;
}

void Recordset::Move(int rows)
{
    check();
    if (rows == 0)
        return;
    if (m_forward) {
        if (rows < 0)
            RaiseJet(errOperationNotSupported, {}, kRecordsetSource);
        // Ending exactly at Eof is allowed, but a further step raises: from the last row, 1
        // succeeds and 2 fails.
        for (int i = 0; i < rows; ++i)
            MoveNext();
        return;
    }
    if ((rows > 0 && Eof()) || (rows < 0 && Bof()))
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    // Overshooting stops at Bof or Eof without an error: with 10 rows, 5 from position 7 gives 10,
    // and -20 gives -1.
    m_pos = std::clamp(m_pos + rows, -1, m_count);
}

int Recordset::RecordCount() const
{
    check();
    // The full total once the rows are loaded; in forward mode, the rows reached so far.
    return m_count;
}

int Recordset::AbsolutePosition() const
{
    check();
    if (m_count == 0 || m_pos < 0 || m_pos >= m_count || (m_forward && m_atEnd))
        return -1;
    return m_pos;
}

void Recordset::SetAbsolutePosition(int position)
{
    check();
    if (m_forward)
        RaiseJet(errOperationNotSupported, {}, kRecordsetSource);
    if (position < 0 || position >= m_count)
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    m_pos = position;
}

bool Recordset::FindFirst(const QStringList& fields, const QVariantList& values)
{
    check();
    if (m_forward)
        RaiseJet(errOperationNotSupported, {}, kRecordsetSource);
    std::vector<int> idx;
    // All names are resolved before any row is looked at, so an unknown field raises with the
    // position unchanged.
    for (const QString& f : fields) {
        const int i = FieldIndex(f);
        if (i < 0)
            RaiseJet(errItemNotFound, f, kRecordsetSource);
        idx.push_back(i);
    }
    // The search begins at the first row whatever the current position, and the position moves
    // only on a match.
    for (int r = 0; r < m_count; ++r) {
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k)
            all = k < size_t(values.size()) && sameValue(storedValue(r, idx[k]), values[int(k)]);
        if (all) {
            m_pos = r;
            m_noMatch = false;
            return true;
        }
    }
    m_noMatch = true;
    return false;
}

int Recordset::FieldIndex(const QString& name) const
{
    // A procedure reads the same names row after row: each spelling is folded once.
    const auto seen = m_spellings.constFind(name);
    if (seen != m_spellings.cend())
        return *seen;
    const int i = m_index.value(name.toCaseFolded(), -1);
    // The limit keeps names built at run time from growing the cache: 5 fields allow 36 spellings.
    // Later ones are still found through m_index. Unknown names are cached too, as -1.
    if (m_spellings.size() < 4 * m_fields.size() + 16)
        m_spellings.insert(name, i);
    return i;
}

QVariant Recordset::columnValue(int index) const
{
    return valueOf(m_st->stmt, index, m_kinds[size_t(index)]);
}

QVariant Recordset::Value(int index) const
{
    check();
    if (index < 0 || index >= FieldCount())
        RaiseJet(errItemNotFound, QString::number(index), kRecordsetSource);
    if (m_forward) {
        // After the end the statement has been released, so this test must come before columnValue
        // touches it.
        if (m_atEnd || m_pos < 0)
            RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
        return columnValue(index);
    }
    if (m_pos < 0 || m_pos >= m_count)
        RaiseJet(errNoCurrentRecord, {}, kRecordsetSource);
    return storedValue(m_pos, index);
}

QVariant Recordset::storedValue(int row, int index) const
{
    // A packed value is converted anew at each read; the other recordsets return the QVariant made
    // at loading.
    if (m_packed)
        return valueOf(StoredValue{m_packed->Value(row, index)}, m_kinds[size_t(index)]);
    // Rows lie one after another in a flat list: with 5 fields, row 2, column 3 is element 13.
    return m_rows[size_t(row) * FieldCount() + index];
}

QVariant Recordset::Value(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        RaiseJet(errItemNotFound, name, kRecordsetSource);
    return Value(i);
}

} // namespace dao

#pragma once
// Query definitions: stored queries of a database (views, and parameter or action queries kept in
// table MSysQueryDefs) and temporary ones made with an empty name.
#include "dao/Recordset.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace dao {

namespace detail {
struct Connection;
}

struct Parameter {
    QString Name;
    QString Type; // the declared type, upper-cased ("TEXT", "LONG" ...)
    QVariant Value;
};

class QueryDef {
public:
    QueryDef(std::shared_ptr<detail::Connection> con, QString name, QString sql);

    QString Name() const { return m_name; }
    QString SQL() const { return m_sql; }
    void SetSQL(const QString& sql);

    QList<Parameter> Parameters() const { return m_params; }
    // Sets the parameter named `name` (without regard to case); error 3265 when there is none.
    void SetParameter(const QString& name, const QVariant& value);
    QVariant ParameterValue(const QString& name) const;

    // The columns the query returns (none for an action query).
    QList<Field> Fields() const;

    RecordsetPtr OpenRecordset(int type = dbOpenSnapshot, int options = 0);
    void Execute(int options = dbFailOnError);
    void Close() {}

private:
    int parameterIndex(const QString& name) const;
    QVariantList values() const;

    std::shared_ptr<detail::Connection> m_con;
    QString m_name;
    QString m_sql;
    QList<Parameter> m_params;
    std::vector<bool> m_set; // whether each parameter was given a value
};
using QueryDefPtr = std::shared_ptr<QueryDef>;

} // namespace dao

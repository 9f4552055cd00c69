/*
 * Keeps a query's SQL with its declared parameters and runs it on a shared connection. SetSQL
 * fills the parameter list from the translated text, SetParameter supplies the values, and
 * OpenRecordset or Execute prepares a new statement with them on each call, so one definition can
 * be run repeatedly with other values.
 */
#include "dao/QueryDef.h"

#include "dao/Connection.h"

#include <sqlite3.h>

namespace dao {

namespace {
const QString kQueryDefSource = QStringLiteral("DAO.QueryDef");
}

QueryDef::QueryDef(std::shared_ptr<detail::Connection> con, QString name, QString sql)
    : m_con(std::move(con)), m_name(std::move(name))
{
    SetSQL(sql);
}

void QueryDef::SetSQL(const QString& sql)
{
    m_sql = sql;
    // m_params and m_set are parallel lists and must be rebuilt together; values given for the
    // earlier text are dropped.
    m_params.clear();
    m_set.clear();
    for (const DeclaredParameter& p : TranslateSql(sql).parametros) {
        m_params.append(Parameter{p.nombre, p.tipo, QVariant()});
        m_set.push_back(false);
    }
}

int QueryDef::parameterIndex(const QString& name) const
{
    QString n = name.trimmed();
    // Brackets are taken off the name asked for, so "[Desde]" and "desde" find the same parameter.
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    for (int i = 0; i < m_params.size(); ++i)
        if (m_params[i].Name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryDef::SetParameter(const QString& name, const QVariant& value)
{
    const int i = parameterIndex(name);
    if (i < 0)
        RaiseJet(errItemNotFound, name, kQueryDefSource);
    m_params[i].Value = value;
    // The flag, not the value, marks a parameter as given, so one set to Null still passes
    // values().
    m_set[size_t(i)] = true;
}

QVariant QueryDef::ParameterValue(const QString& name) const
{
    const int i = parameterIndex(name);
    if (i < 0)
        RaiseJet(errItemNotFound, name, kQueryDefSource);
    return m_params[i].Value;
}

QVariantList QueryDef::values() const
{
    QVariantList v;
    for (int i = 0; i < m_params.size(); ++i) {
        if (!m_set[size_t(i)])
            RaiseJet(errTooFewParameters, m_params[i].Name, kQueryDefSource);
        v << m_params[i].Value;
    }
    return v;
}

QList<Field> QueryDef::Fields() const
{
    auto st = detail::Prepare(*m_con, m_sql, {}, {}, kQueryDefSource, false);
    QList<Field> fields;
    for (int i = 0; i < sqlite3_column_count(st->stmt); ++i) {
        const char* decl = sqlite3_column_decltype(st->stmt, i);
        Field f = DeclaredType(decl ? QString::fromUtf8(decl) : QString());
        // An expression has no declared type, and no row is read here that could tell one, so it
        // is reported as text.
        if (f.Type == 0)
            f.Type = dbText;
        f.Name = QString::fromUtf8(sqlite3_column_name(st->stmt, i));
        fields.append(f);
    }
    return fields;
}

RecordsetPtr QueryDef::OpenRecordset(int type, int options)
{
    const bool forward = type == dbOpenForwardOnly || (options & dbForwardOnly) != 0;
    auto st = detail::Prepare(*m_con, m_sql, {}, values(), kQueryDefSource);
    return MakeRecordset(m_con, std::move(st), type, forward);
}

void QueryDef::Execute(int)
{
    auto st = detail::Prepare(*m_con, m_sql, {}, values(), kQueryDefSource);
    detail::RunStatement(*m_con, *st, kQueryDefSource);
}

} // namespace dao

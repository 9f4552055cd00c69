#pragma once
// What the tests and the benchmark of the filing-file builder share: a scratch table of element
// definitions made with the shipped schema, and support lines of the form's published 500-character
// design (the declarant's record "1" and the operation record "2"). Header only.
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

// One row of the element definitions (MI_FORMATO_XML).
struct XmlElementRow {
    QString tipo{};
    int orden = 0;
    QString nombre{};
    QString contador = QStringLiteral("0");
    QString valor{};
    QString tratable = QStringLiteral("N");
    QString imprimible = QStringLiteral("N");
    QString tabla{};
    QString fto{};
    QString generable = QStringLiteral("S");
    QString biling = QStringLiteral("N");
};

inline QString SqlText(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The statements that make the shipped table MI_FORMATO_XML, with `name` in place of its name.
inline QStringList XmlFormatSchema(const QString& name = QStringLiteral("MI_FORMATO_XML"))
{
    QFile f(SourceDir() + QStringLiteral("/BaseDatos/REZIRE12/schema/MI_FORMATO_XML.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList statements;
    QString sql;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            sql += line + QLatin1Char('\n');
    sql.replace(QStringLiteral("[MI_FORMATO_XML]"), QLatin1Char('[') + name + QLatin1Char(']'));
    sql.replace(QStringLiteral("[PK_MI_FORMATO_XML]"), QStringLiteral("[PK_") + name + QLatin1Char(']'));
    for (const QString& s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    return statements;
}

inline QString XmlElementInsert(const XmlElementRow& r, const QString& name = QStringLiteral("MI_FORMATO_XML"))
{
    return QStringLiteral("INSERT INTO [%1] ([TIPO_REG], [ORDEN], [NOMBRE], [CONTADOR], [VALOR], [TRATABLE], "
                          "[IMPRIMIBLE], [TABLA], [FTO], [GENERABLE], [BILING], [TIPO_DATO], [LONGITUD]) VALUES "
                          "(%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, 'TEXTO', '0')")
        .arg(name, SqlText(r.tipo), QString::number(r.orden), SqlText(r.nombre), SqlText(r.contador), SqlText(r.valor),
             SqlText(r.tratable), SqlText(r.imprimible), SqlText(r.tabla))
        .arg(SqlText(r.fto), SqlText(r.generable), SqlText(r.biling));
}

// A database `file` of `dir` holding MI_FORMATO_XML with the rows; its path.
inline QString CreateXmlFormatDatabase(const ScratchDir& dir, const QList<XmlElementRow>& rows,
                                       const QString& file = QStringLiteral("FORMATO.MDB"))
{
    QStringList statements = XmlFormatSchema();
    for (const XmlElementRow& r : rows)
        statements << XmlElementInsert(r);
    return CreateScratchDatabase(dir, file, statements);
}

// ---- support lines of the published design ----------------------------------------------------------

// The text cut or filled with blanks to `width`.
inline QString Alpha(const QString& s, int width)
{
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

// The number with zeros on the left to `width`.
inline QString Digits(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// The declarant's record "1": exercise, NIF, name, telematic support, contact, declaration number,
// period, the number of operators and their total in cents, no rectifications.
inline QString DeclarantRecord(int exercise, const QString& nif, const QString& name, qint64 declaration,
                               const QString& period, int operators, qint64 totalCents)
{
    QString r = QStringLiteral("1349") + Digits(exercise, 4) + Alpha(nif, 9) + Alpha(name, 40) + QLatin1Char('T') +
                Digits(944000000, 9) + Alpha(name, 40) + Digits(declaration, 13) + QStringLiteral("  ") +
                Digits(0, 13) + Alpha(period, 2) + Digits(operators, 9) + Digits(totalCents, 15) + Digits(0, 9) +
                Digits(0, 15) + QLatin1Char(' ');
    return Alpha(r, 500);
}

// The operation record "2": the declarant's NIF, the counterparty's member state, number and name,
// the operation key and the taxable base in cents.
inline QString OperationRecord(int exercise, const QString& declarantNif, const QString& country,
                               const QString& vatNumber, const QString& name, QChar key, qint64 baseCents)
{
    QString r = QStringLiteral("2349") + Digits(exercise, 4) + Alpha(declarantNif, 9) + QString(58, QLatin1Char(' ')) +
                Alpha(country, 2) + Alpha(vatNumber, 15) + Alpha(name, 40) + key + Digits(baseCents, 13);
    return Alpha(r, 500);
}

} // namespace testing_support

#pragma once
// The statements of the shipped schema files, for test databases of the screen and object tables.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// The statements of BaseDatos/Metadatos/<tabla>.sql, comments left out.
inline QStringList EsquemaPantallas(const QString& tabla)
{
    QFile f(QDir(testing_support::SourceDir()).filePath(QStringLiteral("BaseDatos/Metadatos/%1.sql").arg(tabla)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!l.trimmed().startsWith(QLatin1String("--")))
            lineas << l;
    QStringList sentencias;
    for (const QString& s : lineas.join(QLatin1Char('\n')).split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty())
            sentencias << s.trimmed();
    return sentencias;
}

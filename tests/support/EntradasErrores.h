#pragma once
// The entries of a print job's errors file as the tests read them back: each line's columns (number,
// reference, code, kind, description) in the layout of MI_FORMATO_LOG, a description that the file
// goes on with in lines of code "000" joined again with single blanks.
#include "vb/CodePage.h"

#include <QFile>
#include <QList>
#include <QStringList>

namespace testing_support {

struct EntradaErrores {
    QString numero, referencia, codigo, tipo, descripcion;
};

inline QList<EntradaErrores> EntradasErrores(const QStringList& p_lineas)
{
    QList<EntradaErrores> entradas;
    for (const QString& l : p_lineas) {
        if (l.trimmed().isEmpty())
            continue;
        if (l.mid(42, 3) == QLatin1String("000")) {
            if (!entradas.isEmpty())
                entradas.last().descripcion += QLatin1Char(' ') + l.mid(52).trimmed();
            continue;
        }
        entradas.append(
            {l.left(10).trimmed(), l.mid(11, 30).trimmed(), l.mid(42, 3), l.mid(46, 5).trimmed(), l.mid(52).trimmed()});
    }
    return entradas;
}

// The file's entries; none when it cannot be read. Its lines are Windows-1252 and end in CR LF.
inline QList<EntradaErrores> EntradasErrores(const QString& p_fichero)
{
    QFile f(p_fichero);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return EntradasErrores(vb::CodePage::FromWindows1252(f.readAll()).split(QStringLiteral("\r\n")));
}

} // namespace testing_support

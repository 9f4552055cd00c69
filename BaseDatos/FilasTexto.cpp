/*
 * Turns the tab-separated text of a table into rows of cells, and a single cell back into text.
 * LeerFilas cuts the contents into lines and the lines into cells, and passes each cell of a row
 * through DecodificarCelda. Cutting before decoding works because tabs and line feeds that belong
 * to a value are written as escapes. A breach of the form raises ErrorFilas through fallo, so the
 * caller gets a whole table or none.
 */
#include "BaseDatos/FilasTexto.h"

namespace basedatos {

namespace {
[[noreturn]] void fallo(int linea, const QString& texto)
{
    throw ErrorFilas(QStringLiteral("línea %1: %2").arg(linea).arg(texto).toStdString());
}
} // namespace

Celda DecodificarCelda(const QString& celda, int linea)
{
    if (celda.isEmpty())
        return std::nullopt;
    // Only a cell of exactly two quotes is special; in a longer one, such as "a", the quotes are
    // part of the value.
    if (celda == QLatin1String("\"\""))
        return QStringLiteral("");
    QString out;
    out.reserve(celda.size());
    for (int i = 0; i < celda.size(); ++i) {
        const QChar c = celda[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps onto the letter after the backslash; a backslash that ends the cell has none.
        if (++i >= celda.size())
            fallo(linea, QStringLiteral("barra invertida al final de una celda"));
        switch (celda[i].unicode()) {
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            fallo(linea, QStringLiteral("secuencia desconocida \\%1").arg(celda[i]));
        }
    }
    return out;
}

QString CodificarCelda(const Celda& valor)
{
    if (!valor)
        return {};
    if (valor->isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (QChar c : *valor) {
        switch (c.unicode()) {
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            out += c;
        }
    }
    return out;
}

TablaTexto LeerFilas(const QByteArray& contenido)
{
    QString texto = QString::fromUtf8(contenido);
    // A byte order mark left in place would become part of the first column's name.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    TablaTexto t;
    bool cabecera = true;
    for (int n = 0; n < lineas.size(); ++n) {
        QString l = lineas[n];
        // Allows Windows line ends; a carriage return within a value is written as an escape.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (cabecera) {
            if (l.trimmed().isEmpty())
                fallo(n + 1, QStringLiteral("falta la línea de los nombres de las columnas"));
            for (const QString& c : l.split(QLatin1Char('\t')))
                t.columnas << c.trimmed();
            cabecera = false;
            continue;
        }
        // An empty line elsewhere is a row: one Null cell in a one-column table, a wrong cell
        // count in a wider one.
        if (l.isEmpty() && n == lineas.size() - 1)
            break; // the line end of the last row
        const QStringList celdas = l.split(QLatin1Char('\t'));
        if (celdas.size() != t.columnas.size())
            fallo(n + 1, QStringLiteral("%1 celdas para %2 columnas").arg(celdas.size()).arg(t.columnas.size()));
        FilaTexto f;
        f.linea = n + 1;
        for (const QString& c : celdas)
            f.celdas << DecodificarCelda(c, n + 1);
        t.filas << f;
    }
    if (cabecera)
        fallo(1, QStringLiteral("fichero vacío"));
    return t;
}

} // namespace basedatos

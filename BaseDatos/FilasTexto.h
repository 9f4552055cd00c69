#pragma once
// The text form of a table's rows, one file per table: UTF-8, the column names on the first line,
// then one line per row, cells separated by tabs. In a cell "\t", "\n", "\r" and "\\" stand for a tab,
// a line feed, a carriage return and a backslash; an empty cell is Null; a cell of two double quotes
// ("") is the empty text.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace basedatos {

using Celda = std::optional<QString>; // nullopt is Null

struct FilaTexto {
    int linea = 0; // line of the file, from 1
    QList<Celda> celdas;
};

struct TablaTexto {
    QStringList columnas;
    QList<FilaTexto> filas;
};

class ErrorFilas : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a rows file; a line with another number of cells than the header, or an unknown escape,
// raises ErrorFilas naming the line.
TablaTexto LeerFilas(const QByteArray& contenido);

Celda DecodificarCelda(const QString& celda, int linea = 0);
QString CodificarCelda(const Celda& valor);

} // namespace basedatos

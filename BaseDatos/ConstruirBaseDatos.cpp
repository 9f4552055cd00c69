// Builds one database we ship from its folder of texts:
//   schema/*.sql    statements of the engine's SQL separated by ";", run in file-name order
//   rows/<TABLE>.tsv the rows of a table (FilasTexto.h)
//   queries/<NAME>.sql one stored query each
// Usage: ConstruirBaseDatos <folder> <database file>. The file is written beside its final name and
// put in place only when every statement and row went in.
#include "BaseDatos/FilasTexto.h"
#include "dao/Dao.h"
#include "vb/Currency.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cstdio>

namespace {

// The one error type of the build: its text is what main prints after the database's name. Each
// level that knows more, such as the script or the rows file, catches the error below it and
// throws a new one with that detail added.
struct Fallo {
    QString texto;
};

// The whole file is held in memory as bytes, and each caller decodes them. An empty file is no
// error here and gives empty bytes.
QByteArray leer(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Fallo{QStringLiteral("no se puede leer %1").arg(path)};
    return f.readAll();
}

QStringList ficheros(const QString& carpeta, const QString& patron)
{
    QDir d(carpeta);
    QStringList out;
    // Name order compares texts, not numbers, so "10_x.sql" runs before "2_x.sql". A folder that
    // does not exist gives an empty list, so a database without stored queries needs no queries
    // folder.
    for (const QString& n : d.entryList({patron}, QDir::Files, QDir::Name))
        out << d.filePath(n);
    return out;
}

// Splits a script at the ";" that end its statements (not those inside texts, names or comments).
QStringList sentencias(const QString& script)
{
    QStringList out;
    QString cur;
    // The character that closes the quoted stretch being read, or null outside one.
    QChar quote;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // Inside quotes ";" and "--" are plain text. A doubled quote needs no case of its own: in
        // 'it''s;' the second quote closes the text and the third opens it again, so the ";" stays
        // inside.
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        // The inner loop stops on the line feed and the outer one steps over it, so a line feed is
        // added by hand; without it the words before and after the comment could run together.
        if (c == QLatin1Char('-') && i + 1 < script.size() && script[i + 1] == QLatin1Char('-')) {
            while (i < script.size() && script[i] != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            quote = QLatin1Char(']');
        if (c == QLatin1Char(';')) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last statement of a script may lack its ";".
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

[[noreturn]] void valorErroneo(const QString& t, const dao::Field& campo, int linea)
{
    // The two texts go into the message in a single arg call, so a cell that itself holds
    // something like "%3" is shown as it stands and not filled in.
    throw Fallo{QStringLiteral("línea %1: '%2' no es un valor de la columna %3").arg(linea).arg(t, campo.Name)};
}

// Turns a cell into the value bound to its column, by the column's type. A Null cell gives an
// empty QVariant for every type. The empty text is not Null: in a dbLong column it is no number
// and raises.
QVariant valor(const basedatos::Celda& celda, const dao::Field& campo, int linea)
{
    if (!celda)
        return QVariant();
    const QString t = *celda;
    auto mal = [&] { valorErroneo(t, campo, linea); };
    switch (campo.Type) {
    case dao::dbLong:
    case dao::dbInteger:
    case dao::dbByte: {
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        if (!ok)
            mal();
        return n;
    }
    // Bound as vb::Currency, not as a double, so the amount does not pass through binary floating
    // point here.
    case dao::dbCurrency: {
        vb::Currency c;
        if (!vb::Currency::FromText(t, c))
            mal();
        return QVariant::fromValue(c);
    }
    case dao::dbDouble:
    case dao::dbSingle: {
        bool ok = false;
        const double d = t.trimmed().toDouble(&ok);
        if (!ok)
            mal();
        return d;
    }
    case dao::dbBoolean: {
        const QString u = t.trimmed().toUpper();
        if (u == QLatin1String("-1") || u == QLatin1String("TRUE") || u == QLatin1String("1"))
            return true;
        if (u == QLatin1String("0") || u == QLatin1String("FALSE"))
            return false;
        // Called directly and not through mal: valorErroneo is marked as never returning, so the
        // case cannot run on into the dates below.
        valorErroneo(t, campo, linea);
    }
    // The format is fixed, so the result does not hang on the machine's regional settings. A day
    // that does not exist, such as 2012-02-30, raises too.
    case dao::dbDate: {
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            mal();
        return d;
    }
    default:
        // Only a dbText column with a size above 0 has its length checked; the types without a
        // case of their own pass as text of any length. The check gives an error that names the
        // line and column before the insert is tried.
        if (campo.Type == dao::dbText && campo.Size > 0 && t.size() > campo.Size)
            throw Fallo{QStringLiteral("línea %1: el texto de la columna %2 pasa de %3 caracteres")
                            .arg(linea)
                            .arg(campo.Name)
                            .arg(campo.Size)};
        return t;
    }
}

void cargarFilas(dao::Database& db, const QString& fichero)
{
    // Only the last suffix is dropped: "A.B.tsv" loads the table "A.B".
    const QString tabla = QFileInfo(fichero).completeBaseName();
    const auto def = db.FindTableDef(tabla);
    if (!def)
        throw Fallo{QStringLiteral("no existe la tabla %1").arg(tabla)};
    basedatos::TablaTexto filas;
    try {
        filas = basedatos::LeerFilas(leer(fichero));
    } catch (const basedatos::ErrorFilas& e) {
        // Changed into Fallo so that construir, which catches that type, can put the file's name
        // in front.
        throw Fallo{QString::fromStdString(e.what())};
    }
    QList<dao::Field> campos;
    QStringList nombres, marcas;
    for (const QString& c : filas.columnas) {
        // Columns are found by name, so the file may list them in another order than the table or
        // leave some out. campos keeps the file's order, which lets cell i and column i be paired
        // below.
        const int i = def->FieldIndex(c);
        if (i < 0)
            throw Fallo{QStringLiteral("la tabla %1 no tiene la columna %2").arg(tabla, c)};
        campos << def->Fields[i];
        nombres << QLatin1Char('[') + def->Fields[i].Name + QLatin1Char(']');
        marcas << QStringLiteral("?");
    }
    // Names come from the table's definition and values travel as parameters, so no cell needs
    // quoting. Two columns A and B of T give INSERT INTO [T] ([A], [B]) VALUES (?, ?).
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(def->Name, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    // Indexing the cells by column is within bounds because LeerFilas refuses a row whose cell
    // count differs from the header's. A file with only a header inserts nothing.
    for (const basedatos::FilaTexto& f : filas.filas) {
        QVariantList valores;
        for (int i = 0; i < campos.size(); ++i)
            valores << valor(f.celdas[i], campos[i], f.linea);
        try {
            db.Execute(sql, valores, dao::dbFailOnError);
        } catch (const vb::RuntimeError& e) {
            throw Fallo{QStringLiteral("línea %1: [%2] %3").arg(f.linea).arg(e.Number()).arg(e.Description())};
        }
    }
}

void construir(const QString& carpeta, const QString& destino)
{
    const QString temporal = destino + QStringLiteral(".nuevo");
    // What an interrupted run left under the temporary name is removed, so the build starts from
    // no file.
    QFile::remove(temporal);
    QDir().mkpath(QFileInfo(destino).absolutePath());
    dao::DBEngine engine;
    {
        // db lives only in this block: its reference is gone before the rename below, and after a
        // throw it is gone before main deletes the temporary file.
        dao::DatabasePtr db = engine.CreateDatabase(temporal);
        db->BeginTrans();
        // Rows files load in name order; relations between them are checked when everything is in.
        sqlite3_exec(db->Handle(), "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
        for (const QString& f : ficheros(carpeta + QStringLiteral("/schema"), QStringLiteral("*.sql"))) {
            for (const QString& s : sentencias(QString::fromUtf8(leer(f)))) {
                try {
                    db->Execute(s, dao::dbFailOnError);
                } catch (const vb::RuntimeError& e) {
                    // A script holds many statements, so the message carries the failed one as
                    // well as the path.
                    throw Fallo{QStringLiteral("%1: [%2] %3\n%4").arg(f).arg(e.Number()).arg(e.Description(), s)};
                }
            }
        }
        for (const QString& f : ficheros(carpeta + QStringLiteral("/rows"), QStringLiteral("*.tsv"))) {
            try {
                cargarFilas(*db, f);
            } catch (const Fallo& e) {
                throw Fallo{f + QStringLiteral(": ") + e.texto};
            }
        }
        // Queries come after the schema, so the tables they name already exist. Each file is
        // stored whole, without being split at ";".
        for (const QString& f : ficheros(carpeta + QStringLiteral("/queries"), QStringLiteral("*.sql"))) {
            try {
                db->CreateQueryDef(QFileInfo(f).completeBaseName(), QString::fromUtf8(leer(f)).trimmed());
            } catch (const vb::RuntimeError& e) {
                throw Fallo{QStringLiteral("%1: [%2] %3").arg(f).arg(e.Number()).arg(e.Description())};
            }
        }
        try {
            // Relations left broken by the rows show up here, because their check was put off; the
            // error can therefore name no file or line.
            db->CommitTrans();
        } catch (const vb::RuntimeError& e) {
            throw Fallo{QStringLiteral("[%1] %2").arg(e.Number()).arg(e.Description())};
        }
        db->Close();
    }
    // QFile::rename does not overwrite, so the old database has to go first. A build that fails
    // before this point leaves the old one as it was.
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino))
        throw Fallo{QStringLiteral("no se puede poner en su sitio %1").arg(destino)};
}

} // namespace

// The exit code is 0 for a built database, 1 for a failed build and 2 for a wrong number of
// arguments.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: ConstruirBaseDatos <carpeta> <base de datos>\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    const QString destino = QString::fromLocal8Bit(argv[2]);
    try {
        construir(carpeta, destino);
    } catch (const Fallo& e) {
        QFile::remove(destino + QStringLiteral(".nuevo"));
        std::fprintf(stderr, "%s: %s\n", qPrintable(destino), qPrintable(e.texto));
        return 1;
    } catch (const vb::RuntimeError& e) {
        // Reached by the errors that construir does not turn into Fallo, such as those of
        // CreateDatabase or BeginTrans.
        QFile::remove(destino + QStringLiteral(".nuevo"));
        std::fprintf(stderr, "%s: [%d] %s\n", qPrintable(destino), e.Number(), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}

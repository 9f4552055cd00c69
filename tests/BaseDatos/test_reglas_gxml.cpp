// The elements of the Internet filing file (MI_FORMATO_XML of the reference database): the rules the
// filing-file builder relies on, checked on the shipped database and, with one seeded defect of each
// kind, on a copy of it.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Null and absent values become an empty string. The text is not trimmed here; FilasXml and
// ContadoresDeObjetos do that where they need it.
QString TextoXml(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A row made ready for comparison: group, name and object are trimmed and in capitals, while
// counter, value and table are only trimmed.
struct FilaXml {
    QString grupo;
    qint64 orden = 0;
    QString nombre;
    // Kept as text, so that a counter that is not a number can be quoted as it stands in the
    // table.
    QString contador;
    QString valor;
    QString objeto;
    QString tabla;
};

// Rows come sorted by ORDEN alone, not by group. The check for consecutive groups depends on that:
// sorting by TIPO_REG first would hide a split group. The column numbers follow the SELECT list,
// so a change there must be made in both places.
QList<FilaXml> FilasXml(dao::Database& db)
{
    QList<FilaXml> filas;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO_REG], [ORDEN], [NOMBRE], [CONTADOR], [VALOR], [OBJETO], "
                                              "[TABLA] FROM [MI_FORMATO_XML] ORDER BY [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        filas.append({TextoXml(rs->Value(0)).trimmed().toUpper(), rs->Value(1).toLongLong(),
                      TextoXml(rs->Value(2)).trimmed().toUpper(), TextoXml(rs->Value(3)).trimmed(),
                      TextoXml(rs->Value(4)).trimmed(), TextoXml(rs->Value(5)).trimmed().toUpper(),
                      TextoXml(rs->Value(6)).trimmed()});
    return filas;
}

// The counters of MI_OBJETOS, by object and of any object ("").
QSet<QString> ContadoresDeObjetos(dao::Database& db)
{
    QSet<QString> contadores;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CONTADOR] FROM [MI_OBJETOS] WHERE [CONTADOR] IS NOT NULL"),
                         dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Each row gives two keys. DECLARANTE with counter 28 adds "DECLARANTE.28" and ".28"; the
        // second is what an element without an object looks up.
        const QString n = QString::number(rs->Value(1).toLongLong());
        contadores << TextoXml(rs->Value(0)).trimmed().toUpper() + QLatin1Char('.') + n << QStringLiteral(".") + n;
    }
    return contadores;
}

// Faults are appended row by row in ORDEN, and within a row in the order split group, repeated
// name, table, counter. The elements missing from RC come last. The seeded test relies on this
// order.
void reglasDelFicheroInternet(dao::Database& db, QStringList& faltas)
{
    const QList<FilaXml> filas = FilasXml(db);
    const QSet<QString> contadores = ContadoresDeObjetos(db);
    const QString t = QStringLiteral("MI_FORMATO_XML");
    // Each group is one run of rows in ORDEN: a group met again would be loaded twice.
    QSet<QString> cerrados;
    QString anterior;
    // Names are kept for each group over the whole table, so a repeat is found even when the
    // group's rows are split into separate runs.
    QHash<QString, QSet<QString>> nombres;
    for (const FilaXml& f : filas) {
        // A split group is reported once, at the row that reopens it. With R0 at 10 and 11, RI at
        // 12 and 13 and R0 again at 14, row 14 finds R0 among the closed groups and reports "14
        // tras RI".
        if (f.grupo != anterior) {
            if (cerrados.contains(f.grupo))
                faltas << QStringLiteral("%1 %2: sus filas no son consecutivas en ORDEN (%3 tras %4)")
                              .arg(t, f.grupo)
                              .arg(f.orden)
                              .arg(anterior);
            cerrados << anterior;
            anterior = f.grupo;
        }
        // Names were normalised on reading, so ' nif ' counts as a repeat of NIF.
        if (nombres[f.grupo].contains(f.nombre))
            faltas << QStringLiteral("%1 %2: el elemento %3 se repite").arg(t, f.grupo, f.nombre);
        nombres[f.grupo] << f.nombre;
        if (!f.tabla.isEmpty())
            faltas << QStringLiteral("%1 %2.%3: TABLA '%4', y el módulo de impresión no pasa tablas")
                          .arg(t, f.grupo, f.nombre, f.tabla);
        // These four names may come without a value and without a valid counter; the repeat and
        // table checks above still apply to them.
        static const QSet<QString> propios = {"FCREAC", "HCREAC", "HASH", "VERSION"};
        // A row with a fixed VALOR needs no counter. The seeded FIJO carries counter 999, which no
        // object has, and passes because its VALOR is 'S'.
        if (!f.valor.isEmpty() || propios.contains(f.nombre))
            continue;
        bool numero = false;
        // An empty counter fails the conversion too and is reported as not a number. Turning the
        // number back into text for the lookup gives it the same form as the keys, so "028" would
        // find 28.
        const qint64 contador = f.contador.toLongLong(&numero);
        if (!numero)
            faltas << QStringLiteral("%1 %2.%3: CONTADOR '%4' no es un número").arg(t, f.grupo, f.nombre, f.contador);
        else if (!contadores.contains(f.objeto + QLatin1Char('.') + QString::number(contador)))
            faltas << QStringLiteral("%1 %2.%3: el contador %4 no está en MI_OBJETOS%5")
                          .arg(t, f.grupo, f.nombre)
                          .arg(contador)
                          .arg(f.objeto.isEmpty() ? QString() : QStringLiteral(" para ") + f.objeto);
    }
    // When RC has no rows, value() yields an empty set and all three names are reported. VERSION
    // is exempt from the counter check but is not required here.
    for (const char* propio : {"FCREAC", "HCREAC", "HASH"})
        if (!nombres.value(QStringLiteral("RC")).contains(QString::fromLatin1(propio)))
            faltas << QStringLiteral("%1 RC: falta %2").arg(t, QString::fromLatin1(propio));
}

TEST(BaseReferencia, CumpleLasReglasDelFicheroInternet)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
    QStringList faltas;
    reglasDelFicheroInternet(*db, faltas);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// All defects go into one copy, and the rules run on the same open database that received them.
// The seeds are therefore arranged so that each row triggers only the faults listed for it.
TEST(Reglas, SenalanLasFaltasDelFicheroInternet)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), dir.file("REZIRE12.DOZ"));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // Each seeded row gives its values in this column order. An empty VALOR leaves the counter
    // check active, and an empty OBJETO accepts the counter of any object.
    const QString fila = QStringLiteral("INSERT INTO [MI_FORMATO_XML] ([TIPO_REG], [ORDEN], [NOMBRE], [CONTADOR], "
                                        "[VALOR], [OBJETO], [TABLA]) VALUES ");
    // The statements run in order: the old elements go before the new ones come in, and the two
    // inserted objects supply counters 28 and 3. NIF finds 28 with and without its object. NOMBRE
    // asks for 3 under DECLARANTE, where it is missing, while OPERADOR asks for 3 with no object
    // and finds it, which leaves only its TABLA to report.
    for (const QString& s : {
             // The seeded rows stand in place of the shipped elements, beside the control section.
             QStringLiteral("DELETE FROM [MI_FORMATO_XML] WHERE [TIPO_REG] <> 'RC'"),
             QStringLiteral("INSERT INTO [MI_OBJETOS] ([OBJETO], [CAMPO], [ORDEN], [CONTADOR]) VALUES "
                            "('DECLARANTE', 'NIF', 1, 28), ('PRESENTADOR', 'NOMBRE', 1, 3)"),
             QStringLiteral("DELETE FROM [MI_FORMATO_XML] WHERE [TIPO_REG] = 'RC' AND [NOMBRE] = 'HASH'"),
             fila + "('R0', 10, 'MODELO', '0', '349', '', ''), ('R0', 11, 'VERSION', '0', '', '', '')",
             fila + "('RI', 12, 'NIF', '28', '', 'DECLARANTE', ''), ('RI', 13, ' nif ', '28', '', '', '')",
             fila + "('R0', 14, 'NOMBRE', '3', '', 'DECLARANTE', '')",
             fila + "('RP', 15, 'OPERADOR', '3', '', '', 'OPERADORES'), ('RP', 16, 'X', 'abc', '', '', '')",
             fila + "('RP', 17, 'Y', '999', '', '', ''), ('RP', 18, 'FIJO', '999', 'S', '', '')",
         })
        db->Execute(s);
    QStringList faltas;
    reglasDelFicheroInternet(*db, faltas);
    // The faults follow ORDEN: row 13 repeats a name, row 14 gives two faults, and rows 15, 16 and
    // 17 give one each. The deleted HASH comes last because RC is checked after the loop.
    EXPECT_EQ(faltas, (QStringList{
                          "MI_FORMATO_XML RI: el elemento NIF se repite",
                          "MI_FORMATO_XML R0: sus filas no son consecutivas en ORDEN (14 tras RI)",
                          "MI_FORMATO_XML R0.NOMBRE: el contador 3 no está en MI_OBJETOS para DECLARANTE",
                          "MI_FORMATO_XML RP.OPERADOR: TABLA 'OPERADORES', y el módulo de impresión no pasa tablas",
                          "MI_FORMATO_XML RP.X: CONTADOR 'abc' no es un número",
                          "MI_FORMATO_XML RP.Y: el contador 999 no está en MI_OBJETOS",
                          "MI_FORMATO_XML RC: falta HASH",
                      }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}

} // namespace

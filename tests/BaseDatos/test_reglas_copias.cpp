// The columns of the backup contents report (COPIASEGURIDAD_CAMPOS of the reference database) against
// the template's view RESUMEN_DECLARANTES whose rows the report shows by position, and the same rules
// on a copy with one seeded defect of each kind.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Checks the table that describes a report's columns against the fields of a view in a second
// database. ColumnasCopia loads the table's rows as ColumnaCopia values, and FaltasCopias reads
// the view's field names and passes both lists to the rule functions in kReglasCopias. The rules
// hold no state of their own and append readable faults to one shared list, so an empty result
// means the definitions agree. One test expects that from the program's own databases, the other
// seeds defects in scratch copies and expects exact messages.
struct ColumnaCopia {
    QString campo, tipo, alineacion, titCas, titEus, orden;
    long long longitud = 0;
};

// A Null cell and an empty one both become an empty string, so the rules need only isEmpty() to
// detect a lacking value.
QString TextoColumnaCopia(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The sort makes list position meaningful, because columnasDeLaVista compares by index. CAMPO
// breaks ties in ORDEN: when both rows have ORDEN 1, NIF still comes before NOMBRE, and only
// ordenUnico complains.
QList<ColumnaCopia> ColumnasCopia(dao::Database& ref)
{
    QList<ColumnaCopia> columnas;
    auto rs = ref.OpenRecordset(QStringLiteral("SELECT * FROM [COPIASEGURIDAD_CAMPOS] ORDER BY [ORDEN], [CAMPO]"),
                                dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        ColumnaCopia c;
        // Upper case here and in FaltasCopias makes the name comparison ignore case.
        c.campo = TextoColumnaCopia(rs->Value(QStringLiteral("CAMPO"))).trimmed().toUpper();
        c.tipo = TextoColumnaCopia(rs->Value(QStringLiteral("TIPO")));
        c.alineacion = TextoColumnaCopia(rs->Value(QStringLiteral("ALINEACION")));
        c.titCas = TextoColumnaCopia(rs->Value(QStringLiteral("TIT_CAS")));
        c.titEus = TextoColumnaCopia(rs->Value(QStringLiteral("TIT_EUS")));
        c.orden = TextoColumnaCopia(rs->Value(QStringLiteral("ORDEN")));
        // A Null width converts to 0, which anchoPositivo then reports.
        c.longitud = rs->Value(QStringLiteral("LONGITUD")).toLongLong();
        columnas << c;
    }
    return columnas;
}

using ReglaCopias = void (*)(const QList<ColumnaCopia>& columnas, const QStringList& vista, QStringList& faltas);

// In ORDEN order the rows name the view's fields one for one.
void columnasDeLaVista(const QList<ColumnaCopia>& columnas, const QStringList& vista, QStringList& faltas)
{
    // Running to the longer of the two sizes catches surplus on either side. With NOMBRE deleted
    // there is one row for two fields, so index 1 reports the field without a row; the size tests
    // come first because they guard the indexing after them.
    for (qsizetype i = 0; i < std::max(columnas.size(), vista.size()); ++i) {
        if (i >= columnas.size())
            faltas
                << QStringLiteral("COPIASEGURIDAD_CAMPOS no tiene fila para %1 de RESUMEN_DECLARANTES").arg(vista[i]);
        else if (i >= vista.size())
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1: RESUMEN_DECLARANTES no tiene campo %2")
                          .arg(columnas[i].campo)
                          .arg(i + 1);
        else if (columnas[i].campo != vista[i])
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1: el campo %2 de RESUMEN_DECLARANTES es %3")
                          .arg(columnas[i].campo)
                          .arg(i + 1)
                          .arg(vista[i]);
    }
}

// The first row with a given ORDEN passes and later ones are reported. A blank ORDEN gets its own
// message and is never called a repeat, since emptiness is tested first.
void ordenUnico(const QList<ColumnaCopia>& columnas, const QStringList&, QStringList& faltas)
{
    QSet<QString> vistos;
    for (const ColumnaCopia& c : columnas) {
        if (c.orden.isEmpty())
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1 no tiene ORDEN").arg(c.campo);
        else if (vistos.contains(c.orden))
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1 repite el ORDEN %2").arg(c.campo, c.orden);
        vistos.insert(c.orden);
    }
}

// The comparison is exact, with no trimming or change of case, so 'c' or a single space is a fault
// while Null passes as empty.
void alineacionConocida(const QList<ColumnaCopia>& columnas, const QStringList&, QStringList& faltas)
{
    for (const ColumnaCopia& c : columnas)
        if (!c.alineacion.isEmpty() && c.alineacion != QLatin1String("C") && c.alineacion != QLatin1String("D"))
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1: ALINEACION '%2' no es C, D ni vacía")
                          .arg(c.campo, c.alineacion);
}

void titulosEnLosDosIdiomas(const QList<ColumnaCopia>& columnas, const QStringList&, QStringList& faltas)
{
    // Two independent tests, so a row lacking both titles yields two faults. Trimming makes a
    // title of one space count as missing.
    for (const ColumnaCopia& c : columnas) {
        if (c.titCas.trimmed().isEmpty())
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1 no tiene TIT_CAS").arg(c.campo);
        if (c.titEus.trimmed().isEmpty())
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1 no tiene TIT_EUS").arg(c.campo);
    }
}

void anchoPositivo(const QList<ColumnaCopia>& columnas, const QStringList&, QStringList& faltas)
{
    for (const ColumnaCopia& c : columnas)
        if (c.longitud <= 0)
            faltas << QStringLiteral("COPIASEGURIDAD_CAMPOS %1: LONGITUD %2 no es mayor que 0")
                          .arg(c.campo)
                          .arg(c.longitud);
}

// The order here is the order of the faults in the result, which the tests compare as an ordered
// list; moving a rule can change the expected messages.
const ReglaCopias kReglasCopias[] = {columnasDeLaVista, ordenUnico, alineacionConocida, titulosEnLosDosIdiomas,
                                     anchoPositivo};

QStringList FaltasCopias(const QString& referencia, const QString& plantilla)
{
    // Declared before the databases, so it is destroyed after them.
    dao::DBEngine engine;
    auto ref = engine.OpenDatabase(referencia, false, true);
    auto usuario = engine.OpenDatabase(plantilla, false, true);
    QStringList vista;
    auto rs = usuario->OpenRecordset(QStringLiteral("SELECT * FROM [RESUMEN_DECLARANTES]"), dao::dbOpenSnapshot,
                                     dao::dbForwardOnly);
    // Only the names of the view's fields matter, in their order; no row is read, so an empty view
    // serves as well.
    for (const dao::Field& f : rs->Fields())
        vista << f.Name.toUpper();
    const QList<ColumnaCopia> columnas = ColumnasCopia(*ref);
    QStringList faltas;
    for (ReglaCopias r : kReglasCopias)
        r(columnas, vista, faltas);
    return faltas;
}

TEST(BaseReferencia, DescribeLasColumnasDelInformeDeLaCopia)
{
    const QDir programa(testing_support::ProgramDir());
    const QStringList faltas = FaltasCopias(programa.filePath("REZIRE12.DOZ"), programa.filePath("ZEZUVI12VB.MDB"));
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasFaltasDelInformeDeLaCopia)
{
    const QDir programa(testing_support::ProgramDir());
    struct Caso {
        QStringList sentencias;
        QStringList faltas;
    };
    // Each case pairs the statements that seed a defect with the complete list of faults expected.
    // Giving NIF the ORDEN 3 puts it after NOMBRE, so both positions mismatch and two faults
    // follow.
    const QList<Caso> casos = {
        {{"INSERT INTO [COPIASEGURIDAD_CAMPOS] ([CAMPO], [TIPO], [LONGITUD], [ALINEACION], [TIT_CAS], [TIT_EUS], "
          "[ORDEN]) VALUES ('EJERCICIO', 'STR', 800, '', 'Ejercicio', 'Ekitaldia', 3)"},
         {"COPIASEGURIDAD_CAMPOS EJERCICIO: RESUMEN_DECLARANTES no tiene campo 3"}},
        {{"DELETE FROM [COPIASEGURIDAD_CAMPOS] WHERE [CAMPO] = 'NOMBRE'"},
         {"COPIASEGURIDAD_CAMPOS no tiene fila para NOMBRE de RESUMEN_DECLARANTES"}},
        {{"UPDATE [COPIASEGURIDAD_CAMPOS] SET [ORDEN] = 3 WHERE [CAMPO] = 'NIF'"},
         {"COPIASEGURIDAD_CAMPOS NOMBRE: el campo 1 de RESUMEN_DECLARANTES es NIF",
          "COPIASEGURIDAD_CAMPOS NIF: el campo 2 de RESUMEN_DECLARANTES es NOMBRE"}},
        {{"UPDATE [COPIASEGURIDAD_CAMPOS] SET [ORDEN] = 1"}, {"COPIASEGURIDAD_CAMPOS NOMBRE repite el ORDEN 1"}},
        {{"UPDATE [COPIASEGURIDAD_CAMPOS] SET [ALINEACION] = 'I' WHERE [CAMPO] = 'NIF'",
          "UPDATE [COPIASEGURIDAD_CAMPOS] SET [ALINEACION] = Null WHERE [CAMPO] = 'NOMBRE'"},
         {"COPIASEGURIDAD_CAMPOS NIF: ALINEACION 'I' no es C, D ni vacía"}},
        {{"UPDATE [COPIASEGURIDAD_CAMPOS] SET [TIT_EUS] = ' ' WHERE [CAMPO] = 'NIF'",
          "UPDATE [COPIASEGURIDAD_CAMPOS] SET [TIT_CAS] = Null WHERE [CAMPO] = 'NOMBRE'"},
         {"COPIASEGURIDAD_CAMPOS NIF no tiene TIT_EUS", "COPIASEGURIDAD_CAMPOS NOMBRE no tiene TIT_CAS"}},
        {{"UPDATE [COPIASEGURIDAD_CAMPOS] SET [LONGITUD] = 0 WHERE [CAMPO] = 'NIF'"},
         {"COPIASEGURIDAD_CAMPOS NIF: LONGITUD 0 no es mayor que 0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencias.join(' ').toStdString());
        // A fresh folder and copy for each case keep one defect from leaking into the next and
        // leave the program's file untouched.
        testing_support::ScratchDir dir;
        const QString ref = testing_support::WritableCopy(programa.filePath("REZIRE12.DOZ"), dir.file("REZIRE12.DOZ"));
        ASSERT_FALSE(ref.isEmpty());
        {
            // The block ends the writing connection before FaltasCopias opens the same file again.
            dao::DBEngine engine;
            auto db = engine.OpenDatabase(ref, false, false);
            for (const QString& s : c.sentencias)
                db->Execute(s);
        }
        // Equality also proves that the other rules stay silent about the seeded defect.
        EXPECT_EQ(FaltasCopias(ref, programa.filePath("ZEZUVI12VB.MDB")), c.faltas);
    }
}

} // namespace

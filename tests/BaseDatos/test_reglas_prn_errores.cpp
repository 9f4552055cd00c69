// The format "ERROR" of MI_FORMATO_LOG against what the print module's errors file writes with it and
// what the main program reads back: nine plain fields, TIPO_ERROR seventh and DESCRIPCION_ERROR ninth,
// none mandatory, none identifying the format (the written values would not hold its default).
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace reglas_prn_errores {

// A null or invalid cell reads as an empty text, and padding is dropped, so the comparisons below
// treat a missing value and a blank one alike.
QString TextoFormato(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// The faults come in a fixed order, the fields' own ones by ORDEN and then the count and the two
// positions; the seeded test compares the whole list, so a new check must keep to it.
QStringList FaltasFormatoErrores(dao::Database& db)
{
    QStringList faltas;
    // Without the table the query below would have nothing to read, so this one fault stands for
    // the rest.
    if (!db.FindTableDef(QStringLiteral("MI_FORMATO_LOG")))
        return {QStringLiteral("No hay tabla MI_FORMATO_LOG")};
    // ORDEN gives the fields their positions, which the checks by index after the loop depend on.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [NOMBRE], [LONGITUD], [CONTADOR], [OBLIGATORIO], [DEFINE_REG] "
                                              "FROM [MI_FORMATO_LOG] WHERE [TIPO_REG] = 'ERROR' ORDER BY [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    QStringList nombres;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString nombre = TextoFormato(rs->Value(0)).toUpper();
        // The name is kept even when the field has faults, so that later fields do not shift
        // position.
        nombres << nombre;
        if (TextoFormato(rs->Value(2)).toUpper() == QLatin1String("TAB"))
            faltas << QStringLiteral("ERROR.%1 abre una tabla").arg(nombre);
        if (TextoFormato(rs->Value(3)).toUpper() == QLatin1String("S"))
            faltas << QStringLiteral("ERROR.%1 es obligatorio").arg(nombre);
        if (TextoFormato(rs->Value(4)).toUpper() == QLatin1String("S"))
            faltas << QStringLiteral("ERROR.%1 define el formato").arg(nombre);
        // A null or non-numeric length converts to 0 and is reported like a written 0.
        if (rs->Value(1).toInt() < 1)
            faltas << QStringLiteral("ERROR.%1 no tiene longitud").arg(nombre);
    }
    if (nombres.size() != 9)
        faltas << QStringLiteral("El formato ERROR tiene %1 campos y ha de tener 9").arg(nombres.size());
    // Index 6 is the seventh field. value() gives an empty text past the end of the list, so a
    // format cut short is reported here and not read out of range.
    if (nombres.value(6) != QLatin1String("TIPO_ERROR"))
        faltas << QStringLiteral("El séptimo campo de ERROR no es TIPO_ERROR");
    if (nombres.value(8) != QLatin1String("DESCRIPCION_ERROR"))
        faltas << QStringLiteral("El noveno campo de ERROR no es DESCRIPCION_ERROR");
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_prn_errores

TEST(BaseReferencia, ElFormatoDelFicheroDeErroresEsElQueSeEscribe)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_prn_errores::Referencia(), false, true);
    const QStringList faltas = reglas_prn_errores::FaltasFormatoErrores(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasFaltasDelFormatoDeErrores)
{
    // Declared before the database, so that it is destroyed after it.
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_prn_errores::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // Five defects give six faults: deleting the ninth field breaks both the count and the ninth
    // position.
    for (const char* s : {
             "UPDATE [MI_FORMATO_LOG] SET [OBLIGATORIO] = 'S' WHERE [TIPO_REG] = 'ERROR' AND [ORDEN] = 2",
             "UPDATE [MI_FORMATO_LOG] SET [DEFINE_REG] = 'S' WHERE [TIPO_REG] = 'ERROR' AND [ORDEN] = 4",
             "UPDATE [MI_FORMATO_LOG] SET [NOMBRE] = 'TIPO' WHERE [TIPO_REG] = 'ERROR' AND [ORDEN] = 7",
             "UPDATE [MI_FORMATO_LOG] SET [LONGITUD] = 0 WHERE [TIPO_REG] = 'ERROR' AND [ORDEN] = 8",
             "DELETE FROM [MI_FORMATO_LOG] WHERE [TIPO_REG] = 'ERROR' AND [ORDEN] = 9",
         })
        db->Execute(QString::fromUtf8(s));
    // ORDEN 2, 4 and 8 come first, as BLANCO_1, BLANCO_2 and BLANCO_4; the renamed seventh field
    // shows up only after the count.
    EXPECT_EQ(reglas_prn_errores::FaltasFormatoErrores(*db), (QStringList{
                                                                 "ERROR.BLANCO_1 es obligatorio",
                                                                 "ERROR.BLANCO_2 define el formato",
                                                                 "ERROR.BLANCO_4 no tiene longitud",
                                                                 "El formato ERROR tiene 8 campos y ha de tener 9",
                                                                 "El séptimo campo de ERROR no es TIPO_ERROR",
                                                                 "El noveno campo de ERROR no es DESCRIPCION_ERROR",
                                                             }));
}

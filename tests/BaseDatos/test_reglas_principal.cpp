// The record formats that the readers of the data, import and declaration files identify lines by
// (MI_FORMATO_ENTRADA: the print module's reading loop, the importer and the viewer) are those of the
// records these files hold, "0", "6", "1", "8", "2" and its rectification "9": a format of another
// record there (the additional-fields block "A" is one of the barcode formats) would be matched to
// lines of those files.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_principal {

QString ReferenciaPrincipal()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

// Each format of MI_FORMATO_ENTRADA whose defining record type is not one of the files' records.
QStringList FormatosAjenos(dao::Database& db)
{
    static const QSet<QString> propios = {QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("1"),
                                          QStringLiteral("8"), QStringLiteral("2")};
    QStringList ajenos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO_REG], [VAL_DEF] FROM [MI_FORMATO_ENTRADA] WHERE "
                                              "[NOMBRE] = 'TIPO_REG' AND [DEFINE_REG] = 'S' ORDER BY [TIPO_REG]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString tipo = rs->Value(1).isNull() ? QString() : rs->Value(1).toString().trimmed();
        if (!propios.contains(tipo))
            ajenos << rs->Value(0).toString() + QStringLiteral(" (") + tipo + QLatin1Char(')');
    }
    return ajenos;
}

} // namespace reglas_principal

TEST(Reglas, LosFormatosDeEntradaSonLosDeLosRegistrosDeLosFicheros)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_principal::ReferenciaPrincipal(), false, true);
    EXPECT_EQ(reglas_principal::FormatosAjenos(*db), QStringList());
}

TEST(Reglas, UnFormatoDeOtroRegistroEnLaEntradaSeSenala)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_principal::ReferenciaPrincipal(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    db->Execute(
        QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], "
                       "[TIPO_DATO], [VAL_DEF], [DEFINE_REG]) VALUES ('A', 1, 'TIPO_REG', 1, 'TXT', 'A', 'S')"));
    EXPECT_EQ(reglas_principal::FormatosAjenos(*db), QStringList{"A (A)"});
}

// The print job's output stage looks its period texts and presentation findings up in MI_MENSAJES by
// code and kind: each must be there with a text in both languages.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace reglas_salida {

// The result has one text per faulty message, in the order the pairs were queued, and is empty
// when nothing is missing.
QStringList FaltasMensajesSalida(dao::Database& db)
{
    QList<std::pair<int, const char*>> mensajes;
    // Both ends are included, so this queues 18 codes of kind MEN; the seven GRV codes below bring
    // the list to 25.
    for (int codigo = 276; codigo <= 293; ++codigo)
        mensajes.append({codigo, "MEN"});
    for (int codigo : {846, 847, 864, 865, 866, 885, 886})
        mensajes.append({codigo, "GRV"});
    QStringList faltas;
    for (const auto& [codigo, tipo] : mensajes) {
        // The code is bound as text, the way the DELETE in the test below compares CODIGO. Only
        // the first matching row is examined.
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT [DES_CAS], [DES_EUS] FROM [MI_MENSAJES] WHERE [CODIGO] = ? AND [TIPO] = ?"),
            QVariantList{QString::number(codigo), QString::fromLatin1(tipo)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        // Testing Eof first keeps Value from being read without a row. A null text converts to an
        // empty string, so null and blank count alike as missing.
        if (rs->Eof())
            faltas << QStringLiteral("MI_MENSAJES no tiene %1 %2").arg(codigo).arg(QString::fromLatin1(tipo));
        else if (rs->Value(0).toString().trimmed().isEmpty() || rs->Value(1).toString().trimmed().isEmpty())
            faltas << QStringLiteral("MI_MENSAJES %1 no tiene texto en los dos idiomas").arg(codigo);
    }
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_salida

TEST(BaseReferencia, LosMensajesDeLaSalidaDelTrabajoEstanEnLosDosIdiomas)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_salida::Referencia(), false, true);
    const QStringList faltas = reglas_salida::FaltasMensajesSalida(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLosMensajesDeLaSalidaQueFaltan)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_salida::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    db->Execute(QStringLiteral("DELETE FROM [MI_MENSAJES] WHERE [CODIGO] = '293'"));
    db->Execute(QStringLiteral("UPDATE [MI_MENSAJES] SET [DES_EUS] = ' ' WHERE [CODIGO] = '864'"));
    // The MEN codes are queued before the GRV ones, so 293 is reported ahead of 864. The single
    // space written to DES_EUS is trimmed away and counts as no text.
    EXPECT_EQ(reglas_salida::FaltasMensajesSalida(*db),
              (QStringList{"MI_MENSAJES no tiene 293 MEN", "MI_MENSAJES 864 no tiene texto en los dos idiomas"}));
}

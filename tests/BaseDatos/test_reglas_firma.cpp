// The place and date of signature that the print options write into records "6" (presenter) and "8"
// (declarant) reach the properties the printed forms compose "Lugar y fecha" from: each of the four
// signature fields of MI_FORMATO_ENTRADA names its object's FIRMA_..._ADIC property, and that
// property exists in MI_OBJETOS. The same rule on copies with one seeded defect of each kind.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// An absent or Null column comes back as an empty string and blanks around the text are dropped,
// so a Null simply differs from the expected name in the comparisons below.
QString ValorFirma(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// Checks eight pairs of record and field, record "6" before "8" and the fields in the order of the
// inner list. Each pair adds at most one fault, because a failed step skips the later ones. The
// seeded test compares the whole list, so this order matters.
QStringList FaltasFirma(const QString& referencia)
{
    QStringList faltas;
    dao::DBEngine engine;
    auto ref = engine.OpenDatabase(referencia, false, true);
    const struct {
        const char* registro;
        const char* objeto;
    } registros[] = {{"6", "PRESENTADOR"}, {"8", "DECLARANTE"}};
    for (const auto& r : registros)
        for (const char* campo : {"FIRMA_LOCALIDAD", "FIRMA_FECHA_DIA", "FIRMA_FECHA_MES", "FIRMA_FECHA_ANO"}) {
            // The expected property is the field name plus a suffix: FIRMA_LOCALIDAD must fill
            // FIRMA_LOCALIDAD_ADIC.
            const QString propiedad = QString::fromLatin1(campo) + QStringLiteral("_ADIC");
            auto rs = ref->OpenRecordset(QStringLiteral("SELECT [OBJETO], [PROPIEDAD] FROM [MI_FORMATO_ENTRADA] "
                                                        "WHERE [TIPO_REG] = ? AND [NOMBRE] = ?"),
                                         {QString::fromLatin1(r.registro), QString::fromLatin1(campo)},
                                         dao::dbOpenSnapshot, dao::dbForwardOnly);
            const QString nombre = QStringLiteral("MI_FORMATO_ENTRADA %1 %2").arg(QString::fromLatin1(r.registro),
                                                                                 QString::fromLatin1(campo));
            // With no row there are no columns to read, so this has to come before the comparison.
            if (rs->Eof()) {
                faltas << nombre + QStringLiteral(" no existe");
                continue;
            }
            // Object and property must both match, capitals included. A row with Nulls in both
            // columns ends here, not in the branch above.
            if (ValorFirma(rs->Value(0)) != QLatin1String(r.objeto) || ValorFirma(rs->Value(1)) != propiedad) {
                faltas << nombre + QStringLiteral(" no llena %1.%2").arg(QString::fromLatin1(r.objeto), propiedad);
                continue;
            }
            // Reached only when the format row names the right property. The presence of a row is
            // the whole answer, so no column is read.
            auto objeto = ref->OpenRecordset(
                QStringLiteral("SELECT [CAMPO] FROM [MI_OBJETOS] WHERE [OBJETO] = ? AND [CAMPO] = ?"),
                {QString::fromLatin1(r.objeto), propiedad}, dao::dbOpenSnapshot, dao::dbForwardOnly);
            if (objeto->Eof())
                faltas << QStringLiteral("MI_OBJETOS no tiene %1.%2").arg(QString::fromLatin1(r.objeto), propiedad);
        }
    return faltas;
}

TEST(BaseReferencia, LaFirmaDeLosRegistrosLlegaALosImpresos)
{
    const QStringList faltas = FaltasFirma(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"));
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// Each case gets its own fresh copy, so one defect never shows up in the next case's list.
TEST(Reglas, SenalanLaFirmaQueNoLlegaALosImpresos)
{
    const QDir programa(testing_support::ProgramDir());
    struct Caso {
        const char* sentencia;
        QStringList faltas;
    };
    // One case for each message of FaltasFirma: an emptied row gives "no llena", a deleted format
    // row "no existe", and a deleted object row "MI_OBJETOS no tiene".
    const QList<Caso> casos = {
        {"UPDATE [MI_FORMATO_ENTRADA] SET [OBJETO] = Null, [PROPIEDAD] = Null WHERE [TIPO_REG] = '6' AND "
         "[NOMBRE] = 'FIRMA_LOCALIDAD'",
         {"MI_FORMATO_ENTRADA 6 FIRMA_LOCALIDAD no llena PRESENTADOR.FIRMA_LOCALIDAD_ADIC"}},
        {"DELETE FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = '8' AND [NOMBRE] = 'FIRMA_FECHA_ANO'",
         {"MI_FORMATO_ENTRADA 8 FIRMA_FECHA_ANO no existe"}},
        {"DELETE FROM [MI_OBJETOS] WHERE [OBJETO] = 'DECLARANTE' AND [CAMPO] = 'FIRMA_FECHA_MES_ADIC'",
         {"MI_OBJETOS no tiene DECLARANTE.FIRMA_FECHA_MES_ADIC"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia);
        testing_support::ScratchDir dir;
        const QString ref = testing_support::WritableCopy(programa.filePath("REZIRE12.DOZ"), dir.file("REZIRE12.DOZ"));
        ASSERT_FALSE(ref.isEmpty());
        {
            // The block ends the life of the writing engine and database before FaltasFirma opens
            // the same file by its path.
            dao::DBEngine engine;
            auto db = engine.OpenDatabase(ref, false, false);
            db->Execute(QString::fromLatin1(c.sentencia));
        }
        // The whole list is compared, so an extra fault fails the case as much as a missing one.
        EXPECT_EQ(FaltasFirma(ref), c.faltas);
    }
}

} // namespace

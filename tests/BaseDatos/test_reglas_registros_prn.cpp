// The print job's data-file formats against its object definitions: every object and property a
// field of MI_FORMATO_ENTRADA decodes into is defined in MI_OBJETOS, so that a decoded record's
// values reach the instance the records read.
#include "dao/Dao.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_registros_prn {

QString TextoCelda(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed().toUpper() : QString();
}

QStringList FaltasFormatosEntrada(dao::Database& db)
{
    QSet<QString> definidas;
    auto obj = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO] FROM [MI_OBJETOS]"), dao::dbOpenSnapshot,
                                dao::dbForwardOnly);
    for (; !obj->Eof(); obj->MoveNext())
        definidas.insert(TextoCelda(obj->Value(0)) + QLatin1Char('.') + TextoCelda(obj->Value(1)));
    QStringList faltas;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO_REG], [NOMBRE], [OBJETO], [PROPIEDAD] FROM "
                                              "[MI_FORMATO_ENTRADA] ORDER BY [TIPO_REG], [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString objeto = TextoCelda(rs->Value(2));
        const QString propiedad = TextoCelda(rs->Value(3));
        if (objeto.isEmpty() && propiedad.isEmpty())
            continue;
        const QString campo = rs->Value(0).toString() + QLatin1Char('.') + rs->Value(1).toString();
        if (!definidas.contains(objeto + QLatin1Char('.') + propiedad))
            faltas << QStringLiteral("%1 lleva a %2.%3, que no está en MI_OBJETOS").arg(campo, objeto, propiedad);
    }
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_registros_prn

TEST(BaseReferencia, LosCamposDelFicheroDeDatosLlevanAObjetosDefinidos)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_registros_prn::Referencia(), false, true);
    const QStringList faltas = reglas_registros_prn::FaltasFormatosEntrada(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLosCamposDelFicheroDeDatosSinObjeto)
{
    testing_support::ScratchDir dir;
    const QString copia = dir.file(QStringLiteral("REZIRE12.DOZ"));
    ASSERT_TRUE(QFile::copy(reglas_registros_prn::Referencia(), copia));
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    for (const QString& s : {
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 1, 'BIEN', 'presentador', 'nif_presentador')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 2, 'SIN_PROPIEDAD', 'PRESENTADOR', 'NO_HAY')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 3, 'SIN_OBJETO', 'DATOS_ADICIONALES_R0', 'NIF')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 4, 'SIN_NADA', NULL, NULL)"),
         })
        db->Execute(s);
    EXPECT_EQ(reglas_registros_prn::FaltasFormatosEntrada(*db),
              (QStringList{"PRUEBA.SIN_PROPIEDAD lleva a PRESENTADOR.NO_HAY, que no está en MI_OBJETOS",
                           "PRUEBA.SIN_OBJETO lleva a DATOS_ADICIONALES_R0.NIF, que no está en MI_OBJETOS"}));
}

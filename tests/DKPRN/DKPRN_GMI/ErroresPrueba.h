#pragma once
// What the tests of the errors file share: a scratch format table whose format "ERROR" has a
// description 10 wide, the lines of that format, and the lines of a file as written.
#include "DKPRN/DKPRN_GMI/ReferenciaImpresion.h"
#include "support/Files.h"
#include "vb/CodePage.h"

#include <QStringList>

namespace dkprn_test {

// Format "ERROR" of FORMATO_PRUEBA: CORRELATIVO 4, REFERENCIA 6, CODIGO 3, TIPO_ERROR 5,
// DESCRIPCION_ERROR 10, with one blank between them: 32 characters.
inline dao::DatabasePtr FormatoEstrecho(dao::DBEngine& motor, const testing_support::ScratchDir& dir)
{
    QStringList sentencias{QStringLiteral(
        "CREATE TABLE [FORMATO_PRUEBA] ([TIPO_REG] TEXT(20) NOT NULL, [ORDEN] LONG NOT NULL, [NOMBRE] TEXT(50), "
        "[LONGITUD] LONG, [TIPO_DATO] TEXT(20), [TIPO_VISOR] TEXT(100), [OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), "
        "[CONTADOR] TEXT(10), [OBLIGATORIO] TEXT(1), [VAL_DEF] TEXT(255), [DESCRIPCION] TEXT(255), "
        "[DEFINE_REG] TEXT(1), CONSTRAINT [PK] PRIMARY KEY ([TIPO_REG], [ORDEN]))")};
    const std::pair<const char*, int> campos[] = {{"CORRELATIVO", 4}, {"B1", 1},     {"REFERENCIA", 6},
                                                  {"B2", 1},          {"CODIGO", 3}, {"B3", 1},
                                                  {"TIPO_ERROR", 5},  {"B4", 1},     {"DESCRIPCION_ERROR", 10}};
    int orden = 0;
    for (const auto& [nombre, longitud] : campos)
        sentencias << QStringLiteral("INSERT INTO [FORMATO_PRUEBA] VALUES ('ERROR', %1, '%2', %3, 'TXT', NULL, NULL, "
                                     "NULL, '0', 'N', NULL, NULL, 'N')")
                          .arg(++orden)
                          .arg(QString::fromUtf8(nombre))
                          .arg(longitud);
    return motor.OpenDatabase(testing_support::CreateScratchDatabase(dir, QStringLiteral("FTO.MDB"), sentencias), false,
                              true);
}

// A line of the narrow format.
inline QString LineaEstrecha(const QString& correlativo, const QString& referencia, const QString& codigo,
                             const QString& tipo, const QString& descripcion)
{
    return correlativo.leftJustified(4) + QLatin1Char(' ') + referencia.leftJustified(6) + QLatin1Char(' ') +
           codigo.leftJustified(3) + QLatin1Char(' ') + tipo.leftJustified(5) + QLatin1Char(' ') +
           descripcion.leftJustified(10);
}

// The file's lines (Windows-1252, each ended by CR LF; a file that does not end so fails the test).
inline QStringList LineasFichero(const QString& ruta)
{
    const QByteArray bytes = testing_support::ReadBytes(ruta);
    if (bytes.isEmpty())
        return {};
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lineas = vb::CodePage::FromWindows1252(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    return lineas;
}

} // namespace dkprn_test

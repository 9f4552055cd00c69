#pragma once
// The reference database the build lays out, opened read-only as the print module opens it, and
// scratch parameter tables for the print-module services' tests.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace dkprn_test {

inline dao::DatabasePtr AbrirReferencia(dao::DBEngine& motor)
{
    const QString ruta = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
    EXPECT_TRUE(QFile::exists(ruta)) << ruta.toStdString();
    return motor.OpenDatabase(ruta, false, true);
}

// One row of a scratch parameter table.
struct DefinicionParametro {
    const char* nombre;
    const char* entrada;
    const char* defecto; // nullptr: Null
    const char* obligatorio;
    const char* tipo;
    const char* control;
    int secuencia;
};

// A database holding the table PARAMETROS with those rows (section "Parametros"), keyed by SECUENCIA
// so that names may repeat.
inline dao::DatabasePtr TablaParametros(dao::DBEngine& motor, const testing_support::ScratchDir& dir,
                                        std::initializer_list<DefinicionParametro> filas)
{
    QStringList sentencias{QStringLiteral(
        "CREATE TABLE [PARAMETROS] ([NOMBRE] TEXT(50), [SECCION_INI] TEXT(50), [ENTRADA_INI] TEXT(50), "
        "[VALOR_DEFECTO] TEXT(255), [OBLIGATORIO] TEXT(1), [TIPO_DATO] TEXT(10), [TIPO_CONTROL_PANTALLA] TEXT(10), "
        "[SECUENCIA] LONG PRIMARY KEY)")};
    for (const DefinicionParametro& f : filas) {
        const QString defecto =
            f.defecto ? QLatin1Char('\'') + QString::fromUtf8(f.defecto) + QLatin1Char('\'') : QStringLiteral("NULL");
        sentencias << QStringLiteral(
                          "INSERT INTO [PARAMETROS] VALUES ('%1', 'Parametros', '%2', %3, '%4', '%5', '%6', %7)")
                          .arg(QString::fromUtf8(f.nombre), QString::fromUtf8(f.entrada), defecto,
                               QString::fromUtf8(f.obligatorio), QString::fromUtf8(f.tipo),
                               QString::fromUtf8(f.control))
                          .arg(f.secuencia);
    }
    return motor.OpenDatabase(testing_support::CreateScratchDatabase(dir, QStringLiteral("PAR.MDB"), sentencias), false,
                              true);
}

} // namespace dkprn_test

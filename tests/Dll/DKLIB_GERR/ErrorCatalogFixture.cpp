/*
 * Builds the catalogue database that the tests read and loads a manager from it. CrearBase creates
 * the tables, fills them and then applies the caller's alterations, so a test can break one detail
 * of a sound catalogue. Cargado takes the unaltered database, names its tables to the manager and
 * starts it with 2013.
 */
#include "ErrorCatalogFixture.h"

#include "dao/Dao.h"

#include <gtest/gtest.h>

namespace catalogo_prueba {

QString CrearBase(const testing_support::ScratchDir& dir, const QStringList& alteraciones)
{
    const QString ruta = dir.file(QStringLiteral("errores.mdb"));
    dao::DBEngine motor;
    dao::DatabasePtr db = motor.CreateDatabase(ruta);
    // The INSERTs name no columns, so their values follow the order of the CREATE TABLE. Code 2
    // has order 5 and code 1 order 10, which lets a test tell loading by ORDEN from loading by
    // code.
    const QStringList sentencias = {
        "CREATE TABLE [LISTA_ERRORES] ([CODIGO] LONG, [TXT_CAS] TEXT(255), [TXT_EUS] TEXT(255), [TIPO] TEXT(10), "
        "[ORDEN] LONG)",
        "CREATE TABLE [MAESTRO_OBJETOS] ([OBJETO] TEXT(30), [DES_CAS] TEXT(100), [DES_EUS] TEXT(100), [ORDEN] LONG)",
        "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(30), [CAMPO] TEXT(30), [DES_CAS] TEXT(100), [DES_EUS] TEXT(100), "
        "[ORDEN] LONG)",
        "INSERT INTO [LISTA_ERRORES] VALUES (1, 'NIF incorrecto', 'IFZ okerra', 'GRAVE', 10)",
        "INSERT INTO [LISTA_ERRORES] VALUES (2, 'Falta el nombre', 'Izena falta da', 'GRAVE', 5)",
        "INSERT INTO [LISTA_ERRORES] VALUES (3, 'Ejercicio {$EJERCICIO$} no válido', '{$EJERCICIO$} ekitaldia okerra', "
        "'GRAVE', 20)",
        "INSERT INTO [LISTA_ERRORES] VALUES (10, 'Aviso diez', 'Hamar oharra', 'AVISO', 30)",
        "INSERT INTO [LISTA_ERRORES] VALUES (20, 'Aviso veinte', 'Hogei oharra', 'AVISO', 40)",
        "INSERT INTO [LISTA_ERRORES] VALUES (30, 'Mensaje treinta', 'Hogeita hamar mezua', 'MENSAJE', 50)",
        "INSERT INTO [LISTA_ERRORES] VALUES (40, 'Grave en minúsculas', 'Larria minuskuletan', ' grave ', 60)",
        "INSERT INTO [MAESTRO_OBJETOS] VALUES ('DECLARANTE', 'Declarante {$EJERCICIO$}', 'Aitorlea {$EJERCICIO$}', 1)",
        "INSERT INTO [MAESTRO_OBJETOS] VALUES ('OPERACION', 'Operación', 'Eragiketa', 2)",
        "INSERT INTO [MAESTRO_OBJETOS] VALUES ('RECTIFICACION', 'Rectificación', 'Zuzenketa', 2)",
        "INSERT INTO [MAESTRO_OBJETOS] VALUES ('VACIO', 'Sin campos', 'Eremurik gabe', 9)",
        "INSERT INTO [OBJETOS] VALUES ('DECLARANTE', 'NIF', 'NIF', 'IFZ', 1)",
        "INSERT INTO [OBJETOS] VALUES ('DECLARANTE', 'NOMBRE', 'Nombre', 'Izena', 2)",
        "INSERT INTO [OBJETOS] VALUES ('DECLARANTE', 'TELEFONO', 'Teléfono {$EJERCICIO$}', 'Telefonoa', 3)",
        "INSERT INTO [OBJETOS] VALUES ('OPERACION', 'IMPORTE', 'Importe', 'Zenbatekoa', 1)",
        "INSERT INTO [OBJETOS] VALUES ('OPERACION', 'CLAVE', 'Clave', 'Gakoa', 2)",
        "INSERT INTO [OBJETOS] VALUES ('RECTIFICACION', 'IMPORTE', 'Importe rectificado', 'Zuzendutako zenbatekoa', 1)",
    };
    db->BeginTrans();
    // The alterations run after the fixed statements, so they may drop, change or extend what
    // those made.
    for (const QString& s : sentencias + alteraciones)
        db->Execute(s);
    db->CommitTrans();
    // Closed before the path is returned, because the manager opens the file by itself.
    db->Close();
    return ruta;
}

std::shared_ptr<DKLIB_GERR::clsGestorErrores> Cargado(const testing_support::ScratchDir& dir)
{
    auto gestor = DKLIB_GERR::clsGestorErrores::New();
    // The table names and the path have to be set before booInicializar, which reads them.
    gestor->strTablaErrores = QStringLiteral("LISTA_ERRORES");
    gestor->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
    gestor->strTablaObjetos = QStringLiteral("OBJETOS");
    gestor->strBDL = CrearBase(dir);
    // An ASSERT cannot be used in a function that returns a value, so after a failed load the test
    // is marked as failed but still receives the manager.
    EXPECT_TRUE(gestor->booInicializar(2013));
    return gestor;
}

} // namespace catalogo_prueba

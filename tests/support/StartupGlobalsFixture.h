#pragma once
// The globals as start-up creates them, for the tests of the program's records: the shipped reference
// database, the message, object and error managers, the SQL connections, the code lists, the validator
// and a fresh copy of the user database template. Header only: it names the program's libraries, which
// the tests that include it link.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "support/Databases.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The reference database shipped with the program.
inline QString ReferenceDatabase()
{
    return QDir(ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

class StartupGlobalsFixture : public ::testing::Test {
protected:
    // The parts created besides the two databases, the object manager and the SQL connections; the
    // screen manager (screens of the reference database) only when asked.
    enum Parts : unsigned { kMessages = 1, kErrors = 2, kListsAndValidator = 4, kAll = 7, kScreens = 8 };

    // Creates the globals in start-up's order, for exercise 2013; the validator is the one given or a
    // new one. Call it under ASSERT_NO_FATAL_FAILURE.
    void CreateGlobals(unsigned p_Parts, std::shared_ptr<DEKOR_2012_Datos::clsGestorValidar349> p_Validator = nullptr)
    {
        g = VarGlobal::Globals{};
        // The program folder is the test's own: what the windows write there (the settings file with
        // the lists' column widths and orders) neither stays behind in the build folder nor reaches
        // the next run. A test that needs another sets its own after this.
        g.strRutaAplicacion = dir.path();
        const QString referencia = ReferenceDatabase();
        g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDLectura->booConectar(referencia, false, true, 2013));
        if (p_Parts & kMessages) {
            g.objGestorMensajes = std::make_shared<DKLIB_GMEN::clsGestorMensajes>();
            ASSERT_TRUE(
                g.objGestorMensajes->booInicializar(referencia, QStringLiteral("CON"), QStringLiteral("CON"), 2013));
        }
        g.objGestorObjetos =
            std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
        ASSERT_TRUE(g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS")));
        if (p_Parts & kErrors) {
            g.objGestorErrores = DKLIB_GERR::clsGestorErrores::New();
            g.objGestorErrores->strTablaErrores = QStringLiteral("LISTA_ERRORES");
            g.objGestorErrores->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
            g.objGestorErrores->strTablaObjetos = QStringLiteral("OBJETOS");
            g.objGestorErrores->strBDL = referencia;
            ASSERT_TRUE(g.objGestorErrores->booInicializar(2013));
        }
        g.objGestorConexSQL = std::make_shared<DKLIB_GSQL::clsGestorConexSQL>();
        ASSERT_TRUE(g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura));
        if (p_Parts & kListsAndValidator) {
            g.colListas = vb::Collection::New();
            ASSERT_TRUE(DEKOR_MAIN::booCargarListas());
            g.objGestorValidar =
                p_Validator ? std::move(p_Validator) : std::make_shared<DEKOR_2012_Datos::clsGestorValidar349>();
        }
        if (p_Parts & kScreens) {
            auto pantallas = std::make_shared<DKLIB_GPAN::clsGestorPantallas>();
            ASSERT_TRUE(pantallas->booCargarGestorPantallas(*g.objBDLectura, 2013));
            g.objGestorPantallas = pantallas;
        }
        userDatabase = FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB"));
        g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDEscritura->booConectar(userDatabase, false, false, 2013));
    }
    void TearDown() override
    {
        if (g.objBDEscritura)
            g.objBDEscritura->CerrarBD();
        if (g.objBDLectura)
            g.objBDLectura->CerrarBD();
        g = VarGlobal::Globals{};
    }

    // Runs a statement on the user database.
    void Ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        g.objBDEscritura->Dtb->Execute(sql, valores);
    }
    // A declarant of that NIF and name with its declarations of sequence 1 of those exercises and periods.
    void DeclaranteConDeclaraciones(const QString& nif, const QString& nombre,
                                    std::initializer_list<std::pair<int, const char*>> declaraciones)
    {
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, ?)"), {nif, nombre});
        Ejecutar(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES (?)"), {nif});
        for (const auto& [ejercicio, periodo] : declaraciones)
            Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                                    "(?, ?, ?, 1)"),
                     {nif, ejercicio, QString::fromLatin1(periodo)});
    }

    VarGlobal::Globals& g = VarGlobal::Instance();
    ScratchDir dir;
    QString userDatabase;
};

} // namespace testing_support

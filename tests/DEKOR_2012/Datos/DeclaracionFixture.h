#pragma once
// The globals of the declaration tests as start-up creates them, on the shipped reference database
// and a fresh copy of the user database template, with the code lists and the validator; rows are
// written and read by SQL.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QDir>
#include <gtest/gtest.h>

inline vb::Currency Importe(const QString& texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(texto, c)) << qPrintable(texto);
    return c;
}

class DeclaracionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g = VarGlobal::Globals{};
        const QString referencia = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
        g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDLectura->booConectar(referencia, false, true, 2013));
        g.objGestorMensajes = std::make_shared<DKLIB_GMEN::clsGestorMensajes>();
        ASSERT_TRUE(
            g.objGestorMensajes->booInicializar(referencia, QStringLiteral("CON"), QStringLiteral("CON"), 2013));
        g.objGestorObjetos =
            std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
        ASSERT_TRUE(g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS")));
        g.objGestorErrores = std::make_shared<DKLIB_GERR::clsGestorErrores>();
        g.objGestorErrores->strTablaErrores = QStringLiteral("LISTA_ERRORES");
        g.objGestorErrores->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
        g.objGestorErrores->strTablaObjetos = QStringLiteral("OBJETOS");
        g.objGestorErrores->strBDL = referencia;
        ASSERT_TRUE(g.objGestorErrores->booInicializar(2013));
        g.objGestorConexSQL = std::make_shared<DKLIB_GSQL::clsGestorConexSQL>();
        ASSERT_TRUE(g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura));
        // The code lists and the validator as start-up makes them.
        g.colListas = vb::Collection::New();
        ASSERT_TRUE(DEKOR_MAIN::booCargarListas());
        g.objGestorValidar = std::make_shared<DEKOR_2012_Datos::clsGestorValidar349>();
        const QString usuario = testing_support::FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB"));
        g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDEscritura->booConectar(usuario, false, false, 2013));
    }
    void TearDown() override
    {
        if (g.objBDEscritura)
            g.objBDEscritura->CerrarBD();
        if (g.objBDLectura)
            g.objBDLectura->CerrarBD();
        g = VarGlobal::Globals{};
    }

    void Ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        g.objBDEscritura->Dtb->Execute(sql, valores);
    }
    // The query's rows, each as its values joined by "|", the rows joined by ",".
    QString Filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, valores, dao::dbOpenSnapshot);
        while (!rs->Eof()) {
            QStringList valoresFila;
            for (int i = 0; i < rs->FieldCount(); ++i)
                valoresFila << rs->Value(i).toString();
            filas << valoresFila.join(u'|');
            rs->MoveNext();
        }
        return filas.join(u',');
    }
    // A person with its declarant row.
    void Declarante(const QString& nif)
    {
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, 'DECLARANTE')"), {nif});
        Ejecutar(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES (?)"), {nif});
    }
    void Declaracion(const QString& nif, int ejercicio, const QString& periodo, int secuencia,
                     const QString& sustitutiva = QString())
    {
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], "
                                "[SUSTITUTIVA]) VALUES (?, ?, ?, ?, ?)"),
                 {nif, ejercicio, periodo, secuencia, sustitutiva});
    }
    void Operacion(const QString& nif, int ejercicio, const QString& periodo, int secuencia, const QString& nifCom,
                   const QString& clave, const QString& base)
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [BASE_IMP]) VALUES (?, ?, ?, ?, 'FR', ?, ?, ?)"),
                 {nif, ejercicio, periodo, secuencia, nifCom, clave, QVariant::fromValue(Importe(base))});
    }
    void Rectificacion(const QString& nif, int ejercicio, const QString& periodo, int secuencia, const QString& nifCom,
                       const QString& claveR, const QString& baseR)
    {
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], "
                                "[SECUENCIA], [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], "
                                "[CLAVE_R], [BASE_RECT]) VALUES (?, ?, ?, ?, 'FR', ?, 'E', 2012, '4T', ?, ?)"),
                 {nif, ejercicio, periodo, secuencia, nifCom, claveR, QVariant::fromValue(Importe(baseR))});
    }
    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), valor);
        return i;
    }
    // A data collection of the declarant's NIF and a declaration of that key.
    vb::Collection Datos(const QString& nif, int ejercicio, const QString& periodo, int secuencia = 0,
                         const QString& cambio = QString())
    {
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", nif}})), QStringLiteral("DECLARANTE"));
        datos.Add(vb::ToVariant(Instancia("DECLARACION", {{"EJERCICIO", ejercicio},
                                                          {"COD_PERIODO", periodo},
                                                          {"SECUENCIA", secuencia},
                                                          {"CAMBIO_PERIODO", cambio}})),
                  QStringLiteral("DECLARACION"));
        return datos;
    }

    VarGlobal::Globals& g = VarGlobal::Instance();
    testing_support::ScratchDir dir;
};

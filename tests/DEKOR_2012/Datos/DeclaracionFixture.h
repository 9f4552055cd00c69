/*
 * Gives declaration tests a ready set of program globals and short helpers to fill the user
 * database and look at it. SetUp creates the globals, and the helpers that touch the database or
 * the object manager depend on them. Declarante, Declaracion, Operacion and Rectificacion insert
 * rows that belong together by sharing NIF, year, period and sequence. Filas turns a query's
 * result into one string to compare. Instancia and Datos build the in-memory collections instead,
 * without running SQL themselves.
 */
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
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QDir>
#include <gtest/gtest.h>

// Uses EXPECT because the fatal checks cannot be used in a function that returns a value. A text
// that does not convert marks the test as failed, but execution goes on with whatever c holds.
inline vb::Currency Importe(const QString& texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(texto, c)) << qPrintable(texto);
    return c;
}

class DeclaracionFixture : public testing_support::StartupGlobalsFixture {
protected:
    // A fatal failure inside CreateGlobals only leaves that function; the wrapper makes SetUp stop
    // as well, and the test body is then not run with incomplete globals.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll)); }
    // The query's rows, each as its values joined by "|", the rows joined by ",".
    QString Filas(const QString& sql, const QVariantList& valores = {})
    {
        // Rows (1, null) and (2, A) give "1|,2|A": null and empty text look the same, and no rows
        // give an empty string. Queries returning several rows need an ORDER BY for a dependable
        // comparison.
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
    // Inserts the declaration alone; the person and declarant rows come from Declarante. An
    // omitted sustitutiva is bound as a null QString.
    void Declaracion(const QString& nif, int ejercicio, const QString& periodo, int secuencia,
                     const QString& sustitutiva = QString())
    {
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], "
                                "[SUSTITUTIVA]) VALUES (?, ?, ?, ?, ?)"),
                 {nif, ejercicio, periodo, secuencia, sustitutiva});
    }
    // The first four arguments repeat the key given to Declaracion. The country is fixed to FR,
    // and the base is written as text, converted and bound as a currency value.
    void Operacion(const QString& nif, int ejercicio, const QString& periodo, int secuencia, const QString& nifCom,
                   const QString& clave, const QString& base)
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [BASE_IMP]) VALUES (?, ?, ?, ?, 'FR', ?, ?, ?)"),
                 {nif, ejercicio, periodo, secuencia, nifCom, clave, QVariant::fromValue(Importe(base))});
    }
    // The corrected operation is fixed as key E of period 4T of 2012; only the correcting key and
    // base vary between calls.
    void Rectificacion(const QString& nif, int ejercicio, const QString& periodo, int secuencia, const QString& nifCom,
                       const QString& claveR, const QString& baseR)
    {
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], "
                                "[SECUENCIA], [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], "
                                "[CLAVE_R], [BASE_RECT]) VALUES (?, ?, ?, ?, 'FR', ?, 'E', 2012, '4T', ?, ?)"),
                 {nif, ejercicio, periodo, secuencia, nifCom, claveR, QVariant::fromValue(Importe(baseR))});
    }
    // The object manager fills the new collection from the object's definition, and the listed
    // values then replace those properties; the others stay as the manager left them.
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
        // The two instances are stored under the names of their objects, which is how a reader of
        // the collection finds them. The keys passed for the declaration use COD_PERIODO, not the
        // PERIODO column name of the table.
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", nif}})), QStringLiteral("DECLARANTE"));
        datos.Add(vb::ToVariant(Instancia("DECLARACION", {{"EJERCICIO", ejercicio},
                                                          {"COD_PERIODO", periodo},
                                                          {"SECUENCIA", secuencia},
                                                          {"CAMBIO_PERIODO", cambio}})),
                  QStringLiteral("DECLARACION"));
        return datos;
    }
};

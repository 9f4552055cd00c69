/*
 * Gives a test a user database with one declarant and two declarations, and two ways to work on
 * it. Operacion puts rows in by SQL, past the classes under test, while Op, Declaracion and Datos
 * build the in-memory collections those classes take. Operaciones and Operadores then read the
 * tables back as sorted text, so that a test can compare a whole table with a list of strings.
 * SetUp has to succeed first, because the helpers reach the database and the object manager
 * through the shared globals g.
 */
#pragma once
// The globals as start-up creates them for the operation record and its rules, on a fresh user
// database holding one declarant and its declarations (2013 "1T" and 2012 "4T", sequence 1).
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
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class OperacionesFixture : public testing_support::StartupGlobalsFixture {
protected:
    // The declarant SetUp stores, Operacion writes and Datos names must be the same one, or rows
    // and collections would not meet.
    static inline const QString kNif = QStringLiteral("B48000002");

    void SetUp() override
    {
        // A fatal failure inside a called function ends that function alone; the wrapper ends
        // SetUp too, before it writes to a database that was not made.
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll));
        DeclaranteConDeclaraciones(kNif, QStringLiteral("CONSERVAS ONDARROA SL"), {{2013, "1T"}, {2012, "4T"}});
    }
    // The rows of the query, each as its values joined by "|".
    QStringList Filas(const QString& sql)
    {
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, {}, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList valores;
            for (int i = 0; i < rs->Fields().size(); ++i) {
                const QVariant v = rs->Value(i);
                // An amount goes through its own plain text, such as "-1234.56". Other values use
                // the variant's text, which is empty for a null, so a row without a mark ends in
                // "|".
                valores << (v.metaType() == QMetaType::fromType<vb::Currency>() ? v.value<vb::Currency>().ToPlainText()
                                                                                : v.toString());
            }
            filas << valores.join(u'|');
        }
        return filas;
    }
    QStringList Operaciones()
    {
        // The fixed order makes the result independent of insertion order: 2012 comes before 2013,
        // then country, number and key.
        return Filas(QStringLiteral("SELECT [EJER_DECL], [PERIODO_DECL], [COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], "
                                    "[BASE_IMP], [MARCA] FROM [OPERACIONES] ORDER BY [EJER_DECL], [COD_PAIS], "
                                    "[NIF_COM], [CLAVE]"));
    }
    QStringList Operadores()
    {
        return Filas(QStringLiteral(
            "SELECT [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY [COD_PAIS], [NIF], [NOMBRE]"));
    }
    // An operation of the declaration of that exercise and period written directly.
    void Operacion(const char* pais, const char* nif, const char* clave, const char* nombre, const char* base,
                   int ejercicio = 2013, const char* periodo = "1T")
    {
        // The sequence is fixed at 1 and [MARCA] is left out. The statement names no counterparty,
        // so a test that needs one in step has to save through the record class.
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, ?, ?, 1, ?, ?, ?, ?, "
                                "?)"),
                 {kNif, ejercicio, QString::fromLatin1(periodo), QString::fromUtf8(pais), QString::fromUtf8(nif),
                  QString::fromUtf8(clave), QString::fromUtf8(nombre), QString::fromLatin1(base).toDouble()});
    }
    static vb::Currency Importe(const char* texto)
    {
        vb::Currency c;
        // The function returns a value, so an ASSERT cannot stand here; a text that is no amount
        // marks the test as failed and the run goes on.
        EXPECT_TRUE(vb::Currency::FromText(QString::fromLatin1(texto), c)) << texto;
        return c;
    }
    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        // The object manager gives the new collection its properties first; the values passed then
        // replace some of them, and the rest stay as created.
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), valor);
        return i;
    }
    vb::CollectionPtr Declaracion(int ejercicio = 2013, const char* periodo = "1T")
    {
        return Instancia("DECLARACION", {{"EJERCICIO", qint32(ejercicio)},
                                         {"COD_PERIODO", QString::fromLatin1(periodo)},
                                         {"SECUENCIA", qint32(1)}});
    }
    // The data collection of the declaration: declarant and declaration, and the operation when given.
    vb::Collection Datos(const vb::CollectionPtr& operacion = nullptr, int ejercicio = 2013, const char* periodo = "1T")
    {
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
        datos.Add(vb::ToVariant(Declaracion(ejercicio, periodo)), QStringLiteral("DECLARACION"));
        // Without an operation the key stays absent, which booObtenerOperacion needs: it adds
        // "OPERACION" itself and fails when the key is taken.
        if (operacion)
            datos.Add(vb::ToVariant(operacion), QStringLiteral("OPERACION"));
        return datos;
    }
    vb::CollectionPtr Op(const char* pais, const char* nif, const char* clave, const char* nombre, const char* base)
    {
        // The name's property is "NOM" although its column is [NOMBRE], and the base is held as a
        // currency value, not as text.
        return Instancia("OPERACION", {{"COD_PAIS", QString::fromUtf8(pais)},
                                       {"NIF_COM", QString::fromUtf8(nif)},
                                       {"CLAVE", QString::fromUtf8(clave)},
                                       {"NOM", QString::fromUtf8(nombre)},
                                       {"BASE_IMP", QVariant::fromValue(Importe(base))}});
    }
};

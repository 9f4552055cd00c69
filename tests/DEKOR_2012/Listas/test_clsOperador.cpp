// The counterparties table on a fresh user database: entries added and removed as the operation and
// rectification records store and delete, the records themselves written here by SQL.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Inicio/VarGlobal.h"
#include "Listas/clsOperador.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QDir>
#include <gtest/gtest.h>

using DEKOR_2012_Listas::clsOperador;
using testing_support::MessageRecorder;

namespace {

// The declarant all the entries belong to. The literal INSERT texts of
// ACounterpartyStillNamedElsewhereStays repeat this number, so a change here has to be made there
// too.
const QString kNif = QStringLiteral("B48000002");

// Records and entries move separately here. Operacion and BorrarOperacion touch only OPERACIONES,
// while clsOperador gets its values from a collection built by Datos, so each test has to keep the
// two in step itself.
class Operadores : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper. The macro makes SetUp return as
        // well, so nothing below runs on globals that were not made.
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(0));
        // Two declarations: 2013 1T is the one Datos describes, and 2012 4T is the one the records
        // of another exercise hang from.
        DeclaranteConDeclaraciones(kNif, QStringLiteral("CONSERVAS ONDARROA SL"), {{2013, "1T"}, {2012, "4T"}});
    }
    // The entries of OPERADORES as "country|number|name", in key order.
    QStringList Entradas()
    {
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            QStringLiteral("SELECT [NIF_DECL], [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY [COD_PAIS], "
                           "[NIF], [NOMBRE]"),
            {}, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // The declarant is checked here and left out of the text returned. The check is not
            // fatal, so a row of another declarant fails the test and is still listed.
            EXPECT_EQ(rs->Value(0).toString(), kNif);
            filas << rs->Value(1).toString() + u'|' + rs->Value(2).toString() + u'|' + rs->Value(3).toString();
        }
        return filas;
    }
    // Stores the operation row alone, with sequence 1, and makes no entry in OPERADORES. The
    // values travel as parameters, so a name with an apostrophe needs no escaping.
    void Operacion(int ejercicio, const char* periodo, const char* pais, const char* nif, const char* clave,
                   const QString& nombre)
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE]) VALUES (?, ?, ?, 1, ?, ?, ?, ?)"),
                 {kNif, ejercicio, QString::fromLatin1(periodo), QString::fromLatin1(pais), QString::fromLatin1(nif),
                  QString::fromLatin1(clave), nombre});
    }
    // Deletes by key alone, in any declaration. Two operations that must go one at a time
    // therefore need different keys, such as "E" and "S".
    void BorrarOperacion(const char* clave)
    {
        Ejecutar(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [CLAVE] = ?"), {QString::fromLatin1(clave)});
    }
    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        // EXPECT rather than ASSERT, because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        // Set after the object is created, so properties not listed keep what booCrearObjeto gave
        // them. That is how NIF_COMEXT can be read before booMEM_BAS has filled it.
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), valor);
        return i;
    }
    // The data of a record of the 2013 declaration: the declarant, the declaration and the record.
    vb::Collection Datos(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        // Three collections, each under the name of its object. booMEM_BAS writes the combined key
        // into the record's one, so a test reads results back from the same collection it passed.
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
        datos.Add(
            vb::ToVariant(Instancia(
                "DECLARACION", {{"EJERCICIO", qint32(2013)}, {"COD_PERIODO", u"1T"_qs}, {"SECUENCIA", qint32(1)}})),
            QStringLiteral("DECLARACION"));
        datos.Add(vb::ToVariant(Instancia(objeto, valores)), QString::fromUtf8(objeto));
        return datos;
    }
    vb::Collection DatosOperacion(const char* pais, const char* nif, const QString& nombre)
    {
        // The key is "E" whatever the stored row has; the entries expected by the tests depend on
        // country, number and name.
        return Datos("OPERACION", {{"COD_PAIS", QString::fromLatin1(pais)},
                                   {"NIF_COM", QString::fromLatin1(nif)},
                                   {"CLAVE", u"E"_qs},
                                   {"NOM", nombre}});
    }

    // The kind that goes with operation data; rectifications use "RD" and "RR" for their two
    // sides. Case matters, as AnUnknownKindReadsNothingAndFails checks with "o".
    QString O = QStringLiteral("O");
};

TEST_F(Operadores, TwoOperationsNamingOneCounterpartyKeepItUntilTheLastGoes)
{
    MessageRecorder rec;
    clsOperador operador;
    Operacion(2013, "1T", "FR", "12345678901", "E", u"SOCIETE BASQUE"_qs);
    vb::Collection primera = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    EXPECT_TRUE(operador.booMEM_BAS(primera, O));
    // Country, a space and the number: "FR" and "12345678901" give "FR 12345678901".
    EXPECT_EQ(primera.ItemCollection(u"OPERACION"_qs)->ItemText(u"NIF_COMEXT"_qs), u"FR 12345678901"_qs);
    Operacion(2013, "1T", "FR", "12345678901", "S", u"SOCIETE BASQUE"_qs);
    vb::Collection segunda = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    EXPECT_TRUE(operador.booMEM_BAS(segunda, O));
    EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE"_qs});

    BorrarOperacion("E");
    // The row goes first and the entry is asked to go afterwards; in the opposite order the
    // record's own row would still name the counterparty and keep it. Here the "S" row does, so
    // the call answers True and removes nothing.
    EXPECT_TRUE(operador.booELIMINAR(primera, O));
    EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE"_qs});
    BorrarOperacion("S");
    EXPECT_TRUE(operador.booELIMINAR(segunda, O));
    EXPECT_EQ(Entradas(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

// Whatever names the counterparty, in any declaration of the declarant, keeps its entry.
TEST_F(Operadores, ACounterpartyStillNamedElsewhereStays)
{
    // The label for the trace and the row that names the counterparty. In the third case the
    // declared side is DE 123456789, so only the rectified columns can keep the FR entry.
    const struct {
        const char* caso;
        const char* insercion;
    } casos[] = {
        {"an operation of another exercise",
         "INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], [NIF_COM], "
         "[CLAVE], [NOMBRE]) VALUES ('B48000002', 2012, '4T', 1, 'FR', '12345678901', 'A', 'SOCIETE BASQUE')"},
        {"the declared side of a rectification of another exercise",
         "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
         "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D]) VALUES ('B48000002', 2012, '4T', 1, 'FR', "
         "'12345678901', 'E', 2011, '4T', 'SOCIETE BASQUE')"},
        {"the rectified side of a rectification of another exercise",
         "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
         "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [COD_PAIS_R], [NIF_COM_R], [CLAVE_R], "
         "[NOMBRE_R]) VALUES ('B48000002', 2012, '4T', 1, 'DE', '123456789', 'E', 2011, '4T', 'X', 'FR', "
         "'12345678901', 'E', 'SOCIETE BASQUE')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MessageRecorder rec;
        clsOperador operador;
        Ejecutar(QString::fromUtf8(c.insercion));
        vb::Collection datos = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
        // No operation of 2013 is stored in this test, so the row of the case is the only thing
        // that can hold the entry at the next call.
        EXPECT_TRUE(operador.booMEM_BAS(datos, O));
        EXPECT_TRUE(operador.booELIMINAR(datos, O));
        EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE"_qs});
        // Both tables are emptied whichever one the case used. The same removal then succeeds, and
        // the next case starts with no entries.
        Ejecutar(u"DELETE FROM [OPERACIONES]"_qs);
        Ejecutar(u"DELETE FROM [RECTIFICACIONES]"_qs);
        EXPECT_TRUE(operador.booELIMINAR(datos, O));
        EXPECT_EQ(Entradas(), QStringList());
        EXPECT_EQ(rec.Count(), 0);
    }
}

TEST_F(Operadores, ANameWithAnApostropheIsStoredFoundAndRemoved)
{
    MessageRecorder rec;
    clsOperador operador;
    const QString nombre = u"O'NEILL & SONS LTD"_qs;
    Operacion(2013, "1T", "IE", "1234567T", "E", nombre);
    vb::Collection datos = DatosOperacion("IE", "1234567T", nombre);
    EXPECT_TRUE(operador.booMEM_BAS(datos, O));
    // Stored a second time, the entry is found: no duplicate is attempted.
    EXPECT_TRUE(operador.booMEM_BAS(datos, O));
    EXPECT_EQ(Entradas(), QStringList{u"IE|1234567T|O'NEILL & SONS LTD"_qs});
    // The operation is still stored, so the name has to be matched against its row, apostrophe
    // included, for the entry to stay.
    EXPECT_TRUE(operador.booELIMINAR(datos, O));
    EXPECT_EQ(Entradas(), QStringList{u"IE|1234567T|O'NEILL & SONS LTD"_qs});
    BorrarOperacion("E");
    EXPECT_TRUE(operador.booELIMINAR(datos, O));
    EXPECT_EQ(Entradas(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Operadores, AnUnknownKindReadsNothingAndFails)
{
    MessageRecorder rec;
    clsOperador operador;
    vb::Collection datos = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    // A kind of no use, the right letter in lower case, and a null string.
    for (QString tipo : {u"R"_qs, u"o"_qs, QString()}) {
        EXPECT_FALSE(operador.booMEM_BAS(datos, tipo)) << qPrintable(tipo);
        EXPECT_FALSE(operador.booELIMINAR(datos, tipo)) << qPrintable(tipo);
    }
    // Still empty: the refusal comes before the combined key is written. It is told by the
    // returned value alone, with no message.
    EXPECT_EQ(datos.ItemCollection(u"OPERACION"_qs)->ItemText(u"NIF_COMEXT"_qs), QString());
    EXPECT_EQ(Entradas(), QStringList());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Operadores, BothSidesOfARectificationAreCounterpartiesOfTheirOwn)
{
    MessageRecorder rec;
    clsOperador operador;
    QString rd = u"RD"_qs, rr = u"RR"_qs;
    // Declared and rectified sides differ: two entries, each with its combined key in capitals.
    vb::Collection datos = Datos("RECTIFICACION", {{"COD_PAIS_D", u"pt"_qs},
                                                   {"NIF_COM_D", u"501234567"_qs},
                                                   {"NOM_D", u"LISBOA LDA"_qs},
                                                   {"COD_PAIS_R", u"PT"_qs},
                                                   {"NIF_COM_R", u"502345678"_qs},
                                                   {"NOM_R", u"PORTO SA"_qs}});
    // "RD" takes the properties ending in _D and "RR" those ending in _R, so one record needs a
    // call for each side.
    EXPECT_TRUE(operador.booMEM_BAS(datos, rd));
    EXPECT_TRUE(operador.booMEM_BAS(datos, rr));
    const vb::CollectionPtr r = datos.ItemCollection(u"RECTIFICACION"_qs);
    EXPECT_EQ(r->ItemText(u"NIF_COMEXT_D"_qs), u"PT 501234567"_qs);
    EXPECT_EQ(r->ItemText(u"NIF_COMEXT_R"_qs), u"PT 502345678"_qs);
    // The entry keeps the country as given, "pt", although its combined key has "PT". This order
    // expects the sort to ignore case: the countries tie and 501234567 comes before 502345678.
    EXPECT_EQ(Entradas(), (QStringList{u"pt|501234567|LISBOA LDA"_qs, u"PT|502345678|PORTO SA"_qs}));
    // Removing the declared side leaves the rectified one.
    EXPECT_TRUE(operador.booELIMINAR(datos, rd));
    EXPECT_EQ(Entradas(), QStringList{u"PT|502345678|PORTO SA"_qs});
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Operadores, ARectificationWithTheSameCounterpartyOnBothSidesLeavesOneEntry)
{
    MessageRecorder rec;
    clsOperador operador;
    QString rd = u"RD"_qs, rr = u"RR"_qs;
    vb::Collection datos = Datos("RECTIFICACION", {{"COD_PAIS_D", u"PT"_qs},
                                                   {"NIF_COM_D", u"501234567"_qs},
                                                   {"NOM_D", u"LISBOA LDA"_qs},
                                                   {"COD_PAIS_R", u"PT"_qs},
                                                   {"NIF_COM_R", u"501234567"_qs},
                                                   {"NOM_R", u"LISBOA LDA"_qs}});
    EXPECT_TRUE(operador.booMEM_BAS(datos, rd));
    // The entry made for the declared side is found, so no second one is added.
    EXPECT_TRUE(operador.booMEM_BAS(datos, rr));
    EXPECT_EQ(Entradas(), QStringList{u"PT|501234567|LISBOA LDA"_qs});
    EXPECT_TRUE(operador.booELIMINAR(datos, rd));
    EXPECT_EQ(Entradas(), QStringList());
    // The previous call already took the shared entry; removing one that is not there still
    // answers True.
    EXPECT_TRUE(operador.booELIMINAR(datos, rr));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Operadores, ARenamedCounterpartyLeavesOnlyItsNewEntry)
{
    MessageRecorder rec;
    clsOperador operador;
    vb::Collection antigua = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE"_qs);
    EXPECT_TRUE(operador.booMEM_BAS(antigua, O));
    Operacion(2013, "1T", "FR", "12345678901", "E", u"SOCIETE BASQUE SARL"_qs);
    vb::Collection nueva = DatosOperacion("FR", "12345678901", u"SOCIETE BASQUE SARL"_qs);
    // The stored row has the same country and number but the new name. The old entry goes all the
    // same, so the name counts in deciding whether a counterparty is still in use.
    EXPECT_TRUE(operador.booELIMINAR(antigua, O));
    EXPECT_TRUE(operador.booMEM_BAS(nueva, O));
    EXPECT_EQ(Entradas(), QStringList{u"FR|12345678901|SOCIETE BASQUE SARL"_qs});
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace

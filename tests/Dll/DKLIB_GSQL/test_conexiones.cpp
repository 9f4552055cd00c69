// Loading the named connections and the literal each column writes of its property's value.
#include "ConnectionFixture.h"
#include "support/MessageRecorder.h"

using namespace gsql_pruebas;
using DKLIB_GSQL::clsGestorConexSQL;
using testing_support::MessageRecorder;

namespace {

class Conexiones : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(obj.Cargado()); }

    QStringList DiseñoDe(clsGestorConexSQL& g)
    {
        vb::Collection lista;
        g.DiseñoBaseDatos(lista);
        return Diseño(lista);
    }

    const Objetos& obj = ObjetosDePrueba();
};

TEST_F(Conexiones, AsksTheStorageForTheMappingTableInOrder)
{
    AlmacenFalso almacen({});
    clsGestorConexSQL g;
    EXPECT_TRUE(g.booCargarConexiones(almacen));
    EXPECT_EQ(almacen.campos, (QStringList{"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"}));
    EXPECT_EQ(almacen.tablas, QStringList{"INTERFACES_BAS"});
    EXPECT_EQ(almacen.opciones, 0);
    EXPECT_EQ(almacen.orden, (QStringList{"CONEXION", "TABLA", "CAMPO"}));
    EXPECT_TRUE(DiseñoDe(g).isEmpty());
}

TEST_F(Conexiones, GroupsRowsByConnectionAndTableTrimmedAndInCapitals)
{
    AlmacenFalso almacen({
        {"per ", "t_a", "k", "s", "v", "s", "txt"},
        {"PER", " T_A", "x", "N", "V", "L", "NUM"},
        {"Per", "t_b", "k2", "S", "V", "F", "fec"},
        {"OTRA", "T_A", "K", "S", "V", "S", "TXT"},
    });
    clsGestorConexSQL g;
    MessageRecorder rec;
    ASSERT_TRUE(g.booCargarConexiones(almacen));
    // One connection PER with two tables, then OTRA mapping T_A again: listed once per connection.
    EXPECT_EQ(DiseñoDe(g), (QStringList{"[T_A]: [K], [X]", "[T_B]: [K2]", "[T_A]: [K]"}));
    vb::Collection sql;
    vb::Collection datos = Datos({{"V", obj.Nueva("V")}});
    Poner(datos.ItemCollection("V"), "S", "a");
    EXPECT_TRUE(g.booGenerarSELECT("per", datos, obj.gestor, sql));
    EXPECT_EQ(Textos(sql),
              (QStringList{"SELECT [K], [X] FROM [T_A] WHERE [K]='a'", "SELECT [K2] FROM [T_B] WHERE [K2]=NULL"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Conexiones, ASecondLoadReplacesTheFirst)
{
    clsGestorConexSQL g;
    AlmacenFalso primera({{"A", "T1", "K", "S", "V", "S", "TXT"}});
    AlmacenFalso segunda({{"B", "T2", "K", "S", "V", "S", "TXT"}});
    ASSERT_TRUE(g.booCargarConexiones(primera));
    ASSERT_TRUE(g.booCargarConexiones(segunda));
    EXPECT_EQ(DiseñoDe(g), QStringList{"[T2]: [K]"});
    // A storage interface that fails loads nothing (it has shown its own box) and drops what was loaded.
    AlmacenFalso falla({{"C", "T3", "K", "S", "V", "S", "TXT"}}, false);
    MessageRecorder rec;
    EXPECT_FALSE(g.booCargarConexiones(falla));
    EXPECT_TRUE(DiseñoDe(g).isEmpty());
    EXPECT_EQ(rec.Count(), 0);
}

struct CargaFallida {
    const char* caso;
    QList<FilaConexion> filas;
    const char* texto;
    const char* titulo;
    QStringList quedan; // design list of what stays loaded
};

class CargasFallidas : public Conexiones, public ::testing::WithParamInterface<CargaFallida> {};

TEST_P(CargasFallidas, StopAtTheFirstConnectionThatFails)
{
    const CargaFallida& c = GetParam();
    AlmacenFalso almacen(c.filas);
    clsGestorConexSQL g;
    MessageRecorder rec;
    rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QString::fromUtf8(c.titulo));
    EXPECT_FALSE(g.booCargarConexiones(almacen));
    rec.VerifyAllShown();
    // A failed load is told as an error or a refusal, never as information.
    EXPECT_NE(rec.Last().style & 0x70, vb::vbInformation);
    EXPECT_EQ(DiseñoDe(g), c.quedan);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CargasFallidas,
    ::testing::Values(CargaFallida{"tipo desconocido",
                                   {{"A", "T1", "K", "S", "V", "S", "TXT"},
                                    {"B", "T2", "K", "S", "V", "S", "TXT"},
                                    {"B", "T2", "X", "N", "V", "F", "dat"},
                                    {"C", "T3", "K", "S", "V", "S", "TXT"}},
                                   "Tipo de campo de conexión incorrecto: B,T2,X de tipo 'DAT'",
                                   "Carga de Campo",
                                   {"[T1]: [K]"}},
                      CargaFallida{"columna repetida",
                                   {{"A", "T1", "K", "S", "V", "S", "TXT"}, {"A", "T1", " k", "N", "V", "L", "NUM"}},
                                   "Esta clave ya está asociada a un elemento de esta colección",
                                   "Cargar Tabla",
                                   {}},
                      CargaFallida{"fila corta",
                                   {{"A", "T1", "K", "S", "V", "S", "TXT"}, {"B", "T2", "K", "S", "V"}},
                                   "El subíndice está fuera del intervalo",
                                   "Cargar Propiedades",
                                   {"[T1]: [K]"}}),
    [](const auto& param_info) {
        QString n = QString::fromUtf8(param_info.param.caso);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });

// ---- literals ------------------------------------------------------------------------------------

struct Literal {
    const char* propiedad; // of object V
    QVariant valor;
    const char* tipoBas;
    const char* literal;
};

class Literales : public Conexiones, public ::testing::WithParamInterface<Literal> {};

// The literal shows in the INSERT of a one-column connection.
TEST_P(Literales, OfTheValueByColumnType)
{
    const Literal& c = GetParam();
    AlmacenFalso almacen({{"L", "T", "C", "N", "V", QString::fromUtf8(c.propiedad), QString::fromUtf8(c.tipoBas)}});
    clsGestorConexSQL g;
    ASSERT_TRUE(g.booCargarConexiones(almacen));
    vb::Collection datos = Datos({{"V", obj.Nueva("V")}});
    Poner(datos.ItemCollection("V"), QString::fromUtf8(c.propiedad), c.valor);
    vb::Collection sql;
    MessageRecorder rec;
    ASSERT_TRUE(g.booGenerarINSERT("L", datos, obj.gestor, sql));
    EXPECT_EQ(Textos(sql),
              QStringList{QStringLiteral("INSERT INTO [T] ([C]) VALUES (%1)").arg(QString::fromUtf8(c.literal))});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Literales,
    ::testing::Values(
        Literal{"S", QString("O'NEIL"), "TXT", "'O''NEIL'"}, Literal{"S", QString("  ''x  "), "TXT", "'''''x'"},
        Literal{"S", QString(""), "TXT", "NULL"}, Literal{"S", QString("   "), "TXT", "NULL"},
        Literal{"S", QString("ABCDEFGHIJKL"), "TXT", "'ABCDEFGHIJ'"}, Literal{"L", qint32(0), "NUM", "NULL"},
        Literal{"L", qint32(0), "TXT", "NULL"}, Literal{"L", qint32(0), "FEC", "NULL"},
        Literal{"C", Importe("0"), "NUM", "NULL"}, Literal{"C", Importe("0"), "TXT", "NULL"},
        Literal{"L", qint32(-15), "NUM", "-15"}, Literal{"C", Importe("1234.5"), "NUM", "1234.50"},
        Literal{"C", Importe("-0.005"), "NUM", "-0.01"}, Literal{"F", QString("05-03-2012"), "FEC", "'2012-03-05'"},
        Literal{"F", QString("31-02-2012"), "FEC", "NULL"}, Literal{"F", QString("mañana"), "FEC", "NULL"},
        Literal{"B", true, "TXT", "'S'"}, Literal{"B", false, "TXT", "'N'"}, Literal{"B", true, "NUM", "NULL"},
        Literal{"S", QString("0012"), "NUM", "0012"}, Literal{"S", QString("-1.5"), "NUM", "-1.5"},
        Literal{"S", QString("12 A"), "NUM", "NULL"}, Literal{"S", QString("1.2.3"), "NUM", "NULL"},
        Literal{"S", QString("1 OR 1=1"), "NUM", "NULL"}));

// A value missing from the instances gives NULL after the boxes that say so; the box without a title
// of its own carries the build's name. A statement that would write that NULL over the column (an
// INSERT or an UPDATE) fails after those boxes, at the first missing value, and gives no statement.
TEST_F(Conexiones, AMissingValueFailsTheStatementAfterItsBoxes)
{
    for (const vb::Componente& componente :
         {clsGestorConexSQL::ComponenteDKLIB(), clsGestorConexSQL::ComponenteDKDOC()}) {
        AlmacenFalso almacen({{"K", "T", "C", "S", "V", "S", "TXT"},
                              {"K", "T", "D", "N", "V", "B", "TXT"},
                              {"L", "T", "C", "N", "V", "S", "TXT"},
                              {"L", "T", "D", "N", "V", "B", "TXT"}});
        clsGestorConexSQL g(componente);
        ASSERT_TRUE(g.booCargarConexiones(almacen));
        vb::CollectionPtr sinB = obj.Nueva("V");
        sinB->Remove("B");
        vb::Collection sql;
        {
            MessageRecorder rec;
            rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("strValorBAS"))
                .Expect("Variable de tipo no tratable '0'", vb::vbOK, componente.Nombre);
            // A SELECT reads the literal of its key alone and writes nothing.
            vb::Collection otros = Datos({{"PERSONA", obj.Nueva("PERSONA")}});
            EXPECT_TRUE(g.booGenerarSELECT("K", otros, obj.gestor, sql));
        }
        EXPECT_EQ(Textos(sql), QStringList{"SELECT [C], [D] FROM [T] WHERE [C]=NULL"});
        sql.Clear();
        vb::Collection otros = Datos({{"PERSONA", obj.Nueva("PERSONA")}});
        vb::Collection datos = Datos({{"V", sinB}});
        Poner(sinB, "S", QString("x"));
        for (auto generador : {&clsGestorConexSQL::booGenerarINSERT, &clsGestorConexSQL::booGenerarUPDATE}) {
            for (const vb::Collection* instancias : {&otros, &datos}) {
                MessageRecorder rec;
                rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("strValorBAS"))
                    .Expect("Variable de tipo no tratable '0'", vb::vbOK, componente.Nombre);
                EXPECT_FALSE((g.*generador)("L", *instancias, obj.gestor, sql));
            }
        }
        EXPECT_EQ(sql.Count(), 0);
    }
}

// ---- bound values --------------------------------------------------------------------------------

// The literal a one-column INSERT writes, read back as the engine reads it: NULL as no value, a
// quoted text as the text, a bare number as a whole number when it fits, otherwise as a real.
QVariant LiteralLeido(const QString& p_strInsert)
{
    const QString prefijo = QStringLiteral("INSERT INTO [T] ([C]) VALUES (");
    EXPECT_TRUE(p_strInsert.startsWith(prefijo) && p_strInsert.endsWith(QLatin1Char(')'))) << qPrintable(p_strInsert);
    const QString literal = p_strInsert.mid(prefijo.size()).chopped(1);
    if (literal == QLatin1String("NULL"))
        return QVariant();
    if (literal.startsWith(QLatin1Char('\'')))
        return literal.mid(1).chopped(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool entero = false;
    const qint64 n = literal.contains(QLatin1Char('.')) ? 0 : literal.toLongLong(&entero);
    return entero ? QVariant(n) : QVariant(literal.toDouble());
}

// Every kind of property value in every kind of column binds the same value of the same type
// whether the object definitions are fixed or not, the one the column's own conversion gives and
// the one its literal stands for: texts with quotes, accents, blanks and beyond their length,
// numbers in texts, zeros and empty texts as no value, amounts rounded to their decimals (also
// beyond the digits a real holds exactly), flags, dates valid and not.
TEST_F(Conexiones, BoundValuesAreTheSameFixedOrNotAndMatchTheLiterals)
{
    const struct {
        const char* propiedad; // of object V: S text(10), L whole, N whole(4), C amount(2), B flag, F text(10)
        QVariant valor;
    } valores[] = {
        {"S", QString("O'NEIL")},
        {"S", QString("  ''x  ")},
        {"S", QString("")},
        {"S", QString("   ")},
        {"S", QString("ABCDEFGHIJKL")},
        {"S", QString("ABCDEFGHI JKL")},
        {"S", QString("  PEÑA ÁÉ\\ ?")},
        {"S", QString("0012")},
        {"S", QString("-1.5")},
        {"S", QString(" -0 ")},
        {"S", QString("12 A")},
        {"S", QString("1.2.3")},
        {"S", QString("9999999999")},
        {"S", QString("99999.9999")},
        {"S", QString("1 OR 1=1")},
        {"F", QString("05-03-2012")},
        {"F", QString("31-02-2012")},
        {"F", QString("2012-03-05")},
        {"F", QString("mañana")},
        {"L", qint32(0)},
        {"L", qint32(-15)},
        {"L", qint32(2147483647)},
        {"N", qint32(123456)},
        {"C", Importe("0")},
        {"C", Importe("1234.5")},
        {"C", Importe("-1234.56")},
        {"C", Importe("-0.005")},
        {"C", Importe("0.004")},
        {"C", Importe("-0.004")},
        {"C", Importe("99999999999.99")},
        {"C", Importe("922337203685477.5807")},
        {"C", Importe("-922337203685477.5808")},
        {"B", true},
        {"B", false},
    };
    MessageRecorder rec;
    for (const char* tipo : {"TXT", "NUM", "FEC"}) {
        for (const auto& c : valores) {
            const QString propiedad = QString::fromUtf8(c.propiedad);
            const QString caso = QStringLiteral("%1 %2 %3").arg(tipo, propiedad, c.valor.toString());
            const FilaConexion fila{"L", "T", "C", "N", "V", propiedad, QString::fromUtf8(tipo)};
            AlmacenFalso almacen({fila});
            clsGestorConexSQL g;
            ASSERT_TRUE(g.booCargarConexiones(almacen));
            vb::Collection datos = Datos({{"V", obj.Nueva("V")}});
            Poner(datos.ItemCollection("V"), propiedad, c.valor);

            // The column's conversion on its own, as a statement that binds asks it.
            DKLIB_GSQL::clsConexionCampo campo(clsGestorConexSQL::ComponenteDKLIB());
            vb::Collection propiedades;
            for (const QString& t : fila.mid(2))
                propiedades.Add(t);
            ASSERT_TRUE(campo.booCargarPropiedades("L", "T", propiedades));
            bool falta = true;
            const QVariant esperado = campo.ValorBAS(datos, obj.gestor, falta, true).varValor;
            EXPECT_FALSE(falta) << qPrintable(caso);

            vb::Collection sql;
            ASSERT_TRUE(g.booGenerarINSERT("L", datos, obj.gestor, sql)) << qPrintable(caso);
            const QVariant literal = LiteralLeido(sql.ItemText(1));
            EXPECT_EQ(literal.typeId(), esperado.typeId()) << qPrintable(caso);
            EXPECT_EQ(literal, esperado) << qPrintable(caso);

            for (int fijado = 0; fijado < 2; ++fijado) {
                if (fijado)
                    g.FijarObjetos(obj.gestor);
                // Twice: the second time with what the first one kept.
                for (int vez = 0; vez < 2; ++vez) {
                    QList<DKLIB_GSQL::SentenciaSQL> sentencias;
                    ASSERT_TRUE(g.booGenerarINSERTEnlazada("L", datos, obj.gestor, sentencias)) << qPrintable(caso);
                    ASSERT_EQ(sentencias.size(), 1);
                    EXPECT_EQ(sentencias[0].strSQL, "INSERT INTO [T] ([C]) VALUES (?)");
                    ASSERT_EQ(sentencias[0].valores.size(), 1);
                    const QVariant& enlazado = sentencias[0].valores[0];
                    EXPECT_EQ(enlazado.typeId(), esperado.typeId()) << qPrintable(caso) << " " << fijado;
                    EXPECT_EQ(enlazado, esperado) << qPrintable(caso) << " " << fijado;
                }
                g.SoltarObjetos();
            }
        }
    }
}

// A value missing from the instances, or the instance itself, shows the same boxes and fails the
// INSERT and UPDATE whether the definitions are fixed or not; a DELETE needs its key alone.
TEST_F(Conexiones, BoundStatementsWithAMissingValueFailAsBeforeFixedOrNot)
{
    AlmacenFalso almacen({{"L", "T", "C", "S", "V", "S", "TXT"}, {"L", "T", "D", "N", "V", "B", "TXT"}});
    clsGestorConexSQL g;
    ASSERT_TRUE(g.booCargarConexiones(almacen));
    vb::CollectionPtr sinB = obj.Nueva("V");
    sinB->Remove("B");
    Poner(sinB, "S", QString("x"));
    const vb::Collection datos = Datos({{"V", sinB}});
    const vb::Collection otros = Datos({{"PERSONA", obj.Nueva("PERSONA")}});
    for (int fijado = 0; fijado < 2; ++fijado) {
        if (fijado)
            g.FijarObjetos(obj.gestor);
        for (auto generador : {&clsGestorConexSQL::booGenerarINSERTEnlazada, &clsGestorConexSQL::booGenerarUPDATEEnlazada,
                               &clsGestorConexSQL::booGenerarDELETEEnlazada}) {
            const bool borrar = generador == &clsGestorConexSQL::booGenerarDELETEEnlazada;
            for (const vb::Collection* instancias : {&datos, &otros}) {
                const bool sinInstancia = instancias == &otros;
                MessageRecorder rec;
                // Without the instance the key has no value either: twice the boxes, and a DELETE
                // is refused for its key.
                for (int i = 0; i < (sinInstancia && borrar ? 2 : 1); ++i)
                    rec.Expect("Llamada a procedimiento o argumento no válidos", vb::vbOK, QString("strValorBAS"))
                        .Expect("Variable de tipo no tratable '0'", vb::vbOK, QString("DKLIB_GSQL"));
                if (sinInstancia && borrar)
                    rec.Expect("el campo clave [C] de la tabla [T] (conexión L) no tiene valor", vb::vbOK,
                               QString("Generar Delete"));
                QList<DKLIB_GSQL::SentenciaSQL> sentencias;
                EXPECT_EQ((g.*generador)("L", *instancias, obj.gestor, sentencias), borrar && !sinInstancia)
                    << fijado << " " << sinInstancia;
                if (borrar && !sinInstancia) {
                    ASSERT_EQ(sentencias.size(), 1);
                    EXPECT_EQ(sentencias[0].valores, QVariantList{QString("x")});
                } else {
                    EXPECT_TRUE(sentencias.isEmpty());
                }
            }
        }
        g.SoltarObjetos();
    }
}

} // namespace

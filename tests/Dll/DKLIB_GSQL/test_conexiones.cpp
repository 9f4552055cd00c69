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
    EXPECT_EQ(rec.Last().style, vb::vbInformation);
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

} // namespace

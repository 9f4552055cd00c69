// The reference data of the declaration model as the main program uses it: the design check of a
// user database made from the template, the twelve code lists, the six objects, records saved through
// their named connections, and the relations that carry a declarant's deletion and a declaration's
// new key to the rows that hang from them.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using DKDOC_GOBJ::clsgestorObjetos;
using DKLIB_GBD::clsInterfazAlmacDAO36;
using DKLIB_GSQL::clsGestorConexSQL;

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

// Amounts are made from text so that no binary fraction comes in between. A text that does not
// convert fails the test, but the function still returns its value.
vb::Currency Importe(const char* texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(QString::fromUtf8(texto), c)) << texto;
    return c;
}

// The managers of start-up on the reference database and a fresh user database made from the template.
class ModeloDeclaracion : public ::testing::Test {
protected:
    // The reference database is connected first because the object catalogue and the named
    // connections are both loaded from it. A failed ASSERT here keeps the test body from running
    // on managers that are half loaded.
    void SetUp() override
    {
        ASSERT_TRUE(lectura.booConectar(Referencia(), false, true, 2013));
        ASSERT_TRUE(objetos.booCargarGestorObjetos(lectura.Dtb, QStringLiteral("OBJETOS")));
        ASSERT_TRUE(conexiones.booCargarConexiones(lectura));
        ASSERT_TRUE(escritura.booConectar(testing_support::FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB")),
                                          false, false, 2013));
    }

    // A new instance of a catalogue object, filled by booCrearObjeto with the object's properties.
    // An unknown object is reported as a failure, yet the collection is still returned, so the
    // caller never gets a null pointer.
    vb::CollectionPtr Nueva(const char* objeto)
    {
        vb::CollectionPtr c = vb::Collection::New();
        EXPECT_TRUE(objetos.booCrearObjeto(QString::fromUtf8(objeto), *c)) << objeto;
        return c;
    }

    static void Poner(const vb::CollectionPtr& instancia, const char* propiedad, const QVariant& valor)
    {
        instancia->SetItem(QString::fromUtf8(propiedad), valor);
    }

    // The statements of a connection over the data collection, each run on the user database; the
    // number of statements is returned through `numero`.
    bool Ejecutar(bool (clsGestorConexSQL::*generar)(const QString&, const vb::Collection&, const clsgestorObjetos&,
                                                     vb::Collection&),
                  const char* conexion, const vb::Collection& datos, int& numero)
    {
        vb::Collection sql;
        // `generar` is a pointer to a member of the connection manager, so any generator with this
        // signature can be run the same way. When the generation fails, `numero` keeps the
        // caller's value.
        if (!(conexiones.*generar)(QString::fromUtf8(conexion), datos, objetos, sql))
            return false;
        // Set before the statements run, so the caller has the count even when one of them is
        // refused; the statements after a refused one are not run.
        numero = sql.Count();
        for (const QVariant& s : sql)
            if (!escritura.booEjecutarSQL(s.toString(), false, false))
                return false;
        return true;
    }

    int Contar(const QString& sql)
    {
        // Reads the first column of the first row without looking for the end, so the query must
        // always give a row, as COUNT and MAX do. A null result reads as 0.
        auto rs = escritura.Dtb->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly);
        return rs->Value(0).toInt();
    }

    // Members are destroyed in reverse order, so the recorder, declared first, is still there
    // while the connections and managers are torn down.
    testing_support::MessageRecorder rec;
    // Declared before the connections so that it outlives them: `escritura` holds open a database
    // made for this folder.
    testing_support::ScratchDir dir;
    clsInterfazAlmacDAO36 lectura;
    clsInterfazAlmacDAO36 escritura;
    clsgestorObjetos objetos{clsgestorObjetos::ComponenteDKLIB()};
    clsGestorConexSQL conexiones;
};

// Compares the whole set of table names, so a table too many fails just like a missing one, then
// checks the columns through the design the connections describe.
TEST_F(ModeloDeclaracion, LaPlantillaTieneLasTablasDelConversorYCadaColumnaQueSeMapea)
{
    QSet<QString> tablas;
    // System tables are left out by their flag and also by their MSys prefix, since they are not
    // part of the design.
    for (const dao::TableDef& t : escritura.Dtb->TableDefs())
        if (!t.System && !t.Name.startsWith(QLatin1String("MSys")))
            tablas.insert(t.Name);
    EXPECT_EQ(tablas, (QSet<QString>{"PERSONAS",         "PRESENTADORES",   "DECLARANTES",        "DECLARACIONES",
                                     "OPERACIONES",      "RECTIFICACIONES", "MARCAS_IMPORTACION", "DA_PERSONAS",
                                     "DA_RECTIFICACION", "DA_RECURSO",      "DA_REQUERIMIENTO",   "DA_LISTA_PERIODOS",
                                     "T_DESTINOS",       "T_VERSION",       "EJERCICIOS",         "MUNICIPIOS",
                                     "PAISES",           "PERIODOS",        "PRESENTACIONES",     "TIPOS_DECLARACION",
                                     "ABECEDARIO",       "OPERADORES"}));
    // An empty T_VERSION would give a null maximum, read as 0, so this also fails when the version
    // row is missing.
    EXPECT_EQ(Contar(QStringLiteral("SELECT MAX([NUMERO]) FROM [T_VERSION]")), 4);

    // The design is collected from the named connections, not written here, so a column newly
    // mapped by a connection is checked against the template too. The minimum count keeps an empty
    // design from passing without having checked anything.
    vb::Collection diseño;
    conexiones.DiseñoBaseDatos(diseño);
    EXPECT_GE(diseño.Count(), 7); // PERSONAS, DECLARANTES, PRESENTADORES, DECLARACIONES, OPERACIONES, ...
    EXPECT_TRUE(escritura.booValidarDiseñoBaseDatos(diseño));
}

// Loads the lists with their source columns and flags, checks the number of entries of each, then
// samples entries whose key or text depends on those arguments.
TEST_F(ModeloDeclaracion, LasDoceListasSeCarganComoLasCargaElArranque)
{
    // One call of booAgregarLista and the entries it must give. `cas` and `eus` name the columns
    // that end up as DES_CAS and DES_EUS, whatever they are called in the table. `porOrden`
    // decides the key of an entry: "K_" plus the order column when true, "K_" plus the code column
    // when false.
    struct Lista {
        const char *nombre, *codigo;
        bool numerico;
        const char *cas, *eus, *orden, *tabla;
        bool porOrden;
        int entradas;
    };
    // LISTA_PERIODOS serves three lists. PERIODOS is keyed by order, so "K_1" holds the code 0A;
    // PERIODOS_MESFIN is keyed by code and takes its two texts from MESINI and MESFIN.
    const Lista listas[] = {
        {"SIGLAS", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_SIGLAS", false, 16},
        {"PROVINCIAS", "CODIGO", true, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_PROVINCIAS", false, 52},
        {"MESES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_MESES", false, 12},
        {"PAISES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_PAISES", false, 27},
        {"ERRORES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_ERRORES", false, 70},
        {"PERIODOS", "VALOR", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS", true, 17},
        {"PERIODOS_ORDEN", "ORDEN", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS", false, 17},
        {"PERIODOS_MESFIN", "VALOR", false, "MESINI", "MESFIN", "VALOR", "LISTA_PERIODOS", false, 17},
        {"PERIODOS_NOMENSUAL", "VALOR", false, "TXT_CAS", "TXT_EUS", "ORDEN", "LISTA_PERIODOS_NOMENSUAL", true, 5},
        {"CLAVES", "CODIGO", false, "TXT_CAS", "TXT_EUS", "CODIGO", "LISTA_CLAVES", false, 7},
        {"MUNICIPIOS", "CODIGO_MUNICIPIO", true, "TXT_CAS", "TXT_EUS", "CONTADOR", "LISTA_MUNICIPIOS", true, 112},
        {"TIPO_DEC", "TIPO", false, "DESC_C", "DESC_E", "TIPO", "LISTA_TIPO_DEC", false, 2},
    };
    vb::Collection colListas;
    // The lists gather in one collection under their names. ASSERT stops at the first that does
    // not load, because the lookups further down need them.
    for (const Lista& l : listas) {
        ASSERT_TRUE(lectura.booAgregarLista(l.nombre, l.codigo, l.numerico, l.cas, l.eus, l.orden, l.tabla, colListas,
                                            l.porOrden))
            << l.nombre;
        EXPECT_EQ(colListas.ItemCollection(QString::fromUtf8(l.nombre))->Count(), l.entradas) << l.nombre;
    }
    // Goes from the list to the entry and from the entry to one of its fields. Keys carry the "K_"
    // prefix, so the code 48 is looked up as "K_48".
    auto entrada = [&](const char* lista, const char* clave, const char* campo) {
        return colListas.ItemCollection(QString::fromUtf8(lista))
            ->ItemCollection(QString::fromUtf8(clave))
            ->ItemText(QString::fromUtf8(campo));
    };
    // The province rules walk "K_1" to "K_52"; the home province's municipalities are keyed by counter.
    EXPECT_EQ(entrada("PROVINCIAS", "K_1", "CODIGO"), "1");
    EXPECT_EQ(entrada("PROVINCIAS", "K_48", "DES_EUS"), "BIZKAIA");
    EXPECT_EQ(entrada("MUNICIPIOS", "K_20", "DES_CAS"), "BILBAO");
    // Periods in their order, their last month, and the states as their VAT numbers write them.
    EXPECT_EQ(entrada("PERIODOS", "K_1", "CODIGO"), "0A");
    // The last of the 17 periods is month 12, while in the list without months the fifth and last
    // is 4T.
    EXPECT_EQ(entrada("PERIODOS", "K_17", "CODIGO"), "12");
    // DES_EUS holds no Basque text in this list but the last month of the period: the second
    // quarter ends in month 6.
    EXPECT_EQ(entrada("PERIODOS_MESFIN", "K_2T", "DES_EUS"), "6");
    EXPECT_EQ(entrada("PERIODOS_NOMENSUAL", "K_5", "CODIGO"), "4T");
    // Greece goes by EL, the prefix of its VAT numbers, and not by its ISO code GR.
    EXPECT_EQ(entrada("PAISES", "K_EL", "DES_CAS"), "GRECIA");
    EXPECT_EQ(entrada("PAISES", "K_HR", "DES_EUS"), "KROAZIA");
    // Spain is the declarant's own state and must not be offered among the others.
    EXPECT_FALSE(colListas.ItemCollection(QStringLiteral("PAISES"))->Contains(QStringLiteral("K_ES")));
    // The table calls this column DESC_C; the loaded entry still answers to DES_CAS.
    EXPECT_EQ(entrada("TIPO_DEC", "K_S", "DES_CAS"), "SUSTITUTIVA");
}

// A new instance must already carry values of the right type before anything is set: integers for
// years and codes, Currency for amounts.
TEST_F(ModeloDeclaracion, LosSeisObjetosSeCreanConSusTipos)
{
    // Nueva reports an object that cannot be created; the count also catches one created without
    // properties.
    for (const char* o : {"PRESENTADOR", "DECLARANTE", "REPRESENTANTE", "DECLARACION", "OPERACION", "RECTIFICACION"})
        EXPECT_GT(Nueva(o)->Count(), 0) << o;
    // The TIPO of a new instance is the name of its own object.
    EXPECT_EQ(Nueva("PRESENTADOR")->ItemText(QStringLiteral("TIPO")), "PRESENTADOR");
    EXPECT_EQ(Nueva("PRESENTADOR")->Item(QStringLiteral("COD_PRO")).typeId(), QMetaType::Int);
    EXPECT_EQ(Nueva("DECLARACION")->Item(QStringLiteral("EJERCICIO")).typeId(), QMetaType::Int);
    EXPECT_EQ(Nueva("DECLARACION")->Item(QStringLiteral("TOT_BASE_OPER")).typeId(), qMetaTypeId<vb::Currency>());
    EXPECT_EQ(Nueva("RECTIFICACION")->Item(QStringLiteral("BASE_IMP_R")).typeId(), qMetaTypeId<vb::Currency>());
    EXPECT_EQ(Nueva("RECTIFICACION")->Item(QStringLiteral("T_RECTIFICACION")).typeId(), QMetaType::Int);
    // A base of the record design has 13 digits: the amount rule's limit is 99,999,999,999.99.
    EXPECT_EQ(objetos.lngNumero(QStringLiteral("OPERACION"), QStringLiteral("BASE_IMP")), 13);
    EXPECT_EQ(objetos.strTipoDato(QStringLiteral("OPERACION"), QStringLiteral("BASE_IMP")), "IMPORTE");
}

// A declarant, its declaration, an operation and a rectification written through the connections the
// record classes use, then read back; a second declaration with the same key is a duplicate (3022).
TEST_F(ModeloDeclaracion, UnaDeclaracionSeGuardaYSeLeePorSusConexiones)
{
    vb::CollectionPtr declarante = Nueva("DECLARANTE");
    Poner(declarante, "NIF", QStringLiteral("A48000001"));
    // The apostrophe is there on purpose: the generated statement must escape it, or it would end
    // the SQL text literal too early.
    Poner(declarante, "NOM", QStringLiteral("TALLERES D'ARRIGORRIAGA SA"));
    Poner(declarante, "TIPO_CON", QStringLiteral("P"));
    vb::CollectionPtr declaracion = Nueva("DECLARACION");
    // A qint32 gives the variant the Int type that a new DECLARACION has for this property.
    Poner(declaracion, "EJERCICIO", qint32(2013));
    Poner(declaracion, "COD_PERIODO", QStringLiteral("1T"));
    Poner(declaracion, "SECUENCIA", qint32(1));
    vb::CollectionPtr operacion = Nueva("OPERACION");
    Poner(operacion, "COD_PAIS", QStringLiteral("FR"));
    Poner(operacion, "NIF_COM", QStringLiteral("12345678901"));
    Poner(operacion, "NOM", QStringLiteral("SOCIETE BASQUE"));
    Poner(operacion, "CLAVE", QStringLiteral("E"));
    // A negative amount with decimals, so that sign and cents are both checked when the operation
    // is read back.
    Poner(operacion, "BASE_IMP", QVariant::fromValue(Importe("-1234.56")));
    vb::CollectionPtr rectificacion = Nueva("RECTIFICACION");
    Poner(rectificacion, "EJERCICIO_D", qint32(2012));
    Poner(rectificacion, "COD_PERIODO_D", QStringLiteral("4T"));
    Poner(rectificacion, "COD_PAIS_D", QStringLiteral("PT"));
    Poner(rectificacion, "NIF_COM_D", QStringLiteral("501234567"));
    Poner(rectificacion, "CLAVE_D", QStringLiteral("A"));
    // The two bases differ so that the count over BASE_RECT = 80.25 further down proves that
    // BASE_IMP_R, and not BASE_IMP_D, reaches that column.
    Poner(rectificacion, "BASE_IMP_D", QVariant::fromValue(Importe("100")));
    Poner(rectificacion, "BASE_IMP_R", QVariant::fromValue(Importe("80.25")));
    // The instances are stored under the names of their objects, which is how the connections tell
    // whose property to take: NOM, for one, exists in both DECLARANTE and OPERACION.
    vb::Collection datos;
    datos.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
    datos.Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
    datos.Add(vb::ToVariant(operacion), QStringLiteral("OPERACION"));
    datos.Add(vb::ToVariant(rectificacion), QStringLiteral("RECTIFICACION"));

    // The order matters because the relations refuse a row without its parent: the person goes
    // before the declarant, the declarant before the declaration, and the declaration before its
    // operation and rectification.
    for (const char* c : {"DEC_DATOS_PERSONA", "DEC_DATOS_DECLARANTE", "DECLARACION", "OPERACION", "RECTIFICACION",
                          "OPERADOR_OPERACION", "OPERADOR_RECTIFICACION_D"}) {
        // Starts at 0 for each connection, so a failed generation cannot pass with the count of
        // the one before.
        int numero = 0;
        EXPECT_TRUE(Ejecutar(&clsGestorConexSQL::booGenerarINSERT, c, datos, numero)) << c;
        EXPECT_EQ(numero, 1) << c;
    }

    // The operation read back by its key into fresh instances.
    vb::CollectionPtr leida = Nueva("OPERACION");
    // Only the key is copied. NOM and BASE_IMP are not set here, so finding them filled at the end
    // shows that they came from the database.
    for (const char* p : {"COD_PAIS", "NIF_COM", "CLAVE"})
        Poner(leida, p, operacion->Item(QString::fromUtf8(p)));
    // The key of an operation includes that of its declaration, so the declarant and the
    // declaration go along with it.
    vb::Collection clave;
    clave.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
    clave.Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
    clave.Add(vb::ToVariant(leida), QStringLiteral("OPERACION"));
    vb::Collection sql, filas;
    ASSERT_TRUE(conexiones.booGenerarSELECT(QStringLiteral("OPERACION"), clave, objetos, sql));
    // Collections count from 1, as in Visual Basic: item 1 is the first statement here and the
    // first row below.
    ASSERT_TRUE(escritura.booRecuperarDatosSQL(sql.ItemText(1), filas));
    ASSERT_EQ(filas.Count(), 1);
    // Carries the columns of the row over to the properties of the instances in `clave`. `leida`
    // points to the instance stored there, so the values can be read through it.
    ASSERT_TRUE(conexiones.booBAS_MEM(QStringLiteral("OPERACION"), *filas.ItemCollection(1), clave, objetos));
    EXPECT_EQ(leida->ItemText(QStringLiteral("NOM")), "SOCIETE BASQUE");
    EXPECT_EQ(leida->Item(QStringLiteral("BASE_IMP")).value<vb::Currency>(), Importe("-1234.56"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [RECTIFICACIONES] WHERE [BASE_RECT] = 80.25")), 1);

    int numero = 0;
    // The same declaration again: its key is taken, so the statement must fail. The reason is
    // asked for right away, before another statement runs on this connection.
    EXPECT_FALSE(Ejecutar(&clsGestorConexSQL::booGenerarINSERT, "DECLARACION", datos, numero));
    EXPECT_TRUE(escritura.booClaveDuplicada());
}

// Inserts one declaration with two operations and a rectification by plain SQL, then reads the
// saved queries with the columns and aliases that the lists and the presentation ask for.
TEST_F(ModeloDeclaracion, LasVistasDanLasColumnasQueLeenLasListasYLaPresentacion)
{
    // Parents come before their children, as the relations demand. The type is stored as ' s ', in
    // lower case and with blanks, to check that the view still finds the description of type S.
    for (const char* s : {
             "INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('B48000002', 'CONSERVAS ONDARROA SL')",
             "INSERT INTO [DECLARANTES] ([NIF]) VALUES ('B48000002')",
             "INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], [SUSTITUTIVA]) "
             "VALUES ('B48000002', 2013, '2T', 1, ' s ')",
             "INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], [NIF_COM], "
             "[CLAVE], [BASE_IMP]) VALUES ('B48000002', 2013, '2T', 1, 'DE', '123456789', 'E', 100.5)",
             "INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], [NIF_COM], "
             "[CLAVE], [BASE_IMP]) VALUES ('B48000002', 2013, '2T', 1, 'IT', '12345678901', 'E', -20.25)",
             "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
             "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO]) VALUES ('B48000002', 2013, '2T', 1, 'DE', '123456789', "
             "'A', 2012, '3T')",
         })
        escritura.Dtb->Execute(QString::fromUtf8(s), dao::dbFailOnError);
    // The view must add the texts of the code tables to the declaration: 2T becomes SEGUNDO
    // TRIMESTRE and ' s ' becomes SUSTITUTIVA. No condition is needed, as the database was new and
    // holds just this declaration.
    auto rs = escritura.Dtb->OpenRecordset(
        QStringLiteral("SELECT NIF AS K_28, EJERCICIO AS K_25, NOMBRE, PER_COD AS K_26, DES_CAS, DES_EUS, "
                       "TXT_CAS AS NOMBRE_LISTA_IMP, SECUENCIA FROM LST06"),
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(QStringLiteral("K_26")).toString(), "2T");
    EXPECT_EQ(rs->Value(QStringLiteral("DES_CAS")).toString(), "SEGUNDO TRIMESTRE");
    EXPECT_EQ(rs->Value(QStringLiteral("NOMBRE_LISTA_IMP")).toString(), "SUSTITUTIVA");
    EXPECT_EQ(rs->Value(QStringLiteral("NOMBRE")).toString(), "CONSERVAS ONDARROA SL");

    // The summary adds up the operations of one declaration and key: both rows have the key E, so
    // 100.50 - 20.25 = 80.25.
    rs = escritura.Dtb->OpenRecordset(
        QStringLiteral("SELECT [TOT_BASE_OPER] FROM [RESUMEN_OPERACIONES] WHERE [NIF_DECL] = 'B48000002' AND "
                       "[EJER_DECL] = 2013 AND [PERIODO_DECL] = '2T' AND [SECUENCIA] = 1 AND ([CLAVE] = 'E' OR "
                       "[CLAVE] = 'S')"),
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    ASSERT_FALSE(rs->Eof());
    // CDbl turns whatever numeric type the sum has into a double; 80.25 has an exact binary form,
    // so the comparison does not depend on rounding.
    EXPECT_DOUBLE_EQ(vb::CDbl(rs->Value(0)), 80.25);

    rs = escritura.Dtb->OpenRecordset(
        QStringLiteral("SELECT [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [COD_PERIODO] FROM "
                       "[CONSULTA_RECTIFICACIONES] WHERE [NIF_DECL] = 'B48000002'"),
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    ASSERT_FALSE(rs->Eof());
    // 3T is the period being rectified. Getting 2T would mean that the view took the period of the
    // declaration itself.
    EXPECT_EQ(rs->Value(QStringLiteral("COD_PERIODO")).toString(), "3T");
    // Both operations must come through, the negative one included.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [CONSULTA_OPERACIONES] WHERE [NIF_DECL] = 'B48000002'")), 2);
    // These two are checked for existence only; they are not run.
    for (const char* consulta : {"RESUMEN_DECLARANTES", "RESUMEN_PRESENTADOR"})
        EXPECT_TRUE(escritura.Dtb->FindQueryDef(QString::fromUtf8(consulta))) << consulta;
}

// The catalogues as start-up loads them: the rules' errors are recorded on their objects and fields,
// the first one shown in both languages; the messages of the model read in both languages.
TEST_F(ModeloDeclaracion, LosCatalogosDanLosErroresDeLasReglasYSusMensajes)
{
    // Shared, as start-up makes it: its lists refer back to it.
    auto gestor = std::make_shared<DKLIB_GERR::clsGestorErrores>();
    DKLIB_GERR::clsGestorErrores& errores = *gestor;
    // The table names and the database path must be set before booInicializar, which loads the
    // catalogue from them.
    errores.strTablaErrores = QStringLiteral("LISTA_ERRORES");
    errores.strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
    errores.strTablaObjetos = QStringLiteral("OBJETOS");
    errores.strBDL = Referencia();
    ASSERT_TRUE(errores.booInicializar(2013));
    // An error code with the object and field it is recorded on.
    struct Hallazgo {
        int codigo;
        const char *objeto, *campo;
    };
    // The presenter's error is third on purpose. When it is shown first below, the order must come
    // from the rank of the objects and not from the order in which the errors were added.
    const Hallazgo hallazgos[] = {
        {96, "RECTIFICACION", "EJERCICIO_D"},  {7, "DECLARANTE", "NIF"},
        {44, "PRESENTADOR", "NOM_CONTACTO"},   {57, "REPRESENTANTE", "PRO"},
        {93, "DECLARACION", "CAMBIO_PERIODO"}, {24, "OPERACION", "NIF_COM"},
        {38, "RECTIFICACION", "PAIS_R"},       {39, "RECTIFICACION", "$GENERAL"},
        {59, "RECTIFICACION", "BASE_IMP_R"},
    };
    auto lista = errores.objCrearListaErrores();
    ASSERT_TRUE(lista);
    for (const Hallazgo& h : hallazgos)
        EXPECT_TRUE(lista->booAgregarError(h.codigo, QString::fromUtf8(h.objeto), 0, QString::fromUtf8(h.campo)))
            << h.codigo;
    // At least one of the recorded errors must count as serious.
    EXPECT_TRUE(lista->booHayErroresGraves());
    // The presenter comes first among the objects: its contact error is the one a screen shows.
    const QString cas = lista->strMensajePrimerError(errores, QStringLiteral("C"));
    // The same error in the other language: both the label in front and the name of the field have
    // to change.
    const QString eus = lista->strMensajePrimerError(errores, QStringLiteral("E"));
    // The message opens with the field's label and closes with the text of the rule; what stands
    // between them is not checked.
    EXPECT_TRUE(cas.startsWith(QStringLiteral("Campo: Persona de contacto"))) << qPrintable(cas);
    EXPECT_TRUE(cas.endsWith(QStringLiteral("El presentador no es una persona física: la persona de contacto debe "
                                            "ser otra.")))
        << qPrintable(cas);
    EXPECT_TRUE(eus.startsWith(QStringLiteral("Eremua: Harremanetarako pertsona"))) << qPrintable(eus);

    DKLIB_GMEN::clsGestorMensajes mensajes;
    ASSERT_TRUE(mensajes.booInicializar(Referencia(), QStringLiteral("CON"), QStringLiteral("CON"), 2013));
    // Pairs of group and number that must have a text in both languages. A message dropped from
    // the catalogue, or left without its translation, fails here with its group, number and
    // language.
    const std::pair<const char*, int> usados[] = {
        {"CLS", 2},       {"CLS", 3},       {"CLS", 12},      {"CLS", 13}, {"CLS", 40},      {"CLS", 41},
        {"CLS", 89},      {"CLS", 94},      {"CLS", 95},      {"CLS", 96}, {"VAL", 6},       {"VAL", 12},
        {"PAN", 12},      {"PAN", 13},      {"PAN", 14},      {"PAN", 15}, {"PAN", 16},      {"PAN", 21},
        {"PAN", 29},      {"PAN", 34},      {"PAN", 37},      {"PAN", 66}, {"AYUDA_WEB", 1}, {"AYUDA_WEB", 2},
        {"AYUDA_WEB", 3}, {"AYUDA_WEB", 4}, {"AYUDA_WEB", 6},
    };
    for (const auto& [grupo, numero] : usados)
        for (const char* idioma : {"C", "E"}) {
            const QString texto = mensajes.strMensaje(QString::fromUtf8(grupo), numero, QString::fromUtf8(idioma));
            // Trimmed first, so a text made of blanks counts as missing.
            EXPECT_FALSE(texto.trimmed().isEmpty()) << grupo << " " << numero << " " << idioma;
            // The texts of this group are web addresses and not sentences, so their beginning is
            // checked too.
            if (QString::fromUtf8(grupo) == QLatin1String("AYUDA_WEB")) {
                EXPECT_TRUE(texto.startsWith(QLatin1String("https://"))) << qPrintable(texto);
            }
        }
}

// The template's copies of code lists say what the reference database's lists say.
TEST_F(ModeloDeclaracion, LasCopiasDeLasListasEnLaPlantillaCoincidenConLasListas)
{
    // Turns the result of a query into one line of text per row, the cells joined with "|", so
    // that two tables can be compared with a single equality. A null cell and an empty one look
    // the same in that form.
    auto filas = [](const dao::DatabasePtr& db, const char* sql) {
        QStringList r;
        auto rs = db->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs->Fields().size(); ++i)
                celdas << rs->Value(i).toString();
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    };
    // The reference query and the template query of a pair. Column names differ between the two
    // (VALOR against CODIGO), so the columns are matched by position, and both queries sort the
    // same way to make the rows line up.
    const std::pair<const char*, const char*> copias[] = {
        {"SELECT [CODIGO], [TXT_CAS], [TXT_EUS] FROM [LISTA_PAISES] ORDER BY [CODIGO]",
         "SELECT [CODIGO], [TXT_CAS], [TXT_EUS] FROM [PAISES] ORDER BY [CODIGO]"},
        {"SELECT [VALOR], [TXT_CAS], [TXT_EUS], [ORDEN] FROM [LISTA_PERIODOS] ORDER BY [ORDEN]",
         "SELECT [CODIGO], [DES_CAS], [DES_EUS], [ORDEN] FROM [PERIODOS] ORDER BY [ORDEN]"},
        {"SELECT [TIPO], [DESC_C], [DESC_E] FROM [LISTA_TIPO_DEC] ORDER BY [TIPO]",
         "SELECT [TIPO], [TXT_CAS], [TXT_EUS] FROM [TIPOS_DECLARACION] ORDER BY [TIPO]"},
    };
    for (const auto& [lista, copia] : copias) {
        const QStringList esperadas = filas(lectura.Dtb, lista);
        // Without this, two empty tables would count as equal.
        EXPECT_FALSE(esperadas.isEmpty()) << lista;
        EXPECT_EQ(filas(escritura.Dtb, copia), esperadas) << copia;
    }
}

// The relations of the template through the database layer: a person's deletion reaches its
// declarant's declarations and their rows, a declaration's new key moves its rows with it, and a key
// stored twice is a duplicate.
class RelacionesPlantilla : public ::testing::Test {
protected:
    // Gives two declarants the same set of rows, parents first. The second one is the control: a
    // change to the first must leave its rows alone.
    void SetUp() override
    {
        db = engine.OpenDatabase(testing_support::FreshUserDatabase(dir), false, false);
        for (const char* nif : {"A48000001", "B48000002"}) {
            // One value for the single "?" of the statements below; the rest of each row is fixed
            // text.
            const QVariantList n{QString::fromUtf8(nif)};
            db->Execute("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, 'EMPRESA')", n, dao::dbFailOnError);
            db->Execute("INSERT INTO [DECLARANTES] ([NIF]) VALUES (?)", n, dao::dbFailOnError);
            db->Execute("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES (?, 2013, "
                        "'1T', 1)",
                        n, dao::dbFailOnError);
            db->Execute("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
                        "[NIF_COM], [CLAVE]) VALUES (?, 2013, '1T', 1, 'FR', '12345678901', 'E')",
                        n, dao::dbFailOnError);
            db->Execute("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                        "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO]) VALUES (?, 2013, '1T', 1, "
                        "'PT', '501234567', 'A', 2012, '4T')",
                        n, dao::dbFailOnError);
            // The counterparty belongs to the declarant and not to a declaration: the row has no
            // year or period.
            db->Execute("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF]) VALUES (?, 'FR', '12345678901')", n,
                        dao::dbFailOnError);
        }
    }

    // Rows of each table that belong to the declarant, in the order declarants, declarations,
    // operations, rectifications, counterparties.
    QList<int> Filas(const char* nif, const char* periodo = "1T")
    {
        // The result has one count per table, so a test can compare the whole state of a declarant
        // with one list such as {1, 1, 1, 1, 1}.
        QList<int> r;
        for (const char* sql : {
                 "SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?",
                 "SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ? AND [PERIODO] = ?",
                 "SELECT COUNT(*) FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND [PERIODO_DECL] = ?",
                 "SELECT COUNT(*) FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ? AND [PERIODO_DECL] = ?",
                 "SELECT COUNT(*) FROM [OPERADORES] WHERE [NIF_DECL] = ?",
             }) {
            QVariantList valores{QString::fromUtf8(nif)};
            // The number of values must match the placeholders. Declarants and counterparties have
            // no period, so their queries take the NIF alone; the other three take the period as
            // well.
            if (QString::fromUtf8(sql).count(QLatin1Char('?')) == 2)
                valores << QString::fromUtf8(periodo);
            r << db->OpenRecordset(QString::fromUtf8(sql), valores, dao::dbOpenSnapshot, dao::dbForwardOnly)
                     ->Value(0)
                     .toInt();
        }
        return r;
    }

    // Runs a statement and gives the number of the error it raised, or 0 when it was accepted. An
    // exception of another type is not caught and fails the test.
    int Error(const QString& sql)
    {
        try {
            db->Execute(sql, dao::dbFailOnError);
        } catch (const vb::RuntimeError& e) {
            return e.Number();
        }
        return 0;
    }

    // Order of declaration matters: the database goes first, then the engine, and the folder that
    // the database was made for goes last.
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    dao::DatabasePtr db;
};

// Deletes just the person and lets the relations do the rest: the declarant goes with the person,
// the declaration with the declarant, and the operation and the rectification with the
// declaration.
TEST_F(RelacionesPlantilla, BorrarLaPersonaBorraSuDeclaranteYLoQueCuelgaDeEl)
{
    db->Execute("DELETE FROM [PERSONAS] WHERE [NIF] = 'A48000001'", dao::dbFailOnError);
    // The counterparties stay: they may be taken over without their operations.
    EXPECT_EQ(Filas("A48000001"), (QList<int>{0, 0, 0, 0, 1}));
    // The other declarant, with the same rows, must be untouched.
    EXPECT_EQ(Filas("B48000002"), (QList<int>{1, 1, 1, 1, 1}));
}

// Changes the period in the declaration alone; the relations must write the new key into its
// operation and its rectification.
TEST_F(RelacionesPlantilla, CambiarLaClaveDeUnaDeclaracionMueveSusFilas)
{
    db->Execute("UPDATE [DECLARACIONES] SET [PERIODO] = '2T' WHERE [NIF] = 'A48000001' AND [EJERCICIO] = 2013 AND "
                "[PERIODO] = '1T' AND [SECUENCIA] = 1",
                dao::dbFailOnError);
    // The first and last counts do not depend on the period, so they stay at 1 here and in the
    // next line; the three in the middle move from 1T to 2T.
    EXPECT_EQ(Filas("A48000001", "1T"), (QList<int>{1, 0, 0, 0, 1}));
    EXPECT_EQ(Filas("A48000001", "2T"), (QList<int>{1, 1, 1, 1, 1}));
    // A new declaration that takes the freed key starts without rows.
    db->Execute("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES ('A48000001', 2013, "
                "'1T', 1)",
                dao::dbFailOnError);
    // The new declaration counts, but the operation and the rectification stay with the one that
    // moved to 2T.
    EXPECT_EQ(Filas("A48000001", "1T"), (QList<int>{1, 1, 0, 0, 1}));
}

// Covers the two refusals that the program tells apart by number: 3022 for a key already stored
// and 3201 for a row whose parent does not exist.
TEST_F(RelacionesPlantilla, UnaClaveRepetidaOUnaFilaSinSuDeclaracionSeRechazan)
{
    // The NIF is written in lower case to show that the key ignores case: a48000001 collides with
    // the stored A48000001.
    EXPECT_EQ(Error("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES ('a48000001', "
                    "2013, '1T', 1)"),
              3022);
    EXPECT_EQ(Error("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
                    "[NIF_COM], [CLAVE]) VALUES ('A48000001', 2013, '1T', 1, 'FR', '12345678901', 'E')"),
              3022);
    // The same operation as before, but under 3T, a period without a declaration: the missing
    // parent is what stops it.
    EXPECT_EQ(Error("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
                    "[NIF_COM], [CLAVE]) VALUES ('A48000001', 2013, '3T', 1, 'FR', '12345678901', 'E')"),
              3201);
    // A declarant needs its person first, and no person has this NIF.
    EXPECT_EQ(Error("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('C48000003')"), 3201);
}

// The network file: a lock is one row per object and value, so a second holder of the pair is refused.
TEST(RedBloqueos, UnParRepetidoSeRechaza)
{
    testing_support::ScratchDir dir;
    // Works on a copy, so the lock rows never reach the file in the program folder.
    const QString copia = testing_support::WritableCopy(testing_support::ProgramDir() + QStringLiteral("/ROVUZU12.MDB"), dir.file(QStringLiteral("ROVUZU12.MDB")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    dao::DatabasePtr db = engine.OpenDatabase(copia);
    db->Execute(QStringLiteral("INSERT INTO [BLOQUEOS] ([OBJETO], [VALOR], [USUARIO]) VALUES ('DECLARANTE', "
                               "'A48000001', 'USUARIO_0001.TXT')"),
                dao::dbFailOnError);
    // Stays 0 if the second insert is accepted, which makes the final check fail.
    int numero = 0;
    try {
        // Another user and the object in lower case: the pair still counts as taken, so the key
        // ignores case and does not include the user.
        db->Execute(QStringLiteral("INSERT INTO [BLOQUEOS] ([OBJETO], [VALOR], [USUARIO]) VALUES ('declarante', "
                                   "'A48000001', 'USUARIO_0002.TXT')"),
                    dao::dbFailOnError);
    } catch (const vb::RuntimeError& e) {
        numero = e.Number();
    }
    EXPECT_EQ(numero, 3022);
    db->Close();
}

} // namespace

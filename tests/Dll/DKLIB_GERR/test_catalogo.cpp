/*
 * Tests the error catalogue from loading to lookup, mostly on the small database of the fixture.
 * Loading fills one collection of errors and one of objects with their fields; lookups then search
 * those by normalised key and show a box when nothing is found. The failure tests alter the
 * database before the load and count what had been added. Other tests cover severities, generic
 * fields, record keys and the table check, and the last one loads the database shipped with the
 * program.
 */
#include "Comun/VUV_BAS.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsIdentificacion.h"
#include "DKLIB_GERR/clsRegError.h"
#include "ErrorCatalogFixture.h"
#include "support/MessageRecorder.h"

#include "dao/Dao.h"

#include <gtest/gtest.h>

using namespace DKLIB_GERR;
using namespace catalogo_prueba;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Gives the keys in the collection's own order, so comparing the list checks both content and load
// order.
QStringList Claves(const vb::Collection& c)
{
    QStringList claves;
    for (const auto& e : c.Entries())
        claves << e.key;
    return claves;
}

} // namespace

// The collections are in the order of ORDEN: code 2 (order 5) comes before code 1 (order 10).
TEST(GestorErrores, LoadsDefinitionsInOrderWithTheExerciseInTheirTexts)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    EXPECT_EQ(Claves(*gestor->colErrores), (QStringList{"2", "1", "3", "10", "20", "30", "40"}));
    EXPECT_EQ(Claves(*gestor->colObjetos), (QStringList{"DECLARANTE", "OPERACION", "RECTIFICACION", "VACIO"}));

    // The mark {$EJERCICIO$} is replaced with the year given to booInicializar in both languages,
    // so callers get finished texts.
    auto error = gestor->objDefError(kEjercicio);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->strDesCas, QStringLiteral("Ejercicio 2013 no válido"));
    EXPECT_EQ(error->strDesEus, QStringLiteral("2013 ekitaldia okerra"));
    EXPECT_EQ(error->lngOrden, 20);
    EXPECT_EQ(error->strTipo, QStringLiteral("GRAVE"));
    // The type is kept exactly as stored.
    EXPECT_EQ(gestor->objDefError(kGraveMinusculas)->strTipo, QStringLiteral(" grave "));

    auto objeto = gestor->objDefObjeto(QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(objeto);
    EXPECT_EQ(objeto->strDesEus, QStringLiteral("Aitorlea 2013"));
    EXPECT_EQ(Claves(*objeto->colCampos), (QStringList{"NIF", "NOMBRE", "TELEFONO"}));
    // Field descriptions keep the marks as stored.
    EXPECT_EQ(gestor->objDefCampo(QStringLiteral("DECLARANTE"), QStringLiteral("TELEFONO"))->strDesCas,
              QStringLiteral("Teléfono {$EJERCICIO$}"));
    // One field name under two objects.
    EXPECT_EQ(gestor->objDefCampo(QStringLiteral("RECTIFICACION"), QStringLiteral("IMPORTE"))->strDesCas,
              QStringLiteral("Importe rectificado"));
    // An object without fields has an empty collection of them.
    EXPECT_EQ(gestor->objDefObjeto(QStringLiteral("VACIO"))->colCampos->Count(), 0);
}

// Lookups trim and capitalise the name in the caller's own variable, so a caller that keeps using
// it sees the normal form, not what it passed.
TEST(GestorErrores, LookUpsWriteTheirNormalFormBack)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    // Created after the load, so its count covers the lookups alone.
    MessageRecorder rec;

    QString objeto = QStringLiteral("  declarante ");
    EXPECT_TRUE(gestor->objDefObjeto(objeto));
    EXPECT_EQ(objeto, QStringLiteral("DECLARANTE"));

    objeto = QStringLiteral(" operacion");
    QString campo = QStringLiteral(" clave  ");
    auto def = gestor->objDefCampo(objeto, campo);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->strDesEus, QStringLiteral("Gakoa"));
    EXPECT_EQ(objeto, QStringLiteral("OPERACION"));
    EXPECT_EQ(campo, QStringLiteral("CLAVE"));

    // Also when nothing is found.
    objeto = QStringLiteral(" nadie ");
    campo = QStringLiteral(" nif ");
    // The object is looked for first and its absence ends the lookup with one box. The field comes
    // back normalised all the same, so both names are put in normal form before that return.
    rec.Expect(QStringLiteral("No existe el objeto NADIE en la tabla de objetos OBJETOS"), vb::vbOK,
               QStringLiteral("Propiedad Obtener Objeto"));
    EXPECT_FALSE(gestor->objDefCampo(objeto, campo));
    EXPECT_EQ(objeto, QStringLiteral("NADIE"));
    EXPECT_EQ(campo, QStringLiteral("NIF"));
    EXPECT_EQ(rec.Count(), 1);
}

// A missing object and a missing field have different boxes. In the third case the object exists
// but has no fields, and the empty field name leaves two blanks in the message.
TEST(GestorErrores, MissingDefinitionsShowOneBoxEach)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    struct Caso {
        const char* objeto;
        const char* campo;
        const char* texto;
        const char* titulo;
    } casos[] = {
        {"nadie", "nif", "No existe el objeto NADIE en la tabla de objetos OBJETOS", "Propiedad Obtener Objeto"},
        {"declarante", "importe", "No existe el campo IMPORTE en el objeto DECLARANTE", "Propiedad Obtener Campo"},
        {"vacio", "", "No existe el campo  en el objeto VACIO", "Propiedad Obtener Campo"},
    };
    for (const Caso& c : casos) {
        // A new recorder in each pass makes the count of one hold for that case alone.
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(gestor->objDefCampo(QString::fromUtf8(c.objeto), QString::fromUtf8(c.campo))) << c.texto;
        ASSERT_EQ(rec.Count(), 1) << c.texto;
        // The whole text is compared here, since an expected text may be just a part of the
        // message, as other tests use it.
        EXPECT_EQ(rec.Last().text, QString::fromUtf8(c.texto));
        EXPECT_EQ(rec.Last().style, vb::vbExclamation);
    }
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No existe el error con código 99 en la tabla de errores LISTA_ERRORES"), vb::vbOK,
               QStringLiteral("Propiedad Obtener Error"));
    EXPECT_FALSE(gestor->objDefError(99));
}

// The manager normalises its own settings when it starts: table names are trimmed and capitalised
// in place, and the path is trimmed alone, as a file name may depend on its case.
TEST(GestorErrores, NamesAreTakenInCapitalsAndTheFirstStartOnly)
{
    ScratchDir dir;
    auto gestor = clsGestorErrores::New();
    gestor->strTablaErrores = QStringLiteral(" lista_errores ");
    gestor->strTablaMaestroObjetos = QStringLiteral("maestro_objetos");
    gestor->strTablaObjetos = QStringLiteral("objetos ");
    gestor->strBDL = QStringLiteral(" ") + CrearBase(dir) + QStringLiteral(" ");
    // 0 stands for no exercise: the load succeeds and the marks are left in the texts.
    ASSERT_TRUE(gestor->booInicializar(0));
    EXPECT_EQ(gestor->strTablaErrores, QStringLiteral("LISTA_ERRORES"));
    EXPECT_EQ(gestor->strTablaMaestroObjetos, QStringLiteral("MAESTRO_OBJETOS"));
    EXPECT_EQ(gestor->strTablaObjetos, QStringLiteral("OBJETOS"));
    // The path is trimmed but keeps its case.
    EXPECT_EQ(gestor->strBDL, dir.file(QStringLiteral("errores.mdb")));
    // Without an exercise the marks stay.
    EXPECT_EQ(gestor->objDefError(kEjercicio)->strDesCas, QStringLiteral("Ejercicio {$EJERCICIO$} no válido"));

    // Nothing empties the catalogue: a second start meets the first code again.
    MessageRecorder rec;
    // Two boxes are expected because a failed load of the errors does not stop that of the
    // objects. Code 2 and DECLARANTE are named because they come first by ORDEN.
    rec.Expect(
           QStringLiteral("El error con código 2 ya existe en la tabla de errores LISTA_ERRORES de la base de datos"),
           vb::vbOK, QStringLiteral("Cargar Errores"))
        .Expect(
            QStringLiteral("El objeto DECLARANTE ya existe en la tabla de maestro MAESTRO_OBJETOS de la base de datos"),
            vb::vbOK, QStringLiteral("Cargar Objetos - Campos"));
    EXPECT_FALSE(gestor->booInicializar(0));
    // The refused second start neither adds to the seven definitions nor removes them.
    EXPECT_EQ(gestor->colErrores->Count(), 7);
}

// Each case breaks one thing in the database and checks the boxes and how far the load got. Errors
// and objects load independently, so a fault in one leaves the other's count full: 7 errors or 4
// objects.
TEST(GestorErrores, EachLoadFailureShowsItsMessage)
{
    struct Box {
        const char* texto;
        const char* titulo;
    };
    // Rows are read by ORDEN, which explains the error counts. An invalid type on code 3 (order
    // 20) comes after codes 2 and 1, so 2 remain. On code 2 (order 5) it is met first, so 0
    // remain. A second code 1 with order 15 follows orders 5 and 10, so 2 remain.
    struct Caso {
        const char* nombre;
        QStringList alteraciones;
        QList<Box> cajas;
        int errores; // definitions loaded
        // A repeated object with order 3 is met after three objects and before VACIO, so 3 remain.
        // A repeated field in OPERACION leaves just DECLARANTE: an object joins the collection
        // once its fields have loaded. For the same reason a missing field table leaves 0.
        int objetos;
    } casos[] = {
        {"no error table",
         {"DROP TABLE [LISTA_ERRORES]"},
         {{"No existe la tabla de errores LISTA_ERRORES en la base de datos", "Cargar Errores"}},
         0,
         4},
        {"no master table",
         {"DROP TABLE [MAESTRO_OBJETOS]"},
         {{"No existe la tabla maestro MAESTRO_OBJETOS en la base de datos", "Cargar Objetos - Campos"}},
         7,
         0},
        {"no object table",
         {"DROP TABLE [OBJETOS]"},
         {{"No existe la tabla de objetos OBJETOS en la base de datos", "Cargar Campos"}},
         7,
         0},
        {"invalid type",
         {"UPDATE [LISTA_ERRORES] SET [TIPO]=' fatal ' WHERE [CODIGO]=3"},
         {{"El tipo de error FATAL es inválido", "Cargar Errores"}},
         2,
         4},
        {"short type form",
         {"UPDATE [LISTA_ERRORES] SET [TIPO]='GRV' WHERE [CODIGO]=2"},
         {{"El tipo de error GRV es inválido", "Cargar Errores"}},
         0,
         4},
        {"repeated code",
         {"INSERT INTO [LISTA_ERRORES] VALUES (1, 'Otro', 'Beste', 'AVISO', 15)"},
         {{"El error con código 1 ya existe en la tabla de errores LISTA_ERRORES de la base de datos",
           "Cargar Errores"}},
         2,
         4},
        {"repeated object",
         {"INSERT INTO [MAESTRO_OBJETOS] VALUES ('operacion', 'Otra', 'Beste', 3)"},
         {{"El objeto operacion ya existe en la tabla de maestro MAESTRO_OBJETOS de la base de datos",
           "Cargar Objetos - Campos"}},
         7,
         3},
        {"repeated field",
         {"INSERT INTO [OBJETOS] VALUES ('OPERACION', 'clave', 'Otra', 'Beste', 3)"},
         {{"El campo clave del objeto OPERACION ya existe en la tabla de objetos OBJETOS de la base de datos",
           "Cargar Campos"}},
         7,
         1},
        {"query that cannot run",
         {"DROP TABLE [LISTA_ERRORES]", "CREATE TABLE [LISTA_ERRORES] ([CODIGO] LONG)"},
         {{"", "Consulta Base Datos"},
          {"No se ha podido ejecutar la consulta [ SELECT CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN FROM LISTA_ERRORES "
           "ORDER BY ORDEN ] en la base de datos",
           "Cargar Errores"}},
         0,
         4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new folder and a new manager for each case, since a manager keeps what it loaded and
        // would report repeated codes.
        ScratchDir dir;
        auto gestor = clsGestorErrores::New();
        gestor->strTablaErrores = QStringLiteral("LISTA_ERRORES");
        gestor->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
        gestor->strTablaObjetos = QStringLiteral("OBJETOS");
        gestor->strBDL = CrearBase(dir, c.alteraciones);
        MessageRecorder rec;
        // Expected in the order of the list: for the query that cannot run, the box about the
        // query itself comes before the one that quotes its SQL.
        for (const Box& b : c.cajas)
            rec.Expect(QString::fromUtf8(b.texto), vb::vbOK, QString::fromUtf8(b.titulo));
        EXPECT_FALSE(gestor->booInicializar(2013));
        // Fails if an expected box did not appear, which a false result alone would not reveal.
        rec.VerifyAllShown();
        ASSERT_EQ(rec.Count(), c.cajas.size());
        for (int i = 0; i < rec.Count(); ++i) {
            // An empty text marks a message whose wording is not fixed by the case, so just its
            // title was given. The mask 0x70 below picks the icon out of the style: information is
            // 0x40, exclamation 0x30.
            if (*c.cajas[i].texto) {
                EXPECT_EQ(rec.Boxes()[i].text, QString::fromUtf8(c.cajas[i].texto));
            }
            // A failure of the load is an error or a refusal, never information.
            EXPECT_NE(rec.Boxes()[i].style & 0x70, vb::vbInformation);
        }
        // What was added before the failure stays.
        EXPECT_EQ(gestor->colErrores->Count(), c.errores);
        EXPECT_EQ(gestor->colObjetos->Count(), c.objetos);
    }
}

// A failed open ends the start with a single box; no table is looked for afterwards.
TEST(GestorErrores, ADatabaseThatCannotBeOpened)
{
    ScratchDir dir;
    auto gestor = clsGestorErrores::New();
    // Set because the message of the lookup below names this table.
    gestor->strTablaErrores = QStringLiteral("LISTA_ERRORES");
    gestor->strBDL = dir.file(QStringLiteral("no_esta.mdb"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Abrir Base Datos"));
    EXPECT_FALSE(gestor->booInicializar(2013));
    EXPECT_EQ(rec.Count(), 1);
    // A catalogue never loaded finds nothing.
    rec.Expect(QStringLiteral("No existe el error con código 1 en la tabla de errores LISTA_ERRORES"));
    // The lookup works on a manager that never loaded: it gives the usual box and a null result.
    EXPECT_FALSE(gestor->objDefError(1));
}

// An empty table is a valid catalogue, unlike a missing one. The rows left in OBJETOS belong to no
// master object and do no harm, since no object remains under which they could be loaded.
TEST(GestorErrores, EmptyTablesLoad)
{
    ScratchDir dir;
    auto gestor = clsGestorErrores::New();
    gestor->strTablaErrores = QStringLiteral("LISTA_ERRORES");
    gestor->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
    gestor->strTablaObjetos = QStringLiteral("OBJETOS");
    gestor->strBDL = CrearBase(dir, {"DELETE FROM [LISTA_ERRORES]", "DELETE FROM [MAESTRO_OBJETOS]"});
    EXPECT_TRUE(gestor->booInicializar(2013));
    EXPECT_EQ(gestor->colErrores->Count(), 0);
    EXPECT_EQ(gestor->colObjetos->Count(), 0);
}

// The severity tests and the validation differ on purpose of use: "GRV", "avi" and " MEN" count as
// their severity but are not valid types to store. Both ignore case and outer blanks. The manager
// needs no loaded database for this.
TEST(GestorErrores, SeverityTests)
{
    auto gestor = clsGestorErrores::New();
    struct Caso {
        const char* tipo;
        bool grave, aviso, mensaje, valido;
    } casos[] = {
        {"GRAVE", true, false, false, true}, {" grave ", true, false, false, true},
        {"GRV", true, false, false, false},  {"AVISO", false, true, false, true},
        {"avi", false, true, false, false},  {"MENSAJE", false, false, true, true},
        {" MEN", false, false, true, false}, {"LEVE", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Caso& c : casos) {
        clsDefError def;
        def.strTipo = QString::fromUtf8(c.tipo);
        EXPECT_EQ(def.booEsGrave(*gestor), c.grave) << c.tipo;
        EXPECT_EQ(def.booEsAviso(*gestor), c.aviso) << c.tipo;
        EXPECT_EQ(def.booEsMensaje(*gestor), c.mensaje) << c.tipo;
        // A copy, because the validation writes the trimmed capitals back into its argument, for
        // invalid types as well.
        QString tipo = def.strTipo;
        EXPECT_EQ(def.booValidarTipoError(tipo), c.valido) << c.tipo;
        EXPECT_EQ(tipo, def.strTipo.trimmed().toUpper());
    }
    EXPECT_EQ(gestor->strCodigoGRAVE(), QStringLiteral("GRAVE"));
    EXPECT_EQ(gestor->strCodigoAVISO(), QStringLiteral("AVISO"));
    EXPECT_EQ(gestor->strCodigoMENSAJE(), QStringLiteral("MENSAJE"));
    // These two names begin with $, which sets them apart from the real field names of the
    // catalogue.
    EXPECT_EQ(gestor->strCampoGenerico_Aviso(), QStringLiteral("$AVISO"));
    EXPECT_EQ(gestor->strCampoGenerico_Error(), QStringLiteral("$GENERAL"));
}

// A field is generic when its whole name matches after trimming and capitalising. "GENERAL" lacks
// the $, and "$GENERALES" shows that a matching beginning is not enough.
TEST(GestorErrores, GenericFields)
{
    auto gestor = clsGestorErrores::New();
    const std::pair<const char*, bool> casos[] = {
        {"$GENERAL", true}, {" $general  ", true}, {"$aviso", true}, {"GENERAL", false},
        {"", false},        {"$GENERALES", false}, {"NIF", false},
    };
    for (const auto& [campo, generico] : casos)
        EXPECT_EQ(gestor->booCampoGenerico(QString::fromUtf8(campo)), generico) << campo;
}

// The definition normalises its type before testing it, but a record's test compares the stored
// text as it is. So a type stored as " grave " is grave for the definition and not for the record.
// Changing either side alters how such errors are classed.
TEST(GestorErrores, RecordTypeComparesTheStoredTypeExactly)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    clsRegError registro;
    registro.lngCodigo = kGraveMinusculas;
    EXPECT_TRUE(gestor->objDefError(kGraveMinusculas)->booEsGrave(*gestor));
    EXPECT_FALSE(gestor->booRegistroEsGrave(registro));
    registro.lngCodigo = kAvisoDiez;
    EXPECT_TRUE(gestor->booRegistroEsAviso(registro));
    // The type passed in is not capitalised either: "aviso" does not match the stored "AVISO".
    EXPECT_FALSE(gestor->booRegistroEsTipo(registro, QStringLiteral("aviso")));
    registro.lngCodigo = 99;
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No existe el error con código 99"));
    // The record's type is found through its code, so an unknown code shows the lookup's box and
    // answers false.
    EXPECT_FALSE(gestor->booRegistroEsMensaje(registro));
}

// Keys and values are both stored trimmed and in capitals, and the caller's variables receive that
// form. Thus " nif " and "Nif" are the same key.
TEST(Identificacion, KeysAndValues)
{
    clsIdentificacion claves;
    QString campo = QStringLiteral(" nif ");
    QString valor = QStringLiteral(" b12345678 ");
    EXPECT_TRUE(claves.booAgregarClave(campo, valor));
    EXPECT_EQ(campo, QStringLiteral("NIF"));
    EXPECT_EQ(valor, QStringLiteral("B12345678"));

    MessageRecorder rec;
    campo = QStringLiteral("Nif");
    valor = QStringLiteral("otro");
    rec.Expect(QStringLiteral("La clave NIF ya existe en la lista de claves"), vb::vbOK,
               QStringLiteral("Agregar Clave"));
    // A repeated key is refused but its arguments are still normalised. The first value stays, as
    // the lookup of "B12345678" below shows.
    EXPECT_FALSE(claves.booAgregarClave(campo, valor));
    EXPECT_EQ(campo, QStringLiteral("NIF"));
    EXPECT_EQ(valor, QStringLiteral("OTRO"));

    QString clave = QStringLiteral("  nIf");
    EXPECT_EQ(claves.strValorClave(clave), QStringLiteral("B12345678"));
    EXPECT_EQ(clave, QStringLiteral("NIF"));

    clave = QStringLiteral(" ejercicio ");
    rec.Expect(QStringLiteral("La clave EJERCICIO no existe en la lista de claves"), vb::vbOK,
               QStringLiteral("Valor Clave"));
    // A missing key gives an empty string after its box, so the return value alone does not tell
    // it from a key with an empty value.
    EXPECT_EQ(claves.strValorClave(clave), QString());
    EXPECT_EQ(clave, QStringLiteral("EJERCICIO"));
}

// The table check ignores the case of the name and answers false for a null database instead of
// failing.
TEST(ExisteTabla, NamesWithoutCase)
{
    ScratchDir dir;
    dao::DBEngine motor;
    // The two flags open the database shared and read-only, which is enough for looking up table
    // names.
    dao::DatabasePtr db = motor.OpenDatabase(CrearBase(dir), false, true);
    EXPECT_TRUE(VUV_BAS::booExisteTabla(db, QStringLiteral("lista_errores")));
    EXPECT_TRUE(VUV_BAS::booExisteTabla(db, QStringLiteral("MAESTRO_OBJETOS")));
    EXPECT_FALSE(VUV_BAS::booExisteTabla(db, QStringLiteral("MENSAJES")));
    EXPECT_FALSE(VUV_BAS::booExisteTabla(nullptr, QStringLiteral("OBJETOS")));
}

// Loads the real catalogue under the same table names as the fixture. Success without a box means
// that its types are valid and that it has no repeated codes, objects or fields, since any of
// these would stop the load with a message.
TEST(GestorErrores, LoadsTheShippedReferenceDatabase)
{
    auto gestor = clsGestorErrores::New();
    gestor->strTablaErrores = QStringLiteral("LISTA_ERRORES");
    gestor->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
    gestor->strTablaObjetos = QStringLiteral("OBJETOS");
    gestor->strBDL = testing_support::ProgramDir() + QStringLiteral("/REZIRE12.DOZ");
    MessageRecorder rec;
    EXPECT_TRUE(gestor->booInicializar(2013));
    EXPECT_EQ(rec.Count(), 0);
}

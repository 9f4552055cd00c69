// The import manager: its value lists, its configuration (messages and entities) from a
// configuration database, its import formats, its settings, and its release behind a progress
// window.
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "ConfiguracionImportacion.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "DKLIB_GIMP/clsFtoImportacion.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "forms/Controls.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using DKLIB_GIMP::clsEntidad;
using DKLIB_GIMP_Formularios::clsGesImportacion;
using gimp_pruebas::BaseConfiguracion;
using gimp_pruebas::EntidadesPrueba;
using gimp_pruebas::Referencia;

namespace {

// Title expected on the boxes that the manager raises itself. Boxes raised inside a routine carry
// that routine's title instead, such as 'Cargar Entidades'.
const QString kTitulo = QStringLiteral("DKLIB_GIMP");

// Walks the collection in its stored order, so a comparison with this list checks the order of the
// entities as well as their names.
QStringList Nombres(const clsGesImportacion& g)
{
    QStringList n;
    for (const QVariant& v : *g.colEntidades)
        n << vb::ToObjectAs<clsEntidad>(v)->strNombre;
    return n;
}

// Finds the entity through its key in the collection, which is its name.
std::shared_ptr<clsEntidad> EntidadDe(const clsGesImportacion& g, const QString& nombre)
{
    return vb::ToObjectAs<clsEntidad>(g.colEntidades->Item(nombre));
}

// Goes through Entries() because plain iteration gives just the values. An item added without a
// key shows up as an empty string.
QStringList Claves(const vb::Collection& c)
{
    QStringList t;
    for (const vb::Collection::Entry& e : c.Entries())
        t << e.key;
    return t;
}

class Gestor : public ::testing::Test {
protected:
    // The manager's release shows its progress window and asks the message table for its texts;
    // without a loaded table the look-ups show their notices.
    void TearDown() override
    {
        // A test may already have released the manager itself to watch its release; then nothing
        // is left to do here.
        if (!gestor)
            return;
        // Boxes are let through only while the message table is empty. A test that did load the
        // messages gets no such allowance, so its release has to find its texts.
        if (gestor->objGestorMensajes && gestor->objGestorMensajes->colMensajes->Count() == 0)
            cajas.AllowAny();
        gestor.reset();
    }

    // Declared before the manager, and so destroyed after it: a box shown while the manager goes
    // away still reaches the recorder.
    testing_support::MessageRecorder cajas;
    testing_support::ScratchDir dir;
    std::unique_ptr<clsGesImportacion> gestor = std::make_unique<clsGesImportacion>();
};

} // namespace

TEST_F(Gestor, StartsWithItsDefaults)
{
    EXPECT_EQ(gestor->strIdioma, "C");
    EXPECT_EQ(gestor->strNombre, "IMPORTACION");
    // Only the end of the path is compared, because the folder depends on where the test runs.
    EXPECT_TRUE(gestor->StrFicheroINI.endsWith(QStringLiteral("/Gestor Importaciones.INI")));
    EXPECT_EQ(gestor->colFormatosImportacion->Count(), 0);
    EXPECT_EQ(gestor->colEntidades->Count(), 0);
    EXPECT_EQ(gestor->colListas->Count(), 0);
    EXPECT_TRUE(gestor->objGestorMensajes);
    EXPECT_EQ(gestor->objArbolErrores().lngNumErrores, 0);
    EXPECT_TRUE(gestor->BooHabilitarOpt0);
    EXPECT_TRUE(gestor->BooHabilitarButonLErrores);
    EXPECT_TRUE(gestor->strNotaPaso2.isEmpty());
    EXPECT_FALSE(gestor->objAppImportacion);
    EXPECT_EQ(gestor->Ventana(), nullptr);
    // Without a window there is nobody to ask.
    EXPECT_EQ(gestor->PreguntaSiNo(QStringLiteral("¿Seguro?")), 0);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Gestor, AListNamedLikeAnotherIsRefusedAndTheFirstStays)
{
    auto primera = vb::Collection::New();
    primera->Add(QStringLiteral("uno"));
    ASSERT_TRUE(gestor->booAgregarListaCOL(primera, QStringLiteral("LST_A")));
    cajas.Expect(QStringLiteral("Esta clave ya está asociada"), vb::vbOK, QStringLiteral("Agregar Lista COL"));
    // The name is quoted as it was passed, with its spaces, while the key is compared without them
    // and without regard to case. That is why ' lst_a ' collides with LST_A.
    cajas.Expect(QStringLiteral("Error al agregar la lista ' lst_a '"), vb::vbOK, kTitulo);
    EXPECT_FALSE(gestor->booAgregarListaCOL(vb::Collection::New(), QStringLiteral(" lst_a ")));
    EXPECT_EQ(cajas.Boxes()[0].style, vb::vbCritical);
    ASSERT_EQ(gestor->colListas->Count(), 1);
    // Compares pointers: the manager keeps the very collection it was given, and the refused one
    // has not taken its place.
    EXPECT_EQ(gestor->colListas->ItemCollection(QStringLiteral("LST_A")), primera);
}

TEST_F(Gestor, ListOfAQueryHoldsItsRowsAsTexts)
{
    // The row with B00000000 goes in first on purpose: item 1 can be A11111111 only if the list
    // follows the ORDER BY of the query.
    const QString bd = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("LISTAS.MDB"),
        {QStringLiteral("CREATE TABLE [LST06] ([NIF] TEXT(9), [EJERCICIO] LONG, [NOMBRE] TEXT(40))"),
         QStringLiteral("INSERT INTO [LST06] VALUES ('B00000000', 2012, 'Uno')"),
         QStringLiteral("INSERT INTO [LST06] VALUES ('A11111111', 2012, Null)")});
    ASSERT_TRUE(gestor->booAgregarListaSQL(
        QStringLiteral("SELECT NIF as K_28, EJERCICIO as K_25, nombre FROM LST06 ORDER BY NIF"), bd,
        QStringLiteral(" lst_declarantes")));
    const vb::CollectionPtr lista = gestor->colListas->ItemCollection(QStringLiteral("LST_DECLARANTES"));
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(Claves(*lista), (QStringList{"", ""})) << "the rows have no keys";
    const vb::CollectionPtr fila = lista->ItemCollection(1);
    // The fields of a row are keyed by the column names of the result. The aliases K_28 and K_25
    // serve as keys, and the column asked for as nombre is found as NOMBRE.
    EXPECT_EQ(Claves(*fila), (QStringList{"K_28", "K_25", "NOMBRE"}));
    EXPECT_EQ(fila->ItemText(QStringLiteral("K_28")), "A11111111");
    // EJERCICIO is a LONG in the table but arrives as text, and the Null in NOMBRE below becomes
    // an empty text.
    EXPECT_EQ(fila->ItemText(QStringLiteral("K_25")), "2012");
    EXPECT_EQ(fila->ItemText(QStringLiteral("NOMBRE")), "");

    // A query that fails adds nothing after its own box, and is no failure of the manager.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    // The return value tells a failed query from a failed opening: the first returns true with no
    // list added, the second returns false. Callers cannot take true as proof that the list
    // exists.
    EXPECT_TRUE(gestor->booAgregarListaSQL(QStringLiteral("SELECT X FROM NINGUNA"), bd, QStringLiteral("OTRA")));
    EXPECT_FALSE(gestor->colListas->Contains(QStringLiteral("OTRA")));
    // A database that cannot be opened is.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Lista SQL"));
    EXPECT_FALSE(
        gestor->booAgregarListaSQL(QStringLiteral("SELECT * FROM LST06"), dir.file("NO.MDB"), QStringLiteral("OTRA")));
    EXPECT_EQ(gestor->colListas->Count(), 1);
    // The failed opening must not leave a new, empty database file behind.
    EXPECT_FALSE(QFile::exists(dir.file("NO.MDB")));
}

TEST_F(Gestor, LoadsItsMessagesAndEntitiesFromTheReferenceDatabase)
{
    // Set before booInicializar, because that call hands the model on to the error tree.
    gestor->strModelo = QStringLiteral("349");
    ASSERT_TRUE(gestor->booInicializar(Referencia()));
    EXPECT_EQ(Nombres(*gestor), (QStringList{"DECLARANTE", "OPERACION", "RECTIFICACION"}));
    EXPECT_EQ(gestor->objGestorMensajes->strMensaje(QStringLiteral("M_SIGUIENTE")), "Si&guiente >");
    EXPECT_EQ(gestor->objArbolErrores().strModelo(), "349");
    // The number is the position in the collection counted from 1: OPERACION is second and gives
    // 2. Spaces and case are ignored, and an unknown name gives 0.
    EXPECT_EQ(gestor->lngNumeroEntidad(QStringLiteral(" operacion ")), 2);
    EXPECT_EQ(gestor->lngNumeroEntidad(QStringLiteral("Rectificacion")), 3);
    EXPECT_EQ(gestor->lngNumeroEntidad(QStringLiteral("PERCEPTOR")), 0);
    const auto declarante = EntidadDe(*gestor, QStringLiteral("DECLARANTE"));
    EXPECT_TRUE(declarante->booComprobarExistencia());
    EXPECT_EQ(declarante->strTipoRegistro, "1");
    EXPECT_FALSE(EntidadDe(*gestor, QStringLiteral("OPERACION"))->booComprobarExistencia());
    EXPECT_EQ(EntidadDe(*gestor, QStringLiteral("RECTIFICACION"))->strPadre, "DECLARANTE");
    EXPECT_EQ(cajas.Count(), 0);

    // In Basque the messages and the entities' texts come from the Basque columns.
    clsGesImportacion eus;
    // The language has to be set before the load, which picks the columns of the texts by it. The
    // manager above kept its default, "C".
    eus.strIdioma = QStringLiteral("E");
    ASSERT_TRUE(eus.booInicializar(Referencia()));
    EXPECT_EQ(eus.objGestorMensajes->strMensaje(QStringLiteral("M_SIGUIENTE")), "&Hurrengoa >");
    EXPECT_EQ(EntidadDe(eus, QStringLiteral("OPERACION"))->strDescripcionPlural, "Eragiketak");
}

TEST_F(Gestor, EntitiesComeInTheirOrderAndLearnWhoDependsOnThem)
{
    auto entidades = EntidadesPrueba();
    // Entry 0 of the test entities is RECTIFICACION and entry 1 is OPERACION, although they load
    // in the opposite order. The names also mix case and carry a space after the comma.
    entidades[0].asociadas = QStringLiteral("OPERACION, declarante");
    entidades[1].asociadas = QStringLiteral("DECLARANTE");
    const QString bd = BaseConfiguracion(dir.file("CONF.MDB"), entidades, {"ENTIDAD_ASOCIADA"});
    // Without the column of associations the entities still load.
    ASSERT_TRUE(gestor->booInicializar(bd));
    EXPECT_EQ(Nombres(*gestor), (QStringList{"DECLARANTE", "OPERACION", "RECTIFICACION"}));

    clsGesImportacion asociado;
    ASSERT_TRUE(asociado.booInicializar(BaseConfiguracion(dir.file("ASOC.MDB"), entidades)));
    // Each row names the entities it is associated with, and the load records the relation the
    // other way round. RECTIFICACION names OPERACION and DECLARANTE, so it appears among the
    // dependents of both; nobody names RECTIFICACION, so it has none.
    EXPECT_EQ(Claves(*EntidadDe(asociado, QStringLiteral("DECLARANTE"))->colEntidadesDependientes),
              (QStringList{"OPERACION", "RECTIFICACION"}));
    EXPECT_EQ(Claves(*EntidadDe(asociado, QStringLiteral("OPERACION"))->colEntidadesDependientes),
              (QStringList{"RECTIFICACION"}));
    EXPECT_EQ(EntidadDe(asociado, QStringLiteral("RECTIFICACION"))->colEntidadesDependientes->Count(), 0);
}

TEST_F(Gestor, AnAssociatedEntityThatDoesNotExistFailsTheLoadAndKeepsTheEntities)
{
    auto entidades = EntidadesPrueba();
    // The unknown name stands first, so that the test shows the names after it are still worked
    // through.
    entidades[0].asociadas = QStringLiteral("PERCEPTOR, OPERACION");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Entidades"));
    gestor->strModelo = QStringLiteral("349");
    EXPECT_FALSE(gestor->booInicializar(BaseConfiguracion(dir.file("CONF.MDB"), entidades)));
    // The associations are resolved once the entities are in the collection, so a failure there
    // leaves all three loaded even though the call returns false.
    EXPECT_EQ(Nombres(*gestor), (QStringList{"DECLARANTE", "OPERACION", "RECTIFICACION"}));
    EXPECT_EQ(Claves(*EntidadDe(*gestor, QStringLiteral("OPERACION"))->colEntidadesDependientes),
              (QStringList{"RECTIFICACION"}))
        << "the names after the missing one are still recorded";
    EXPECT_EQ(gestor->objArbolErrores().strModelo(), "349");
}

TEST_F(Gestor, AnEntityThatCannotBeReadStopsTheLoad)
{
    // The first row read lacks its Spanish rejection text: its boxes, then the manager's, and no
    // entity at all.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Entidad"));
    // DECLARANTE is named because it comes first in the order of the load. The box of the entity's
    // own reading precedes this one.
    cajas.Expect(QStringLiteral("Error al cargar la entidad 'DECLARANTE'"), vb::vbOK, kTitulo);
    EXPECT_FALSE(gestor->booInicializar(BaseConfiguracion(dir.file("CONF.MDB"), EntidadesPrueba(), {"RECHAZO_CAS"})));
    EXPECT_EQ(gestor->colEntidades->Count(), 0);

    // Without ORDEN the query fails after its own box: no entity, and no failure of the load.
    clsGesImportacion sinOrden;
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    // A failed query counts as a result without rows, so the load returns true with no entities. A
    // row that cannot be read, as above, makes it return false.
    EXPECT_TRUE(sinOrden.booInicializar(BaseConfiguracion(dir.file("ORDEN.MDB"), EntidadesPrueba(), {"ORDEN"})));
    EXPECT_EQ(sinOrden.colEntidades->Count(), 0);

    // Two rows of one name: the second is refused and ends the load.
    clsGesImportacion repetida;
    auto entidades = EntidadesPrueba();
    // Entry 0 is the row that loads last. Renamed to 'operacion' it collides with OPERACION
    // regardless of case, and the two entities loaded before it stay.
    entidades[0].nombre = QStringLiteral("operacion");
    cajas.Expect(QStringLiteral("Esta clave ya está asociada"), vb::vbOK, QStringLiteral("Cargar Entidades"));
    EXPECT_FALSE(repetida.booInicializar(BaseConfiguracion(dir.file("REP.MDB"), entidades)));
    EXPECT_EQ(Nombres(repetida), (QStringList{"DECLARANTE", "OPERACION"}));
}

TEST_F(Gestor, WithoutItsMessageTableNoEntityIsLoadedAndTheTreeStillGetsTheModel)
{
    gestor->strModelo = QStringLiteral("349");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    // The last argument leaves the message table out of the database. Messages are loaded before
    // entities, so their failure ends the load with no entity read.
    EXPECT_FALSE(gestor->booInicializar(BaseConfiguracion(dir.file("CONF.MDB"), EntidadesPrueba(), {}, false)));
    EXPECT_EQ(gestor->colEntidades->Count(), 0);
    EXPECT_EQ(gestor->objArbolErrores().strModelo(), "349");
    // Checked here because the message table is empty, and TearDown will therefore allow any box.
    cajas.VerifyAllShown();
}

TEST_F(Gestor, ADatabaseThatCannotBeOpenedTouchesNothing)
{
    gestor->strModelo = QStringLiteral("349");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Inicializar"));
    EXPECT_FALSE(gestor->booInicializar(dir.file("NO_EXISTE.DOZ")));
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(gestor->objGestorMensajes->strTabla, "MENSAJES");
    EXPECT_EQ(gestor->objGestorMensajes->colMensajes->Count(), 0);
    EXPECT_EQ(gestor->colEntidades->Count(), 0);
    // The model is not handed to the tree when the database cannot be opened. Once it is open, the
    // tree gets the model even if the load fails later.
    EXPECT_EQ(gestor->objArbolErrores().strModelo(), "");
    EXPECT_FALSE(QFile::exists(dir.file("NO_EXISTE.DOZ")));
}

TEST_F(Gestor, AddsAnImportFormatWithTheRecordFormatsOfItsTable)
{
    QString aviso = QStringLiteral("nota");
    // The name is trimmed and put in capitals before it is stored: ' quillen ' is found as QUILLEN
    // and strNombre reads the same.
    ASSERT_TRUE(gestor->booAgregarFormato(QStringLiteral(" quillen "), Referencia(),
                                          QStringLiteral("MI_FORMATO_ENTRADA"),
                                          QStringLiteral("Fichero de declaraciones"), true, aviso));
    ASSERT_EQ(gestor->colFormatosImportacion->Count(), 1);
    const auto formato =
        vb::ToObjectAs<DKLIB_GIMP::clsFtoImportacion>(gestor->colFormatosImportacion->Item(QStringLiteral("QUILLEN")));
    ASSERT_TRUE(formato);
    EXPECT_EQ(formato->strNombre, "QUILLEN");
    EXPECT_EQ(formato->strFichero, "MI_FORMATO_ENTRADA");
    EXPECT_EQ(formato->strDescripcion, "Fichero de declaraciones");
    EXPECT_TRUE(formato->booEditable);
    EXPECT_EQ(formato->strNotaAviso, "nota");
    // The format brings its own file manager, filled with one record format per record type of the
    // table: here 1, 2 and 9.
    for (const char* tipo : {"1", "2", "9"})
        EXPECT_TRUE(formato->objGesFicheros->colFormatos().Contains(QString::fromLatin1(tipo))) << tipo;

    // A second format of that name is refused; the first stays.
    cajas.Expect(QStringLiteral("Esta clave ya está asociada"), vb::vbOK, QStringLiteral("Agregar Formato"));
    // The box quotes the description first, then the name in its stored form and the table, joined
    // by '.->'.
    cajas.Expect(QStringLiteral("Error al agregar el formato 'Otro' - QUILLEN.->MI_FORMATO_ENTRADA"), vb::vbOK,
                 kTitulo);
    EXPECT_FALSE(gestor->booAgregarFormato(QStringLiteral("QUILLEN"), Referencia(),
                                           QStringLiteral("MI_FORMATO_ENTRADA"), QStringLiteral("Otro"), false));
    // A table without formats adds nothing, and is no failure.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    cajas.Expect(QStringLiteral("Error al recuperar los formatos de la tabla 'NINGUNA'"));
    // Two boxes appear and the call still returns true, so a caller has to look in
    // colFormatosImportacion to know whether the format was added.
    EXPECT_TRUE(gestor->booAgregarFormato(QStringLiteral("OTRO"), Referencia(), QStringLiteral("NINGUNA"),
                                          QStringLiteral("Otro"), false));
    // A database that cannot be opened is.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Formato"));
    cajas.Expect(QStringLiteral("Error al agregar el formato 'Otro' - OTRO.->MI_FORMATO_ENTRADA"), vb::vbOK, kTitulo);
    EXPECT_FALSE(gestor->booAgregarFormato(QStringLiteral("OTRO"), dir.file("NO.DOZ"),
                                           QStringLiteral("MI_FORMATO_ENTRADA"), QStringLiteral("Otro"), false));
    ASSERT_EQ(gestor->colFormatosImportacion->Count(), 1);
    // The same object as at the start: none of the three later calls replaced it or added another.
    EXPECT_EQ(vb::ToObjectAs<DKLIB_GIMP::clsFtoImportacion>(gestor->colFormatosImportacion->Item(1)), formato);
}

TEST_F(Gestor, SettingsOfItsIniFile)
{
    // Points the manager at a file of the scratch folder, so that the test neither reads nor
    // changes the INI file of the default path.
    gestor->StrFicheroINI = dir.file("DEKOR_2012.INI");
    EXPECT_EQ(gestor->strParametroIni(QStringLiteral("Fichero")), "");
    // With two arguments the method writes and with one it reads. The value loses its outer
    // spaces, and the name of the setting is found in any case.
    gestor->strParametroIni(QStringLiteral("Fichero"), QStringLiteral(" /datos/349.txt "));
    EXPECT_EQ(gestor->strParametroIni(QStringLiteral("fichero")), "/datos/349.txt");
    EXPECT_EQ(gestor->strParametroIni(QStringLiteral("Juego Caracteres")), "");
    QFile f(gestor->StrFicheroINI);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw file is read to pin the section name, which the reading method does not reveal.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[Importacion]")));
    // A file that cannot be written is passed over silently.
    gestor->StrFicheroINI = dir.file("no/existe/DEKOR_2012.INI");
    gestor->strParametroIni(QStringLiteral("Fichero"), QStringLiteral("x"));
    EXPECT_EQ(gestor->strParametroIni(QStringLiteral("Fichero")), "");
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Gestor, ItsReleaseShowsTheProgressWindowOfM_DESCARGA)
{
    ASSERT_TRUE(gestor->booInicializar(Referencia()));
    // A weak pointer does not keep the collection alive, so it expires only if the release really
    // lets go of it.
    std::weak_ptr<vb::Collection> entidades = gestor->colEntidades;
    QStringList titulos;
    QTimer vigia;
    // The release runs inside one blocking call, so the window can be seen only from the event
    // loop. The timer notes each new title once, however often it fires.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* avance = dynamic_cast<Comun_Formularios::F_AVANCE*>(f); avance && avance->IsVisible())
                if (!titulos.contains(avance->lblTitulo().Caption()))
                    titulos << avance->lblTitulo().Caption();
    });
    // An interval of 0 fires whenever events are processed, which gives the best chance of
    // catching a window that is up only briefly.
    vigia.start(0);
    gestor.reset();
    vigia.stop();
    EXPECT_EQ(titulos, (QStringList{"Liberando recursos ..."}));
    EXPECT_TRUE(entidades.expired());
    // Looks through all open forms, hidden ones included, so a window that was merely hidden would
    // also be found.
    for (forms::Form* f : forms::Form::Forms())
        EXPECT_FALSE(dynamic_cast<Comun_Formularios::F_AVANCE*>(f)) << "the progress window is gone";
}

// The processing of a data file and the import of its records: the result rows and grids of the
// wizard, the keys, parent chains and log of the processing, the lines of the data file, and the
// hand-over of the kept records to the application's importer.
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "ConfiguracionImportacion.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/ImportProcessing.h"
#include "DKLIB_GIMP/clsDatoImp.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Shape.h"
#include "support/MessageRecorder.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using DKLIB_GIMP::ImportProcessing;
using DKLIB_GIMP_Formularios::clsGesImportacion;
using DKLIB_GIMP_Formularios::F_IMPORTAR;
using gimp_pruebas::Referencia;

namespace {

// Builds an entity without a database. An entity whose parent is its own name is a root, and the
// plural is the name plus an S, which the tests of the wizard look for in captions.
std::shared_ptr<DKLIB_GIMP::clsEntidad> Entidad(const QString& nombre, const QString& padre, const QString& tipo)
{
    auto e = std::make_shared<DKLIB_GIMP::clsEntidad>();
    e->strNombre = nombre;
    e->strPadre = padre;
    e->strTipoRegistro = tipo;
    e->strDescripcionPlural = nombre + QStringLiteral("S");
    e->strMensajeRechazo = QStringLiteral("Rechazado ") + nombre;
    return e;
}

// Keys the entities by name and keeps the order of the list. That order matters: ImportProcessing
// refers to an entity by its position, counted from 0.
vb::CollectionPtr Entidades(const QList<std::shared_ptr<DKLIB_GIMP::clsEntidad>>& lista)
{
    auto c = vb::Collection::New();
    for (const auto& e : lista)
        c->Add(vb::ToVariant(std::static_pointer_cast<vb::Object>(e)), e->strNombre);
    return c;
}

// Declarant (root), operation (child) and a detail of the operation (grandchild).
vb::CollectionPtr TresNiveles()
{
    // Positions 0, 1 and 2 are the indexes passed to NuevoRegistro and the other calls, while the
    // record types '1', '2' and '3' are what a line of the file would carry.
    return Entidades({Entidad("DECLARANTE", "DECLARANTE", "1"), Entidad("OPERACION", "DECLARANTE", "2"),
                      Entidad("DETALLE", "OPERACION", "3")});
}

// A record with a single value, which serves as a mark to recognise the record by when it turns up
// in a chain.
vb::CollectionPtr Valores(const QString& v)
{
    auto c = vb::Collection::New();
    c->Add(v, QStringLiteral("K_1"));
    return c;
}

// ---- The processing's decisions ------------------------------------------------------------------

TEST(ProcesoImportacion, KeysParentChainsAndRejectedParents)
{
    ImportProcessing p;
    p.Iniciar(*TresNiveles(), QString());
    // The record type is trimmed and turned into the position of the entity from 0: type 2 belongs
    // to the second entity, so 1. A type that no entity has gives -1.
    EXPECT_EQ(p.lngEntidadDeFormato(QStringLiteral(" 2 ")), 1);
    EXPECT_EQ(p.lngEntidadDeFormato(QStringLiteral("7")), -1);

    // An operation before any declarant has no parent to link to.
    QString clave, padre;
    // NuevoRegistro fills both texts. The key is used up even if the record is rejected
    // afterwards, so the next record gets K_2.
    p.NuevoRegistro(1, clave, padre);
    EXPECT_EQ(clave, QStringLiteral("K_1"));
    EXPECT_EQ(padre, QString());
    vb::Collection datos;
    EXPECT_FALSE(p.booAsociarDato(datos, 1, Valores("op0")));

    // A kept declarant, its operation and the operation's detail: the chain own values first.
    p.NuevoRegistro(0, clave, padre);
    ASSERT_EQ(clave, QStringLiteral("K_2"));
    vb::Collection d0;
    ASSERT_TRUE(p.booAsociarDato(d0, 0, Valores("dec")));
    // Only a stored record can act as a parent later. For each record the order is NuevoRegistro,
    // then booAsociarDato, then AlmacenarDato if the record is kept.
    p.AlmacenarDato(Valores("dec"), 0, clave, padre);
    p.NuevoRegistro(1, clave, padre);
    EXPECT_EQ(padre, QStringLiteral("K_2"));
    vb::Collection d1;
    ASSERT_TRUE(p.booAsociarDato(d1, 1, Valores("op")));
    p.AlmacenarDato(Valores("op"), 1, clave, padre);
    p.NuevoRegistro(2, clave, padre);
    vb::Collection d2;
    ASSERT_TRUE(p.booAsociarDato(d2, 2, Valores("det")));
    // The chain climbs from the record to its root, with each link keyed by its entity name:
    // DETALLE, OPERACION, DECLARANTE.
    ASSERT_EQ(d2.Count(), 3);
    EXPECT_EQ(d2.KeyAt(1), QStringLiteral("DETALLE"));
    EXPECT_EQ(d2.KeyAt(3), QStringLiteral("DECLARANTE"));
    EXPECT_EQ(d2.ItemCollection(2)->ItemText(1), QStringLiteral("op"));
    p.AlmacenarDato(Valores("det"), 2, clave, padre);

    // The import's chain of the stored detail is the same, own values first.
    vb::Collection cadena;
    // The store holds kept records only, so positions and keys differ. The first operation took
    // K_1 and was not stored; the detail has key K_4 but is item 3.
    p.ObtenerDatosImportacion(cadena, *vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(p.mcolDatos->Item(3)));
    ASSERT_EQ(cadena.Count(), 3);
    EXPECT_EQ(cadena.ItemCollection(1)->ItemText(1), QStringLiteral("det"));
    EXPECT_EQ(cadena.ItemCollection(3)->ItemText(1), QStringLiteral("dec"));

    // A declarant that is not kept (rejected): its operation points to it and is rejected too.
    p.NuevoRegistro(0, clave, padre);
    p.NuevoRegistro(1, clave, padre);
    // The parent is the latest declarant, K_5, even though it was never stored. Falling back to
    // the kept K_2 would attach the operation to the wrong declarant.
    EXPECT_EQ(padre, QStringLiteral("K_5"));
    vb::Collection d3;
    EXPECT_FALSE(p.booAsociarDato(d3, 1, Valores("op2")));

    // A new run counts keys from 1 again.
    p.Iniciar(*TresNiveles(), QString());
    p.NuevoRegistro(0, clave, padre);
    EXPECT_EQ(clave, QStringLiteral("K_1"));
    EXPECT_EQ(p.mcolDatos->Count(), 0);
}

TEST(ProcesoImportacion, LogEntriesAreWindows1252CrLfAndStopAfter500)
{
    testing_support::ScratchDir dir;
    const QString log = dir.file("Importacion.Log");
    {
        // The block closes the old file before the run starts, since Iniciar has to delete it.
        QFile viejo(log);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("de otra vez\r\n");
    }
    ImportProcessing p;
    p.Iniciar(*TresNiveles(), log);
    EXPECT_FALSE(QFile::exists(log)) << "a run starts with no log";
    vb::Collection errores;
    errores.Add(QStringLiteral("Falta el año"));
    errores.Add(QStringLiteral("Otro"));
    p.RegistrarErrores(QStringLiteral("1349ÑA"), errores);
    // RegistrarErrores empties the collection it is given, so the caller can reuse it for the next
    // record.
    EXPECT_EQ(errores.Count(), 0);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The number fills seven columns, right aligned, then two spaces and the line of the record. Ñ
    // is the byte D1 and ñ is F1 in Windows-1252. The literal is split after \xD1 because the A
    // would otherwise be read as part of the hexadecimal escape.
    EXPECT_EQ(f.readAll(), QByteArray("      1  1349\xD1"
                                      "A\r\n \r\n          * Falta el a\xF1o\r\n          * Otro\r\n \r\n"));
    f.close();
    // Together with the record above this makes 501. The last one is still counted in
    // lngRegistrosLog but no longer written to the file.
    for (int k = 2; k <= 501; ++k) {
        errores.Add(QStringLiteral("e"));
        p.RegistrarErrores(QStringLiteral("r%1").arg(k), errores);
    }
    EXPECT_EQ(p.lngRegistrosLog, 501);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray todo = f.readAll();
    EXPECT_TRUE(todo.contains("    500  r500\r\n"));
    EXPECT_FALSE(todo.contains("r501"));
}

// A log that cannot be written, or whose previous run's entries cannot be deleted, is told by the
// processing: its counter still counts every logged record.
TEST(ProcesoImportacion, ALogThatCannotBeWrittenIsToldAndTheRecordsStillCount)
{
    testing_support::ScratchDir dir;
    // A folder with the name of the log can be neither deleted as a file nor opened for writing,
    // so this case fails at both points.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("carpeta/Importacion.Log")));
    struct Caso {
        const char* log;
        bool fallidoAlIniciar;
        bool fallidoAlEscribir;
    };
    // With a missing folder there is no old log to delete, so starting succeeds and the failure
    // shows only at the first write.
    for (const Caso c : {Caso{"Importacion.Log", false, false}, Caso{"no_existe/Importacion.Log", false, true},
                         Caso{"carpeta/Importacion.Log", true, true}}) {
        SCOPED_TRACE(c.log);
        ImportProcessing p;
        p.Iniciar(*TresNiveles(), dir.file(QString::fromLatin1(c.log)));
        EXPECT_EQ(p.booLogFallido, c.fallidoAlIniciar);
        vb::Collection errores;
        for (int k = 1; k <= 2; ++k) {
            errores.Add(QStringLiteral("e"));
            p.RegistrarErrores(QStringLiteral("r%1").arg(k), errores);
            // The errors are cleared even when they could not be written; otherwise they would be
            // reported again with the next record.
            EXPECT_EQ(errores.Count(), 0);
        }
        EXPECT_EQ(p.lngRegistrosLog, 2);
        EXPECT_EQ(p.booLogFallido, c.fallidoAlEscribir);
        // A new run over a log that can be written starts without the failure.
        p.Iniciar(*TresNiveles(), dir.file(QStringLiteral("otro.Log")));
        EXPECT_FALSE(p.booLogFallido);
    }
}

TEST(ProcesoImportacion, ProgressTexts)
{
    // Points separate the thousands and a comma the decimals, and percentages have two decimals: 1
    // of 3 gives 33,33%.
    EXPECT_EQ(ImportProcessing::strTextoAvance(1234, 1234567), QStringLiteral("1.234 / 1.234.567 Bytes."));
    EXPECT_EQ(ImportProcessing::strPorcentaje(1, 3), QStringLiteral("33,33%"));
    // A total of 0 counts as complete, which avoids a division by zero for an empty file.
    EXPECT_EQ(ImportProcessing::strPorcentaje(0, 0), QStringLiteral("100,00%"));
}

TEST(ProcesoImportacion, LinesEndAtCrLfLfOrCr)
{
    testing_support::ScratchDir dir;
    const QString ruta = dir.file("datos.txt");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mixes the three line endings in one file. The byte A4 is ¤ in Windows-1252, so it also shows
    // how the reader decodes the text.
    QByteArray bytes = "uno\r\ndos\ntres\rcuatro\xA4";
    // A line longer than one read of the file.
    bytes += "\r\n" + QByteArray(70000, 'x') + "\r";
    f.write(bytes);
    f.close();
    DKLIB_GIMP::ImportFileReader r;
    ASSERT_TRUE(r.Abrir(ruta));
    QStringList lineas;
    while (!r.AtEnd())
        lineas << r.LeerLinea();
    // The final CR ends the fifth line and does not begin an empty sixth one, and each CR LF pair
    // counts as one ending rather than two.
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas.mid(0, 3), (QStringList{"uno", "dos", "tres"}));
    EXPECT_EQ(lineas[3], QStringLiteral("cuatro¤"));
    // The full length shows that the pieces of successive reads are joined, and that a line is not
    // cut where a read ends.
    EXPECT_EQ(lineas[4].size(), 70000);
}

// ---- The wizard ----------------------------------------------------------------------------------

// An importer that records the wizard's calls and answers from a script.
class ImportadorFalso : public DKLIB_GIMP::IAplicacionImportacion {
public:
    // A snapshot of one call. Names and counts are copied because the collections belong to the
    // caller, which may change them afterwards.
    struct Llamada {
        QStringList entidades; // keys of the data collection, own first
        QString entidad;
        int siguientes = 0;
        QString siguiente;
        bool reemplazar = false;
    };
    QList<Llamada> llamadas;
    int antes = 0;
    // Items whose call sets the next-handled flag (1-based call number).
    QSet<int> tratanSiguiente;
    int erroresPorLlamada = 0;
    // The call (1-based) that fails with a run-time error.
    int fallaLlamada = 0;
    // Whether the import's progress window showed its cancel button, seen at each call.
    QList<bool> cancelarVisible;

    void CargarFormato(const QString&) override {}
    void AntesDeImportar(forms::Form*) override { ++antes; }
    bool booVALIDAR(vb::Collection&, const QString&, DKLIB_GIMP::IGestorImportacion&, const QString&, const QString&,
                    bool&, bool&, vb::Collection&) override
    {
        return true;
    }
    bool booCompletarDatosRectificacion() override { return true; }
    void AgregarNoImportable(const QString&, const QString&, const QString&, const QString&,
                             DKLIB_GIMP::IGestorImportacion&) override
    {
    }
    bool booIdentificarRegistrosEspeciales(const QString&, QString&, const QString&, const QString&) override
    {
        return false;
    }
    // Notes the call first and then plays the script, so that a call told to fail is recorded too.
    bool booIMPORTAR(vb::Collection& datos, const QString& objeto, const vb::Collection& siguientes,
                     const QString& siguiente, bool& tratado, bool reemplazar, bool, vb::Collection& errores) override
    {
        // Looks for the progress window among the open forms at the moment of the call. Without a
        // visible one nothing is noted, so the length of the list also tells whether the window
        // was up.
        for (forms::Form* f : forms::Form::Forms())
            if (auto* avance = dynamic_cast<Comun_Formularios::F_AVANCE*>(f); avance && avance->IsVisible())
                cancelarVisible << avance->cmdCancelar().Visible();
        Llamada l;
        for (int k = 1; k <= datos.Count(); ++k)
            l.entidades << datos.KeyAt(k);
        l.entidad = objeto;
        l.siguientes = siguientes.Count();
        l.siguiente = siguiente;
        l.reemplazar = reemplazar;
        llamadas << l;
        // The call is already in the list, so the size of the list is its own number counted from
        // 1.
        if (tratanSiguiente.contains(int(llamadas.size())))
            tratado = true;
        // Each text carries the number of the call and its own number, as in 'error 4.106', so a
        // test can tell which call a listed line came from.
        for (int k = 0; k < erroresPorLlamada; ++k)
            errores.Add(QStringLiteral("error %1.%2").arg(llamadas.size()).arg(k + 1));
        // Raised after the errors were added, so the caller is left with texts from a call that
        // did not finish.
        if (fallaLlamada == int(llamadas.size()))
            vb::Raise(vb::errInvalidCall);
        return true;
    }
    bool booImportarRectificacion(vb::Collection&, bool, bool, vb::Collection&) override { return true; }
};

// Makes inherited members public, so that tests can run single steps of the wizard and set its
// state without going through its pages.
class F_IMPORTAR_Abierta : public F_IMPORTAR {
public:
    using F_IMPORTAR::CargarDatosImportar;
    using F_IMPORTAR::ConfigurarGrid;
    using F_IMPORTAR::mbooExiste;
    using F_IMPORTAR::mcolDatos;
    using F_IMPORTAR::RealizarImportacion;
};

class Asistente : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before anything uses the settings, so they go to the scratch folder.
        gestor.StrFicheroINI = dir.file("G.INI");
        ASSERT_TRUE(gestor.booInicializar(Referencia()));
        ASSERT_TRUE(gestor.booAgregarFormato(QStringLiteral("QUILLEN"), Referencia(),
                                             QStringLiteral("MI_FORMATO_ENTRADA"), QStringLiteral("349"), false));
        gestor.objAppImportacion = importador;
        // The form holds a plain pointer to the manager and needs it, with entities and formats in
        // place, before Load builds its controls.
        f.objGesImportacion = &gestor;
        f.Load();
    }
    void TearDown() override { f.Unload(); }

    testing_support::MessageRecorder cajas;
    testing_support::ScratchDir dir;
    clsGesImportacion gestor;
    std::shared_ptr<ImportadorFalso> importador = std::make_shared<ImportadorFalso>();
    // Declared last, so it is destroyed first: the manager it points to is still there at that
    // moment.
    F_IMPORTAR_Abierta f;
};

TEST_F(Asistente, RowsShareTheFrameAndASecondRunLeavesOneRowPerEntity)
{
    struct Caso {
        int n, bloque, grid, cierre;
    };
    // The blocks share 4590 twips with gaps of 30 between them: two take (4590 - 30) / 2 = 2280,
    // three take 1510. Four would get 1125, less than the least height of 1455, so they keep 1455
    // and the frame grows. A grid is 240 lower than its block, and the closing row lies 30 under
    // the last one: 630 + 4 x 1455 + 4 x 30 = 6570.
    for (const Caso c :
         {Caso{1, 4590, 4350, 5250}, Caso{2, 2280, 2040, 5250}, Caso{3, 1510, 1270, 5250}, Caso{4, 1455, 1215, 6570}}) {
        SCOPED_TRACE(c.n);
        QList<std::shared_ptr<DKLIB_GIMP::clsEntidad>> lista;
        for (int k = 0; k < c.n; ++k)
            lista << Entidad(QStringLiteral("E%1").arg(k), QStringLiteral("E%1").arg(k), QStringLiteral("1"));
        gestor.colEntidades = Entidades(lista);
        // The second pass finds the rows of the first still loaded and has to arrive at the same
        // counts and positions instead of adding rows.
        for (int vez = 0; vez < 2; ++vez) {
            f.CargarDatosImportar();
            EXPECT_EQ(f.shaRectangulo(0).Height(), c.bloque);
            EXPECT_EQ(f.GrdEntidad(0).Height(), c.grid);
            EXPECT_EQ(f.shaRectangulo(99).Top(), c.cierre);
            EXPECT_EQ(f.lblEntidad(99).Top(), c.cierre + 50);
            // The labels have one element more than the entities, the closing row at index 99. The
            // grids have no such element.
            EXPECT_EQ(f.ControlArray(QStringLiteral("lblEntidad")).size(), c.n + 1);
            EXPECT_EQ(f.ControlArray(QStringLiteral("GrdEntidad")).size(), c.n);
            EXPECT_EQ(f.lblEntidad(c.n - 1).Caption(), QStringLiteral("E%1S").arg(c.n - 1));
            EXPECT_EQ(f.lblProcesados(c.n - 1).Caption(), QStringLiteral("0"));
            if (c.n == 2) {
                // The second block starts at 630 + 2280 + 30 = 2940, and its grid 210 below that.
                EXPECT_EQ(f.lblEntidad(1).Top(), 2940);
                EXPECT_EQ(f.GrdEntidad(1).Top(), 3150);
            }
            f.lblRechazados(99).SetCaption(QStringLiteral("7"));
        }
    }
    // No entities: no rows, the closing row under block 0, no box.
    gestor.colEntidades = vb::Collection::New();
    f.CargarDatosImportar();
    EXPECT_EQ(f.shaRectangulo(99).Top(), 630 + 1455 + 30);
    // Row 0 and the closing row 99 stay even when there is no entity to show.
    EXPECT_EQ(f.ControlArray(QStringLiteral("lblEntidad")).size(), 2);
}

TEST(CampoMostrable, HiddenKindsAndShortDescriptions)
{
    struct Caso {
        const char* visor;
        bool mostrable;
    };
    for (const Caso c : {Caso{"", true}, Caso{"FILLER", false}, Caso{"FILLER,", false},
                         Caso{"IMPORTACION_OCULTO", false}, Caso{"IMPORTACION_OCULTO,", false}, Caso{"NIF,", true}}) {
        vb::Collection campo;
        // Twelve empty items put the kind of viewer in place 13, where booCampoMostrable looks for
        // it.
        for (int k = 1; k <= 12; ++k)
            campo.Add(QString());
        campo.Add(QString::fromLatin1(c.visor));
        EXPECT_EQ(F_IMPORTAR::booCampoMostrable(campo), c.mostrable) << c.visor;
    }
    vb::Collection corto;
    corto.Add(QStringLiteral("x"));
    // A description with fewer items counts as not showable, instead of raising an error for the
    // missing place.
    EXPECT_FALSE(F_IMPORTAR::booCampoMostrable(corto));
}

TEST_F(Asistente, TheImportHandsEachItemWithItsChainAndLooksAhead)
{
    gestor.colEntidades = TresNiveles();
    ImportProcessing p;
    p.Iniciar(*gestor.colEntidades, QString());
    QString clave, padre;
    vb::Collection d;
    // Gives a declarant, its operation, the operation's detail and two more operations, in the
    // order of a data file. The later operations hang from the declarant, not from the detail
    // before them.
    for (int i : {0, 1, 2, 1, 1}) {
        p.NuevoRegistro(i, clave, padre);
        p.AlmacenarDato(Valores(clave), i, clave, padre);
    }
    f.mcolDatos = p.mcolDatos;
    // The option is set while no records exist, to show that mbooExiste comes first and the option
    // alone replaces nothing.
    f.mbooExiste = false;
    f.opt(1).SetValue(true);
    // The third call, the one for the detail, says that it also took care of the next item. One of
    // the operations after it therefore gets no call of its own.
    importador->tratanSiguiente = {3};
    importador->erroresPorLlamada = 130;
    f.RealizarImportacion();

    EXPECT_EQ(importador->antes, 1);
    // Item 5 was handled with item 4: four calls.
    ASSERT_EQ(importador->llamadas.size(), 4);
    EXPECT_EQ(importador->llamadas[0].entidades, QStringList{"DECLARANTE"});
    // Each call also receives the entity of the item that follows, so the importer can decide
    // whether to take both together.
    EXPECT_EQ(importador->llamadas[0].siguiente, QStringLiteral("OPERACION"));
    EXPECT_EQ(importador->llamadas[2].entidades, (QStringList{"DETALLE", "OPERACION", "DECLARANTE"}));
    EXPECT_EQ(importador->llamadas[3].entidades, (QStringList{"OPERACION", "DECLARANTE"}));
    EXPECT_EQ(importador->llamadas[3].entidad, QStringLiteral("OPERACION"));
    // Without existing records nothing is replaced, whatever the option shows.
    for (const auto& l : importador->llamadas)
        EXPECT_FALSE(l.reemplazar);
    // The result heads the list: the items of each of the three entities handed over, then that texts
    // follow. 4 x 130 texts: the list keeps 500 lines in all, the last selected.
    const QString pasados = gestor.objGestorMensajes->strMensaje(QStringLiteral("M_RESULTADO_ENTIDAD"));
    for (int k = 0; k < 3; ++k) {
        const auto e = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(gestor.colEntidades->Item(k + 1));
        // Three operations are counted although only two had a call: the one handled along with
        // another item is counted too. The declarant and the detail count 1 each.
        EXPECT_EQ(f.lstErrores().List(k), pasados.arg(e->strDescripcionPlural.toLower()).arg(k == 1 ? 3 : 1)) << k;
    }
    EXPECT_EQ(f.lstErrores().List(3), gestor.objGestorMensajes->strMensaje(QStringLiteral("M_RESULTADO_AVISOS")));
    EXPECT_EQ(f.lstErrores().List(4), QStringLiteral("error 1.1"));
    EXPECT_EQ(f.lstErrores().ListCount(), 500);
    EXPECT_EQ(f.lstErrores().ListIndex(), 499);
    // Three result lines and the line announcing the texts leave room for 496 of the 520. The
    // first three calls take 390, so the last line kept is number 106 of the fourth call.
    EXPECT_EQ(f.lstErrores().List(499), QStringLiteral("error 4.106"));
    EXPECT_FALSE(f.cmd(0).Enabled());
    EXPECT_FALSE(f.cmd(1).Enabled());
    EXPECT_EQ(f.lbl(9).Caption(), gestor.objGestorMensajes->strMensaje(QStringLiteral("M_FINAL_IMPORTACION")));

    // The last item goes with an empty look-ahead; with existing records opt(1) decides.
    importador->llamadas.clear();
    importador->tratanSiguiente.clear();
    importador->erroresPorLlamada = 0;
    f.mbooExiste = true;
    // Runs again over the same store, which the first import has left intact.
    f.RealizarImportacion();
    ASSERT_EQ(importador->llamadas.size(), 5);
    EXPECT_EQ(importador->llamadas[4].siguientes, 0);
    EXPECT_EQ(importador->llamadas[4].siguiente, QString());
    // The look-ahead is a whole chain, not only the next record: item 5 is an operation, so it
    // brings itself and its declarant.
    EXPECT_EQ(importador->llamadas[3].siguientes, 2);
    EXPECT_TRUE(importador->llamadas[4].reemplazar);
}

// A store of five root items, the wizard's data to import.
vb::CollectionPtr CincoRaices(const vb::Collection& entidades)
{
    // The processing object is local, but the store is shared, so the returned collection lives on
    // without it.
    ImportProcessing p;
    p.Iniciar(entidades, QString());
    QString clave, padre;
    for (int k = 0; k < 5; ++k) {
        p.NuevoRegistro(0, clave, padre);
        p.AlmacenarDato(Valores(clave), 0, clave, padre);
    }
    return p.mcolDatos;
}

TEST_F(Asistente, TheProgressWindowOfTheImportOffersCancelOnlyWhenTheImporterAsks)
{
    gestor.colEntidades = TresNiveles();
    for (bool visualizar : {false, true}) {
        SCOPED_TRACE(visualizar);
        f.mcolDatos = CincoRaices(*gestor.colEntidades);
        importador->booVisualizarCancelar = visualizar;
        importador->cancelarVisible.clear();
        EXPECT_EQ(f.booVisibleCancelar(), visualizar);
        f.RealizarImportacion();
        // Five equal entries, one per item: the window was up during each call and its button did
        // not change on the way.
        EXPECT_EQ(importador->cancelarVisible, QList<bool>(5, visualizar));
    }
    // No importer at all: no cancel button either.
    gestor.objAppImportacion.reset();
    // The wizard has to cope with a manager that has no importer set, and then answers false.
    EXPECT_FALSE(f.booVisibleCancelar());
}

TEST_F(Asistente, AfterARunTimeErrorTheLaterItemsAreImportedButTheirTextsNotListed)
{
    gestor.colEntidades = TresNiveles();
    f.mcolDatos = CincoRaices(*gestor.colEntidades);
    importador->erroresPorLlamada = 2;
    // The second of five calls fails, so there are items before and after it to compare.
    importador->fallaLlamada = 2;
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Realizar Importación"));
    f.RealizarImportacion();
    cajas.VerifyAllShown();
    // The error does not stop the loop: the remaining three items are still handed over.
    EXPECT_EQ(importador->llamadas.size(), 5);
    // The texts of the first call only.
    ASSERT_EQ(f.lstErrores().ListCount(), 2);
    EXPECT_EQ(f.lstErrores().List(0), QStringLiteral("error 1.1"));
    EXPECT_EQ(f.lstErrores().List(1), QStringLiteral("error 1.2"));
    // The import still ends in the usual way, with its final message and the button disabled.
    EXPECT_EQ(f.lbl(9).Caption(), gestor.objGestorMensajes->strMensaje(QStringLiteral("M_FINAL_IMPORTACION")));
    EXPECT_FALSE(f.cmd(1).Enabled());
}

// The grid of an entity whose format (a table of the test's own) holds one field of each kind.
class Rejilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A table made for the test has one field for each case: a number, a field without
        // description, a type written 'num ' with a space, a hidden kind and a short text.
        const QString bd = testing_support::CreateScratchDatabase(
            dir, QStringLiteral("formatos.mdb"),
            {QStringLiteral("CREATE TABLE [MI_FORMATO_ENTRADA] ([TIPO_REG] TEXT(20) NOT NULL, [ORDEN] LONG NOT NULL, "
                            "[NOMBRE] TEXT(50), [LONGITUD] LONG, [TIPO_DATO] TEXT(20), [TIPO_VISOR] TEXT(100), "
                            "[OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), [CONTADOR] TEXT(10), [OBLIGATORIO] TEXT(1), "
                            "[VAL_DEF] TEXT(255), [DESCRIPCION] TEXT(255), [DEFINE_REG] TEXT(1), "
                            "CONSTRAINT [PK] PRIMARY KEY ([TIPO_REG], [ORDEN]))"),
             Campo(1, "TIPO_REG", 1, "NUM", "", "Tipo", "S"), Campo(2, "NOMBRE", 20, "TXT", "", "", "N"),
             Campo(3, "IMPORTE", 10, "num ", "", "Importe", "N"),
             Campo(4, "RELLENO", 5, "TXT", "FILLER,", "Relleno", "N"),
             Campo(5, "CODIGO", 3, "TXT", "", "Código", "N")});
        gestor.StrFicheroINI = dir.file("G.INI");
        ASSERT_TRUE(gestor.booInicializar(Referencia()));
        ASSERT_TRUE(gestor.booAgregarFormato(QStringLiteral("PRUEBA"), bd, QStringLiteral("MI_FORMATO_ENTRADA"),
                                             QStringLiteral("349"), false));
        f.objGesImportacion = &gestor;
        f.Load();
    }
    void TearDown() override { f.Unload(); }
    // Gives the INSERT for one field of record type 7. The order serves as the counter too, and
    // the name as the property.
    static QString Campo(int orden, const char* nombre, int longitud, const char* tipo, const char* visor,
                         const char* descripcion, const char* define)
    {
        // The single arg calls fill %1 to %3 one after another, and the last call fills %4 to %7
        // in one go, so a text among those four that held a percent sign would not be filled
        // again.
        return QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] VALUES ('7', %1, '%2', %3, '%4', '%5', 'OBJ', '%2', "
                              "'%1', 'N', '', '%6', '%7')")
            .arg(orden)
            .arg(QString::fromUtf8(nombre))
            .arg(longitud)
            .arg(QString::fromUtf8(tipo), QString::fromUtf8(visor), QString::fromUtf8(descripcion),
                 QString::fromUtf8(define));
    }

    testing_support::MessageRecorder cajas;
    testing_support::ScratchDir dir;
    clsGesImportacion gestor;
    // Comes after the manager so that it is destroyed before it, as the form points to the
    // manager.
    F_IMPORTAR_Abierta f;
};

TEST_F(Rejilla, EachFieldGetsItsOwnWidthTitleAndAlignment)
{
    // Leaves a text in the heading of a column that will be hidden, so the empty title expected
    // below proves that the old one was cleared.
    f.GrdEntidad(0).SetTextMatrix(0, 1, QStringLiteral("antes"));
    // The record type '7' of the entity selects the fields inserted in SetUp. A field goes to the
    // column of its order less one, so IMPORTE, third, is column 2.
    f.ConfigurarGrid(f.GrdEntidad(0), *Entidad("E", "E", "7"));
    const forms::FlexGrid& g = f.GrdEntidad(0);
    // Data widths are counted in letters X in the font of the form, while headings are measured
    // below in the font of the grid.
    const double x = forms::TextWidth(QStringLiteral("X"), f.Client()->font());
    ASSERT_GT(x, 0);
    // Guards the case of CODIGO: it tests the least width of 500 only if three letters are
    // narrower than that in the font in use.
    ASSERT_LT(3 * x, 500);
    struct Caso {
        int col;
        int ancho;
        const char* titulo;
        int alineacion;
    };
    // Never narrower than the heading with its margins: a number's heading, at the right, was cut on
    // the left.
    const auto conTitulo = [&](int ancho, const char* titulo) {
        // The heading needs its own width plus 12 pixels, turned into twips. The column takes this
        // or its data width, whichever is larger.
        return std::max(ancho, int(forms::TextWidth(QString::fromUtf8(titulo), g.Widget()->font())) +
                                   12 * forms::TwipsPerPixel);
    };
    // Column 3 is left out because its kind is hidden, and is checked after the loop. Alignment 7
    // puts numbers at the right and 1 puts texts at the left.
    const Caso casos[] = {
        {0, conTitulo(500, "Tipo"), "Tipo", 7},               // a length of 1 gives the least width
        {1, 0, "", 1},                                        // an empty description: the column hidden
        {2, conTitulo(int(10 * x), "Importe"), "Importe", 7}, // "num " is a number
        {4, conTitulo(500, "Código"), "Código", 1},           // 3 letters are less than the least width
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(g.ColWidth(c.col), c.ancho);
        EXPECT_EQ(g.TextMatrix(0, c.col), QString::fromUtf8(c.titulo));
        EXPECT_EQ(g.ColAlignment(c.col), c.alineacion);
    }
    // A hidden kind and every column past the last field: no width.
    EXPECT_EQ(g.ColWidth(3), 0);
    for (int j = 5; j < g.Cols(); ++j)
        EXPECT_EQ(g.ColWidth(j), 0) << j;
}

} // namespace

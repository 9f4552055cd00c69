// The main window: captions of screen "MDI" by language with the version, the language switch, the
// first activation (cover screen, information screen, update offer), the closing rules, the two
// list members that the list screens call, and the menu bar from the keyboard.
#include "Comun/VUV_FINI.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/F_ESCUDO.h"
#include "Inicio/IComandoActualizacion.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/Mdi.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "forms/Controls.h"
#include "support/Databases.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/VentanaPrincipalMostrada.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using DEKOR_2012_Inicio::Mdi;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The window with its events at hand, as the window loop would raise them.
class MdiPrueba : public Mdi {
public:
    using Mdi::Form_Activate;
};

// Stands in for the information screen: it opens nothing and returns at once, keeping the
// arguments of each call. The two lists grow together, so entry i of both belongs to the same
// call.
class PantallaInformacion : public DEKOR_2012_Inicio::IPantallaInformacion {
public:
    void Mostrar(const QString& p_strIdioma, bool p_booMostrarCheck) override
    {
        idiomas << p_strIdioma;
        casillas << p_booMostrarCheck;
    }
    QStringList idiomas;
    QList<bool> casillas;
};

// Counts the calls and leaves both reference arguments as they came, so the window goes on with
// whatever values it passed in.
class ComandoActualizacion : public DEKOR_2012_Inicio::IComandoActualizacion {
public:
    void GestionarActualizaciones(const DEKOR_2012_Inicio::ComprobacionActualizaciones&, bool&, bool&) override
    {
        ++veces;
    }
    int veces = 0;
};

// Keeps a copy of the data of each call, in call order, so a test can look at it after the member
// has returned. The collections inside are held through pointers, which lets the tests check that
// the caller's own collection was handed on.
class Listas : public DEKOR_2012_Inicio::IListasDeclaracion {
public:
    void AbrirListaDeclarantes(const DEKOR_2012_Inicio::DatosListaDeclarantes& d) override { declarantes << d; }
    void AbrirListaDeclaraciones(const DEKOR_2012_Inicio::DatosListaDeclaraciones& d) override { declaraciones << d; }
    QList<DEKOR_2012_Inicio::DatosListaDeclarantes> declarantes;
    QList<DEKOR_2012_Inicio::DatosListaDeclaraciones> declaraciones;
};

// The texts of the cover screen's labels, in the order the screen shows them.
struct Portada {
    // Stays false, with textos empty, when the activation opened no cover screen; that is how a
    // test tells a second activation from the first.
    bool mostrada = false;
    QStringList textos;
};

class VentanaPrincipal : public ::testing::Test {
protected:
    // Loads the screens manager once for the whole suite and closes the database straight after,
    // so the tests work from what the manager took in while it was open. The tests share this one
    // object and must not alter it.
    static void SetUpTestSuite()
    {
        pantallas = std::make_shared<DKLIB_GPAN::clsGestorPantallas>();
        DKLIB_GBD::clsInterfazAlmacDAO36 almacen;
        ASSERT_TRUE(almacen.booConectar(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")),
                                        false, true, 2013));
        ASSERT_TRUE(pantallas->booCargarGestorPantallas(almacen, 2013));
        almacen.CerrarBD();
    }
    // Drops the suite's own reference here instead of leaving it to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { pantallas.reset(); }

    void SetUp() override
    {
        // Globals are replaced first and filled afterwards; the other way round the manager and
        // the path would be wiped. The application path is this test's scratch folder, so the
        // window reads and writes its INI file there and each test begins without one.
        VarGlobal::Instance() = VarGlobal::Globals{};
        VarGlobal::Instance().objGestorPantallas = pantallas;
        VarGlobal::Instance().strRutaAplicacion = dir.path();
        versionPrevia = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        DEKOR_2012_Inicio::IPantallaInformacion::Instalar(informacion);
        DEKOR_2012_Inicio::IComandoActualizacion::Instalar(actualizacion);
        DEKOR_2012_Inicio::IListasDeclaracion::Instalar(listas);
    }
    void TearDown() override
    {
        // The installed objects, the application version and the globals are process-wide, so each
        // is put back here; otherwise the next test in the program would run with this one's
        // leftovers.
        DEKOR_2012_Inicio::IPantallaInformacion::Instalar(nullptr);
        DEKOR_2012_Inicio::IComandoActualizacion::Instalar(nullptr);
        DEKOR_2012_Inicio::IListasDeclaracion::Instalar(nullptr);
        QCoreApplication::setApplicationVersion(versionPrevia);
        VarGlobal::Instance() = VarGlobal::Globals{};
    }

    QString Ini() const { return dir.file(QStringLiteral("DEKOR_2012.INI")); }
    // The marker passed last is a text no test writes, so a key that is absent cannot be mistaken
    // for a stored language.
    QString LeerIni(const char* seccion, const char* clave) const
    {
        return VUV_FINI::strLeerValorINI(Ini(), QString::fromUtf8(seccion), QString::fromUtf8(clave),
                                         QStringLiteral("<sin clave>"));
    }

    // Runs the first activation; the cover screen, when it opens, is read and closed with its button.
    Portada Activar(MdiPrueba& mdi)
    {
        Portada portada;
        // The timer goes with this call: when no cover screen opens it must not fire later, in
        // another test, onto this call's locals.
        QObject llamada;
        // The cover screen is modal, so Form_Activate does not return while it is open and code
        // placed after the call could not close it. The timer is set before the call and fires
        // inside the event loop that the modal screen runs; without the click the test would hang
        // there.
        QTimer::singleShot(0, &llamada, [&portada] {
            for (forms::Form* f : forms::Form::Forms())
                if (f->Name() == QLatin1String("F_ESCUDO") && f->IsModal()) {
                    portada.mostrada = true;
                    // Left panel first (title, then messages 0, 1 and 4), then the right one
                    // (title, then 2, 3 and 5). The expected list in the first activation test
                    // follows this same order.
                    for (const auto& [nombre, indice] :
                         std::initializer_list<std::pair<const char*, int>>{{"lblTitulo", 0},
                                                                            {"lblMsg", 0},
                                                                            {"lblMsg", 1},
                                                                            {"lblMsg", 4},
                                                                            {"lblTitulo", 1},
                                                                            {"lblMsg", 2},
                                                                            {"lblMsg", 3},
                                                                            {"lblMsg", 5}})
                        portada.textos << f->CtlAs<forms::Label>(QString::fromUtf8(nombre), indice).Caption();
                    f->CtlAs<forms::CommandButton>(QStringLiteral("cmd")).PerformClick();
                }
        });
        // With a cover screen this returns after the click above. With none it returns at once,
        // the timer still pending; llamada, declared after portada, is destroyed first and cancels
        // it.
        mdi.Form_Activate();
        return portada;
    }

    // One manager for the suite, while the members below are made anew for each test, as
    // googletest builds a fixture object per test.
    static inline std::shared_ptr<DKLIB_GPAN::clsGestorPantallas> pantallas;
    ScratchDir dir;
    QString versionPrevia;
    // The fixture holds these three besides installing them, so a test can read what was recorded
    // and, in the loops, reset it between cases.
    std::shared_ptr<PantallaInformacion> informacion = std::make_shared<PantallaInformacion>();
    std::shared_ptr<ComandoActualizacion> actualizacion = std::make_shared<ComandoActualizacion>();
    std::shared_ptr<Listas> listas = std::make_shared<Listas>();
};

TEST_F(VentanaPrincipal, IsBuiltFromItsTableWithTheFiveItemsHidden)
{
    // Not loaded on purpose: the caption is still the one of the table, with no version, and the
    // five items must be hidden from construction and not by Load.
    Mdi mdi;
    EXPECT_TRUE(testing_support::MatchesTable(mdi, Mdi::Controles));
    EXPECT_EQ(mdi.Caption(), QStringLiteral("Ostelmark - Modelo 349"));
    EXPECT_EQ(mdi.ControlArray(QStringLiteral("MnuDec")).size(), 4);
    EXPECT_FALSE(mdi.IsControlArray(QStringLiteral("mnuV023")));
    QStringList ocultos;
    // Hidden menus are gathered in the order of Controls(), and the comparison is of lists, so a
    // change in the order in which the items are created fails this test as well.
    for (forms::Control* c : mdi.Controls())
        if (auto* m = dynamic_cast<forms::Menu*>(c); m && !m->Visible())
            ocultos << m->Name();
    EXPECT_EQ(ocultos, QStringList({"mnuEscrito", "mnuRecurso", "mnuNF", "mnuInstrucciones", "mnuNormativa"}));
}

TEST_F(VentanaPrincipal, LoadCaptionsTheWindowInTheLanguageWithTheVersion)
{
    // Each row covers a language and a version format together. 1.0.0 is shown as "(v1.0)",
    // without its last number, while 1.0.3 is shown in full as "(Test v1.0.3)".
    const struct {
        const char* idioma;
        const char* version;
        const char* titulo;
        const char* declarante;
        const char* consultas;
        const char* actualizaciones;
        const char* configuracion;
        bool castellano;
    } casos[] = {
        {"C", "1.0.0", "Ostelmark - Modelo 349 (v1.0)", "&Declarante", "&Atención a consultas",
         "&Buscar actualizaciones", "&Configuración", true},
        {"E", "1.0.3", "Ostelmark - 349 Eredua (Test v1.0.3)", "Ai&torlea", "Kon&tsulten argibideak",
         "E&guneraketa bilatu", "&Konfigurazioa", false},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        // Version, manager and language all go in before Load, which is where the captions are
        // made from them.
        QCoreApplication::setApplicationVersion(QString::fromUtf8(c.version));
        VarGlobal::Instance().objGestorPantallas = pantallas; // each unload releases it
        Mdi mdi;
        mdi.strIdioma(QString::fromUtf8(c.idioma));
        mdi.Load();
        EXPECT_EQ(mdi.Caption(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(mdi.Menu(QStringLiteral("MnuDeclarante")).Caption(), QString::fromUtf8(c.declarante));
        EXPECT_EQ(mdi.Menu(QStringLiteral("mnuAyCons")).Caption(), QString::fromUtf8(c.consultas));
        EXPECT_EQ(mdi.Menu(QStringLiteral("MnuAyActu")).Caption(), QString::fromUtf8(c.actualizaciones));
        EXPECT_EQ(mdi.Menu(QStringLiteral("mnuParams")).Caption(), QString::fromUtf8(c.configuracion));
        EXPECT_EQ(mdi.Menu(QStringLiteral("mnuIdCas")).Checked(), c.castellano);
        EXPECT_EQ(mdi.Menu(QStringLiteral("mnuIdEus")).Checked(), !c.castellano);
        for (const char* oculto : {"mnuEscrito", "mnuRecurso", "mnuNF", "mnuInstrucciones", "mnuNormativa"})
            EXPECT_FALSE(mdi.Menu(QString::fromUtf8(oculto)).Visible()) << oculto;
        mdi.Unload();
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(VentanaPrincipal, TheLanguageIsReadAsKeptAndNormalisedWhenSet)
{
    // A temporary window, so that nothing it read or kept reaches the one below, which has to find
    // the INI value written in the next line.
    EXPECT_EQ(Mdi().strIdioma(), QStringLiteral("C")); // no INI file
    VUV_FINI::GrabarValorINI(Ini(), QStringLiteral("OPCIONES"), QStringLiteral("Idioma"), QStringLiteral("e"));
    Mdi mdi;
    EXPECT_EQ(mdi.strIdioma(), QStringLiteral("e"));
    // The setter trims and ignores case, and whatever is not then exactly "E" becomes "C": " E "
    // gives "E", but "EU" gives "C". The empty value comes right after an "E", so its "C" cannot
    // be a leftover of the value before.
    const struct {
        const char* valor;
        const char* guardado;
    } casos[] = {{"e", "E"}, {" E ", "E"}, {"E", "E"}, {"", "C"}, {"c", "C"}, {"EU", "C"}, {"x", "C"}};
    for (const auto& c : casos) {
        mdi.strIdioma(QString::fromUtf8(c.valor));
        EXPECT_EQ(mdi.strIdioma(), QString::fromUtf8(c.guardado)) << c.valor;
    }
    // Start-up sets it by name.
    mdi.Set(QStringLiteral("strIdioma"), QStringLiteral(" e"));
    EXPECT_EQ(mdi.Get(QStringLiteral("strIdioma")).toString(), QStringLiteral("E"));
}

TEST_F(VentanaPrincipal, SwitchingToTheOtherLanguageRecaptionsAndWritesItOnce)
{
    MessageRecorder rec;
    Mdi mdi;
    mdi.strIdioma(QStringLiteral("C"));
    mdi.Load();
    // Triggers the menu's QAction, as a click by the user would, so the route from the action to
    // the handler is tested too. MnuDec 1 then shows that elements of a control array are
    // recaptioned along with the single menus.
    mdi.Menu(QStringLiteral("mnuIdEus")).Action()->trigger();
    EXPECT_EQ(mdi.strIdioma(), QStringLiteral("E"));
    EXPECT_EQ(mdi.Caption(), QStringLiteral("Ostelmark - 349 Eredua (v1.0)"));
    EXPECT_EQ(mdi.Menu(QStringLiteral("MnuDec"), 1).Caption(), QStringLiteral("&Ireki"));
    EXPECT_TRUE(mdi.Menu(QStringLiteral("mnuIdEus")).Checked());
    EXPECT_FALSE(mdi.Menu(QStringLiteral("mnuIdCas")).Checked());
    EXPECT_EQ(LeerIni("OPCIONES", "Idioma"), QStringLiteral("E"));

    // The current language again: the marks only.
    ASSERT_TRUE(QFile::remove(Ini()));
    // Sets a wrong mark by hand, with both languages ticked, so that the click has something to
    // repair. Had the marks been right already, the checks below would pass even if the handler
    // did nothing.
    mdi.Menu(QStringLiteral("mnuIdCas")).SetChecked(true);
    mdi.Menu(QStringLiteral("mnuIdEus")).Action()->trigger();
    EXPECT_FALSE(QFile::exists(Ini()));
    EXPECT_TRUE(mdi.Menu(QStringLiteral("mnuIdEus")).Checked());
    EXPECT_FALSE(mdi.Menu(QStringLiteral("mnuIdCas")).Checked());
    EXPECT_EQ(mdi.Caption(), QStringLiteral("Ostelmark - 349 Eredua (v1.0)"));

    mdi.Menu(QStringLiteral("mnuIdCas")).Action()->trigger();
    EXPECT_EQ(mdi.strIdioma(), QStringLiteral("C"));
    EXPECT_EQ(mdi.Caption(), QStringLiteral("Ostelmark - Modelo 349 (v1.0)"));
    EXPECT_EQ(LeerIni("OPCIONES", "Idioma"), QStringLiteral("C"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(VentanaPrincipal, FirstActivationShowsTheCoverAndTheInformationScreenOnce)
{
    MessageRecorder rec;
    MdiPrueba mdi;
    mdi.strIdioma(QStringLiteral("E"));
    mdi.Load();
    // Activar returns only after the cover screen is closed, so from here on all that the first
    // activation does has already happened and can be checked.
    const Portada portada = Activar(mdi);
    ASSERT_TRUE(portada.mostrada);
    // Both languages are expected although the window is set to "E": the cover shows Basque and
    // Spanish side by side whatever the language of the window.
    EXPECT_EQ(
        portada.textos,
        QStringList({"BEZ - 349 EREDUA - 2011/2013",
                     "Programa hau Balio Erantsiaren gaineko Zergaren 349 ereduko aitorpena errazteko asmoz egin "
                     "izan da: Batasunaren barruko eragiketen laburpen-aitorpena.",
                     "Oharra: Indarreko arautegiak besterik balio, lehentasuna emango zaio.",
                     "Beharrezkoa da eskuragarri dagoen programaren azken bertsioarekin eguneratzea, arazoak eta "
                     "erroreak ekiditeko.",
                     "I.V.A. - MODELO 349 - 2011/2013",
                     "Este programa ha sido elaborado con la finalidad de facilitarle la confección de su "
                     "declaración del Impuesto sobre el Valor Añadido para el modelo 349:Declaración "
                     "recapitulativa de operaciones intracomunitarias.",
                     "Conviene señalar que en el supuesto de diferencias con la normativa vigente, en todo caso, "
                     "prevalecerá ésta.",
                     "Es necesario actualizar a la última versión disponible del programa para evitar problemas y "
                     "errores."}));
    // No "Mostrar" key: the information screen is shown, in the window's language.
    EXPECT_EQ(informacion->idiomas, QStringList({"E"}));
    EXPECT_EQ(informacion->casillas, QList<bool>({true}));
    EXPECT_EQ(actualizacion->veces, 0);

    // Same window, second activation: no cover, and the information list still holds one entry.
    // The mark of having been activated belongs to the window, which is why the tests with several
    // cases build a new one for each.
    const Portada segunda = Activar(mdi);
    EXPECT_FALSE(segunda.mostrada);
    EXPECT_EQ(informacion->idiomas.size(), 1);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(VentanaPrincipal, TheInformationScreenFollowsTheMostrarKey)
{
    // Only "s" in either case, with blanks around it ignored, shows the screen. A key that is
    // there but empty hides it, whereas the test above, with no key at all, has it shown.
    const struct {
        const char* valor;
        bool mostrada;
    } casos[] = {{" s ", true}, {"S", true}, {"n", false}, {"N", false}, {"", false}};
    for (const auto& c : casos) {
        VUV_FINI::GrabarValorINI(Ini(), QStringLiteral("Instalacion"), QStringLiteral("Mostrar"),
                                 QString::fromUtf8(c.valor));
        // The recorder is shared by the five cases, so the list is emptied to make its size the
        // count of this case alone.
        informacion->idiomas.clear();
        MdiPrueba mdi;
        mdi.Load();
        // The cover opens in every case; the key governs only the information screen.
        EXPECT_TRUE(Activar(mdi).mostrada);
        EXPECT_EQ(informacion->idiomas.size(), c.mostrada ? 1 : 0) << "'" << c.valor << "'";
    }
}

TEST_F(VentanaPrincipal, TheUpdateFoundAtStartIsOfferedOnlyThen)
{
    // Keeps the information screen out of this test, which is about the message box and what
    // follows from its answer.
    VUV_FINI::GrabarValorINI(Ini(), QStringLiteral("Instalacion"), QStringLiteral("Mostrar"), QStringLiteral("N"));
    {
        MessageRecorder rec;
        MdiPrueba mdi;
        mdi.Load();
        Activar(mdi);
        EXPECT_EQ(rec.Count(), 0);
    }
    // The offer is a question: with No the update command is not called, with Yes it is called
    // once.
    const struct {
        int respuesta;
        int veces;
    } casos[] = {{vb::vbNo, 0}, {vb::vbYes, 1}};
    for (const auto& c : casos) {
        actualizacion->veces = 0;
        MessageRecorder rec;
        MdiPrueba mdi;
        // Both values are set by name and before the activation that reads them. In the block
        // above they are left alone, and the same activation asks nothing.
        mdi.Set(QStringLiteral("booNuevaActualizacion"), true);
        mdi.Set(QStringLiteral("strMensajeActualizacion"), QStringLiteral("Hay una versión nueva. ¿Actualizar?"));
        mdi.Load();
        // Registered before the activation, since the box opens and is answered inside it. The
        // title is read after Load because by then the caption carries the version.
        rec.Expect(QStringLiteral("Hay una versión nueva. ¿Actualizar?"), c.respuesta, mdi.Caption());
        Activar(mdi);
        // An assertion and not an expectation, because Last() below needs at least one recorded
        // box.
        ASSERT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.Last().style, vb::vbYesNo + vb::vbQuestion);
        EXPECT_EQ(actualizacion->veces, c.veces);
    }
}

TEST_F(VentanaPrincipal, ClosingIsRefusedWhileAChildOrALibraryWindowIsOpen)
{
    MessageRecorder rec;
    auto mdi = std::make_unique<Mdi>();
    mdi->Load();
    {
        // An open MDI child makes Unload return false, and both windows stay loaded: the child is
        // not closed on the way. It is unloaded by hand at the end, so the next refusal can come
        // only from the lock.
        forms::Form hija(QStringLiteral("F_HIJA"));
        hija.SetMDIChild(true);
        hija.Show();
        EXPECT_FALSE(mdi->Unload());
        EXPECT_TRUE(mdi->IsLoaded());
        EXPECT_TRUE(hija.IsLoaded());
        hija.Unload();
    }
    mdi->booBloquearCierre(true);
    EXPECT_FALSE(mdi->Unload());
    EXPECT_TRUE(mdi->IsLoaded());
    // A refused close must leave the globals as they were, since the window goes on using the
    // screens manager.
    EXPECT_TRUE(VarGlobal::Instance().objGestorPantallas);

    mdi->booBloquearCierre(false);
    EXPECT_TRUE(mdi->Unload());
    // A close that succeeds drops the global reference. The manager itself lives on through the
    // suite's pointer, ready for the next test.
    EXPECT_FALSE(VarGlobal::Instance().objGestorPantallas);
    EXPECT_EQ(rec.Count(), 0);
}

// Builds a keyed collection from pairs written key first. Add takes the value first and the key
// second, as in Visual Basic, hence the swap.
vb::CollectionPtr Claves(std::initializer_list<std::pair<const char*, QVariant>> items)
{
    vb::CollectionPtr c = vb::Collection::New();
    for (const auto& [clave, valor] : items)
        c->Add(valor, QString::fromUtf8(clave));
    return c;
}

// A program folder, a users folder and a copy of the network file for one network manager.
struct LugarRed {
    LugarRed()
    {
        // Only the program folder is made here; users remains a path for the network manager to be
        // given. The network file is copied because the tests write locks into it, and EXPECT is
        // used since googletest's ASSERT macros cannot appear in a constructor.
        QDir().mkpath(program);
        EXPECT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("ROVUZU12.MDB")), network));
        // QFile::copy carries over the permissions of the source, so a read-only original would
        // give a copy into which no lock could be written.
        QFile::setPermissions(network, QFile::permissions(network) | QFileDevice::WriteOwner);
    }
    // Gives the lock table as one text per row, its columns joined by "|", sorted so that the
    // comparison does not depend on the order of insertion.
    QStringList Rows() const
    {
        return testing_support::ReadRows(network, QStringLiteral("SELECT OBJETO, VALOR, USUARIO FROM BLOQUEOS "
                                                                 "ORDER BY OBJETO, VALOR"));
    }
    // Must stay the first member: the three paths below are initialised from it, in order of
    // declaration and before the body of the constructor runs.
    ScratchDir dir;
    QString program = dir.file(QStringLiteral("programa"));
    QString users = dir.file(QStringLiteral("_Usuarios"));
    QString network = dir.file(QStringLiteral("ROVUZU12.MDB"));
};

TEST_F(VentanaPrincipal, TheDeclarantsListFirstReleasesThisCopysDeclarantLocks)
{
    LugarRed lugar;
    auto red = std::make_shared<DEKOR_2012_Inicio::clsGestorRed>(lugar.program);
    QString usuarios = lugar.users;
    ASSERT_TRUE(red->booInicializar(usuarios));
    // Pointed at the copy before connecting, so the locks of this test go to its own file.
    red->strBD_RED = lugar.network;
    ASSERT_TRUE(red->booConectarAccesoCompartido());
    // A lock of another user, written straight into the table because the manager under test
    // writes its own name. It must survive, as the release covers only this copy's locks.
    testing_support::ExecuteIn(lugar.network, {QStringLiteral("INSERT INTO BLOQUEOS (OBJETO, VALOR, USUARIO) "
                                                              "VALUES ('DECLARANTE', 'A1', 'Usuario_9999')")});
    ASSERT_TRUE(red->booBloquear(QStringLiteral("DECLARANTE"), QStringLiteral("B1")));
    ASSERT_TRUE(red->booBloquear(QStringLiteral("DECLARACION"), QStringLiteral("B1_2013")));
    VarGlobal::Instance().objGestorRed = red;

    MessageRecorder rec;
    Mdi mdi;
    const vb::CollectionPtr declarante = vb::Collection::New();
    declarante->Add(QStringLiteral("B1"), QStringLiteral("NIF"));
    mdi.ListaDeclarantes(declarante, nullptr, true);
    // Of the three locks only this copy's DECLARANTE B1 has gone. Its DECLARACION lock stays,
    // being of another kind, and A1 stays because it is held by another user.
    EXPECT_EQ(lugar.Rows(), QStringList({"DECLARACION|B1_2013|" + red->UserName(), "DECLARANTE|A1|Usuario_9999"}));
    ASSERT_EQ(listas->declarantes.size(), 1);
    EXPECT_TRUE(listas->declarantes.first().booNUEVO);

    // Without the network manager: the member's box, and the list still opens.
    VarGlobal::Instance().objGestorRed.reset();
    // The local pointer is released as well as the global one, so the manager is really destroyed
    // and not just out of the window's reach.
    red.reset();
    rec.Expect(QStringLiteral("Variable de objeto"), vb::vbOK, QStringLiteral("Lista declarantes"));
    mdi.ListaDeclarantes(declarante, nullptr);
    EXPECT_EQ(listas->declarantes.size(), 2);
}

TEST_F(VentanaPrincipal, TheListMembersGiveTheListsWhatTheyNeed)
{
    LugarRed lugar;
    // Neither initialised nor connected: that the manager exists is enough for the members to run
    // without a message box, as the count further down confirms.
    VarGlobal::Instance().objGestorRed = std::make_shared<DEKOR_2012_Inicio::clsGestorRed>(lugar.program);
    MessageRecorder rec;
    Mdi mdi;
    mdi.strIdioma(QStringLiteral("E"));
    // Calls go through the interface, as the list screens make them. Default arguments are chosen
    // by the static type, so the shorter calls below use the defaults declared there.
    DEKOR_2012_Inicio::IListasMdi& principal = mdi;

    const vb::CollectionPtr declarante = Claves({{"NIF", QStringLiteral("  B12345678 ")}});
    const vb::CollectionPtr acotacion = Claves({{"NOMBRE", QStringLiteral("A*")}});
    principal.ListaDeclarantes(declarante, nullptr, false, true);
    principal.ListaDeclarantes(declarante, acotacion);
    ASSERT_EQ(listas->declarantes.size(), 2);
    // Taken after both calls, because appending to a QList may move its items and leave an earlier
    // reference dangling. For the same reason d, further down, is not used once the last call has
    // added a second entry.
    const auto& primera = listas->declarantes.at(0);
    EXPECT_FALSE(primera.booNUEVO);
    EXPECT_TRUE(primera.booSeleccionar);
    EXPECT_EQ(primera.colDatosDeclarante, declarante);
    // Here the blanks around the NIF are trimmed, unlike in the declarations list below, which
    // receives the same value with its blanks.
    EXPECT_EQ(primera.strNif, QStringLiteral("B12345678"));
    EXPECT_EQ(primera.strIdioma, QStringLiteral("E"));
    EXPECT_FALSE(primera.colAcotacion); // the list keeps its own filter
    EXPECT_EQ(listas->declarantes.at(1).colAcotacion, acotacion);
    EXPECT_FALSE(listas->declarantes.at(1).booSeleccionar);

    // The exercise is given as text and the sequence as a number; both must arrive as numbers,
    // 2013 and 2.
    const vb::CollectionPtr declaracion =
        Claves({{"COD_PERIODO", QStringLiteral("2T")}, {"EJERCICIO", QStringLiteral("2013")}, {"SECUENCIA", 2}});
    const vb::CollectionPtr datos = vb::Collection::New();
    datos->Add(QVariant::fromValue(declarante), QStringLiteral("DECLARANTE"));
    datos->Add(QVariant::fromValue(declaracion), QStringLiteral("DECLARACION"));
    principal.ListaDeclaraciones(datos, acotacion);
    ASSERT_EQ(listas->declaraciones.size(), 1);
    const auto& d = listas->declaraciones.first();
    EXPECT_EQ(d.colDeclarante, declarante);
    EXPECT_EQ(d.colDeclaracion, declaracion);
    EXPECT_EQ(d.colAcotacionDeclarantes, acotacion);
    EXPECT_EQ(d.strNif, QStringLiteral("  B12345678 ")); // taken as it is
    EXPECT_EQ(d.strCodPeriodo, QStringLiteral("2T"));
    EXPECT_EQ(d.lngEjercicio, 2013);
    EXPECT_EQ(d.lngSecuencia, 2);
    EXPECT_FALSE(d.booSeleccionar);
    EXPECT_EQ(rec.Count(), 0);

    // A declaration without its exercise: the box of the member, and the list still opens.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Lista Declaraciones"));
    // datos holds a pointer to this same collection, so the removal is seen by the next call
    // without building datos again. The sequence still arrives as 2: the failure over one key does
    // not stop the reading of the others.
    declaracion->Remove(QStringLiteral("EJERCICIO"));
    principal.ListaDeclaraciones(datos, nullptr, true);
    EXPECT_EQ(listas->declaraciones.size(), 2);
    EXPECT_EQ(listas->declaraciones.last().lngSecuencia, 2);
}

// The menus from the keyboard on the main window shown, with a child window's box focused: F10, as
// Alt pressed and released alone, gives the menu bar the keys with its first title drawn highlighted
// (the style draws a title so only while its menu is open); Down opens that menu, the arrows move the
// highlight along the titles and into the menus down to a command, which runs; F10 again, or Escape,
// gives the keys back to the box with the bar drawn as it was.
TEST_F(VentanaPrincipal, F10AndAltAloneGiveTheMenuBarTheKeysWithTheTitleHighlighted)
{
    using testing_support::kXServerWait;
    MessageRecorder rec;
    Mdi mdi;
    mdi.strIdioma(QStringLiteral("C"));
    mdi.Load();
    ASSERT_TRUE(testing_support::ShowMainWindow(mdi, QSize(960, 640)));
    forms::Form hija(QStringLiteral("F_HIJA"));
    hija.SetMDIChild(true);
    auto* caja = hija.Add<forms::TextBox>(QStringLiteral("txtNombre"));
    hija.SetClientSize(4800, 1200);
    caja->Move(120, 120, 3000, 315);
    hija.Show();
    QWidget* foco = caja->Edit();
    foco->setFocus(Qt::OtherFocusReason);
    // Focus is granted by the window system after the call returns, so it is waited for. The whole
    // test starts from this box having the keys, and has to give them back to it.
    ASSERT_TRUE(QTest::qWaitFor([foco] { return QApplication::focusWidget() == foco; }, kXServerWait));

    QMenuBar* bar = mdi.MenuBar();
    QAction* declarante = mdi.Menu(QStringLiteral("MnuDeclarante")).Action();
    QAction* utilidades = mdi.Menu(QStringLiteral("mnuUtil")).Action();
    QAction* idioma = mdi.Menu(QStringLiteral("mnuIdioma")).Action();
    // Grabs only the rectangle of one title, so its highlight can be compared without the rest of
    // the bar taking part.
    const auto titulo = [bar](QAction* a) { return bar->grab(bar->actionGeometry(a)).toImage(); };
    // Both conditions are needed: a title may be active while the focus is elsewhere, and the bar
    // may have the focus with another title active.
    const auto conLasTeclas = [bar](QAction* a) { return bar->hasFocus() && bar->activeAction() == a; };
    const auto esperar = [](const std::function<bool()>& condicion) {
        return QTest::qWaitFor(condicion, kXServerWait);
    };
    // Moves with `tecla` until `destino` is the active item of the bar or of the open menu.
    const auto llegar = [&](Qt::Key tecla, QAction* destino, QMenu* menu) {
        // Looks before each key, so no key is sent when the item is already active. The limit ends
        // the walk if the item is never reached; the last key is not followed by a look, so the
        // item must be at most 11 keys away.
        for (int i = 0; i < 12; ++i) {
            if ((menu ? menu->activeAction() : bar->activeAction()) == destino)
                return true;
            if (!testing_support::KeyClick(nullptr, tecla))
                return false;
        }
        return false;
    };
    // Returns a condition for esperar, holding the action by value because the lambda outlives
    // this call. The menu must be the active popup too, so one that lies under an open submenu
    // does not count.
    const auto abierto = [](QAction* a) {
        return [a] { return a->menu()->isVisible() && QApplication::activePopupWidget() == a->menu(); };
    };

    struct Modo {
        const char* nombre;
        std::function<bool()> dar;
        Qt::Key devolver;
        const char* destino; // the language item the walk ends on, and the language it gives
        const char* idioma;
    };
    // The order matters: the window starts in "C", the first pass chooses "E" and the second "C"
    // again, so each pass has to change the language and neither can succeed by doing nothing.
    // Between them they also cover both ways of giving the keys back.
    const Modo modos[] = {
        {"F10", [foco] { return testing_support::KeyClick(foco, Qt::Key_F10); }, Qt::Key_F10, "mnuIdEus", "E"},
        {"Alt alone",
         [foco] { return testing_support::KeyPress(foco, Qt::Key_Alt) && testing_support::KeyRelease(foco, Qt::Key_Alt); },
         Qt::Key_Escape, "mnuIdCas", "C"},
    };
    for (const Modo& modo : modos) {
        SCOPED_TRACE(modo.nombre);
        ASSERT_EQ(QApplication::focusWidget(), foco);
        // Taken again in each pass, because the first one changes the language and with it the
        // titles; images of the "C" bar would not match afterwards.
        const QImage barraAntes = bar->grab().toImage();
        const QImage declaranteAntes = titulo(declarante), utilidadesAntes = titulo(utilidades);

        ASSERT_TRUE(modo.dar());
        ASSERT_TRUE(esperar([&] { return conLasTeclas(declarante); })) << "the bar did not take the keys";
        // The bar keeps them while the program is idle, with the child window active under it (and
        // the menus of the walk before closed).
        QTest::qWait(300);
        ASSERT_TRUE(conLasTeclas(declarante)) << "the bar lost the keys once the program was idle";
        EXPECT_NE(titulo(declarante), declaranteAntes) << "the active title is drawn as the others";
        EXPECT_EQ(titulo(utilidades), utilidadesAntes);

        ASSERT_TRUE(testing_support::KeyClick(nullptr, Qt::Key_Down));
        ASSERT_TRUE(esperar(abierto(declarante))) << "Down did not open Declarante";
        // Escape with a menu open closes just that menu and leaves the bar with the keys on the
        // same title. It takes a further key, sent below, to return them to the box.
        ASSERT_TRUE(testing_support::KeyClick(nullptr, Qt::Key_Escape));
        ASSERT_TRUE(esperar([&] { return !declarante->menu()->isVisible() && conLasTeclas(declarante); }));

        ASSERT_TRUE(llegar(Qt::Key_Right, utilidades, nullptr));
        EXPECT_NE(titulo(utilidades), utilidadesAntes);
        EXPECT_EQ(titulo(declarante), declaranteAntes) << "the title left stays highlighted";

        ASSERT_TRUE(testing_support::KeyClick(nullptr, modo.devolver));
        ASSERT_TRUE(esperar([&] { return QApplication::focusWidget() == foco; })) << "the box did not get the keys back";
        EXPECT_EQ(bar->activeAction(), nullptr);
        // Compares the whole bar pixel by pixel, so a highlight left on any title is caught, not
        // only on the two watched above.
        EXPECT_EQ(bar->grab().toImage(), barraAntes);

        // A command reached from the keys alone: the language of the window.
        ASSERT_TRUE(modo.dar());
        ASSERT_TRUE(esperar([&] { return conLasTeclas(declarante); }));
        ASSERT_TRUE(llegar(Qt::Key_Right, utilidades, nullptr));
        ASSERT_TRUE(testing_support::KeyClick(nullptr, Qt::Key_Down));
        ASSERT_TRUE(esperar(abierto(utilidades))) << "Down did not open Utilidades";
        // With the menu given, llegar follows the active item of Utilidades and not that of the
        // bar, where the title stays the same while the highlight moves down.
        ASSERT_TRUE(llegar(Qt::Key_Down, idioma, utilidades->menu()));
        ASSERT_TRUE(testing_support::KeyClick(nullptr, Qt::Key_Right));
        ASSERT_TRUE(esperar(abierto(idioma)));
        ASSERT_TRUE(llegar(Qt::Key_Down, mdi.Menu(QString::fromLatin1(modo.destino)).Action(), idioma->menu()));
        ASSERT_TRUE(testing_support::KeyClick(nullptr, Qt::Key_Return));
        // Return has to run the command, close both menus and hand the keys to the box, so the
        // wait covers the closing and the focus before the language is read.
        ASSERT_TRUE(esperar([&] { return !QApplication::activePopupWidget() && QApplication::focusWidget() == foco; }));
        EXPECT_EQ(mdi.strIdioma(), QString::fromLatin1(modo.idioma));
        EXPECT_EQ(bar->activeAction(), nullptr);
        // The box keeps the keys once the program is idle, the menus closed.
        QTest::qWait(300);
        ASSERT_EQ(QApplication::focusWidget(), foco) << "the box lost the keys once the menus closed";
    }
    EXPECT_EQ(rec.Count(), 0);
    // The child goes first: while it is open the main window refuses to unload.
    hija.Unload();
    mdi.Unload();
}

TEST_F(VentanaPrincipal, IsTheFirstFormThatTheListScreensFind)
{
    Mdi mdi;
    mdi.Load();
    ASSERT_FALSE(forms::Form::Forms().isEmpty());
    // The first open form has to be the main window and give the list interface by dynamic_cast.
    // The other side is cast to the same base, so both pointers refer to the same subobject and
    // can be compared.
    EXPECT_EQ(dynamic_cast<DEKOR_2012_Inicio::IListasMdi*>(forms::Form::Forms().first()),
              static_cast<DEKOR_2012_Inicio::IListasMdi*>(&mdi));
    mdi.Unload();
}

} // namespace

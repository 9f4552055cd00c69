// The main window's menu commands over the built databases: the declarant menu, the presenter, the
// presentation and the import; backup, restore, viewer, parameters and updates; help pages, help desk
// and attached documents. A recording stand-in behind each interface writes down what the window
// sets and calls, in order; a second running copy of the program is played by inicio_network_copy.
#include "DKLIB_GCS/ClsConversionBD.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_ATTCON.h"
#include "Inicio/IComandoActualizacion.h"
#include "Inicio/ICopiaSeguridad.h"
#include "Inicio/IDocumentosAdjuntos.h"
#include "Inicio/IEntradaDatos.h"
#include "Inicio/IImportacion.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/IParametrosAplicacion.h"
#include "Inicio/IPresentacion.h"
#include "Inicio/IVisor.h"
#include "Inicio/Mdi.h"
#include "Inicio/clsGestorRed.h"
#include "NetworkFixture.h"
#include "forms/Controls.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace DEKOR_2012_Inicio;
using testing_support::MessageRecorder;

// What the stand-ins were set and called, in order, one line each.
QStringList& Registro()
{
    // The log is one static list for the whole process, built on first use. It outlives the fakes,
    // so a destructor can still write to it after the command has released its object. The
    // fixture's SetUp empties it, and tests with several cases clear it themselves between runs.
    static QStringList registro;
    return registro;
}

// One call adds one line, so comparing the list with an expected one checks the order and the
// number of calls as well as their values.
void Anotar(const QString& p_strLinea)
{
    Registro() << p_strLinea;
}

// Spells booleans with a capital, so a window value reads "False" in a log, while the second
// copy's own replies read "false".
QString Bool(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// True while some descriptor of this process is open on the file.
bool AbiertoEnEsteProceso(const QString& p_strRuta)
{
    // Linux lists a process's open descriptors in /proc/self/fd as symbolic links to the open
    // files. The path is made canonical first because those links hold resolved paths, and a path
    // that goes through a link would not compare equal. A file that does not exist gives an empty
    // path here.
    const QString destino = QFileInfo(p_strRuta).canonicalFilePath();
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == destino)
            return true;
    return false;
}

// ---- Stand-ins ---------------------------------------------------------------------------------------

class EntradaDatos : public IEntradaDatos {
public:
    // Hands out a fresh collection with one empty item under the key NIF and keeps the same
    // pointer, so a test can check that the command passed on this very object and not a copy of
    // it.
    vb::CollectionPtr NuevoDeclarante() override
    {
        Anotar(QStringLiteral("NuevoDeclarante"));
        declarante = vb::Collection::New();
        declarante->Add(QString(), QStringLiteral("NIF"));
        return declarante;
    }
    void MostrarPresentador(const QString& p_strIdioma, const QString& p_strNif) override
    {
        Anotar(QStringLiteral("MostrarPresentador(%1,%2)").arg(p_strIdioma, p_strNif));
    }
    vb::CollectionPtr declarante;
};

// Keeps the received data in its own list and writes nothing to the log. Tests that expect a list
// not to open therefore look at declarantes as well as at the log.
class Listas : public IListasDeclaracion {
public:
    void AbrirListaDeclarantes(const DatosListaDeclarantes& d) override { declarantes << d; }
    void AbrirListaDeclaraciones(const DatosListaDeclaraciones&) override {}
    QList<DatosListaDeclarantes> declarantes;
};

class PantallaInformacion : public IPantallaInformacion {
public:
    void Mostrar(const QString& p_strIdioma, bool p_booMostrarCheck) override
    {
        Anotar(QStringLiteral("F_INFOR(%1,%2)").arg(p_strIdioma, Bool(p_booMostrarCheck)));
    }
};

// Only the language is logged. The three boolean methods answer False without a trace, so a call
// to them would not show up in an expected list.
class ClsPresentacion : public IClsPresentacion {
public:
    void strIdioma(const QString& v) override { Anotar(QStringLiteral("ClsPresentacion.strIdioma=") + v); }
    bool booValidarSeleccion(vb::Collection&, const QString&, vb::Collection&, bool) override { return false; }
    bool booRealizarPresentacion(vb::Collection&, const QString&, bool&) override { return false; }
    bool booTelviraMostrado() const override { return false; }
};

class GesPresentacion : public IGesPresentacion {
public:
    // The script belongs to the factory and the manager just refers to it. The command destroys
    // its manager before the menu item returns, so whatever a test wants to set beforehand or read
    // afterwards has to live here.
    struct Guion {
        bool booCargar = true;
        // Runs inside booMostrarPantallaSeleccion, while the command is still waiting. Tests use
        // it to look at the window and the network file in that moment, or to raise an error from
        // there.
        std::function<void()> alMostrar;
        std::shared_ptr<IClsPresentacion> recibida;
    };
    explicit GesPresentacion(Guion& g) : guion(g) {}
    // Logging the destructor puts the release of the manager in the expected order, so a test can
    // tell that Cerrar came before it.
    ~GesPresentacion() override { Anotar(QStringLiteral("~clsGesPresentacion")); }
    void strIdioma(const QString& v) override { Anotar(QStringLiteral("strIdioma=") + v); }
    void strModelo(const QString& v) override { Anotar(QStringLiteral("strModelo=") + v); }
    void strBD(const QString& v) override { Anotar(QStringLiteral("strBD=") + v); }
    void strCaption(const QString& v) override { Anotar(QStringLiteral("strCaption=") + v); }
    void booHabilitarInternet(bool v) override { Anotar(QStringLiteral("booHabilitarInternet=") + Bool(v)); }
    void booHabilitarFormaPago(bool v) override { Anotar(QStringLiteral("booHabilitarFormaPago=") + Bool(v)); }
    void strConsulta(const QString& v) override { Anotar(QStringLiteral("strConsulta=") + v); }
    void strFicConfiguracion(const QString& v) override { Anotar(QStringLiteral("strFicConfiguracion=") + v); }
    void booExclusivo(bool v) override { Anotar(QStringLiteral("booExclusivo=") + Bool(v)); }
    void objPresentacion(std::shared_ptr<IClsPresentacion> v) override
    {
        Anotar(QStringLiteral("objPresentacion"));
        guion.recibida = std::move(v);
    }
    bool booCargarConfiguracion(const QString& p_strBDL) override
    {
        Anotar(QStringLiteral("booCargarConfiguracion(%1)").arg(p_strBDL));
        return guion.booCargar;
    }
    // Returns True whatever the hook did. An error raised in the hook leaves this method before
    // the return and goes on to the command.
    bool booMostrarPantallaSeleccion() override
    {
        Anotar(QStringLiteral("booMostrarPantallaSeleccion"));
        if (guion.alMostrar)
            guion.alMostrar();
        return true;
    }
    void Cerrar() override { Anotar(QStringLiteral("Cerrar")); }

private:
    Guion& guion;
};

class Presentacion : public IPresentacion {
public:
    // Keeps a second reference to the object it gives out. Tests compare it with the one the
    // manager received, and a null pointer shows that the command stopped before asking for it.
    std::shared_ptr<IClsPresentacion> CrearClsPresentacion() override
    {
        creada = std::make_shared<ClsPresentacion>();
        return creada;
    }
    std::unique_ptr<IGesPresentacion> CrearGesPresentacion() override
    {
        return std::make_unique<GesPresentacion>(guion);
    }
    GesPresentacion::Guion guion;
    std::shared_ptr<IClsPresentacion> creada;
};

class ClsImportador : public IClsImportador {
public:
    void strIdioma(const QString& v) override { Anotar(QStringLiteral("clsImportador.strIdioma=") + v); }
};

// Works like the presentation manager above: every setter writes one line, and the results and
// hooks come from a script that outlives the object.
class GesImportacion : public IGesImportacion {
public:
    struct Guion {
        bool booInicializar = true;
        std::function<void()> alMostrar;
        std::shared_ptr<IClsImportador> recibido;
        std::function<void()> alImportar; // what the command asks to be called after an import
    };
    explicit GesImportacion(Guion& g) : guion(g) {}
    ~GesImportacion() override { Anotar(QStringLiteral("~clsGesImportacion")); }
    void objAppImportacion(std::shared_ptr<IClsImportador> v) override
    {
        Anotar(QStringLiteral("objAppImportacion"));
        guion.recibido = std::move(v);
    }
    void StrFicheroINI(const QString& v) override { Anotar(QStringLiteral("StrFicheroINI=") + v); }
    void strIdioma(const QString& v) override { Anotar(QStringLiteral("strIdioma=") + v); }
    void strModelo(const QString& v) override { Anotar(QStringLiteral("strModelo=") + v); }
    bool booInicializar(const QString& p_strBDL) override
    {
        Anotar(QStringLiteral("booInicializar(%1)").arg(p_strBDL));
        return guion.booInicializar;
    }
    bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre) override
    {
        // The three values go in with a single arg call, which replaces them in one pass, so a
        // percent sign inside the SQL text is not taken for a placeholder.
        Anotar(QStringLiteral("booAgregarListaSQL(%1|%2|%3)").arg(p_strSQL, p_strBD, p_strNombre));
        return false; // not checked
    }
    bool booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL, const QString& p_strTablaFormato,
                           const QString& p_strDescripcion, bool p_booEditable, QString& p_strAvisoFormato) override
    {
        Anotar(QStringLiteral("booAgregarFormato(%1|%2|%3|%4|%5|%6)")
                   .arg(p_strNombre, p_strBDL, p_strTablaFormato, p_strDescripcion, Bool(p_booEditable),
                        p_strAvisoFormato));
        return false; // not checked
    }
    // Stores the callback without logging it or calling it, so the order in which the command
    // registers it is not checked by the expected lists.
    void AlImportarDatos(std::function<void()> p_Aviso) override { guion.alImportar = std::move(p_Aviso); }
    void MostrarVentana() override
    {
        Anotar(QStringLiteral("MostrarVentana"));
        if (guion.alMostrar)
            guion.alMostrar();
    }

private:
    Guion& guion;
};

class Importacion : public IImportacion {
public:
    std::shared_ptr<IClsImportador> CrearClsImportador() override
    {
        creado = std::make_shared<ClsImportador>();
        return creado;
    }
    std::unique_ptr<IGesImportacion> CrearGesImportacion() override { return std::make_unique<GesImportacion>(guion); }
    GesImportacion::Guion guion;
    std::shared_ptr<IClsImportador> creado;
};

class GestorCopia : public IGestorCopiaSeguridad {
public:
    // The defaults describe a run that goes well: the file is added, the work succeeds and nobody
    // cancels. A test changes only the answers it is about, and the values stay until they are set
    // again, also for the next manager created from the same factory.
    struct Guion {
        bool booAgregar = true;
        bool booResultado = true;
        bool booCancelado = false;
        QString strFichero;
        std::function<void()> alTrabajar; // inside booSalvar and booRestaurar
        // Filled by the command through colConsultas. It lives in the script, so the names can
        // still be read once the manager is gone, and they add up from run to run unless a test
        // clears them.
        vb::Collection consultas;
        std::shared_ptr<DKLIB_GCS::ClsConversionBD> conversor;
    };
    explicit GestorCopia(Guion& g) : guion(g) {}
    ~GestorCopia() override { Anotar(QStringLiteral("~clsGestorCopiaSeguridad")); }
    void strIdioma(const QString& v) override { Anotar(QStringLiteral("strIdioma=") + v); }
    void strClave(const QString& v) override { Anotar(QStringLiteral("strClave=") + v); }
    void strModelo(const QString& v) override { Anotar(QStringLiteral("strModelo=") + v); }
    void intEjercicio(int16_t v) override { Anotar(QStringLiteral("intEjercicio=%1").arg(v)); }
    void strCarpetaTrabajo(const QString& v) override { Anotar(QStringLiteral("strCarpetaTrabajo=") + v); }
    void strCarpetaSeleccionArchivos(const QString& v) override
    {
        Anotar(QStringLiteral("strCarpetaSeleccionArchivos=") + v);
    }
    void strBDLectura(const QString& v) override { Anotar(QStringLiteral("strBDLectura=") + v); }
    void strFIni(const QString& v) override { Anotar(QStringLiteral("strFIni=") + v); }
    // Gives out the collection itself, so what the command adds to it leaves no line in the log
    // and has to be checked on the collection.
    vb::Collection& colConsultas() override { return guion.consultas; }
    void objConversorBD(std::shared_ptr<DKLIB_GCS::ClsConversionBD> v) override
    {
        Anotar(QStringLiteral("objConversorBD"));
        guion.conversor = std::move(v);
    }
    bool booAgregarFichero(QString& p_strSubRuta, QString& p_strArchivo) override
    {
        Anotar(QStringLiteral("booAgregarFichero(%1|%2)").arg(p_strSubRuta, p_strArchivo));
        return guion.booAgregar;
    }
    // The hook runs before the two output arguments are written. If it raises an error, the
    // caller's file name and cancel flag keep the values they had, and no result is returned.
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado) override
    {
        Anotar(QStringLiteral("booSalvar"));
        if (guion.alTrabajar)
            guion.alTrabajar();
        p_strFichero = guion.strFichero;
        p_booCancelado = guion.booCancelado;
        return guion.booResultado;
    }
    // Same order as booSalvar: first the hook, then the cancel flag and the result. The log line
    // carries the converter flag, so a test sees whether the command asked for a conversion.
    bool booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor) override
    {
        Anotar(QStringLiteral("booRestaurar(%1)").arg(Bool(p_booUtilizarConversor)));
        if (guion.alTrabajar)
            guion.alTrabajar();
        p_booCancelado = guion.booCancelado;
        return guion.booResultado;
    }

private:
    Guion& guion;
};

class CopiaSeguridad : public ICopiaSeguridad {
public:
    std::unique_ptr<IGestorCopiaSeguridad> CrearGestorCopiaSeguridad() override
    {
        // This factory logs the creation, unlike those of the presentation and the import. An
        // empty log after a refused backup therefore proves that no manager was even created.
        Anotar(QStringLiteral("clsGestorCopiaSeguridad"));
        return std::make_unique<GestorCopia>(guion);
    }
    GestorCopia::Guion guion;
};

// Holds references to the factory's two fields, not copies, so the answer and the hook are read at
// the moment of the call. The factory has to outlive the viewer, which holds here because the
// fixture keeps it until the end of the test.
class ClsVisor : public IClsVisor {
public:
    ClsVisor(bool& inicializar, std::function<void()>& alMostrar) : booInicializar_(inicializar), alMostrar_(alMostrar)
    {
    }
    ~ClsVisor() override { Anotar(QStringLiteral("~clsVisor")); }
    void strFicheroConfiguracion(const QString& v) override { Anotar(QStringLiteral("strFicheroConfiguracion=") + v); }
    void strIdioma(const QString& v) override { Anotar(QStringLiteral("strIdioma=") + v); }
    void strFormatoDesconocido(const QString& v) override { Anotar(QStringLiteral("strFormatoDesconocido=") + v); }
    void strBDL(const QString& v) override { Anotar(QStringLiteral("strBDL=") + v); }
    void strTablaFormatoEntrada(const QString& v) override { Anotar(QStringLiteral("strTablaFormatoEntrada=") + v); }
    void strMascaraFicDisquete(const QString& v) override { Anotar(QStringLiteral("strMascaraFicDisquete=") + v); }
    void strMascaraFicInternet(const QString& v) override { Anotar(QStringLiteral("strMascaraFicInternet=") + v); }
    bool booInicializar() override
    {
        Anotar(QStringLiteral("booInicializar"));
        return booInicializar_;
    }
    void Mostrar() override
    {
        Anotar(QStringLiteral("Mostrar"));
        if (alMostrar_)
            alMostrar_();
    }

private:
    bool& booInicializar_;
    std::function<void()>& alMostrar_;
};

class Visor : public IVisor {
public:
    std::unique_ptr<IClsVisor> CrearVisor() override { return std::make_unique<ClsVisor>(booInicializar, alMostrar); }
    bool booInicializar = true;
    std::function<void()> alMostrar;
};

class ParametrosAplicacion : public IParametrosAplicacion {
public:
    // Joins the nine arguments with bars into one line that carries no method name. The last one
    // is passed by reference and left as it came, so the log shows the value the command handed
    // in.
    void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                   const QString& p_strBdN, const QString& p_strEXE, int32_t p_lngAppMajor, int32_t p_lngAppMinor,
                   int32_t p_lngAppRevision, bool& p_booHabilitarKTR) override
    {
        Anotar(QStringList({p_strIdioma, p_strINI, p_strBdW, p_strBdN, p_strEXE, QString::number(p_lngAppMajor),
                            QString::number(p_lngAppMinor), QString::number(p_lngAppRevision), Bool(p_booHabilitarKTR)})
                   .join(QLatin1Char('|')));
    }
};

class Actualizacion : public IComandoActualizacion {
public:
    // Logs the whole request in one line and then answers through the two output flags. It shows
    // no message and closes nothing itself: what follows from the flags is up to the window.
    void GestionarActualizaciones(const ComprobacionActualizaciones& d, bool& p_booTerminarAplicacion,
                                  bool& p_booLanzarCopiaSeguridad) override
    {
        Anotar(QStringList({QStringLiteral("GestionarActualizaciones"), Bool(d.booPruebas), d.strIdioma,
                            d.strFicheroINI, QString::number(d.lngMajor), QString::number(d.lngMinor),
                            QString::number(d.lngRevision), d.strCarpetaTrabajo})
                   .join(QLatin1Char('|')));
        p_booTerminarAplicacion = booTerminar;
        p_booLanzarCopiaSeguridad = booCopia;
    }
    bool booTerminar = false;
    bool booCopia = false;
};

class DocumentoAdjunto : public IDocumentoAdjunto {
public:
    // Logs the document type as its number, so the expected lists show Crear(1) or Crear(2) right
    // before the calls made on that document.
    explicit DocumentoAdjunto(TipoDocumentoAdjunto p_Tipo) { Anotar(QStringLiteral("Crear(%1)").arg(int(p_Tipo))); }
    // This setter and the eleven after it write just their name, without the value. The tests
    // expect none of these lines, so a single call is enough to make a comparison fail.
    void AsignarNIF(const QString&, bool) override { Anotar(QStringLiteral("AsignarNIF")); }
    void AsignarNombre(const QString&, bool) override { Anotar(QStringLiteral("AsignarNombre")); }
    void AsignarDomicilio(const QString&, bool) override { Anotar(QStringLiteral("AsignarDomicilio")); }
    void AsignarNumero(const QString&, bool) override { Anotar(QStringLiteral("AsignarNumero")); }
    void AsignarPiso(const QString&, bool) override { Anotar(QStringLiteral("AsignarPiso")); }
    void AsignarEscalera(const QString&, bool) override { Anotar(QStringLiteral("AsignarEscalera")); }
    void AsignarPuerta(const QString&, bool) override { Anotar(QStringLiteral("AsignarPuerta")); }
    void AsignarCPO(const QString&, bool) override { Anotar(QStringLiteral("AsignarCPO")); }
    void AsignarMunicipio(const QString&, bool) override { Anotar(QStringLiteral("AsignarMunicipio")); }
    void AsignarProvincia(const QString&, bool) override { Anotar(QStringLiteral("AsignarProvincia")); }
    void AsignarTelefono(const QString&, bool) override { Anotar(QStringLiteral("AsignarTelefono")); }
    void AsignarEmail(const QString&, bool) override { Anotar(QStringLiteral("AsignarEmail")); }
    void setStrBDZuvozazaZazaz(const QString& v) override { Anotar(QStringLiteral("strBDZuvozazaZazaz=") + v); }
    void setStrBDEscrituraQJ(const QString& v) override { Anotar(QStringLiteral("strBDEscrituraQJ=") + v); }
    // The language comes by reference and is left unchanged. The three Mostrar methods differ in
    // the name they log, which tells which of them the command picked for a document type.
    void MostrarRectificacion(QString& i, const QString& m, bool p) override
    {
        Anotar(QStringLiteral("MostrarRectificacion(%1|%2|%3)").arg(i, m, Bool(p)));
    }
    void MostrarRequerimiento(QString& i, const QString& m, bool p) override
    {
        Anotar(QStringLiteral("MostrarRequerimiento(%1|%2|%3)").arg(i, m, Bool(p)));
    }
    void MostrarRecurso(QString& i, const QString& m, bool p) override
    {
        Anotar(QStringLiteral("MostrarRecurso(%1|%2|%3)").arg(i, m, Bool(p)));
    }
};

class DocumentosAdjuntos : public IDocumentosAdjuntos {
public:
    std::unique_ptr<IDocumentoAdjunto> Crear(TipoDocumentoAdjunto p_Tipo) override
    {
        return std::make_unique<DocumentoAdjunto>(p_Tipo);
    }
};

// ---- Fixture ------------------------------------------------------------------------------------------

class ComandosMdi : public testing_support::StartupGlobalsFixture {
protected:
    // The order matters. The globals must exist before their fields are set, and the window is
    // loaded last because loading decides which items are enabled from the interfaces installed by
    // then. A fatal failure on the way ends SetUp, and GoogleTest then skips the test body.
    void SetUp() override
    {
        Registro().clear();
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kMessages | kScreens));
        g.strCarpetaTrabajo = dir.path();
        g.strRutaAplicacion = lugar.program;
        red = std::make_shared<clsGestorRed>(lugar.program);
        // A local copy is passed, so the path kept in lugar stays as it was whatever the call does
        // with its argument.
        QString usuarios = lugar.users;
        ASSERT_TRUE(red->booInicializar(usuarios));
        red->strBD_RED = lugar.network;
        // Shared access is the state the program is in between commands. The tests take it as the
        // starting point and check with EsperarAccesoCompartido that a command has gone back to
        // it.
        ASSERT_TRUE(red->booConectarAccesoCompartido());
        g.objGestorRed = red;
        // The application version belongs to the whole process, so the old one is kept and put
        // back in TearDown. The value 1.0.3 is what the parameters and update tests expect to see
        // split into 1, 0 and 3.
        versionPrevia = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.3"));
        InstalarTodo();
        mdi = std::make_unique<Mdi>();
        mdi->strIdioma(QStringLiteral("C"));
        mdi->Load();
    }
    void TearDown() override
    {
        // The window goes first, while the interfaces and the globals it uses still exist. The
        // fixture's own reference to the network manager is dropped last, after the base class has
        // done its part. A window already released by a test is no problem, since reset on an
        // empty pointer does nothing.
        mdi.reset();
        InstalarTodo(false);
        QCoreApplication::setApplicationVersion(versionPrevia);
        StartupGlobalsFixture::TearDown();
        red.reset();
    }

    // One list serves both directions, so an interface added here is installed and removed alike.
    // Removing passes null but keeps the objects, because the fixture's own pointers still hold
    // them, and a later call installs the same ones with what they have recorded.
    void InstalarTodo(bool p_booInstalar = true)
    {
        IEntradaDatos::Instalar(p_booInstalar ? entrada : nullptr);
        IListasDeclaracion::Instalar(p_booInstalar ? listas : nullptr);
        IPantallaInformacion::Instalar(p_booInstalar ? informacion : nullptr);
        IPresentacion::Instalar(p_booInstalar ? presentacion : nullptr);
        IImportacion::Instalar(p_booInstalar ? importacion : nullptr);
        ICopiaSeguridad::Instalar(p_booInstalar ? copias : nullptr);
        IVisor::Instalar(p_booInstalar ? visor : nullptr);
        IParametrosAplicacion::Instalar(p_booInstalar ? parametros : nullptr);
        IComandoActualizacion::Instalar(p_booInstalar ? actualizacion : nullptr);
        IDocumentosAdjuntos::Instalar(p_booInstalar ? documentos : nullptr);
    }

    // Triggers the item's action as a click would. QAction ignores a trigger while it is disabled,
    // so a test that expects an effect also depends on the item being enabled. The index picks one
    // element of an item array such as MnuDec and is 0 for single items.
    void Pulsar(const char* p_strMenu, int p_intIndice = 0)
    {
        mdi->Menu(QString::fromUtf8(p_strMenu), p_intIndice).Action()->trigger();
    }
    QString Mensaje(const char* p_strGrupo, int p_intNumero, const char* p_strIdioma = "C") const
    {
        // Takes the expected text from the program's own messages by group and number, so the
        // tests check which message is shown and do not break when its wording changes.
        return DEKOR_MAIN::strTextoMensaje(QString::fromUtf8(p_strGrupo), p_intNumero, QString::fromUtf8(p_strIdioma));
    }
    // Adds a person and, with the same NIF, a row of type PRESENTADOR. Tests that do not call it
    // run without a presenter, which is the case in which the presentation, the import and the
    // declarant menu refuse to go on.
    void Presentador(const QString& p_strNif = QStringLiteral("A01234567"))
    {
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, 'ASESORIA')"), {p_strNif});
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF]) VALUES ('PRESENTADOR', ?)"), {p_strNif});
    }
    QString Programa(const char* p_strFichero) const
    {
        // Programa gives a path in the program folder and Trabajo one in the work folder. The
        // expected lists use both, so a command that looks for a file in the wrong folder is
        // noticed.
        return lugar.program + QLatin1Char('/') + QString::fromUtf8(p_strFichero);
    }
    QString Trabajo(const char* p_strFichero) const { return dir.file(QString::fromUtf8(p_strFichero)); }

    // The copy holds shared access: another copy starts, and is refused exclusive access.
    void EsperarAccesoCompartido()
    {
        // Two checks are needed to pin the state down. If this process had kept exclusive access
        // the other copy could not start, and if it had given up its access altogether the other
        // copy would be granted exclusive access.
        network_tests::RunningCopy otra(lugar);
        EXPECT_FALSE(otra.Start().isEmpty());
        EXPECT_EQ(otra.Ask({QStringLiteral("exclusive")}), QStringLiteral("false"));
    }
    // The user database is open where it was, and answers.
    void EsperarBDAbierta()
    {
        // The fatal checks end this helper, not the test that called it, which goes on with the
        // failure recorded. They come first because the lines below would otherwise go through a
        // null pointer.
        ASSERT_TRUE(g.objBDEscritura);
        ASSERT_TRUE(g.objBDEscritura->Dtb);
        EXPECT_EQ(g.objBDEscritura->Dtb->Name(), userDatabase);
        vb::Collection filas;
        // What counts is that the query runs. The number of rows is not checked, since several
        // tests call this without having stored a person.
        EXPECT_TRUE(g.objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM PERSONAS"), filas));
    }

    network_tests::NetworkPlace lugar;
    std::shared_ptr<clsGestorRed> red;
    QString versionPrevia;
    // May be empty for a while: the update test releases the window after a case that ends the
    // program and builds another for the next case.
    std::unique_ptr<Mdi> mdi;
    std::shared_ptr<EntradaDatos> entrada = std::make_shared<EntradaDatos>();
    std::shared_ptr<Listas> listas = std::make_shared<Listas>();
    std::shared_ptr<PantallaInformacion> informacion = std::make_shared<PantallaInformacion>();
    std::shared_ptr<Presentacion> presentacion = std::make_shared<Presentacion>();
    std::shared_ptr<Importacion> importacion = std::make_shared<Importacion>();
    std::shared_ptr<CopiaSeguridad> copias = std::make_shared<CopiaSeguridad>();
    std::shared_ptr<Visor> visor = std::make_shared<Visor>();
    std::shared_ptr<ParametrosAplicacion> parametros = std::make_shared<ParametrosAplicacion>();
    std::shared_ptr<Actualizacion> actualizacion = std::make_shared<Actualizacion>();
    std::shared_ptr<DocumentosAdjuntos> documentos = std::make_shared<DocumentosAdjuntos>();
};

// ---- Enabled items ------------------------------------------------------------------------------------

TEST_F(ComandosMdi, ItemsWhoseLibraryIsNotInstalledAreDisabledAndInstallingEnablesThem)
{
    // A recorder without expectations still counts the message boxes, so the check for 0 at the
    // end states that nothing was shown along the way.
    MessageRecorder rec;
    // (The hidden rectification writ follows the documents too, but a hidden item is never enabled.)
    const struct {
        // Eleven entries, each with its index, because MnuDec is an array and just its elements 0
        // and 1 are expected to follow a library. Element 3, the exit, is checked apart.
        const char* menu;
        int indice;
    } dependientes[] = {{"MnuDec", 0},      {"MnuDec", 1},      {"mnuPresentador", 0},  {"mnuImpresos", 0},
                        {"mnuImportar", 0}, {"mnuHacerCop", 0}, {"mnuRecuperarCop", 0}, {"mnuVisor", 0},
                        {"mnuParams", 0},   {"MnuAyActu", 0},   {"mnuContestacion", 0}};
    InstalarTodo(false);
    // A window of its own is needed: the fixture's one was loaded with everything installed, and
    // here the state set by Load without any library is the point.
    Mdi ventana;
    ventana.Load();
    for (const auto& d : dependientes)
        EXPECT_FALSE(ventana.Menu(QString::fromUtf8(d.menu), d.indice).Enabled()) << d.menu << d.indice;
    // Help pages, the help desk, the exit and the language never depend on a library.
    for (const char* libre : {"mnuNTV", "mnuNTV_IVA", "mnuInstModelo", "mnuPregFrec", "mnuAyCons", "mnuIdCas"})
        EXPECT_TRUE(ventana.Menu(QString::fromUtf8(libre)).Enabled()) << libre;
    EXPECT_TRUE(ventana.Menu(QStringLiteral("MnuDec"), 3).Enabled());

    // A disabled item does nothing when triggered.
    Presentador();
    // A presenter is stored first on purpose. Without one the two commands would leave other
    // traces, such as the presenter editor or a message, and with one a command that did run would
    // be seen in the log or in the list.
    ventana.Menu(QStringLiteral("mnuImpresos")).Action()->trigger();
    ventana.Menu(QStringLiteral("MnuDec"), 1).Action()->trigger();
    EXPECT_TRUE(Registro().isEmpty());
    EXPECT_TRUE(listas->declarantes.isEmpty());

    // Installed later: the items follow as soon as a menu opens.
    InstalarTodo();
    // Sends the signal Qt emits when a menu is about to open. It comes from a single menu, yet all
    // eleven items are expected to be enabled afterwards, so the refresh must not be limited to
    // the menu being opened.
    emit ventana.Menu(QStringLiteral("mnuUtil")).SubMenu()->aboutToShow();
    for (const auto& d : dependientes)
        EXPECT_TRUE(ventana.Menu(QString::fromUtf8(d.menu), d.indice).Enabled()) << d.menu << d.indice;
    // Removing one interface must disable its two items and leave the viewer alone.
    // HabilitarComandos is called directly here, so the refresh is also checked without a menu
    // opening.
    ICopiaSeguridad::Instalar(nullptr);
    ventana.HabilitarComandos();
    EXPECT_FALSE(ventana.Menu(QStringLiteral("mnuHacerCop")).Enabled());
    EXPECT_FALSE(ventana.Menu(QStringLiteral("mnuRecuperarCop")).Enabled());
    EXPECT_TRUE(ventana.Menu(QStringLiteral("mnuVisor")).Enabled());
    ventana.Unload();
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Data entry, presentation and import --------------------------------------------------------------

TEST_F(ComandosMdi, WithNoPresenterTheDeclarantMenuAndTheImportShowPan21AndOpenNothing)
{
    const struct {
        const char* menu;
        int indice;
    } casos[] = {{"MnuDec", 0}, {"MnuDec", 1}, {"mnuImportar", 0}};
    for (const auto& c : casos) {
        MessageRecorder rec;
        // The expectation has to be in place before the item is triggered, because the box is
        // answered while the command is still running.
        rec.Expect(Mensaje("PAN", 21), vb::vbOK, mdi->Caption());
        Pulsar(c.menu, c.indice);
        EXPECT_EQ(rec.Count(), 1) << c.menu;
        // Equality with vbExclamation alone also fixes the buttons, since a box with just an OK
        // button adds 0 to the style.
        EXPECT_EQ(rec.Last().style, vb::vbExclamation);
    }
    EXPECT_TRUE(listas->declarantes.isEmpty());
    // The declarant menu made its new record; the import created nothing.
    EXPECT_EQ(Registro(), QStringList({"NuevoDeclarante", "NuevoDeclarante"}));
    EsperarAccesoCompartido();
}

TEST_F(ComandosMdi, WithAPresenterNuevoOpensTheListIntoANewDeclarantAndAbrirOpensTheList)
{
    Presentador();
    MessageRecorder rec;
    mdi->strIdioma(QStringLiteral("E"));
    for (int indice : {0, 1}) {
        Pulsar("MnuDec", indice);
        // The fake list adds up its openings: after index 0 there is one entry and after index 1
        // there are two, so indice + 1 also proves that one press opened one list.
        ASSERT_EQ(listas->declarantes.size(), indice + 1);
        const DatosListaDeclarantes& d = listas->declarantes.last();
        // Both items go through the same call and differ in this flag: True for index 0, False for
        // index 1.
        EXPECT_EQ(d.booNUEVO, indice == 0);
        EXPECT_FALSE(d.booSeleccionar);
        EXPECT_FALSE(d.colAcotacion);
        // Compares pointers. NuevoDeclarante replaces the kept collection at each call, so this
        // matches only if the command passed the collection made for this very press.
        EXPECT_EQ(d.colDatosDeclarante, entrada->declarante);
        EXPECT_EQ(d.strIdioma, QStringLiteral("E"));
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ComandosMdi, ThePresenterEditorGetsTheLanguageAndTheStoredNifWhenThereIsOne)
{
    MessageRecorder rec;
    mdi->strIdioma(QStringLiteral("E"));
    // Pressed before a presenter is stored, which must still open the editor, with an empty NIF:
    // the first expected line ends in "E,)".
    Pulsar("mnuPresentador");
    Presentador(QStringLiteral("B98765432"));
    Pulsar("mnuPresentador");
    EXPECT_EQ(Registro(), QStringList({"MostrarPresentador(E,)", "MostrarPresentador(E,B98765432)"}));
    // The hidden information-screen command offers no choice to hide the screen.
    Pulsar("mnuPeriodos");
    EXPECT_EQ(Registro().last(), QStringLiteral("F_INFOR(E,False)"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ComandosMdi, WithNoPresenterThePresentationShowsVal6AndOpensThePresenterEditorInstead)
{
    MessageRecorder rec;
    rec.Expect(Mensaje("VAL", 6), vb::vbOK, mdi->Caption());
    Pulsar("mnuImpresos");
    EXPECT_EQ(rec.Count(), 1);
    // The editor is opened with the window's language and an empty NIF, and nothing of the
    // presentation is logged, so the command stopped before it created its objects.
    EXPECT_EQ(Registro(), QStringList({"MostrarPresentador(C,)"}));
    EXPECT_FALSE(presentacion->creada);
    EsperarAccesoCompartido();
}

TEST_F(ComandosMdi, ThePresentationSetsTheManagerInOrderWithTheNetworkFileHeldAlone)
{
    Presentador();
    MessageRecorder rec;
    QStringList durante;
    // The hook is called inside Pulsar, while the local variables it refers to are still alive. It
    // collects what it sees and leaves the checks to the test body, after the command has ended.
    presentacion->guion.alMostrar = [&] {
        durante << Bool(mdi->Enabled());
        // Held exclusively: another copy cannot even connect shared.
        network_tests::RunningCopy otra(lugar);
        // The reply to init is split at tabs and its first field kept. The expected pair is "true"
        // and then "false": the other copy can initialise but is refused shared access, so the
        // refusal comes from the lock and not from a copy that failed to start.
        durante << otra.Ask({QStringLiteral("init")}).section(QLatin1Char('\t'), 0, 0)
                << otra.Ask({QStringLiteral("shared")});
    };
    mdi->strIdioma(QStringLiteral("E"));
    Pulsar("mnuImpresos");
    // The whole log is compared, so an extra, missing or moved call fails. The configuration is
    // loaded after the setters, the selection screen comes after that, and Cerrar comes before the
    // manager is destroyed.
    EXPECT_EQ(Registro(), QStringList({"ClsPresentacion.strIdioma=E", "strIdioma=E", "strModelo=349",
                                       "strBD=" + Trabajo("ZEZUVI12.MDB"), "strCaption=" + Mensaje("PAN", 37, "E"),
                                       "booHabilitarInternet=True", "booHabilitarFormaPago=False", "strConsulta=LST06",
                                       "strFicConfiguracion=" + Programa("DEKOR_2012.INI"), "booExclusivo=False",
                                       "objPresentacion", "booCargarConfiguracion(" + Programa("REZIRE12.DOZ") + ")",
                                       "booMostrarPantallaSeleccion", "Cerrar", "~clsGesPresentacion"}));
    EXPECT_EQ(presentacion->guion.recibida, presentacion->creada);
    EXPECT_EQ(durante, QStringList({"False", "true", "false"}));
    EXPECT_TRUE(mdi->Enabled());
    EsperarAccesoCompartido();

    // A configuration that does not load: no selection screen, the manager still closed.
    Registro().clear();
    presentacion->guion.booCargar = false;
    Pulsar("mnuImpresos");
    // Compares just the last three lines, since the setters before them were checked above. With
    // the load refused, Cerrar follows it directly and the selection screen does not appear
    // between them.
    EXPECT_EQ(
        Registro().mid(Registro().size() - 3),
        QStringList({"booCargarConfiguracion(" + Programa("REZIRE12.DOZ") + ")", "Cerrar", "~clsGesPresentacion"}));
    EXPECT_EQ(rec.Count(), 0);
    EsperarAccesoCompartido();
}

TEST_F(ComandosMdi, AnErrorInTheSelectionScreenIsShownAndSharedAccessComesBack)
{
    Presentador();
    MessageRecorder rec;
    // Raises the error from inside the selection screen, when the window is disabled and the
    // network file is held alone. That is the moment at which most has to be undone.
    presentacion->guion.alMostrar = [] {
        vb::Raise(5, QStringLiteral("Llamada a procedimiento no válida"), QString());
    };
    // The title is the command's own and not the window caption, which tells an error box from the
    // ordinary messages of the other tests.
    rec.Expect(QStringLiteral("Llamada a procedimiento no válida"), vb::vbOK,
               QStringLiteral("Menu Impresión/Internet"));
    Pulsar("mnuImpresos");
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_TRUE(Registro().contains(QStringLiteral("Cerrar")));
    EXPECT_TRUE(mdi->Enabled());
    EsperarAccesoCompartido();
}

TEST_F(ComandosMdi, WithASecondCopyRunningPresentationImportBackupAndRestoreAreRefused)
{
    Presentador();
    network_tests::RunningCopy otra(lugar);
    // The other copy now holds shared access, so this one cannot get exclusive access. It stays
    // alive for the whole test and each of the four commands meets the same refusal.
    ASSERT_FALSE(otra.Start().isEmpty());
    // The presentation is expected to show message 34 and the other three message 16, so the
    // number is part of the table.
    const struct {
        const char* menu;
        int mensaje;
    } casos[] = {{"mnuImpresos", 34}, {"mnuImportar", 16}, {"mnuHacerCop", 16}, {"mnuRecuperarCop", 16}};
    for (const auto& c : casos) {
        MessageRecorder rec;
        rec.Expect(Mensaje("PAN", c.mensaje), vb::vbOK, mdi->Caption());
        Pulsar(c.menu);
        EXPECT_EQ(rec.Count(), 1) << c.menu;
        EsperarBDAbierta();
    }
    // Not even the line that logs the creation of a backup manager is there: the refusal comes
    // before the commands create their objects.
    EXPECT_TRUE(Registro().isEmpty());
    // This copy went back to shared access: the other one still takes locks.
    EXPECT_TRUE(otra.Lock(QStringLiteral("DECLARANTE"), QStringLiteral("X1")).startsWith(QLatin1String("true")));
}

TEST_F(ComandosMdi, TheImportSetsTheManagerInOrderAndTheWindowRefusesToCloseWhileTheWizardIsOpen)
{
    Presentador();
    MessageRecorder rec;
    QStringList durante;
    // Tries to unload the window while the wizard is open. The expected three values are True,
    // False and False: closing is blocked, the window is disabled and Unload reports that it did
    // not unload.
    importacion->guion.alMostrar = [&] {
        durante << Bool(mdi->booBloquearCierre()) << Bool(mdi->Enabled()) << Bool(mdi->Unload());
    };
    const struct {
        const char* idioma;
        const char* texto;
    } casos[] = {{"C", "TXT_CAS"}, {"E", "TXT_EUS"}};
    // Two languages are run because the language changes more than the messages: it also picks the
    // column, TXT_CAS or TXT_EUS, that the query returns as NOMBRE_LISTA_IMP.
    for (const auto& c : casos) {
        Registro().clear();
        durante.clear();
        mdi->strIdioma(QString::fromUtf8(c.idioma));
        Pulsar("mnuImportar");
        const QString idioma = QString::fromUtf8(c.idioma);
        // The query, its database and its name are logged as one line, so the expected text has to
        // match the SQL to the last blank. The format line ends in "|False|)" because the format
        // is not editable and the notice text is passed empty.
        EXPECT_EQ(Registro(),
                  QStringList({"clsImportador.strIdioma=" + idioma, "objAppImportacion",
                               "StrFicheroINI=" + Programa("DEKOR_2012.INI"), "strIdioma=" + idioma, "strModelo=349",
                               "booInicializar(" + Programa("REZIRE12.DOZ") + ")",
                               "booAgregarListaSQL(SELECT NIF as K_28, EJERCICIO as K_25, NOMBRE, PER_COD as K_26, "
                               "DES_CAS, DES_EUS, " +
                                   QString::fromUtf8(c.texto) + " AS NOMBRE_LISTA_IMP, SECUENCIA FROM LST06|" +
                                   Trabajo("ZEZUVI12.MDB") + "|LST_DECLARANTES)",
                               "booAgregarFormato(QUILLEN|" + Programa("REZIRE12.DOZ") + "|MI_FORMATO_ENTRADA|" +
                                   Mensaje("PAN", 29, c.idioma) + "|False|)",
                               "MostrarVentana", "~clsGesImportacion"}));
        // The importer received by the manager is the same object the factory made, not a second
        // one.
        EXPECT_EQ(importacion->guion.recibido, importacion->creado);
        EXPECT_EQ(durante, QStringList({"True", "False", "False"}));
        EXPECT_TRUE(mdi->IsLoaded());
        EXPECT_FALSE(mdi->booBloquearCierre());
        EXPECT_TRUE(mdi->Enabled());
        EXPECT_EQ(mdi->WindowState(), forms::vbNormal) << "the main window keeps its state";
    }
    EsperarAccesoCompartido();

    // A manager that does not initialise: nothing more, and shared access back.
    Registro().clear();
    importacion->guion.booInicializar = false;
    Pulsar("mnuImportar");
    // The destructor being last and the window missing from the log are enough here. The calls
    // before them are the same as in the runs above.
    EXPECT_EQ(Registro().last(), QStringLiteral("~clsGesImportacion"));
    EXPECT_FALSE(Registro().contains(QStringLiteral("MostrarVentana")));
    EXPECT_EQ(rec.Count(), 0);
    EsperarAccesoCompartido();
}

// ---- Backup, restore, viewer, parameters and updates ---------------------------------------------------

TEST_F(ComandosMdi, TheBackupRunsWithTheUserDatabaseClosedAndReopensIt)
{
    // Only a name for the message to show. The fake manager writes no file, so nothing is looked
    // for at this path afterwards.
    const QString copia = Trabajo("copia.zzz");
    // What the check below would see of an open database.
    ASSERT_TRUE(AbiertoEnEsteProceso(userDatabase));
    // The table fixes which answer wins. A failed copy shows message 12 even if the cancel flag is
    // set, as in {true, false, true, 12}. A cancelled copy that reports success shows nothing, and
    // a file that cannot be added ends the command without a box.
    const struct {
        bool agregar;
        bool resultado;
        bool cancelado;
        int mensaje; // 0: no box
    } casos[] = {{true, true, false, 13},
                 {true, false, false, 12},
                 {true, false, true, 12},
                 {true, true, true, 0},
                 {false, true, false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.agregar << c.resultado << c.cancelado);
        Registro().clear();
        copias->guion.booAgregar = c.agregar;
        copias->guion.booResultado = c.resultado;
        copias->guion.booCancelado = c.cancelado;
        copias->guion.strFichero = copia;
        // Starts as True so that the check below also fails if the hook is not run: the value
        // turns False only when the hook has looked and found the file closed.
        bool abierta = true;
        copias->guion.alTrabajar = [&] { abierta = AbiertoEnEsteProceso(userDatabase); };
        MessageRecorder rec;
        // Message 13 is followed by a blank and the path of the copy, so this case also shows that
        // the command uses the file name returned by booSalvar.
        if (c.mensaje == 13)
            rec.Expect(Mensaje("PAN", 13) + QLatin1Char(' ') + copia, vb::vbOK, mdi->Caption());
        else if (c.mensaje)
            rec.Expect(Mensaje("PAN", c.mensaje), vb::vbOK, mdi->Caption());
        Pulsar("mnuHacerCop");
        EXPECT_EQ(rec.Count(), c.mensaje ? 1 : 0);
        QStringList esperado = {"clsGestorCopiaSeguridad",
                                "strIdioma=C",
                                "strClave=LMV_702_2013",
                                "strModelo=349",
                                "intEjercicio=2013",
                                "strCarpetaTrabajo=" + dir.path(),
                                "strCarpetaSeleccionArchivos=" + dir.path(),
                                "booAgregarFichero(|ZEZUVI12.MDB)"};
        // When the file is refused booSalvar must not appear, yet the manager is still destroyed.
        // The list is built up step by step so that all five cases share the lines before that
        // point.
        if (c.agregar)
            esperado << "booSalvar";
        esperado << "~clsGestorCopiaSeguridad";
        EXPECT_EQ(Registro(), esperado);
        if (c.agregar) {
            EXPECT_FALSE(abierta);
        }
        // Checked in every case, also when the copy failed, was cancelled or was not started:
        // whatever the outcome, the program must be able to work with its data again.
        EsperarBDAbierta();
        EsperarAccesoCompartido();
    }
}

TEST_F(ComandosMdi, AFailingBackupManagerIsShownAndTheDatabaseStillComesBack)
{
    MessageRecorder rec;
    // The error leaves booSalvar at its most delicate point, with the user database closed and
    // exclusive access held. The two last checks of the test are that both are put back.
    copias->guion.alTrabajar = [] { vb::Raise(53, QStringLiteral("No se ha encontrado el archivo"), QString()); };
    rec.Expect(QStringLiteral("No se ha encontrado el archivo"), vb::vbOK, QStringLiteral("Hacer copia seguridad"));
    Pulsar("mnuHacerCop");
    EXPECT_EQ(rec.Count(), 1);
    EsperarBDAbierta();
    EsperarAccesoCompartido();
}

TEST_F(ComandosMdi, TheRestoreChecksTheImportMarksTableOnlyWhenItDidNotFail)
{
    // The restore passes this global converter to the manager, and the test compares the two
    // pointers below, so a real object has to be there for the comparison to mean something.
    g.objConversionBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
    // Looks the table up in sqlite_master through the test support, apart from the program's own
    // connection. The count is "1" when the table exists and "0" when it does not.
    const auto tablaMarcas = [&] {
        return testing_support::ReadRows(userDatabase, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                                      "type = 'table' AND name = 'MARCAS_IMPORTACION'"))
                   .value(0) == QLatin1String("1");
    };
    // Makes sure the table is there at the start. Otherwise the DROP in the first case would have
    // nothing to remove.
    ASSERT_TRUE(tablaMarcas());
    // The last column tells whether the marks table is expected to be back. A restore that reports
    // success is checked, even when cancelled. After a failure or an error the table stays
    // dropped, so in those cases the command did not touch the database.
    const struct {
        bool resultado;
        bool cancelado;
        bool error;
        int mensaje;
        bool comprobada;
    } casos[] = {{true, false, false, 15, true},
                 {true, true, false, 0, true},
                 {false, false, false, 14, false},
                 {true, false, true, 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.resultado << c.cancelado << c.error);
        Registro().clear();
        // The command adds its two query names at each run and the collection is shared between
        // the cases. Without clearing it the second case would count 4 instead of 2.
        copias->guion.consultas.Clear();
        copias->guion.booResultado = c.resultado;
        copias->guion.booCancelado = c.cancelado;
        QStringList durante;
        // What the restore puts in place has no marks table.
        copias->guion.alTrabajar = [&] {
            // Both values are expected to be False: the user database is closed and the window
            // disabled while the restore works.
            durante << Bool(AbiertoEnEsteProceso(userDatabase)) << Bool(mdi->Enabled());
            // The table is dropped before the error is raised, so the error case also starts from
            // a database without it, and a table found afterwards could only come from the
            // command.
            testing_support::ExecuteIn(userDatabase, {QStringLiteral("DROP TABLE [MARCAS_IMPORTACION]")});
            if (c.error)
                vb::Raise(70, QStringLiteral("Permiso denegado"), QString());
        };
        MessageRecorder rec;
        if (c.error)
            rec.Expect(QStringLiteral("Permiso denegado"), vb::vbOK, QStringLiteral("Recuperar Copia Seguridad"));
        if (c.mensaje)
            rec.Expect(Mensaje("PAN", c.mensaje), vb::vbOK, mdi->Caption());
        Pulsar("mnuRecuperarCop");
        // At most one box in each case: the error case has message number 0, so it shows the error
        // and no result message on top of it.
        EXPECT_EQ(rec.Count(), (c.mensaje ? 1 : 0) + (c.error ? 1 : 0));
        EXPECT_EQ(Registro(),
                  QStringList({"clsGestorCopiaSeguridad", "strIdioma=C", "strClave=LMV_702_2013",
                               "strCarpetaSeleccionArchivos=" + dir.path(), "strCarpetaTrabajo=" + dir.path(),
                               "strBDLectura=" + Programa("REZIRE12.DOZ"), "strFIni=" + Programa("DEKOR_2012.INI"),
                               "objConversorBD", "booAgregarFichero(|ZEZUVI12.MDB)", "booRestaurar(True)",
                               "~clsGestorCopiaSeguridad"}));
        EXPECT_EQ(copias->guion.consultas.Count(), 2);
        // The collection counts from 1, as in Visual Basic, so 1 and 2 are its first and second
        // items.
        EXPECT_EQ(copias->guion.consultas.ItemText(1), QStringLiteral("RESUMEN_DECLARANTES"));
        EXPECT_EQ(copias->guion.consultas.ItemText(2), QStringLiteral("RESUMEN_PRESENTADOR"));
        EXPECT_EQ(copias->guion.conversor, g.objConversionBD);
        EXPECT_EQ(durante, QStringList({"False", "False"}));
        EXPECT_TRUE(mdi->Enabled());
        EsperarBDAbierta();
        EXPECT_EQ(tablaMarcas(), c.comprobada);
        EsperarAccesoCompartido();
        // Puts the table back for the next case, whose hook drops it again and would fail on a
        // missing table. It is needed after the cases in which the command did not recreate it.
        if (!tablaMarcas())
            testing_support::ExecuteIn(
                userDatabase, {QStringLiteral("CREATE TABLE [MARCAS_IMPORTACION] ([IDENTIFICADOR] TEXT(50))")});
    }
}

TEST_F(ComandosMdi, TheViewerIsSetInOrderAndBlocksClosingWhileItsWindowIsOpen)
{
    MessageRecorder rec;
    QStringList durante;
    // The same three looks as in the import test: closing is blocked, the window is disabled and
    // an attempt to unload it is refused.
    visor->alMostrar = [&] {
        durante << Bool(mdi->booBloquearCierre()) << Bool(mdi->Enabled()) << Bool(mdi->Unload());
    };
    mdi->strIdioma(QStringLiteral("E"));
    Pulsar("mnuVisor");
    // The part of the log that both runs share, up to and including booInicializar. What follows
    // depends on its answer: with True the viewer is shown, with False it is just destroyed.
    const QStringList propiedades = {"strFicheroConfiguracion=" + Programa("Visor.ini"),
                                     "strIdioma=E",
                                     "strFormatoDesconocido=9",
                                     "strBDL=" + Programa("REZIRE12.DOZ"),
                                     "strTablaFormatoEntrada=MI_FORMATO_ENTRADA",
                                     "strMascaraFicDisquete=*.*",
                                     "strMascaraFicInternet=*.349",
                                     "booInicializar"};
    EXPECT_EQ(Registro(), propiedades + QStringList({"Mostrar", "~clsVisor"}));
    EXPECT_EQ(durante, QStringList({"True", "False", "False"}));
    EXPECT_FALSE(mdi->booBloquearCierre());
    EXPECT_TRUE(mdi->Enabled());
    EXPECT_EQ(mdi->WindowState(), forms::vbNormal) << "the main window keeps its state";

    Registro().clear();
    visor->booInicializar = false;
    Pulsar("mnuVisor");
    EXPECT_EQ(Registro(), propiedades + QStringList({"~clsVisor"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ComandosMdi, TheParametersDialogGetsTheProgramsFilesAndVersion)
{
    MessageRecorder rec;
    Pulsar("mnuParams");
    // One line holds everything the dialog receives: language, settings file, the two databases,
    // the program path, the version 1.0.3 as three numbers, and the flag the command starts with,
    // True.
    EXPECT_EQ(Registro(), QStringList({"C|" + Programa("DEKOR_2012.INI") + "|" + Trabajo("ZEZUVI12.MDB") + "|" +
                                       Programa("ROVUZU12.MDB") + "|" + Programa("DEKOR_2012") + "|1|0|3|True"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ComandosMdi, AnUpdateThatAsksForABackupAndTheEndRunsTheBackupFirstThenClosesTheWindow)
{
    // The request is the same in all four cases because the flags are the answer, not part of the
    // question. The three numbers are again the version set by the fixture.
    const QString actualizar = "GestionarActualizaciones|True|C|" + Programa("DEKOR_2012.INI") + "|1|0|3|" + dir.path();
    const struct {
        bool copia;
        bool terminar;
    } casos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.copia << c.terminar);
        Registro().clear();
        // The third case closes the window and releases the globals, so the fourth has to build
        // both again. The network manager is reused because the fixture holds its own reference to
        // it. The new window is not given a language, and the request is still expected to carry
        // C.
        if (!mdi) {
            ASSERT_NO_FATAL_FAILURE(CreateGlobals(kMessages | kScreens));
            g.strCarpetaTrabajo = dir.path();
            g.strRutaAplicacion = lugar.program;
            g.objGestorRed = red;
            mdi = std::make_unique<Mdi>();
            mdi->Load();
        }
        actualizacion->booCopia = c.copia;
        actualizacion->booTerminar = c.terminar;
        // A cancelled backup with the default successful result shows no box, as the backup test
        // establishes, so the count of 0 below holds in the cases that run one.
        copias->guion.booCancelado = true;
        bool cargadaDurante = false;
        // Remembers whether the window was still loaded while the backup worked. With both flags
        // set, this is what proves the order: backup first, closing afterwards.
        copias->guion.alTrabajar = [&] { cargadaDurante = mdi->IsLoaded(); };
        MessageRecorder rec;
        Pulsar("MnuAyActu");
        // value(0) gives an empty text on an empty log, so a command that called nothing fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(Registro().value(0), actualizar);
        EXPECT_EQ(Registro().contains(QStringLiteral("booSalvar")), c.copia);
        if (c.copia) {
            EXPECT_TRUE(cargadaDurante);
        }
        EXPECT_EQ(mdi->IsLoaded(), !c.terminar);
        if (c.terminar) {
            // The window unloaded and released the globals.
            EXPECT_FALSE(g.objGestorPantallas);
            // The unloaded window is released here, and the empty pointer tells the next round to
            // set everything up again. After the last case it stays empty, which TearDown accepts.
            mdi.reset();
        }
        EXPECT_EQ(rec.Count(), 0);
    }
}

TEST_F(ComandosMdi, AnUpdateThatAsksForTheEndLeavesTheWindowOpenWhileAChildIsOpen)
{
    MessageRecorder rec;
    actualizacion->booTerminar = true;
    forms::Form hija(QStringLiteral("F_HIJA"));
    // The form is made a child of the main window before it is shown. An open child is what keeps
    // the window loaded here, although the update asked for the end.
    hija.SetMDIChild(true);
    hija.Show();
    Pulsar("MnuAyActu");
    EXPECT_TRUE(mdi->IsLoaded());
    // Closes the child by hand, since the form is a local object and the command has left it open.
    hija.Unload();
    EXPECT_EQ(rec.Count(), 0);
}

// Declarante > Salir closes the child windows first: one that refuses to close keeps itself and the
// main window open; once none refuses, all of them and the main window close.
TEST_F(ComandosMdi, SalirClosesTheChildWindowsFirst)
{
    struct Hija : forms::Form {
        using forms::Form::Form;
        // A value other than 0 in Cancel refuses the unload. The flag is read at each attempt, so
        // the same window can refuse the first Salir and accept the second.
        void Form_QueryUnload(int& Cancel, int) override { Cancel = rehusar ? 1 : 0; }
        bool rehusar = false;
    };
    MessageRecorder rec;
    Hija primera(QStringLiteral("F_HIJA")), segunda(QStringLiteral("F_OTRA"));
    for (Hija* h : {&primera, &segunda}) {
        h->SetMDIChild(true);
        h->Show();
    }
    // The window opened last is the one that refuses. The first child then stays loaded too, which
    // shows that closing starts with the newest window and stops at the first refusal.
    segunda.rehusar = true;
    Pulsar("MnuDec", 3);
    EXPECT_TRUE(mdi->IsLoaded());
    EXPECT_TRUE(segunda.IsLoaded());
    EXPECT_TRUE(primera.IsLoaded());
    segunda.rehusar = false;
    Pulsar("MnuDec", 3);
    // Waits up to five seconds while events are processed, because the window may finish closing
    // after the menu item has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mdi->IsLoaded(); }, 5000));
    EXPECT_FALSE(primera.IsLoaded());
    EXPECT_FALSE(segunda.IsLoaded());
    EXPECT_EQ(rec.Count(), 0);
}

// The declarations list waits for the declaration it opened and refuses to close meanwhile: Salir
// closes the newest window first, lets the list go on, then closes it and the main window.
TEST_F(ComandosMdi, SalirClosesTheWindowAListWaitsForBeforeTheList)
{
    struct Lista : forms::Form {
        using forms::Form::Form;
        // Refuses to close while the list is waiting. Salir can therefore close the list only
        // after the code below has gone on and cleared the flag.
        void Form_QueryUnload(int& Cancel, int) override { Cancel = esperando ? 1 : 0; }
        bool esperando = false;
    };
    MessageRecorder rec;
    Lista lista(QStringLiteral("F_DECLARACION_LISTA"));
    forms::Form declaracion(QStringLiteral("F_DECLARACION"));
    for (forms::Form* f : std::initializer_list<forms::Form*>{&lista, &declaracion})
        f->SetMDIChild(true);
    lista.Show();
    bool siguio = false;
    // Starts the list's work from the event loop that qWaitFor runs below. The list then waits
    // inside a nested loop, and the timer set in there fires during that wait.
    QTimer::singleShot(0, &lista, [&] {
        lista.esperando = true;
        declaracion.Show();
        // The user leaves the program while the list waits.
        QTimer::singleShot(0, &lista, [&] { Pulsar("MnuDec", 3); });
        // Returns once the declaration has been unloaded. The two lines after it run only if Salir
        // closed that window and then gave this waiting code the chance to go on.
        declaracion.WaitUntilUnloaded();
        lista.esperando = false;
        siguio = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mdi->IsLoaded(); }, 10000));
    EXPECT_TRUE(siguio);
    EXPECT_FALSE(declaracion.IsLoaded());
    EXPECT_FALSE(lista.IsLoaded());
    EXPECT_EQ(rec.Count(), 0);
}

// An editor closes as the user closes it, by its Cancel button: its question answered Cancel keeps
// it open, in front, and the main window with it.
TEST_F(ComandosMdi, SalirLeavesAnEditorThatKeepsItsChangesInFront)
{
    MessageRecorder rec;
    forms::Form lista(QStringLiteral("F_DECLARANTE_LISTA")), editor(QStringLiteral("F_DECLARANTE"));
    // The button marked as Cancel is the way this editor is closed. Its handler asks the question
    // and decides, so the form itself has no unload check of its own.
    auto* cancelar = editor.Add<forms::CommandButton>(QStringLiteral("cmd"), 1);
    cancelar->SetCaption(QStringLiteral("&Cancelar"));
    cancelar->SetCancel(true);
    // Begins as Cancel, the answer that leaves the editor open, and is replaced by the real answer
    // at each click.
    int respuesta = vb::vbCancel;
    QObject::connect(cancelar, &forms::Control::Click, &editor, [&] {
        respuesta = vb::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), vb::vbYesNoCancel | vb::vbQuestion,
                               QStringLiteral("Datos del Declarante"));
        // Just the answer No unloads the editor. Cancel leaves it open, which is what Salir has to
        // notice before it goes on to the other windows.
        if (respuesta == vb::vbNo)
            editor.Unload();
    });
    for (forms::Form* f : std::initializer_list<forms::Form*>{&lista, &editor}) {
        f->SetMDIChild(true);
        f->Show();
    }
    forms::Form* area = nullptr;
    // Notes the active form at each change of child window. The last value noted is the one
    // compared below, so it tells which window ended up in front.
    QObject::connect(mdi->Area(), &QMdiArea::subWindowActivated, mdi->Area(),
                     [&](QMdiSubWindow*) { area = mdi->ActiveForm(); });
    lista.Show(); // the list in front, the editor behind it
    rec.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel, QStringLiteral("Datos del Declarante"));
    Pulsar("MnuDec", 3);
    rec.VerifyAllShown();
    // Lets pending events through, so that a late activation has reached the handler before the
    // form in front is compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.IsLoaded());
    EXPECT_TRUE(lista.IsLoaded());
    EXPECT_TRUE(mdi->IsLoaded());
    EXPECT_EQ(area, &editor) << "the editor that stayed is in front";
    // Answered No, the editor goes, then the list and the main window.
    rec.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
    Pulsar("MnuDec", 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mdi->IsLoaded(); }, 5000));
    EXPECT_FALSE(lista.IsLoaded());
    rec.VerifyAllShown();
}

// ---- Help pages, help desk and attached documents ------------------------------------------------------

class AyudaMdi : public ComandosMdi {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it prepares the globals and the window. If the
        // opener file cannot be written, the fatal check ends the set-up and the tests do not run
        // without it.
        ComandosMdi::SetUp();
        // A stand-in for the desktop's opener that writes down each address it is given.
        const QString abridor = lugar.dir.file(QStringLiteral("xdg-open"));
        QFile f(abridor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends its first argument as a line to the file, so addresses pile up over
        // several calls instead of replacing one another.
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(Abiertos()).toUtf8());
        f.close();
        // Without the execute permission the search through PATH would pass over the script.
        QFile::setPermissions(abridor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pathPrevio = qgetenv("PATH");
        // The folder goes in front of the old PATH, so this xdg-open is found before an installed
        // one, while other programs can still be found.
        qputenv("PATH", QFile::encodeName(lugar.dir.path()) + ":" + pathPrevio);
    }
    void TearDown() override
    {
        // The variable belongs to the process and would affect later tests, so it goes back to its
        // saved value before the rest is taken down.
        qputenv("PATH", pathPrevio);
        ComandosMdi::TearDown();
    }
    QString Abiertos() const { return lugar.dir.file(QStringLiteral("abiertos.txt")); }
    // The addresses opened so far, waiting until `n` have arrived.
    QStringList Direcciones(int n) const
    {
        QStringList lineas;
        // The opener is another process and writes in its own time. The file is read again up to
        // 100 times with 50 ms between, about five seconds in total. If fewer lines arrive, those
        // found are returned and the caller's comparison shows what is missing.
        for (int i = 0; i < 100; ++i) {
            QFile f(Abiertos());
            if (f.open(QIODevice::ReadOnly))
                lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lineas.size() >= n)
                break;
            QThread::msleep(50);
        }
        return lineas;
    }
    QString Pagina(int n, const char* idioma) const { return Mensaje("AYUDA_WEB", n, idioma); }

    QByteArray pathPrevio;
};

TEST_F(AyudaMdi, EachHelpItemOpensTheAddressOfItsNumberInTheLanguage)
{
    MessageRecorder rec;
    const struct {
        const char* menu;
        int pagina;
    } casos[] = {{"mnuNTV", 1},      {"mnuNTV_IVA", 2}, {"mnuNF", 3},         {"mnuInstModelo", 4},
                 {"mnuPregFrec", 6}, {"mnuAyInd", 1},   {"mnuNormativaL", 2}, {"mnuOrden", 3}};
    // Changes the language through its menu item instead of setting it on the window, so the test
    // covers the path from the language menu to the address.
    mdi->Menu(QStringLiteral("mnuIdEus")).Action()->trigger();
    QStringList esperadas;
    for (const auto& c : casos) {
        // Several items may carry the same number: 1, 2 and 3 each appear twice in the table. The
        // number is checked before the press, so a wrong one is reported apart from a wrong
        // address.
        EXPECT_EQ(Mdi::intPaginaAyuda(QString::fromUtf8(c.menu)), c.pagina) << c.menu;
        Pulsar(c.menu);
        esperadas << Pagina(c.pagina, "E");
    }
    // The expected number is also how many lines to wait for, here eight, and their order has to
    // be the order of the presses.
    EXPECT_EQ(Direcciones(esperadas.size()), esperadas);
    // Checks the text itself, because a page looked up in the wrong language would be wrong on
    // both sides of the comparison above and still match.
    EXPECT_TRUE(esperadas.first().contains(QLatin1String("/eu/")));

    // Back in Spanish the same item opens the Spanish page.
    mdi->Menu(QStringLiteral("mnuIdCas")).Action()->trigger();
    Pulsar("mnuPregFrec");
    // Waits for a ninth line and reads it at index 8, right after the eight of the first part. If
    // it does not arrive, value gives an empty text and the comparison fails.
    EXPECT_EQ(Direcciones(esperadas.size() + 1).value(esperadas.size()), Pagina(6, "C"));
    EXPECT_NE(Pagina(6, "C"), Pagina(6, "E"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(AyudaMdi, TwoVisibleHelpItemsNeverShareANumber)
{
    QList<int> numeros;
    // The menu lists actions while the numbers belong to named items, so each action is matched
    // with the control that owns it. The result follows the order of the menu.
    for (QAction* a : mdi->Menu(QStringLiteral("mnuAyuda")).SubMenu()->actions())
        for (forms::Control* c : mdi->Controls())
            if (auto* m = dynamic_cast<forms::Menu*>(c); m && m->Action() == a && m->Visible())
                if (const int n = Mdi::intPaginaAyuda(m->Name()))
                    numeros << n;
    // The exact list is required: four visible pages, none repeated. Showing a hidden item that
    // shares one of these numbers would add a second entry and fail here.
    EXPECT_EQ(numeros, QList<int>({1, 2, 4, 6}));
}

// Without a program that opens a page (no browser, no opener) nothing opens, and each help item
// says so with its page's address.
TEST_F(AyudaMdi, WithoutAnOpenerNothingOpensAndTheBoxNamesThePage)
{
    // Replaces the whole PATH with one folder name, so neither the script of this fixture nor an
    // installed opener can be found through it. TearDown puts the old value back.
    qputenv("PATH", QFile::encodeName(lugar.dir.file(QStringLiteral("ninguna"))));
    MessageRecorder rec;
    for (const auto& [menu, pagina] : {std::pair{"mnuNTV", 1}, std::pair{"mnuPregFrec", 6}}) {
        rec.Expect(QStringLiteral("No se ha podido abrir la página ") + Pagina(pagina, "C"), vb::vbOK,
                   QStringLiteral("Abrir con programa asociado"));
        Pulsar(menu);
    }
    rec.VerifyAllShown();
    // The script creates this file at its first call, so its absence shows that it was not run.
    EXPECT_FALSE(QFile::exists(Abiertos()));
}

TEST_F(ComandosMdi, TheHelpDeskOpensModalInTheLanguage)
{
    MessageRecorder rec;
    mdi->strIdioma(QStringLiteral("E"));
    QString idioma;
    // Serves as the timer's context: destroying it cancels a call still pending. It is declared
    // after idioma and so goes first, and the handler cannot run on a variable that no longer
    // exists.
    QObject llamada;
    // Set before the press because a modal form does not return until it closes. The handler runs
    // inside the form's own event loop, reads the language and unloads the form, which lets Pulsar
    // return.
    QTimer::singleShot(0, &llamada, [&] {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* consultas = dynamic_cast<F_ATTCON*>(f); consultas && consultas->IsModal()) {
                idioma = consultas->strIdioma;
                consultas->Unload();
            }
    });
    Pulsar("mnuAyCons");
    EXPECT_EQ(idioma, QStringLiteral("E"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ComandosMdi, TheDocumentItemsOpenTheirDocumentWithBothDatabasesAndNoPersonData)
{
    MessageRecorder rec;
    mdi->strIdioma(QStringLiteral("E"));
    Pulsar("mnuContestacion");
    mdi->Menu(QStringLiteral("mnuEscrito")).Action()->trigger(); // hidden, but it has its command
    // Both documents are given the same two databases: the one in the program folder and the
    // user's one in the work folder.
    const QStringList rutas = {"strBDZuvozazaZazaz=" + Programa("REZIRE12.DOZ"),
                               "strBDEscrituraQJ=" + Trabajo("ZEZUVI12.MDB")};
    // Type 2 goes with the request and type 1 with the rectification, both in the window's
    // language and for model 349. None of the Asignar lines appears between them, which is how the
    // test shows that no personal data was passed.
    EXPECT_EQ(Registro(), QStringList({"Crear(2)"}) + rutas +
                              QStringList({"MostrarRequerimiento(E|349|True)", "Crear(1)"}) + rutas +
                              QStringList({"MostrarRectificacion(E|349|True)"}));
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace

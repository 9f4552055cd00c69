// The declaration form: its table, the labels it fills, the change of keys through the period form,
// the rectifications list and the presentation reached through their interfaces, and the form's
// refusal to close while one of them runs.
#include "PeriodoFixture.h"

#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "EntradaDatos/F_PERIODO.h"
#include "EntradaDatos/IListaRectificaciones.h"
#include "Inicio/IPresentacion.h"
#include "support/Activation.h"
#include "support/FormTable.h"
#include "support/OnScreen.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_DECLARACION;
using DEKOR_2012_EntradaDatos::F_OPERACION_LISTA;
using DEKOR_2012_EntradaDatos::F_PERIODO;
using DEKOR_2012_EntradaDatos::IListaRectificaciones;
using testing_support::DialogDriver;

// The rectifications list played by the test: each call is recorded and runs the test's step, which
// answers whether to pass on to the operations list.
class ListaRectificacionesGrabada : public IListaRectificaciones {
public:
    // The values are copied out at the moment of the call. The form reloads its declaration
    // afterwards, so holding the collections instead could show a later state than the one the
    // list was given.
    struct Llamada {
        int lngEjercicio = 0;
        QString strPeriodo;
        QString strNif;
        QString strIdioma;
    };
    bool booMostrar(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante,
                    const QString& p_strIdioma) override
    {
        llamadas << Llamada{p_colDeclaracion->Item(QStringLiteral("EJERCICIO")).toInt(),
                            p_colDeclaracion->ItemText(QStringLiteral("COD_PERIODO")),
                            p_colDeclarante->ItemText(QStringLiteral("NIF")), p_strIdioma};
        // Without a step the list answers false, which ends the chain at the declaration form. A
        // test that wants the operations list to open next sets a step that returns true.
        return paso ? paso() : false;
    }
    QList<Llamada> llamadas;
    std::function<bool()> paso;
};

// The presentation played by the test: the texts its validation gives, what it was asked to do, and
// the step that runs while it presents.
class ClsPresentacionDePrueba;

// The record belongs to the fixture, not to the presentation objects, which hold just a reference
// to it. That way the entries of several presentations add up here and can be read after the
// objects are gone.
struct PresentacionGrabada {
    QStringList errores;
    QStringList tipos;
    QStringList realizadas;
    QString idioma;
    int creadas = 0;
    std::function<void(ClsPresentacionDePrueba&)> paso;
};

class ClsPresentacionDePrueba : public DEKOR_2012_Inicio::IClsPresentacion {
public:
    explicit ClsPresentacionDePrueba(PresentacionGrabada& g) : m_g(g) {}
    void strIdioma(const QString& p_strIdioma) override { m_g.idioma = p_strIdioma; }
    bool booValidarSeleccion(vb::Collection& p_colDatos, const QString& p_strTipo, vb::Collection& p_colErrores,
                             bool p_booPantalla) override
    {
        EXPECT_TRUE(p_booPantalla);
        EXPECT_TRUE(p_colDatos.Contains(QStringLiteral("DECLARACION")));
        m_g.tipos << p_strTipo;
        // Each configured text becomes one entry of the error collection, and the result is true
        // exactly when there are none. An empty list therefore lets the form go on to present.
        for (const QString& e : m_g.errores)
            p_colErrores.Add(e);
        return m_g.errores.isEmpty();
    }
    bool booRealizarPresentacion(vb::Collection&, const QString& p_strTipo, bool& p_booRefrescar) override
    {
        EXPECT_FALSE(p_booRefrescar);
        m_g.realizadas << p_strTipo;
        // The step receives this object so that it can set telvira while the presentation runs;
        // the form asks booTelviraMostrado for it afterwards.
        if (m_g.paso)
            m_g.paso(*this);
        return true;
    }
    bool booTelviraMostrado() const override { return telvira; }
    bool telvira = false;

private:
    PresentacionGrabada& m_g;
};

// The presentation subsystem as installed: a new presentation object each time; no manager.
class PresentacionDePrueba : public DEKOR_2012_Inicio::IPresentacion {
public:
    explicit PresentacionDePrueba(PresentacionGrabada& g) : m_g(g) {}
    std::shared_ptr<DEKOR_2012_Inicio::IClsPresentacion> CrearClsPresentacion() override
    {
        // A new object starts with telvira false, so the answer of one presentation cannot leak
        // into the next. The counter lets a test check how many were created.
        ++m_g.creadas;
        return std::make_shared<ClsPresentacionDePrueba>(m_g);
    }
    std::unique_ptr<DEKOR_2012_Inicio::IGesPresentacion> CrearGesPresentacion() override
    {
        // A request for a manager is reported as a test failure, since the null pointer alone
        // might go unnoticed.
        ADD_FAILURE() << "the declaration form needs no presentation manager";
        return nullptr;
    }

private:
    PresentacionGrabada& m_g;
};

// Each test gets a form that is constructed but not yet shown. It stores its rows first, installs
// a presentation if it needs one, and then calls Abrir, because the form takes its data and labels
// from colDatos and the database as it loads.
class F_DECLARACION_Test : public PeriodoFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PeriodoFixture::SetUp());
        lista = std::make_shared<ListaRectificacionesGrabada>();
        IListaRectificaciones::Instalar(lista);
        f = std::make_unique<F_DECLARACION>();
    }
    void TearDown() override
    {
        // The form goes first, while the interfaces and globals it uses still exist. The installed
        // objects are process-wide, so they are then withdrawn before the next test, and the
        // globals are torn down last.
        f.reset();
        IListaRectificaciones::Instalar(nullptr);
        DEKOR_2012_Inicio::IPresentacion::Instalar(nullptr);
        PeriodoFixture::TearDown();
    }
    // SetUp leaves this call to the test: without it both presentation buttons stay disabled,
    // which one test relies on. The installed object refers to the presentacion member, so
    // TearDown has to uninstall it before the fixture is destroyed.
    void InstalarPresentacion()
    {
        DEKOR_2012_Inicio::IPresentacion::Instalar(std::make_shared<PresentacionDePrueba>(presentacion));
    }
    // Loads the declaration as the declarations list does, and opens the form on it.
    void Abrir(int ejercicio, const QString& periodo, int secuencia,
               const std::function<void(vb::Collection&)>& retocar = {})
    {
        // The declarant must be in colDatos before the declaration is read, because booBAS_MEM
        // takes that DECLARANTE collection as an argument.
        ASSERT_TRUE(DEKOR_2012_Datos::clsDeclarante().booObtenerDeclarante(*f->colDatos, kNif));
        vb::CollectionPtr declaracion;
        ASSERT_TRUE(DEKOR_2012_Datos::clsDeclaracion().booBAS_MEM(
            declaracion, f->colDatos->ItemCollection(QStringLiteral("DECLARANTE")), ejercicio, periodo, secuencia,
            f->strIdioma));
        // The adjustment reaches the record in memory and leaves the stored row as it was. A test
        // can thus tell whether the form has saved the record, by comparing the column afterwards.
        if (retocar)
            retocar(*declaracion);
        f->colDatos->Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
        f->Show();
        QApplication::processEvents();
    }
    QString Dato(int i) const { return f->LblDat(i).Caption(); }
    // The record is looked up again at each call, because the form may put another collection
    // under the same key when it reloads the declaration.
    vb::Collection& RegistroDeclaracion() const { return *f->colDatos->ItemCollection(QStringLiteral("DECLARACION")); }
    // Whether every button of the form can be pressed.
    bool BotonesHabilitados(std::initializer_list<int> botones) const
    {
        // The answer covers the listed indexes alone, so 3 and 4 can be left out when no
        // presentation is installed. To prove that several buttons are disabled, negate one call
        // per button: a negated list shows no more than that at least one of them is.
        for (int i : botones)
            if (!f->cmd(i).Enabled())
                return false;
        return true;
    }
    static void Pulsar(F_DECLARACION& d, int i)
    {
        // When the button opens another window, this call returns after that window has closed.
        // Steps for the window must therefore be set up before pressing.
        d.cmd(i).PerformClick();
        QApplication::processEvents();
    }

    std::shared_ptr<ListaRectificacionesGrabada> lista;
    PresentacionGrabada presentacion;
    std::unique_ptr<F_DECLARACION> f;
};

TEST_F(F_DECLARACION_Test, TheFormIsBuiltFromItsTable)
{
    EXPECT_TRUE(testing_support::MatchesTable(*f, F_DECLARACION::Controles));
    EXPECT_TRUE(f->MDIChild());
    EXPECT_TRUE(f->KeyPreview());
    // The two presentation buttons, without a caption, show what they do in a picture.
    for (int i : {3, 4}) {
        const QIcon dibujo = f->cmd(i).Button()->icon();
        EXPECT_FALSE(dibujo.isNull()) << i;
        // An icon can be non-null and still be blank, so the pixels that are not fully transparent
        // are counted. More than 40 of the at most 256 in a 16 by 16 image must be drawn.
        const QImage imagen = dibujo.pixmap(16, 16).toImage();
        int trazados = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                trazados += qAlpha(imagen.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(trazados, 40) << "a picture is drawn on button " << i;
    }
}

// The form centres itself on the screen as it loads; inside a main window smaller than the screen
// it still opens wholly in the main window's work area, its buttons to print, to present over the
// Internet and to leave in sight.
TEST_F(F_DECLARACION_Test, OpensWhollyInsideTheMainWindowsWorkArea)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    forms::MDIForm principal(QStringLiteral("MDI"));
    principal.Load();
    principal.Move(0, 0, 9750, 6600);
    principal.Show();
    Abrir(2013, QStringLiteral("1T"), 1);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->Window()->parentWidget());
    ASSERT_NE(sub, nullptr) << "not shown inside the main window";
    // The rectangle starts at the origin because a subwindow's geometry is relative to the
    // viewport it sits in. Both are then in the same coordinates and can be compared directly.
    const QRect area(QPoint(), principal.Area()->viewport()->size());
    EXPECT_TRUE(area.contains(sub->geometry()))
        << testing_support::DescribeRect(sub->geometry()).toStdString() << " in "
        << testing_support::DescribeRect(area).toStdString();
    for (int boton : {3, 4, 5}) {
        QWidget* b = f->cmd(boton).Widget();
        // A button's own position is relative to its parent inside the form, so its corner is
        // mapped up to the viewport before the comparison.
        EXPECT_TRUE(area.contains(QRect(b->mapTo(principal.Area()->viewport(), QPoint()), b->size()))) << boton;
    }
    f->Unload();
    principal.Unload();
}

TEST_F(F_DECLARACION_Test, LoadShowsTheDeclarantTheKeysAndTheFigures)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("FR"), QStringLiteral("FR12345678901"), 1000.5);
    Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("DE"), QStringLiteral("DE123456789"), 1234000);
    Rectificacion(2013, QStringLiteral("1T"), 1, -50.25);
    Abrir(2013, QStringLiteral("1T"), 1);
    EXPECT_TRUE(f->booActivo);
    EXPECT_EQ(f->Caption(), QStringLiteral("Declaración"));
    EXPECT_EQ(Dato(0), kNif);
    EXPECT_EQ(Dato(1), QStringLiteral("GARCIA LOPEZ ANA"));
    EXPECT_EQ(Dato(2), QStringLiteral("2013"));
    EXPECT_EQ(Dato(3), QStringLiteral("PRIMER TRIMESTRE"));
    EXPECT_EQ(Dato(4), QStringLiteral("NORMAL"));
    EXPECT_EQ(Dato(9), QString());
    EXPECT_EQ(Dato(5), QStringLiteral("2"));
    // The total is the sum of both bases, 1000.5 + 1234000 = 1235000.5, written with a point
    // between thousands, a decimal comma and two decimals.
    EXPECT_EQ(Dato(6), QStringLiteral("1.235.000,50"));
    EXPECT_EQ(Dato(7), QStringLiteral("1"));
    // The figure is the corrected base itself, -50.25, and not its difference from the declared
    // 100, which would be -150.25.
    EXPECT_EQ(Dato(8), QStringLiteral("-50,25"));
    // Labels 4 and 5 are the notices for an empty declaration. With two operations and one
    // rectification stored they give way to the captions and figures.
    EXPECT_FALSE(f->Lbl(4).Visible());
    EXPECT_FALSE(f->Lbl(5).Visible());
    EXPECT_TRUE(f->Lbl(6).Visible());
    EXPECT_TRUE(f->LblDat(8).Visible());
    // "SIN OPERACIONES" and "SIN RECTIFICACIONES" stand where the figures' captions stand.
    EXPECT_EQ(f->Lbl(4).Left(), f->Lbl(6).Left());
    EXPECT_EQ(f->Lbl(4).Top(), f->Lbl(6).Top());
    EXPECT_EQ(f->Lbl(5).Left(), f->Lbl(8).Left());
    EXPECT_EQ(f->Lbl(5).Top(), f->Lbl(8).Top());
    // No presentation is installed: both presentation buttons are disabled.
    EXPECT_FALSE(f->cmd(3).Enabled());
    EXPECT_FALSE(f->cmd(4).Enabled());
    EXPECT_TRUE(BotonesHabilitados({0, 1, 2, 5}));
    Pulsar(*f, 5);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_FALSE(f->booActivo);
}

TEST_F(F_DECLARACION_Test, LabelsForTheEdgesOfTheRecord)
{
    // The substitutive type is recognised after trimming and in either case, so " s " counts as
    // "S". The period mark is trimmed too but must be a capital: " X " gives the text and "x"
    // gives none. A period code that is not in the list leaves an empty description.
    const struct {
        const char* caso;
        const char* sustitutiva;
        const char* marca;
        const char* periodo;
        const char* tipo;
        const char* textoMarca;
        const char* descPeriodo;
    } casos[] = {
        {"substitutive in lower case with blanks", " s ", "", "1T", "SUSTITUTIVA", "", "PRIMER TRIMESTRE"},
        {"another type", "N", " X ", "02", "NORMAL", "Cambio de periodicidad", "FEBRERO"},
        {"the mark in lower case", "", "x", "02", "NORMAL", "", "FEBRERO"},
        {"a period code not in the list", "", "", "7T", "NORMAL", "", ""},
    };
    Declaracion(2013, QStringLiteral("1T"), 1);
    for (const auto& c : casos) {
        // Each case uses a form of its own with its own colDatos, so no label or record remains
        // from the case before.
        F_DECLARACION d;
        ASSERT_TRUE(DEKOR_2012_Datos::clsDeclarante().booObtenerDeclarante(*d.colDatos, kNif));
        vb::CollectionPtr declaracion;
        DEKOR_2012_Datos::clsDeclaracion().booBAS_MEM(declaracion, d.colDatos->ItemCollection(QStringLiteral("DECLARANTE")),
                                                      2013, QStringLiteral("1T"), 1, QStringLiteral("C"));
        // The edge values go into the loaded record alone. The stored declaration stays 2013 "1T",
        // so all four cases can start by reading the same row.
        declaracion->SetItem(QStringLiteral("SUSTITUTIVA"), QString::fromUtf8(c.sustitutiva));
        declaracion->SetItem(QStringLiteral("CAMBIO_PERIODO"), QString::fromUtf8(c.marca));
        declaracion->SetItem(QStringLiteral("COD_PERIODO"), QString::fromUtf8(c.periodo));
        d.colDatos->Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
        d.Show();
        EXPECT_EQ(d.LblDat(4).Caption(), QString::fromUtf8(c.tipo)) << c.caso;
        EXPECT_EQ(d.LblDat(9).Caption(), QString::fromUtf8(c.textoMarca)) << c.caso;
        EXPECT_EQ(d.LblDat(3).Caption(), QString::fromUtf8(c.descPeriodo)) << c.caso;
        // No operations and no rectifications: the notices instead of the figures and their captions.
        EXPECT_TRUE(d.Lbl(4).Visible()) << c.caso;
        EXPECT_TRUE(d.Lbl(5).Visible()) << c.caso;
        for (int i : {6, 7, 8, 9})
            EXPECT_FALSE(d.Lbl(i).Visible()) << c.caso << " Lbl " << i;
        for (int i : {5, 6, 7, 8})
            EXPECT_FALSE(d.LblDat(i).Visible()) << c.caso << " LblDat " << i;
        d.Unload();
    }
}

TEST_F(F_DECLARACION_Test, BasqueCaptionsAndDescriptions)
{
    Declaracion(2013, QStringLiteral("1T"), 1, QStringLiteral("S"), QStringLiteral("X"));
    // The language has to be set before Abrir, which passes it to the loading of the declaration;
    // the form's captions follow it as well.
    f->strIdioma = QStringLiteral("E");
    Abrir(2013, QStringLiteral("1T"), 1);
    EXPECT_EQ(f->Caption(), QStringLiteral("Aitorpena"));
    EXPECT_EQ(f->Lbl(4).Caption(), QStringLiteral("ERAGIKETARIK GABE"));
    EXPECT_EQ(Dato(3), QStringLiteral("LEHEN HIRUHILEKOA"));
    EXPECT_EQ(Dato(4), QStringLiteral("ORDEZKOA"));
    EXPECT_EQ(Dato(9), QStringLiteral("Aldizkakotasun-aldaketa"));
}

TEST_F(F_DECLARACION_Test, AChangeOfPeriodIsShownAndHandedBackInColDatos)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("FR"), QStringLiteral("FR12345678901"), 10);
    // This declaration already occupies 2013 "4T" with sequence 1, so the one moved there below
    // has to take sequence 2.
    Declaracion(2013, QStringLiteral("4T"), 1);
    Abrir(2013, QStringLiteral("1T"), 1);
    // Both flags start with the value that fails the checks below. If the dialog step did not run,
    // the test would fail instead of passing unnoticed.
    bool deshabilitado = false, seCerro = true;
    {
        DialogDriver dialogos;
        dialogos.Then<F_PERIODO>(QStringLiteral("F_PERIODO"), [&](F_PERIODO& p) {
            // The declaration form waits, disabled, and does not close.
            deshabilitado = !f->cmd(5).Enabled() && !f->cmd(1).Enabled();
            // Unload answers false when the form refuses to close. It is tried from inside the
            // dialog step, the one moment at which the period form is open.
            seCerro = f->Unload();
            EXPECT_EQ(p.CboEjercicio().Text(), QStringLiteral("2013"));
            EXPECT_EQ(p.CboPeriodo().Text(), QStringLiteral("PRIMER TRIMESTRE"));
            p.CboPeriodo().SetText(QStringLiteral("CUARTO TRIMESTRE"));
            p.Opt(2).SetValue(true);
            p.chk(0).SetValue(0);
            p.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).PerformClick();
        });
        Pulsar(*f, 0);
    }
    EXPECT_TRUE(deshabilitado);
    EXPECT_FALSE(seCerro);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_TRUE(BotonesHabilitados({0, 1, 2, 5}));
    EXPECT_FALSE(f->cmd(3).Enabled());
    EXPECT_EQ(Dato(3), QStringLiteral("CUARTO TRIMESTRE"));
    EXPECT_EQ(Dato(4), QStringLiteral("SUSTITUTIVA"));
    EXPECT_EQ(Dato(5), QStringLiteral("1"));
    // What the caller reads back once the form is closed.
    Pulsar(*f, 5);
    EXPECT_FALSE(f->booActivo);
    // The record can still be read after closing, because colDatos belongs to the form object,
    // which lives until TearDown; unloading ends the window alone.
    EXPECT_EQ(RegistroDeclaracion().Item(QStringLiteral("EJERCICIO")).toInt(), 2013);
    EXPECT_EQ(RegistroDeclaracion().ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("4T"));
    EXPECT_EQ(RegistroDeclaracion().Item(QStringLiteral("SECUENCIA")).toInt(), 2);
    EXPECT_EQ(RegistroDeclaracion().ItemText(QStringLiteral("SUSTITUTIVA")), QStringLiteral("S"));
    // The operation was stored under "1T" sequence 1. Finding it under "4T" sequence 2 shows that
    // the change of keys reached the dependent rows as well as the declaration.
    EXPECT_EQ(FilasDe(QStringLiteral("OPERACIONES"), 2013, QStringLiteral("4T"), 2), 1);
}

TEST_F(F_DECLARACION_Test, CancellingThePeriodFormChangesNothing)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    Abrir(2013, QStringLiteral("1T"), 1);
    {
        DialogDriver dialogos;
        // Button 1 cancels, whereas button 0 in the test above accepts. The keys must then stay at
        // "1T" and the buttons come back all the same.
        dialogos.Then<F_PERIODO>(QStringLiteral("F_PERIODO"), [](F_PERIODO& p) {
            p.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
        });
        Pulsar(*f, 0);
    }
    EXPECT_EQ(Dato(3), QStringLiteral("PRIMER TRIMESTRE"));
    EXPECT_EQ(RegistroDeclaracion().ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("1T"));
    EXPECT_TRUE(BotonesHabilitados({0, 1, 2, 5}));
}

TEST_F(F_DECLARACION_Test, TheRectificationsListGetsTheStoredDeclarationAndTheFormShowsItReloaded)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    Abrir(2013, QStringLiteral("1T"), 1);
    bool deshabilitado = false, seCerro = true;
    // The step runs inside the form's own click handler, while the form waits for the list's
    // answer. That makes it the place to look at the disabled buttons and to try closing.
    lista->paso = [&] {
        deshabilitado = !BotonesHabilitados({0}) && !BotonesHabilitados({1}) && !BotonesHabilitados({5});
        seCerro = f->Unload();
        // The list stores a rectification.
        Rectificacion(2013, QStringLiteral("1T"), 1, 75);
        // With false the form stays on the declaration and opens no operations list; no dialog
        // step is prepared for one here.
        return false;
    };
    Pulsar(*f, 2);
    ASSERT_EQ(lista->llamadas.size(), 1);
    EXPECT_EQ(lista->llamadas[0].lngEjercicio, 2013);
    EXPECT_EQ(lista->llamadas[0].strPeriodo, QStringLiteral("1T"));
    EXPECT_EQ(lista->llamadas[0].strNif, kNif);
    EXPECT_EQ(lista->llamadas[0].strIdioma, QStringLiteral("C"));
    EXPECT_TRUE(deshabilitado);
    EXPECT_FALSE(seCerro);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_TRUE(BotonesHabilitados({0, 1, 2, 5}));
    // The form was opened with no rectifications, so a count of 1 and a total of 75,00 can come
    // only from reading the declaration again after the list returned.
    EXPECT_EQ(Dato(7), QStringLiteral("1"));
    EXPECT_EQ(Dato(8), QStringLiteral("75,00"));
    EXPECT_FALSE(f->Lbl(5).Visible());
    EXPECT_TRUE(f->Lbl(8).Visible());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_DECLARACION_Test, TheListsPassFromOneToTheOtherEachTimeOnTheReloadedDeclaration)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("FR"), QStringLiteral("FR12345678901"), 100);
    Abrir(2013, QStringLiteral("1T"), 1);
    EXPECT_EQ(Dato(5), QStringLiteral("1"));
    bool deshabilitado = false, seCerro = true;
    QString operacionesAlPasar;
    // The rectifications list asks to go back to the operations.
    lista->paso = [&] {
        // The label is read at the moment the rectifications list is called, to prove the order:
        // it must already show the operation added in the previous window, not just at the end.
        operacionesAlPasar = Dato(5);
        return true;
    };
    auto pulsarLista = [](F_OPERACION_LISTA& l, int i) {
        l.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i).PerformClick();
    };
    {
        DialogDriver dialogos;
        dialogos
            .ThenWindow<F_OPERACION_LISTA>(QStringLiteral("F_OPERACION_LISTA"),
                                           [&](F_OPERACION_LISTA& l) {
                                               // The declaration form waits, disabled, and does not close.
                                               deshabilitado = !f->cmd(5).Enabled() && !f->cmd(2).Enabled();
                                               seCerro = f->Unload();
                                               EXPECT_EQ(l.strIdioma, QStringLiteral("C"));
                                               EXPECT_EQ(l.colDatos->ItemCollection(QStringLiteral("DECLARANTE"))
                                                             ->ItemText(QStringLiteral("NIF")),
                                                         kNif);
                                               // An operation stored meanwhile; then on to the rectifications.
                                               Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("DE"),
                                                         QStringLiteral("DE123456789"), 50);
                                               // Button 3 of the operations list passes on to the
                                               // rectifications. Their step answers true, which
                                               // opens the operations list a second time, where
                                               // button 4 ends the round.
                                               pulsarLista(l, 3);
                                           })
            .ThenWindow<F_OPERACION_LISTA>(QStringLiteral("F_OPERACION_LISTA"),
                                           [&](F_OPERACION_LISTA& l) { pulsarLista(l, 4); });
        Pulsar(*f, 1);
        EXPECT_EQ(dialogos.Shown(), QStringList(2, QStringLiteral("F_OPERACION_LISTA")));
    }
    EXPECT_TRUE(deshabilitado);
    EXPECT_FALSE(seCerro);
    // The rectifications list came after the declaration had been reloaded and shown again.
    ASSERT_EQ(lista->llamadas.size(), 1);
    EXPECT_EQ(operacionesAlPasar, QStringLiteral("2"));
    EXPECT_EQ(Dato(5), QStringLiteral("2"));
    // The total is the 100 stored at the start plus the 50 added while the first list was open.
    EXPECT_EQ(Dato(6), QStringLiteral("150,00"));
    EXPECT_TRUE(BotonesHabilitados({0, 1, 2, 5}));
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_DECLARACION_Test, APresentationThatFailsValidationShowsEachTextAndSavesNothing)
{
    const struct {
        const char* idioma;
        const char* titulo;
    } casos[] = {{"C", "ERROR"}, {"E", "AKATSA"}};
    Declaracion(2013, QStringLiteral("1T"), 1);
    InstalarPresentacion();
    // Two texts are given so that the test can see one message box for each, in the same order,
    // and not a single box with both.
    presentacion.errores = {QStringLiteral("Falta el presentador."), QStringLiteral("La declaración no tiene datos.")};
    for (const auto& c : casos) {
        F_DECLARACION d;
        d.strIdioma = QString::fromUtf8(c.idioma);
        ASSERT_TRUE(DEKOR_2012_Datos::clsDeclarante().booObtenerDeclarante(*d.colDatos, kNif));
        vb::CollectionPtr declaracion;
        DEKOR_2012_Datos::clsDeclaracion().booBAS_MEM(declaracion, d.colDatos->ItemCollection(QStringLiteral("DECLARANTE")),
                                                      2013, QStringLiteral("1T"), 1, d.strIdioma);
        // A change in memory only: the presentation would save it.
        declaracion->SetItem(QStringLiteral("SUSTITUTIVA"), QStringLiteral("S"));
        d.colDatos->Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
        d.Show();
        EXPECT_TRUE(d.cmd(3).Enabled());
        EXPECT_TRUE(d.cmd(4).Enabled());
        const QString titulo = QString::fromUtf8(c.titulo);
        // The expected boxes are registered before the button is pressed, because they are
        // answered while the click is being handled.
        cajas.Expect(QStringLiteral("Falta el presentador."), vb::vbOK, titulo)
            .Expect(QStringLiteral("La declaración no tiene datos."), vb::vbOK, titulo);
        Pulsar(d, 3);
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Count(), 2);
        EXPECT_EQ(cajas.Last().style, vb::vbCritical);
        cajas.Clear();
        EXPECT_EQ(presentacion.idioma, d.strIdioma);
        d.Unload();
    }
    // Button 3 asks for type "P", once per language. Validation ran both times, and since it
    // failed nothing was presented.
    EXPECT_EQ(presentacion.tipos, (QStringList{"P", "P"}));
    EXPECT_TRUE(presentacion.realizadas.isEmpty());
    // The record in memory held "S", so the empty column proves that a failed validation stops the
    // form before it saves.
    EXPECT_EQ(Columna(QStringLiteral("SUSTITUTIVA"), 2013, QStringLiteral("1T"), 1).toString(), QString());
}

TEST_F(F_DECLARACION_Test, AValidPresentationSavesTheRecordAndTakesTheFocusBackUnlessTheOnlineOfferWasShown)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    InstalarPresentacion();
    Abrir(2013, QStringLiteral("1T"), 1,
          [](vb::Collection& d) { d.SetItem(QStringLiteral("CAMBIO_PERIODO"), QStringLiteral("X")); });
    // The window stands for whatever a presentation leaves on the screen. It is declared outside
    // the loop because it must still exist when the active window is checked after the step has
    // ended.
    QWidget oferta;
    bool deshabilitado = false, seCerro = true;
    // The two passes differ just in the answer of booTelviraMostrado. With false the form takes
    // the focus back from the other window; with true it leaves that window active.
    for (bool mostrada : {false, true}) {
        presentacion.paso = [&](ClsPresentacionDePrueba& p) {
            deshabilitado = !BotonesHabilitados({0}) && !BotonesHabilitados({4}) && !BotonesHabilitados({5});
            seCerro = f->Unload();
            // The presentation's own windows take the focus; the online filing offer keeps it.
            oferta.show();
            EXPECT_TRUE(testing_support::ActivateAsAClick(&oferta));
            p.telvira = mostrada;
        };
        Pulsar(*f, 4);
        QApplication::processEvents();
        EXPECT_TRUE(deshabilitado) << mostrada;
        EXPECT_FALSE(seCerro) << mostrada;
        EXPECT_TRUE(BotonesHabilitados({0, 1, 2, 3, 4, 5})) << mostrada;
        // On a real screen the window manager activates the window a moment later.
        QWidget* activa = mostrada ? &oferta : f->Window();
        // Activation may arrive later than the click returns, so the condition is polled up to the
        // time limit instead of being tested once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == activa; },
                                    testing_support::kXServerWait))
            << mostrada;
    }
    // Button 4 asks for type "I", where button 3 asks for "P"; there is one entry for each pass of
    // the loop.
    EXPECT_EQ(presentacion.realizadas, (QStringList{"I", "I"}));
    // One presentation object per presentation.
    EXPECT_EQ(presentacion.creadas, 2);
    // The mark was put into the record in memory by Abrir's last argument, so finding it in the
    // table shows that a valid presentation saves the record.
    EXPECT_EQ(Columna(QStringLiteral("CAMBIO_PERIODO"), 2013, QStringLiteral("1T"), 1).toString(), QStringLiteral("X"));
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
} // namespace entrada_tests

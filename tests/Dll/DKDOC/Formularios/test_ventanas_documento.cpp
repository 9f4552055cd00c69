// The documents' main windows shown by their document classes over the built databases: the design,
// the captions by language, the steps each accepted sub-window enables, the reopen step and the
// two free texts stored through the editor.
#include "DKDOC/Formularios/F_ALEG_DOCU.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Dll/DKDOC/DocumentFixture.h"
#include "forms/Controls.h"
#include "support/AccessKeys.h"
#include "support/Activation.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/PictureButtons.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace DKDOC_Formularios;

namespace {

// Needs both the name and visibility, since a form can be in the list without being on the screen.
// The null result is what tells CuandoVisible to try again.
forms::Form* FormularioVisible(const QString& nombre)
{
    for (forms::Form* f : forms::Form::Forms())
        if (f->Name() == nombre && f->IsVisible())
            return f;
    return nullptr;
}

// Runs `accion` on the window `nombre` once it is on the screen.
template <class T>
void CuandoVisible(const QString& nombre, std::function<void(T&)> accion)
{
    // Looks every 10 ms and arms itself again until the window appears, so it must be set before
    // the call that opens the window and only for a window that will open. The name and the action
    // are captured by value because the caller has returned by the time the timer fires. T has to
    // be the window's real class, as the cast's result is used directly.
    QTimer::singleShot(10, [nombre, accion] {
        if (auto* f = FormularioVisible(nombre))
            accion(*dynamic_cast<T*>(f));
        else
            CuandoVisible<T>(nombre, accion);
    });
}

// Presses with the space bar, as a user at the keyboard would. When the button opens a modal
// window the call returns after that window has closed, so the lines after a press can check its
// result. The assertion on a disabled button leaves only this function, not the test.
void Pulsar(forms::CommandButton& boton)
{
    ASSERT_TRUE(boton.Enabled()) << "cmd(" << boton.Index() << ") is disabled";
    testing_support::KeyClick(boton.Button(), Qt::Key_Space);
    QApplication::processEvents();
}

// "1" for each enabled button of the window, by index.
QString Habilitados(const VentanaDocumento& v)
{
    // The reopen button has the highest index, so the string covers the window's whole row of
    // buttons. With intBotonRecuperar at 6 it has seven characters: "1000011" means that cmd(0),
    // cmd(5) and cmd(6) are enabled.
    QString s;
    for (int i = 0; i <= v.intBotonRecuperar(); ++i)
        s += v.cmd(i).Enabled() ? u'1' : u'0';
    return s;
}

class Ventanas : public dkdoc_test::DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        Registrar();
        // The stand-in list again: Registrar installs the real one.
        DKDOC::IVentanaLista::Instalar([this] { return std::make_unique<dkdoc_test::FakeLista>(lista); });
        auto& s = Subventanas::Instance();
        // Notes the window, the language and the new-document flag as 1 or 0, for instance
        // "F_CAB_REQ|C|1". It leaves the flag itself alone, so the false value the step tests
        // expect after an accepted header has to come from the document window.
        s.Cabecera = [this](const QString& ventana, DKDOC::DocumentFrame&, const QString& idioma, const QString&,
                            bool& alta) {
            llamadas << QStringLiteral("%1|%2|%3").arg(ventana, idioma).arg(alta);
            return respuesta;
        };
        // The last field notes whether bank data is asked for, 1 or 0; the appeal and the other
        // two documents differ in it.
        s.Personas = [this](const ParametrosPersonas& p) {
            llamadas << QStringLiteral("F_PERSONAS|%1|%2|%3|%4").arg(p.strObjeto, p.strPantalla, p.strGrupoPersona)
                            .arg(p.booDatosBancarios);
            return respuesta;
        };
        s.Identificacion = [this](DKDOC::DocumentFrame&, const QString&, const QString&, bool&) {
            llamadas << QStringLiteral("F_IDENTIFICACION");
            return respuesta;
        };
        s.Suspension = [this](DKDOC::DocumentFrame&, const QString&, bool&) {
            llamadas << QStringLiteral("F_SOL_SUSPENSION");
            return respuesta;
        };
        // Printing has no answer to give, so only the call is noted.
        s.Imprimir = [this](VentanaDocumento&) { llamadas << QStringLiteral("Imprimir"); };
    }
    void TearDown() override
    {
        Subventanas::Instance() = Subventanas();
        // The main windows are registered by name; an empty factory goes under each of the three
        // names before the base fixture is torn down.
        DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_REQUER"), {});
        DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_RECTIF"), {});
        DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_RECURSO"), {});
        DocumentosTest::TearDown();
    }
    template <class Doc>
    void Preparar(Doc& d)
    {
        d.strBDZuvozazaZazaz = referencia;
        d.strBDEscrituraQJ = escritura;
    }
    // Shows the document's window; `accion` runs on it once visible, then the exit button closes it.
    void Abrir(const QString& nombre, const QString& idioma, std::function<void(VentanaDocumento&)> accion)
    {
        // Turns true only when the action has run to its end, which lets the check after the call
        // tell a window that opened from one that did not.
        bool hecho = false;
        // Set before the Mostrar call below, which does not return until the window closes. For
        // the same reason the action may refer to locals of this method and of the test.
        CuandoVisible<VentanaDocumento>(nombre, [&, accion](VentanaDocumento& v) {
            accion(v);
            hecho = true;
            // The action may have closed the window already, as the Escape test does; the exit
            // button is then not pressed.
            if (v.IsLoaded())
                Pulsar(v.cmd(v.intBotonSalir()));
        });
        // The document lives in its branch and so outlasts the window it shows. A name other than
        // the first two opens the appeal.
        if (nombre == QLatin1String("F_REQUER")) {
            DKDOC::clsRequerimiento d;
            Preparar(d);
            d.MostrarRequerimiento(idioma, QStringLiteral("349"), false);
        } else if (nombre == QLatin1String("F_RECTIF")) {
            DKDOC::clsRectificacion d;
            Preparar(d);
            d.MostrarRectificacion(idioma, QStringLiteral("349"), false);
        } else {
            DKDOC::clsRecurso d;
            Preparar(d);
            d.MostrarRecurso(idioma, QStringLiteral("349"), false);
        }
        EXPECT_TRUE(hecho) << nombre.toStdString() << " was not shown";
    }

    QStringList llamadas;
    bool respuesta = true;
    testing_support::MessageRecorder cajas;
};

TEST_F(Ventanas, EachWindowMatchesItsTable)
{
    // The windows are built directly, without a document to show them, so what is compared is the
    // design and not the result of opening a document.
    F_REQUER req;
    F_RECTIF rect;
    F_RECURSO recu;
    // Each as wide as its design, or wider where its caption needs it, its controls centred.
    for (forms::Form* f : std::initializer_list<forms::Form*>{&req, &rect, &recu})
        EXPECT_GE(f->ScaleWidth(), 4395) << f->Name().toStdString();
    EXPECT_TRUE(testing_support::MatchesTableCentred(req, F_REQUER::Controles, 4395));
    EXPECT_TRUE(testing_support::MatchesTableCentred(rect, F_RECTIF::Controles, 4395));
    EXPECT_TRUE(testing_support::MatchesTableCentred(recu, F_RECURSO::Controles, 4395));
    // The reopen and print buttons show their pictures.
    for (forms::Form* f : std::initializer_list<forms::Form*>{&req, &rect, &recu})
        EXPECT_TRUE(testing_support::NoBlankButtons(f->Window())) << f->Name().toStdString();
    // The appeal has one step more than the other two, the suspension, which moves its reopen
    // button from 6 to 7.
    EXPECT_EQ(recu.intBotonRecuperar(), 7);
    EXPECT_EQ(req.intBotonRecuperar(), 6);
}

TEST_F(Ventanas, AfterTheLoadEveryScreenRowNamesAControlAndNoCaptionEndsInUnderscore)
{
    const QString ded12 = programa + QStringLiteral("/_DA/DED12.MDB");
    for (const char* nombre : {"F_REQUER", "F_RECTIF", "F_RECURSO"}) {
        const QString ventana = QString::fromLatin1(nombre);
        // Read once per window and used for both languages, since the names and indexes of the
        // controls do not depend on the language.
        const QStringList filas = testing_support::ReadRows(
            ded12, QStringLiteral("SELECT CONTROL, INDICE, TIPOCONTROL FROM DEFINICIONES_PAN WHERE PANTALLA = '%1'")
                       .arg(ventana));
        // An empty list would make the loop over the rows pass without looking at a control.
        ASSERT_FALSE(filas.isEmpty()) << nombre;
        for (const char* idioma : {"C", "E"}) {
            SCOPED_TRACE(std::string(nombre) + " " + idioma);
            Abrir(ventana, QString::fromLatin1(idioma), [&](VentanaDocumento& v) {
                for (const QString& fila : filas) {
                    const QStringList c = fila.split(u'|');
                    // The FORM row carries the window's own name and not that of a control, so
                    // looking it up as a control would fail.
                    if (c[2] == QLatin1String("FORM"))
                        EXPECT_EQ(c[0], ventana);
                    else
                        EXPECT_NO_THROW(v.Ctl(c[0], c[1].toInt())) << fila.toStdString();
                }
                // A closing underscore is the mark of a design caption that the load did not
                // replace. The window's title, the labels and the buttons are looked at in turn.
                EXPECT_FALSE(v.Caption().endsWith(u'_')) << v.Caption().toStdString();
                for (forms::Control* c : v.ControlArray(QStringLiteral("lbl")))
                    EXPECT_FALSE(forms::ToText(c->Get(QStringLiteral("Caption"))).endsWith(u'_'));
                for (forms::Control* c : v.ControlArray(QStringLiteral("cmd")))
                    EXPECT_FALSE(forms::ToText(c->Get(QStringLiteral("Caption"))).endsWith(u'_'));
            });
        }
    }
    // Opening the three windows in both languages must not raise a message box.
    EXPECT_EQ(cajas.Count(), 0);
}

// One step: the button pressed, the sub-window's answer, then the enabled buttons and the flag.
struct Paso {
    // The index in the window's cmd array; the button must be enabled when its step comes.
    int boton;
    bool acepta;
    // One character per button from cmd(0), in the form Habilitados gives: "1100011" has the first
    // two steps, the exit and the reopen button enabled.
    const char* habilitados;
    bool alta;
};

void Recorrer(Ventanas* t, VentanaDocumento& v, const std::vector<Paso>& pasos, bool& respuesta)
{
    (void)t;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.boton);
        respuesta = p.acepta;
        Pulsar(v.cmd(p.boton));
        EXPECT_EQ(Habilitados(v), QString::fromLatin1(p.habilitados));
        EXPECT_EQ(v.booAlta(), p.alta);
    }
}

TEST_F(Ventanas, StepsOfTheRequirementResponseAndTheWrit)
{
    // Each sub-window is first cancelled and then accepted, which shows that only accepting moves
    // the window on. The flag drops to false with the accepted header and stays so when the
    // persons are cancelled.
    const std::vector<Paso> pasos = {
        {0, false, "1000011", true}, // header cancelled: nothing changes
        {0, true, "1100011", false}, // header accepted: persons
        {1, false, "1100011", false},
        {1, true, "1111111", false}, // persons accepted: texts and print
        {4, true, "1111111", false}, // print
    };
    for (const char* nombre : {"F_REQUER", "F_RECTIF"}) {
        SCOPED_TRACE(nombre);
        // The calls are checked by position below, so those of the previous window must be gone.
        llamadas.clear();
        Abrir(QString::fromLatin1(nombre), QStringLiteral("C"), [&](VentanaDocumento& v) {
            EXPECT_EQ(Habilitados(v), QStringLiteral("1000011"));
            EXPECT_TRUE(v.booAlta());
            Recorrer(this, v, pasos, respuesta);
        });
        const QString cabecera = QString::fromLatin1(nombre) == QLatin1String("F_REQUER") ? QStringLiteral("F_CAB_REQ")
                                                                                          : QStringLiteral("F_CAB_REC");
        // Five presses, five calls. The assertion is fatal because the lines below index the list.
        ASSERT_EQ(llamadas.size(), 5);
        // Both header calls carry the flag 1: the first was cancelled, so the document was still
        // new when the second was made.
        EXPECT_EQ(llamadas[0], cabecera + QStringLiteral("|C|1"));
        EXPECT_EQ(llamadas[1], cabecera + QStringLiteral("|C|1"));
        EXPECT_TRUE(llamadas[3].startsWith(QStringLiteral("F_PERSONAS|"))) << llamadas[3].toStdString();
        EXPECT_TRUE(llamadas[3].endsWith(QStringLiteral("|0"))); // no bank data
        EXPECT_EQ(llamadas[4], QStringLiteral("Imprimir"));
    }
    // The list was cleared at the start of the last pass, so it holds only the writ's calls: the
    // persons opened twice, once cancelled and once accepted.
    EXPECT_EQ(llamadas.filter(QStringLiteral("F_PERSONAS|RECTIFICACION|F_REC_PERSONAS|PERSONA_CONTRIBUYENTE_REC")).size(),
              2);
}

TEST_F(Ventanas, StepsOfTheAppeal)
{
    // The appeal has no header step: its first button opens the persons and its second the
    // appealed act. With eight buttons the strings have eight characters, and "10000011" is the
    // state of a new appeal.
    Abrir(QStringLiteral("F_RECURSO"), QStringLiteral("E"), [&](VentanaDocumento& v) {
        EXPECT_EQ(Habilitados(v), QStringLiteral("10000011"));
        Recorrer(this, v,
                 {
                     {0, false, "10000011", true},
                     {0, true, "11000011", false}, // persons: appealed act
                     {1, false, "11000011", false},
                     {1, true, "11111111", false}, // appealed act: the rest
                     {4, true, "11111111", false}, // suspension enables nothing
                 },
                 respuesta);
    });
    // The list is compared whole, so a further call, such as one to a header window, would fail
    // too. The 1 at the end of the persons entries is the request for bank data.
    EXPECT_EQ(llamadas,
              QStringList({QStringLiteral("F_PERSONAS|RECURSO|F_RECU_PERSONAS|PERSONA_RECURRENTE_RECURSO|1"),
                           QStringLiteral("F_PERSONAS|RECURSO|F_RECU_PERSONAS|PERSONA_RECURRENTE_RECURSO|1"),
                           QStringLiteral("F_IDENTIFICACION"), QStringLiteral("F_IDENTIFICACION"),
                           QStringLiteral("F_SOL_SUSPENSION")}));
}

TEST_F(Ventanas, ReopeningAStoredDocumentEnablesEveryStepAndCancellingEnablesNothing)
{
    struct Caso {
        const char* ventana;
        int32_t eleccion;
        const char* habilitados;
        bool alta;
    } casos[] = {{"F_REQUER", 0, "1000011", true},
                 {"F_REQUER", 7, "1111111", false},
                 {"F_RECTIF", 3, "1111111", false},
                 {"F_RECURSO", 0, "10000011", true},
                 {"F_RECURSO", 4, "11111111", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + std::to_string(c.eleccion));
        lista.eleccion = c.eleccion;
        Abrir(QString::fromLatin1(c.ventana), QStringLiteral("C"), [&](VentanaDocumento& v) {
            // A value that no case chooses, so the check after the press proves that the button
            // wrote the sequence. Cancelling also writes it: 99 becomes 0.
            v.lngSecuencia = 99;
            Pulsar(v.cmd(v.intBotonRecuperar()));
            EXPECT_EQ(v.lngSecuencia, c.eleccion);
            EXPECT_EQ(Habilitados(v), QString::fromLatin1(c.habilitados));
            EXPECT_EQ(v.booAlta(), c.alta);
            // The document object is compared only when something was chosen; after a cancel only
            // the window's own sequence is checked.
            if (c.eleccion > 0) {
                EXPECT_EQ(v.objDocumento()->lngSecuencia, c.eleccion);
            }
        });
    }
    EXPECT_EQ(lista.mostradas, 5);
}

// Enter on a focused button presses it, as everywhere in the program: the forms layer keeps the window's
// Enter-as-Tab away from buttons.
TEST_F(Ventanas, EnterOnAFocusedButtonPressesIt)
{
    Abrir(QStringLiteral("F_REQUER"), QStringLiteral("C"), [&](VentanaDocumento& v) {
        v.cmd(0).Button()->setFocus();
        // Lets the focus change take effect before the key is sent.
        QApplication::processEvents();
        testing_support::KeyClick(v.cmd(0).Button(), Qt::Key_Return);
        QApplication::processEvents();
        // Exactly one call: the key pressed the button once, and did not go on to press another.
        ASSERT_EQ(llamadas.size(), 1) << llamadas.join(u',').toStdString();
        EXPECT_TRUE(llamadas[0].startsWith(QStringLiteral("F_CAB_REQ|"))) << llamadas[0].toStdString();
    });
}

// Escape leaves the requirement response and the rectification writ as their Salir does.
TEST_F(Ventanas, EscapeLeavesTheWindowAsItsExitButtonDoes)
{
    for (const char* nombre : {"F_REQUER", "F_RECTIF"}) {
        SCOPED_TRACE(nombre);
        bool cerrada = false;
        Abrir(QString::fromLatin1(nombre), QStringLiteral("C"), [&](VentanaDocumento& v) {
            // Closing may destroy the window, so it is watched through a pointer that turns null
            // by itself instead of through the reference v.
            QPointer<forms::Form> abierta(&v);
            // The key goes to the window through the window system, so the window has to be the
            // active one first.
            ASSERT_TRUE(testing_support::ActivateAsAClick(v.Window()));
            ASSERT_TRUE(testing_support::WindowKeyClick(v.Window(), Qt::Key_Escape));
            // The key arrives some time after it is sent, so the wait happens here, inside the
            // action; otherwise Abrir would go on and close the window with its exit button, and
            // the test would prove nothing about Escape.
            cerrada = QTest::qWaitFor([&] { return !abierta || !abierta->IsLoaded(); }, testing_support::kXServerWait);
        });
        // If an assertion above ends the action early, cerrada is still false and the failure is
        // reported here as well.
        EXPECT_TRUE(cerrada) << "Escape left " << nombre << " open";
        // Escape must close the window without opening a sub-window on the way.
        EXPECT_TRUE(llamadas.isEmpty()) << llamadas.join(u',').toStdString();
    }
}

} // namespace

namespace {

// Types `texto` into the editor once it is shown and accepts it, or cancels it.
void EditarTexto(const QString& texto, bool aceptar, QString* titulo = nullptr)
{
    // Only arms the edit: call it before pressing the button that opens the editor. Everything is
    // captured by value, but titulo is a pointer, so the string it points to must live until the
    // editor has been shown.
    CuandoVisible<F_ALEG_DOCU>(QStringLiteral("F_ALEG_DOCU"), [=](F_ALEG_DOCU& e) {
        if (titulo)
            *titulo = e.Caption();
        auto* edit = e.txtMemo().Edit();
        edit->setFocus();
        // The stored text is removed first, so what is typed replaces it. With an empty texto the
        // editor is left blank.
        edit->selectAll();
        testing_support::KeyClick(edit, Qt::Key_Delete);
        testing_support::KeyClicks(edit, texto);
        // cmd(0) accepts the text and cmd(1) cancels it.
        Pulsar(e.cmd(aceptar ? 0 : 1));
    });
}

// Each step of the three documents is reached by the access letter of its label, in either language:
// Alt and the letter presses the step's button; no two of a window's buttons and labels share one.
TEST_F(Ventanas, EachStepsLabelGivesItsButtonALetter)
{
    for (const char* nombre : {"F_REQUER", "F_RECTIF", "F_RECURSO"})
        for (const char* idioma : {"C", "E"}) {
            SCOPED_TRACE(testing::Message() << nombre << " " << idioma);
            llamadas.clear();
            Abrir(QString::fromLatin1(nombre), QString::fromLatin1(idioma), [&](VentanaDocumento& v) {
                ASSERT_TRUE(testing_support::ActivateAsAClick(v.Window()));
                EXPECT_EQ(testing_support::MissingAccessKeys(v.Window()), QStringList());
                // Two controls sharing a letter would make Qt move between them instead of
                // pressing, so the list of shared letters must be empty.
                EXPECT_EQ(testing_support::SharedAccessKeys(v.Window()), QStringList());
                // The first step, accepted, enables the next; every step answers its letter.
                for (int paso = 0; paso < v.intBotonImprimir(); ++paso) {
                    SCOPED_TRACE(paso);
                    // The label and the button of a step have the same index, which is how a
                    // label's letter is matched to the button it should press.
                    auto& etiqueta = v.CtlAs<forms::Label>(QStringLiteral("lbl"), paso);
                    // Takes the key from the caption's "&" mark: a caption "&Datos" gives Alt+D. A
                    // caption without a mark gives an empty sequence.
                    const QKeySequence letra = QKeySequence::mnemonic(etiqueta.Caption());
                    ASSERT_FALSE(letra.isEmpty()) << etiqueta.Caption().toStdString();
                    // Holds for the later steps only because respuesta is true by default: each
                    // accepted step has enabled what comes after it.
                    ASSERT_TRUE(v.cmd(paso).Enabled());
                    // Counts the clicks on this step's button alone, so a letter that pressed some
                    // other button leaves it at 0 and the wait below runs out.
                    int pulsado = 0;
                    const QMetaObject::Connection c = QObject::connect(
                        v.cmd(paso).Button(), &QAbstractButton::clicked, [&pulsado] { ++pulsado; });
                    // The allegations and the documentation open the text editor, left as it was.
                    if (paso == 2 || paso == 3)
                        EditarTexto(QString(), false);
                    // The editor's action has to be armed before this key, because the editor
                    // opens while the press is being handled.
                    ASSERT_TRUE(
                        testing_support::WindowKeyClick(v.Window(), letra[0].key(), letra[0].keyboardModifiers()));
                    EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado == 1; }, testing_support::kXServerWait))
                        << "the letter of \"" << etiqueta.Caption().toStdString() << "\" did not press its step";
                    // The connection refers to pulsado, which ends with this turn of the loop, so
                    // it must not outlive it.
                    QObject::disconnect(c);
                    // A sub-window may have taken the activation. The next letter would be lost if
                    // it were sent before this window is active again.
                    ASSERT_TRUE(testing_support::WaitUntilActive(v.Window()));
                }
            });
        }
}

TEST_F(Ventanas, TextsAreStoredWhenTheEditorIsAcceptedAndNothingWhenItIsCancelled)
{
    // The header stand-in stores the document's first row, as the header window does.
    Subventanas::Instance().Cabecera = [](const QString&, DKDOC::DocumentFrame& d, const QString& idioma,
                                          const QString&, bool& alta) {
        // With the flag still true the store inserts the row and then clears the flag; its
        // negation is the accepted answer. The text steps that follow need that row, as they
        // update it.
        DKDOC::PRINCIPAL::booGuardarTexto(QStringLiteral("inicial"), QStringLiteral("REQ_ALEGACION"),
                                          QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_ALEG"), d, idioma,
                                          alta);
        return !alta;
    };
    // Reads the database again at each call, so it shows what has been stored and not what the
    // windows hold.
    const auto filas = [&] {
        return testing_support::ReadRows(escritura,
                                         QStringLiteral("SELECT ALEGACION, DOCUMENTACION FROM DA_REQUERIMIENTO"));
    };
    QString tituloAlegaciones, tituloDocumentacion;
    Abrir(QStringLiteral("F_REQUER"), QStringLiteral("C"), [&](VentanaDocumento& v) {
        Pulsar(v.cmd(0));
        // Fatal, because without the header's row the edits below would have nothing to update.
        ASSERT_EQ(filas().size(), 1);
        Pulsar(v.cmd(1));
        EditarTexto(QStringLiteral("a'b"), true, &tituloAlegaciones);
        Pulsar(v.cmd(2));
        // An apostrophe is stored as a double quote, so a'b becomes a"b. After the separator comes
        // DOCUMENTACION, still empty, which gives a"b| as the whole row.
        EXPECT_EQ(filas(), QStringList({QStringLiteral("a\"b|")}));
        EditarTexto(QStringLiteral("papeles"), true, &tituloDocumentacion);
        Pulsar(v.cmd(3));
        EXPECT_EQ(filas(), QStringList({QStringLiteral("a\"b|papeles")}));
        // Cancelled: the typed "otro" is dropped and the row stays as it was.
        EditarTexto(QStringLiteral("otro"), false);
        Pulsar(v.cmd(2));
        EXPECT_EQ(filas(), QStringList({QStringLiteral("a\"b|papeles")}));
        // Accepting a blank editor is a store too: it clears the documentation, while the
        // allegations beside it keep their text.
        EditarTexto(QString(), true);
        Pulsar(v.cmd(3));
        EXPECT_EQ(filas(), QStringList({QStringLiteral("a\"b|")}));
        EXPECT_FALSE(v.booAlta());
    });
    EXPECT_FALSE(tituloAlegaciones.isEmpty());
    // One editor serves both texts and is titled after the one being edited.
    EXPECT_NE(tituloAlegaciones, tituloDocumentacion);
    EXPECT_EQ(cajas.Count(), 0);
}

// Another workstation deletes the document while its allegations are edited: the store reaches no
// row, says so, and the editor stays open with the text; once the row is back, Accept stores it.
TEST_F(Ventanas, ATextWhoseStoreReachesNoRowIsSaidAndStaysInTheEditor)
{
    Subventanas::Instance().Cabecera = [](const QString&, DKDOC::DocumentFrame& d, const QString& idioma,
                                          const QString&, bool& alta) {
        DKDOC::PRINCIPAL::booGuardarTexto(QStringLiteral("inicial"), QStringLiteral("REQ_ALEGACION"),
                                          QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_ALEG"), d, idioma,
                                          alta);
        return !alta;
    };
    const auto filas = [&] {
        return testing_support::ReadRows(escritura, QStringLiteral("SELECT ALEGACION FROM DA_REQUERIMIENTO"));
    };
    // The expected box is declared in advance, with its text, its button and its title; the end of
    // the test checks that it was shown.
    cajas.Expect(QStringLiteral("Los datos ya no están en la base de datos"), vb::vbOK, QStringLiteral("TZK"));
    // Filled in from inside the editor's action and checked after the window closes, so an editor
    // that did not open fails the test as well.
    bool abierto = false;
    QString texto;
    Abrir(QStringLiteral("F_REQUER"), QStringLiteral("C"), [&](VentanaDocumento& v) {
        Pulsar(v.cmd(0));
        // Makes sure that there is a row to delete and that the header step stored its first text.
        ASSERT_EQ(filas(), QStringList{QStringLiteral("inicial")});
        Pulsar(v.cmd(1));
        CuandoVisible<F_ALEG_DOCU>(QStringLiteral("F_ALEG_DOCU"), [&](F_ALEG_DOCU& e) {
            // Deletes the row straight in the database while the editor is open, so the editor has
            // no sign of it until it stores.
            testing_support::ExecuteIn(escritura, {QStringLiteral("DELETE FROM DA_REQUERIMIENTO")});
            auto* edit = e.txtMemo().Edit();
            edit->setFocus();
            edit->selectAll();
            testing_support::KeyClick(edit, Qt::Key_Delete);
            testing_support::KeyClicks(edit, QStringLiteral("alegamos en plazo"));
            // This accept finds no row to update: the box is shown once, booAceptar stays false
            // and the editor remains loaded with its text.
            Pulsar(e.cmd(0));
            abierto = e.IsLoaded() && e.IsVisible();
            texto = e.txtMemo().Text();
            EXPECT_EQ(cajas.Count(), 1);
            EXPECT_FALSE(e.booAceptar);
            // The row is back: the same text is accepted again and stored.
            testing_support::ExecuteIn(escritura,
                                       {QStringLiteral("INSERT INTO DA_REQUERIMIENTO (SECUENCIA) VALUES (1)")});
            // The row inserted again has SECUENCIA 1, the document's own sequence, so the same
            // update now reaches it and the editor closes.
            Pulsar(e.cmd(0));
            EXPECT_FALSE(e.IsLoaded());
        });
        // Opens the editor and returns only after the action above has closed it, which is why the
        // action is armed first.
        Pulsar(v.cmd(2));
    });
    EXPECT_TRUE(abierto);
    EXPECT_EQ(texto, QStringLiteral("alegamos en plazo"));
    EXPECT_EQ(filas(), QStringList{QStringLiteral("alegamos en plazo")});
    cajas.VerifyAllShown();
    // Still one box: the second accept stored the text without a message.
    EXPECT_EQ(cajas.Count(), 1);
}

// The header step stores a text before the editor opens, so a text found in the editor can only
// have been read from the document's row.
TEST_F(Ventanas, TheEditorShowsTheStoredText)
{
    Subventanas::Instance().Cabecera = [](const QString&, DKDOC::DocumentFrame& d, const QString& idioma,
                                          const QString&, bool& alta) {
        DKDOC::PRINCIPAL::booGuardarTexto(QStringLiteral("guardado"), QStringLiteral("REQ_ALEGACION"),
                                          QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_ALEG"), d, idioma,
                                          alta);
        return !alta;
    };
    QString mostrado;
    Abrir(QStringLiteral("F_REQUER"), QStringLiteral("E"), [&](VentanaDocumento& v) {
        Pulsar(v.cmd(0));
        Pulsar(v.cmd(1));
        CuandoVisible<F_ALEG_DOCU>(QStringLiteral("F_ALEG_DOCU"), [&](F_ALEG_DOCU& e) {
            mostrado = e.txtMemo().Text();
            // cmd(2) opens the editor for the allegations, which this flag tells apart from the
            // documentation, and the window's language is passed on to it.
            EXPECT_TRUE(e.booAlegacion);
            EXPECT_EQ(e.strIdioma, QStringLiteral("E"));
            // Leaves by cancelling, since the test is only about what the editor shows on opening.
            Pulsar(e.cmd(1));
        });
        Pulsar(v.cmd(2));
    });
    EXPECT_EQ(mostrado, QStringLiteral("guardado"));
}

} // namespace

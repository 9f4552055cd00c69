// The keyboard in the program's own windows, as a user drives them with keys: the declarations list
// opens the declaration form, its operations "..." opens the operations list, Alt+R there the
// rectifications list. Each list, with rows and without (an empty list disables its grid and its
// search, sort and print buttons), takes Alt+N at once when it opens and after a Tab, and the
// declaration form that waits under it, its controls disabled, never comes in front or active; the
// editors a list opens give it the keyboard back as they close. The keys go through support/Keys.h,
// which waits for the windows' keyboard rule before each key; on an X server the rule is checked at
// every settle too (support/KeyboardRule.h).
#include "Comun/Formularios/ctlTextBox.h"
#include "DEKOR_2012/Listas/Formularios/ListasCopiaFixture.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_OPERACION.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "Inicio/IDocumentosAdjuntos.h"
#include "Listas/Formularios/F_DECLARACION_LISTA.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"
#include "Listas/Formularios/F_RECTIFICACION.h"
#include "Listas/Formularios/F_RECTIFICACION_LISTA.h"
#include "Listas/Formularios/ListaRectificaciones.h"
#include "support/DialogDriver.h"
#include "support/EventTrace.h"
#include "support/KeyboardRule.h"
#include "support/Keys.h"
#include "support/RealBoxes.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace listas_copia_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_DECLARACION;
using DEKOR_2012_EntradaDatos::F_OPERACION;
using DEKOR_2012_EntradaDatos::F_OPERACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARANTE_LISTA;
using DEKOR_2012_Listas_Formularios::F_RECTIFICACION;
using DEKOR_2012_Listas_Formularios::F_RECTIFICACION_LISTA;

const QString kDeclarante = QStringLiteral("B76543214");

class TecladoListas : public CopiaFixture {
protected:
    void SetUp() override
    {
        // Windows activated and focused as on a user's screen: run on the X server with the window
        // manager (test_ventanas_pantalla_real).
        omitida = QGuiApplication::platformName() != QLatin1String("xcb");
        if (omitida)
            GTEST_SKIP() << "the keyboard of a user's screen is tested on an X server";
        ASSERT_NO_FATAL_FAILURE(CopiaFixture::SetUp());
        DEKOR_2012_Listas_Formularios::InstalarListaRectificaciones();
        DeclaranteConDeclaraciones(kDeclarante, QStringLiteral("ZUBIA SL"), {{2012, "2T"}});
    }
    void TearDown() override
    {
        // No step runs on a window shown once the test's locals are gone.
        vigia.stop();
        pasos.clear();
        if (omitida)
            return;
        DEKOR_2012_EntradaDatos::IListaRectificaciones::Instalar(nullptr);
        CopiaFixture::TearDown();
    }
    void ConOperaciones()
    {
        for (const char* nif : {"12345678901", "98765432109"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, 2012, '2T', 1, "
                                    "'FR', ?, 'E', 'DUPONT SA', 100)"),
                     {kDeclarante, QString::fromLatin1(nif)});
    }
    void ConRectificaciones()
    {
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [MARCA]) VALUES (?, "
                                "2012, '2T', 1, 'FR', '12345678901', 'E', 2012, '1T', ' ')"),
                 {kDeclarante});
    }
    // The declarant's declarations list, on its declaration.
    F_DECLARACION_LISTA* Declaraciones(const QString& idioma = QStringLiteral("C"))
    {
        auto* lista = new F_DECLARACION_LISTA;
        lista->SetDeleteOnUnload(true);
        lista->strIdioma = idioma;
        const vb::CollectionPtr registro = Registro(kDeclarante, 0, QString());
        lista->colDatos->Add(registro->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        lista->colDatos->Add(registro->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        lista->strNif = kDeclarante;
        lista->Show();
        QApplication::processEvents();
        return lista;
    }
    // Whether the form is the active child of the main window, in front of the other children, with
    // the focus on a control of its own and the keyboard rule kept; waits a bounded time for it.
    // Where the keys are, for a failure's message.
    std::string Donde() const
    {
        QWidget* foco = QApplication::focusWidget();
        QMdiArea* area = mdi->Area();
        const QList<QMdiSubWindow*> pila = area->subWindowList(QMdiArea::StackingOrder);
        const auto nombre = [](QWidget* w) {
            return w ? (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                  : w->objectName().toStdString())
                     : std::string("none");
        };
        return " (active window " + nombre(QApplication::activeWindow()) + ", focus on " + nombre(foco) + " of " +
               nombre(foco ? foco->window() : nullptr) + ", active child " +
               nombre(area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr) + ", child in front " +
               nombre(pila.isEmpty() ? nullptr : pila.last()->widget()) + ")";
    }
    bool TieneElTeclado(forms::Form& f)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(f.Window()->parentWidget());
        QMdiArea* area = mdi->Area();
        return sub && QTest::qWaitFor(
                          [&] {
                              QWidget* foco = QApplication::focusWidget();
                              return area->activeSubWindow() == sub &&
                                     area->subWindowList(QMdiArea::StackingOrder).last() == sub && foco &&
                                     f.Window()->isAncestorOf(foco) && testing_support::KeyboardRuleBroken().empty();
                          },
                          testing_support::kXServerWait);
    }
    // Plays the user in front of the windows as each shows: a window shown runs the step of its
    // name, from the window loop (its opener waits on it in a loop of its own). A step that fails
    // closes its window, so that the wait on it ends.
    void AlMostrarse(const QString& nombre, std::function<void(forms::Form&)> paso) { pasos[nombre] = std::move(paso); }
    void Vigilar()
    {
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            for (forms::Form* f : forms::Form::Forms()) {
                if (!f->IsVisible() || vistas.contains(f) || !pasos.contains(f->Name()))
                    continue;
                vistas << f;
                QPointer<forms::Form> ventana(f);
                QTimer::singleShot(0, &vigia, [this, ventana] {
                    if (!ventana)
                        return;
                    const int antes = testing_support::TestFailures();
                    testing_support::TraceNote(QStringLiteral("step of ") + ventana->Name());
                    pasos[ventana->Name()](*ventana);
                    if (testing_support::TestFailures() > antes && ventana && ventana->IsLoaded())
                        ventana->Unload();
                });
            }
            vistas.removeAll(nullptr);
            for (qsizetype i = vistas.size() - 1; i >= 0; --i)
                if (!vistas[i]->IsVisible())
                    vistas.removeAt(i);
        });
        vigia.start();
    }
    // The editor that Alt+N opens in a list: it takes the keyboard, and Escape closes it (No to
    // saving, when it asks).
    void Editor(forms::Form& editor)
    {
        EXPECT_TRUE(TieneElTeclado(editor))
            << editor.Name().toStdString() << ": " << testing_support::KeyboardRuleBroken();
        QPointer<forms::Form> abierto(&editor);
        if (!testing_support::WindowKeyClick(editor.Window(), Qt::Key_Escape))
            return;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierto || !abierto->IsVisible(); }, testing_support::kXServerWait))
            << "Escape left " << editor.Name().toStdString() << " open";
        ++editores;
    }
    // For a failure's message: where the keys are, every button that Alt+N would press and the forms shown.
    std::string QuienTieneAltN() const
    {
        std::string r = Donde() + " owners of Alt+N:";
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                if (b->shortcut() == QKeySequence(Qt::ALT | Qt::Key_N))
                    r += " " + b->objectName().toStdString() + "@" + testing_support::keys_detail::WindowName(b) +
                         (b->isVisible() ? "" : "(hidden)") + (b->isEnabled() ? "" : "(disabled)") +
                         (b->isDown() ? "(down)" : "");
        r += "; forms shown:";
        for (forms::Form* f : forms::Form::Forms())
            if (f->IsVisible())
                r += " " + f->Name().toStdString();
        return r;
    }
    // A list takes Alt+N at once as it opens and after a Tab, and the keyboard back as its editor
    // closes; then `salida` (Alt+R, Alt+S; Escape without Alt) leaves it.
    void Lista(forms::Form& lista, Qt::Key salida)
    {
        const std::string nombre = lista.Name().toStdString();
        const int antes = editores;
        ASSERT_TRUE(TieneElTeclado(lista)) << nombre << " as it opens: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::WindowKeyClick(lista.Window(), Qt::Key_N, Qt::AltModifier));
        // An access key presses its button a moment later, as a click shows it pressed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editores == antes + 1; }, testing_support::kXServerWait))
            << "Alt+N in " << nombre << " as it opened did not open its editor and close it" << QuienTieneAltN();
        ASSERT_TRUE(TieneElTeclado(lista)) << nombre << " after its editor: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::WindowKeyClick(lista.Window(), Qt::Key_Tab));
        ASSERT_TRUE(TieneElTeclado(lista)) << nombre << " after a Tab: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::WindowKeyClick(lista.Window(), Qt::Key_N, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editores == antes + 2; }, testing_support::kXServerWait))
            << "Alt+N in " << nombre << " after a Tab did not open its editor and close it" << QuienTieneAltN();
        ASSERT_TRUE(TieneElTeclado(lista)) << nombre << " after its editor: " << testing_support::KeyboardRuleBroken();
        QPointer<forms::Form> abierta(&lista);
        ASSERT_TRUE(testing_support::WindowKeyClick(lista.Window(), salida,
                                                    salida == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, testing_support::kXServerWait))
            << nombre << " stayed open";
    }

    bool omitida = false; // offscreen: not run
    QTimer vigia;
    QMap<QString, std::function<void(forms::Form&)>> pasos;
    QList<QPointer<forms::Form>> vistas;
    int editores = 0; // the editors that took the keyboard and closed with Escape
};

// The operations and rectifications lists that the declaration opens, and their editors, with the
// program's real question boxes answered by keys as a user answers them. Each case opens its list
// from the waiting declaration, empty or with rows, Alt+N at once (after a Tab with rows) opens the
// editor (over the operators' pick list, left with Escape, when the declarant has operators); "DE"
// and Tab are typed, the editor is left with Escape or its Cancelar's letter and the question
// answered Sí, No or Cancelar, by the button's letter, by Tab and Enter or by Escape. Sí with such
// data is refused by the check of the operation (its box answered), and Cancelar keeps the editor:
// each then has the keys and is left again with Escape and No. Once the editor is gone the list is
// the active child, in front, with a focused control that draws its focus, and the declaration waits
// disabled behind it; a Tab stays in the list, and the list leaves with its Salir's letter (with
// Alt+R from a list of operations, whose rectifications list leaves with Escape). In Spanish and in
// Basque.
TEST_F(TecladoListas, TheListsHaveTheKeysBackAfterTheirEditorAndItsRealQuestion)
{
    using testing_support::BoxKey;
    enum class Lista { Operaciones, Rectificaciones };
    enum class Salida { Escape, Cancelar };
    const struct Caso {
        const char* idioma;
        Lista lista;
        bool filas;
        bool operadores;
        Salida salida;
        int respuesta; // to the question
        BoxKey como;
    } casos[] = {
        {"C", Lista::Operaciones, false, false, Salida::Cancelar, vb::vbNo, BoxKey::Letter},
        {"C", Lista::Operaciones, false, true, Salida::Cancelar, vb::vbNo, BoxKey::TabEnter},
        {"C", Lista::Operaciones, false, true, Salida::Escape, vb::vbYes, BoxKey::Letter},
        {"C", Lista::Operaciones, true, true, Salida::Escape, vb::vbNo, BoxKey::TabEnter},
        {"C", Lista::Operaciones, true, false, Salida::Escape, vb::vbCancel, BoxKey::TabEnter},
        {"C", Lista::Rectificaciones, false, false, Salida::Cancelar, vb::vbNo, BoxKey::Letter},
        {"C", Lista::Rectificaciones, false, true, Salida::Escape, vb::vbNo, BoxKey::Letter},
        {"C", Lista::Rectificaciones, false, false, Salida::Cancelar, vb::vbYes, BoxKey::TabEnter},
        {"C", Lista::Rectificaciones, true, false, Salida::Escape, vb::vbNo, BoxKey::Letter},
        {"C", Lista::Rectificaciones, true, false, Salida::Cancelar, vb::vbCancel, BoxKey::Escape},
        {"E", Lista::Operaciones, false, false, Salida::Escape, vb::vbNo, BoxKey::Letter},
        {"E", Lista::Operaciones, false, true, Salida::Cancelar, vb::vbCancel, BoxKey::Escape},
        {"E", Lista::Operaciones, true, false, Salida::Cancelar, vb::vbYes, BoxKey::Letter},
        {"E", Lista::Rectificaciones, false, false, Salida::Cancelar, vb::vbNo, BoxKey::Letter},
        {"E", Lista::Rectificaciones, false, true, Salida::Escape, vb::vbCancel, BoxKey::Escape},
        {"E", Lista::Rectificaciones, true, true, Salida::Escape, vb::vbYes, BoxKey::Letter},
        {"E", Lista::Rectificaciones, true, true, Salida::Cancelar, vb::vbNo, BoxKey::TabEnter},
    };
    testing_support::RealBoxes cajasReales;
    const Caso* c = nullptr;
    QString idioma;
    QPointer<forms::Form> declaracion;
    int cerrados = 0;   // the editors closed
    int listasCaso = 0; // the lists of the cases that ran
    const auto letra = [](forms::Form& f, int boton) {
        auto* b = qobject_cast<QAbstractButton*>(f.Ctl(QStringLiteral("cmd"), boton).Widget());
        const QKeySequence s = b ? QKeySequence::mnemonic(b->text()) : QKeySequence();
        EXPECT_FALSE(s.isEmpty()) << f.Name().toStdString() << ".cmd(" << boton << ") has no access letter";
        return s.isEmpty() ? Qt::Key_unknown : s[0].key();
    };
    const auto pregunta = [&] { return Mensaje("PAN", 10, idioma); };
    // The list is the active child, in front, its focus drawn, and the declaration waits behind it.
    const auto listaDelante = [&](forms::Form& lista, const char* cuando) {
        EXPECT_TRUE(TieneElTeclado(lista))
            << lista.Name().toStdString() << " " << cuando << ": " << testing_support::KeyboardRuleBroken();
        if (!declaracion)
            return;
        auto* subDeclaracion = qobject_cast<QMdiSubWindow*>(declaracion->Window()->parentWidget());
        auto* subLista = qobject_cast<QMdiSubWindow*>(lista.Window()->parentWidget());
        const QList<QMdiSubWindow*> pila = mdi->Area()->subWindowList(QMdiArea::StackingOrder);
        EXPECT_LT(pila.indexOf(subDeclaracion), pila.indexOf(subLista))
            << "the declaration is drawn over the list " << cuando;
        EXPECT_FALSE(forms::TakesKeys(subDeclaracion)) << "the waiting declaration takes keys " << cuando;
    };
    AlMostrarse(QStringLiteral("F_OPERADOR_LISTA"),
                [](forms::Form& f) { testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape); });
    const auto editor = [&](forms::Form& f) {
        QPointer<forms::Form> abierto(&f);
        const int antes = cajasReales.Answered();
        ASSERT_TRUE(TieneElTeclado(f)) << "as it opens: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::FocusKeyClicks(f.Window(), QStringLiteral("DE")));
        ASSERT_TRUE(testing_support::FocusKeyClick(f.Window(), Qt::Key_Tab));
        EXPECT_EQ(testing_support::WaitForKeyboardRule(), "") << "after a Tab in the editor";
        cajasReales.Expect(pregunta(), c->respuesta, c->como);
        // Sí saves nothing that the record's check refuses, and its box says why: the operation lacks
        // its VAT number, the rectification the exercise it rectifies.
        if (c->respuesta == vb::vbYes) {
            const bool euskera = idioma == QLatin1String("E");
            const QString porque = c->lista == Lista::Operaciones
                                       ? (euskera ? QStringLiteral("Derrigorrezko datu bat falta da")
                                                  : QStringLiteral("Falta un dato obligatorio"))
                                       : (euskera ? QStringLiteral("Ekitaldia edo aldia ez dira baliozkoak")
                                                  : QStringLiteral("El ejercicio o el periodo no son válidos"));
            cajasReales.Expect(porque, vb::vbOK, BoxKey::Letter == c->como ? BoxKey::TabEnter : BoxKey::Escape);
        }
        if (c->salida == Salida::Escape)
            ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape));
        else
            ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), letra(f, 1), Qt::AltModifier));
        const int respuestas = c->respuesta == vb::vbYes ? 2 : 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !abierto || cajasReales.Answered() >= antes + respuestas; },
                                    testing_support::kXServerWait))
            << "no question";
        if (c->respuesta != vb::vbNo) {
            // The editor stays, with the keys; Escape and No leave it.
            ASSERT_TRUE(abierto && abierto->IsVisible()) << "the editor closed";
            ASSERT_TRUE(TieneElTeclado(f)) << "after the question: " << testing_support::KeyboardRuleBroken();
            cajasReales.Expect(pregunta(), vb::vbNo, BoxKey::Letter);
            ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierto || !abierto->IsVisible(); }, testing_support::kXServerWait))
            << "No left the editor open";
        ++cerrados;
    };
    AlMostrarse(QStringLiteral("F_OPERACION"), editor);
    AlMostrarse(QStringLiteral("F_RECTIFICACION"), editor);
    // The list of the case runs it; a rectifications list that Alt+R opens from a list of operations
    // has the keys and leaves with Escape.
    const auto lista = [&](forms::Form& l) {
        const bool delCaso = (c->lista == Lista::Operaciones) == (l.Name() == QLatin1String("F_OPERACION_LISTA"));
        QPointer<forms::Form> abierta(&l);
        if (delCaso) {
            ++listasCaso;
            for (int i : {1, 2, 3})
                EXPECT_EQ(l.Ctl(QStringLiteral("cmd"), i).Widget()->isEnabled(), c->filas)
                    << l.Name().toStdString() << ".cmd(" << i << ")";
            ASSERT_TRUE(TieneElTeclado(l)) << "as it opens: " << testing_support::KeyboardRuleBroken();
            if (c->filas) {
                ASSERT_TRUE(testing_support::WindowKeyClick(l.Window(), Qt::Key_Tab));
                ASSERT_TRUE(TieneElTeclado(l)) << "after a Tab: " << testing_support::KeyboardRuleBroken();
            }
            const int antes = cerrados;
            ASSERT_TRUE(testing_support::WindowKeyClick(l.Window(), letra(l, 0), Qt::AltModifier));
            // An access key presses its button a moment later, as a click shows it pressed.
            ASSERT_TRUE(QTest::qWaitFor([&] { return cerrados == antes + 1; }, testing_support::kXServerWait))
                << "the editor did not open and close";
            listaDelante(l, "after its editor");
            ASSERT_TRUE(testing_support::WindowKeyClick(l.Window(), Qt::Key_Tab));
            listaDelante(l, "after a Tab");
            const bool rectificaciones = c->filas && l.Name() == QLatin1String("F_OPERACION_LISTA");
            ASSERT_TRUE(
                testing_support::WindowKeyClick(l.Window(), letra(l, rectificaciones ? 3 : 4), Qt::AltModifier));
        } else {
            listaDelante(l, "as it opens");
            ASSERT_TRUE(testing_support::WindowKeyClick(l.Window(), Qt::Key_Escape));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, testing_support::kXServerWait))
            << l.Name().toStdString() << " stayed open";
    };
    AlMostrarse(QStringLiteral("F_OPERACION_LISTA"), lista);
    AlMostrarse(QStringLiteral("F_RECTIFICACION_LISTA"), lista);
    // The declaration runs the cases of its language, each from its "..." pressed with Space.
    AlMostrarse(QStringLiteral("F_DECLARACION"), [&](forms::Form& f) {
        auto& d = dynamic_cast<F_DECLARACION&>(f);
        declaracion = &d;
        ASSERT_TRUE(TieneElTeclado(d)) << testing_support::KeyboardRuleBroken();
        for (const Caso& caso : casos) {
            if (QString::fromLatin1(caso.idioma) != idioma)
                continue;
            c = &caso;
            SCOPED_TRACE(testing::Message()
                         << caso.idioma << (caso.lista == Lista::Operaciones ? " operations" : " rectifications")
                         << (caso.filas ? " with rows" : " empty") << (caso.operadores ? ", operators" : "")
                         << (caso.salida == Salida::Escape ? ", Escape" : ", Cancelar") << ", answer " << caso.respuesta
                         << " by " << int(caso.como));
            for (const char* tabla : {"OPERACIONES", "RECTIFICACIONES", "OPERADORES"})
                Ejecutar(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
            if (caso.filas)
                caso.lista == Lista::Operaciones ? ConOperaciones() : ConRectificaciones();
            if (caso.operadores)
                Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES "
                                        "(?, 'FR', '12345678901', 'DUPONT SA')"),
                         {kDeclarante});
            const int antes = listasCaso, cerradosAntes = cerrados;
            ASSERT_TRUE(
                testing_support::KeyClick(d.cmd(caso.lista == Lista::Operaciones ? 1 : 2).Widget(), Qt::Key_Space));
            EXPECT_EQ(listasCaso, antes + 1) << "the list did not open";
            EXPECT_EQ(cerrados, cerradosAntes + 1);
            ASSERT_TRUE(TieneElTeclado(d)) << "after its list: " << testing_support::KeyboardRuleBroken();
            if (testing::Test::HasFatalFailure())
                return;
        }
        // Escape leaves it as its Salir does.
        QPointer<forms::Form> abierta(&d);
        ASSERT_TRUE(testing_support::WindowKeyClick(d.Window(), Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, testing_support::kXServerWait))
            << "Escape left the declaration open";
    });
    Vigilar();
    for (const char* i : {"C", "E"}) {
        idioma = QString::fromLatin1(i);
        SCOPED_TRACE(i);
        if (mdi->strIdioma() != idioma)
            Pulsar(idioma == QLatin1String("E") ? "mnuIdEus" : "mnuIdCas");
        vistas.clear();
        QPointer<F_DECLARACION_LISTA> declaraciones(Declaraciones(idioma));
        ASSERT_TRUE(declaraciones && TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::KeyClick(declaraciones->cmd(1).Widget(), Qt::Key_Space));
        ASSERT_TRUE(declaraciones && TieneElTeclado(*declaraciones))
            << "after the declaration: " << testing_support::KeyboardRuleBroken();
        declaraciones->Unload();
        QApplication::processEvents();
    }
    EXPECT_EQ(listasCaso, int(std::size(casos)));
    EXPECT_EQ(cajasReales.Pending(), 0);
    if (mdi->strIdioma() != QLatin1String("C"))
        Pulsar("mnuIdCas");
}

// The declarants list, with declarants and with none (its grid and buttons disabled), takes Alt+N at
// once as it opens and after a Tab: the new declarant's form opens, Escape closes it, and Alt+S the
// list.
TEST_F(TecladoListas, TheDeclarantsListWithAndWithoutRowsTakesAltNAtOnce)
{
    AlMostrarse(QStringLiteral("F_DECLARANTE"), [this](forms::Form& f) { Editor(f); });
    Vigilar();
    for (const bool filas : {true, false}) {
        SCOPED_TRACE(filas ? "with declarants" : "without declarants");
        if (!filas)
            for (const char* tabla : {"OPERACIONES", "RECTIFICACIONES", "DECLARACIONES", "DECLARANTES"})
                Ejecutar(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
        editores = 0;
        auto* lista = new F_DECLARANTE_LISTA;
        lista->SetDeleteOnUnload(true);
        lista->Show();
        ASSERT_NO_FATAL_FAILURE(Lista(*lista, Qt::Key_S));
        EXPECT_EQ(editores, 2);
    }
}

// Escape leaves the declarations list and the declarants list as their Salir does, as it leaves the
// other lists, with rows and without, with the focus where the list put it and after a Tab.
TEST_F(TecladoListas, EscapeLeavesTheDeclarationsAndTheDeclarantsLists)
{
    const auto declarantes = [] {
        auto* lista = new F_DECLARANTE_LISTA;
        lista->SetDeleteOnUnload(true);
        lista->Show();
        return static_cast<forms::Form*>(lista);
    };
    const auto declaraciones = [this] { return static_cast<forms::Form*>(Declaraciones()); };
    for (const bool filas : {true, false}) {
        if (!filas)
            for (const char* tabla : {"OPERACIONES", "RECTIFICACIONES", "DECLARACIONES"})
                Ejecutar(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
        for (const bool tab : {false, true})
            for (const auto& [nombre, abrir] : {std::pair{"declarations", std::function<forms::Form*()>(declaraciones)},
                                                std::pair{"declarants", std::function<forms::Form*()>(declarantes)}}) {
                SCOPED_TRACE(testing::Message()
                             << nombre << (filas ? " with rows" : " without rows") << (tab ? ", after a Tab" : ""));
                QPointer<forms::Form> lista(abrir());
                ASSERT_TRUE(lista && TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
                if (tab) {
                    ASSERT_TRUE(testing_support::WindowKeyClick(lista->Window(), Qt::Key_Tab));
                    ASSERT_TRUE(TieneElTeclado(*lista)) << "after a Tab: " << testing_support::KeyboardRuleBroken();
                }
                ASSERT_TRUE(testing_support::WindowKeyClick(lista->Window(), Qt::Key_Escape));
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return !lista || !lista->IsVisible(); }, testing_support::kXServerWait))
                    << "Escape left the list open";
                if (lista && lista->IsLoaded())
                    lista->Unload();
                QApplication::processEvents();
            }
    }
}

// The declaration's buttons by their letters, which the labels beside them give, in Spanish and in
// Basque: its operations "..." opens the operations list, its rectifications "..." the rectifications
// list (each left with Escape, the declaration taking the keys back), and its Salir closes it.
TEST_F(TecladoListas, TheDeclarationsButtonsTakeTheirAccessLetters)
{
    ConOperaciones();
    const struct Caso {
        const char* idioma;
        Qt::Key operaciones, rectificaciones, salir;
    } casos[] = {{"C", Qt::Key_O, Qt::Key_R, Qt::Key_S}, {"E", Qt::Key_R, Qt::Key_Z, Qt::Key_I}};
    const Caso* c = nullptr;
    int operaciones = 0, rectificaciones = 0, cerradas = 0;
    AlMostrarse(QStringLiteral("F_OPERACION_LISTA"), [&](forms::Form& f) {
        ++operaciones;
        testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape);
    });
    AlMostrarse(QStringLiteral("F_RECTIFICACION_LISTA"), [&](forms::Form& f) {
        ++rectificaciones;
        testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape);
    });
    AlMostrarse(QStringLiteral("F_DECLARACION"), [&](forms::Form& f) {
        QPointer<forms::Form> d(&f);
        ASSERT_TRUE(TieneElTeclado(f)) << testing_support::KeyboardRuleBroken();
        const int antesO = operaciones, antesR = rectificaciones;
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), c->operaciones, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return operaciones == antesO + 1; }, testing_support::kXServerWait))
            << "the operations' letter did not open the operations list";
        ASSERT_TRUE(d && TieneElTeclado(f)) << "after the operations: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), c->rectificaciones, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rectificaciones == antesR + 1; }, testing_support::kXServerWait))
            << "the rectifications' letter did not open the rectifications list";
        ASSERT_TRUE(d && TieneElTeclado(f)) << "after the rectifications: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), c->salir, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d || !d->IsVisible(); }, testing_support::kXServerWait))
            << "Salir's letter left the declaration open";
        ++cerradas;
    });
    Vigilar();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.idioma);
        c = &caso;
        const QString idioma = QString::fromLatin1(caso.idioma);
        if (mdi->strIdioma() != idioma)
            Pulsar(idioma == QLatin1String("E") ? "mnuIdEus" : "mnuIdCas");
        const int antes = cerradas;
        vistas.clear();
        QPointer<F_DECLARACION_LISTA> lista(Declaraciones(idioma));
        ASSERT_TRUE(lista && TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::KeyClick(lista->cmd(1).Widget(), Qt::Key_Space));
        EXPECT_EQ(cerradas, antes + 1);
        ASSERT_TRUE(lista && TieneElTeclado(*lista))
            << "after the declaration: " << testing_support::KeyboardRuleBroken();
        lista->Unload();
        QApplication::processEvents();
    }
    EXPECT_EQ(operaciones, 2);
    EXPECT_EQ(rectificaciones, 2);
    if (mdi->strIdioma() != QLatin1String("C"))
        Pulsar("mnuIdCas");
}

// The language chosen by keys in the main window's menu (F10, then the letters of Utilidades, Idioma
// and the language) reaches every window open at once, whole: with the declarations list and the
// declaration open in Basque, Castellano turns the list's heading and the declaration's period and type
// into Spanish, and the operations list that the declaration opens next is Spanish, its letters
// Spanish; with that list and a new operation open, its member state typed, Euskera turns the list's
// heading and the state's name Basque, what was typed stays, the operation asks its question in Basque
// as Escape leaves it, and the list leaves by its Basque letter; the declaration is Basque again once
// the list has gone.
TEST_F(TecladoListas, TheLanguageChosenReachesTheOpenListsAndEditorsWholeAndWhatTheyOpenNext)
{
    using testing_support::kXServerWait;
    testing_support::RealBoxes cajasReales;
    // Idioma > `destino` from the menu bar by keys, as its menus read now.
    const auto elegirIdioma = [this](const char* destino) {
        const auto letra = [this](const char* menu) {
            const QKeySequence s = QKeySequence::mnemonic(mdi->Menu(QString::fromLatin1(menu)).Action()->text());
            EXPECT_FALSE(s.isEmpty()) << menu << " has no access letter";
            return s.isEmpty() ? Qt::Key_unknown : s[0].key();
        };
        const QString idioma =
            QLatin1String(destino) == QLatin1String("mnuIdEus") ? QStringLiteral("E") : QStringLiteral("C");
        const Qt::Key utilidades = letra("mnuUtil"), idiomas = letra("mnuIdioma"), elegido = letra(destino);
        QMenu* menuUtilidades = mdi->Menu(QStringLiteral("mnuUtil")).Action()->menu();
        QMenu* menuIdioma = mdi->Menu(QStringLiteral("mnuIdioma")).Action()->menu();
        const auto abierto = [](QMenu* m) {
            return QTest::qWaitFor([m] { return QApplication::activePopupWidget() == m; }, kXServerWait);
        };
        if (!testing_support::KeyClick(nullptr, Qt::Key_F10))
            return false;
        if (!QTest::qWaitFor([this] { return mdi->MenuBar()->hasFocus(); }, kXServerWait)) {
            ADD_FAILURE() << "F10 did not give the menu bar the keys";
            return false;
        }
        if (!testing_support::KeyClick(nullptr, utilidades) || !abierto(menuUtilidades)) {
            ADD_FAILURE() << "the letter of Utilidades did not open its menu";
            return false;
        }
        if (!testing_support::KeyClick(nullptr, idiomas) || !abierto(menuIdioma)) {
            ADD_FAILURE() << "the letter of Idioma did not open its menu";
            return false;
        }
        if (!testing_support::KeyClick(nullptr, elegido))
            return false;
        const bool hecho = QTest::qWaitFor(
            [&] { return mdi->strIdioma() == idioma && !QApplication::activePopupWidget(); }, kXServerWait);
        EXPECT_TRUE(hecho) << destino << " by its letter did not change the language";
        return hecho;
    };
    const auto texto = [](forms::Form& f, const char* control, int indice) {
        return f.CtlAs<forms::Label>(QString::fromLatin1(control), indice).Caption();
    };
    QPointer<F_DECLARACION_LISTA> lista;
    int operaciones = 0, nuevas = 0;
    AlMostrarse(QStringLiteral("F_OPERACION"), [&](forms::Form& f) {
        QPointer<forms::Form> abierta(&f);
        ASSERT_TRUE(TieneElTeclado(f)) << "as it opens: " << testing_support::KeyboardRuleBroken();
        // The member state typed and left: the form names it.
        ASSERT_TRUE(testing_support::FocusKeyClicks(f.Window(), QStringLiteral("FR")));
        ASSERT_TRUE(testing_support::FocusKeyClick(f.Window(), Qt::Key_Tab));
        EXPECT_TRUE(QTest::qWaitFor([&] { return texto(f, "LblDat", 4) == QStringLiteral("FRANCIA"); }, kXServerWait))
            << texto(f, "LblDat", 4).toStdString();
        ASSERT_TRUE(elegirIdioma("mnuIdEus"));
        ASSERT_TRUE(TieneElTeclado(f)) << "after Euskera: " << testing_support::KeyboardRuleBroken();
        EXPECT_EQ(texto(f, "LblDat", 4), QStringLiteral("FRANTZIA"));
        EXPECT_EQ(f.CtlAs<Comun_Formularios::ctlTextBox>(QStringLiteral("txt"), 0).Text(), QStringLiteral("FR"))
            << "what was typed stays";
        cajasReales.Expect(Mensaje("PAN", 10, QStringLiteral("E")), vb::vbNo, testing_support::BoxKey::Letter);
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, kXServerWait))
            << "No to the question left the operation open";
        ++nuevas;
    });
    AlMostrarse(QStringLiteral("F_OPERACION_LISTA"), [&](forms::Form& f) {
        QPointer<forms::Form> abierta(&f);
        ++operaciones;
        ASSERT_TRUE(TieneElTeclado(f)) << "as it opens: " << testing_support::KeyboardRuleBroken();
        EXPECT_EQ(f.Caption(), QStringLiteral("Lista de operaciones"));
        EXPECT_EQ(texto(f, "LblDat", 2), QStringLiteral(" SEGUNDO TRIMESTRE"));
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_N, Qt::AltModifier));
        ASSERT_TRUE(QTest::qWaitFor([&] { return nuevas == 1; }, kXServerWait))
            << "the Spanish Alt+N did not open a new operation";
        ASSERT_TRUE(abierta && TieneElTeclado(f)) << "after the operation: " << testing_support::KeyboardRuleBroken();
        EXPECT_EQ(f.Caption(), QStringLiteral("Eragiketen zerrenda"));
        EXPECT_EQ(texto(f, "LblDat", 2), QStringLiteral(" BIGARREN HIRUHILEKOA"));
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_I, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, kXServerWait))
            << "the Basque Alt+I left the operations list open";
    });
    const auto periodoYTipo = [&](forms::Form& d) {
        return QStringList{texto(d, "LblDat", 2), texto(d, "LblDat", 3), texto(d, "LblDat", 4)};
    };
    bool declaracionVista = false;
    AlMostrarse(QStringLiteral("F_DECLARACION"), [&](forms::Form& d) {
        QPointer<forms::Form> abierta(&d);
        declaracionVista = true;
        ASSERT_TRUE(TieneElTeclado(d)) << testing_support::KeyboardRuleBroken();
        ASSERT_EQ(periodoYTipo(d), QStringList({"2012", "BIGARREN HIRUHILEKOA", "ARRUNTA"}));
        ASSERT_TRUE(elegirIdioma("mnuIdCas"));
        EXPECT_EQ(periodoYTipo(d), QStringList({"2012", "SEGUNDO TRIMESTRE", "NORMAL"}));
        ASSERT_TRUE(lista);
        EXPECT_TRUE(texto(*lista, "LblDat", 0).startsWith(QStringLiteral(" Declarante:  ") + kDeclarante))
            << texto(*lista, "LblDat", 0).toStdString();
        ASSERT_TRUE(TieneElTeclado(d)) << "after Castellano: " << testing_support::KeyboardRuleBroken();
        // "&Operaciones" gives its button the letter in Spanish.
        ASSERT_TRUE(testing_support::WindowKeyClick(d.Window(), Qt::Key_O, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return operaciones == 1; }, kXServerWait))
            << "the Spanish Alt+O did not open the operations list";
        ASSERT_TRUE(abierta && TieneElTeclado(d)) << "after the operations: " << testing_support::KeyboardRuleBroken();
        EXPECT_EQ(periodoYTipo(d), QStringList({"2012", "BIGARREN HIRUHILEKOA", "ARRUNTA"}));
        ASSERT_TRUE(testing_support::WindowKeyClick(d.Window(), Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, kXServerWait))
            << "Escape left the declaration open";
    });
    Vigilar();
    Pulsar("mnuIdEus");
    lista = Declaraciones(QStringLiteral("E"));
    ASSERT_TRUE(lista && TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
    ASSERT_TRUE(testing_support::KeyClick(lista->cmd(1).Widget(), Qt::Key_Space));
    EXPECT_TRUE(declaracionVista) << "the declaration did not open";
    EXPECT_EQ(nuevas, 1);
    EXPECT_EQ(cajasReales.Pending(), 0);
    ASSERT_TRUE(lista);
    EXPECT_TRUE(texto(*lista, "LblDat", 0).startsWith(QStringLiteral(" Aitortzailea:  ") + kDeclarante))
        << texto(*lista, "LblDat", 0).toStdString();
    lista->Unload();
    QApplication::processEvents();
    if (mdi->strIdioma() != QLatin1String("C"))
        Pulsar("mnuIdCas");
}

// Where the focus is shows in a window as it opens and after a Tab: the period of a new declaration
// that Alt+N opens in the declarations list, left with Escape; the list has the keys back.
TEST_F(TecladoListas, ThePeriodOfANewDeclarationShowsItsFocusAsItOpens)
{
    int periodos = 0;
    AlMostrarse(QStringLiteral("F_PERIODO"), [&](forms::Form& f) {
        QPointer<forms::Form> periodo(&f);
        // The keyboard rule holds only with the focus on a control that draws it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.HoldsKeyboard() && testing_support::KeyboardRuleBroken().empty(); },
                                    testing_support::kXServerWait))
            << "as it opens: " << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::FocusKeyClick(f.Window(), Qt::Key_Tab));
        EXPECT_EQ(testing_support::KeyboardRuleBroken(), "") << "after a Tab";
        ASSERT_TRUE(testing_support::FocusKeyClick(f.Window(), Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !periodo || !periodo->IsVisible(); }, testing_support::kXServerWait))
            << "Escape left the period open";
        ++periodos;
    });
    Vigilar();
    QPointer<F_DECLARACION_LISTA> lista(Declaraciones());
    ASSERT_TRUE(lista && TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
    ASSERT_TRUE(testing_support::WindowKeyClick(lista->Window(), Qt::Key_N, Qt::AltModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return periodos == 1; }, testing_support::kXServerWait));
    ASSERT_TRUE(lista && TieneElTeclado(*lista)) << "after the period: " << testing_support::KeyboardRuleBroken();
    lista->Unload();
}

// The child of the main window that the user chooses keeps the keys, minimised or with every control
// disabled (a list that waits, not on a window it opened): chosen by the program, or with Ctrl+Tab, it
// is still the active child, in front, once the program is idle and after a key.
TEST_F(TecladoListas, AChosenChildStaysChosenMinimisedOrWithItsControlsDisabled)
{
    QPointer<F_DECLARACION_LISTA> declaraciones(Declaraciones());
    ASSERT_TRUE(declaraciones && TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
    auto* declarantes = new F_DECLARANTE_LISTA;
    declarantes->SetDeleteOnUnload(true);
    declarantes->Show();
    ASSERT_TRUE(TieneElTeclado(*declarantes)) << testing_support::KeyboardRuleBroken();
    QMdiArea* area = mdi->Area();
    auto* subDeclarantes = qobject_cast<QMdiSubWindow*>(declarantes->Window()->parentWidget());
    auto* subDeclaraciones = qobject_cast<QMdiSubWindow*>(declaraciones->Window()->parentWidget());
    ASSERT_TRUE(subDeclarantes && subDeclaraciones);
    // Whether `sub` is still the active child, in front, a while after it was chosen.
    const auto sigueElegida = [&](QMdiSubWindow* sub) {
        QTest::qWait(1500);
        return area->activeSubWindow() == sub && area->subWindowList(QMdiArea::StackingOrder).last() == sub;
    };
    const auto ctrlTab = [&] {
        // Ctrl held, Tab, Ctrl released; a child with every control disabled may leave no widget
        // focused by then, and the release then goes to the area.
        if (!testing_support::KeyPress(nullptr, Qt::Key_Control, Qt::ControlModifier) ||
            !testing_support::KeyClick(nullptr, Qt::Key_Tab, Qt::ControlModifier))
            return false;
        QWidget* foco = QApplication::focusWidget();
        QTest::keyRelease(foco ? foco : area->viewport(), Qt::Key_Control);
        return true;
    };
    const struct Caso {
        const char* nombre;
        std::function<void()> preparar, deshacer;
    } casos[] = {
        {"minimised", [&] { declarantes->SetWindowState(forms::vbMinimized); },
         [&] { declarantes->SetWindowState(forms::vbNormal); }},
        {"with every control disabled",
         [&] {
             for (forms::Control* c : declarantes->Controls())
                 c->Set(QStringLiteral("Enabled"), false);
         },
         [&] {
             for (forms::Control* c : declarantes->Controls())
                 c->Set(QStringLiteral("Enabled"), true);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        area->setActiveSubWindow(subDeclaraciones);
        ASSERT_TRUE(TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
        // Chosen by the program.
        area->setActiveSubWindow(subDeclarantes);
        EXPECT_TRUE(sigueElegida(subDeclarantes))
            << "active child " << testing_support::rule_detail::Name(area->activeSubWindow());
        EXPECT_EQ(testing_support::KeyboardRuleBroken(), "");
        // With Ctrl+Tab from the other list.
        area->setActiveSubWindow(subDeclaraciones);
        ASSERT_TRUE(TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(ctrlTab());
        EXPECT_TRUE(sigueElegida(subDeclarantes))
            << "after Ctrl+Tab, active child " << testing_support::rule_detail::Name(area->activeSubWindow());
        EXPECT_EQ(testing_support::KeyboardRuleBroken(), "");
        c.deshacer();
        // Given back its controls, or its size, it takes the keys: Tab stays in it.
        ASSERT_TRUE(TieneElTeclado(*declarantes)) << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::WindowKeyClick(declarantes->Window(), Qt::Key_Tab));
        EXPECT_TRUE(TieneElTeclado(*declarantes)) << "after a Tab: " << testing_support::KeyboardRuleBroken();
    }
    declarantes->Unload();
    declaraciones->Unload();
}

// A child that waits on a window it opened (the declarants list, its controls disabled, under the
// declarations list it opened) gives it the keys: chosen by the program the keys go on to the list it
// waits on, and Ctrl+F6 passes it over.
TEST_F(TecladoListas, AChildThatWaitsOnAWindowItOpenedGivesItTheKeys)
{
    auto* declarantes = new F_DECLARANTE_LISTA;
    declarantes->SetDeleteOnUnload(true);
    declarantes->Show();
    ASSERT_TRUE(TieneElTeclado(*declarantes)) << testing_support::KeyboardRuleBroken();
    QPointer<F_DECLARACION_LISTA> declaraciones(Declaraciones());
    ASSERT_TRUE(declaraciones && TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
    for (forms::Control* c : declarantes->Controls())
        c->Set(QStringLiteral("Enabled"), false);
    QMdiArea* area = mdi->Area();
    auto* subDeclarantes = qobject_cast<QMdiSubWindow*>(declarantes->Window()->parentWidget());
    EXPECT_EQ(forms::WaitedOn(subDeclarantes), declaraciones->Window()->parentWidget());
    area->setActiveSubWindow(subDeclarantes);
    EXPECT_TRUE(TieneElTeclado(*declaraciones)) << "chosen by the program: " << testing_support::KeyboardRuleBroken();
    ASSERT_TRUE(testing_support::WindowKeyClick(declaraciones->Window(), Qt::Key_F6, Qt::ControlModifier));
    QTest::qWait(500);
    EXPECT_TRUE(TieneElTeclado(*declaraciones)) << "after Ctrl+F6: " << testing_support::KeyboardRuleBroken();
    for (forms::Control* c : declarantes->Controls())
        c->Set(QStringLiteral("Enabled"), true);
    ASSERT_TRUE(testing_support::WindowKeyClick(declaraciones->Window(), Qt::Key_F6, Qt::ControlModifier));
    EXPECT_TRUE(TieneElTeclado(*declarantes))
        << "after Ctrl+F6 to the list given its controls back: " << testing_support::KeyboardRuleBroken();
    declaraciones->Unload();
    declarantes->Unload();
}

// A window waits on the list it opened minimised too: once the operations list is minimised, the
// declaration that opened it and the declarations list that opened the declaration, both waiting
// with their controls disabled, take no keys, and Ctrl+Tab passes over them to the one child that
// can take them, the list, restored.
TEST_F(TecladoListas, CtrlTabPassesOverTheWindowsThatWaitOnAMinimisedList)
{
    const auto sub = [](forms::Form& f) { return qobject_cast<QMdiSubWindow*>(f.Window()->parentWidget()); };
    QPointer<forms::Form> declaracion;
    bool restaurada = false;
    AlMostrarse(QStringLiteral("F_OPERACION_LISTA"), [&](forms::Form& l) {
        QPointer<forms::Form> abierta(&l);
        ASSERT_TRUE(TieneElTeclado(l)) << "as it opens: " << testing_support::KeyboardRuleBroken();
        // Minimizar from its window menu, by its letter.
        ASSERT_TRUE(testing_support::WindowKeyClick(l.Window(), Qt::Key_Minus, Qt::AltModifier));
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, testing_support::kXServerWait))
            << "Alt+minus opened no menu";
        const QKeySequence minimizar = QKeySequence::mnemonic(Mensaje("DLG", 14));
        ASSERT_FALSE(minimizar.isEmpty());
        ASSERT_TRUE(testing_support::KeyClick(nullptr, minimizar[0].key()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sub(l)->isMinimized(); }, testing_support::kXServerWait))
            << "Minimizar did not minimise the list";
        ASSERT_TRUE(declaracion);
        EXPECT_EQ(forms::WaitedOn(sub(*declaracion)), sub(l)) << "the declaration waits on no window";
        // The main window holds the keys again once its window menu has closed (Qt may take a moment to
        // hear that the window system gave them back).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() == mdi->Window() && mdi->Area()->activeSubWindow() == sub(l) &&
                       QApplication::focusWidget() && testing_support::KeyboardRuleBroken().empty();
            },
            testing_support::kXServerWait))
            << "minimised: " << testing_support::KeyboardRuleBroken() << Donde();
        ASSERT_TRUE(testing_support::WindowKeyClick(mdi->Window(), Qt::Key_Tab, Qt::ControlModifier));
        restaurada = TieneElTeclado(l) && !sub(l)->isMinimized();
        EXPECT_TRUE(restaurada) << "after Ctrl+Tab" << (sub(l)->isMinimized() ? ", the list still minimised" : "")
                                << ": " << testing_support::KeyboardRuleBroken() << Donde();
        ASSERT_TRUE(testing_support::WindowKeyClick(l.Window(), Qt::Key_S, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, testing_support::kXServerWait))
            << "Alt+S left the list open";
    });
    AlMostrarse(QStringLiteral("F_DECLARACION"), [&](forms::Form& f) {
        auto& d = dynamic_cast<F_DECLARACION&>(f);
        declaracion = &d;
        ASSERT_TRUE(TieneElTeclado(d)) << testing_support::KeyboardRuleBroken();
        // Its "..." opens the operations list, and waits for it.
        ASSERT_TRUE(testing_support::KeyClick(d.cmd(1).Widget(), Qt::Key_Space));
        ASSERT_TRUE(TieneElTeclado(d)) << "after its list: " << testing_support::KeyboardRuleBroken();
        QPointer<forms::Form> abierta(&d);
        ASSERT_TRUE(testing_support::WindowKeyClick(d.Window(), Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierta || !abierta->IsVisible(); }, testing_support::kXServerWait))
            << "Escape left the declaration open";
    });
    Vigilar();
    QPointer<F_DECLARACION_LISTA> declaraciones(Declaraciones());
    ASSERT_TRUE(declaraciones && TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
    ASSERT_TRUE(testing_support::KeyClick(declaraciones->cmd(1).Widget(), Qt::Key_Space));
    EXPECT_TRUE(restaurada);
    ASSERT_TRUE(declaraciones && TieneElTeclado(*declaraciones))
        << "after the declaration: " << testing_support::KeyboardRuleBroken();
    declaraciones->Unload();
}

// The main window's children by keys, in Spanish and in Basque: Ctrl+F6 and Ctrl+Tab activate the
// next child and Shift with them the one before, restoring a minimised one; Alt+minus opens the
// active child's window menu with the program's texts for Restaurar, Minimizar, Maximizar and Cerrar,
// whose letters choose; Ctrl+F4 closes the active child as its Salir does: an editor with data typed
// asks (the real box, Cancelar keeps it, No closes it), a list closes.
TEST_F(TecladoListas, TheMainWindowsChildrenAreReachedByKeys)
{
    testing_support::RealBoxes cajasReales;
    QString idioma;
    int cerrados = 0;
    AlMostrarse(QStringLiteral("F_DECLARANTE"), [&](forms::Form& f) {
        QPointer<forms::Form> abierto(&f);
        ASSERT_TRUE(TieneElTeclado(f)) << testing_support::KeyboardRuleBroken();
        ASSERT_TRUE(testing_support::FocusKeyClicks(f.Window(), QStringLiteral("B7")));
        const QString pregunta = Mensaje("PAN", 10, idioma);
        cajasReales.Expect(pregunta, vb::vbCancel, testing_support::BoxKey::Escape);
        const int antes = cajasReales.Answered();
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_F4, Qt::ControlModifier));
        ASSERT_TRUE(QTest::qWaitFor([&] { return cajasReales.Answered() > antes; }, testing_support::kXServerWait))
            << "Ctrl+F4 asked nothing";
        ASSERT_TRUE(abierto && abierto->IsVisible()) << "Cancelar closed the editor";
        ASSERT_TRUE(TieneElTeclado(f)) << "after Cancelar: " << testing_support::KeyboardRuleBroken();
        cajasReales.Expect(pregunta, vb::vbNo, testing_support::BoxKey::Letter);
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_F4, Qt::ControlModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !abierto || !abierto->IsVisible(); }, testing_support::kXServerWait))
            << "Ctrl+F4 and No left the editor open";
        ++cerrados;
    });
    Vigilar();
    QMdiArea* area = mdi->Area();
    const auto sub = [](forms::Form& f) { return qobject_cast<QMdiSubWindow*>(f.Window()->parentWidget()); };
    // The window menu open now: its items' texts, without the key shown beside them.
    const auto menu = [] {
        QStringList textos;
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    textos << a->text().section(QLatin1Char('\t'), 0, 0);
        return textos;
    };
    for (const char* i : {"C", "E"}) {
        idioma = QString::fromLatin1(i);
        SCOPED_TRACE(i);
        if (mdi->strIdioma() != idioma)
            Pulsar(idioma == QLatin1String("E") ? "mnuIdEus" : "mnuIdCas");
        QPointer<F_DECLARACION_LISTA> declaraciones(Declaraciones(idioma));
        auto* declarantes = new F_DECLARANTE_LISTA;
        declarantes->strIdioma = idioma;
        declarantes->SetDeleteOnUnload(true);
        declarantes->Show();
        ASSERT_TRUE(declaraciones && TieneElTeclado(*declarantes)) << testing_support::KeyboardRuleBroken();
        // Next and back, with either key.
        const struct Paso {
            Qt::Key tecla;
            Qt::KeyboardModifiers mods;
            forms::Form* destino;
        } teclas[] = {
            {Qt::Key_F6, Qt::ControlModifier, declaraciones},
            {Qt::Key_F6, Qt::ControlModifier, declarantes},
            {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, declaraciones},
            {Qt::Key_Tab, Qt::ControlModifier, declarantes},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, declaraciones},
        };
        for (const Paso& p : teclas) {
            ASSERT_TRUE(testing_support::WindowKeyClick(mdi->Window(), p.tecla, p.mods));
            ASSERT_TRUE(TieneElTeclado(*p.destino)) << QKeySequence(p.tecla | p.mods).toString().toStdString() << ": "
                                                    << testing_support::KeyboardRuleBroken();
        }
        // The window menu of the declarations list, in the program's texts.
        QStringList esperados;
        for (int n = 13; n <= 16; ++n)
            esperados << Mensaje("DLG", n, idioma);
        ASSERT_TRUE(testing_support::WindowKeyClick(declaraciones->Window(), Qt::Key_Minus, Qt::AltModifier));
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                                    testing_support::kXServerWait))
            << "Alt+minus opened no menu";
        EXPECT_EQ(menu(), esperados);
        auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(abierto->activeAction() && abierto->activeAction()->isEnabled()) << "no item highlighted";
        // Escape closes it; the list keeps the keys.
        ASSERT_TRUE(testing_support::KeyClick(nullptr, Qt::Key_Escape));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, testing_support::kXServerWait));
        ASSERT_TRUE(TieneElTeclado(*declaraciones)) << "after the menu: " << testing_support::KeyboardRuleBroken();
        // Minimizar by its letter; Ctrl+F6 to the other list and again restores it.
        ASSERT_TRUE(testing_support::WindowKeyClick(declaraciones->Window(), Qt::Key_Minus, Qt::AltModifier));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; },
                                    testing_support::kXServerWait));
        const QKeySequence minimizar = QKeySequence::mnemonic(esperados.value(1));
        ASSERT_FALSE(minimizar.isEmpty());
        ASSERT_TRUE(testing_support::KeyClick(nullptr, minimizar[0].key()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sub(*declaraciones)->isMinimized(); }, testing_support::kXServerWait))
            << "Minimizar did not minimise the list";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return area->activeSubWindow() == sub(*declaraciones) && testing_support::KeyboardRuleBroken().empty();
            },
            testing_support::kXServerWait))
            << "minimised: " << testing_support::KeyboardRuleBroken();
        for (forms::Form* destino :
             {static_cast<forms::Form*>(declarantes), static_cast<forms::Form*>(declaraciones)}) {
            ASSERT_TRUE(testing_support::WindowKeyClick(mdi->Window(), Qt::Key_F6, Qt::ControlModifier));
            ASSERT_TRUE(TieneElTeclado(*destino)) << testing_support::KeyboardRuleBroken();
        }
        EXPECT_FALSE(sub(*declaraciones)->isMinimized()) << "Ctrl+F6 did not restore the list";
        // Ctrl+F4 in the editor that the declarants list's Alt+N opens asks; the list has the keys back.
        ASSERT_TRUE(testing_support::WindowKeyClick(mdi->Window(), Qt::Key_Tab, Qt::ControlModifier));
        ASSERT_TRUE(TieneElTeclado(*declarantes)) << testing_support::KeyboardRuleBroken();
        const int antes = cerrados;
        const auto* nuevo = qobject_cast<QAbstractButton*>(declarantes->Ctl(QStringLiteral("cmd"), 0).Widget());
        ASSERT_TRUE(testing_support::WindowKeyClick(declarantes->Window(),
                                                    QKeySequence::mnemonic(nuevo->text())[0].key(), Qt::AltModifier));
        ASSERT_TRUE(QTest::qWaitFor([&] { return cerrados == antes + 1; }, testing_support::kXServerWait));
        ASSERT_TRUE(TieneElTeclado(*declarantes))
            << "after its editor: " << testing_support::KeyboardRuleBroken() << Donde();
        // Ctrl+F4 closes a list as its Salir does; the other one has the keys.
        QPointer<forms::Form> lista(declarantes);
        ASSERT_TRUE(testing_support::WindowKeyClick(declarantes->Window(), Qt::Key_F4, Qt::ControlModifier));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lista || !lista->IsVisible(); }, testing_support::kXServerWait))
            << "Ctrl+F4 left the list open";
        EXPECT_TRUE(TieneElTeclado(*declaraciones)) << testing_support::KeyboardRuleBroken();
        declaraciones->Unload();
        QApplication::processEvents();
    }
    EXPECT_EQ(cajasReales.Pending(), 0);
    if (mdi->strIdioma() != QLatin1String("C"))
        Pulsar("mnuIdCas");
}

// Alt and a letter that both a button of the active declarants list and a title of the main window's
// menu bar own presses the button, in Spanish and in Basque (each language gives its own letters); the title
// takes only a letter that the list has none of.
TEST_F(TecladoListas, TheActiveListsAccessKeysComeBeforeTheMenuBars)
{
    const struct Caso {
        const char* idioma;
        int boton; // the button that owns the letter
        Qt::Key tecla;
        const char* menu; // the menu bar's title with the same letter
    } casos[] = {
        {"C", 5, Qt::Key_I, "mnuImpresos"},    // "Cambiar N&IF", "Disquetes e &Impresos"
        {"E", 1, Qt::Key_A, "mnuPresentador"}, // "&Aldatu", "&Aurkezlea"
        {"E", 3, Qt::Key_I, "mnuImpresos"},    // "A&itorpenak", "Disketeak eta &Inprimakiak"
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.idioma << " cmd(" << c.boton << ") Alt+"
                                        << QKeySequence(c.tecla).toString().toStdString());
        const QString idioma = QString::fromLatin1(c.idioma);
        if (mdi->strIdioma() != idioma)
            Pulsar(idioma == QLatin1String("E") ? "mnuIdEus" : "mnuIdCas");
        ASSERT_EQ(mdi->strIdioma(), idioma);
        auto* lista = new F_DECLARANTE_LISTA;
        lista->strIdioma = idioma;
        lista->strNif = kDeclarante;
        lista->SetDeleteOnUnload(true);
        lista->Show();
        ASSERT_TRUE(TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
        auto* boton = qobject_cast<QAbstractButton*>(lista->Ctl(QStringLiteral("cmd"), c.boton).Widget());
        ASSERT_TRUE(boton);
        ASSERT_EQ(QKeySequence::mnemonic(boton->text()), QKeySequence(Qt::ALT | c.tecla))
            << boton->text().toStdString();
        QAction* titulo = mdi->Menu(QString::fromLatin1(c.menu)).Action();
        ASSERT_EQ(QKeySequence::mnemonic(titulo->text()), QKeySequence(Qt::ALT | c.tecla))
            << titulo->text().toStdString();
        // The button pressed is all that counts: its click, which would open its window, is held back.
        int pulsado = 0, elegido = 0;
        const QMetaObject::Connection alPulsar = QObject::connect(boton, &QAbstractButton::pressed, [&] {
            ++pulsado;
            boton->blockSignals(true);
        });
        const QMetaObject::Connection alElegir = QObject::connect(titulo, &QAction::triggered, [&] { ++elegido; });
        ASSERT_TRUE(testing_support::WindowKeyClick(lista->Window(), c.tecla, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado > 0 && !boton->isDown(); }, testing_support::kXServerWait))
            << "the list's button was not pressed";
        EXPECT_EQ(elegido, 0) << "the menu bar took the list's letter";
        boton->blockSignals(false);
        QObject::disconnect(alPulsar);
        QObject::disconnect(alElegir);
        lista->Unload();
        QApplication::processEvents();
    }
    // A letter that the list has none of goes to the menu bar: Alt+P to "&Presentador".
    Pulsar("mnuIdCas");
    auto* declarantes = new F_DECLARANTE_LISTA;
    declarantes->SetDeleteOnUnload(true);
    declarantes->Show();
    ASSERT_TRUE(TieneElTeclado(*declarantes)) << testing_support::KeyboardRuleBroken();
    QAction* presentador = mdi->Menu(QStringLiteral("mnuPresentador")).Action();
    // Enabled as with the data-entry commands installed (here they are not: choosing it does nothing).
    presentador->setEnabled(true);
    int elegido = 0;
    QObject::connect(presentador, &QAction::triggered, declarantes, [&] { ++elegido; });
    ASSERT_TRUE(testing_support::WindowKeyClick(declarantes->Window(), Qt::Key_P, Qt::AltModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return elegido > 0; }, testing_support::kXServerWait))
        << "Alt+P did not reach the menu bar's \"&Presentador\"";
}

// Closing the main window (Alt+F4, its close box: the window manager asks it to close) while a list is
// open is refused with a box that says why, in the window's language; the list keeps the keyboard.
TEST_F(TecladoListas, TheMainWindowClosedWithAChildOpenSaysWhyAndStays)
{
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        Pulsar(QLatin1String(idioma) == QLatin1String("E") ? "mnuIdEus" : "mnuIdCas");
        auto* lista = new F_DECLARANTE_LISTA;
        lista->SetDeleteOnUnload(true);
        lista->Show();
        ASSERT_TRUE(TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
        cajas.Clear();
        ASSERT_FALSE(Mensaje("PAN", 41, QString::fromLatin1(idioma)).isEmpty());
        cajas.Expect(Mensaje("PAN", 41, QString::fromLatin1(idioma)), vb::vbOK);
        mdi->Window()->close();
        QApplication::processEvents();
        cajas.VerifyAllShown();
        EXPECT_TRUE(mdi->Window()->isVisible());
        EXPECT_TRUE(lista->IsVisible());
        EXPECT_TRUE(TieneElTeclado(*lista)) << "after the refusal: " << testing_support::KeyboardRuleBroken();
        lista->Unload();
        QApplication::processEvents();
    }
}

// The documents' factory as far as the declarants list looks at it: installed, so that its "Otras
// opciones" items are enabled; no document is made here.
class SinDocumentos : public DEKOR_2012_Inicio::IDocumentosAdjuntos {
public:
    std::unique_ptr<DEKOR_2012_Inicio::IDocumentoAdjunto> Crear(DEKOR_2012_Inicio::TipoDocumentoAdjunto) override
    {
        return nullptr;
    }
};

// "Otras opciones" pressed by its access key ("&Otras opciones", "Beste a&ukera batzuk") opens its menu
// under the button, wherever the mouse is, with the first item highlighted; Escape closes it and the
// list keeps the keyboard.
TEST_F(TecladoListas, OtherOptionsOpensItsMenuUnderTheButtonWithTheFirstItemHighlighted)
{
    const struct Restaurar {
        std::shared_ptr<DEKOR_2012_Inicio::IDocumentosAdjuntos> anterior;
        ~Restaurar() { DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(anterior); }
    } restaurar{DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(std::make_shared<SinDocumentos>())};
    const struct Caso {
        const char* idioma;
        Qt::Key tecla;
    } casos[] = {{"C", Qt::Key_O}, {"E", Qt::Key_U}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        const QString idioma = QString::fromLatin1(c.idioma);
        auto* lista = new F_DECLARANTE_LISTA;
        lista->strIdioma = idioma;
        lista->SetDeleteOnUnload(true);
        lista->Show();
        ASSERT_TRUE(TieneElTeclado(*lista)) << testing_support::KeyboardRuleBroken();
        QWidget* boton = lista->Ctl(QStringLiteral("cmd"), 7).Widget();
        QCursor::setPos(lista->Window()->mapToGlobal(QPoint(5, 5)));
        // The menu runs a loop of its own: it is looked at, and closed, from a timer.
        QPoint donde, debajo;
        QString resaltado, primero;
        // It is looked at one tick after it is first seen, once it has settled.
        QTimer mirador;
        bool visto = false;
        QObject::connect(&mirador, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !std::exchange(visto, true))
                return;
            mirador.stop();
            donde = menu->geometry().topLeft();
            debajo = boton->mapToGlobal(QPoint(0, boton->height()));
            resaltado = menu->activeAction() ? menu->activeAction()->text() : QString();
            primero = menu->actions().value(0) ? menu->actions().value(0)->text() : QString();
            testing_support::KeyClick(nullptr, Qt::Key_Escape);
        });
        mirador.start(20);
        ASSERT_TRUE(testing_support::WindowKeyClick(lista->Window(), c.tecla, Qt::AltModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !mirador.isActive(); }, testing_support::kXServerWait))
            << "no menu opened";
        mirador.stop();
        EXPECT_FALSE(primero.isEmpty());
        EXPECT_EQ(resaltado, primero);
        EXPECT_LE((donde - debajo).manhattanLength(), 4) << "menu at " << donde.x() << "," << donde.y()
                                                         << ", button's bottom at " << debajo.x() << "," << debajo.y();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, testing_support::kXServerWait));
        EXPECT_TRUE(TieneElTeclado(*lista)) << "after the menu: " << testing_support::KeyboardRuleBroken();
        lista->Unload();
        QApplication::processEvents();
    }
}

// The row a declarant's declarations were opened from stays chosen: Escape leaves its declarations list
// and the declarants list that opens again has that declarant selected and highlighted, not the first.
TEST_F(TecladoListas, EscapeFromADeclarantsDeclarationsKeepsItsRowInTheDeclarantsList)
{
    DeclaranteConDeclaraciones(QStringLiteral("11111111H"), QStringLiteral("ARRIETA SA"), {{2012, "1T"}});
    const auto abierta = [] {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* l = dynamic_cast<F_DECLARANTE_LISTA*>(f); l && l->IsVisible())
                return l;
        return static_cast<F_DECLARANTE_LISTA*>(nullptr);
    };
    // The NIF of the row chosen and of the row highlighted.
    const auto elegida = [](F_DECLARANTE_LISTA& l) {
        const vb::CollectionPtr& s = l.grdDeclarantes().colElementoSeleccionado();
        forms::ListItem* fila = l.grdDeclarantes().lsvLista().SelectedItem();
        return (s ? s->ItemText(QStringLiteral("C010_NIF")).trimmed() : QString()) + QLatin1Char('|') +
               (fila ? fila->Text().trimmed() : QString());
    };
    auto* lista = new F_DECLARANTE_LISTA;
    lista->SetDeleteOnUnload(true);
    lista->Show();
    ASSERT_TRUE(TieneElTeclado(*lista)) << Donde();
    // The second row, ZUBIA SL's, by the arrow key in the list.
    lista->grdDeclarantes().lsvLista().SetFocus();
    ASSERT_TRUE(testing_support::WindowKeyClick(lista->Window(), Qt::Key_Down));
    ASSERT_TRUE(QTest::qWaitFor([&] { return elegida(*lista).startsWith(kDeclarante); }, testing_support::kXServerWait))
        << elegida(*lista).toStdString();
    const QString antes = elegida(*lista);
    QPointer<F_DECLARANTE_LISTA> primera(lista);
    ASSERT_TRUE(testing_support::KeyClick(lista->cmd(3).Button(), Qt::Key_Space));
    F_DECLARACION_LISTA* declaraciones = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (forms::Form* f : forms::Form::Forms())
                if (auto* d = dynamic_cast<F_DECLARACION_LISTA*>(f); d && d->IsVisible())
                    declaraciones = d;
            return declaraciones && !primera;
        },
        testing_support::kXServerWait))
        << "the declarations list did not open in place of the declarants list";
    ASSERT_TRUE(TieneElTeclado(*declaraciones)) << Donde();
    QPointer<F_DECLARACION_LISTA> vigilada(declaraciones);
    ASSERT_TRUE(testing_support::FocusKeyClick(declaraciones->Window(), Qt::Key_Escape));
    F_DECLARANTE_LISTA* otra = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !vigilada && (otra = abierta()) != nullptr; }, testing_support::kXServerWait))
        << "Escape did not bring the declarants list back";
    ASSERT_TRUE(TieneElTeclado(*otra)) << Donde();
    // Once the list has settled, with the keys.
    EXPECT_EQ(testing_support::WaitForKeyboardRule(), "");
    EXPECT_EQ(elegida(*otra), antes);
    otra->Unload();
}

} // namespace
} // namespace listas_copia_tests

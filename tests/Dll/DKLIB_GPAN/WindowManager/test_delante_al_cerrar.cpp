// The window in front of the main window's area as children open and close, driven by keys on a real
// screen: a list opens an editor and waits for it, disabled; the editor opens a dialog or a list of
// its own with its controls disabled, and so on. After every close the window that opened the closed
// one is the topmost child of the area, the one drawn there, the area's active child, and takes the
// keys: what is typed reaches it and the Tab key stays in it. A newly opened child is in front and
// takes the keys at once, even when its opener opens it as another child closes.
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Activation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testing_support::TypeKey;

constexpr int kEspera = 20000;

// How the opener waits while its child is open.
enum class Espera { Ventana, Controles };

// A child: shown inside the main window's area or as a modal window of its own, and how its opener
// waits for it.
struct Nivel {
    bool mdi;
    Espera espera;
};

class Nodo;

// The windows of one walk: the chain of levels and the windows open.
struct Recorrido {
    std::vector<Nivel> niveles; // niveles[i]: the window of level i+1, opened from level i
    QList<QPointer<Nodo>> abiertos;
};

// A window of a level: a text box, "&Abrir" (opens the next level and waits for it), "&Nuevo" (counts),
// "&Rectificaciones" (closes it, and its opener opens another window of its level, as the
// declaration form opens the rectifications list when the operations list closes for it) and
// "&Salir" (closes it). Its activation runs the window loop, as the lists' and the declaration's do.
class Nodo : public forms::Form {
public:
    Nodo(Recorrido& r, int nivel) : Form(QStringLiteral("F_NIVEL%1").arg(nivel)), m_r(r), m_nivel(nivel)
    {
        SetCaption(QStringLiteral("Nivel %1").arg(nivel));
        SetClientSize(7000, 2400);
        txt = Add<forms::TextBox>(QStringLiteral("txt"));
        txt->Move(240, 240, 3000, 300);
        int x = 240;
        for (const char* texto : {"&Abrir", "&Nuevo", "&Rectificaciones", "&Salir"}) {
            auto* b = Add<forms::CommandButton>(QStringLiteral("cmd"), int(botones.size()));
            b->Move(x, 840, 1500, 375);
            b->SetCaption(QString::fromUtf8(texto));
            botones.push_back(b);
            x += 1620;
        }
        connect(botones[0], &forms::Control::Click, this, [this] { Abrir(); });
        connect(botones[1], &forms::Control::Click, this, [this] { ++nuevos; });
        connect(botones[2], &forms::Control::Click, this, [this] {
            pideOtra = true;
            Unload();
        });
        connect(botones[3], &forms::Control::Click, this, [this] { Unload(); });
        m_r.abiertos.append(this);
    }

    forms::TextBox* txt;
    std::vector<forms::CommandButton*> botones;
    int nuevos = 0;
    bool pideOtra = false;

protected:
    // As the program's lists and declaration do, its activation lets the window loop run.
    void Form_Activate() override { QApplication::processEvents(); }

private:
    void Abrir()
    {
        if (m_nivel >= int(m_r.niveles.size()))
            return;
        const Nivel n = m_r.niveles[m_nivel];
        bool otra = true;
        while (otra) {
            if (n.espera == Espera::Ventana)
                SetEnabled(false);
            else
                for (forms::Control* c : Controls())
                    c->Set(QStringLiteral("Enabled"), false);
            Nodo hijo(m_r, m_nivel + 1);
            hijo.SetMDIChild(n.mdi);
            if (n.mdi) {
                hijo.Load();
                hijo.Move(0, 0, 7000, 2400);
                hijo.Show();
                hijo.WaitUntilUnloaded();
            } else {
                hijo.Show(forms::vbModal);
            }
            // Another one, unless the walk has closed this window meanwhile.
            otra = hijo.pideOtra && IsLoaded();
            if (n.espera == Espera::Ventana)
                SetEnabled(true);
            else
                for (forms::Control* c : Controls())
                    c->Set(QStringLiteral("Enabled"), true);
        }
    }

    Recorrido& m_r;
    int m_nivel;
};

// The child of the main window that a form's window is, nullptr for a window of its own.
QMdiSubWindow* MarcoDe(forms::Form& f)
{
    return f.Window() ? qobject_cast<QMdiSubWindow*>(f.Window()->parentWidget()) : nullptr;
}

// What stands in the way of the form's window being in front and holding the keys; empty when it is:
// the active window (for a child, the main window with that child active), the focus in it, and for
// a child the topmost of the area's stacking order, the one drawn at its centre.
std::string LoQueFalta(forms::Form& f)
{
    QWidget* w = f.Window();
    if (!w || !w->isVisible())
        return "not shown";
    QWidget* activa = QApplication::activeWindow();
    if (activa != w->window())
        return "active window " + (activa ? activa->objectName().toStdString() : std::string("none"));
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !w->isAncestorOf(foco))
        return "focus on " + (foco ? (foco->objectName() + QLatin1Char(' ') + foco->metaObject()->className() +
                                      QLatin1String(" of ") + foco->window()->objectName())
                                         .toStdString()
                                   : std::string("nothing"));
    if (QMdiSubWindow* marco = MarcoDe(f)) {
        QMdiArea* area = marco->mdiArea();
        if (area->activeSubWindow() != marco)
            return "not the area's active child";
        const QList<QMdiSubWindow*> pila = area->subWindowList(QMdiArea::StackingOrder);
        if (pila.isEmpty() || pila.last() != marco) {
            std::string orden;
            for (QMdiSubWindow* s : pila)
                orden += ' ' + (s->widget() ? s->widget()->objectName().toStdString() : std::string("?")) +
                         (s->isEnabled() ? "" : "(disabled)");
            return "stacking order:" + orden;
        }
        const QPoint centro = marco->mapToGlobal(marco->rect().center());
        QWidget* dibujado = QApplication::widgetAt(centro);
        if (!dibujado || (dibujado != marco && !marco->isAncestorOf(dibujado)))
            return "drawn at its centre: " + (dibujado ? dibujado->window()->objectName().toStdString() +
                                                             " " + dibujado->metaObject()->className()
                                                       : std::string("nothing"));
    }
    return {};
}

// A step of the user: a key typed into the window in front, after which the window named is to be
// in front and hold the keys.
struct Paso {
    Qt::Key tecla;
    const char* delante;
    bool nuevo = false; // then Alt+N, which reaches the window at once
};

struct Caso {
    const char* nombre;
    std::vector<Nivel> niveles;
    std::vector<Paso> pasos;
};

class DelanteAlCerrar : public ::testing::TestWithParam<Caso> {};

TEST_P(DelanteAlCerrar, TheWindowThatShouldHaveTheKeysIsInFrontAfterEveryStep)
{
    const Caso& c = GetParam();
    forms::MDIForm mdi(QStringLiteral("MDI_PRUEBA"));
    mdi.Load();
    mdi.Move(600, 600, 13000, 9000);
    mdi.Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(mdi.Window()));

    Recorrido r;
    r.niveles = c.niveles;
    auto raiz = std::make_unique<Nodo>(r, 0);
    raiz->SetMDIChild(true);
    raiz->Load();
    raiz->Move(0, 0, 7000, 2400);
    raiz->Show();

    // The user, from a timer of the window loop: the handler of a key that opens a window waits for
    // it in a loop of its own, where the timer goes on. Step k waits until the window that step k-1
    // named is in front with the keys, checks that what is typed reaches it, then types its key.
    bool fallo = false, terminado = false, enTurno = false;
    size_t k = 0;
    std::string falta;
    QPointer<Nodo> tecleada; // the window the last step's key was typed into
    QElapsedTimer reloj;
    reloj.start();
    const auto cerrarTodo = [&] {
        // Whatever is open is closed, which ends the waits of its openers.
        for (qsizetype i = r.abiertos.size() - 1; i >= 0; --i)
            if (r.abiertos[i] && r.abiertos[i]->IsLoaded())
                r.abiertos[i]->Unload();
        terminado = true;
    };
    const auto turno = [&] {
        const Paso* anterior = k > 0 ? &c.pasos[k - 1] : nullptr;
        const char* nombre = anterior ? anterior->delante : "F_NIVEL0";
        // Another window than the one the key was typed into (the key's button is pressed at once and
        // released, clicked, a moment later).
        Nodo* nodo = nullptr;
        for (const QPointer<Nodo>& n : r.abiertos)
            if (n && n != tecleada && n->IsVisible() && n->Name() == QLatin1String(nombre))
                nodo = n;
        falta = nodo ? LoQueFalta(*nodo) : "not open";
        if (!falta.empty()) {
            if (reloj.elapsed() > kEspera) {
                ADD_FAILURE() << "after step " << k << " " << nombre << " is not in front with the keys: " << falta;
                fallo = true;
            }
            return;
        }
        // What is typed reaches it, Alt+N at once.
        nodo->txt->SetText(QString());
        nodo->txt->SetFocus();
        TypeKey(Qt::Key_X);
        EXPECT_EQ(nodo->txt->Text(), QStringLiteral("x")) << "after step " << k << " in " << nombre;
        if (anterior && anterior->nuevo) {
            const int antes = nodo->nuevos;
            TypeKey(Qt::Key_N, Qt::AltModifier);
            if (!QTest::qWaitFor([&] { return nodo->nuevos > antes; }, 2000))
                ADD_FAILURE() << "Alt+N did not reach " << nombre;
        }
        // The Tab key goes round its controls and never leaves it.
        for (int i = 0; i < 5 && !fallo; ++i) {
            if (!QApplication::focusWidget() || !TypeKey(Qt::Key_Tab)) {
                ADD_FAILURE() << "after step " << k << ", Tab " << i + 1 << ": no focused window; active "
                              << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                               : std::string("none"))
                              << ", modal "
                              << (QApplication::activeModalWidget()
                                      ? QApplication::activeModalWidget()->objectName().toStdString()
                                      : std::string("none"));
                fallo = true;
                break;
            }
            const std::string tras = LoQueFalta(*nodo);
            if (!tras.empty()) {
                ADD_FAILURE() << "after step " << k << ", Tab " << i + 1 << " in " << nombre << ": " << tras;
                fallo = true;
            }
        }
        if (fallo)
            return;
        nodo->txt->SetFocus();
        if (k == c.pasos.size()) {
            terminado = true;
            return;
        }
        const Paso& p = c.pasos[k++];
        tecleada = nodo;
        reloj.restart();
        TypeKey(p.tecla, Qt::AltModifier);
    };
    QTimer usuario;
    QObject::connect(&usuario, &QTimer::timeout, &mdi, [&] {
        if (enTurno || terminado)
            return;
        enTurno = true;
        turno();
        if (fallo || terminado)
            cerrarTodo();
        enTurno = false;
    });
    usuario.start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminado && !enTurno; }, 40 * kEspera)) << "the walk did not end";
    usuario.stop();
    EXPECT_FALSE(fallo);
    raiz.reset();
    mdi.Unload();
}

const Nivel kEditor{true, Espera::Ventana};     // an MDI child, its opener disabled (a list's editor)
const Nivel kListaHija{true, Espera::Controles}; // an MDI child, its opener's controls disabled
const Nivel kDialogo{false, Espera::Controles};  // a modal window, its opener's controls disabled

INSTANTIATE_TEST_SUITE_P(
    Cierres, DelanteAlCerrar,
    ::testing::Values(
        // The declarations list, a declaration, its period dialog.
        Caso{"DialogoSobreHijaDeUnaListaDeshabilitada",
             {kEditor, kDialogo},
             {{Qt::Key_A, "F_NIVEL1"}, {Qt::Key_A, "F_NIVEL2"}, {Qt::Key_S, "F_NIVEL1"}, {Qt::Key_A, "F_NIVEL2"},
              {Qt::Key_S, "F_NIVEL1"}, {Qt::Key_S, "F_NIVEL0"}}},
        // The declarations list, a declaration, its operations list, an operation, opened and closed
        // twice.
        Caso{"EditorSobreListaDeUnaHijaDeUnaListaDeshabilitada",
             {kEditor, kListaHija, kEditor},
             {{Qt::Key_A, "F_NIVEL1"}, {Qt::Key_A, "F_NIVEL2"}, {Qt::Key_A, "F_NIVEL3"}, {Qt::Key_S, "F_NIVEL2"},
              {Qt::Key_A, "F_NIVEL3"}, {Qt::Key_S, "F_NIVEL2"}, {Qt::Key_S, "F_NIVEL1"}, {Qt::Key_S, "F_NIVEL0"}}},
        // The operations list closes for the rectifications list, which the declaration opens.
        Caso{"OtraHijaAbiertaAlCerrarse",
             {kEditor, kListaHija, kEditor},
             {{Qt::Key_A, "F_NIVEL1"},
              {Qt::Key_A, "F_NIVEL2"},
              {Qt::Key_R, "F_NIVEL2", true},
              {Qt::Key_A, "F_NIVEL3"},
              {Qt::Key_S, "F_NIVEL2"},
              {Qt::Key_S, "F_NIVEL1"},
              {Qt::Key_S, "F_NIVEL0"}}},
        // A modal window over the editor of a list's editor.
        Caso{"DialogoSobreEditorDeUnEditor",
             {kEditor, kEditor, kDialogo},
             {{Qt::Key_A, "F_NIVEL1"}, {Qt::Key_A, "F_NIVEL2"}, {Qt::Key_A, "F_NIVEL3"}, {Qt::Key_S, "F_NIVEL2"},
              {Qt::Key_S, "F_NIVEL1"}, {Qt::Key_S, "F_NIVEL0"}}}),
    [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nombre); });

} // namespace

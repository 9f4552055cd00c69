// The resizable windows shown by a real window manager, whose frame is known only once a window is
// mapped: the window measures the same shown as designed, and a resize by a few pixels moves and
// stretches each control by exactly what the window grew (15 twips a pixel), keeping inside the
// window every control that was.
#include "Comun/Formularios/F_ARBOL_ERRORES.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "DKLIB_GPAN/F_LISTA.h"
#include "DKLIB_GPAN/F_LISTA_EXTENDIDA.h"
#include "Inicio/frmMsgInformativo.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "support/Activation.h"
#include "support/MessageRecorder.h"
#include "vb/RuntimeError.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

constexpr int kTwips = 15;

// A control's place and size in twips, as its properties give them.
struct Medida {
    QString nombre;
    QWidget* widget = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    int derecha = 0, abajo = 0; // the widget's right and bottom edges in the client area, in pixels
};

QList<Medida> Medidas(const forms::Form& f)
{
    QList<Medida> medidas;
    for (forms::Control* c : f.Controls()) {
        if (!c->Widget())
            continue;
        Medida m;
        m.nombre = c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
        m.widget = c->Widget();
        m.left = c->Get(QStringLiteral("Left")).toInt();
        m.top = c->Get(QStringLiteral("Top")).toInt();
        m.width = c->Get(QStringLiteral("Width")).toInt();
        m.height = c->Get(QStringLiteral("Height")).toInt();
        const QRect r(m.widget->mapTo(f.Client(), QPoint(0, 0)), m.widget->size());
        m.derecha = r.right();
        m.abajo = r.bottom();
        medidas << m;
    }
    return medidas;
}

// Waits until the window is shown with its frame and its place has settled: a resize asked before the
// window manager has taken the window is answered first with the size it had.
void Enmarcada(forms::Form& f)
{
    ASSERT_TRUE(testing_support::Framed(f.Window())) << "no frame from the window manager";
}

struct Ventana {
    const char* nombre;
    std::function<std::unique_ptr<forms::Form>()> crear;
    const char* principal; // the control that takes all the window's growth
};

void PrintTo(const Ventana& v, std::ostream* os)
{
    *os << v.nombre;
}

class Redimensionar : public ::testing::TestWithParam<Ventana> {};

TEST_P(Redimensionar, MeasuresTheSameShownAndAResizeMovesEachControlByTheGrowth)
{
    testing_support::MessageRecorder cajas;
    std::unique_ptr<forms::Form> f = GetParam().crear();
    f->Load();
    const int anchoDiseno = f->Width(), altoDiseno = f->Height();
    f->Show();
    ASSERT_NO_FATAL_FAILURE(Enmarcada(*f));
    // Shown and framed, the window measures what it was designed with.
    EXPECT_EQ(f->Width(), anchoDiseno);
    EXPECT_EQ(f->Height(), altoDiseno);

    // The user drags the window a few pixels larger, then one pixel smaller.
    for (const QSize cambio : {QSize(7, 5), QSize(-1, -1)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 pixels").arg(cambio.width()).arg(cambio.height()).toStdString());
        QMainWindow* w = f->Window();
        const QSize objetivo = w->size() + cambio;
        const int ancho = f->Width(), alto = f->Height();
        const QList<Medida> antes = Medidas(*f);
        const QRect clienteAntes = f->Client()->rect();
        w->resize(objetivo);
        ASSERT_TRUE(testing_support::WaitUntilSettled(w));
        ASSERT_EQ(w->size(), objetivo) << "the resize was not granted";
        const int dx = cambio.width() * kTwips, dy = cambio.height() * kTwips;
        EXPECT_EQ(f->Width() - ancho, dx);
        EXPECT_EQ(f->Height() - alto, dy);
        const QList<Medida> despues = Medidas(*f);
        const QRect cliente = f->Client()->rect();
        for (qsizetype i = 0; i < antes.size(); ++i) {
            const Medida &a = antes[i], &d = despues[i];
            SCOPED_TRACE(a.nombre.toStdString());
            // Each measure stays or follows the window's growth, all of it.
            EXPECT_TRUE(d.left - a.left == 0 || d.left - a.left == dx) << d.left - a.left;
            EXPECT_TRUE(d.top - a.top == 0 || d.top - a.top == dy) << d.top - a.top;
            EXPECT_TRUE(d.width - a.width == 0 || d.width - a.width == dx) << d.width - a.width;
            EXPECT_TRUE(d.height - a.height == 0 || d.height - a.height == dy) << d.height - a.height;
            if (a.nombre == QLatin1String(GetParam().principal)) {
                EXPECT_EQ(d.width - a.width, dx);
                EXPECT_EQ(d.height - a.height, dy);
            }
            // What was inside the window stays inside (a few controls are designed a little
            // beyond its edge, under the border).
            if (d.widget->isVisibleTo(f->Client())) {
                const QRect r(d.widget->mapTo(f->Client(), QPoint(0, 0)), d.widget->size());
                if (a.derecha <= clienteAntes.right()) {
                    EXPECT_LE(r.right(), cliente.right()) << "beyond the window's right edge";
                }
                if (a.abajo <= clienteAntes.bottom()) {
                    EXPECT_LE(r.bottom(), cliente.bottom()) << "below the window's bottom edge";
                }
            }
        }
    }
    f->Unload();
    EXPECT_EQ(cajas.Count(), 0);
}

std::unique_ptr<forms::Form> Arbol()
{
    return std::make_unique<Comun_Formularios::F_ARBOL_ERRORES>(vb::Componente::De(QStringLiteral("PRUEBA")));
}

std::unique_ptr<forms::Form> Visor()
{
    auto f = std::make_unique<Comun_Formularios::F_MOSTRAR>();
    f->AddMensaje(QString(300, QLatin1Char('x')));
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, Redimensionar,
    ::testing::Values(
        Ventana{"F_LISTA", [] { return std::make_unique<DKLIB_GPAN::F_LISTA>(); }, "grdLista"},
        Ventana{"F_LISTA_EXTENDIDA", [] { return std::make_unique<DKLIB_GPAN::F_LISTA_EXTENDIDA>(); }, "grdLista"},
        Ventana{"F_ARBOL_ERRORES", Arbol, "Arbol"}, Ventana{"F_MOSTRAR", Visor, "txtMensajes"},
        Ventana{"frmMsgInformativo", [] { return std::make_unique<DEKOR_2012_Inicio::frmMsgInformativo>(); }, "rtb"}),
    [](const ::testing::TestParamInfo<Ventana>& p) { return std::string(p.param.nombre); });

// The forms layer itself: a window's Width and Height read the same before it is shown and after
// the window manager framed it.
TEST(Formulario, WidthAndHeightMeanTheSameBeforeAndAfterShowing)
{
    forms::Form f(QStringLiteral("F_PRUEBA"));
    f.SetClientSize(4800, 3000);
    f.Load();
    const int ancho = f.Width(), alto = f.Height();
    EXPECT_EQ(ancho, 4800);
    EXPECT_EQ(alto, 3000);
    f.Show();
    ASSERT_NO_FATAL_FAILURE(Enmarcada(f));
    EXPECT_EQ(f.Width(), ancho);
    EXPECT_EQ(f.Height(), alto);
    EXPECT_EQ(f.ScaleWidth(), 4800);
    // A width set by code is the width read back, shown or not.
    f.SetWidth(6000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Window()->width() == 400; }, 10000));
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.ScaleWidth(), 6000);
    f.Unload();
}

} // namespace

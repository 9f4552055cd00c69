// The parameters dialog and its folder chooser as a window manager shows them: framed, captioned,
// at their design size, centred on the window that opened them, every text inside its control, and
// driven by keys (Enter accepts, Escape backs out, Tab walks the controls).
#include "Comun/VUV_FINI.h"
#include "DKLIB_VAZO/Formularios/F_APP_PARAM.h"
#include "DKLIB_VAZO/Formularios/F_ESC_CARPETA.h"
#include "DKLIB_VAZO/Formularios/clsGesParamApp.h"
#include "forms/Controls.h"
#include "forms/FileSystemLists.h"
#include "support/Activation.h"
#include "support/Files.h"
#include "support/FocusMark.h"
#include "support/KeyboardRule.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/OnScreen.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "Pantalla.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

using pantalla_prueba::Centro;
using pantalla_prueba::Enmarcada;
using pantalla_prueba::NoCaben;
using DKLIB_VAZO_Formularios::F_APP_PARAM;
using DKLIB_VAZO_Formularios::F_ESC_CARPETA;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

class ParametrosPantalla : public testing::Test {
protected:
    void SetUp() override
    {
        propietario.SetClientSize(12000, 8000);
        propietario.Load();
        propietario.Move(1500, 900, 12000, 8000);
        propietario.Show();
        ASSERT_TRUE(Enmarcada(propietario.Window()));
        ASSERT_TRUE(testing_support::ActivateAsAClick(propietario.Window()));
    }
    void TearDown() override { propietario.Unload(); }
    QString Ini() const { return dir.file(QStringLiteral("DEKOR_2012.INI")); }
    // Gestionar in the user's language; `paso` runs on the dialog once it is framed and active.
    void Gestionar(const QString& idioma, const std::function<void(F_APP_PARAM&)>& paso)
    {
        ASSERT_TRUE(testing_support::ActivateAsAClick(propietario.Window()));
        bool visto = false;
        // Tied to this call: a dialog that is never shown leaves no timer behind it.
        const QObject alcance;
        QTimer::singleShot(0, &alcance, [&] {
            F_APP_PARAM* f = nullptr;
            (void)QTest::qWaitFor([&] {
                for (forms::Form* x : forms::Form::Forms())
                    if (auto* p = dynamic_cast<F_APP_PARAM*>(x); p && p->IsVisible())
                        f = p;
                return f != nullptr;
            }, testing_support::kXServerWait);
            if (!f || !Enmarcada(f->Window()) || !testing_support::WaitUntilActive(f->Window()))
                return;
            visto = true;
            paso(*f);
        });
        bool ktr = true;
        DKLIB_VAZO_Formularios::clsGesParamApp().Gestionar(idioma, Ini(), dir.file("ZEZUVI12.MDB"),
                                                           dir.file("ROVUZU12.MDB"), dir.file("DEKOR_2012"), 1, 0, 0,
                                                           ktr);
        EXPECT_TRUE(visto) << "the dialog was not framed";
    }

    forms::Form propietario{QStringLiteral("F_PRINCIPAL")};
    ScratchDir dir;
};

TEST_F(ParametrosPantalla, FramedCaptionedCentredAndEveryTextFits)
{
    const QByteArray contenido = "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=7\r\n";
    WriteBytes(Ini(), contenido);
    MessageRecorder cajas;
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        Gestionar(idioma, [&](F_APP_PARAM& f) {
            QWidget* w = f.Window();
            EXPECT_EQ(w->windowTitle(), f.Caption());
            EXPECT_EQ(w->windowHandle()->transientParent(), propietario.Window()->windowHandle());
            EXPECT_EQ(f.ScaleWidth(), 7830);
            EXPECT_EQ(f.ScaleHeight(), 5475);
            const QRect marco = testing_support::FrameOf(w), sobre = testing_support::FrameOf(propietario.Window());
            const QPoint d = Centro(marco) - Centro(sobre);
            // The window manager may settle a transient window by up to its title bar.
            const int titulo = propietario.Window()->geometry().top() - sobre.top();
            const std::string donde = ("dialog " + testing_support::DescribeRect(marco) + " over " +
                                       testing_support::DescribeRect(sobre)).toStdString();
            EXPECT_LE(std::abs(d.x()), 4) << donde;
            EXPECT_LE(std::abs(d.y()), titulo + 2) << donde;
            // The first control of the tab order has the focus; Tab walks on to the interval box.
            EXPECT_EQ(QApplication::focusWidget(), f.optComprobar(1).Widget())
                << QApplication::focusWidget()->metaObject()->className();
            testing_support::FocusKeyClick(w, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), f.txtIntervalo().Widget());
            // Ctrl+PageDown walks the options, each panel's first control taking the focus; every
            // text fits its control on each panel.
            forms::WidgetControl* primeros[] = {&f.optComprobar(1), &f.optTipoInstalacion(0), &f.chkKTR(),
                                                &f.cmdArchivoConfiguracion()};
            for (int i = 1; i <= 4; ++i) {
                testing_support::FocusKeyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
                EXPECT_EQ(f.OpcionSeleccionada(), i % 4);
                EXPECT_EQ(QApplication::focusWidget(), primeros[i % 4]->Widget()) << "option " << i % 4;
                EXPECT_EQ(NoCaben(f).join(QStringLiteral("; ")).toStdString(), "") << "option " << i % 4;
            }
            testing_support::FocusKeyClick(w, Qt::Key_PageUp, Qt::ControlModifier);
            EXPECT_EQ(f.OpcionSeleccionada(), 3);
            // Ctrl+Tab and Ctrl+Shift+Tab walk them too, as in a tab widget, typed as the keyboard
            // sends them.
            const struct {
                Qt::Key tecla;
                Qt::KeyboardModifiers modificadores;
                int opcion;
            } pasos[] = {{Qt::Key_Tab, Qt::ControlModifier, 0},
                         {Qt::Key_Tab, Qt::ControlModifier, 1},
                         {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                         {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3}};
            for (const auto& p : pasos) {
                ASSERT_TRUE(testing_support::WindowKeyClick(w, p.tecla, p.modificadores));
                EXPECT_EQ(f.OpcionSeleccionada(), p.opcion) << QKeySequence(p.tecla | p.modificadores).toString().toStdString();
                EXPECT_EQ(QApplication::focusWidget(), primeros[p.opcion]->Widget()) << "option " << p.opcion;
            }
            testing_support::FocusKeyClick(w, Qt::Key_Escape);
        });
    }
    EXPECT_EQ(ReadBytes(Ini()), contenido);
    EXPECT_EQ(cajas.Count(), 0);
}

// The option list by keys, in Spanish and in Basque: Shift+Tab from the first panel reaches it, where
// it shows the focus, the arrows choose the option before or after it and Tab goes on to its panel;
// each option's access letter chooses it and goes to its panel; in a panel the arrows choose among its
// option buttons.
TEST_F(ParametrosPantalla, TheOptionListIsReachedByTabAndEachOptionByItsLetter)
{
    const QByteArray contenido = "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=7\r\n";
    WriteBytes(Ini(), contenido);
    MessageRecorder cajas;
    const struct Caso {
        const char* idioma;
        Qt::Key letras[4];
    } casos[] = {{"C", {Qt::Key_U, Qt::Key_T, Qt::Key_S, Qt::Key_R}}, {"E", {Qt::Key_E, Qt::Key_I, Qt::Key_S, Qt::Key_K}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        Gestionar(QString::fromLatin1(c.idioma), [&](F_APP_PARAM& f) {
            QWidget* w = f.Window();
            QWidget* lista = f.ListaOpciones().Widget();
            const auto foco = [] { return QApplication::focusWidget(); };
            const auto enPanel = [&](int i) { return foco() && f.fraOpciones(i).Widget()->isAncestorOf(foco()); };
            ASSERT_EQ(foco(), f.optComprobar(1).Widget());
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Backtab, Qt::ShiftModifier));
            EXPECT_EQ(foco(), lista) << "Shift+Tab did not reach the option list";
            EXPECT_EQ(testing_support::KeyboardRuleBroken(), "") << "in the option list";
            // The list is seen to have the focus: it looks otherwise once the focus went on.
            const QImage conFoco = testing_support::Picture(lista);
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Tab));
            EXPECT_TRUE(enPanel(0));
            EXPECT_GE(testing_support::FocusMarkPixels(conFoco, testing_support::Picture(lista)), 20)
                << "the option list showed no focus";
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Backtab, Qt::ShiftModifier));
            ASSERT_EQ(foco(), lista);
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Down));
            EXPECT_EQ(f.OpcionSeleccionada(), 1);
            EXPECT_EQ(foco(), lista);
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Up));
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Up));
            EXPECT_EQ(f.OpcionSeleccionada(), 3) << "Up from the first option goes round to the last";
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Tab));
            EXPECT_TRUE(enPanel(3)) << "Tab from the list did not go to its panel";
            for (const int i : {2, 1, 3, 0}) {
                ASSERT_TRUE(testing_support::WindowKeyClick(w, c.letras[i], Qt::AltModifier));
                EXPECT_TRUE(QTest::qWaitFor([&] { return f.OpcionSeleccionada() == i && enPanel(i); },
                                            testing_support::kXServerWait))
                    << "the letter of option " << i << " chose option " << f.OpcionSeleccionada();
            }
            // The update panel's option set is the one with the focus; Up chooses the one above it.
            EXPECT_EQ(foco(), f.optComprobar(1).Widget());
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Up));
            EXPECT_EQ(foco(), f.optComprobar(0).Widget());
            EXPECT_TRUE(f.optComprobar(0).Value()) << "Up moved the focus without the choice";
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Escape));
        });
    }
    EXPECT_EQ(ReadBytes(Ini()), contenido);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ParametrosPantalla, EnterAcceptsFromAnOptionButton)
{
    WriteBytes(Ini(), "");
    MessageRecorder cajas;
    cajas.Expect(QStringLiteral("debe reiniciar la aplicación"));
    Gestionar(QStringLiteral("C"), [&](F_APP_PARAM& f) {
        f.optComprobar(0).SetFocus();
        testing_support::KeyClick(f.optComprobar(0).Widget(), Qt::Key_Space);
        testing_support::FocusKeyClick(f.Window(), Qt::Key_Return);
    });
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "Actualizacion", "Automatica", "?"), QStringLiteral("S"));
}

TEST_F(ParametrosPantalla, TheFolderChooserIsFramedAndDrivenByKeys)
{
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("red/sub"))));
    F_ESC_CARPETA c;
    c.strIdioma = QStringLiteral("E");
    c.strCarpeta = dir.file(QStringLiteral("red"));
    bool visto = false;
    QTimer::singleShot(0, &c, [&] {
        QWidget* w = c.Window();
        if (!Enmarcada(w) || !testing_support::WaitUntilActive(w))
            return;
        visto = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Karpeta aukeratu"));
        EXPECT_EQ(NoCaben(c).join(QStringLiteral("; ")).toStdString(), "");
        const QRect marco = testing_support::FrameOf(w), sobre = testing_support::FrameOf(propietario.Window());
        const QPoint d = Centro(marco) - Centro(sobre);
        EXPECT_LE(std::abs(d.x()), 4) << "dialog " << testing_support::DescribeRect(marco).toStdString() << " over "
                                      << testing_support::DescribeRect(sobre).toStdString();
        // The folder list has the focus: Down selects the sub-folder, Enter opens it, Enter again on
        // the button accepts.
        EXPECT_EQ(QApplication::focusWidget(), c.Folder().Widget());
        testing_support::KeyClick(c.Folder().Widget(), Qt::Key_Down);
        testing_support::KeyClick(c.Folder().Widget(), Qt::Key_Return);
        EXPECT_EQ(c.Folder().Path(), dir.file(QStringLiteral("red/sub")));
        testing_support::KeyClick(c.Folder().Widget(), Qt::Key_Tab);
        testing_support::KeyClick(c.Drive().Widget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c.cmd(0).Widget());
        testing_support::FocusKeyClick(w, Qt::Key_Return);
    });
    c.Show(forms::vbModal, &propietario);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(c.booAceptar);
    EXPECT_EQ(c.strCarpeta, dir.file(QStringLiteral("red/sub")));
}

} // namespace

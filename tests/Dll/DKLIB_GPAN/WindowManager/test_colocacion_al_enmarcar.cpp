// A dialog centred on the screen stays centred while the window manager frames it: as it reparents
// the window into its frame, the window system reports it for a moment at its place inside the new
// frame, near the screen's corner, and that place is not taken for the one the window shows at (the
// information screen of the first start opened at the corner). Shown many times, right after the
// cover screen closes as at start-up, or on its own.
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Activation.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testing_support::DescribeRect;

QPoint Centro(const QRect& r)
{
    return r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
}

// A dialog of the information screen's size, centred on the screen as its code and its
// StartUpPosition ask.
class Dialogo : public forms::Form {
public:
    explicit Dialogo(const QString& nombre) : Form(nombre)
    {
        SetClientSize(6495, 3900);
        SetStartUpPosition(forms::vbStartUpScreen);
        auto* aceptar = Add<forms::CommandButton>(QStringLiteral("cmd"));
        aceptar->Move(4920, 3300, 1455, 405);
        aceptar->SetCaption(QStringLiteral("&Aceptar"));
        connect(aceptar, &forms::Control::Click, this, [this] { Unload(); });
    }

protected:
    void Form_Load() override
    {
        Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2);
    }
};

class ColocacionAlEnmarcar : public ::testing::TestWithParam<bool> {};

TEST_P(ColocacionAlEnmarcar, TheDialogStaysCentredOnTheScreen)
{
    const bool trasPortada = GetParam();
    forms::Form principal(QStringLiteral("F_PRINCIPAL"));
    principal.SetClientSize(14400, 9600);
    principal.Load();
    principal.Move(2400, 3000, 14400, 9600);
    principal.Show();
    ASSERT_TRUE(testing_support::Framed(principal.Window()));
    ASSERT_TRUE(testing_support::ActivateAsAClick(principal.Window()));

    for (int vez = 0; vez < 8; ++vez) {
        SCOPED_TRACE(vez);
        QRect marco, area;
        bool visto = false;
        Dialogo dialogo(QStringLiteral("F_INFORMACION"));
        if (trasPortada) {
            // The cover screen closes and the dialog opens at once, as the main window's first
            // activation shows them.
            Dialogo portada(QStringLiteral("F_PORTADA"));
            QTimer::singleShot(0, &portada, [&] {
                (void)testing_support::WaitUntilExposed(portada.Window());
                portada.Unload();
            });
            portada.Show(forms::vbModal, &principal);
        }
        QTimer::singleShot(0, &dialogo, [&] {
            visto = testing_support::FrameOnScreen(dialogo.Window(), marco, area);
            dialogo.Unload();
        });
        dialogo.Show(forms::vbModal);
        ASSERT_TRUE(visto) << "the dialog was never framed";
        // Centred within the frame's width: the frame's own margins decide the last pixels.
        const QPoint desvio = Centro(marco) - Centro(area);
        EXPECT_LE(std::abs(desvio.x()), 4) << DescribeRect(marco).toStdString() << " on "
                                           << DescribeRect(area).toStdString();
        EXPECT_LE(std::abs(desvio.y()), 24) << DescribeRect(marco).toStdString() << " on "
                                            << DescribeRect(area).toStdString();
    }
    principal.Unload();
}

INSTANTIATE_TEST_SUITE_P(Dialogos, ColocacionAlEnmarcar, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "AfterTheCoverScreen" : "OnItsOwn");
                         });

} // namespace

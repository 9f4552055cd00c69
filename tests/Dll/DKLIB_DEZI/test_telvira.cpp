// The offer of the online filing channel: when it is made, its texts, the page it opens through a
// stand-in for the desktop's opener, and the answer remembered in the configuration file.
#include "DKLIB_DEZI/Formularios/F_TELVIRA.h"
#include "forms/Controls.h"
#include "support/Activation.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/OnScreen.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using DKLIB_DEZI_Formularios::F_TELVIRA;

namespace {

// Tests share one INI file path and a shell script named xdg-open that stands in for the desktop's
// opener. A test prepares the INI with Escribir, drives the window through Ofrecer, and then reads
// the result from two places: Mostrar() for the remembered answer and Abiertos() for the addresses
// the script wrote down.
class Telvira : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = dir.file(QStringLiteral("DEKOR_2012.INI"));
        const QString abridor = dir.file(QStringLiteral("xdg-open"));
        QFile f(abridor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends its first argument as one line, so two openings in the same test
        // leave two lines in order. The quotes keep an address or a folder with blanks in one
        // piece.
        f.write(
            QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(dir.file(QStringLiteral("abiertos.txt"))).toUtf8());
        f.close();
        // Without the execute permission the PATH search would skip this file and go on to the
        // desktop's real opener.
        QFile::setPermissions(abridor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The environment belongs to the whole process, so the old value is kept for TearDown;
        // otherwise later tests would still find this script.
        pathPrevio = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + pathPrevio);
    }
    void TearDown() override { qputenv("PATH", pathPrevio); }

    // The script runs in a process of its own and may write after the offer has returned, so the
    // file is read again every 50 ms, up to 60 times (3 seconds). On a timeout the lines found so
    // far are returned, and the caller's comparison fails on them.
    QStringList Abiertos(int n) const
    {
        QStringList lineas;
        for (int i = 0; i < 60; ++i) {
            QFile f(dir.file(QStringLiteral("abiertos.txt")));
            if (f.open(QIODevice::ReadOnly))
                lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lineas.size() >= n)
                break;
            QThread::msleep(50);
        }
        return lineas;
    }
    void Escribir(const char* clave, const char* valor)
    {
        ASSERT_TRUE(win::WriteProfileString(ini, QStringLiteral("Telvira"), clave, valor));
    }
    // The default text tells a missing key from a key written with an empty value.
    QString Mostrar() const { return win::ReadProfileString(ini, QStringLiteral("Telvira"), "Mostrar", "<sin valor>"); }
    // Makes the offer and runs `accion` once the window is up.
    bool Ofrecer(F_TELVIRA& f, const QString& idioma, const std::function<void()>& accion)
    {
        bool visto = false;
        // Queued before the call, because booConectarTelvira returns only after the window has
        // closed; the timer fires inside the window's own event loop. The captured references stay
        // valid for the same reason.
        QTimer::singleShot(0, &f, [&] {
            visto = true;
            accion();
        });
        const bool r = f.booConectarTelvira(idioma, QString(), QString(), QString(), ini);
        // Had no window come up, the expectations inside `accion` would not have run and the test
        // could pass without checking anything.
        EXPECT_TRUE(visto);
        return r;
    }

    testing_support::MessageRecorder rec;
    testing_support::ScratchDir dir;
    QString ini;
    QByteArray pathPrevio;
};

} // namespace

TEST_F(Telvira, IsBuiltFromItsTable)
{
    F_TELVIRA f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_TELVIRA::Controles));
    EXPECT_EQ(f.Caption(), "Telvira");
}

TEST_F(Telvira, NoOfferWhenTheFileSaysSo)
{
    // An empty value refuses the offer just as "N" does, unlike a missing key, with which the
    // window is shown. The form is not even loaded.
    for (const char* valor : {"N", ""}) {
        Escribir("Mostrar", valor);
        F_TELVIRA f;
        EXPECT_FALSE(f.booConectarTelvira("C", "", "", "", ini)) << valor;
        EXPECT_FALSE(f.IsLoaded()) << valor;
    }
}

TEST_F(Telvira, TickedAndNoStopsTheOffer)
{
    // Blanks around the value and small letters are accepted: " s " still makes the offer.
    Escribir("Mostrar", " s ");
    F_TELVIRA f;
    EXPECT_FALSE(Ofrecer(f, "C", [&] {
        EXPECT_TRUE(f.IsVisible());
        EXPECT_TRUE(f.TopMost());
        EXPECT_EQ(f.lblPregunta().Caption(),
                  "¿Desea Acceder a la página de Telvira para realizar la transmisión de la declaración?");
        EXPECT_EQ(f.cmd(0).Caption(), "&Sí");
        EXPECT_EQ(f.cmd(1).Caption(), "&No");
        EXPECT_TRUE(f.chk().Visible());
        // A click on the label ticks the box, as a click on the box itself would.
        emit f.lblCheck().Click();
        EXPECT_EQ(f.chk().Value(), 1);
        f.cmd(1).Button()->click();
    }));
    EXPECT_EQ(Mostrar(), "N");
    // A second window reading the same file now returns at once, so it is called directly and not
    // through Ofrecer, which expects a window.
    F_TELVIRA otra;
    EXPECT_FALSE(otra.booConectarTelvira("C", "", "", "", ini));
}

TEST_F(Telvira, YesOpensThePageOfTheLanguage)
{
    // Nothing has been written to the INI yet: a missing "Mostrar" makes the offer, and a missing
    // "WWWCas" leaves the built-in page. Yes with the box unticked stores "S".
    F_TELVIRA f;
    EXPECT_TRUE(Ofrecer(f, "C", [&] { f.cmd(0).Button()->click(); }));
    EXPECT_EQ(Mostrar(), "S");
    EXPECT_EQ(Abiertos(1), QStringList{F_TELVIRA::kPaginaCas});

    // "WWWEus" replaces the address for language "E", here given as " e ", and "MostrarCheck" set
    // to "n" hides both the box and its label.
    Escribir("WWWEus", "https://telvira.example/eu/sartu");
    Escribir("MostrarCheck", "n");
    F_TELVIRA vasca;
    EXPECT_TRUE(Ofrecer(vasca, " e ", [&] {
        EXPECT_EQ(vasca.cmd(0).Caption(), "&Bai");
        EXPECT_EQ(vasca.cmd(1).Caption(), "&Ez");
        EXPECT_FALSE(vasca.chk().Visible());
        EXPECT_FALSE(vasca.lblCheck().Visible());
        vasca.cmd(0).Button()->click();
    }));
    EXPECT_EQ(Abiertos(2), (QStringList{F_TELVIRA::kPaginaCas, "https://telvira.example/eu/sartu"}));
}

TEST_F(Telvira, AFileAddressOpensNothing)
{
    Escribir("WWWCas", "file:///etc/passwd");
    rec.Expect("No se puede abrir", vb::vbOK, QStringLiteral("Abrir con programa asociado"));
    F_TELVIRA f;
    // The result is still true: it reports that Yes was chosen, not that a page was opened.
    EXPECT_TRUE(Ofrecer(f, "C", [&] { f.cmd(0).Button()->click(); }));
    // There is no line to wait for, so a fixed pause gives a script started by mistake time to
    // write its file.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(dir.file("abiertos.txt")));
}

TEST_F(Telvira, ClosingOtherwiseWritesNothing)
{
    F_TELVIRA f;
    EXPECT_FALSE(Ofrecer(f, "C", [&] {
        // The box is ticked but neither button is pressed, so the tick alone must not reach the
        // file.
        f.chk().SetValue(1);
        f.Unload();
    }));
    EXPECT_EQ(Mostrar(), "<sin valor>");
}

TEST_F(Telvira, TheCallersTextsReplaceTheWindowsOwn)
{
    F_TELVIRA f;
    bool visto = false;
    // Written out here because Ofrecer passes empty texts. The empty second text leaves the
    // label's own caption in place, while the first and third replace theirs.
    QTimer::singleShot(0, &f, [&] {
        visto = true;
        EXPECT_EQ(f.lblPregunta().Caption(), "¿Abrir?");
        EXPECT_EQ(f.lblCheck().Caption(), "No volver a preguntar.");
        EXPECT_EQ(f.lblAviso().Caption(), "Aviso");
        f.cmd(1).Button()->click();
    });
    EXPECT_FALSE(f.booConectarTelvira("E", "¿Abrir?", "", "Aviso", ini));
    EXPECT_TRUE(visto);
}

// The offer, shown without an owner and above every other window, opens whole inside the screen's free
// area (on the X server of the window tests, 1280 by 1024, with its frame).
TEST_F(Telvira, OpensWhollyInsideTheScreen)
{
    F_TELVIRA f;
    QRect marco, area;
    Ofrecer(f, "C", [&] {
        // Measured while the window is up; after Unload there is no frame left to measure.
        testing_support::FrameOnScreen(f.Window(), marco, area);
        f.Unload();
    });
    ASSERT_TRUE(marco.isValid());
    EXPECT_TRUE(area.contains(marco)) << qPrintable(testing_support::DescribeRect(marco));
}

// Asked from a window (the selection screen), the offer opens centred on it, in front of it, with the
// picture of a question.
TEST_F(Telvira, OpensCentredOnTheWindowThatAsksWithTheQuestionsPicture)
{
    forms::Form seleccion(QStringLiteral("F_SELECCION_PRUEBA"));
    seleccion.Load();
    seleccion.Move(1500, 1200, 9000, 6000);
    seleccion.Show();
    // The call has no argument for an owner, so the asking window is made the active one
    // beforehand.
    ASSERT_TRUE(testing_support::ActivateAsAClick(seleccion.Window()));
    F_TELVIRA f;
    EXPECT_FALSE(f.CtlAs<forms::Image>(QStringLiteral("Img")).Picture().isNull());
    QRect marco, sobre;
    QWindow* padre = nullptr;
    Ofrecer(f, "C", [&] {
        // If the window has no frame yet, `marco` stays a null rectangle and the ASSERT after the
        // call stops the test before it compares positions.
        if (testing_support::Framed(f.Window())) {
            marco = testing_support::FrameOf(f.Window());
            sobre = testing_support::FrameOf(seleccion.Window());
            padre = f.Window()->windowHandle()->transientParent();
        }
        f.cmd(1).Button()->click();
    });
    ASSERT_TRUE(marco.isValid());
    const QPoint d = (marco.center() - sobre.center());
    // Height of the title bar: with the frame's top at 100 and the inner area's top at 128 it is
    // 28, and the vertical centres may then differ by up to 30 pixels.
    const int titulo = seleccion.Window()->geometry().top() - seleccion.Window()->frameGeometry().top();
    const std::string donde =
        ("offer " + testing_support::DescribeRect(marco) + " over " + testing_support::DescribeRect(sobre)).toStdString();
    EXPECT_LE(std::abs(d.x()), 4) << donde;
    EXPECT_LE(std::abs(d.y()), titulo + 2) << donde;
    EXPECT_EQ(padre, seleccion.Window()->windowHandle());
    seleccion.Unload();
}

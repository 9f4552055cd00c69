// The free-text editor: its design, its captions from the message table by language, and what it
// hands back on accept, cancel and close.
#include "DKDOC/Formularios/F_ALEG_DOCU.h"
#include "DKDOC/VARGLOBAL.h"
#include "forms/Controls.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using DKDOC_Formularios::F_ALEG_DOCU;

namespace {

// Runs `accion` once the editor is on the screen, while its modal show waits.
void CuandoVisibleEditor(F_ALEG_DOCU& f, std::function<void()> accion)
{
    // The timer fires inside the event loop of the modal show and sets itself again every 10 ms
    // until the window is visible. `accion` is copied because this function has returned by then;
    // `f` is only referenced and must still exist.
    QTimer::singleShot(10, [&f, accion] {
        if (f.IsVisible())
            accion();
        else
            CuandoVisibleEditor(f, accion);
    });
}

void PulsarBoton(forms::CommandButton& boton)
{
    // A disabled button ignores the key, so the check makes that show here rather than as a
    // puzzling result later.
    ASSERT_TRUE(boton.Enabled());
    testing_support::KeyClick(boton.Button(), Qt::Key_Space);
    QApplication::processEvents();
}

// Replaces the global message manager with one reading the built message table, without starting
// the rest of the library.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& g = DKDOC::VARGLOBAL::Instance();
        // Saved before anything that can fail: GoogleTest runs TearDown even after a fatal failure
        // in SetUp, and it puts this value back.
        anterior = g.objGestorMensajes;
        g.objGestorMensajes =
            std::make_shared<DKLIB_GMEN::clsGestorMensajes>(DKLIB_GMEN::clsGestorMensajes::ComponenteDKDOC());
        ASSERT_TRUE(g.objGestorMensajes->booInicializar(testing_support::ProgramDir() + QStringLiteral("/_DA/DED12.MDB"),
                                                        QStringLiteral("CON"), QStringLiteral("CON"), 2012));
    }
    void TearDown() override { DKDOC::VARGLOBAL::Instance().objGestorMensajes = anterior; }
    static QString Mensaje(int codigo, const QString& idioma)
    {
        return DKDOC::VARGLOBAL::Instance().objGestorMensajes->strMensaje(QStringLiteral("PAN"), codigo, idioma);
    }
    // Shows the editor modally; `accion` runs on it once it is visible and must close it.
    void Mostrar(F_ALEG_DOCU& f, std::function<void()> accion)
    {
        // Must be armed before Show, which does not return until the editor closes; the other way
        // round the action would not run while it is open.
        CuandoVisibleEditor(f, std::move(accion));
        f.Show(forms::vbModal);
    }
    std::shared_ptr<DKLIB_GMEN::clsGestorMensajes> anterior;
    testing_support::MessageRecorder cajas;
};

TEST_F(Editor, MatchesItsTableAndLimitsTheText)
{
    F_ALEG_DOCU f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_ALEG_DOCU::Controles));
    EXPECT_EQ(f.txtMemo().MaxLength(), 65000);
}

TEST_F(Editor, CaptionsComeFromThePanGroupInTheLanguageGiven)
{
    // `titulo` is the message number expected as the window's caption: 11 for an allegation and 12
    // for documentation, in either language. The buttons use 13 and 14 in all four cases.
    struct Caso {
        bool alegacion;
        const char* idioma;
        int titulo;
    } casos[] = {{true, "C", 11}, {false, "C", 12}, {true, "E", 11}, {false, "E", 12}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.alegacion).arg(QLatin1String(c.idioma)).toStdString());
        const QString idioma = QString::fromLatin1(c.idioma);
        F_ALEG_DOCU f;
        f.booAlegacion = c.alegacion;
        f.booDocumentacion = !c.alegacion;
        f.strIdioma = idioma;
        f.strTexto = QStringLiteral("texto guardado");
        // Loading is enough to fill the captions and the text, so nothing is shown and no modal
        // loop is needed.
        f.Load();
        // Expected and actual texts come from the same table, so without this check a missing
        // message would compare equal as two empty strings.
        EXPECT_FALSE(Mensaje(c.titulo, idioma).isEmpty());
        EXPECT_EQ(f.Caption(), Mensaje(c.titulo, idioma));
        EXPECT_EQ(f.cmd(0).Caption(), Mensaje(13, idioma));
        EXPECT_EQ(f.cmd(1).Caption(), Mensaje(14, idioma));
        EXPECT_EQ(f.txtMemo().Text(), QStringLiteral("texto guardado"));
        f.Unload();
    }
    // The two languages differ.
    EXPECT_NE(Mensaje(11, QStringLiteral("C")), Mensaje(11, QStringLiteral("E")));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Editor, AcceptHandsBackTheTypedTextWithApostrophesAsDoubleQuotes)
{
    struct Caso {
        const char* escrito;
        const char* devuelto;
    } casos[] = {{"a'b", "a\"b"}, {"l'a'c", "l\"a\"c"}, {"sin comillas", "sin comillas"}, {"", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        F_ALEG_DOCU f;
        f.booAlegacion = true;
        f.strIdioma = QStringLiteral("C");
        f.strTexto = QStringLiteral("anterior");
        Mostrar(f, [&] {
            auto* edit = f.txtMemo().Edit();
            edit->setFocus();
            // Selecting and deleting first clears the text loaded from strTexto, so the result is
            // only what was typed.
            edit->selectAll();
            testing_support::KeyClick(edit, Qt::Key_Delete);
            testing_support::KeyClicks(edit, QString::fromUtf8(c.escrito));
            PulsarBoton(f.cmd(0));
        });
        // Show has returned and the window is unloaded, but `f` itself is still alive, which is
        // how a caller reads booAceptar and strTexto.
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(f.booAceptar);
        EXPECT_EQ(f.strTexto, QString::fromUtf8(c.devuelto));
    }
}

TEST_F(Editor, CancelAndTheCloseBoxLeaveAceptarFalseAndTheTextAsItWas)
{
    for (bool cajaCierre : {false, true}) {
        SCOPED_TRACE(cajaCierre ? "close box" : "cancel");
        F_ALEG_DOCU f;
        f.strIdioma = QStringLiteral("E");
        f.strTexto = QStringLiteral("guardado");
        Mostrar(f, [&] {
            // Contains an apostrophe, so a cancel that wrongly handed back the edited text would
            // show, converted or not.
            testing_support::KeyClicks(f.txtMemo().Edit(), QStringLiteral("x'y"));
            // Closing the window does not go through the Cancel button, so both ways out are tried
            // separately.
            if (cajaCierre)
                f.Window()->close();
            else
                PulsarBoton(f.cmd(1));
        });
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_FALSE(f.booAceptar);
        EXPECT_EQ(f.strTexto, QStringLiteral("guardado"));
    }
}

TEST_F(Editor, TheBoxRefusesThe65001stCharacter)
{
    F_ALEG_DOCU f;
    f.strIdioma = QStringLiteral("C");
    // One short of the limit: "y" brings the text to 65000 characters and "z" would be the
    // 65001st.
    f.strTexto = QString(64999, u'x');
    Mostrar(f, [&] {
        auto* edit = f.txtMemo().Edit();
        edit->setFocus();
        // Typing must happen after the existing text, or the ending checked below would not be
        // "xy".
        edit->moveCursor(QTextCursor::End);
        testing_support::KeyClicks(edit, QStringLiteral("yz"));
        PulsarBoton(f.cmd(0));
    });
    ASSERT_TRUE(f.booAceptar);
    EXPECT_EQ(f.strTexto.size(), 65000);
    // The length alone would also fit a box that dropped an older character to make room; the
    // ending shows that "y" was kept and "z" refused.
    EXPECT_TRUE(f.strTexto.endsWith(QStringLiteral("xy")));
}

} // namespace

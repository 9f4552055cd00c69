// The informative notices window: the notice and title by kind and language, the "do not show
// again" box remembered in an INI file, and printing; and the notice files the build lays out.
#include "Comun/VUV_FINI.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/frmMsgInformativo.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "forms/RichTextBox.h"
#include "support/FormTable.h"
#include "support/PictureButtons.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::frmMsgInformativo;
using testing_support::ScratchDir;

namespace {

// Opens the notice window on a scratch INI file and checks which notice it shows, what the tick
// box leaves in the file and what reaches a recording printer. Aviso prepares a window the way a
// caller does, and Mostrar runs it modally with a queued step that acts on it and accepts it. The
// INI file links the windows of one test: what one writes decides whether the next is shown. The
// program path and the printer provider are shared by the process, so SetUp replaces them and
// TearDown undoes it.
constexpr int16_t kTrimestral = 1;
constexpr int16_t kAnual = 2;

class Avisos : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarGlobal::Instance().strRutaAplicacion = testing_support::ProgramDir();
        auto p = std::make_unique<forms::RecordingPrinterProvider>(QStringList{QStringLiteral("Impresora")});
        // Taken before the provider is moved away below; the shared pointer lets the tests read
        // what was printed later on.
        impresion = p->Log();
        impresorasPrevias = forms::SetPrinterProvider(std::move(p));
    }
    void TearDown() override
    {
        // Hands the earlier provider back, so printing in later tests does not go to this log.
        forms::SetPrinterProvider(std::move(impresorasPrevias));
        VarGlobal::Instance() = VarGlobal::Globals{};
    }

    // A window of the notice, set up as a caller sets it.
    std::unique_ptr<frmMsgInformativo> Aviso(int16_t tipo, bool casilla = true, const char* idioma = "C")
    {
        // The language must be set before Inicializar, which picks the notice and its title from
        // it; changed later, it reaches only the captions of the controls.
        auto f = std::make_unique<frmMsgInformativo>();
        f->strIdioma = QString::fromUtf8(idioma);
        f->strFichINI = ini;
        f->Inicializar(casilla, tipo);
        return f;
    }

    // Runs Mostrar; while the window is shown, `mientras` acts on it and then it is accepted. True
    // when it was shown.
    static bool Mostrar(frmMsgInformativo& f, const std::function<void(frmMsgInformativo&)>& mientras = {})
    {
        bool mostrado = false;
        // The timer fires inside the modal loop that Mostrar starts. When the notice is suppressed
        // there is no such loop: the timer runs in processEvents below, finds the window not modal
        // and leaves the result false. It must run before this function returns, as it refers to
        // local variables.
        QTimer::singleShot(0, &f, [&] {
            if (!f.IsModal())
                return;
            mostrado = true;
            if (mientras)
                mientras(f);
            // Accepting ends the modal loop; without the click f.Mostrar() would go on waiting.
            f.CtlAs<forms::CommandButton>(QStringLiteral("cmd")).PerformClick();
        });
        f.Mostrar();
        QCoreApplication::processEvents(); // the check runs even when nothing was shown
        return mostrado;
    }
    static void Marcar(frmMsgInformativo& f) { f.CtlAs<forms::CheckBox>(QStringLiteral("chk")).SetValue(1); }

    // Counts the lines that contain the text, so an entry written twice would show as 2. A file
    // that can't be opened counts as 0.
    int VecesEnIni(const QString& linea) const
    {
        QFile f(ini);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(QString::fromUtf8(f.readAll()).split(QStringLiteral("\n")).filter(linea).size());
    }

    ScratchDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // declaration.
    QString ini = dir.file(QStringLiteral("AVISOS.INI"));
    std::shared_ptr<forms::PrintLog> impresion;
    std::unique_ptr<forms::PrinterProvider> impresorasPrevias;
};

TEST_F(Avisos, IsBuiltFromItsTable)
{
    frmMsgInformativo f;
    EXPECT_TRUE(testing_support::MatchesTable(f, frmMsgInformativo::Controles));
    EXPECT_TRUE(testing_support::NoBlankButtons(f.Window())); // the print button's picture
}

TEST_F(Avisos, TheNoticeFilesAreLaidOutInTheProgramFolderAsHtml)
{
    // Both kinds in both languages, read from the real program folder and not from the scratch
    // one.
    for (const char* nombre : {"InfoTrimestral_C", "InfoTrimestral_E", "InfoAnual_C", "InfoAnual_E"}) {
        QFile f(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_HTML/%1.html").arg(nombre)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
        const QString texto = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(texto.startsWith(QStringLiteral("<!DOCTYPE html>"))) << nombre;
        EXPECT_TRUE(texto.contains(QStringLiteral("</html>"))) << nombre;
    }
}

TEST_F(Avisos, TickingTheBoxHidesThatNoticeOnly)
{
    auto trimestral = Aviso(kTrimestral);
    EXPECT_TRUE(Mostrar(*trimestral, Marcar));
    EXPECT_EQ(VecesEnIni(QStringLiteral("InfoTrimestral=N")), 1);
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("Ventanas Informativas"), QStringLiteral("InfoTrimestral"),
                                        QString()),
              QStringLiteral("N"));

    // The answer is kept by kind and not by language: ticked in Spanish, the notice stays hidden
    // in Basque as well.
    EXPECT_FALSE(Mostrar(*Aviso(kTrimestral)));
    EXPECT_FALSE(Mostrar(*Aviso(kTrimestral, true, "E")));
    // Accepting without ticking writes nothing.
    EXPECT_TRUE(Mostrar(*Aviso(kAnual)));
    EXPECT_EQ(VecesEnIni(QStringLiteral("InfoAnual")), 0);
    // Without the box the notice shows whatever the file says, and the box is hidden.
    EXPECT_TRUE(Mostrar(*Aviso(kTrimestral, false), [](frmMsgInformativo& f) {
        EXPECT_FALSE(f.CtlAs<forms::CheckBox>(QStringLiteral("chk")).Visible());
        // Ticks the box although it is hidden; the entry must still be there just once afterwards.
        f.CtlAs<forms::CheckBox>(QStringLiteral("chk")).SetValue(1);
    }));
    EXPECT_EQ(VecesEnIni(QStringLiteral("InfoTrimestral=N")), 1);
}

TEST_F(Avisos, OnlyACapitalNSuppressesTheNotice)
{
    // The blanks round " N " are dropped before the comparison, but case counts: "n" still shows
    // the notice, as do "S" and an empty value.
    const struct {
        const char* valor;
        bool mostrado;
    } casos[] = {{"N", false}, {" N ", false}, {"n", true}, {"S", true}, {"", true}};
    for (const auto& c : casos) {
        // Writes the same key each time, so a case replaces the value of the one before.
        VUV_FINI::GrabarValorINI(ini, QStringLiteral("Ventanas Informativas"), QStringLiteral("InfoAnual"),
                                 QString::fromUtf8(c.valor));
        EXPECT_EQ(Mostrar(*Aviso(kAnual)), c.mostrado) << "'" << c.valor << "'";
    }
}

TEST_F(Avisos, TheLanguageOfInicializarChoosesTheNoticeAndTheTitle)
{
    // A lower-case "e" gives the Spanish notice and title: only a capital "E" chooses Basque.
    const struct {
        int16_t tipo;
        const char* idioma;
        const char* fichero;
        const char* titulo;
        const char* texto;
    } casos[] = {{kTrimestral, "C", "InfoTrimestral_C.html", "Modelo 349", "Modelo 349: declaración trimestral"},
                 {kTrimestral, "E", "InfoTrimestral_E.html", "349 Eredua", "349 eredua: hiruhileko aitorpena"},
                 {kAnual, "C", "InfoAnual_C.html", "Modelo 349", "Modelo 349: declaración anual"},
                 {kAnual, "e", "InfoAnual_C.html", "Modelo 349", "Modelo 349: declaración anual"},
                 {kAnual, "E", "InfoAnual_E.html", "349 Eredua", "349 eredua: urteko aitorpena"}};
    for (const auto& c : casos) {
        auto f = Aviso(c.tipo, true, c.idioma);
        // Load fills the controls without a modal loop, so they can be read directly; no click is
        // needed to get out.
        f->Load();
        const auto& rtb = f->CtlAs<forms::RichTextBox>(QStringLiteral("rtb"));
        EXPECT_TRUE(rtb.FileName().endsWith(QStringLiteral("/_HTML/") + QString::fromUtf8(c.fichero))) << c.fichero;
        EXPECT_TRUE(rtb.Text().startsWith(QString::fromUtf8(c.texto))) << c.fichero;
        EXPECT_EQ(f->Caption(), QString::fromUtf8(c.titulo));
        f->Unload();
    }

    // Basque set after Inicializar: Basque buttons over the Spanish notice and title.
    auto f = Aviso(kTrimestral, true, "C");
    f->strIdioma = QStringLiteral("E");
    f->Load();
    EXPECT_EQ(f->CtlAs<forms::CommandButton>(QStringLiteral("cmd")).Caption(), QStringLiteral("&Onartu"));
    EXPECT_EQ(f->CtlAs<forms::CheckBox>(QStringLiteral("chk")).Caption(),
              QStringLiteral("Ez erakutsi gehiago mezu hau"));
    EXPECT_TRUE(f->CtlAs<forms::RichTextBox>(QStringLiteral("rtb"))
                    .Text()
                    .startsWith(QStringLiteral("Modelo 349: declaración trimestral")));
    EXPECT_EQ(f->Caption(), QStringLiteral("Modelo 349"));

    // An unknown kind leaves the box empty.
    auto ninguno = Aviso(3);
    // Kind 3 has no notice, and loading the window must still work.
    ninguno->Load();
    EXPECT_TRUE(ninguno->CtlAs<forms::RichTextBox>(QStringLiteral("rtb")).Text().isEmpty());
}

TEST_F(Avisos, AMissingNoticeFileOrINIFileStillShowsTheWindow)
{
    VarGlobal::Instance().strRutaAplicacion = dir.path(); // no _HTML folder here
    // The folder no/existe is not there, so the answer can't be written. The member is changed
    // before Aviso is called, because Aviso hands the path to the window.
    ini = dir.file(QStringLiteral("no/existe/AVISOS.INI"));
    auto f = Aviso(kTrimestral);
    EXPECT_TRUE(Mostrar(*f, [](frmMsgInformativo& v) {
        EXPECT_TRUE(v.CtlAs<forms::RichTextBox>(QStringLiteral("rtb")).Text().isEmpty());
        EXPECT_EQ(v.Caption(), QStringLiteral("Modelo 349"));
        Marcar(v);
    }));
    // The answer could not be kept: the notice shows again.
    EXPECT_TRUE(Mostrar(*Aviso(kTrimestral)));
}

TEST_F(Avisos, PrintingSendsTheNoticeOrTheSelectionToThePrinter)
{
    auto f = Aviso(kAnual);
    f->Load();
    auto& rtb = f->CtlAs<forms::RichTextBox>(QStringLiteral("rtb"));
    auto& imprimir = f->CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimir"));
    // With nothing selected the whole text is printed, one printed line for each line of the box.
    imprimir.PerformClick();
    ASSERT_EQ(impresion->documents.size(), 1);
    EXPECT_TRUE(impresion->documents.first().ended);
    EXPECT_EQ(impresion->Lines(), rtb.Text().split(QLatin1Char('\n')));
    EXPECT_EQ(impresion->Lines().first(), QStringLiteral("Modelo 349: declaración anual"));

    // The cursor is a copy, so the selection takes effect only through setTextCursor. Position 0
    // is the anchor and 10 the end, which covers the ten characters of "Modelo 349".
    QTextCursor seleccion = rtb.Browser()->textCursor();
    seleccion.setPosition(0);
    seleccion.setPosition(10, QTextCursor::KeepAnchor);
    rtb.Browser()->setTextCursor(seleccion);
    imprimir.PerformClick();
    // The second click makes a document of its own, with the selection as its only text.
    ASSERT_EQ(impresion->documents.size(), 2);
    EXPECT_EQ(impresion->documents.last().texts.size(), 1);
    EXPECT_EQ(impresion->documents.last().texts.first().text, QStringLiteral("Modelo 349"));
}

} // namespace

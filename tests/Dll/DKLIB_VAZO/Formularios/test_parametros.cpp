// The application parameters dialog, offscreen: its controls against its table, the INI file read
// into the controls and written back, the checks on accepting, the backup file's deletion, the
// configuration file's opening, the folder chooser, and a cancelled or closed dialog that writes
// nothing. Keys are pressed on the controls.
#include "DKLIB_VAZO/Formularios/F_APP_PARAM.h"
#include "DKLIB_VAZO/Formularios/F_ESC_CARPETA.h"
#include "DKLIB_VAZO/Formularios/clsGesParamApp.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FileSystemLists.h"
#include "support/DialogDriver.h"
#include "support/Files.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/PictureButtons.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "win/DocumentOpener.h"
#include "Comun/VUV_FINI.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO_Formularios::F_APP_PARAM;
using DKLIB_VAZO_Formularios::F_ESC_CARPETA;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// Caption of the dialog in Spanish, the language Abrir uses unless told otherwise. The message
// boxes are expected to carry the same title.
const QString kTitulo = QStringLiteral("Configuración de la aplicación");

// Activates a button with the space bar, so the click passes through Qt's own key handling.
// keyClick returns once the key is handled, so the effects can be checked on the next line; if the
// button opens a modal box or dialog, it returns only after that has closed.
void Pulsar(forms::Control& boton)
{
    QTest::keyClick(boton.Widget(), Qt::Key_Space);
}

TEST(ParametrosTabla, ControlsMatchTheirTables)
{
    // Neither form is shown here: the controls, their layout and the caption must be right from
    // construction alone.
    F_APP_PARAM f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_APP_PARAM::Controles));
    EXPECT_TRUE(testing_support::NoBlankButtons(f.Window())); // the backup and settings file buttons
    EXPECT_EQ(f.Caption(), kTitulo);
    F_ESC_CARPETA c;
    EXPECT_TRUE(testing_support::MatchesTable(c, F_ESC_CARPETA::Controles));
    EXPECT_EQ(c.Caption(), QStringLiteral("Seleccionar Carpeta"));
}

// Fixture for the dialog. GoogleTest builds a new object for each test, so each one starts with an
// empty scratch folder and must write the INI file it needs before calling Abrir, because the
// controls are checked against the file as soon as Abrir returns.
class Parametros : public testing::Test {
protected:
    QString Ini() const { return dir.file(QStringLiteral("DEKOR_2012.INI")); }
    // The dialog over the INI file, loaded and shown (modeless, so that the test can press its keys).
    std::unique_ptr<F_APP_PARAM> Abrir(const QString& idioma = QStringLiteral("C"), bool ktr = true)
    {
        // The form is built directly, without Gestionar, so the message table, paths and version
        // that it works with are assigned here, all before Show.
        auto f = std::make_unique<F_APP_PARAM>();
        auto mensajes = std::make_shared<DKLIB_VAZO::clsGesMsgDll>();
        mensajes->strIdioma = idioma;
        DKLIB_VAZO_Formularios::clsGesParamApp::CargarMensajes(*mensajes);
        f->objGesMsg = mensajes;
        // With false, the label and icon of option 2 are disabled; the language test checks both
        // states.
        f->booHabilitarKTR = ktr;
        f->strIni = Ini();
        // These two file names are the ones the network folder test expects to be looked for in
        // the chosen folder. Neither file is created here.
        f->strBaseDatosEscritura = dir.file(QStringLiteral("trabajo/ZEZUVI12.MDB"));
        f->strBaseDatosRed = dir.file(QStringLiteral("ROVUZU12.MDB"));
        f->strArchivoExe = dir.file(QStringLiteral("DEKOR_2012"));
        f->lngAppMajor = 1;
        f->lngAppMinor = 2;
        f->Show();
        // Focus changes need an active window: without it, the Tab in EscribirIntervalo might not
        // make the box lose the focus. The wait is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        f->Window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f->Window()));
        return f;
    }
    // The option selected of an array of option buttons; -1 none.
    static int Opcion(F_APP_PARAM& f, bool comprobar)
    {
        // There are three update options (0 at every start, 1 at an interval, 2 none) and two
        // installation types (0 local, 1 network).
        for (int i = 0; i < (comprobar ? 3 : 2); ++i)
            if ((comprobar ? f.optComprobar(i) : f.optTipoInstalacion(i)).Value())
                return i;
        return -1;
    }
    // Types the text into the interval box and leaves it with Tab.
    static void EscribirIntervalo(F_APP_PARAM& f, const QString& texto)
    {
        // The box needs the focus first, since it is losing it through Tab that rounds the number.
        // Selecting everything makes the typed text replace the old text instead of being added to
        // it.
        f.txtIntervalo().SetFocus();
        auto* caja = qobject_cast<QLineEdit*>(f.txtIntervalo().Widget());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(caja, nullptr);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Tab);
    }

    // As a fixture member it outlives the form a test opens in its body, so the folder is still
    // there while the form is destroyed.
    ScratchDir dir;
};

TEST_F(Parametros, TheIniFileIsReadIntoTheControlsAndAcceptingWritesItBack)
{
    // One INI file, the state of the controls expected after loading it, and the values expected
    // in the file after accepting without touching anything.
    struct Caso {
        const char* nombre;
        QByteArray ini;
        int comprobar;
        QString intervalo;
        int tipo;
        QString carpeta;
        bool ktr;
        QStringList escrito; // Automatica, Periodo, TipoInstalacion, CarpetaRed, Activa after accepting
    };
    // Values are trimmed and their case ignored: " s " with period 7 selects option 1 and shows
    // "7". S with a period that is 0, empty or absent selects option 0, and the period is saved
    // empty. N with period 7 selects option 2 and the 7 is dropped. An empty file means no
    // checking, a local installation and the KTR box ticked.
    const Caso casos[] = {
        {"sin secciones", "", 2, "", 0, "", true, {"N", "", "LOCAL", "", "S"}},
        {"s minúscula y 7", "[Actualizacion]\r\nAutomatica= s \r\nPeriodo=7\r\n", 1, "7", 0, "", true,
         {"S", "7", "LOCAL", "", "S"}},
        {"S con 0", "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=0\r\n", 0, "", 0, "", true, {"S", "", "LOCAL", "", "S"}},
        {"S sin periodo", "[Actualizacion]\r\nAutomatica=S\r\n", 0, "", 0, "", true, {"S", "", "LOCAL", "", "S"}},
        {"periodo vacío", "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=\r\n", 0, "", 0, "", true,
         {"S", "", "LOCAL", "", "S"}},
        {"N con 7", "[Actualizacion]\r\nAutomatica=N\r\nPeriodo=7\r\n", 2, "", 0, "", true, {"N", "", "LOCAL", "", "S"}},
        {"red minúscula", "[Instalacion]\r\nTipoInstalacion=red\r\nCarpetaRed=/no/hay\r\n[KTR]\r\nActiva=N\r\n", 2, "",
         1, "/no/hay", false, {}},
        {"local con carpeta", "[Instalacion]\r\nTipoInstalacion=LOCAL\r\nCarpetaRed=/srv/dekor\r\n[KTR]\r\nActiva=n\r\n",
         2, "", 0, "/srv/dekor", false, {"N", "", "LOCAL", "/srv/dekor", "N"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(Ini(), c.ini);
        // A new recorder for each case, so that Last() below can only be the box of this case.
        MessageRecorder cajas;
        auto f = Abrir();
        EXPECT_EQ(Opcion(*f, true), c.comprobar);
        EXPECT_EQ(f->txtIntervalo().Text(), c.intervalo);
        // The interval box is enabled only with option 1, and the network folder with its button
        // only with type 1. The folder's text is shown even when disabled, as in the case of
        // /srv/dekor.
        EXPECT_EQ(f->txtIntervalo().Enabled(), c.comprobar == 1);
        EXPECT_EQ(Opcion(*f, false), c.tipo);
        EXPECT_EQ(f->txtCarpetaRed().Text(), c.carpeta);
        EXPECT_EQ(f->txtCarpetaRed().Enabled(), c.tipo == 1);
        EXPECT_EQ(f->cmdCarpetaRed().Enabled(), c.tipo == 1);
        EXPECT_EQ(f->chkKTR().Value(), c.ktr ? forms::vbChecked : forms::vbUnchecked);
        EXPECT_EQ(f->lblArchivoConfiguracion().Caption(), Ini());
        EXPECT_EQ(f->OpcionSeleccionada(), 0);
        // The network case names a folder that does not exist, so accepting would be refused. Only
        // its reading is checked, and the form is unloaded without saving.
        if (c.escrito.isEmpty()) {
            f->Unload();
            continue;
        }
        // The answer is registered before the key press because the box appears, and must be
        // answered, while Pulsar is still running.
        cajas.Expect(QStringLiteral("Para que tengan efecto los cambios, debe reiniciar la aplicación"), vb::vbOK,
                     kTitulo);
        Pulsar(f->cmd(0));
        EXPECT_FALSE(f->IsLoaded());
        // The "?" passed last is in none of the expected lists, so a value that comes back as "?"
        // fails the comparison. This tells a key written empty from one that was not written.
        const auto leer = [&](const char* s, const char* k) {
            return VUV_FINI::strLeerValorINI(Ini(), QString::fromUtf8(s), QString::fromUtf8(k), QStringLiteral("?"));
        };
        EXPECT_EQ((QStringList{leer("Actualizacion", "Automatica"), leer("Actualizacion", "Periodo"),
                               leer("Instalacion", "TipoInstalacion"), leer("Instalacion", "CarpetaRed"),
                               leer("KTR", "Activa")}),
                  c.escrito);
        // In the style of a VB message box the icon occupies the bits of 0x70, apart from the
        // buttons in the low bits; vbExclamation is 0x30.
        EXPECT_EQ(cajas.Last().style & 0x70, vb::vbExclamation);
    }
}

TEST_F(Parametros, TheIntervalIsRoundedWhenLeftAndAPositiveOneIsRequired)
{
    // S with a positive period opens the dialog on option 1, the one that enables the interval box
    // so that it can be typed in.
    WriteBytes(Ini(), "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=5\r\n");
    MessageRecorder cajas;
    auto f = Abrir();
    ASSERT_TRUE(f->optComprobar(1).Value());
    struct Caso {
        const char* tecleado;
        const char* queda;
    };
    // Leaving the box rounds to a whole number (2.6 becomes 3) and empties it for text that is not
    // a number and for 0. A negative number stays as typed: it is refused on accepting, not on
    // leaving.
    for (const Caso& c : {Caso{"2.6", "3"}, Caso{"abc", ""}, Caso{"-4", "-4"}, Caso{"0", ""}, Caso{"12", "12"}}) {
        EscribirIntervalo(*f, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(f->txtIntervalo().Text(), QString::fromUtf8(c.queda)) << c.tecleado;
    }
    // Taken before the refused attempts, to prove that none of them writes to the file, not even
    // in part.
    const QByteArray antes = ReadBytes(Ini());
    for (const char* malo : {"", "-4"}) {
        // Another panel is brought up first, so that finding panel 0 selected afterwards proves
        // that the refusal returned to the panel with the wrong value.
        f->SeleccionarOpcion(3);
        // The text is set without typing or Tab, so it is the accepting code that has to judge it.
        f->txtIntervalo().SetText(QString::fromUtf8(malo));
        cajas.Expect(QStringLiteral("Debe introducir un número de días superior a Cero"), vb::vbOK, kTitulo);
        Pulsar(f->cmd(0));
        EXPECT_TRUE(f->IsLoaded());
        EXPECT_EQ(f->OpcionSeleccionada(), 0);
    }
    EXPECT_EQ(ReadBytes(Ini()), antes);
    // Choosing another option disables the box; "always" saves no period.
    QTest::keyClick(f->optComprobar(0).Widget(), Qt::Key_Space);
    // The last text put in the box was "-4". With option 0 it no longer stops the dialog from
    // accepting, and the period is saved empty.
    EXPECT_FALSE(f->txtIntervalo().Enabled());
    // A piece of the message is enough for Expect; here it comes from the middle of the restart
    // text.
    cajas.Expect(QStringLiteral("debe reiniciar"));
    Pulsar(f->cmd(0));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "Actualizacion", "Periodo", "?"), QString());
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "Actualizacion", "Automatica", "?"), QStringLiteral("S"));
}

TEST_F(Parametros, ANetworkFolderMustHoldTheNetworkInstallation)
{
    // A network installation without a folder: the dialog opens on type 1 with the folder box
    // enabled, and each case below supplies its own text.
    WriteBytes(Ini(), "[Instalacion]\r\nTipoInstalacion=RED\r\n[KTR]\r\nActiva=S\r\n");
    const QString red = dir.file(QStringLiteral("red"));
    ASSERT_TRUE(QDir().mkpath(red));
    // Only one of the two databases exists at first, so the folder is found but does not count as
    // a network installation.
    WriteBytes(red + QStringLiteral("/ZEZUVI12.MDB"), "w");
    const QByteArray antes = ReadBytes(Ini());
    MessageRecorder cajas;
    auto f = Abrir();
    struct Caso {
        QString carpeta;
        QString mensaje;
    };
    // The cases follow the checks from first to last: a text of blanks counts as no folder, then
    // the folder must exist, then it must hold both files. The last message lists both paths
    // although only ROVUZU12.MDB is absent.
    const Caso casos[] = {
        {QStringLiteral("  "), QStringLiteral("Debe indicar la carpeta de Red de Instalación de la aplicación")},
        {dir.file(QStringLiteral("no_existe")), QStringLiteral("No se encuentra la carpeta de Red")},
        {red,
         QStringLiteral("La carpeta de Red seleccionada no contiene una instalación en Red\r\n\r\nNo se han encontrado "
                        "los archivos necesarios\r\n\r\n") +
             red + QStringLiteral("/ROVUZU12.MDB\r\n") + red + QStringLiteral("/ZEZUVI12.MDB")},
    };
    for (const Caso& c : casos) {
        // Starts from a panel other than 1, so that the check on the selected panel below shows
        // that the refusal brought up the installation panel.
        f->SeleccionarOpcion(2);
        f->txtCarpetaRed().SetText(c.carpeta);
        cajas.Expect(c.mensaje, vb::vbOK, kTitulo);
        Pulsar(f->cmd(0));
        // Expect is satisfied by part of a text, so the whole message is compared here, line
        // breaks included.
        EXPECT_EQ(cajas.Last().text, c.mensaje);
        EXPECT_TRUE(f->IsLoaded());
        EXPECT_EQ(f->OpcionSeleccionada(), 1);
    }
    EXPECT_EQ(ReadBytes(Ini()), antes);
    // With both files the folder is saved.
    WriteBytes(red + QStringLiteral("/ROVUZU12.MDB"), "n");
    // The same dialog, with the folder still in its box from the last case, is accepted now: the
    // files are looked for again at each attempt, not remembered.
    cajas.Expect(QStringLiteral("debe reiniciar"));
    Pulsar(f->cmd(0));
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "Instalacion", "CarpetaRed", "?"), red);
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "Instalacion", "TipoInstalacion", "?"), QStringLiteral("RED"));
}

TEST_F(Parametros, CancelEscapeOrClosingWriteNothing)
{
    // The comment line and the absent [Instalacion] section are there so that a rewrite of the
    // file would be seen in the comparison of bytes, even if the values were unchanged.
    const QByteArray contenido = "[Actualizacion]\r\nAutomatica=S\r\nPeriodo=3\r\n; nota\r\n[KTR]\r\nActiva=N\r\n";
    WriteBytes(Ini(), contenido);
    MessageRecorder cajas;
    // The three ways out: the cancel button, the Escape key and closing the window. Each one
    // unloads the form, so a new one is opened every time and changed in two controls, which
    // leaves something to lose.
    for (int forma = 0; forma < 3; ++forma) {
        auto f = Abrir();
        f->optComprobar(2).SetValue(true);
        f->chkKTR().SetValue(forms::vbChecked);
        if (forma == 0)
            Pulsar(f->cmd(1));
        else if (forma == 1)
            QTest::keyClick(f->Window(), Qt::Key_Escape);
        else
            f->Window()->close();
        EXPECT_FALSE(f->IsLoaded()) << forma;
    }
    EXPECT_EQ(ReadBytes(Ini()), contenido);
    // Leaving with changes pending asks nothing and warns of nothing.
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Parametros, AValueThatCannotBeSavedKeepsTheDialogOpenWithoutTheRestartMessage)
{
    MessageRecorder cajas;
    auto f = Abrir();
    // An INI file whose folder has gone cannot be written.
    f->strIni = dir.file(QStringLiteral("no_existe/DEKOR_2012.INI"));
    // The failure to write is reported under the title DKLIB_VAZO instead of the dialog's caption.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("DKLIB_VAZO"));
    Pulsar(f->cmd(0));
    EXPECT_TRUE(f->IsLoaded());
    // Exactly one box: after the error, the restart message must not follow, since nothing took
    // effect.
    EXPECT_EQ(cajas.Count(), 1);
}

TEST_F(Parametros, TheBackupFileIsDeletedAfterItsQuestion)
{
    const QString copia = dir.file(QStringLiteral("KTR.DAT"));
    MessageRecorder cajas;
    {
        // An INI file with no ArchivoKTR key, for a button with nothing to delete.
        WriteBytes(Ini(), "[KTR]\r\nActiva=S\r\n");
        auto f = Abrir();
        Pulsar(f->cmdKTR()); // no file named: nothing
        EXPECT_EQ(cajas.Count(), 0);
        f->Unload();
    }
    WriteBytes(Ini(), ("[KTR]\r\nArchivoKTR=" + copia + "\r\n").toUtf8());
    auto f = Abrir();
    // The file is created after the dialog has loaded, so the button has to look for it when
    // pressed.
    WriteBytes(copia, "copias");
    // Answering No must leave the file where it is and show no second box.
    cajas.Expect(QStringLiteral("¿Desea eliminar el archivo de copia de seguridad automática?"), vb::vbNo, kTitulo);
    Pulsar(f->cmdKTR());
    EXPECT_TRUE(QFileInfo::exists(copia));
    // Answering Yes brings two boxes in this order, the question and then the confirmation, so
    // both answers are prepared before the key press.
    cajas.Expect(QStringLiteral("¿Desea eliminar"), vb::vbYes, kTitulo);
    cajas.Expect(QStringLiteral("El archivo ya está eliminado"), vb::vbOK, kTitulo);
    Pulsar(f->cmdKTR());
    EXPECT_FALSE(QFileInfo::exists(copia));
    // With the file already gone there is no question: the confirmation comes straight away.
    cajas.Expect(QStringLiteral("El archivo ya está eliminado"), vb::vbOK, kTitulo);
    Pulsar(f->cmdKTR());
    // A file that cannot be deleted.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("fijo"))));
    const QString fija = dir.file(QStringLiteral("fijo/KTR.DAT"));
    WriteBytes(fija, "x");
    // The dialog is still the one opened above. The button must therefore read the file name from
    // the INI file when pressed, or it would go on with the old path.
    WriteBytes(Ini(), ("[KTR]\r\nArchivoKTR=" + fija + "\r\n").toUtf8());
    // On Unix, deleting a file needs write permission on its folder, not on the file, so it is the
    // folder that loses it.
    QFile::setPermissions(dir.file(QStringLiteral("fijo")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Tries the deletion directly first. Root is not held back by the permissions, and then the
    // file is really gone and the failure case is skipped.
    const bool protegido = !QFile(fija).remove() && QFileInfo::exists(fija);
    if (protegido) {
        cajas.Expect(QStringLiteral("¿Desea eliminar"), vb::vbYes, kTitulo);
        cajas.Expect(QStringLiteral("No se pudo eliminar el archivo"), vb::vbOK, kTitulo);
        Pulsar(f->cmdKTR());
    }
    // Write permission is given back so that the scratch folder can be emptied at the end.
    QFile::setPermissions(dir.file(QStringLiteral("fijo")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Pressing the button leaves the name of the file in the INI file, whatever happened to the
    // file itself.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "KTR", "ArchivoKTR", "?"), fija);
}

TEST_F(Parametros, TheConfigurationFileOpensInItsProgram)
{
    WriteBytes(Ini(), "[KTR]\r\nActiva=S\r\n");
    auto abridor = std::make_unique<win::RecordingDocumentOpener>();
    // The list is obtained before the opener is moved away, and is read after that opener has been
    // replaced.
    const auto abiertos = abridor->Opened();
    auto previo = win::SetDocumentOpener(std::move(abridor));
    MessageRecorder cajas;
    auto f = Abrir();
    f->SeleccionarOpcion(3);
    Pulsar(f->cmdArchivoConfiguracion());
    // The earlier opener is put back before the checks, so that the recording one does not stay in
    // place for the tests that follow.
    win::SetDocumentOpener(std::move(previo));
    EXPECT_EQ(*abiertos, QStringList({Ini()}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Parametros, OptionsDescriptionsVersionAndLanguage)
{
    WriteBytes(Ini(), "");
    WriteBytes(dir.file(QStringLiteral("DEKOR_2012")), "programa");
    QFile exe(dir.file(QStringLiteral("DEKOR_2012")));
    ASSERT_TRUE(exe.open(QIODevice::ReadWrite));
    // Qt sets a file's time only while the file is open. The label shows this modification date as
    // day/month/year, followed by the version from lngAppMajor and lngAppMinor: 1 and 2 give
    // "v1.2".
    ASSERT_TRUE(exe.setFileTime(QDateTime(QDate(2013, 2, 15), QTime(10, 0)), QFileDevice::FileModificationTime));
    exe.close();
    MessageRecorder cajas;
    {
        auto f = Abrir();
        EXPECT_EQ(f->lblAplicacion().Caption(), QStringLiteral("DEKOR_2012\r\n15/02/2013     v1.2"));
        EXPECT_EQ(f->lblDescripcion().Caption(),
                  QStringLiteral("Permite configurar el programa para que busque actualizaciones de manera automática "
                                 "siempre que inicie la aplicación o cada cierto número de días"));
        EXPECT_EQ(f->optTipoInstalacion(0).Caption(), QStringLiteral("Instalación local"));
        EXPECT_EQ(f->cmd(0).Caption(), QStringLiteral("&Aceptar"));
        // A click on an option's label or icon shows its panel alone, its label in bold.
        QTest::mouseClick(f->lblOpcion(2).Widget(), Qt::LeftButton);
        EXPECT_EQ(f->OpcionSeleccionada(), 2);
        EXPECT_TRUE(f->lblOpcion(2).Font().bold());
        EXPECT_FALSE(f->lblOpcion(0).Font().bold());
        QTest::mouseClick(f->imgOpc(1).Widget(), Qt::LeftButton);
        EXPECT_EQ(f->OpcionSeleccionada(), 1);
        EXPECT_EQ(f->lblDescripcion().Caption(), QStringLiteral("Permite modificar el tipo de instalación del programa"));
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(f->fraOpciones(i).Visible(), i == 1) << i;
        // Underlining is separate from selecting: option 3 is underlined while option 1 stays
        // selected, and -1 removes the underline.
        f->SubrayarOpcion(3);
        EXPECT_TRUE(f->lblOpcion(3).Font().underline());
        f->SubrayarOpcion(-1);
        EXPECT_FALSE(f->lblOpcion(3).Font().underline());
        // The panels share one place.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(f->fraOpciones(i).Left(), f->fraOpciones(0).Left());
        EXPECT_TRUE(f->lblOpcion(2).Enabled());
        f->Unload();
    }
    {
        // The second pass has Basque texts and KTR not allowed: only option 2 loses its label and
        // icon, and option 1 still works.
        auto f = Abrir(QStringLiteral("E"), false);
        EXPECT_EQ(f->Caption(), QStringLiteral("Aplikazioaren konfigurazioa"));
        EXPECT_EQ(f->cmd(1).Caption(), QStringLiteral("&Utzi"));
        EXPECT_EQ(f->optComprobar(1).Caption(), QStringLiteral("Noizbehinka egiaztatu"));
        EXPECT_FALSE(f->lblOpcion(2).Enabled());
        EXPECT_FALSE(f->imgOpc(2).Enabled());
        EXPECT_TRUE(f->lblOpcion(1).Enabled());
        f->Unload();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Parametros, TheFolderChooserFillsTheNetworkFolder)
{
    WriteBytes(Ini(), "[Instalacion]\r\nTipoInstalacion=RED\r\n");
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("red/sub"))));
    MessageRecorder cajas;
    auto f = Abrir(QStringLiteral("E"));
    {
        DialogDriver dialogos;
        // The handler is registered before the button is pressed, since the chooser is modal and
        // Pulsar does not return until the handler has closed it.
        dialogos.Then<F_ESC_CARPETA>(QStringLiteral("F_ESC_CARPETA"), [&](F_ESC_CARPETA& c) {
            // It starts at the INI file's folder, in Basque.
            EXPECT_EQ(c.Folder().Path(), dir.path());
            EXPECT_EQ(c.Caption(), QStringLiteral("Karpeta aukeratu"));
            EXPECT_EQ(c.cmd(0).Caption(), QStringLiteral("&Onartu"));
            EXPECT_EQ(c.cmd(1).Caption(), QStringLiteral("&Utzi"));
            c.Folder().SetPath(dir.file(QStringLiteral("red/sub")));
            Pulsar(c.cmd(0));
        });
        Pulsar(f->cmdCarpetaRed());
    }
    EXPECT_EQ(f->txtCarpetaRed().Text(), dir.file(QStringLiteral("red/sub")));
    {
        DialogDriver dialogos;
        dialogos.Then<F_ESC_CARPETA>(QStringLiteral("F_ESC_CARPETA"), [&](F_ESC_CARPETA& c) {
            // With a folder already in the box, the chooser starts there and not at the INI file's
            // folder.
            EXPECT_EQ(c.Folder().Path(), dir.file(QStringLiteral("red/sub")));
            // Another folder is selected before Escape, so that the unchanged text afterwards
            // proves that cancelling discards the selection.
            c.Folder().SetPath(dir.path());
            QTest::keyClick(c.Window(), Qt::Key_Escape);
        });
        Pulsar(f->cmdCarpetaRed());
    }
    EXPECT_EQ(f->txtCarpetaRed().Text(), dir.file(QStringLiteral("red/sub")));
    f->Unload();
    EXPECT_EQ(cajas.Count(), 0);
}

// Gestionar shows the dialog modally with its texts and releases it.
TEST_F(Parametros, GestionarShowsTheDialogModally)
{
    WriteBytes(Ini(), "");
    MessageRecorder cajas;
    // Gestionar returns only when the dialog has closed, so the answer to the restart message and
    // the dialog's handler are both prepared before the call.
    cajas.Expect(QStringLiteral("Aldaketek eragina izan dezaten"), vb::vbOK, QStringLiteral("Aplikazioaren konfigurazioa"));
    DialogDriver dialogos;
    dialogos.Then<F_APP_PARAM>(QStringLiteral("F_APP_PARAM"), [&](F_APP_PARAM& f) {
        EXPECT_TRUE(f.IsModal());
        EXPECT_EQ(f.strIni, Ini());
        EXPECT_FALSE(f.lblOpcion(2).Enabled());
        // The empty INI file opens on option 2, which would save N; choosing option 0 is what
        // makes the S checked at the end.
        QTest::keyClick(f.optComprobar(0).Widget(), Qt::Key_Space);
        Pulsar(f.cmd(0));
    });
    // False disables option 2 in the dialog, and the variable must still be false when the call
    // returns.
    bool ktr = false;
    DKLIB_VAZO_Formularios::clsGesParamApp().Gestionar(QStringLiteral("E"), Ini(), dir.file("ZEZUVI12.MDB"),
                                                       dir.file("ROVUZU12.MDB"), dir.file("DEKOR_2012"), 1, 0, 0, ktr);
    EXPECT_FALSE(ktr);
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), "Actualizacion", "Automatica", "?"), QStringLiteral("S"));
}

} // namespace

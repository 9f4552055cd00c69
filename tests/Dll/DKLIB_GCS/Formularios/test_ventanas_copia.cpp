// The backup manager with the library's own windows, offscreen: a save through the save chooser and
// a restore through the restore chooser and the contents report, driven by keys.
#include "DKLIB_GCS/Formularios/F_ELEGIR.h"
#include "DKLIB_GCS/Formularios/F_GUARDAR.h"
#include "DKLIB_GCS/Formularios/F_INFORME_CS.h"
#include "DKLIB_GCS/Formularios/VentanasCopia.h"
#include "DKLIB_GCS/clsGestorCopiaSeguridad.h"
#include "forms/Application.h"
#include "forms/FileSystemLists.h"
#include "forms/Forms.h"
#include "support/Databases.h"
#include "support/DialogDriver.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace DKLIB_GCS_Formularios;
using testing_support::DialogDriver;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Presses the Qt button under the forms wrapper with the space key, so the window reacts as it
// would to a user at the keyboard.
void Tecla(forms::CommandButton& b)
{
    testing_support::KeyClick(b.Button(), Qt::Key_Space);
}

} // namespace

TEST(VentanasCopia, ASaveAndARestoreThroughTheLibrarysWindows)
{
    ScratchDir trabajo;
    ScratchDir copias;
    // The database gets the name that both managers register further down, because a backup entry
    // is matched to its target by file name.
    const QString bd = testing_support::FreshUserDatabase(trabajo, QStringLiteral("ZEZUVI12.MDB"));
    testing_support::ExecuteIn(
        bd, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'ZETA SA')"),
             QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('11111111H')")});
    // The save and the restore need the same settings: the key is compared when restoring, and
    // model and year appear in the proposed name, as in "Copia Seguridad 349 2013".
    const auto preparar = [&](DKLIB_GCS::clsGestorCopiaSeguridad& g) {
        g.strClave = QStringLiteral("LMV_702_2013");
        g.strModelo = QStringLiteral("349");
        g.intEjercicio = 2013;
        g.strCarpetaTrabajo = trabajo.path();
        g.strCarpetaSeleccionArchivos = copias.path();
        g.strBDLectura = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
        g.strFIni = trabajo.file(QStringLiteral("DEKOR_2012.INI"));
    };
    MessageRecorder rec;
    // The proposed name is in the window's language; the Basque copy is not the one restored below.
    const struct {
        const char* idioma;
        const char* nombre;
    } guardados[] = {{"C", "Copia Seguridad 349 2013"}, {"E", "Segurtasun kopia 349 2013"}};
    // The Spanish round leaves its backup for the restore. The Basque round checks only the
    // proposed name and the written path, then removes its file, so the restore chooser has a
    // single backup to list.
    for (const auto& guardado : guardados) {
        SCOPED_TRACE(guardado.idioma);
        const QString propuesto = QString::fromLatin1(guardado.nombre);
        DKLIB_GCS::clsGestorCopiaSeguridad g(VentanasCopia());
        preparar(g);
        g.strIdioma = QString::fromLatin1(guardado.idioma);
        QString sub, nombre = QStringLiteral("ZEZUVI12.MDB");
        ASSERT_TRUE(g.booAgregarFichero(sub, nombre));
        DialogDriver dialogos;
        // The step is queued before booSalvar because the window opens and closes inside that
        // call.
        dialogos.Then<F_GUARDAR>(QStringLiteral("F_GUARDAR"), [&](F_GUARDAR& f) {
            EXPECT_EQ(f.txtArchivo().Text(), propuesto);
            Tecla(f.cmd(0));
        });
        QString fichero;
        // Starts as true, so the check below proves that booSalvar itself cleared it.
        bool cancelado = true;
        EXPECT_TRUE(g.booSalvar(fichero, cancelado));
        EXPECT_FALSE(cancelado);
        // The extension is added to the name accepted in the window: "Copia Seguridad 349 2013"
        // becomes "Copia Seguridad 349 2013.TZK".
        EXPECT_EQ(fichero, copias.file(propuesto + QStringLiteral(".TZK")));
        EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
        if (g.strIdioma == QLatin1String("E")) {
            ASSERT_TRUE(QFile::remove(fichero));
        }
    }
    // With the table emptied here, a declarant found at the end can only have come out of the
    // backup.
    testing_support::ExecuteIn(bd, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    {
        DKLIB_GCS::clsGestorCopiaSeguridad g(VentanasCopia());
        preparar(g);
        g.colConsultas->Add(QStringLiteral("RESUMEN_DECLARANTES"));
        g.colConsultas->Add(QStringLiteral("RESUMEN_PRESENTADOR"));
        // The file a restore may put back, as the main program registers it.
        QString sub, nombre = QStringLiteral("ZEZUVI12.MDB");
        ASSERT_TRUE(g.booAgregarFichero(sub, nombre));
        rec.Expect(QStringLiteral("Al restaurar la copia de seguridad perderá todos los datos"), vb::vbYes);
        DialogDriver dialogos;
        // The steps follow the order in which the restore opens its windows, and Shown() confirms
        // that order afterwards.
        dialogos.Then<F_ELEGIR>(QStringLiteral("F_ELEGIR"), [](F_ELEGIR& f) {
            f.Archivo().SetFocus();
            // The list has to hold the focus first. One press of Down then lands on the only
            // backup left in the folder.
            testing_support::KeyClick(f.Archivo().ListWidget(), Qt::Key_Down);
            EXPECT_EQ(f.Archivo().FileName(), QStringLiteral("Copia Seguridad 349 2013.TZK"));
            Tecla(f.cmd(0));
        });
        dialogos.Then<F_INFORME_CS>(QStringLiteral("F_INFORME_CS"), [&](F_INFORME_CS& f) {
            EXPECT_EQ(f.LblDato(0).Caption(), copias.file(QStringLiteral("Copia Seguridad 349 2013.TZK")));
            // The report counts the rows of the unpacked backup. The work database has no
            // declarants at this point, so reading that one would give 0.
            EXPECT_EQ(f.Lbl(4).Caption(), QStringLiteral("Nº Declarantes: 1"));
            EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
            Tecla(f.Cmd(0));
        });
        bool cancelado = true;
        EXPECT_TRUE(g.booRestaurar(cancelado, false));
        EXPECT_FALSE(cancelado);
        EXPECT_EQ(dialogos.Shown(), (QStringList{"F_ELEGIR", "F_INFORME_CS"}));
        // The safety copy's name is the database's base name followed by a counter: "ZEZUVI12" and
        // 1 give "ZEZUVI121.BAK".
        EXPECT_EQ(g.strFicheroBAK, trabajo.file(QStringLiteral("_bak/ZEZUVI121.BAK")));
    }
    EXPECT_EQ(testing_support::ReadRows(bd, QStringLiteral("SELECT NIF FROM DECLARANTES")), QStringList{"11111111H"});
    rec.VerifyAllShown();
}

// The main window's backup and restore items with the backup manager installed: the backup item
// writes a backup of the user database that the restore item puts back, after the contents report
// was accepted, keeping the database it replaced in "_bak". The choosers are stand-ins.
#include "DKLIB_GCS/ClsConversionBD.h"
#include "DKLIB_GCS/Formularios/F_INFORME_CS.h"
#include "DKLIB_GCS/Formularios/VentanasCopia.h"
#include "Inicio/ICopiaSeguridad.h"
#include "Inicio/Mdi.h"
#include "Inicio/clsGestorRed.h"
#include "Servicios/InstalarCopiaSeguridad.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/DrawnDisabled.h"
#include "support/Files.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StartupGlobalsFixture.h"
#include "support/SelectoresCopia.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::Mdi;

namespace {

using Guardar = testing_support::GuardarPropuesto;
using Restaurar = testing_support::RestaurarCopia2013;

// Sets up a whole work environment in scratch folders: program folder, shared database, user
// database and main window. The report window is the real one, while the two choosers answer by
// themselves, so a test only has to drive the report and the message boxes.
class CopiaMdi : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kMessages | kScreens));
        ASSERT_TRUE(QFile::copy(testing_support::ReferenceDatabase(), programa.file(QStringLiteral("REZIRE12.DOZ"))));
        // QFile::copy does not create folders, so red must exist before the shared database is
        // copied into it.
        ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("red/_Usuarios")));
        const QString red = programa.file(QStringLiteral("red/ROVUZU12.MDB"));
        ASSERT_TRUE(QFile::copy(testing_support::ProgramDir() + QStringLiteral("/ROVUZU12.MDB"), red));
        // The copy takes over the permissions of its source, and a read-only source would leave a
        // shared database that cannot be written.
        QFile::setPermissions(red, QFile::permissions(red) | QFileDevice::WriteOwner);
        g.strCarpetaTrabajo = dir.path();
        g.strRutaAplicacion = programa.path();
        gestorRed = std::make_shared<DEKOR_2012_Inicio::clsGestorRed>(programa.path());
        QString usuarios = programa.file(QStringLiteral("red/_Usuarios"));
        ASSERT_TRUE(gestorRed->booInicializar(usuarios));
        // The path is set before connecting, so that the connection is made with the scratch copy
        // configured and not the shipped file.
        gestorRed->strBD_RED = red;
        ASSERT_TRUE(gestorRed->booConectarAccesoCompartido());
        g.objGestorRed = gestorRed;
        g.objConversionBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
        // The order of the members matters: save chooser, restore chooser, contents report,
        // pointer.
        DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(std::make_shared<DEKOR_2012_Servicios::CopiaSeguridad>(
            DKLIB_GCS::VentanasCopiaSeguridad{std::make_shared<Guardar>(), std::make_shared<Restaurar>(),
                                              std::make_shared<DKLIB_GCS_Formularios::InformeCopia>(),
                                              std::make_shared<DKLIB_GCS_Formularios::PunteroPantalla>()}));
        // The window comes last, when the globals, the network manager and the backup service are
        // all in place.
        mdi = std::make_unique<Mdi>();
        mdi->strIdioma(QStringLiteral("C"));
        mdi->Load();
    }
    void TearDown() override
    {
        // The window goes first, while the service and the globals it works with still exist; the
        // fixture's own reference to the network manager is dropped last.
        mdi.reset();
        DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(nullptr);
        StartupGlobalsFixture::TearDown();
        gestorRed.reset();
    }

    // trigger() runs the command before it returns, so results can be checked on the next line.
    // Boxes and dialogs the command will show must therefore be prepared before this call.
    void Pulsar(const char* p_strMenu) { mdi->Menu(QString::fromUtf8(p_strMenu)).Action()->trigger(); }
    // Takes the expected text from the program's own messages in "C", the language given to the
    // window, so the test does not repeat the wording.
    QString Mensaje(int p_intNumero) const
    {
        return DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), p_intNumero, QStringLiteral("C"));
    }
    // Reads the database file directly and not through the program's connection; the ORDER BY
    // keeps the list comparable.
    QStringList Declarantes() const
    {
        return testing_support::ReadRows(userDatabase, QStringLiteral("SELECT NIF FROM DECLARANTES ORDER BY NIF"));
    }

    testing_support::ScratchDir programa;
    std::shared_ptr<DEKOR_2012_Inicio::clsGestorRed> gestorRed;
    std::unique_ptr<Mdi> mdi;
};

// Follows one declarant, 11111111H, through the cycle: present when the backup is made, deleted
// afterwards, and back after the restore.
TEST_F(CopiaMdi, TheBackupItemWritesABackupThatTheRestoreItemPutsBack)
{
    testing_support::ExecuteIn(
        userDatabase, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'ZETA SA')"),
                       QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('11111111H')")});
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuHacerCop")).Enabled());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuRecuperarCop")).Enabled());
    // The path is expected in three places: the closing message of the backup, the file on disk
    // and the first label of the report.
    const QString copia = dir.file(QStringLiteral("Copia Seguridad 349 2013.TZK"));
    {
        testing_support::MessageRecorder rec;
        rec.Expect(Mensaje(13) + QLatin1Char(' ') + copia, vb::vbOK, mdi->Caption());
        Pulsar("mnuHacerCop");
        rec.VerifyAllShown();
    }
    ASSERT_TRUE(QFile::exists(copia));
    // Makes the live database differ from the backup; without this a restore that did nothing
    // would pass.
    testing_support::ExecuteIn(userDatabase, {QStringLiteral("DELETE FROM [DECLARANTES]")});
    ASSERT_TRUE(Declarantes().isEmpty());
    // Taken after the deletion, because "_bak" must hold the database being replaced, the one
    // without declarants, and not the one that was backed up.
    const QByteArray antes = testing_support::ReadBytes(userDatabase);
    {
        testing_support::MessageRecorder rec;
        // Answering yes to the warning is what lets the restore go on to the report.
        rec.Expect(QStringLiteral("Al restaurar la copia de seguridad perderá todos los datos"), vb::vbYes);
        rec.Expect(Mensaje(15), vb::vbOK, mdi->Caption());
        testing_support::DialogDriver dialogos;
        // The step is registered before the item is triggered, because the report appears and has
        // to be answered while Pulsar is still running.
        dialogos.Then<DKLIB_GCS_Formularios::F_INFORME_CS>(QStringLiteral("F_INFORME_CS"),
                                                           [&](DKLIB_GCS_Formularios::F_INFORME_CS& f) {
                                                               EXPECT_EQ(f.LblDato(0).Caption(), copia);
                                                               EXPECT_FALSE(mdi->Enabled());
                                                               // Behind the report the main window is greyed whole.
                                                               const QStringList habilitados =
                                                                   testing_support::DrawnEnabled(mdi->Window());
                                                               EXPECT_TRUE(habilitados.isEmpty())
                                                                   << habilitados.join(QLatin1Char('\n')).toStdString();
                                                               // Space on the focused button presses it as a user
                                                               // would; this accepts the report and the restore
                                                               // continues.
                                                               testing_support::KeyClick(f.Cmd(0).Button(),
                                                                                         Qt::Key_Space);
                                                           });
        Pulsar("mnuRecuperarCop");
        rec.VerifyAllShown();
    }
    EXPECT_EQ(Declarantes(), QStringList{"11111111H"});
    // Compared byte by byte, so the database set aside must be exactly the file that was replaced.
    EXPECT_EQ(testing_support::ReadBytes(dir.file(QStringLiteral("_bak/ZEZUVI121.BAK"))), antes);
    // The temporary folder must not remain once the restore has ended.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("_TmpCs"))));
    EXPECT_TRUE(mdi->Enabled());
    // The program works on the restored database again.
    ASSERT_TRUE(g.objBDEscritura && g.objBDEscritura->Dtb);
    // This query goes through the program's own connection, unlike Declarantes(), and so shows
    // that the connection was opened again on the restored file: one row, where the replaced
    // database had none.
    vb::Collection filas;
    EXPECT_TRUE(g.objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM DECLARANTES"), filas));
    EXPECT_EQ(filas.Count(), 1);
}

} // namespace

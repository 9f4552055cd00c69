// The copy of the support file: to the folder the job names or the user chooses, under its output
// name or the first free numbered one, the floppy drive's size and disk checks, the Retry and Cancel
// of a path not found, and the source deleted after every attempt.
#include "SalidaPrueba.h"

#include "DKPRN_GSAL/DestinationChooser.h"
#include "support/MessageRecorder.h"

#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using DKPRN_GSAL::clsFicherosSalida;
using dkprn_test::Soporte;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

namespace {

// The window side played by the test: the chooser answers as scripted, the pointer is recorded.
class SelectorGuionado : public DKPRN_GSAL::DestinationChooser {
public:
    // Records what the copier passed, then runs the hook, and hands over the path last, so a test
    // can change the disk between the choice and the copy. The path is filled in even when the
    // answer is a cancel.
    bool ChooseDestination(const std::shared_ptr<DKPRN_GMI::clsGestorMensajes>& mensajes, const QString& idioma,
                           QString& path) override
    {
        ++veces;
        idiomaVisto = idioma;
        conMensajes = mensajes != nullptr;
        punteroAlElegir = puntero;
        // An empty std::function throws when called, and most tests set no hook.
        if (alElegir)
            alElegir();
        path = ruta;
        return aceptar;
    }
    int MousePointer() const override { return puntero; }
    // Keeps the value as well as logging it, so the copier can read the pointer, change it and put
    // back what it found.
    void SetMousePointer(int p) override
    {
        puntero = p;
        punteros << p;
    }

    // By default the chooser cancels with an empty path; a test that wants a folder chosen sets
    // both fields.
    bool aceptar = false;
    QString ruta;
    std::function<void()> alElegir;
    int veces = 0;
    QString idiomaVisto;
    bool conMensajes = false;
    int puntero = 0;
    // Starts at -1 because 0 is a real pointer value, the default one; -1 left in place means the
    // chooser was not opened.
    int punteroAlElegir = -1;
    // Holds just the changes made through SetMousePointer; a test that assigns puntero directly to
    // set the scene adds no entry.
    QList<int> punteros;
};

// Gives each test a source of 1000 bytes, an empty destination folder, a copier ready to run and a
// scripted chooser in place of the window.
class FicherosSalida : public testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<SelectorGuionado>();
        // The pointer is taken before ownership moves to the module. It is good for as long as
        // this chooser stays installed.
        selector = s.get();
        anterior = DKPRN_GSAL::SetDestinationChooser(std::move(s));
        ASSERT_TRUE(QDir().mkpath(destino));
        WriteBytes(fuente, Soporte(1000));
        trabajo.Preparar(copia, fuente, QStringLiteral("ZD349"));
    }
    // Puts back the chooser found at SetUp; the scripted one comes back as the discarded result
    // and is destroyed there.
    void TearDown() override { DKPRN_GSAL::SetDestinationChooser(std::move(anterior)); }
    // Closes the errors file before reading it, so call it after the last copy that may write a
    // finding. Latin-1 gives one character for each byte, which keeps the column positions of the
    // lines, and the empty piece after the last line break is dropped.
    QStringList LineasErrores()
    {
        trabajo.errores->booCerrarFicErrores();
        return QString::fromLatin1(ReadBytes(dir.file(QStringLiteral("ERR.TXT"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Declared first because the job and the two paths below are built from it; members are
    // initialised in order of declaration and destroyed in reverse, so the folder outlives what
    // uses it.
    ScratchDir dir;
    MessageRecorder cajas;
    dkprn_test::TrabajoImpresion trabajo{dir};
    SelectorGuionado* selector = nullptr;
    std::unique_ptr<DKPRN_GSAL::DestinationChooser> anterior;
    const QString fuente = dir.file(QStringLiteral("TZD1234.TMP"));
    const QString destino = dir.file(QStringLiteral("Entrega"));
    clsFicherosSalida copia;
};

TEST_F(FicherosSalida, AFolderOfTheJobIsCopiedToWithoutTheChooser)
{
    // A pointer other than the default, so that the check at the end can tell one put back from
    // one reset to 0.
    selector->puntero = 11;
    // The spaces around the folder are trimmed, as strRutaSoporte shows below.
    EXPECT_TRUE(copia.booMostrar(QStringLiteral("  ") + destino + QStringLiteral(" ")));
    EXPECT_TRUE(copia.BooAceptar);
    EXPECT_EQ(selector->veces, 0);
    EXPECT_EQ(copia.strRutaSoporte, destino);
    EXPECT_EQ(copia.strFicheroSalida, QStringLiteral("ZD349"));
    EXPECT_EQ(ReadBytes(destino + QStringLiteral("/ZD349")), Soporte(1000));
    EXPECT_FALSE(QFile::exists(fuente));
    // No work file is left in the destination.
    EXPECT_EQ(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ZD349")});
    EXPECT_EQ(trabajo.progreso->progreso, vb::Currency::FromUnits(100));
    EXPECT_EQ(trabajo.progreso->enCurso, QStringList{QStringLiteral("Copiando el fichero de soporte ...")});
    EXPECT_EQ(trabajo.progreso->general, QStringList{destino + QStringLiteral("/ZD349")});
    EXPECT_EQ(selector->puntero, 11);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicherosSalida, AFileOfThatNameIsReplacedAndALinkThereIsNotFollowed)
{
    const QString otro = dir.file(QStringLiteral("otro.txt"));
    WriteBytes(otro, "no tocar");
    // The output name is taken by a link to otro.txt. Writing through it would overwrite that
    // file, so the copy has to take the place of the link itself.
    ASSERT_TRUE(QFile::link(otro, destino + QStringLiteral("/ZD349")));
    EXPECT_TRUE(copia.booMostrar(destino));
    EXPECT_EQ(ReadBytes(otro), QByteArray("no tocar"));
    EXPECT_FALSE(QFileInfo(destino + QStringLiteral("/ZD349")).isSymLink());
    EXPECT_EQ(ReadBytes(destino + QStringLiteral("/ZD349")), Soporte(1000));

    // The first copy deleted its source, so it is written again, shorter this time: any rest of
    // the 1000 earlier bytes would show in the comparison.
    WriteBytes(fuente, "segunda");
    clsFicherosSalida segunda;
    trabajo.Preparar(segunda, fuente, QStringLiteral("ZD349"));
    EXPECT_TRUE(segunda.booMostrar(destino));
    EXPECT_EQ(ReadBytes(destino + QStringLiteral("/ZD349")), QByteArray("segunda"));
}

TEST_F(FicherosSalida, ADeferredCopyTakesTheNameOnlyWhenCommittedAndADroppedOneLeavesTheEarlierFile)
{
    const QString ruta = destino + QStringLiteral("/ZD349");
    WriteBytes(ruta, "anterior");
    // Lists hidden and system files too, so that a work file left beside the copy would be seen.
    const auto entradas = [&] {
        return QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    // The dropped copy goes first: it leaves "anterior" under the name, which is the state the
    // committed pass needs to start from.
    for (const bool confirmar : {false, true}) {
        SCOPED_TRACE(confirmar);
        WriteBytes(fuente, "nuevo");
        clsFicherosSalida diferida;
        trabajo.Preparar(diferida, fuente, QStringLiteral("ZD349"));
        diferida.booDiferirCopia = true;
        EXPECT_TRUE(diferida.booMostrar(destino));
        // Asserted, since the lines below dereference it.
        ASSERT_TRUE(diferida.objCopiaPendiente);
        // Whole and synced beside it; the earlier file untouched.
        EXPECT_EQ(ReadBytes(ruta), QByteArray("anterior"));
        EXPECT_EQ(ReadBytes(diferida.objCopiaPendiente->TemporaryPath()), QByteArray("nuevo"));
        if (confirmar) {
            EXPECT_TRUE(diferida.objCopiaPendiente->Commit());
        }
        // Letting go of the pending copy without Commit removes its temporary file and leaves the
        // name alone; after Commit there is nothing left to undo. It has to come before the folder
        // is listed.
        diferida.objCopiaPendiente.reset();
        EXPECT_EQ(ReadBytes(ruta), confirmar ? QByteArray("nuevo") : QByteArray("anterior"));
        EXPECT_EQ(entradas(), QStringList{"ZD349"});
    }
}

TEST_F(FicherosSalida, AFreeNumberedNameIsTakenWhenAskedFor)
{
    // Number 1 is taken by a file and number 2 by a folder. Both count as taken, so the copy gets
    // number 3: the output name, an E and six digits.
    WriteBytes(destino + QStringLiteral("/ZD349E000001"), "uno");
    ASSERT_TRUE(QDir().mkpath(destino + QStringLiteral("/ZD349E000002")));
    EXPECT_TRUE(copia.booMostrar(destino, nullptr, true));
    // The field is changed to the name really used, so the caller can learn it after the copy.
    EXPECT_EQ(copia.strFicheroSalida, QStringLiteral("ZD349E000003"));
    EXPECT_EQ(ReadBytes(destino + QStringLiteral("/ZD349E000003")), Soporte(1000));
    EXPECT_EQ(ReadBytes(destino + QStringLiteral("/ZD349E000001")), QByteArray("uno"));
    EXPECT_EQ(trabajo.progreso->general, QStringList{destino + QStringLiteral("/ZD349E000003")});
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicherosSalida, WithEveryNumberedNameTakenNothingIsReplaced)
{
    // Fills the whole range, from ZD349E000001 to ZD349E004999; the number is padded with zeros to
    // six digits. The files are empty, so a copy written over one would show in its size.
    for (int n = 1; n <= 4999; ++n)
        WriteBytes(destino + QStringLiteral("/ZD349E%1").arg(n, 6, 10, QLatin1Char('0')), QByteArray());
    cajas.Expect(destino, vb::vbOK, QStringLiteral("Generar Ficheros"));
    EXPECT_FALSE(copia.booMostrar(destino, nullptr, true));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, int(vb::vbCritical));
    EXPECT_EQ(QDir(destino).entryList(QDir::Files).size(), 4999);
    EXPECT_EQ(QFileInfo(destino + QStringLiteral("/ZD349E004999")).size(), 0);
    // No number was free, so the field keeps the plain name, and the source stays because no copy
    // was started.
    EXPECT_EQ(copia.strFicheroSalida, QStringLiteral("ZD349"));
    EXPECT_TRUE(QFile::exists(fuente));
}

TEST_F(FicherosSalida, AFileTooBigForAFloppyIsAGraveFindingWithoutABox)
{
    // One byte over the 1,400,000 that a floppy is taken to hold.
    WriteBytes(fuente, Soporte(1400001));
    // Into the caller's collection when one is given.
    const vb::CollectionPtr errores = vb::Collection::New();
    // The drive letter alone is enough and becomes "A:". The size is looked at before the disk, so
    // no box asks for one, and the source is deleted although nothing was copied.
    EXPECT_FALSE(copia.booMostrar(QStringLiteral("a"), errores));
    EXPECT_FALSE(QFile::exists(fuente));
    EXPECT_EQ(copia.strRutaSoporte, QStringLiteral("A:"));
    ASSERT_EQ(errores->Count(), 1);
    // Each finding is itself a collection with its fields under keys; the outer one counts from 1.
    const vb::CollectionPtr e = vb::ToCollection(errores->Item(1));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Item(QStringLiteral("CORRELATIVO")).toInt(), 0);
    EXPECT_EQ(e->ItemText(QStringLiteral("CODIGO")), QStringLiteral("308"));
    EXPECT_EQ(e->ItemText(QStringLiteral("TIPO")), QStringLiteral("GRV"));
    EXPECT_TRUE(e->ItemText(QStringLiteral("DESCRIPCION")).startsWith(QStringLiteral("El fichero de soporte supera")));
    EXPECT_EQ(e->ItemText(QStringLiteral("REFERENCIA")), QString());
    // The manager counts the finding as grave even though it went to the caller's collection and
    // not to the file.
    EXPECT_EQ(trabajo.errores->lngErroresGraves(), 1);

    // Else into the errors file.
    WriteBytes(fuente, Soporte(1400001));
    clsFicherosSalida otra;
    trabajo.Preparar(otra, fuente, QStringLiteral("ZD349"));
    EXPECT_FALSE(otra.booMostrar(QStringLiteral("B:\\SOPORTE")));
    // Stays true though the copy failed: false is kept for a user who gave up, so a caller needs
    // both this and the result.
    EXPECT_TRUE(otra.BooAceptar);
    EXPECT_FALSE(QFile::exists(fuente));
    const QStringList lineas = LineasErrores();
    // One line and not two: the first finding went to the collection alone.
    ASSERT_EQ(lineas.size(), 1);
    // Nine columns from position 42: the code, a space, the type and two spaces of padding.
    EXPECT_EQ(lineas[0].mid(42, 9), QStringLiteral("308 GRV  "));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicherosSalida, AFloppyDriveWithoutDiskAsksForOneAndNamesNoFolderHere)
{
    struct Caso {
        QString idioma;
        QString unidad;
        QString pregunta;
    };
    // The path is put in capitals before it is shown: "a" is asked for as "A:", and "b:\soporte"
    // as "B:\SOPORTE", folder included.
    const Caso casos[] = {
        {"C", "a", "Inserte un disco en la unidad A:"},
        {"E", "b:\\soporte", "Sar ezazu disko unitatean:B:\\SOPORTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidad.toStdString());
        // Exactly 1,400,000 bytes fit; Cancel gives up the copy.
        WriteBytes(fuente, Soporte(1400000));
        clsFicherosSalida uno;
        trabajo.Preparar(uno, fuente, QStringLiteral("ZD349"), c.idioma);
        cajas.Expect(c.pregunta, vb::vbCancel, QStringLiteral("Atención..."));
        EXPECT_FALSE(uno.booMostrar(c.unidad));
        EXPECT_FALSE(uno.BooAceptar);
        // Giving up at the disk question still deletes the source, unlike cancelling the chooser.
        EXPECT_FALSE(QFile::exists(fuente));
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Last().text, c.pregunta);
        EXPECT_EQ(cajas.Last().style, int(vb::vbOKCancel));
    }
    // OK goes on without asking again; the drive is no folder here: path not found.
    WriteBytes(fuente, Soporte(10));
    clsFicherosSalida dos;
    trabajo.Preparar(dos, fuente, QStringLiteral("ZD349"));
    // Two boxes in the order they must come: the answer to the first leads to the attempt that
    // brings up the second.
    cajas.Expect(QStringLiteral("Inserte un disco en la unidad A:"), vb::vbOK, QStringLiteral("Atención..."));
    cajas.Expect(QStringLiteral("No se encuentra la ruta de destino: A:"), vb::vbCancel,
                 QStringLiteral("Generar Ficheros"));
    EXPECT_FALSE(dos.booMostrar(QStringLiteral("A")));
    EXPECT_FALSE(dos.BooAceptar);
    EXPECT_FALSE(QFile::exists(fuente));
    cajas.VerifyAllShown();
    // Neither a missing disk nor a path not found is counted as a grave finding; they are settled
    // in their boxes.
    EXPECT_EQ(trabajo.errores->lngErroresGraves(), 0);
}

TEST_F(FicherosSalida, ACancelledChooserCopiesAndDeletesNothing)
{
    selector->puntero = 11;
    selector->aceptar = false;
    // The chooser hands back a good folder along with its cancel, to show that the path is not
    // used unless it was accepted.
    selector->ruta = destino;
    // A cancelled choice is not a failure: the result is true and BooAceptar, false, is what tells
    // it from a finished copy.
    EXPECT_TRUE(copia.booMostrar(QString()));
    EXPECT_FALSE(copia.BooAceptar);
    EXPECT_EQ(selector->veces, 1);
    // The chooser is opened under the default pointer, and the 11 in place before the call is back
    // afterwards.
    EXPECT_EQ(selector->punteroAlElegir, 0);
    EXPECT_EQ(selector->puntero, 11);
    EXPECT_TRUE(QFile::exists(fuente));
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_TRUE(trabajo.progreso->enCurso.isEmpty());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicherosSalida, TheChosenFolderIsCopiedTo)
{
    selector->aceptar = true;
    selector->ruta = destino;
    // Fills the copier again to change its language to Basque, which must reach both the chooser
    // and the progress text.
    trabajo.Preparar(copia, fuente, QStringLiteral("ZD349"), QStringLiteral("E"));
    // No collection for the findings, and a numbered name asked for: the folder is empty, so it
    // gets number 1.
    EXPECT_TRUE(copia.booMostrar(QString(), nullptr, true));
    EXPECT_TRUE(copia.BooAceptar);
    EXPECT_EQ(selector->idiomaVisto, QStringLiteral("E"));
    EXPECT_TRUE(selector->conMensajes);
    EXPECT_EQ(copia.strRutaSoporte, destino);
    EXPECT_EQ(ReadBytes(destino + QStringLiteral("/ZD349E000001")), Soporte(1000));
    EXPECT_FALSE(QFile::exists(fuente));
    EXPECT_EQ(trabajo.progreso->enCurso, QStringList{QStringLiteral("Euskarri-fitxategia kopiatzen ...")});
}

TEST_F(FicherosSalida, ADestinationRemovedBeforeTheCopyOffersRetryThenCancel)
{
    selector->aceptar = true;
    selector->ruta = destino;
    // Runs after the chooser has been asked and before its path is used, so the folder is accepted
    // and then is gone when the copy begins.
    selector->alElegir = [this] { QDir(destino).removeRecursively(); };
    const QString texto = QStringLiteral("No se encuentra la ruta de destino: ") + destino;
    // Retry finds the folder still missing, so the same message comes a second time, and its
    // Cancel ends the copy.
    cajas.Expect(texto, vb::vbRetry, QStringLiteral("Generar Ficheros"));
    cajas.Expect(texto, vb::vbCancel, QStringLiteral("Generar Ficheros"));
    EXPECT_FALSE(copia.booMostrar(QString()));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, int(vb::vbRetryCancel | vb::vbCritical));
    EXPECT_FALSE(copia.BooAceptar);
    EXPECT_FALSE(QFile::exists(fuente));
    // The pointer: default for the chooser, back, default for each box, the hourglass to retry, back.
    EXPECT_EQ(selector->punteros, (QList<int>{0, 0, 0, 11, 0, 0}));
}

TEST_F(FicherosSalida, DiskErrorsOfferRetryAndOtherFailuresShowTheirDescription)
{
    // A destination that is a file: path not found (307).
    const QString fichero = dir.file(QStringLiteral("no_es_carpeta"));
    WriteBytes(fichero, "x");
    cajas.Expect(QStringLiteral("No se encuentra la ruta de destino: ") + fichero, vb::vbCancel,
                 QStringLiteral("Generar Ficheros"));
    EXPECT_FALSE(copia.booMostrar(fichero));
    EXPECT_FALSE(copia.BooAceptar);
    cajas.VerifyAllShown();

    // A source the system cannot read as a file (a socket): the device is not ready (306).
    const QString socket = dir.file(QStringLiteral("s"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Asserted at each step: without a bound socket there would be no such file, and the copy
    // would fail for another reason.
    ASSERT_GE(fd, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const QByteArray nombre = QFile::encodeName(socket);
    // The address holds a path of fixed length. The strict comparison leaves room for the closing
    // zero, which the zeroed structure already supplies, so a scratch path that is too long stops
    // the test before the bytes are copied.
    ASSERT_LT(size_t(nombre.size()), sizeof direccion.sun_path);
    std::memcpy(direccion.sun_path, nombre.constData(), size_t(nombre.size()));
    // Binding is what creates the socket's entry in the folder; it exists there but cannot be
    // opened as a file.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion), 0);
    clsFicherosSalida deSocket;
    trabajo.Preparar(deSocket, socket, QStringLiteral("ZD349"), QStringLiteral("E"));
    cajas.Expect(QStringLiteral("Helmuga-unitatea ez dago prest: ") + destino, vb::vbCancel,
                 QStringLiteral("Generar Ficheros"));
    EXPECT_FALSE(deSocket.booMostrar(destino));
    EXPECT_FALSE(deSocket.BooAceptar);
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, int(vb::vbRetryCancel | vb::vbCritical));
    ::close(fd);

    // A folder without write permission: its description, no retry.
    if (::geteuid() != 0) {
        // Root is not held back by permission bits and would be able to write here, hence the
        // condition on the user.
        const QString cerrada = dir.file(QStringLiteral("cerrada"));
        ASSERT_TRUE(QDir().mkpath(cerrada));
        // Reading and entering stay allowed, so the folder is found and the failure comes from
        // creating the file in it.
        ASSERT_TRUE(QFile::setPermissions(cerrada, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        WriteBytes(fuente, "x");
        clsFicherosSalida sinPermiso;
        trabajo.Preparar(sinPermiso, fuente, QStringLiteral("ZD349"));
        cajas.Expect(QStringLiteral("Error de acceso a la ruta o el archivo"), vb::vbOK,
                     QStringLiteral("Generar Ficheros"));
        EXPECT_FALSE(sinPermiso.booMostrar(cerrada));
        // This box has just an OK, so the user has not given up: BooAceptar stays true, where
        // Cancel in a retry box makes it false.
        EXPECT_TRUE(sinPermiso.BooAceptar);
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Last().style, int(vb::vbInformation));
        EXPECT_FALSE(QFile::exists(fuente));
        // Write permission is given back so that the scratch folder can be cleared away.
        QFile::setPermissions(cerrada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(FicherosSalida, AMissingSourceFailsWithItsBox)
{
    ASSERT_TRUE(QFile::remove(fuente));
    // A missing source gets a plain critical box with OK: it is told apart from the missing
    // destination, which offers Retry.
    cajas.Expect(QStringLiteral("No se ha encontrado el archivo: ") + fuente, vb::vbOK,
                 QStringLiteral("Generar Ficheros"));
    EXPECT_FALSE(copia.booMostrar(destino));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, int(vb::vbCritical));
    EXPECT_TRUE(QDir(destino).isEmpty());
}

TEST_F(FicherosSalida, AnEmptyChosenFolderFailsSilentlyAndKeepsTheSource)
{
    selector->aceptar = true;
    // Accepted, but without a path: the copy fails before it starts, so there is no box, the
    // source stays and BooAceptar keeps the user's yes.
    selector->ruta = QString();
    EXPECT_FALSE(copia.booMostrar(QString()));
    EXPECT_TRUE(copia.BooAceptar);
    EXPECT_TRUE(QFile::exists(fuente));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicherosSalida, WithoutAChooserInstalledTheChoiceFails)
{
    // Removing the scripted chooser destroys it, so selector must not be used from here on.
    // TearDown still puts back the earlier one.
    DKPRN_GSAL::SetDestinationChooser(nullptr);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Mostrar"));
    EXPECT_FALSE(copia.booMostrar(QString()));
    cajas.VerifyAllShown();
    EXPECT_TRUE(QFile::exists(fuente));
}

// The copy onto a full disk: message 305 with the destination, Retry and Cancel, and no part of the
// copy left on the disk. The disk is a small memory file system that this test program mounts when it
// runs again in a user and mount namespace of its own (the variable names the mount point there).
TEST(CopiaDiscoLleno, UnDiscoLlenoOfreceReintentarYCancelarNoDejaNadaEnElDisco)
{
    // Also tells the two runs apart: empty in the normal run, which starts the second one, and set
    // to the mount point in that second run.
    const char* const kVariable = "DKPRN_GSAL_DISCO_LLENO";
    const QString montaje = QString::fromLocal8Bit(qgetenv(kVariable));
    if (montaje.isEmpty()) {
        ScratchDir dir;
        const QString disco = dir.file(QStringLiteral("disco"));
        ASSERT_TRUE(QDir().mkpath(disco));
        // The running test's own name builds the filter, so the second run executes this test
        // alone and renaming it needs no change here.
        const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariable), disco);
        p.setProcessEnvironment(entorno);
        // Both outputs together, so that a refusal written by unshare is found in the same text as
        // the test report.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The link to this program is resolved here, in this process; inside the child it would
        // name unshare. Mapping the user to root in the new namespace is what allows the mount.
        p.start(QStringLiteral("unshare"),
                {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                 QStringLiteral("--"), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(prueba->test_suite_name()), QString::fromLatin1(prueba->name()))});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString salida = QString::fromLocal8Bit(p.readAll());
        // Without this line the test program did not start there, which means the namespace was
        // refused: the test is skipped and not failed.
        if (!salida.contains(QStringLiteral("[ RUN      ]")))
            GTEST_SKIP() << "no user and mount namespace here: " << qPrintable(salida);
        EXPECT_EQ(p.exitCode(), 0) << qPrintable(salida);
        // The count matters: a filter that matched nothing would also end with code 0.
        EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(salida);
        // The mount belongs to the child's namespace, so from here the folder is the plain empty
        // one.
        EXPECT_TRUE(QDir(disco).isEmpty());
        return;
    }
    // In the namespace: a disk of 64 KiB for a support file of 200 KB.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(montaje).constData(), "tmpfs", 0, "size=64k"), 0)
        << std::strerror(errno);
    // The source is in a scratch folder away from the small disk, so it is the copy alone that
    // fills it.
    ScratchDir dir;
    MessageRecorder cajas;
    dkprn_test::TrabajoImpresion trabajo{dir};
    const QString fuente = dir.file(QStringLiteral("TZD1.TMP"));
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        // Written in each pass, because the attempt before has deleted it.
        WriteBytes(fuente, Soporte(200000));
        clsFicherosSalida copia;
        trabajo.Preparar(copia, fuente, QStringLiteral("ZD349"), QString::fromLatin1(idioma));
        const QString texto = QString::fromUtf8(idioma[0] == 'C' ? "El disco de destino está lleno: "
                                                                 : "Helmuga-diskoa beteta dago: ") +
                              montaje;
        // Retry meets the same full disk: 200,000 bytes do not fit in 65,536 however often it is
        // tried, so the message returns and Cancel ends it.
        cajas.Expect(texto, vb::vbRetry, QStringLiteral("Generar Ficheros"));
        cajas.Expect(texto, vb::vbCancel, QStringLiteral("Generar Ficheros"));
        EXPECT_FALSE(copia.booMostrar(montaje));
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Last().style, int(vb::vbRetryCancel | vb::vbCritical));
        EXPECT_FALSE(copia.BooAceptar);
        // Nothing of the copy is left on the disk, and the source is gone as after every attempt.
        EXPECT_EQ(QDir(montaje).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_FALSE(QFile::exists(fuente));
    }
    // Two boxes for each of the two languages.
    EXPECT_EQ(cajas.Count(), 4);
    ::umount(QFile::encodeName(montaje).constData());
}

} // namespace

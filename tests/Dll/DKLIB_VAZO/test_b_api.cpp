// B_API: programs started by their command line (with and without waiting), documents and
// addresses handed to the desktop's openers (a recording document opener and a stand-in xdg-open),
// folders shown in the file manager.
#include "DKLIB_VAZO/B_API.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "win/DocumentOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Polls for up to ten seconds until the condition holds.
template <class Condicion>
bool Esperar(Condicion condicion)
{
    // The condition is tried before the first sleep, so one that already holds costs no time.
    for (int i = 0; i < 200 && !condicion(); ++i)
        QThread::msleep(50);
    // Asks once more, which catches a condition that came true during the last sleep. It also
    // means the condition runs again after succeeding, so it must be harmless to repeat.
    return condicion();
}

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// The assertion inside only leaves this function: if the file cannot be opened the test is marked
// as failed but its remaining steps still run.
void Escribir(const QString& ruta, const QByteArray& datos, bool ejecutable = false)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
    // Closed before anyone uses the path, so that the whole content is on disk when a script is
    // started from it.
    f.close();
    if (ejecutable)
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(B_API_LanzarProceso, BlankLineStartsNothing)
{
    MessageRecorder cajas;
    QString error = QStringLiteral("previo");
    // Nothing to start counts as success, and the old text in error is cleared, so callers can
    // read error without emptying it first.
    EXPECT_TRUE(DKLIB_VAZO::B_API::booLanzarProceso(QStringLiteral("   "), 1, true, error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(B_API_LanzarProceso, AMissingProgramGivesItsBoxAndItsText)
{
    ScratchDir dir;
    MessageRecorder cajas;
    // The title is fixed here but not the wording; the box is compared below with the text handed
    // back in error.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("booLanzarProceso"));
    QString error;
    EXPECT_FALSE(DKLIB_VAZO::B_API::booLanzarProceso(dir.file(QStringLiteral("no_existe")) + QStringLiteral(" -x"), 1,
                                                     false, error));
    ASSERT_EQ(cajas.Count(), 1);
    EXPECT_FALSE(error.isEmpty());
    // The user and the caller get the same explanation, so a caller that shows error as well would
    // repeat the box.
    EXPECT_EQ(error, cajas.Last().text);
}

// The program writes its mark after a pause: waiting returns after it, not waiting before it.
TEST(B_API_LanzarProceso, WaitingReturnsOnceTheProgramHasEnded)
{
    ScratchDir dir;
    MessageRecorder cajas;
    const QString programa = dir.file(QStringLiteral("marca.sh"));
    Escribir(programa, "#!/bin/sh\nsleep 0.5\ntouch \"$1\"\n", true);
    for (const bool esperar : {true, false}) {
        SCOPED_TRACE(esperar);
        // The name has a blank and goes into the command line without quotes, yet the script must
        // receive it whole as its first argument: a split there would create a different file and
        // the mark would never appear.
        const QString marca = dir.file(esperar ? QStringLiteral("con espera") : QStringLiteral("sin espera"));
        QString error;
        EXPECT_TRUE(DKLIB_VAZO::B_API::booLanzarProceso(programa + QStringLiteral(" ") + marca, 1, esperar, error));
        EXPECT_EQ(error, QString());
        // The script sleeps half a second before making the mark. Straight after the call it
        // exists if the call waited and is still absent if it did not.
        EXPECT_EQ(QFileInfo::exists(marca), esperar);
        if (!esperar) {
            // Shows that the program really was started, and keeps the folder alive until the
            // script has finished with it.
            EXPECT_TRUE(Esperar([&] { return QFileInfo::exists(marca); }));
        }
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// Replaces both ways out to the desktop for the length of a test: files and folders reach a
// recording opener and end in abiertos, while web addresses reach a script found through PATH and
// end in a text file read by Direcciones. Both are global to the process, so TearDown must put
// back what SetUp changed.
class B_API_Abrir : public testing::Test {
protected:
    void SetUp() override
    {
        auto abridor = std::make_unique<win::RecordingDocumentOpener>();
        // Ownership passes to the global opener two lines below, so this pointer is kept for
        // changing its result. It must not be used after TearDown; the list in abiertos is shared
        // and does not depend on it.
        m_abridor = abridor.get();
        abiertos = abridor->Opened();
        m_previo = win::SetDocumentOpener(std::move(abridor));
        // Addresses go to xdg-open: a stand-in of the test's folder writes down what it was given.
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("bin"))));
        // Writes one argument per line and appends, so a second call or an extra argument would
        // show as another line.
        Escribir(dir.file(QStringLiteral("bin/xdg-open")),
                 QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n")
                     .arg(dir.file(QStringLiteral("direcciones.txt")))
                     .toUtf8(),
                 true);
        m_path = qgetenv("PATH");
        // The test's folder goes in front, so its xdg-open is found before a real one, and the old
        // folders stay behind it for the other programs.
        qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))) + ":" + m_path);
    }
    void TearDown() override
    {
        win::SetDocumentOpener(std::move(m_previo));
        qputenv("PATH", m_path);
    }
    QStringList Direcciones() const
    {
        // No file yet means that the script has not run, which is an empty list and not an error;
        // the polling relies on it.
        QFile f(dir.file(QStringLiteral("direcciones.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    ScratchDir dir;
    std::shared_ptr<QStringList> abiertos;
    win::RecordingDocumentOpener* m_abridor = nullptr;

private:
    std::unique_ptr<win::DocumentOpener> m_previo;
    QByteArray m_path;
};

TEST_F(B_API_Abrir, ALocalFileReachesTheOpenerUnquotedAndTheWorkingFolderComesBackQuoted)
{
    MessageRecorder cajas;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("a b"))));
    const QString ini = dir.file(QStringLiteral("a b/x.ini"));
    Escribir(ini, "[KTR]\r\n");
    // The folder goes in and comes back changed through the same argument: vuelta is what the
    // caller finds there afterwards.
    struct Caso {
        QString carpeta;
        QString vuelta;
    };
    // A folder comes back between double quotes, and an empty one stays empty instead of turning
    // into a pair of quotes.
    for (const Caso& c : {Caso{QStringLiteral("/data"), QStringLiteral("\"/data\"")}, Caso{QString(), QString()}}) {
        QString parametros = QStringLiteral("-p");
        QString carpeta = c.carpeta;
        EXPECT_TRUE(DKLIB_VAZO::B_API::booAbrirConProgramaAsociado(0, ini, parametros, carpeta));
        EXPECT_EQ(carpeta, c.vuelta);
        EXPECT_EQ(parametros, QStringLiteral("-p"));
    }
    // One entry for each round. The path has a blank in it and still arrives as it is, with no
    // quotes added.
    EXPECT_EQ(*abiertos, QStringList({ini, ini}));
    // The answer is whether the opener started.
    m_abridor->result = false;
    QString parametros, carpeta;
    EXPECT_FALSE(DKLIB_VAZO::B_API::booAbrirConProgramaAsociado(0, ini, parametros, carpeta));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(B_API_Abrir, AddressesGoToTheDesktopAndEverythingElseIsRefused)
{
    const QString fichero = dir.file(QStringLiteral("real.ini"));
    Escribir(fichero, "x");
    // The link leads to a file that exists, so it is refused for being a link and not for a
    // missing target.
    const QString enlace = dir.file(QStringLiteral("enlace.ini"));
    ASSERT_TRUE(QFile::link(fichero, enlace));
    MessageRecorder cajas;
    const QString titulo = QStringLiteral("Abrir con programa asociado");
    // One example for each reason to refuse: a file: address, a scheme that is not for web pages,
    // a missing file, a symbolic link and a folder.
    const QString rechazados[] = {QStringLiteral("file:/x"), QStringLiteral("ftp://servidor.example/x"),
                                  dir.file(QStringLiteral("no_existe.ini")), enlace, dir.path()};
    for (const QString& d : rechazados) {
        SCOPED_TRACE(d.toStdString());
        cajas.Expect(QString(), vb::vbOK, titulo);
        QString parametros, carpeta;
        EXPECT_FALSE(DKLIB_VAZO::B_API::booAbrirConProgramaAsociado(0, d, parametros, carpeta));
    }
    // One box for each of the five refusals, and none of them got as far as the opener.
    EXPECT_EQ(cajas.Count(), 5);
    EXPECT_TRUE(abiertos->isEmpty());

    QString parametros, carpeta;
    EXPECT_TRUE(DKLIB_VAZO::B_API::booAbrirConProgramaAsociado(0, QStringLiteral("https://ejemplo.example/ayuda?tema=1"),
                                                                parametros, carpeta));
    // The script is a process of its own and may write after the call has returned, hence the wait
    // before comparing.
    EXPECT_TRUE(Esperar([&] { return !Direcciones().isEmpty(); }));
    EXPECT_EQ(Direcciones(), QStringList({QStringLiteral("https://ejemplo.example/ayuda?tema=1")}));
    // Still the five from before: opening the address added no box.
    EXPECT_EQ(cajas.Count(), 5);
}

TEST_F(B_API_Abrir, OnlyAnExistingFolderIsExplored)
{
    MessageRecorder cajas;
    const QString fichero = dir.file(QStringLiteral("f.txt"));
    Escribir(fichero, "x");
    // The call gives no answer to check, so the opener's list is the evidence: of the three paths
    // the folder alone arrives, and the file and the missing path are dropped without a box.
    DKLIB_VAZO::B_API::ExplorarCarpeta(0, dir.path());
    DKLIB_VAZO::B_API::ExplorarCarpeta(0, fichero);
    DKLIB_VAZO::B_API::ExplorarCarpeta(0, dir.file(QStringLiteral("no_existe")));
    EXPECT_EQ(*abiertos, QStringList({dir.path()}));
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace

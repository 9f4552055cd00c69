// The steps of an update against the HTTPS test server on 127.0.0.1 (test mode, its certificate
// through TZKFTP.INI): the signed description fetched, verified and kept; the package fetched and
// checked by size, SHA-256 (judged by sha256sum) and CONTROL; the verified package staged beside the
// program with hostile ones refused; and the switch to the staged files at the next start.
#include "DKLIB_VAZO/UpdateSteps.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/OpenSslTool.h"
#include "support/QStringPrinter.h"
#include "support/ServidorHttps.h"
#include "support/TestEnv.h"
#include "ServidorActualizaciones.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::UpdateSteps;
using actualizaciones_prueba::Arbol;
using actualizaciones_prueba::Sha256sum;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using Resultado = UpdateSteps::Resultado;

class PasosActualizacion : public actualizaciones_prueba::ServidorActualizaciones {
protected:
    std::unique_ptr<UpdateSteps> Pasos(int major = 3, int minor = 0, int revision = 0)
    {
        auto p = std::make_unique<UpdateSteps>();
        p->strArchivoActualizaciones = QStringLiteral("https://actualizaciones.example/dekor/ACTUALIZACION.IAV");
        p->strCarpetaTrabajo = m_dir.file(QStringLiteral("trabajo"));
        p->booPruebas = true;
        p->lngAppMajor = major;
        p->lngAppMinor = minor;
        p->lngAppRevision = revision;
        p->objGesMsg = m_tabla;
        p->bytClavePublica = m_clave.Publica();
        return p;
    }
    // A search that must succeed.
    void Buscar(UpdateSteps& pasos, DKLIB_VAZO::clsActualizacion& d)
    {
        bool falloDescarga = false;
        QString error;
        ASSERT_TRUE(pasos.booBuscar(d, nullptr, falloDescarga, error)) << error.toStdString();
    }

};

TEST_F(PasosActualizacion, TheSignedDescriptionIsKeptAndComparedWithTheProgram)
{
    testing_support::MessageRecorder cajas;
    Publicar(m_bueno);
    struct Caso {
        int major, minor, revision, comparacion;
    };
    for (const Caso& c : {Caso{3, 0, 0, 1}, Caso{3, 1, 0, 0}, Caso{3, 1, 1, -1}, Caso{4, 0, 0, -1}}) {
        auto pasos = Pasos(c.major, c.minor, c.revision);
        DKLIB_VAZO::clsActualizacion d;
        Buscar(*pasos, d);
        EXPECT_EQ(pasos->CompararVersion(d), c.comparacion) << c.major << c.minor << c.revision;
    }
    EXPECT_EQ(ReadBytes(Descargas(QStringLiteral("ACTUALIZACION.IAV"))),
              ReadBytes(Servido(QStringLiteral("ACTUALIZACION.IAV"))));
    EXPECT_EQ(ReadBytes(Descargas(QStringLiteral("ACTUALIZACION.IAV.sig"))),
              ReadBytes(Servido(QStringLiteral("ACTUALIZACION.IAV.SIG"))));

    // Unreachable: a download failure; the kept pair loads, checked again; a changed one does not.
    QFile::remove(Servido(QStringLiteral("ACTUALIZACION.IAV")));
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    bool falloDescarga = false;
    QString error;
    EXPECT_FALSE(pasos->booBuscar(d, nullptr, falloDescarga, error));
    EXPECT_TRUE(falloDescarga);
    DKLIB_VAZO::clsActualizacion guardada;
    EXPECT_TRUE(pasos->booCargarGuardada(guardada, error)) << error.toStdString();
    EXPECT_EQ(guardada.strDescripcionVersion_Numero(), QStringLiteral("3.1"));
    QByteArray cambiada = ReadBytes(Descargas(QStringLiteral("ACTUALIZACION.IAV")));
    cambiada.replace("APPMINOR=1", "APPMINOR=9");
    WriteBytes(Descargas(QStringLiteral("ACTUALIZACION.IAV")), cambiada);
    DKLIB_VAZO::clsActualizacion falsa;
    EXPECT_FALSE(pasos->booCargarGuardada(falsa, error));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(PasosActualizacion, ADescriptionWhoseSignatureFailsIsNeitherLoadedNorKept)
{
    Publicar(m_bueno);
    testing_support::ClaveEd25519 otra(m_dir.path(), QStringLiteral("otra"));
    otra.Firmar(Servido(QStringLiteral("ACTUALIZACION.IAV")), Servido(QStringLiteral("ACTUALIZACION.IAV.SIG")));
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    bool falloDescarga = true;
    QString error;
    EXPECT_FALSE(pasos->booBuscar(d, nullptr, falloDescarga, error));
    EXPECT_FALSE(falloDescarga);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("ACTUALIZACION.IAV"))));
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("ACTUALIZACION.IAV.sig"))));
}

TEST_F(PasosActualizacion, ThePackageIsCheckedKeptAndNotDownloadedAgain)
{
    Publicar(m_bueno);
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    Buscar(*pasos, d);
    QString error;
    ASSERT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto) << error.toStdString();
    EXPECT_EQ(Sha256sum(Descargas(QStringLiteral("PAQ.ZIP"))), Sha256sum(Servido(QStringLiteral("PAQ.ZIP"))));
    const int peticiones = int(m_servidor->Peticiones().size());
    EXPECT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto);
    EXPECT_EQ(m_servidor->Peticiones().size(), peticiones);
    // The temporary files go with the steps.
    pasos.reset();
    EXPECT_EQ(Arbol(m_dir.file(QStringLiteral("tmp"))), QStringList());
}

// A kept package that fails a check is deleted: a wrong size, one byte changed at the right size.
// A CONTROL in lower case that matches passes; one that does not match fails.
TEST_F(PasosActualizacion, TheChecksOfAPackage)
{
    testing_support::MessageRecorder cajas;
    Publicar(m_bueno);
    const QByteArray original = ReadBytes(Servido(QStringLiteral("PAQ.ZIP")));
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    Buscar(*pasos, d);
    QString error;
    QDir().mkpath(Descargas());
    WriteBytes(Descargas(QStringLiteral("PAQ.ZIP")), original + "x");
    EXPECT_EQ(pasos->Descargar(d, nullptr, error), Resultado::TamanoIncorrecto);
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    QByteArray cambiado = original;
    cambiado[10] = char(cambiado[10] ^ 1);
    WriteBytes(Descargas(QStringLiteral("PAQ.ZIP")), cambiado);
    EXPECT_EQ(pasos->Descargar(d, nullptr, error), Resultado::DigestoIncorrecto);
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    // Downloaded afresh: it passes with the lower-case CONTROL.
    EXPECT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto);
    EXPECT_EQ(ReadBytes(Descargas(QStringLiteral("PAQ.ZIP"))), original);

    QFile::remove(Descargas(QStringLiteral("PAQ.ZIP")));
    Describir("3.1.0", "0123456789ABCDEF0123456789ABCDEF");
    auto otros = Pasos();
    DKLIB_VAZO::clsActualizacion e;
    Buscar(*otros, e);
    EXPECT_EQ(otros->Descargar(e, nullptr, error), Resultado::DigestoIncorrecto);
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(PasosActualizacion, AVerifiedPackageIsStagedAndNothingIsRun)
{
    Publicar(m_bueno);
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    Buscar(*pasos, d);
    QString error;
    ASSERT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto);
    ASSERT_TRUE(pasos->booPreparar(d, Programa()));
    const QString preparada = Programa(QStringLiteral("_actualizacion"));
    EXPECT_EQ(Arbol(preparada), QStringList({"DEKOR_2012", "MODIMP/DKPRN", "MODIMP/sub/datos.txt", "VERSION"}));
    EXPECT_EQ(ReadBytes(preparada + QStringLiteral("/VERSION")), QByteArray("3.1.0"));
    for (const auto& [nombre, datos] : m_bueno) {
        const QString copia = m_dir.file(QStringLiteral("esperado"));
        WriteBytes(copia, datos);
        EXPECT_EQ(Sha256sum(preparada + QLatin1Char('/') + nombre), Sha256sum(copia)) << nombre.toStdString();
    }
    // The program is runnable, the data are not.
    EXPECT_TRUE(QFileInfo(preparada + QStringLiteral("/DEKOR_2012")).isExecutable());
    EXPECT_FALSE(QFileInfo(preparada + QStringLiteral("/MODIMP/sub/datos.txt")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(Programa(QStringLiteral("HECHO"))));
    EXPECT_FALSE(QFileInfo::exists(preparada + QStringLiteral("/HECHO")));
    EXPECT_FALSE(QFileInfo::exists(Programa(QStringLiteral("_actualizacion.tmp"))));
}

// The package is staged from a private copy checked before it is unpacked: a kept package swapped
// once the check has passed (a shared "Descargas") is never unpacked. The copy lies in a folder of
// its own that only the owner may enter, and goes at the end.
TEST_F(PasosActualizacion, APackageSwappedAfterTheCheckIsNeverUnpacked)
{
    Publicar(m_bueno);
    const QString falso = m_dir.file(QStringLiteral("falso.zip"));
    actualizaciones_prueba::ZipPython(
        falso, {{QStringLiteral("DEKOR_2012"), "#!/bin/sh\necho falso\n"}, {QStringLiteral("MODIMP/DKPRN"), "falso"}});
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    Buscar(*pasos, d);
    QString error;
    ASSERT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto);
    QStringList privada;
    QFileDevice::Permissions carpeta, copia;
    UpdateSteps::objPuntoPrueba = [&](UpdateSteps::PuntoPrueba punto) {
        if (punto != UpdateSteps::PuntoPrueba::PaqueteComprobado)
            return;
        QFile::remove(Descargas(QStringLiteral("PAQ.ZIP")));
        QFile::copy(falso, Descargas(QStringLiteral("PAQ.ZIP")));
        const QString tmp = m_dir.file(QStringLiteral("tmp"));
        // The temporary files of the downloads are there too.
        privada = Arbol(tmp).filter(QStringLiteral("/ACT"));
        if (privada.size() == 1) {
            copia = QFile::permissions(tmp + QLatin1Char('/') + privada.first());
            carpeta = QFile::permissions(QFileInfo(tmp + QLatin1Char('/') + privada.first()).absolutePath());
        }
    };
    const bool preparado = pasos->booPreparar(d, Programa());
    UpdateSteps::objPuntoPrueba = nullptr;
    ASSERT_TRUE(preparado);
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("_actualizacion/DEKOR_2012"))), m_bueno[0].second);
    EXPECT_EQ(ReadBytes(Programa(QStringLiteral("_actualizacion/MODIMP/DKPRN"))), m_bueno[1].second);
    ASSERT_EQ(privada.size(), 1) << privada.join(' ').toStdString();
    const auto soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(copia & ~soloDueno, QFileDevice::Permissions());
    EXPECT_EQ(carpeta & ~soloDueno, QFileDevice::Permissions());
    pasos.reset();
    EXPECT_EQ(Arbol(m_dir.file(QStringLiteral("tmp"))), QStringList());

    // The swapped package now fails its own check: it is deleted and nothing new is staged.
    QDir(Programa(QStringLiteral("_actualizacion"))).removeRecursively();
    auto otros = Pasos();
    EXPECT_FALSE(otros->booPreparar(d, Programa()));
    EXPECT_FALSE(QFileInfo::exists(Descargas(QStringLiteral("PAQ.ZIP"))));
    EXPECT_EQ(Arbol(Programa()), QStringList());

    // A kept package that is a link is not read through: the link goes, its target stays.
    const QString bueno = m_dir.file(QStringLiteral("bueno.zip"));
    QFile::copy(Servido(QStringLiteral("PAQ.ZIP")), bueno);
    ASSERT_TRUE(QFile::link(bueno, Descargas(QStringLiteral("PAQ.ZIP"))));
    EXPECT_FALSE(otros->booPreparar(d, Programa()));
    EXPECT_FALSE(QFileInfo(Descargas(QStringLiteral("PAQ.ZIP"))).isSymLink());
    EXPECT_EQ(ReadBytes(bueno), ReadBytes(Servido(QStringLiteral("PAQ.ZIP"))));
    EXPECT_EQ(Arbol(Programa()), QStringList());
}

TEST_F(PasosActualizacion, HostilePackagesStageNothing)
{
    const std::pair<QString, QByteArray> programa{QStringLiteral("DEKOR_2012"), "p"};
    const QList<QList<std::pair<QString, QByteArray>>> paquetes = {
        {programa, {QStringLiteral("../x"), "fuera"}},
        {programa, {QStringLiteral("enlace@"), "/etc/passwd"}},
        {programa, {QStringLiteral("ZEZUVI12.MDB"), "base"}},
        {programa, {QStringLiteral("sub/rovuzu12.mdb"), "red"}},
        {programa, {QStringLiteral("DEKOR_2012.INI"), "[x]"}},
        {programa, {QStringLiteral("_Usuarios/u"), "u"}},
        {programa, {QStringLiteral("Descargas/d"), "d"}},
        {programa, {QStringLiteral("_bak/b"), "b"}},
        {{QStringLiteral("OTRO"), "sin programa"}},
    };
    for (const auto& paquete : paquetes) {
        SCOPED_TRACE(paquete.last().first.toStdString());
        QFile::remove(Descargas(QStringLiteral("PAQ.ZIP")));
        Publicar(paquete);
        auto pasos = Pasos();
        DKLIB_VAZO::clsActualizacion d;
        Buscar(*pasos, d);
        QString error;
        ASSERT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto);
        EXPECT_FALSE(pasos->booPreparar(d, Programa()));
        EXPECT_EQ(Arbol(Programa()), QStringList());
        EXPECT_FALSE(QFileInfo::exists(m_dir.file(QStringLiteral("x"))));
    }
    EXPECT_TRUE(UpdateSteps::booEntradaPermitida(QStringLiteral("sub/OTRO.INI")));
    EXPECT_TRUE(UpdateSteps::booEntradaPermitida(QStringLiteral("_bakup")));
}

// Links planted under the names the steps write or clear: the link goes, what it points at stays.
TEST_F(PasosActualizacion, LinksUnderTheStepsNamesAreNotFollowed)
{
    Publicar(m_bueno);
    const QString fuera = m_dir.file(QStringLiteral("fuera"));
    QDir().mkpath(fuera);
    WriteBytes(fuera + QStringLiteral("/guardado"), "ajeno");
    const QString ajeno = m_dir.file(QStringLiteral("ajeno.txt"));
    WriteBytes(ajeno, "ajeno");
    QDir().mkpath(Descargas());
    ASSERT_TRUE(QFile::link(ajeno, Descargas(QStringLiteral("ACTUALIZACION.IAV"))));
    ASSERT_TRUE(QFile::link(ajeno, Descargas(QStringLiteral("ACTUALIZACION.IAV.sig"))));
    auto pasos = Pasos();
    DKLIB_VAZO::clsActualizacion d;
    Buscar(*pasos, d);
    EXPECT_EQ(ReadBytes(ajeno), QByteArray("ajeno"));
    EXPECT_FALSE(QFileInfo(Descargas(QStringLiteral("ACTUALIZACION.IAV"))).isSymLink());
    EXPECT_EQ(ReadBytes(Descargas(QStringLiteral("ACTUALIZACION.IAV"))),
              ReadBytes(Servido(QStringLiteral("ACTUALIZACION.IAV"))));
    QString error;
    ASSERT_EQ(pasos->Descargar(d, nullptr, error), Resultado::Correcto);
    for (const char* nombre : {"_actualizacion.tmp", "_actualizacion"}) {
        SCOPED_TRACE(nombre);
        QDir().mkpath(Programa());
        ASSERT_TRUE(QFile::link(fuera, Programa(QLatin1String(nombre))));
        ASSERT_TRUE(pasos->booPreparar(d, Programa()));
        EXPECT_EQ(ReadBytes(fuera + QStringLiteral("/guardado")), QByteArray("ajeno"));
        EXPECT_FALSE(QFileInfo(Programa(QStringLiteral("_actualizacion"))).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(Programa(QStringLiteral("_actualizacion/VERSION"))));
        QDir(Programa(QStringLiteral("_actualizacion"))).removeRecursively();
    }
}

class CambioVersion : public ::testing::Test {
protected:
    QString P(const QString& n = QString()) const
    {
        return m_dir.path() + (n.isEmpty() ? QString() : QLatin1Char('/') + n);
    }
    void Fichero(const QString& n, const QByteArray& datos) const
    {
        QDir().mkpath(QFileInfo(P(n)).absolutePath());
        WriteBytes(P(n), datos);
    }
    // The program folder emptied, then a program of version 1.0.0 (its print module among its files)
    // with a new version staged; with `falla`, a staged file cannot be put in place (a file stands
    // where its folder would go), so that the switch is undone.
    void ProgramaConVersionPreparada(bool falla) const
    {
        QDir(P()).removeRecursively();
        QDir().mkpath(P());
        Fichero(QStringLiteral("DEKOR_2012"), "viejo");
        Fichero(QStringLiteral("MODIMP/DKPRN"), "impresion vieja");
        Fichero(QStringLiteral("_actualizacion/DEKOR_2012"), "nuevo");
        Fichero(QStringLiteral("_actualizacion/MODIMP/DKPRN"), "impresion nueva");
        Fichero(QStringLiteral("_actualizacion/MODIMP/nuevo.txt"), "n");
        if (falla) {
            Fichero(QStringLiteral("ZZ"), "un fichero donde iria una carpeta");
            Fichero(QStringLiteral("_actualizacion/ZZ/x"), "x");
        }
    }
    // A start of the folder (a second process that plays it) killed (SIGKILL) right after change
    // `muerte` of the switch: `muerto` tells whether it was; a start not killed ran past the last
    // change, and `cambios` receives how many changes it made.
    void ArranqueMatado(int muerte, bool& muerto, int& cambios) const
    {
        QProcess arranque;
        arranque.start(QStringLiteral(VAZO_CAMBIO_INTERRUMPIDO),
                       {P(), QStringLiteral("1.0.0"), QString::number(muerte)});
        ASSERT_TRUE(arranque.waitForFinished(60000));
        muerto = arranque.exitStatus() == QProcess::CrashExit;
        if (muerto)
            return;
        ASSERT_EQ(arranque.exitCode(), 0) << arranque.readAllStandardError().toStdString();
        cambios = QString::fromLatin1(arranque.readAllStandardOutput()).simplified().section(' ', 1).toInt();
    }
    testing_support::ScratchDir m_dir;
};

TEST_F(CambioVersion, TheStagedFilesReplaceTheOldOnesWhichGoToTheBackup)
{
    Fichero(QStringLiteral("DEKOR_2012"), "viejo");
    Fichero(QStringLiteral("MODIMP/DKPRN"), "impresion vieja");
    Fichero(QStringLiteral("DEKOR_2012.INI"), "[x]");
    Fichero(QStringLiteral("_actualizacion/DEKOR_2012"), "nuevo");
    Fichero(QStringLiteral("_actualizacion/MODIMP/DKPRN"), "impresion nueva");
    Fichero(QStringLiteral("_actualizacion/MODIMP/nuevo.txt"), "n");
    Fichero(QStringLiteral("_actualizacion/VERSION"), "3.1.0");
    QString error;
    EXPECT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Aplicado);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("nuevo"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/DKPRN"))), QByteArray("impresion nueva"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/nuevo.txt"))), QByteArray("n"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012.INI"))), QByteArray("[x]"));
    EXPECT_EQ(Arbol(P(QStringLiteral("_bak/programa-1.0.0"))), QStringList({"DEKOR_2012", "MODIMP/DKPRN"}));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0/DEKOR_2012"))), QByteArray("viejo"));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_actualizacion"))));
    // Nothing staged: nothing to do.
    EXPECT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("3.1.0"), error), UpdateSteps::Cambio::Ninguno);
}

// A start stopped after the program was switched and before the print module was: the next start
// finishes the switch from what is still staged.
TEST_F(CambioVersion, ASwitchLeftHalfDoneIsCompleted)
{
    Fichero(QStringLiteral("DEKOR_2012"), "nuevo");
    Fichero(QStringLiteral("_bak/programa-1.0.0/DEKOR_2012"), "viejo");
    Fichero(QStringLiteral("MODIMP/DKPRN"), "impresion vieja");
    Fichero(QStringLiteral("_actualizacion/DIARIO"), "DEKOR_2012\n");
    Fichero(QStringLiteral("_actualizacion/MODIMP/DKPRN"), "impresion nueva");
    QString error;
    EXPECT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Aplicado);
    EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("nuevo"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/DKPRN"))), QByteArray("impresion nueva"));
    EXPECT_EQ(Arbol(P(QStringLiteral("_bak/programa-1.0.0"))), QStringList({"DEKOR_2012", "MODIMP/DKPRN"}));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_actualizacion"))));
}

// A staging folder whose files were all moved (a start stopped before clearing it, or a clearing that
// failed) has nothing to switch: no restart is asked for, which would come back to it at every start.
TEST_F(CambioVersion, AStagingFolderWithNothingLeftToMoveSwitchesNothing)
{
    Fichero(QStringLiteral("DEKOR_2012"), "nuevo");
    Fichero(QStringLiteral("_bak/programa-1.0.0/DEKOR_2012"), "viejo");
    Fichero(QStringLiteral("_actualizacion/DIARIO"), "DEKOR_2012\n");
    Fichero(QStringLiteral("_actualizacion/VERSION"), "3.1.0");
    QString error;
    EXPECT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("3.1.0"), error), UpdateSteps::Cambio::Ninguno);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("nuevo"));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_actualizacion"))));
}

// The backup folder cannot be made (a file stands in its place): every move is undone, the old
// files stay and the failure names the file.
TEST_F(CambioVersion, AFailureUndoesTheMoves)
{
    Fichero(QStringLiteral("A_NUEVO"), "");
    QFile::remove(P(QStringLiteral("A_NUEVO")));
    Fichero(QStringLiteral("DEKOR_2012"), "viejo");
    Fichero(QStringLiteral("_bak"), "un fichero");
    Fichero(QStringLiteral("_actualizacion/A_NUEVO"), "a");
    Fichero(QStringLiteral("_actualizacion/DEKOR_2012"), "nuevo");
    QString error;
    EXPECT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Fallido);
    EXPECT_EQ(error, P(QStringLiteral("DEKOR_2012")));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("viejo"));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("A_NUEVO"))));
    EXPECT_EQ(Arbol(P(QStringLiteral("_actualizacion"))), QStringList({"A_NUEVO", "DEKOR_2012"}));
}

// Two updates staged in a row while the same version runs: each switch finishes. The second one's
// old files take "_bak/programa-1.0.0", the first one's keep-copy is kept under the first free
// "programa-1.0.0-<n>"; a keep-copy folder with no file in it is simply replaced.
TEST_F(CambioVersion, TwoSwitchesFromTheSameVersionBothFinish)
{
    Fichero(QStringLiteral("DEKOR_2012"), "1.0");
    Fichero(QStringLiteral("_bak/programa-1.0.0-1/DEKOR_2012"), "mas antiguo");
    QString error;
    for (const char* version : {"2.0", "3.0"}) {
        Fichero(QStringLiteral("_actualizacion/DEKOR_2012"), version);
        Fichero(QStringLiteral("_actualizacion/MODIMP/DKPRN"), QByteArray("impresion ") + version);
        Fichero(QStringLiteral("_actualizacion/VERSION"), "1.0.0");
        ASSERT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Aplicado)
            << version;
        EXPECT_EQ(error, QString());
        EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray(version));
        EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_actualizacion"))));
    }
    EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0/DEKOR_2012"))), QByteArray("2.0"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0/MODIMP/DKPRN"))), QByteArray("impresion 2.0"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0-1/DEKOR_2012"))), QByteArray("mas antiguo"));
    EXPECT_EQ(Arbol(P(QStringLiteral("_bak/programa-1.0.0-2"))), QStringList({"DEKOR_2012"}));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0-2/DEKOR_2012"))), QByteArray("1.0"));

    QDir(P(QStringLiteral("_bak/programa-1.0.0"))).removeRecursively();
    QDir().mkpath(P(QStringLiteral("_bak/programa-1.0.0/vacia")));
    Fichero(QStringLiteral("_actualizacion/DEKOR_2012"), "4.0");
    ASSERT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Aplicado);
    EXPECT_EQ(Arbol(P(QStringLiteral("_bak/programa-1.0.0"))), QStringList({"DEKOR_2012"}));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_bak/programa-1.0.0-3"))));
}

// Links planted where the switch works are never followed: "_bak" as a link is removed as a link and
// the switch finishes; a keep-copy name that is a link is set aside as a link; a staged entry that is
// a link (to a file or to a folder) fails the switch with nothing replaced; a journal that is a link
// is removed, and one naming a keep-copy outside "_bak" is not obeyed.
TEST_F(CambioVersion, LinksPlantedWhereTheSwitchWorksAreNotFollowed)
{
    const QString fuera = P(QStringLiteral("fuera"));
    const auto Preparar = [&] {
        QDir(P(QStringLiteral("programa"))).removeRecursively();
        QDir(fuera).removeRecursively();
        Fichero(QStringLiteral("fuera/DEKOR_2012"), "ajeno");
        Fichero(QStringLiteral("fuera/MODIMP/DKPRN"), "ajeno");
        Fichero(QStringLiteral("programa/DEKOR_2012"), "viejo");
        Fichero(QStringLiteral("programa/MODIMP/DKPRN"), "impresion vieja");
        Fichero(QStringLiteral("programa/_actualizacion/DEKOR_2012"), "nuevo");
        Fichero(QStringLiteral("programa/_actualizacion/MODIMP/DKPRN"), "impresion nueva");
    };
    const QString programa = P(QStringLiteral("programa"));
    const auto Ajeno = [&] {
        EXPECT_EQ(Arbol(fuera), QStringList({"DEKOR_2012", "MODIMP/DKPRN"}));
        EXPECT_EQ(ReadBytes(fuera + QStringLiteral("/DEKOR_2012")), QByteArray("ajeno"));
        EXPECT_EQ(ReadBytes(fuera + QStringLiteral("/MODIMP/DKPRN")), QByteArray("ajeno"));
    };
    QString error;
    struct Plantado {
        const char* enlace;
        const char* destino;
        UpdateSteps::Cambio cambio;
    };
    const Plantado casos[] = {
        {"_bak", "", UpdateSteps::Cambio::Aplicado},
        {"_bak/programa-1.0.0", "", UpdateSteps::Cambio::Aplicado},
        {"_actualizacion/DIARIO", "/DEKOR_2012", UpdateSteps::Cambio::Aplicado},
        {"_actualizacion/MODIMP/DKPRN", "/MODIMP/DKPRN", UpdateSteps::Cambio::Fallido},
        {"_actualizacion/MODIMP", "/MODIMP", UpdateSteps::Cambio::Fallido},
    };
    for (const Plantado& c : casos) {
        SCOPED_TRACE(c.enlace);
        Preparar();
        const QString enlace = programa + QLatin1Char('/') + QLatin1String(c.enlace);
        QFile::remove(enlace);
        QDir(enlace).removeRecursively();
        QDir().mkpath(QFileInfo(enlace).absolutePath());
        ASSERT_TRUE(QFile::link(fuera + QLatin1String(c.destino), enlace));
        EXPECT_EQ(UpdateSteps::AplicarPendiente(programa, QStringLiteral("1.0.0"), error), c.cambio);
        Ajeno();
        if (c.cambio == UpdateSteps::Cambio::Aplicado) {
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/DEKOR_2012")), QByteArray("nuevo"));
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/_bak/programa-1.0.0/DEKOR_2012")), QByteArray("viejo"));
            if (QLatin1String(c.enlace) == QLatin1String("_bak/programa-1.0.0")) {
                EXPECT_TRUE(QFileInfo(programa + QStringLiteral("/_bak/programa-1.0.0-1")).isSymLink());
            }
        } else {
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/DEKOR_2012")), QByteArray("viejo"));
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/MODIMP/DKPRN")), QByteArray("impresion vieja"));
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/_actualizacion/DEKOR_2012")), QByteArray("nuevo"));
        }
    }

    // A journal naming a keep-copy outside "_bak": the switch keeps its copies where it always does.
    Preparar();
    Fichero(QStringLiteral("programa/_actualizacion/DIARIO"), "#COPIA\t../../fuera\n");
    EXPECT_EQ(UpdateSteps::AplicarPendiente(programa, QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Aplicado);
    Ajeno();
    EXPECT_EQ(ReadBytes(programa + QStringLiteral("/_bak/programa-1.0.0/DEKOR_2012")), QByteArray("viejo"));
}

// A start killed (SIGKILL, by a second process that plays the start) right after each change the
// switch makes on disk: at every point each program file holds its old or its new content, and the
// next start ends as a switch left alone would have.
TEST_F(CambioVersion, AKillAtAnyChangeOfTheSwitchLeavesTheProgramAndTheNextStartFinishes)
{
    struct Caso {
        const char* nombre;
        bool copiaAnterior; // an earlier switch from this version left its keep-copy
        bool falla;         // a staged file cannot be put in place: the switch is undone
    };
    const Caso casos[] = {{"first switch", false, false},
                          {"second switch from the same version", true, false},
                          {"a switch that is undone", false, true}};
    for (const Caso& c : casos) {
        int cambios = 0;
        for (int muerte = 1;; ++muerte) {
            SCOPED_TRACE(std::string(c.nombre) + ", killed after change " + std::to_string(muerte));
            ProgramaConVersionPreparada(c.falla);
            Fichero(QStringLiteral("_actualizacion/VERSION"), "3.1.0");
            if (c.copiaAnterior)
                Fichero(QStringLiteral("_bak/programa-1.0.0/DEKOR_2012"), "anterior");
            bool muerto = false;
            ASSERT_NO_FATAL_FAILURE(ArranqueMatado(muerte, muerto, cambios));
            if (!muerto) {
                // Past the last change: the switch ran whole.
                EXPECT_EQ(cambios, muerte - 1);
            }
            // The program is there at every point, old or new, and so is the print module.
            const QByteArray programa = ReadBytes(P(QStringLiteral("DEKOR_2012")));
            EXPECT_TRUE(programa == "viejo" || programa == "nuevo") << programa.toStdString();
            const QByteArray modulo = ReadBytes(P(QStringLiteral("MODIMP/DKPRN")));
            EXPECT_TRUE(modulo == "impresion vieja" || modulo == "impresion nueva") << modulo.toStdString();
            // The next start.
            QString error;
            const UpdateSteps::Cambio cambio = UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error);
            if (c.falla) {
                EXPECT_EQ(cambio, UpdateSteps::Cambio::Fallido);
                EXPECT_EQ(error, P(QStringLiteral("ZZ/x")));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("viejo"));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/DKPRN"))), QByteArray("impresion vieja"));
                EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("MODIMP/nuevo.txt"))));
                EXPECT_EQ(Arbol(P(QStringLiteral("_actualizacion"))),
                          QStringList({"DEKOR_2012", "MODIMP/DKPRN", "MODIMP/nuevo.txt", "VERSION", "ZZ/x"}));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("_actualizacion/DEKOR_2012"))), QByteArray("nuevo"));
                EXPECT_EQ(Arbol(P(QStringLiteral("_bak"))), QStringList());
            } else {
                EXPECT_TRUE(cambio == UpdateSteps::Cambio::Aplicado ||
                            (cambio == UpdateSteps::Cambio::Ninguno && programa == "nuevo"));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("nuevo"));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/DKPRN"))), QByteArray("impresion nueva"));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/nuevo.txt"))), QByteArray("n"));
                EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_actualizacion"))));
                EXPECT_EQ(Arbol(P(QStringLiteral("_bak/programa-1.0.0"))), QStringList({"DEKOR_2012", "MODIMP/DKPRN"}));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0/DEKOR_2012"))), QByteArray("viejo"));
                EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0/MODIMP/DKPRN"))),
                          QByteArray("impresion vieja"));
                if (c.copiaAnterior) {
                    EXPECT_EQ(ReadBytes(P(QStringLiteral("_bak/programa-1.0.0-1/DEKOR_2012"))), QByteArray("anterior"));
                }
            }
            if (!muerto || muerte > 40)
                break;
        }
        // Every change was a kill point: journal, second names and renames of each file.
        EXPECT_GE(cambios, 9) << c.nombre;
    }
}

// A switch that fails (a staged file cannot be put in place) is undone with a journal naming files
// of which the keep-copy holds nothing: only what was saved is put back, the reference database and
// the print module stay in place at this start and at the next, and so does everything outside.
TEST_F(CambioVersion, AnUndoPutsBackOnlyWhatItSaved)
{
    const QString programa = P(QStringLiteral("programa"));
    const QString fuera = P(QStringLiteral("fuera"));
    const QByteArray cabecera = "#COPIA\t_bak/programa-1.0.0\n";
    struct Caso {
        const char* nombre;
        QByteArray diario;
        const char* bak; // "": none; "copia": a keep-copy without those files; "enlace": a link outside
    };
    const Caso casos[] = {
        {"lines naming files without a saved copy", cabecera + "REZIRE12.DOZ\nMODIMP/DKPRN\n", "copia"},
        {"_bak gone", cabecera + "DEKOR_2012\nMODIMP/DKPRN\nREZIRE12.DOZ\n", ""},
        {"_bak a link", cabecera + "MODIMP/DKPRN\nREZIRE12.DOZ\n", "enlace"},
        {"journal cut in a line", cabecera + "REZIRE12.DOZ\nMODIMP/DK", ""},
        {"journal cut in its first line", "#COPIA\t_bak/progr", ""},
        {"unknown steps", cabecera + "#QUITAR\tREZIRE12.DOZ\nMODIMP\n", "copia"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(programa).removeRecursively();
        QDir(fuera).removeRecursively();
        Fichero(QStringLiteral("programa/DEKOR_2012"), "viejo");
        Fichero(QStringLiteral("programa/REZIRE12.DOZ"), "referencia");
        Fichero(QStringLiteral("programa/MODIMP/DKPRN"), "impresion");
        Fichero(QStringLiteral("programa/ZZ"), "un fichero donde iria una carpeta");
        Fichero(QStringLiteral("programa/_actualizacion/DEKOR_2012"), "nuevo");
        Fichero(QStringLiteral("programa/_actualizacion/ZZ/x"), "x");
        Fichero(QStringLiteral("programa/_actualizacion/DIARIO"), c.diario);
        Fichero(QStringLiteral("fuera/programa-1.0.0/REZIRE12.DOZ"), "ajeno");
        Fichero(QStringLiteral("fuera/programa-1.0.0/MODIMP/DKPRN"), "ajeno");
        if (QLatin1String(c.bak) == QLatin1String("copia"))
            Fichero(QStringLiteral("programa/_bak/programa-1.0.0/OTRO"), "otro");
        if (QLatin1String(c.bak) == QLatin1String("enlace")) {
            ASSERT_TRUE(QFile::link(fuera, programa + QStringLiteral("/_bak")));
        }
        for (int arranque = 1; arranque <= 2; ++arranque) {
            SCOPED_TRACE(arranque);
            QString error;
            EXPECT_EQ(UpdateSteps::AplicarPendiente(programa, QStringLiteral("1.0.0"), error),
                      UpdateSteps::Cambio::Fallido);
            EXPECT_EQ(error, programa + QStringLiteral("/ZZ/x"));
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/REZIRE12.DOZ")), QByteArray("referencia"));
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/MODIMP/DKPRN")), QByteArray("impresion"));
            EXPECT_EQ(ReadBytes(programa + QStringLiteral("/DEKOR_2012")), QByteArray("viejo"));
            EXPECT_EQ(Arbol(programa + QStringLiteral("/_actualizacion")), QStringList({"DEKOR_2012", "ZZ/x"}));
            EXPECT_EQ(Arbol(fuera), QStringList({"programa-1.0.0/MODIMP/DKPRN", "programa-1.0.0/REZIRE12.DOZ"}));
            EXPECT_EQ(ReadBytes(fuera + QStringLiteral("/programa-1.0.0/REZIRE12.DOZ")), QByteArray("ajeno"));
        }
    }
}

// A journal cut in its first line names no keep-copy: the switch names its own and keeps the old
// files there, not in a folder named by the cut text.
TEST_F(CambioVersion, AJournalCutInItsFirstLineIsStartedAfresh)
{
    Fichero(QStringLiteral("DEKOR_2012"), "viejo");
    Fichero(QStringLiteral("_actualizacion/DEKOR_2012"), "nuevo");
    Fichero(QStringLiteral("_actualizacion/DIARIO"), "#COPIA\t_bak/programa-1");
    QString error;
    EXPECT_EQ(UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error), UpdateSteps::Cambio::Aplicado);
    EXPECT_EQ(ReadBytes(P(QStringLiteral("DEKOR_2012"))), QByteArray("nuevo"));
    EXPECT_EQ(Arbol(P(QStringLiteral("_bak"))), QStringList({"programa-1.0.0/DEKOR_2012"}));
}

// A start killed at each change of a switch and "_bak" removed before the next start: that start,
// and the one after it, leave the program, the reference database and the print module in place
// (old or new), whether the switch then finishes or fails and is undone.
TEST_F(CambioVersion, AKillAndTheKeepCopyRemovedNeverLeaveTheProgramWithoutItsFiles)
{
    for (const bool falla : {false, true}) {
        for (int muerte = 1;; ++muerte) {
            SCOPED_TRACE(std::string(falla ? "undone" : "finished") + ", killed after change " +
                         std::to_string(muerte));
            ProgramaConVersionPreparada(falla);
            Fichero(QStringLiteral("REZIRE12.DOZ"), "referencia vieja");
            Fichero(QStringLiteral("_actualizacion/REZIRE12.DOZ"), "referencia nueva");
            bool muerto = false;
            int cambios = 0;
            ASSERT_NO_FATAL_FAILURE(ArranqueMatado(muerte, muerto, cambios));
            QDir(P(QStringLiteral("_bak"))).removeRecursively();
            for (int siguiente = 1; siguiente <= 2; ++siguiente) {
                QString error;
                const UpdateSteps::Cambio cambio = UpdateSteps::AplicarPendiente(P(), QStringLiteral("1.0.0"), error);
                if (falla && QFileInfo::exists(P(QStringLiteral("_actualizacion/ZZ/x")))) {
                    EXPECT_EQ(cambio, UpdateSteps::Cambio::Fallido);
                }
                for (const char* nombre : {"DEKOR_2012", "MODIMP/DKPRN", "REZIRE12.DOZ"}) {
                    const QByteArray datos = ReadBytes(P(QLatin1String(nombre)));
                    EXPECT_TRUE(datos.endsWith("viejo") || datos.endsWith("vieja") || datos.endsWith("nuevo") ||
                                datos.endsWith("nueva"))
                        << nombre << " at start " << siguiente << ": " << datos.toStdString();
                }
                if (!falla) {
                    EXPECT_EQ(ReadBytes(P(QStringLiteral("REZIRE12.DOZ"))), QByteArray("referencia nueva"));
                    EXPECT_EQ(ReadBytes(P(QStringLiteral("MODIMP/DKPRN"))), QByteArray("impresion nueva"));
                    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("_actualizacion"))));
                }
            }
            if (!muerto || muerte > 60)
                break;
        }
    }
}

// The package's SHA-256 against sha256sum; a cancel request asks its question: Yes stops the digest
// with no result, No clears the request and the digest goes on.
TEST(Sha256Actualizacion, DigestAndCancel)
{
    testing_support::ScratchDir dir;
    const QString fichero = dir.file(QStringLiteral("p.bin"));
    QByteArray datos;
    for (int i = 0; i < 300000; ++i)
        datos.append(char(i * 31));
    WriteBytes(fichero, datos);
    const QString pregunta = QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?");
    testing_support::MessageRecorder cajas;
    EXPECT_EQ(UpdateSteps::strSha256(fichero), Sha256sum(fichero));
    bool cancelar = true;
    bool cancelado = false;
    cajas.Expect(pregunta, vb::vbYes);
    EXPECT_EQ(UpdateSteps::strSha256(fichero, nullptr, &cancelar, pregunta, &cancelado), QString());
    EXPECT_TRUE(cancelado);
    cajas.Expect(pregunta, vb::vbNo);
    EXPECT_EQ(UpdateSteps::strSha256(fichero, nullptr, &cancelar, pregunta, &cancelado), Sha256sum(fichero));
    EXPECT_FALSE(cancelado);
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(UpdateSteps::strSha256(dir.file(QStringLiteral("no_existe"))), QString());
}

} // namespace

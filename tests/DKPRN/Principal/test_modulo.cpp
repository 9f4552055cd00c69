// The print module as the main program runs it: the real executable in MODIMP of a scratch program
// folder with the built REZIRE12.DOZ beside MODIMP, one parameter file as its one argument; the exit
// code, the errors file and the copies beside the module. Jobs that show boxes run in the helper: the
// same start-up with a recording output stage, its boxes written to the standard error.
#include "Plataforma/win/CorteRenombrar.h"
#include "dao/Dao.h"
#include "support/EntradasErrores.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/Modes.h"
#include "support/ProgramFolderGuard.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "support/TrabajoImpresion.h"
#include "support/Undeletable.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::ScratchDir;

namespace {

class Modulo : public ::testing::Test {
protected:
    Modulo() : Modulo(DKPRN_EJECUTABLE) {}
    explicit Modulo(const char* ejecutable)
    {
        // The module's folder as the program installs it, with the folder of the forms' pictures.
        EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("MODIMP/_WMF")));
        modulo = dir.file(QStringLiteral("MODIMP/DKPRN"));
        // A hard link where the file system allows it: the module is large.
        if (::link(ejecutable, modulo.toLocal8Bit().constData()) != 0) {
            EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(ejecutable), modulo));
        }
        datos = dir.file(QStringLiteral("DATOS.TXT"));
        errores = dir.file(QStringLiteral("ERRORES.TXT"));
        parametros = dir.file(QStringLiteral("PARAM.INI"));
    }

    void ConReferencia()
    {
        ASSERT_TRUE(QFile::copy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")),
                                dir.file(QStringLiteral("REZIRE12.DOZ"))));
    }
    void Parametros(const QString& extra = QString())
    {
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[Parametros]\r\nFICHERODATOS=" + datos + "\r\nFICHEROERRORES=" + errores +
                 "\r\nIDIOMA=C\r\nTZK=S\r\n" + extra)
                    .toUtf8());
    }
    // The job's data file of these declarations, written over the reference that ConReferencia() laid.
    void EscribirTrabajo(const QList<testing_support::GeneradorDatos::Declaracion>& declaraciones,
                         bool presentador = true)
    {
        dao::DBEngine motor;
        auto referencia = motor.OpenDatabase(dir.file(QStringLiteral("REZIRE12.DOZ")), false, true);
        testing_support::GeneradorDatos gen(referencia);
        ASSERT_TRUE(testing_support::GeneradorDatos::Escribir(datos, gen.Trabajo(declaraciones, presentador)));
        referencia->Close();
    }
    void Datos(const QByteArray& contenido)
    {
        QFile f(datos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    // Runs the module; its exit code, or -1 when it did not end by itself within a minute.
    int Ejecutar()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (auto it = entorno.cbegin(); it != entorno.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        if (limiteFicheros > 0)
            testing_support::FileSizeLimit::ForChild(p, limiteFicheros);
        p.start(modulo, {parametros});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        salida = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    QStringList Codigos(QStringList* descripciones = nullptr) const
    {
        QStringList c;
        for (const testing_support::EntradaErrores& e : testing_support::EntradasErrores(errores)) {
            c << e.codigo + QLatin1Char(' ') + e.tipo;
            if (descripciones)
                *descripciones << e.descripcion;
        }
        return c;
    }
    QByteArray Leer(const QString& fichero) const
    {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // The module runs in the scratch copy only: the build's program folder gets none of its job files.
    void TearDown() override { EXPECT_EQ(carpetaConstruida.Escritos(), QStringList()); }

    testing_support::ProgramFolderGuard carpetaConstruida;
    ScratchDir dir;
    QString modulo, datos, errores, parametros;
    QByteArray salida;
    // Variables added to the module's environment.
    QHash<QString, QString> entorno;
    // The largest file the module may write; no limit when 0.
    rlim_t limiteFicheros = 0;
};

TEST_F(Modulo, AnEmptyDataFileGives094Then826And099AndTheCopiesBesideTheModule)
{
    ConReferencia();
    Parametros();
    Datos(QByteArray());
    EXPECT_EQ(Ejecutar(), 0) << salida.toStdString();
    QStringList descripciones;
    EXPECT_EQ(Codigos(&descripciones), (QStringList{"094 MEN", "826 GRV", "099 MEN"}));
    ASSERT_FALSE(descripciones.isEmpty());
    EXPECT_TRUE(descripciones.first().contains(QRegularExpression(
        QStringLiteral("^Comienzo de la presentación: \\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d:\\d\\d "))))
        << descripciones.first().toStdString();
    EXPECT_TRUE(descripciones.first().endsWith(datos));
    // No declaration was read: the closing entry names no reference, and no label is left without one.
    EXPECT_EQ(descripciones.last(), QStringLiteral("La presentación no ha terminado correctamente."));
    EXPECT_EQ(Leer(dir.file(QStringLiteral("MODIMP/TZKPAR.TXT"))), Leer(parametros));
    EXPECT_EQ(Leer(dir.file(QStringLiteral("MODIMP/TZKDAT.TXT"))), Leer(datos));
    EXPECT_EQ(Leer(dir.file(QStringLiteral("MODIMP/TZKERR.TXT"))), Leer(errores));
}

TEST_F(Modulo, AnInternetFileNotEndingIn349Gives869AndReadsNothing)
{
    ConReferencia();
    Parametros(QStringLiteral("FICHEROINTERNET=") + dir.file(QStringLiteral("x.xml")) + QStringLiteral("\r\n"));
    // A line that would fail its format if it were read.
    Datos("ZZZ\r\n");
    EXPECT_EQ(Ejecutar(), 0) << salida.toStdString();
    EXPECT_EQ(Codigos(), (QStringList{"094 MEN", "869 GRV", "099 MEN"}));
}

TEST_F(Modulo, AJobWithGraveFindingsStillEndsWithExitCode0)
{
    ConReferencia();
    Parametros();
    Datos(QByteArray("7") + QByteArray(499, ' ') + "\r\n");
    EXPECT_EQ(Ejecutar(), 0) << salida.toStdString();
    const QStringList c = Codigos();
    ASSERT_GE(c.size(), 3);
    EXPECT_TRUE(c.contains(QStringLiteral("809 GRV")) || c.contains(QStringLiteral("050 GRV")))
        << c.join(u',').toStdString();
    EXPECT_EQ(c.last(), QStringLiteral("099 MEN"));
}

TEST_F(Modulo, AnUnexpectedFailureOfStartUpEndsNonZeroWithoutABox)
{
    // No reference database beside MODIMP: opening it fails before any job starts.
    Parametros();
    Datos(QByteArray());
    const int codigo = Ejecutar();
    EXPECT_NE(codigo, 0);
    EXPECT_NE(codigo, -1) << "the module waited for someone";
    EXPECT_FALSE(QFile::exists(errores));
}

class Ayudante : public Modulo {
protected:
    Ayudante() : Modulo(DKPRN_AYUDANTE) {}
    QString Cajas() const { return QString::fromUtf8(salida); }
    // The title of the module's boxes: the program's, with the module's version.
    static QString Titulo() { return QStringLiteral("Ostelmark 349 - 2013 (Test V.1.0)"); }
};

TEST_F(Ayudante, AWholeJobClosesWith098AfterTheSupportBox)
{
    ConReferencia();
    Parametros();
    testing_support::GeneradorDatos::Declaracion a, b;
    a.operaciones = 3;
    b.nif = QStringLiteral("A58818501");
    b.referencia = QStringLiteral("REF000002");
    b.rectificaciones = 1;
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({a, b}));
    EXPECT_EQ(Ejecutar(), 0);
    // The closing box, under the program's title, names the support file.
    EXPECT_TRUE(Cajas().contains(QStringLiteral("[") + Titulo() +
                                 QStringLiteral("] Soporte generado correctamente: /soporte/349.TXT\n")))
        << Cajas().toStdString();
    const QStringList c = Codigos();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.first(), QStringLiteral("094 MEN"));
    EXPECT_EQ(c.last(), QStringLiteral("098 MEN"));
    EXPECT_TRUE(c.filter(QStringLiteral("GRV")).isEmpty()) << c.join(u',').toStdString();
    EXPECT_EQ(Leer(dir.file(QStringLiteral("MODIMP/TZKERR.TXT"))), Leer(errores));
}

TEST_F(Ayudante, WithTheRealOutputStageAPrintedJobWritesItsSupportFileAndPdfAndCloses098)
{
    ConReferencia();
    entorno.insert(QStringLiteral("DKPRN_SALIDA_REAL"), QStringLiteral("1"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SOPORTE")));
    const QString pdf = dir.file(QStringLiteral("COPIAS.pdf"));
    Parametros(QStringLiteral("FicheroPDF=") + pdf + QStringLiteral("\r\nUnidad=") +
               dir.file(QStringLiteral("SOPORTE")) + QStringLiteral("\r\nCopiasInteresado=1\r\n"));
    // A presenter "0" and "6", two declarations "1" and "8", operations "2" and a rectification "9".
    testing_support::GeneradorDatos::Declaracion a, b;
    a.operaciones = 3;
    b.nif = QStringLiteral("A58818501");
    b.referencia = QStringLiteral("REF000002");
    b.rectificaciones = 1;
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({a, b}));
    EXPECT_EQ(Ejecutar(), 0);
    const QStringList c = Codigos();
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.last(), QStringLiteral("098 MEN")) << c.join(u',').toStdString() << Cajas().toStdString();
    EXPECT_TRUE(c.filter(QStringLiteral("GRV")).isEmpty()) << c.join(u',').toStdString();
    // The closing box names both files written: the support file and the PDF.
    const QString soporte = dir.file(QStringLiteral("SOPORTE")) + QLatin1Char('/') +
                            QDir(dir.file(QStringLiteral("SOPORTE"))).entryList(QDir::Files).value(0);
    EXPECT_TRUE(Cajas().contains(QStringLiteral("[") + Titulo() + QStringLiteral("] Soporte generado correctamente: ") +
                                 soporte + QStringLiteral("\r\nFichero PDF de los impresos: ") + pdf +
                                 QStringLiteral("\n")))
        << Cajas().toStdString();
    EXPECT_EQ(QDir(dir.file(QStringLiteral("SOPORTE"))).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(Leer(pdf).startsWith("%PDF"));
}

TEST_F(Ayudante, TheRepresentativesPostcodeAndPositionArePrintedAndFiledWithoutWarnings)
{
    ConReferencia();
    entorno.insert(QStringLiteral("DKPRN_SALIDA_REAL"), QStringLiteral("1"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SOPORTE")));
    testing_support::GeneradorDatos::Declaracion d;
    d.nifRepresentante = QStringLiteral("12345678Z");
    d.nombreRepresentante = QStringLiteral("GOMEZ PEREZ ANE");
    d.codigoPostalRepresentante = QStringLiteral("01001");
    d.cargoRepresentante = QStringLiteral("APODERADO");
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({d}, false));
    const auto sinAvisos = [&](const char* caso) {
        const QStringList c = Codigos();
        ASSERT_FALSE(c.isEmpty()) << caso;
        EXPECT_EQ(c.last(), QStringLiteral("098 MEN")) << caso << " " << c.join(u',').toStdString();
        for (const char* aviso : {"818 AVI", "819 AVI", "824 AVI"})
            EXPECT_FALSE(c.contains(QString::fromLatin1(aviso))) << caso << " " << c.join(u',').toStdString();
    };

    // On paper the declarant's page shows both.
    const QString pdf = dir.file(QStringLiteral("COPIAS.pdf"));
    Parametros(QStringLiteral("FicheroPDF=") + pdf + QStringLiteral("\r\nUnidad=") +
               dir.file(QStringLiteral("SOPORTE")) + QStringLiteral("\r\nCopiasInteresado=1\r\n"));
    EXPECT_EQ(Ejecutar(), 0);
    sinAvisos("paper");
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(impreso.contains(QStringLiteral("01001"))) << impreso.toStdString();
    EXPECT_TRUE(impreso.contains(QStringLiteral("APODERADO"))) << impreso.toStdString();

    // Over the Internet the filing file's envelope carries both.
    const QString filing = dir.file(QStringLiteral("ENVIO.349"));
    Parametros(QStringLiteral("FICHEROINTERNET=") + filing + QStringLiteral("\r\nFicheroPDF=") +
               dir.file(QStringLiteral("HOJA.pdf")) + QStringLiteral("\r\n"));
    EXPECT_EQ(Ejecutar(), 0);
    sinAvisos("internet");
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), filing});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QString sobre = QString::fromLatin1(unzip.readAllStandardOutput());
    EXPECT_TRUE(sobre.contains(QStringLiteral("<CMP ID='CODPOSTALR' IMP='S' PRC='S'>01001</CMP>")))
        << sobre.toStdString();
    EXPECT_TRUE(sobre.contains(QStringLiteral("<CMP ID='CARGOR' IMP='S' PRC='S'>APODERADO</CMP>")))
        << sobre.toStdString();
}

// A paper job of the real output stage with a PDF, its support file copied to SOPORTE.
class AyudantePdf : public Ayudante {
protected:
    void SetUp() override
    {
        ConReferencia();
        entorno.insert(QStringLiteral("DKPRN_SALIDA_REAL"), QStringLiteral("1"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SOPORTE")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("PDF")));
        Parametros(QStringLiteral("FicheroPDF=") + pdf + QStringLiteral("\r\nUnidad=") +
                   dir.file(QStringLiteral("SOPORTE")) + QStringLiteral("\r\nCopiasInteresado=1\r\n"));
        dao::DBEngine motor;
        auto referencia = motor.OpenDatabase(dir.file(QStringLiteral("REZIRE12.DOZ")), false, true);
        testing_support::GeneradorDatos gen(referencia);
        testing_support::GeneradorDatos::Declaracion a, b;
        b.nif = QStringLiteral("A58818501");
        b.referencia = QStringLiteral("REF000002");
        ASSERT_TRUE(testing_support::GeneradorDatos::Escribir(datos, gen.Trabajo({a, b})));
        referencia->Close();
        // The PDF of an earlier job under the same name.
        testing_support::WriteBytes(pdf, anterior);
    }
    // The files of a folder of the scratch folder, hidden ones too.
    QStringList Ficheros(const char* carpeta) const
    {
        return QDir(dir.file(QString::fromLatin1(carpeta)))
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Starts the module and waits until it stops for good once the interested party's copy is in the
    // PDF, as the administration's begins.
    void IniciarHastaLaPausa(QProcess& p)
    {
        entorno.insert(QStringLiteral("DKPRN_PAUSA"), QStringLiteral("Imprimiendo el ejemplar de la Administración"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (auto it = entorno.cbegin(); it != entorno.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        p.start(modulo, {parametros});
        QByteArray error;
        while (!error.contains("PAUSA\n") && p.waitForReadyRead(60000))
            error += p.readAllStandardError();
        ASSERT_TRUE(error.contains("PAUSA\n")) << error.toStdString();
    }

    const QString pdf = dir.file(QStringLiteral("PDF/COPIAS.pdf"));
    const QByteArray anterior = QByteArrayLiteral("%PDF-1.4 de un trabajo anterior\n%%EOF\n");
};

TEST_F(AyudantePdf, APdfThatDoesNotFitOnTheDiskFailsTheJobWith099AndLeavesTheEarlierPdf)
{
    // Every other file of the job fits (each below 4 KiB); the PDF, with its fonts (near 28 KiB), does not.
    limiteFicheros = 12 * 1024;
    EXPECT_EQ(Ejecutar(), 0);
    const QStringList c = Codigos();
    ASSERT_FALSE(c.isEmpty()) << Cajas().toStdString();
    EXPECT_EQ(c.last(), QStringLiteral("099 MEN")) << c.join(u',').toStdString() << Cajas().toStdString();
    EXPECT_TRUE(Cajas().contains(QStringLiteral("No se ha podido escribir el documento '") + pdf))
        << Cajas().toStdString();
    EXPECT_FALSE(Cajas().contains(QStringLiteral("Soporte generado correctamente"))) << Cajas().toStdString();
    EXPECT_EQ(Leer(pdf), anterior);
    EXPECT_EQ(Ficheros("PDF"), QStringList{"COPIAS.pdf"});
    // Nor does the support file stay as the product of a job that failed.
    EXPECT_TRUE(Ficheros("SOPORTE").isEmpty()) << Ficheros("SOPORTE").join(u' ').toStdString();

    // With room, the same job replaces the PDF.
    limiteFicheros = 0;
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    EXPECT_TRUE(Leer(pdf).startsWith("%PDF"));
    EXPECT_NE(Leer(pdf), anterior);
    EXPECT_EQ(Ficheros("PDF"), QStringList{"COPIAS.pdf"});
}

TEST_F(AyudantePdf, AJobKilledWhileWritingThePdfLeavesTheEarlierPdfWhole)
{
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(IniciarHastaLaPausa(p));
    // The pages written so far are in a file of the job's own in the PDF's folder, never in the PDF.
    QStringList abiertos;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/%1/fd").arg(p.processId())).entryInfoList(QDir::Files))
        if (fd.symLinkTarget().startsWith(dir.file(QStringLiteral("PDF/"))))
            abiertos << fd.symLinkTarget();
    EXPECT_EQ(abiertos.size(), 1) << abiertos.join(u' ').toStdString();
    EXPECT_FALSE(abiertos.contains(pdf));
    EXPECT_EQ(Leer(pdf), anterior);
    p.kill();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(Leer(pdf), anterior);
    EXPECT_FALSE(Codigos().contains(QStringLiteral("098 MEN")));
    // Whatever the killed job left in the folder is not under the PDF's name.
    for (const QString& f : Ficheros("PDF"))
        EXPECT_TRUE(f == QLatin1String("COPIAS.pdf") || f.startsWith(QLatin1String(".COPIAS.pdf."))) << f.toStdString();
}

TEST_F(AyudantePdf, AJobThatFailsAfterItsSupportCopyLeavesTheEarlierSupportFileByteIdentical)
{
    // A first job of the declarant and period, whole.
    EXPECT_EQ(Ejecutar(), 0);
    ASSERT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    const QStringList soportes = Ficheros("SOPORTE");
    ASSERT_EQ(soportes.size(), 1) << soportes.join(u' ').toStdString();
    const QString soporte = dir.file(QStringLiteral("SOPORTE/") + soportes[0]);
    const QByteArray anteriorSoporte = Leer(soporte);
    struct Caso {
        const char* nombre;
        std::function<void()> preparar, deshacer;
    };
    const Caso casos[] = {
        // The PDF does not fit on the disk: the support file was copied before.
        {"pdf full disk", [&] { limiteFicheros = 12 * 1024; }, [&] { limiteFicheros = 0; }},
        // The PDF cannot even be started: no support file is copied at all.
        {"pdf path a folder",
         [&] {
             QFile::remove(pdf);
             QDir().mkpath(pdf);
         },
         [&] {
             QDir().rmdir(pdf);
             testing_support::WriteBytes(pdf, anterior);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        EXPECT_EQ(Ejecutar(), 0);
        c.deshacer();
        const QStringList codigos = Codigos();
        ASSERT_FALSE(codigos.isEmpty()) << Cajas().toStdString();
        EXPECT_EQ(codigos.last(), QStringLiteral("099 MEN")) << codigos.join(u',').toStdString();
        EXPECT_EQ(Ficheros("SOPORTE"), soportes);
        EXPECT_EQ(Leer(soporte), anteriorSoporte);
        EXPECT_FALSE(Cajas().contains(QStringLiteral("Soporte generado correctamente"))) << Cajas().toStdString();
        // The module's copy of the errors file tells this job.
        EXPECT_EQ(Leer(dir.file(QStringLiteral("MODIMP/TZKERR.TXT"))), Leer(errores));
    }
}

TEST_F(AyudantePdf, WhatAKilledJobLeftGoesWithTheNextJob)
{
    // The job is killed once its support file is copied and the PDF has pages: both are in files of
    // its own beside theirs, and its work files in its own temporary folder.
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(IniciarHastaLaPausa(p));
    const qint64 muerto = p.processId();
    p.kill();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString temporal = win::TempFolder();
    ASSERT_FALSE(temporal.isEmpty());
    // Our temporaries among the names; in the user's temporary folder, shared with the jobs of other
    // tests that may run meanwhile, those of the killed job only.
    const auto deTrabajo = [](const QStringList& nombres, qint64 proceso = 0) {
        QStringList nuestros;
        qint64 pid = 0;
        for (const QString& n : nombres)
            if (win::IsTemporaryName(QFile::encodeName(n), &pid) && (proceso == 0 || pid == proceso))
                nuestros << n;
        return nuestros;
    };
    const auto entradas = [](const QString& carpeta) {
        return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(deTrabajo(Ficheros("SOPORTE")).size(), 1) << Ficheros("SOPORTE").join(u' ').toStdString();
    EXPECT_EQ(deTrabajo(Ficheros("PDF")).size(), 1) << Ficheros("PDF").join(u' ').toStdString();
    EXPECT_EQ(deTrabajo(entradas(temporal), muerto).size(), 1) << entradas(temporal).join(u' ').toStdString();
    EXPECT_EQ(Leer(pdf), anterior);

    entorno.remove(QStringLiteral("DKPRN_PAUSA"));
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    for (const QString& carpeta : {dir.file(QStringLiteral("SOPORTE")), dir.file(QStringLiteral("PDF")),
                                   dir.file(QStringLiteral("MODIMP")), dir.path()})
        EXPECT_TRUE(deTrabajo(entradas(carpeta)).isEmpty())
            << carpeta.toStdString() << ": " << entradas(carpeta).join(u' ').toStdString();
    EXPECT_TRUE(deTrabajo(entradas(temporal), muerto).isEmpty()) << entradas(temporal).join(u' ').toStdString();
    EXPECT_EQ(Ficheros("SOPORTE").size(), 1);
    EXPECT_EQ(Ficheros("PDF"), QStringList{"COPIAS.pdf"});
}

TEST_F(Ayudante, AFilingFileTakesItsNameOnlyWhenTheWholeJobEndsWell)
{
    ConReferencia();
    entorno.insert(QStringLiteral("DKPRN_SALIDA_REAL"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({testing_support::GeneradorDatos::Declaracion()}, false));
    const QString filing = dir.file(QStringLiteral("ENVIO.349"));
    const QByteArray anterior = QByteArrayLiteral("el fichero de un envío anterior");
    testing_support::WriteBytes(filing, anterior);
    Parametros(QStringLiteral("FICHEROINTERNET=") + filing + QStringLiteral("\r\nIMPRESORA=Oficina\r\n"));
    const auto restos = [&] {
        return QDir(dir.path())
            .entryList(QStringList{QStringLiteral(".ENVIO*")}, QDir::Files | QDir::Dirs | QDir::Hidden);
    };

    // The filing file is made, then the Internet sheet finds no printer: the job fails.
    entorno.insert(QStringLiteral("DKPRN_IMPRESORAS"), QString());
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_EQ(Codigos().last(), QStringLiteral("099 MEN")) << Cajas().toStdString();
    EXPECT_EQ(Leer(filing), anterior);
    EXPECT_TRUE(restos().isEmpty()) << restos().join(u' ').toStdString();

    // With the printer the job ends well and its filing file replaces the earlier one.
    entorno.insert(QStringLiteral("DKPRN_IMPRESORAS"), QStringLiteral("Oficina"));
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    EXPECT_TRUE(Leer(filing).startsWith("PK")) << Leer(filing).left(20).toStdString();
    EXPECT_TRUE(restos().isEmpty()) << restos().join(u' ').toStdString();
}

// A job killed at any of its renames, or right after one, leaves no file that others may read but
// under a name the user had: every temporary beside a product, and what a staging folder holds, is
// the owner's only until it has its name.
class AyudanteCortado : public AyudantePdf {
protected:
    // Runs the job killed at its `n`-th rename or right after it; whether it was killed.
    bool CortadoEn(int n, bool tras)
    {
        const QProcessEnvironment vigilado =
            corte_renombrar::Entorno(QStringLiteral(DEKOR_CORTE_RENOMBRAR), QString(), n, QString(), tras);
        for (const char* nombre : {"LD_PRELOAD", "ASAN_OPTIONS", "DEKOR_RENOMBRAR_CORTAR", "DEKOR_RENOMBRAR_TRAS"}) {
            const QString clave = QString::fromLatin1(nombre);
            if (vigilado.contains(clave))
                entorno.insert(clave, vigilado.value(clave));
            else
                entorno.remove(clave);
        }
        const int codigo = Ejecutar();
        EXPECT_NE(codigo, -1) << "the job waited for someone";
        return codigo == -2;
    }
    // The files under the scratch folder that its group or others may read, through folders they may
    // pass, and that are temporaries of ours or lie in one.
    QStringList LegiblesPorOtros() const
    {
        const auto modo = testing_support::ModeOf;
        QStringList legibles;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QStringList partes = QDir(dir.path()).relativeFilePath(ruta).split(QLatin1Char('/'));
            bool temporal = false;
            mode_t legible = modo(ruta) & 0044;
            QString carpeta = dir.path();
            for (qsizetype i = 0; i < partes.size(); ++i) {
                temporal = temporal || win::IsTemporaryName(QFile::encodeName(partes[i]));
                if (i + 1 < partes.size()) {
                    carpeta += QLatin1Char('/') + partes[i];
                    const mode_t m = modo(carpeta);
                    legible &= ((m & 0010) ? 0040 : 0) | ((m & 0001) ? 0004 : 0);
                }
            }
            if (temporal && legible != 0)
                legibles << QStringLiteral("%1 %2").arg(partes.join(u'/')).arg(modo(ruta) & 07777, 0, 8);
        }
        return legibles;
    }
    // Kills the job at each of its renames and after each; the number of renames it makes.
    int CortarEnCadaRenombrado()
    {
        const testing_support::Umask mascara(022);
        int n = 1;
        for (; n < 60; ++n) {
            bool cortado = false;
            for (const bool tras : {false, true}) {
                SCOPED_TRACE(testing::Message() << "rename " << n << (tras ? ", after it" : ", at it"));
                cortado = CortadoEn(n, tras);
                EXPECT_TRUE(LegiblesPorOtros().isEmpty()) << LegiblesPorOtros().join(u' ').toStdString();
            }
            if (!cortado)
                break;
        }
        for (const char* v : {"LD_PRELOAD", "DEKOR_RENOMBRAR_CORTAR", "DEKOR_RENOMBRAR_TRAS"})
            entorno.remove(QString::fromLatin1(v));
        return n - 1;
    }
};

TEST_F(AyudanteCortado, APaperJobKilledAtOrAfterAnyRenameLeavesNothingReadableByOthers)
{
    EXPECT_GE(CortarEnCadaRenombrado(), 3); // at least the support file, the PDF and the module's copies
    // The next job sweeps what the killed ones left and ends well.
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
}

TEST_F(AyudanteCortado, AnInternetJobKilledAtOrAfterAnyRenameLeavesNothingReadableByOthers)
{
    entorno.insert(QStringLiteral("DKPRN_IMPRESORAS"), QStringLiteral("Oficina"));
    Parametros(QStringLiteral("FICHEROINTERNET=") + dir.file(QStringLiteral("ENVIO.349")) +
               QStringLiteral("\r\nIMPRESORA=Oficina\r\nFicheroPDF=") + dir.file(QStringLiteral("PDF/HOJA.pdf")) +
               QStringLiteral("\r\n"));
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({testing_support::GeneradorDatos::Declaracion()}, false));
    EXPECT_GE(CortarEnCadaRenombrado(), 2); // at least the filing file and the module's copies
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    EXPECT_TRUE(Leer(dir.file(QStringLiteral("ENVIO.349"))).startsWith("PK"));
}

// A support file or filing file that cannot be written where the earlier one is, because that one is
// immutable or a folder has its name: the errors file names the file, as it names a PDF that cannot
// be written, the job closes 099 and what was there stays as it was.
TEST_F(Ayudante, ASupportOrFilingFileThatCannotBeWrittenIsNamedInTheErrorsFile)
{
    ConReferencia();
    entorno.insert(QStringLiteral("DKPRN_SALIDA_REAL"), QStringLiteral("1"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SOPORTE")));
    // One declaration: its support file keeps one name from job to job.
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({testing_support::GeneradorDatos::Declaracion()}, false));
    const QString papel = QStringLiteral("FicheroPDF=") + dir.file(QStringLiteral("COPIAS.pdf")) +
                          QStringLiteral("\r\nUnidad=") + dir.file(QStringLiteral("SOPORTE")) +
                          QStringLiteral("\r\nCopiasInteresado=1\r\n");
    const QString filing = dir.file(QStringLiteral("ENVIO.349"));
    const QString internet = QStringLiteral("FICHEROINTERNET=") + filing + QStringLiteral("\r\nFicheroPDF=") +
                             dir.file(QStringLiteral("HOJA.pdf")) + QStringLiteral("\r\n");
    // The earlier jobs, whole.
    Parametros(papel);
    EXPECT_EQ(Ejecutar(), 0);
    ASSERT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    const QStringList soportes = QDir(dir.file(QStringLiteral("SOPORTE"))).entryList(QDir::Files);
    ASSERT_EQ(soportes.size(), 1);
    const QString soporte = dir.file(QStringLiteral("SOPORTE/") + soportes[0]);
    Parametros(internet);
    EXPECT_EQ(Ejecutar(), 0);
    ASSERT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();

    struct Caso {
        const char* nombre;
        const QString& parametros;
        const QString& fichero;
        const char* codigo;
        const char* mensaje;
        bool carpeta; // a folder in the file's place, else the earlier file immutable (the last cases)
    };
    const char* const kSoporte = "No se ha podido escribir el fichero de soporte: ";
    const char* const kFiling = "No se ha podido escribir el fichero de la presentación por Internet: ";
    const Caso casos[] = {
        {"folder in the support file's place", papel, soporte, "087", kSoporte, true},
        {"folder in the filing file's place", internet, filing, "088", kFiling, true},
        {"support file immutable", papel, soporte, "087", kSoporte, false},
        {"filing file immutable", internet, filing, "088", kFiling, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray anterior = Leer(c.fichero);
        std::optional<testing_support::Undeletable> inmutable;
        if (c.carpeta) {
            ASSERT_TRUE(QFile::remove(c.fichero));
            ASSERT_TRUE(QDir().mkpath(c.fichero));
        } else {
            inmutable.emplace(c.fichero);
            QFile f(c.fichero);
            if (f.open(QIODevice::Append)) {
                inmutable.reset();
                GTEST_SKIP() << "the file system makes no file immutable for this user";
            }
        }
        Parametros(c.parametros);
        EXPECT_EQ(Ejecutar(), 0);
        QStringList descripciones;
        const QStringList codigos = Codigos(&descripciones);
        ASSERT_FALSE(codigos.isEmpty()) << Cajas().toStdString();
        EXPECT_EQ(codigos.last(), QStringLiteral("099 MEN")) << codigos.join(u',').toStdString();
        const qsizetype i = codigos.indexOf(QString::fromLatin1(c.codigo) + QStringLiteral(" MEN"));
        ASSERT_GE(i, 0) << codigos.join(u',').toStdString() << Cajas().toStdString();
        EXPECT_EQ(descripciones[i], QString::fromUtf8(c.mensaje) + c.fichero);
        EXPECT_FALSE(Cajas().contains(QStringLiteral("Soporte generado correctamente"))) << Cajas().toStdString();
        inmutable.reset();
        if (c.carpeta) {
            EXPECT_TRUE(QFileInfo(c.fichero).isDir());
            ASSERT_TRUE(QDir().rmdir(c.fichero));
            testing_support::WriteBytes(c.fichero, anterior);
        } else {
            EXPECT_EQ(Leer(c.fichero), anterior);
        }
    }
}

// A declaration of four operations and one rectification: the paper copy's declarant page gives the
// operators and the rectifications each in its box, 4 and 1; the Internet sheet's number of
// operators counts both, 5, and so does the labels sheet.
TEST_F(Ayudante, TheOperatorsArePrintedAsEachPageCountsThem)
{
    ConReferencia();
    entorno.insert(QStringLiteral("DKPRN_SALIDA_REAL"), QStringLiteral("1"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SOPORTE")));
    testing_support::GeneradorDatos::Declaracion d;
    d.operaciones = 4;
    d.rectificaciones = 1;
    ASSERT_NO_FATAL_FAILURE(EscribirTrabajo({d}, false));
    const auto texto = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The figure in the box below (or beside) a caption: the first number after it.
    const auto cifra = [](const QString& t, const QString& rotulo) {
        const qsizetype i = t.indexOf(rotulo);
        if (i < 0)
            return QStringLiteral("(no caption)");
        return QRegularExpression(QStringLiteral("\\d+")).match(t, i + rotulo.size()).captured();
    };

    const QString copias = dir.file(QStringLiteral("COPIAS.pdf"));
    Parametros(QStringLiteral("FicheroPDF=") + copias + QStringLiteral("\r\nUnidad=") +
               dir.file(QStringLiteral("SOPORTE")) +
               QStringLiteral("\r\nCopiasInteresado=1\r\nCOPIASADMINISTRACION=1\r\n"));
    EXPECT_EQ(Ejecutar(), 0);
    ASSERT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    const QString papel = texto(copias);
    EXPECT_EQ(cifra(papel, QStringLiteral("Eragileak / Operadores")), QStringLiteral("4")) << papel.toStdString();
    EXPECT_EQ(cifra(papel, QStringLiteral("Zuzenketak / Rectificaciones")), QStringLiteral("1")) << papel.toStdString();
    EXPECT_EQ(cifra(papel, QStringLiteral("Erag. / Oper.")), QStringLiteral("5")) << papel.toStdString();

    const QString hoja = dir.file(QStringLiteral("HOJA.pdf"));
    Parametros(QStringLiteral("FICHEROINTERNET=") + dir.file(QStringLiteral("ENVIO.349")) +
               QStringLiteral("\r\nFicheroPDF=") + hoja + QStringLiteral("\r\n"));
    EXPECT_EQ(Ejecutar(), 0);
    ASSERT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << Cajas().toStdString();
    const QString internet = texto(hoja);
    EXPECT_EQ(cifra(internet, QStringLiteral("Número de operadores")), QStringLiteral("5")) << internet.toStdString();
    EXPECT_EQ(cifra(internet, QStringLiteral("Número de declaraciones")), QStringLiteral("1")) << internet.toStdString();
}

TEST_F(Ayudante, ADataFileOfADashShowsThe874BoxAndLeavesAGraveEntry)
{
    ConReferencia();
    QFile f(parametros);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Parametros]\r\nFICHERODATOS=-\r\nFICHEROERRORES=" + errores + "\r\nIDIOMA=C\r\n").toUtf8());
    f.close();
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_TRUE(Cajas().contains(QStringLiteral("[Ostelmark 349 - 2013 (Test V."))) << Cajas().toStdString();
    EXPECT_TRUE(Cajas().contains(QStringLiteral("] No se encuentra el fichero de datos de la presentación.\n")))
        << Cajas().toStdString();
    QStringList descripciones;
    EXPECT_EQ(Codigos(&descripciones), (QStringList{"874 GRV", "099 MEN"}));
    EXPECT_EQ(descripciones.value(1), QStringLiteral("La presentación no ha terminado correctamente."));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("MODIMP/TZKPAR.TXT"))));
}

TEST_F(Ayudante, AFailedParameterCheckShowsTheIniBoxAndLeaves870)
{
    ConReferencia();
    Parametros(QStringLiteral("COPIASADMINISTRACION=dos\r\n"));
    Datos("x\r\n");
    EXPECT_EQ(Ejecutar(), 0);
    EXPECT_TRUE(Cajas().contains(QStringLiteral("[Fichero INI] "))) << Cajas().toStdString();
    EXPECT_EQ(Codigos(), (QStringList{"870 GRV", "099 MEN"}));
}

} // namespace

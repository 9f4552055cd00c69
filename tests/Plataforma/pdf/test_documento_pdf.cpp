// The PDF document of a print job: pages appended through its printer make one file, which Cerrar
// finishes and opens once through the desktop's opener (a stand-in "xdg-open" on PATH) when asked; a
// document released without Cerrar, one that never got a page or one that cannot be written whole
// leaves no file, and an earlier file of its name as it was.
#include "forms/Application.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/RecordingOpener.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using pdf::clsDocumentoPDF;
using testing_support::ScratchDir;

namespace {

// Checks a PDF print document from Crear to Cerrar or release, looking at the files it leaves on
// disk and at what the desktop is asked to open. Each test gets a scratch folder whose bin holds a
// fake xdg-open that logs its argument, so a finished path can be followed from Cerrar to
// abiertos.txt. Tests call Crear first, draw through the document's printer, then close or drop
// the document. Page counts come from the external pdfinfo, independent of the code under test.
// PATH is shared by the whole process, so it is changed before and restored after each test.
class DocumentoPDF : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script sits in a subfolder, so Ficheros, which lists files only, does not count it.
        QDir(dir.path()).mkdir(QStringLiteral("bin"));
        const QString fake = dir.file(QStringLiteral("bin/xdg-open"));
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each run appends one line with the path it was given, so the log keeps order and
        // duplicates. The log does not exist until the first run, and so an empty Ficheros also
        // shows that nothing was opened.
        f.write(
            QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(dir.file(QStringLiteral("abiertos.txt"))).toUtf8());
        // Closed before use: the buffered text must reach the disk, and Linux refuses to execute a
        // file still open for writing.
        f.close();
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        // The fake's folder goes first to win over an installed xdg-open; the old value stays
        // behind it because the script and pdfinfo still need the usual programs.
        qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))) + ":" + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    // The files opened, waiting a while for `n` of them.
    QStringList Abiertos(int n) const
    {
        QStringList l;
        for (int i = 0; i < (n > 0 ? 40 : 1); ++i) {
            QFile f(dir.file(QStringLiteral("abiertos.txt")));
            if (f.open(QIODevice::ReadOnly))
                l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (l.size() >= n && n > 0)
                break;
            QThread::msleep(50);
        }
        return l;
    }

    // Adds one page with a line of text. A failed assertion here ends only this helper, not the
    // test that called it.
    static void Pagina(clsDocumentoPDF& doc, const QString& texto)
    {
        forms::Printer* p = doc.Impresora();
        ASSERT_TRUE(p);
        // The first call finds no document begun and draws straight on page one; NewPage there
        // would put the count one too high. Later calls start a page first, so three calls give
        // three pages.
        if (p->InDocument())
            p->NewPage();
        p->SetScaleMode(forms::vbMillimeters);
        p->DrawText(20, 20, texto, forms::MakeFont(QStringLiteral("Liberation Sans"), 12));
    }

    // Reads the number after "Pages:" in pdfinfo's output: "Pages:   3" loses its first six
    // characters, is trimmed and gives 3. Without such a line, as for a missing or unreadable PDF,
    // the result is -1, which no expected count equals.
    static int Paginas(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& l : info.split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("Pages:")))
                return l.mid(6).trimmed().toInt();
        return -1;
    }

    // The files of the folder, hidden ones too.
    QStringList Ficheros() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    ScratchDir dir;
    QByteArray oldPath;
};

TEST_F(DocumentoPDF, PagesMakeOneFileOpenedOnceAfterCerrar)
{
    const QString ruta = dir.file(QStringLiteral("Modelo 349.pdf"));
    {
        clsDocumentoPDF doc;
        ASSERT_TRUE(doc.Crear(ruta));
        EXPECT_TRUE(doc.booAbierto());
        Pagina(doc, QStringLiteral("Uno"));
        Pagina(doc, QStringLiteral("Dos"));
        Pagina(doc, QStringLiteral("Tres"));
        EXPECT_TRUE(Abiertos(0).isEmpty());
        EXPECT_TRUE(doc.Cerrar(true));
        EXPECT_FALSE(doc.booAbierto());
        EXPECT_FALSE(doc.Cerrar(true)); // once
    }
    EXPECT_EQ(Paginas(ruta), 3);
    EXPECT_EQ(Abiertos(1), QStringList{ruta});
    QThread::msleep(200);
    // Asking for two makes the helper wait its full time for a second opening; the single path
    // shows that none came.
    EXPECT_EQ(Abiertos(2), QStringList{ruta});
}

TEST_F(DocumentoPDF, ADocumentNoProgramCanOpenIsKeptAndTheUserToldWhereItIs)
{
    // This opener is built to fail but still records what it was asked to open, so the path is in
    // Opened although the box reports failure.
    const testing_support::RecordingOpener opener(false);
    testing_support::MessageRecorder rec;
    const QString ruta = dir.file(QStringLiteral("sin visor.pdf"));
    clsDocumentoPDF doc;
    ASSERT_TRUE(doc.Crear(ruta));
    Pagina(doc, QStringLiteral("Uno"));
    rec.Expect(QStringLiteral("No se ha podido abrir el documento '") + ruta + QStringLiteral("'."), vb::vbOK);
    // Cerrar still returns true: its result tells whether the file was finished, not whether a
    // viewer started.
    EXPECT_TRUE(doc.Cerrar(true));
    rec.VerifyAllShown();
    EXPECT_EQ(opener.Opened(), QStringList{ruta});
    EXPECT_EQ(Paginas(ruta), 1);
}

TEST_F(DocumentoPDF, ClosedWithoutOpeningOpensNothing)
{
    const QString ruta = dir.file(QStringLiteral("callado.pdf"));
    clsDocumentoPDF doc;
    ASSERT_TRUE(doc.Crear(ruta));
    Pagina(doc, QStringLiteral("Uno"));
    EXPECT_TRUE(doc.Cerrar(false));
    EXPECT_EQ(Paginas(ruta), 1);
    // Gives a stray opener time to write its line, since Abiertos(0) reads the log without waiting
    // for one.
    QThread::msleep(200);
    EXPECT_TRUE(Abiertos(0).isEmpty());
}

// Three ways to end with nothing: a page drawn but no Cerrar, neither page nor Cerrar, and Cerrar
// with no page, which returns false and opens nothing although asked to.
TEST_F(DocumentoPDF, ReleasedWithoutCerrarOrWithoutPagesLeavesNoFile)
{
    const QString ruta = dir.file(QStringLiteral("parcial.pdf"));
    {
        clsDocumentoPDF doc;
        ASSERT_TRUE(doc.Crear(ruta));
        EXPECT_FALSE(QFile::exists(ruta)); // nothing under the name until the document is whole
        Pagina(doc, QStringLiteral("Uno"));
    }
    EXPECT_FALSE(QFile::exists(ruta));
    {
        clsDocumentoPDF doc;
        ASSERT_TRUE(doc.Crear(ruta));
    }
    EXPECT_FALSE(QFile::exists(ruta));
    // This document outlives the checks below, so it is Cerrar, not the destructor, that must
    // leave the folder empty.
    clsDocumentoPDF doc;
    ASSERT_TRUE(doc.Crear(ruta));
    EXPECT_FALSE(doc.Cerrar(true));
    EXPECT_FALSE(QFile::exists(ruta));
    QThread::msleep(200);
    EXPECT_TRUE(Abiertos(0).isEmpty());
    EXPECT_TRUE(Ficheros().isEmpty()) << Ficheros().join(u' ').toStdString();
}

// The earlier file has one page and its replacement two, so the page count tells which of them is
// under the name.
TEST_F(DocumentoPDF, AnEarlierFileOfTheNameStaysWholeUntilTheNewOneIsWholeAndTakesItsPlace)
{
    const QString ruta = dir.file(QStringLiteral("Modelo 349.pdf"));
    {
        clsDocumentoPDF doc;
        ASSERT_TRUE(doc.Crear(ruta));
        Pagina(doc, QStringLiteral("Anterior"));
        ASSERT_TRUE(doc.Cerrar(false));
    }
    const QByteArray anterior = testing_support::ReadBytes(ruta);
    ASSERT_EQ(Paginas(ruta), 1);
    // Created, written and abandoned, or closed without pages: the earlier file as it was.
    {
        clsDocumentoPDF doc;
        ASSERT_TRUE(doc.Crear(ruta));
        Pagina(doc, QStringLiteral("Uno"));
        Pagina(doc, QStringLiteral("Dos"));
        // Compared while the new document is still open with two pages drawn: the drawing must go
        // somewhere other than the final name.
        EXPECT_EQ(testing_support::ReadBytes(ruta), anterior);
    }
    {
        clsDocumentoPDF doc;
        ASSERT_TRUE(doc.Crear(ruta));
        EXPECT_FALSE(doc.Cerrar(false));
    }
    EXPECT_EQ(testing_support::ReadBytes(ruta), anterior);
    EXPECT_EQ(Ficheros(), (QStringList{"Modelo 349.pdf"}));
    // Finished whole: the new one in its place.
    clsDocumentoPDF doc;
    ASSERT_TRUE(doc.Crear(ruta));
    Pagina(doc, QStringLiteral("Uno"));
    Pagina(doc, QStringLiteral("Dos"));
    EXPECT_TRUE(doc.Cerrar(false));
    EXPECT_EQ(Paginas(ruta), 2);
    EXPECT_EQ(Ficheros(), (QStringList{"Modelo 349.pdf"}));
}

TEST_F(DocumentoPDF, ALinkPlantedUnderTheNameWhileWritingIsReplacedNotWrittenThrough)
{
    const QString ajeno = dir.file(QStringLiteral("ajeno.txt"));
    testing_support::WriteBytes(ajeno, QByteArray("no se toca"));
    const QString ruta = dir.file(QStringLiteral("enlace.pdf"));
    clsDocumentoPDF doc;
    ASSERT_TRUE(doc.Crear(ruta));
    Pagina(doc, QStringLiteral("Uno"));
    // Planted after Crear, because Crear refuses a path that is already a link. Making the link
    // also needs the name to be free, which it is until Cerrar.
    ASSERT_TRUE(QFile::link(ajeno, ruta));
    EXPECT_TRUE(doc.Cerrar(false));
    EXPECT_EQ(testing_support::ReadBytes(ajeno), QByteArray("no se toca"));
    EXPECT_FALSE(QFileInfo(ruta).isSymLink());
    EXPECT_EQ(Paginas(ruta), 1);
}

TEST_F(DocumentoPDF, AFileThatCannotBeWrittenWholeFailsCerrarWithABoxAndLeavesTheEarlierOne)
{
    const QString ruta = dir.file(QStringLiteral("lleno.pdf"));
    // Any bytes will do for the earlier file, as it is only compared, never read as a PDF.
    testing_support::WriteBytes(ruta, QByteArray("anterior"));
    testing_support::MessageRecorder rec;
    clsDocumentoPDF doc;
    ASSERT_TRUE(doc.Crear(ruta));
    Pagina(doc, QStringLiteral("Uno"));
    rec.Expect(QStringLiteral("No se ha podido escribir el documento '") + ruta + QStringLiteral("'."), vb::vbOK);
    {
        // A disk that takes no more than 4 KiB for any file: the end of the document does not fit.
        const testing_support::FileSizeLimit limite(4096);
        EXPECT_FALSE(doc.Cerrar(true));
    }
    rec.VerifyAllShown();
    EXPECT_EQ(testing_support::ReadBytes(ruta), QByteArray("anterior"));
    EXPECT_EQ(Ficheros(), (QStringList{"lleno.pdf"}));
    QThread::msleep(200);
    EXPECT_TRUE(Abiertos(0).isEmpty());
}

TEST_F(DocumentoPDF, RefusesFilesItCannotWrite)
{
    QDir(dir.path()).mkdir(QStringLiteral("carpeta"));
    QFile destino(dir.file(QStringLiteral("ajeno.txt")));
    ASSERT_TRUE(destino.open(QIODevice::WriteOnly));
    destino.write("no se toca");
    destino.close();
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("ajeno.txt")), dir.file(QStringLiteral("enlace.pdf"))));
    // In order: an empty name, only blanks, an existing folder, a file in a folder that does not
    // exist, and a link to a writable file. After each refusal the document is not open and gives
    // no printer.
    for (const QString& ruta : {QString(), QStringLiteral("   "), dir.file(QStringLiteral("carpeta")),
                                dir.file(QStringLiteral("falta/x.pdf")), dir.file(QStringLiteral("enlace.pdf"))}) {
        clsDocumentoPDF doc;
        EXPECT_FALSE(doc.Crear(ruta)) << qPrintable(ruta);
        EXPECT_FALSE(doc.booAbierto());
        EXPECT_EQ(doc.Impresora(), nullptr);
    }
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("ajeno.txt"))));
    // Existing is not enough: opening the link for writing could have emptied its target, so the
    // contents are compared.
    QFile f(dir.file(QStringLiteral("ajeno.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no se toca"));
}

} // namespace

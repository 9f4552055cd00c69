// The opener of documents the program wrote: what it refuses, the one argument the desktop's opener
// gets (a stand-in "xdg-open" on PATH), and the recording stand-in that later tests install.
#include "support/TestEnv.h"
#include "win/DocumentOpener.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using testing_support::ScratchDir;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A stand-in for the desktop's opener on PATH that writes down each argument, one a line, with the
// number of arguments it got first.
class AbrirDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir(QStringLiteral("bin"));
        const QString fake = dir.file(QStringLiteral("bin/xdg-open"));
        writeFile(fake, QStringLiteral("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '%1'\n")
                            .arg(dir.file(QStringLiteral("abiertos.txt")))
                            .toUtf8());
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))) + ":" + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    QStringList Opened(int lines) const
    {
        QStringList l;
        for (int i = 0; i < 100; ++i) {
            QFile f(dir.file(QStringLiteral("abiertos.txt")));
            if (f.open(QIODevice::ReadOnly))
                l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (l.size() >= lines)
                break;
            QThread::msleep(50);
        }
        return l;
    }

    ScratchDir dir;
    QByteArray oldPath;
};

TEST_F(AbrirDocumento, GivesTheDesktopsOpenerTheAbsolutePathAsItsOneArgument)
{
    // Blanks, quotes, a semicolon and a dollar sign stay inside the one argument.
    const QString name = QStringLiteral("Modelo 349 'copia'; $(echo x).pdf");
    writeFile(dir.file(name), "%PDF");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool opened = win::OpenDocument(name); // relative to the current folder
    QDir::setCurrent(before);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Opened(2), (QStringList{"1", dir.file(name)}));

    // A folder opens too, and "\" is read as "/".
    EXPECT_TRUE(win::OpenDocument(QString(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\'))));
    EXPECT_EQ(Opened(4).mid(2), (QStringList{"1", dir.path()}));
}

TEST_F(AbrirDocumento, RefusesWhatIsNoFileOrFolderOfItsOwn)
{
    writeFile(dir.file(QStringLiteral("real.pdf")), "%PDF");
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real.pdf")), dir.file(QStringLiteral("enlace.pdf"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), dir.file(QStringLiteral("carpeta"))));
    for (const QString& p : {QString(), QStringLiteral("  "), dir.file(QStringLiteral("falta.pdf")),
                             dir.file(QStringLiteral("enlace.pdf")), dir.file(QStringLiteral("carpeta")),
                             QStringLiteral("file://") + dir.file(QStringLiteral("real.pdf")),
                             QStringLiteral("https://ejemplo.org"), QStringLiteral("/dev/null")})
        EXPECT_FALSE(win::OpenDocument(p)) << qPrintable(p);
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("abiertos.txt"))));
}

TEST_F(AbrirDocumento, AMissingOpenerIsAFailure)
{
    writeFile(dir.file(QStringLiteral("real.pdf")), "%PDF");
    qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("vacia"))));
    EXPECT_FALSE(win::OpenDocument(dir.file(QStringLiteral("real.pdf"))));
}

TEST(AbrirDocumentoGrabado, TheRecordingOpenerKeepsThePathsAndAnswersAsTold)
{
    ScratchDir dir;
    writeFile(dir.file(QStringLiteral("a.pdf")), "%PDF");
    auto rec = std::make_unique<win::RecordingDocumentOpener>();
    win::RecordingDocumentOpener* r = rec.get();
    const std::shared_ptr<QStringList> opened = rec->Opened();
    std::unique_ptr<win::DocumentOpener> previous = win::SetDocumentOpener(std::move(rec));
    EXPECT_TRUE(win::OpenDocument(dir.file(QStringLiteral("a.pdf"))));
    EXPECT_FALSE(win::OpenDocument(dir.file(QStringLiteral("b.pdf")))); // refused before the opener
    r->result = false;
    EXPECT_FALSE(win::OpenDocument(dir.path()));
    EXPECT_EQ(*opened, (QStringList{dir.file(QStringLiteral("a.pdf")), dir.path()}));
    win::SetDocumentOpener(std::move(previous));
}

} // namespace

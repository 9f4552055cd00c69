/*
 * Answers which desktop entry opens a file by running a child process and waiting for it, so a
 * call can block for seconds. FindAssociatedProgram hands the question to one process-wide
 * look-up, built on first use or swapped by SetAssociationLookup. That shared pointer has no lock,
 * so a swap must not overlap a search.
 */
#include "win/ProgramAssociation.h"

#include "win/Folders.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace win {

namespace {

// The desktop's associations.
class DesktopLookup : public AssociationLookup {
public:
    Association Find(const QString& file) override
    {
        const QFileInfo info(NativePath(file));
        // A link is not followed: the opener would refuse it too.
        if (file.trimmed().isEmpty() || info.isSymLink() || !info.isFile())
            return {kAssociationFileNotFound, QString()};
        const QString type = QMimeDatabase().mimeTypeForFile(info).name();
        QProcess query;
        query.setProgram(QStringLiteral("xdg-mime"));
        query.setArguments({QStringLiteral("query"), QStringLiteral("default"), type});
        query.setProcessChannelMode(QProcess::SeparateChannels);
        query.start();
        if (!query.waitForStarted(5000))
            return {kAssociationNone, QString()};
        query.closeWriteChannel();
        // After 10 seconds the child is killed and given one more to end, so it is not left
        // running when `query` is destroyed.
        if (!query.waitForFinished(10000)) {
            query.kill();
            query.waitForFinished(1000);
            return {kAssociationNone, QString()};
        }
        if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
            return {kAssociationNone, QString()};
        // Trimming first drops leading line breaks; "a.desktop\nb.desktop\n" then gives
        // "a.desktop".
        const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0);
        if (entry.trimmed().isEmpty())
            return {kAssociationNone, QString()};
        return {kAssociationFound, entry.trimmed()};
    }
};

std::unique_ptr<AssociationLookup>& installed()
{
    static std::unique_ptr<AssociationLookup> lookup;
    return lookup;
}

} // namespace

Association FindAssociatedProgram(const QString& file)
{
    std::unique_ptr<AssociationLookup>& lookup = installed();
    // Also null after SetAssociationLookup(nullptr), which is how the desktop's look-up returns.
    if (!lookup)
        lookup = std::make_unique<DesktopLookup>();
    return lookup->Find(file);
}

std::unique_ptr<AssociationLookup> SetAssociationLookup(std::unique_ptr<AssociationLookup> lookup)
{
    std::unique_ptr<AssociationLookup> previous = std::move(installed());
    installed() = std::move(lookup);
    return previous;
}

Association FixedAssociationLookup::Find(const QString& file)
{
    // The list is shared, so a caller holding Asked() can read it after this object is gone.
    m_asked->append(file);
    return m_answer;
}

} // namespace win

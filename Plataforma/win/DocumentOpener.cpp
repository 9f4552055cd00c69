#include "win/DocumentOpener.h"

#include "win/Folders.h"
#include "win/Processes.h"

#include <QFileInfo>

namespace win {

namespace {

// The desktop's opener.
class DesktopOpener : public DocumentOpener {
public:
    bool Open(const QString& absolutePath) override
    {
        return StartProgram(QStringLiteral("xdg-open"), {absolutePath}) != 0;
    }
};

std::unique_ptr<DocumentOpener>& installed()
{
    static std::unique_ptr<DocumentOpener> opener;
    return opener;
}

} // namespace

bool OpenDocument(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(NativePath(path));
    // The entry itself decides: a link is refused whatever it points to.
    if (info.isSymLink() || !info.exists() || !(info.isFile() || info.isDir()))
        return false;
    std::unique_ptr<DocumentOpener>& opener = installed();
    if (!opener)
        opener = std::make_unique<DesktopOpener>();
    // An absolute path begins with "/": the opener cannot take it for an option.
    return opener->Open(info.absoluteFilePath());
}

std::unique_ptr<DocumentOpener> SetDocumentOpener(std::unique_ptr<DocumentOpener> opener)
{
    std::unique_ptr<DocumentOpener> previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

bool RecordingDocumentOpener::Open(const QString& absolutePath)
{
    m_opened->append(absolutePath);
    return result;
}

} // namespace win

#pragma once
// Opening a document that the program wrote (a PDF, a help page, a folder) with the desktop's
// program for its kind, as the shell's "open" of a local file did. The desktop's opener is
// "xdg-open" given the document's absolute path as its one argument, started without a shell; web
// and mail addresses go through ShellOpen instead. Tests install a recording opener.
#include <QString>
#include <QStringList>

#include <memory>

namespace win {

// What opens a document: the desktop's opener, or a stand-in.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Opens an existing local file or folder given by its absolute path; true when the opening
    // program started.
    virtual bool Open(const QString& absolutePath) = 0;
};

// Opens the file or folder with the installed opener. False, opening nothing, when the path names
// nothing, names a symbolic link or anything but a regular file or a folder, or when the opener
// could not start.
bool OpenDocument(const QString& path);

// Installs an opener (nullptr: the desktop's) and returns the previous one.
std::unique_ptr<DocumentOpener> SetDocumentOpener(std::unique_ptr<DocumentOpener> opener);

// An opener for tests: writes down each path it is given and opens nothing. Its answer is `result`.
class RecordingDocumentOpener : public DocumentOpener {
public:
    bool Open(const QString& absolutePath) override;
    // The paths opened so far, shared with whoever asked for them before the opener was installed.
    const std::shared_ptr<QStringList>& Opened() const { return m_opened; }
    bool result = true;

private:
    std::shared_ptr<QStringList> m_opened = std::make_shared<QStringList>();
};

} // namespace win

#pragma once
// The program the desktop associates with a file, as FindExecutable answered it: a result above 32
// with the program, or one of the shell's failure codes (2 the file does not exist, 31 no program is
// associated with the file's kind). The desktop's answer comes from the file's MIME type
// (QMimeDatabase) and "xdg-mime query default <type>", whose desktop entry names the program.
// Tests install a fixed look-up.
#include <QString>
#include <QStringList>

#include <memory>

namespace win {

// Failure codes of the look-up, as the shell numbered them.
constexpr int kAssociationFileNotFound = 2;
constexpr int kAssociationNone = 31;
// A result above this is a success.
constexpr int kAssociationFound = 33;

struct Association {
    int result = kAssociationNone;
    QString program; // set when result > 32
};

// What finds the program of a file.
class AssociationLookup {
public:
    virtual ~AssociationLookup() = default;
    virtual Association Find(const QString& file) = 0;
};

// The program associated with the file (a path, relative to the current folder when not absolute).
Association FindAssociatedProgram(const QString& file);

// Installs a look-up (nullptr: the desktop's) and returns the previous one.
std::unique_ptr<AssociationLookup> SetAssociationLookup(std::unique_ptr<AssociationLookup> lookup);

// A look-up for tests: every file gets `answer`; the files asked about are written down.
class FixedAssociationLookup : public AssociationLookup {
public:
    explicit FixedAssociationLookup(Association answer) : m_answer(std::move(answer)) {}
    Association Find(const QString& file) override;
    const std::shared_ptr<QStringList>& Asked() const { return m_asked; }

private:
    Association m_answer;
    std::shared_ptr<QStringList> m_asked = std::make_shared<QStringList>();
};

} // namespace win

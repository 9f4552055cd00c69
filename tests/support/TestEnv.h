#pragma once
// Paths and scratch folders for tests.
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// The source tree, the build tree and the program folder laid out by the build.
QString SourceDir();
QString BuildDir();
QString ProgramDir();
// A file under tests/ of the source tree ("Comun/fixtures/x.txt").
QString Fixture(const QString& relative);

// A fresh private folder removed at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace testing_support

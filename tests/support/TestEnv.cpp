/*
 * Resolves the tests' folders from environment variables, with fallbacks for those that are unset.
 */
#include "support/TestEnv.h"

#include <QDir>

namespace testing_support {

QString SourceDir()
{
    return qEnvironmentVariable("DEKOR_SOURCE_DIR", QStringLiteral(DEKOR_SOURCE_DIR_DEFAULT));
}
QString BuildDir()
{
    return qEnvironmentVariable("DEKOR_BUILD_DIR", QStringLiteral(DEKOR_BUILD_DIR_DEFAULT));
}
QString ProgramDir()
{
    // With DEKOR_PROGDIR unset the folder follows BuildDir(), so DEKOR_BUILD_DIR moves it too.
    return qEnvironmentVariable("DEKOR_PROGDIR", BuildDir() + QStringLiteral("/DEKOR_2012"));
}
QString Fixture(const QString& relative)
{
    return SourceDir() + QStringLiteral("/tests/") + relative;
}

// QTemporaryDir replaces the XXXXXX to make each folder's name unique.
ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + QStringLiteral("/dkXXXXXX")) {}

} // namespace testing_support

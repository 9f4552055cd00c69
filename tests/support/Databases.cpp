#include "support/Databases.h"

#include "dao/Dao.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testing_support {

QString CreateScratchDatabase(const QString& path, const QStringList& statements)
{
    dao::DBEngine engine;
    dao::DatabasePtr db = engine.CreateDatabase(path);
    for (const QString& s : statements)
        db->Execute(s);
    db->Close();
    return path;
}

QString CreateScratchDatabase(const ScratchDir& dir, const QString& name, const QStringList& statements)
{
    return CreateScratchDatabase(dir.file(name), statements);
}

QString FreshUserDatabase(const ScratchDir& dir, const QString& name)
{
    const QString source = ProgramDir() + QStringLiteral("/ZEZUVI12VB.MDB");
    const QString target = dir.file(name);
    EXPECT_TRUE(QFile::exists(source)) << "The template " << source.toStdString() << " has not been built";
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(source, target)) << target.toStdString();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return target;
}

} // namespace testing_support

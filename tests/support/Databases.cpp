/*
 * Makes, copies, reads and changes the database files tests work on. The functions that run SQL
 * open an engine and database of their own per call, so callers hand on only paths. The template
 * copy works on plain files, without the engine.
 */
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
    WritableCopy(source, target);
    return target;
}

QString WritableCopy(const QString& source, const QString& target)
{
    // QFile::copy never overwrites, so an earlier target must go first.
    QFile::remove(target);
    // The copy inherits the source's permissions; adding the owner's write bit keeps a read-only
    // source from giving a read-only copy.
    const bool copied = QFile::copy(source, target) &&
                        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    EXPECT_TRUE(copied) << source.toStdString() << " -> " << target.toStdString();
    return copied ? target : QString();
}

QStringList ReadRows(const QString& path, const QString& sql)
{
    dao::DBEngine engine;
    dao::DatabasePtr db = engine.OpenDatabase(path, false, true);
    dao::RecordsetPtr rs = db->OpenRecordset(sql);
    QStringList rows;
    // Eof is tested before the first read, so no rows give an empty list.
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i)
            values << rs->Value(i).toString();
        // Fields 7 and abc become "7|abc"; a bar within a value is not escaped.
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

void ExecuteIn(const QString& path, const QStringList& statements)
{
    dao::DBEngine engine;
    dao::DatabasePtr db = engine.OpenDatabase(path);
    for (const QString& s : statements)
        db->Execute(s);
    db->Close();
}

} // namespace testing_support

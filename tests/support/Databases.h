#pragma once
// Databases for tests: a scratch database made from statements, and a fresh copy of the user
// database template that the build lays out in the program folder.
#include "support/TestEnv.h"

#include <QString>
#include <QStringList>

namespace testing_support {

// Creates the database `path`, runs `statements` in it and closes it; returns `path`.
QString CreateScratchDatabase(const QString& path, const QStringList& statements);

// The same, as the file `name` of `dir`.
QString CreateScratchDatabase(const ScratchDir& dir, const QString& name, const QStringList& statements);

// A copy of the file `source` as the owner-writable file `target` (replaced if present); returns
// `target`, or an empty text (and a failed expectation) when the copy cannot be made.
QString WritableCopy(const QString& source, const QString& target);

// A copy of the template ZEZUVI12VB.MDB of the program folder as the writable file `name` of `dir`;
// returns its path. The test fails when the template has not been built.
QString FreshUserDatabase(const ScratchDir& dir, const QString& name = QStringLiteral("ZEZUVI12VB.MDB"));

// The rows `sql` reads from the database `path`, each as its values joined by "|".
QStringList ReadRows(const QString& path, const QString& sql);

// Runs `statements` in the existing database `path` and closes it.
void ExecuteIn(const QString& path, const QStringList& statements);

} // namespace testing_support

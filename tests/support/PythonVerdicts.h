#pragma once
// Checks by an outside Python library: the interpreter that imports a module, and the verdicts of a
// script that reads one question a line on its input and prints "1" or "0" for each. Header only.
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// The python3 (of /usr/bin, else of the path) that imports the module; empty when none does.
inline QString PythonWithModule(const QString& p_Module)
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess proc;
        proc.start(p, {QStringLiteral("-c"), QStringLiteral("import ") + p_Module});
        if (proc.waitForFinished(30000) && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0)
            return p;
    }
    return {};
}

// The script's verdicts on the lines, one each; a run that fails or answers another count fails the test.
inline QList<bool> PythonVerdicts(const QString& p_Python, const char* p_Script, const QStringList& p_Lines)
{
    QProcess proc;
    proc.start(p_Python, {QStringLiteral("-c"), QString::fromUtf8(p_Script)});
    proc.write(p_Lines.join(u'\n').toUtf8());
    proc.closeWriteChannel();
    EXPECT_TRUE(proc.waitForFinished(60000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    QList<bool> r;
    for (const QString& l : QString::fromUtf8(proc.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        r << (l.trimmed() == QStringLiteral("1"));
    EXPECT_EQ(r.size(), p_Lines.size());
    return r;
}

} // namespace testing_support

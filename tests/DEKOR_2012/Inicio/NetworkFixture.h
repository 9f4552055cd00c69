#pragma once
// Fixtures of the network mode tests: a scratch program folder, users folder and network file (a
// copy of the one the build lays out), the rows of its BLOQUEOS table, and running copies of the
// program played by the helper inicio_network_copy.
#include "dao/Dao.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

namespace network_tests {

using testing_support::ScratchDir;

// <scratch>/programa (program folder), <scratch>/red/_Usuarios (users folder, not yet made) and
// <scratch>/red/ROVUZU12.MDB (network file).
class NetworkPlace {
public:
    NetworkPlace()
    {
        program = dir.file(QStringLiteral("programa"));
        QDir().mkpath(program);
        QDir().mkpath(dir.file(QStringLiteral("red")));
        users = dir.file(QStringLiteral("red/_Usuarios"));
        network = dir.file(QStringLiteral("red/ROVUZU12.MDB"));
        const QString source = testing_support::ProgramDir() + QStringLiteral("/ROVUZU12.MDB");
        EXPECT_TRUE(QFile::copy(source, network)) << source.toStdString();
        QFile::setPermissions(network, QFile::permissions(network) | QFileDevice::WriteOwner);
    }

    QString SlotFile(int number) const
    {
        return users + QStringLiteral("/Usuario_%1.TXT").arg(number, 4, 10, QLatin1Char('0'));
    }
    // The names in the users folder.
    QStringList UserFiles() const { return QDir(users).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The rows of BLOQUEOS as "OBJETO|VALOR|USUARIO", in key order. Opens the file only while reading.
    QStringList Rows() const
    {
        dao::DBEngine engine;
        dao::DatabasePtr db = engine.OpenDatabase(network);
        dao::RecordsetPtr rs =
            db->OpenRecordset(QStringLiteral("SELECT OBJETO, VALOR, USUARIO FROM BLOQUEOS ORDER BY OBJETO, VALOR"));
        QStringList rows;
        for (; !rs->Eof(); rs->MoveNext())
            rows << rs->Value(0).toString() + QLatin1Char('|') + rs->Value(1).toString() + QLatin1Char('|') +
                        rs->Value(2).toString();
        db->Close();
        return rows;
    }
    void AddRow(const QString& objeto, const QString& valor, const QString& usuario) const
    {
        dao::DBEngine engine;
        dao::DatabasePtr db = engine.OpenDatabase(network);
        db->Execute(QStringLiteral("INSERT INTO BLOQUEOS (OBJETO, VALOR, USUARIO) VALUES (?, ?, ?)"),
                    {objeto, valor, usuario});
        db->Close();
    }

    ScratchDir dir;
    QString program;
    QString users;
    QString network;
};

// A copy of the program run by the helper, on a place's folders and network file.
class RunningCopy {
public:
    explicit RunningCopy(const NetworkPlace& place)
    {
        m_process.start(QStringLiteral(INICIO_NETWORK_COPY), {place.program, place.users, place.network});
        EXPECT_TRUE(m_process.waitForStarted(30000));
    }
    ~RunningCopy()
    {
        if (m_process.state() != QProcess::NotRunning)
            End();
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Sends a command (fields joined by tabs) and returns its answer line.
    QString Ask(const QStringList& fields)
    {
        Send(fields);
        return Answer();
    }
    void Send(const QStringList& fields)
    {
        m_process.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
    QString Answer()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                ADD_FAILURE() << "no answer from the copy: " << m_process.readAllStandardError().toStdString();
                return QString();
            }
        }
        return QString::fromUtf8(m_process.readLine()).chopped(1);
    }

    // Takes a slot and connects shared; returns the user name ("" on failure).
    QString Start()
    {
        const QString init = Ask({QStringLiteral("init")});
        if (!init.startsWith(QLatin1String("true\t"))) {
            ADD_FAILURE() << "init: " << init.toStdString();
            return QString();
        }
        EXPECT_EQ(Ask({QStringLiteral("shared")}), QStringLiteral("true"));
        return init.mid(5);
    }
    QString Lock(const QString& objeto, const QString& valor) { return Ask({QStringLiteral("lock"), objeto, valor}); }

    // Ends the copy normally: its input closes and it runs to its end.
    void End()
    {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(60000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0);
    }
    // Ends it as a crash does: SIGKILL, nothing of its own runs.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(60000);
    }

private:
    QProcess m_process;
};

} // namespace network_tests

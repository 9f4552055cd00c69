#include "XServer.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>

namespace testing_support {

namespace {
// The child ends when the test process does, however it ends.
void EndWithParent(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
} // namespace

XServer::~XServer()
{
    for (QProcess* p : {&m_windowManager, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished(5000);
    }
}

bool XServer::Start(QString& error)
{
    for (const char* program : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            error = QStringLiteral("%1 is not installed (see tools/paquetes.txt)").arg(QString::fromLatin1(program));
            return false;
        }
    // The screen's size in pixels: DEKOR_PANTALLA ("1024x768"), else 1280 by 1024.
    QString pantalla = qEnvironmentVariable("DEKOR_PANTALLA", QStringLiteral("1280x1024"));
    if (!QRegularExpression(QStringLiteral("^[0-9]{3,5}x[0-9]{3,5}$")).match(pantalla).hasMatch()) {
        error = QStringLiteral("DEKOR_PANTALLA is not WIDTHxHEIGHT: ") + pantalla;
        return false;
    }
    // Xvfb picks a free display and writes its number to the descriptor given: its standard output.
    EndWithParent(m_server);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    pantalla + QStringLiteral("x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(10000)) {
        error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(20000))
        number += m_server.readAllStandardOutput();
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = QStringLiteral(":%1").arg(display);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    EndWithParent(m_windowManager);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(10000)) {
        error = QStringLiteral("openbox did not start: ") + m_windowManager.errorString();
        return false;
    }
    return true;
}

} // namespace testing_support

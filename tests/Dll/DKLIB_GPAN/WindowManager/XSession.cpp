// Runs test programs one after another on a private X server with a window manager (Xvfb and
// openbox), on the xcb platform: the windows that the offscreen runs of those programs check are
// then shown, framed, activated and focused as on a user's screen. Fails when a program fails.
//     x_session PROGRAM [PROGRAM ...]
#include "XServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList programs = app.arguments().mid(1);
    if (programs.isEmpty()) {
        std::fprintf(stderr, "usage: x_session PROGRAM [PROGRAM ...]\n");
        return 2;
    }
    testing_support::XServer x;
    QString error;
    if (!x.Start(error)) {
        std::fprintf(stderr, "No X server with a window manager: %s\n", qPrintable(error));
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The programs measure the captions of every form window they show (see tests/support/QtMain.cpp).
    env.insert(QStringLiteral("DEKOR_MEDIR_TITULOS"), QStringLiteral("1"));
    int failed = 0;
    for (const QString& program : programs) {
        QProcess run;
        // The program ends with this launcher, however it ends.
        run.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(QFileInfo(program).absolutePath());
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        std::printf("== %s on %s\n", qPrintable(QFileInfo(program).fileName()), qPrintable(x.Display()));
        std::fflush(stdout);
        run.start(program, {});
        const bool finished = run.waitForStarted(30000) && run.waitForFinished(-1);
        if (!finished || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            std::printf("== %s FAILED (%s)\n", qPrintable(QFileInfo(program).fileName()),
                        finished ? qPrintable(QString::number(run.exitCode())) : qPrintable(run.errorString()));
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

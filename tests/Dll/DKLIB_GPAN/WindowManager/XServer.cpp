#include "XServer.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace testing_support {

namespace {
// The child ends when the test process does, however it ends.
void EndWithParent(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// How long the window manager may take to own the screen after its process started: far more than
// it takes on a loaded machine.
constexpr int kWindowManagerWait = 60000;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window that the property `check` of `window` names, or none.
xcb_window_t NamedWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t check)
{
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
}

// Whether a window manager owns the screen: the manager selection WM_S0 has an owner, and the root's
// _NET_SUPPORTING_WM_CHECK names a live window that names itself the same way. Openbox takes the
// selection before it redirects the root's map requests, and sets the check window after.
bool ManagerOwnsTheScreen(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t selection = Atom(c, "WM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return false;
    return WindowManagersWindow(c, root) != XCB_WINDOW_NONE;
}
} // namespace

uint32_t WindowManagersWindow(xcb_connection_t* c, uint32_t root)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const xcb_window_t supporting = NamedWindow(c, root, check);
    return supporting != XCB_WINDOW_NONE && NamedWindow(c, supporting, check) == supporting ? supporting
                                                                                            : xcb_window_t(XCB_WINDOW_NONE);
}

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
    return WaitForWindowManager(error);
}

bool XServer::WaitForWindowManager(QString& error)
{
    const QString waitedFor =
        QStringLiteral("the window manager to own the screen %1 (an owner of the WM_S0 selection and a live window "
                       "named by the root window's _NET_SUPPORTING_WM_CHECK)")
            .arg(m_display);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(
        xcb_connect(m_display.toLocal8Bit().constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get())) {
        error = QStringLiteral("no connection to %1 to wait for %2").arg(m_display, waitedFor);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    QElapsedTimer clock;
    clock.start();
    while (!ManagerOwnsTheScreen(c.get(), root)) {
        if (xcb_connection_has_error(c.get()) || clock.elapsed() > kWindowManagerWait) {
            error = QStringLiteral("waited %1 s in vain for %2").arg(clock.elapsed() / 1000).arg(waitedFor);
            return false;
        }
        // A pause that ends early when openbox ends.
        if (m_windowManager.state() == QProcess::NotRunning || m_windowManager.waitForFinished(20)) {
            error = QStringLiteral("openbox ended (exit code %1) while waiting for %2")
                        .arg(m_windowManager.exitCode())
                        .arg(waitedFor);
            return false;
        }
    }
    return true;
}

} // namespace testing_support

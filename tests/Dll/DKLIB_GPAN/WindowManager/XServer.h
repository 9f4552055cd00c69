#pragma once
// A private X server (Xvfb, on the first free display) with a small window manager (openbox) on it,
// for the tests that need real window frames; its screen is 1280 by 1024 pixels, or the size that
// DEKOR_PANTALLA gives ("1024x768"). Both end with this object, or with the test process if it dies
// first.
#include <QProcess>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

namespace testing_support {

// The window manager's own window that the root window's _NET_SUPPORTING_WM_CHECK names, while it
// names itself the same way (openbox gives it the keys while it gives them to no program); none (0)
// without a window manager.
uint32_t WindowManagersWindow(xcb_connection_t* c, uint32_t root);

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server and the window manager, and returns once the window manager owns the screen:
    // a window shown from then on is managed (framed, placed, activated). False with the reason in
    // `error`.
    bool Start(QString& error);
    // The display's name, ":N".
    QString Display() const { return m_display; }

private:
    bool WaitForWindowManager(QString& error);

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};

} // namespace testing_support

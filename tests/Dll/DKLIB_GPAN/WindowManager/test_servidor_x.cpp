// The private X server of the real-screen tests: once started, its window manager owns the screen, so
// that the first window a test shows is managed like every other.
#include "XServer.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

TEST(XServer, TheWindowManagerOwnsTheScreenOnceStarted)
{
    testing_support::XServer x;
    QString error;
    ASSERT_TRUE(x.Start(error)) << error.toStdString();
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(
        xcb_connect(x.Display().toLocal8Bit().constData(), nullptr), &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(c.get()));
    const char* name = "WM_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c.get(), xcb_intern_atom(c.get(), 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    ASSERT_TRUE(atom);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c.get(), xcb_get_selection_owner(c.get(), atom->atom), nullptr), &std::free);
    ASSERT_TRUE(owner);
    EXPECT_NE(owner->owner, xcb_window_t(XCB_WINDOW_NONE)) << "no window manager on " << x.Display().toStdString();
}

} // namespace

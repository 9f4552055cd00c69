#pragma once
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Another program: an X connection of its own with a window outside the window manager's care
// (override-redirect), mapped, and destroyed with it; Foco tells where the window system has the keys.
struct OtroPrograma {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> conexion{xcb_connect(nullptr, nullptr),
                                                                          &xcb_disconnect};
    const xcb_screen_t* pantalla = nullptr;
    xcb_window_t suya = XCB_WINDOW_NONE;
    OtroPrograma()
    {
        if (xcb_connection_has_error(conexion.get()))
            return;
        pantalla = xcb_setup_roots_iterator(xcb_get_setup(conexion.get())).data;
        suya = xcb_generate_id(conexion.get());
        const uint32_t sinGestor = 1;
        xcb_create_window(conexion.get(), XCB_COPY_FROM_PARENT, suya, pantalla->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual, XCB_CW_OVERRIDE_REDIRECT, &sinGestor);
        xcb_map_window(conexion.get(), suya);
        xcb_flush(conexion.get());
    }
    ~OtroPrograma()
    {
        if (suya == XCB_WINDOW_NONE)
            return;
        xcb_destroy_window(conexion.get(), suya);
        xcb_flush(conexion.get());
    }
    xcb_window_t Foco() const
    {
        xcb_get_input_focus_reply_t* r =
            xcb_get_input_focus_reply(conexion.get(), xcb_get_input_focus(conexion.get()), nullptr);
        const xcb_window_t w = r ? r->focus : xcb_window_t(XCB_NONE);
        std::free(r);
        return w;
    }
};

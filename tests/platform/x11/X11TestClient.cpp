// A tiny X client for the tests: maps one or more top-level windows with the chosen title,
// WM_CLASS and hints, then waits until it is killed or its display goes away.
//
//   brenlux_x11_test_client --title T [--class instance,Class] [--gtk-id ID] [--windows N]
//                           [--skip-taskbar] [--dock] [--no-pid]
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

void setText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& text)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<uint32_t>(text.size()), text.data());
}

} // namespace

int main(int argc, char** argv)
{
    std::string title = "test client";
    std::string wmClass = "brenlux-test-client,BrenluxTestClient";
    std::string gtkId;
    int count = 1;
    bool skipTaskbar = false;
    bool dock = false;
    bool setPid = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--title") {
            title = next();
        } else if (arg == "--class") {
            wmClass = next();
        } else if (arg == "--gtk-id") {
            gtkId = next();
        } else if (arg == "--windows") {
            count = std::atoi(next().c_str());
        } else if (arg == "--skip-taskbar") {
            skipTaskbar = true;
        } else if (arg == "--dock") {
            dock = true;
        } else if (arg == "--no-pid") {
            setPid = false;
        }
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&it);
    }
    xcb_screen_t* screen = it.data;

    const xcb_atom_t utf8 = intern(c, "UTF8_STRING");
    const xcb_atom_t netName = intern(c, "_NET_WM_NAME");
    const xcb_atom_t netPid = intern(c, "_NET_WM_PID");
    const xcb_atom_t gtkAtom = intern(c, "_GTK_APPLICATION_ID");
    const xcb_atom_t netState = intern(c, "_NET_WM_STATE");
    const xcb_atom_t skipAtom = intern(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t typeAtom = intern(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dockAtom = intern(c, "_NET_WM_WINDOW_TYPE_DOCK");

    std::string classBytes = wmClass;
    for (char& ch : classBytes) {
        if (ch == ',') {
            ch = '\0';
        }
    }
    classBytes.push_back('\0');

    for (int n = 0; n < count; ++n) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 10 + n, 10 + n, 160, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        const std::string name = count > 1 ? title + " " + std::to_string(n) : title;
        setText(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, name);
        setText(c, w, netName, utf8, name);
        setText(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, classBytes);
        if (setPid) {
            const uint32_t pid = static_cast<uint32_t>(getpid());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        if (!gtkId.empty()) {
            setText(c, w, gtkAtom, utf8, gtkId);
        }
        if (skipTaskbar) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netState, XCB_ATOM_ATOM, 32, 1, &skipAtom);
        }
        if (dock) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, typeAtom, XCB_ATOM_ATOM, 32, 1, &dockAtom);
        }
        xcb_map_window(c, w);
    }
    xcb_flush(c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}

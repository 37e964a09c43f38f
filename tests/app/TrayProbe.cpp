#include "app/TrayProbe.h"

#include "support/X11Probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brenlux::test {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

std::uint32_t embedded(const X11Probe& probe, std::uint32_t parent, qint64 trayPid, qint64 appPid, bool insideTray,
                       int depth)
{
    if (depth > 8) {
        return 0;
    }
    std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter> tree(
        xcb_query_tree_reply(probe.connection(), xcb_query_tree(probe.connection(), parent), nullptr));
    if (!tree) {
        return 0;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const auto pid = windowProcess(probe, children[i]);
        if (insideTray && pid == static_cast<std::uint32_t>(appPid)) {
            return children[i];
        }
        const bool tray = insideTray || pid == static_cast<std::uint32_t>(trayPid);
        if (const std::uint32_t found = embedded(probe, children[i], trayPid, appPid, tray, depth + 1)) {
            return found;
        }
    }
    return 0;
}

} // namespace

std::uint32_t selectionOwner(const X11Probe& probe, const char* selection)
{
    std::unique_ptr<xcb_get_selection_owner_reply_t, FreeDeleter> reply(xcb_get_selection_owner_reply(
        probe.connection(), xcb_get_selection_owner(probe.connection(), probe.atom(selection)), nullptr));
    return reply ? reply->owner : 0;
}

std::optional<std::uint32_t> windowProcess(const X11Probe& probe, std::uint32_t window)
{
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(
        probe.connection(),
        xcb_get_property(probe.connection(), 0, window, probe.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

bool trayHoldsIconOf(const X11Probe& probe, qint64 trayPid, qint64 appPid)
{
    return embedded(probe, probe.root(), trayPid, appPid, false, 0) != 0;
}

std::optional<QPoint> trayIconCenter(const X11Probe& probe, qint64 trayPid, qint64 appPid)
{
    const std::uint32_t icon = embedded(probe, probe.root(), trayPid, appPid, false, 0);
    if (icon == 0) {
        return std::nullopt;
    }
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, icon), nullptr));
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, icon, probe.root(), 0, 0), nullptr));
    if (!geometry || !origin) {
        return std::nullopt;
    }
    return QPoint(origin->dst_x + geometry->width / 2, origin->dst_y + geometry->height / 2);
}

std::optional<std::uint32_t> viewableWindow(const X11Probe& probe, const QString& title)
{
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, probe.root()), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (probe.windowTitle(children[i]) != title) {
            continue;
        }
        std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            return children[i];
        }
    }
    return std::nullopt;
}

std::optional<QRect> viewableWindowFrame(const X11Probe& probe, const QString& title)
{
    const auto window = viewableWindow(probe, title);
    if (!window) {
        return std::nullopt;
    }
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, *window), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    return QRect(geometry->x, geometry->y, geometry->width, geometry->height);
}

std::optional<double> windowPixelAlpha(const X11Probe& probe, std::uint32_t window, QPoint point)
{
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_get_image_reply_t, FreeDeleter> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(point.x()),
                      static_cast<std::int16_t>(point.y()), 1, 1, ~0u),
        nullptr));
    if (!image || image->depth != 32 || xcb_get_image_data_length(image.get()) < 4) {
        return std::nullopt;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    const bool lsbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    return (lsbFirst ? data[3] : data[0]) / 255.0;
}

} // namespace brenlux::test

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

bool embedded(const X11Probe& probe, std::uint32_t parent, qint64 trayPid, qint64 appPid, bool insideTray, int depth)
{
    if (depth > 8) {
        return false;
    }
    std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter> tree(
        xcb_query_tree_reply(probe.connection(), xcb_query_tree(probe.connection(), parent), nullptr));
    if (!tree) {
        return false;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const auto pid = windowProcess(probe, children[i]);
        if (insideTray && pid == static_cast<std::uint32_t>(appPid)) {
            return true;
        }
        const bool tray = insideTray || pid == static_cast<std::uint32_t>(trayPid);
        if (embedded(probe, children[i], trayPid, appPid, tray, depth + 1)) {
            return true;
        }
    }
    return false;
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
    return embedded(probe, probe.root(), trayPid, appPid, false, 0);
}

} // namespace brenlux::test

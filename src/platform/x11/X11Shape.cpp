#include "platform/x11/X11Shape.h"

#include <QGuiApplication>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <vector>

namespace brenlux::x11 {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::vector<xcb_rectangle_t> deviceRectangles(const QRegion& region, qreal ratio)
{
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : region) {
        const QRect scaled(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                           QPoint(qRound((r.x() + r.width()) * ratio) - 1, qRound((r.y() + r.height()) * ratio) - 1));
        if (scaled.isEmpty()) {
            continue;
        }
        rects.push_back({static_cast<int16_t>(scaled.x()), static_cast<int16_t>(scaled.y()),
                         static_cast<uint16_t>(scaled.width()), static_cast<uint16_t>(scaled.height())});
    }
    return rects;
}

bool setShape(QWindow* window, xcb_shape_kind_t kind, const QRegion& region)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr) {
        return false;
    }
    const auto rects = deviceRectangles(region, window->devicePixelRatio());
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(window->winId()),
                         0, 0, static_cast<uint32_t>(rects.size()), rects.data());
    xcb_flush(c);
    return true;
}

bool resetShape(QWindow* window, xcb_shape_kind_t kind)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr) {
        return false;
    }
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, static_cast<xcb_window_t>(window->winId()), 0, 0, XCB_NONE);
    xcb_flush(c);
    return true;
}

} // namespace

bool isAvailable()
{
    return connection() != nullptr;
}

bool setInputShape(QWindow* window, const QRegion& region)
{
    return setShape(window, XCB_SHAPE_SK_INPUT, region);
}

bool clearInputShape(QWindow* window)
{
    return resetShape(window, XCB_SHAPE_SK_INPUT);
}

bool setBoundingShape(QWindow* window, const std::optional<QRegion>& region)
{
    return region ? setShape(window, XCB_SHAPE_SK_BOUNDING, *region) : resetShape(window, XCB_SHAPE_SK_BOUNDING);
}

bool stackAbove(QWindow* window, QWindow* sibling)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr || sibling == nullptr) {
        return false;
    }
    const std::uint32_t values[] = {static_cast<std::uint32_t>(sibling->winId()), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(c);
    return true;
}

} // namespace brenlux::x11

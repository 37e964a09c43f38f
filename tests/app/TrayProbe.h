#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace brenlux::test {

class X11Probe;

// The owner of a selection (for example "_NET_SYSTEM_TRAY_S0", the tray host), or 0.
std::uint32_t selectionOwner(const X11Probe& probe, const char* selection);
// _NET_WM_PID of a window.
std::optional<std::uint32_t> windowProcess(const X11Probe& probe, std::uint32_t window);
// Whether a window of process `appPid` sits inside a window of the tray host's process
// `trayPid`: the embedded tray icon.
bool trayHoldsIconOf(const X11Probe& probe, qint64 trayPid, qint64 appPid);
// The centre of that embedded icon in root coordinates.
std::optional<QPoint> trayIconCenter(const X11Probe& probe, qint64 trayPid, qint64 appPid);
// The viewable top-level window titled `title`, override-redirect windows (panels) included.
std::optional<std::uint32_t> viewableWindow(const X11Probe& probe, const QString& title);
// The root-relative frame of that window.
std::optional<QRect> viewableWindowFrame(const X11Probe& probe, const QString& title);
// The alpha of one pixel of a 32-bit window as drawn (0 to 1); none for another depth.
std::optional<double> windowPixelAlpha(const X11Probe& probe, std::uint32_t window, QPoint point);

} // namespace brenlux::test

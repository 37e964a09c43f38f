#pragma once

#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace brenlux::test {

class X11Probe;

// Runs xdotool on the test's X display.
void xdotool(const QStringList& arguments);
// Lets the event loop run for `ms` milliseconds.
void pause(int ms);

// The desktop's colour scheme, as a brenlux process under test reads it: a fake desktop portal
// on a private bus saying the desktop prefers dark (1) or light (2).
class DesktopSchemePortal {
public:
    explicit DesktopSchemePortal(bool dark);
    DesktopSchemePortal(const DesktopSchemePortal&) = delete;
    DesktopSchemePortal& operator=(const DesktopSchemePortal&) = delete;

    bool isServing() const { return m_portal && m_portal->isServing(); }
    // The private bus, for other fakes the process should find on its session bus.
    const QString& busAddress() const { return m_bus.address(); }
    // Points the environment's session bus at the private bus.
    void applyTo(QProcessEnvironment& environment) const;

private:
    PrivateBus m_bus;
    std::unique_ptr<FakeDesktopPortal> m_portal;
};

// A side panel of the brenlux process under test, seen and driven from outside: its window, its
// frame, the keyboard focus, its hot key and screenshots.
class PanelWindow {
public:
    PanelWindow(const X11Probe& probe, QString title = QStringLiteral("Brenlux left panel"),
                QString hotKey = QStringLiteral("ctrl+alt+space"));

    std::optional<std::uint32_t> window() const;
    std::optional<QRect> frame() const;
    bool isShown() const { return frame().has_value(); }
    // The panel's window while it has the input focus, else 0.
    std::uint32_t focused() const;
    // Waits until the panel is closed, then presses its hot key (again when a busy machine has not
    // taken the key yet) until the panel has the focus, and lets it settle for `settleMs`.
    bool open(int timeoutMs, int settleMs);
    // Saves the panel's window as a PNG at `path` (the whole screen with `wholeScreen`) and
    // answers the picture.
    QImage capture(const QString& path, bool wholeScreen = false) const;

private:
    const X11Probe& m_probe;
    QString m_title;
    QString m_hotKey;
};

// <build>/screenshots/<name>.png, or <name>-dark / <name>-light with a desktop scheme.
QString screenshotPath(const QString& name, std::optional<bool> dark = std::nullopt);

} // namespace brenlux::test

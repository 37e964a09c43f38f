#pragma once

#include "panels/ScreenEdgeSample.h"
#include "platform/x11/X11Connection.h"

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace brenlux {

// Maps X server timestamps (32-bit milliseconds) onto the uptime clock in nanoseconds. The
// offset is the smallest receipt-minus-event gap seen so far, so a late delivery never moves
// an event into the future; wrap-around of the server's clock is followed.
class X11ServerTime {
public:
    std::uint64_t toUptime(std::uint32_t serverMilliseconds, std::uint64_t receivedNs);

private:
    std::optional<std::uint32_t> m_lastServer;
    std::uint64_t m_extended = 0; // the last server time without wrap-around, in ms
    std::optional<std::int64_t> m_offsetNs;
};

// The pointer monitors of the screen edges on X11: the global monitor listens to XInput2 raw
// motion and button events on the root window (every pointer movement on the display), the
// local one to the mouse events of the application's own windows. Positions and pressed
// buttons come from the server; `toPanelPoint` turns Qt's global coordinates into the panels'
// y-up points.
class X11PointerMonitors final : public QObject, public MouseMonitorInstalling {
    Q_OBJECT

public:
    X11PointerMonitors(std::function<QPointF(const QPointF&)> toPanelPoint, std::function<std::uint64_t()> clock,
                       const QString& display = {}, QObject* parent = nullptr);
    ~X11PointerMonitors() override;

    bool hasRawEvents() const { return m_xinputOpcode != 0; }

    std::optional<Token> addGlobalMonitor(Handler handler) override;
    std::optional<Token> addLocalMonitor(Handler handler) override;
    void removeMonitor(Token token) override;

    // The pointer now: position, whether a button is held, no time, may join the history.
    ScreenEdgeSample currentSample();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PointerState {
        QPointF point;
        bool buttonsHeld = false;
    };

    std::optional<PointerState> queryPointer();
    void selectRawEvents(bool on);
    void readEvents();
    void deliver(bool global, const ScreenEdgeSample& sample);

    x11::X11Connection m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::uint8_t m_xinputOpcode = 0;
    std::function<QPointF(const QPointF&)> m_toPanelPoint;
    std::function<std::uint64_t()> m_clock;
    X11ServerTime m_serverTime;
    X11ServerTime m_toolkitTime;
    Token m_nextToken = 1;
    std::map<Token, Handler> m_global;
    std::map<Token, Handler> m_local;
    bool m_filterInstalled = false;
    bool m_draining = false;
};

} // namespace brenlux

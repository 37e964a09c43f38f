#pragma once

#include <QEventLoop>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <optional>

namespace brenlux::bench {

// Runs `action`, then the event loop until `window` has swapped a frame (the first one while
// `shown` holds, when given): the seconds in between (none when no such frame came within
// `timeoutMs`). With a render thread the swap is reported from there and queued to this loop.
inline std::optional<double> secondsToFrame(QQuickWindow& window, const std::function<void()>& action,
                                            const std::function<bool()>& shown = {}, int timeoutMs = 5000)
{
    QEventLoop loop;
    QElapsedTimer timer;
    std::optional<double> seconds;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (shown && !shown()) {
            return;
        }
        if (!seconds) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
        }
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    timer.start();
    action();
    if (!seconds) {
        loop.exec();
    }
    QObject::disconnect(connection);
    return seconds;
}

} // namespace brenlux::bench

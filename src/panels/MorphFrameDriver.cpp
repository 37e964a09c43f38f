#include "panels/MorphFrameDriver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace brenlux {

QString MorphDriverError::description() const
{
    switch (kind) {
    case Kind::startFailed:
        return QStringLiteral("frame timer start failed (%1)").arg(detail);
    case Kind::displaySelectionFailed:
        return QStringLiteral("frame timer couldn't find the panel's display (%1); ticking at the default rate")
            .arg(detail);
    case Kind::retargetFailed:
        return QStringLiteral("frame timer retarget failed (%1)").arg(detail);
    }
    return {};
}

TimerFrameDriver::TimerFrameDriver()
    : m_timer(std::make_unique<QTimer>())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { fire(); });
    applyRate(kDefaultRefreshRate);
}

TimerFrameDriver::~TimerFrameDriver() = default;

std::optional<double> TimerFrameDriver::refreshRate(const QString& display)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == display) {
            const double hz = screen->refreshRate();
            return hz >= 1.0 ? hz : kDefaultRefreshRate;
        }
    }
    return std::nullopt;
}

void TimerFrameDriver::applyRate(double hz)
{
    m_timer->setInterval(std::max(1, static_cast<int>(std::lround(1000.0 / hz))));
}

MorphDriverStart TimerFrameDriver::start(const std::optional<QString>& display, FrameCallback onTick)
{
    stop();
    if (QThread::currentThread()->eventDispatcher() == nullptr) {
        return MorphDriverStart::failed({MorphDriverError::Kind::startFailed, QStringLiteral("no event loop")});
    }
    if (m_timer->thread() != QThread::currentThread()) {
        return MorphDriverStart::failed(
            {MorphDriverError::Kind::startFailed, QStringLiteral("started off the timer's thread")});
    }
    std::optional<MorphDriverError> soft;
    m_selectedDisplay.reset();
    double hz = kDefaultRefreshRate;
    if (const QScreen* primary = QGuiApplication::primaryScreen(); primary != nullptr && primary->refreshRate() >= 1.0) {
        hz = primary->refreshRate();
    }
    if (display) {
        if (const auto rate = refreshRate(*display)) {
            hz = *rate;
            m_selectedDisplay = display;
        } else {
            soft = MorphDriverError {MorphDriverError::Kind::displaySelectionFailed, *display};
        }
    }
    applyRate(hz);
    m_onTick = std::move(onTick);
    m_timer->start();
    return MorphDriverStart::ok(soft);
}

void TimerFrameDriver::stop()
{
    m_timer->stop();
    m_onTick = nullptr;
}

std::optional<MorphDriverError> TimerFrameDriver::retarget(const std::optional<QString>& display)
{
    if (!m_timer->isActive() || !display) {
        return std::nullopt;
    }
    const auto rate = refreshRate(*display);
    if (!rate) {
        return MorphDriverError {MorphDriverError::Kind::retargetFailed, *display};
    }
    m_selectedDisplay = display;
    applyRate(*rate);
    return std::nullopt;
}

bool TimerFrameDriver::isRunning() const
{
    return m_timer->isActive();
}

int TimerFrameDriver::intervalMs() const
{
    return m_timer->interval();
}

void TimerFrameDriver::fire()
{
    if (!m_onTick) {
        return;
    }
    // Keep the callback alive while it runs: it may stop (and so clear) this driver.
    const FrameCallback callback = m_onTick;
    if (!callback()) {
        stop();
    }
}

} // namespace brenlux

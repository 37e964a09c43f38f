#include "services/updates/Updater.h"

#include "services/updates/UpdateCenter.h"

#include <QCoreApplication>

#include <algorithm>

namespace brenlux {

UpdateCheckScheduler::UpdateCheckScheduler(std::function<void()> check,
                                           std::function<std::optional<QDateTime>()> lastCheck,
                                           std::function<QDateTime()> now, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_check(std::move(check))
    , m_lastCheck(std::move(lastCheck))
    , m_now(std::move(now))
    , m_scheduler(scheduler)
{
}

void UpdateCheckScheduler::start(const WakeObserver& observeWake)
{
    QPointer<UpdateCheckScheduler> self(this);
    m_firstCheck = m_scheduler.schedule(kFirstCheckDelay, [self] {
        if (self) {
            self->requestCheck();
        }
    });
    if (observeWake) {
        m_wakeObserver = observeWake([self] {
            if (self) {
                self->handleWake();
            }
        });
    }
}

void UpdateCheckScheduler::requestCheck()
{
    ++m_checksRequested;
    if (m_check) {
        m_check();
    }
}

void UpdateCheckScheduler::handleWake()
{
    const std::optional<QDateTime> last = m_lastCheck ? m_lastCheck() : std::nullopt;
    if (!last || last->secsTo(m_now()) >= kWakeInterval) {
        requestCheck();
    }
}

std::optional<QString> PackageManagerUpdater::start()
{
    return QCoreApplication::translate("Updater", "Updates for Brenlux come from the package manager that installed it.");
}

UpdateUserDriver::UpdateUserDriver(UpdateCenter& center, QObject* parent)
    : QObject(parent)
    , m_center(center)
{
}

void UpdateUserDriver::userCheckStarted()
{
    m_center.setPhase(UpdateCenter::Phase::checking());
}

void UpdateUserDriver::updateFound(const QString& displayVersion, bool userInitiated,
                                   std::function<void(bool install)> answer)
{
    m_center.updateFound(displayVersion, userInitiated, std::move(answer));
}

void UpdateUserDriver::updateNotFound(const std::function<void()>& acknowledge)
{
    m_center.updateNotFound();
    if (acknowledge) {
        acknowledge();
    }
}

void UpdateUserDriver::updaterError(const QString& message, const std::function<void()>& acknowledge)
{
    m_center.fail(message);
    if (acknowledge) {
        acknowledge();
    }
}

void UpdateUserDriver::downloadStarted()
{
    m_expectedLength = 0;
    m_received = 0;
    m_center.setPhase(UpdateCenter::Phase::downloading());
}

void UpdateUserDriver::expectedContentLength(std::uint64_t bytes)
{
    m_expectedLength = bytes;
}

void UpdateUserDriver::dataReceived(std::uint64_t bytes)
{
    m_received += bytes;
    if (m_expectedLength == 0) {
        return;
    }
    const double fraction = std::min(1.0, static_cast<double>(m_received) / static_cast<double>(m_expectedLength));
    m_center.setPhase(UpdateCenter::Phase::downloading(fraction));
}

void UpdateUserDriver::extractionStarted()
{
    m_center.setPhase(UpdateCenter::Phase::installing());
}

void UpdateUserDriver::readyToInstall(const std::function<void(bool install)>& answer)
{
    m_center.setPhase(UpdateCenter::Phase::installing());
    if (answer) {
        answer(true);
    }
}

void UpdateUserDriver::installing()
{
    m_center.setPhase(UpdateCenter::Phase::installing());
}

void UpdateUserDriver::installed(const std::function<void()>& acknowledge)
{
    if (acknowledge) {
        acknowledge();
    }
}

void UpdateUserDriver::dismissInstallation()
{
    m_center.dismissInstallation();
}

std::optional<StartedUpdater> startUpdater(UpdateCenter& center, std::unique_ptr<Updater> updater, Scheduler& scheduler,
                                           const UpdateCheckScheduler::WakeObserver& observeWake)
{
    auto driver = std::make_unique<UpdateUserDriver>(center);
    if (const std::optional<QString> error = updater->start()) {
        center.fail(*error);
        return std::nullopt;
    }
    QPointer<Updater> weak(updater.get());
    center.checkNow = [weak] {
        if (weak) {
            weak->checkForUpdates();
        }
    };
    auto checkScheduler = std::make_unique<UpdateCheckScheduler>(
        [weak] {
            if (weak && weak->automaticallyChecksForUpdates() && weak->canCheckForUpdates()) {
                weak->checkForUpdatesInBackground();
            }
        },
        [weak]() -> std::optional<QDateTime> { return weak ? weak->lastUpdateCheckDate() : std::nullopt; },
        [] { return QDateTime::currentDateTime(); }, scheduler);
    checkScheduler->start(observeWake);
    driver->setScheduler(std::move(checkScheduler));
    return StartedUpdater {std::move(updater), std::move(driver)};
}

} // namespace brenlux

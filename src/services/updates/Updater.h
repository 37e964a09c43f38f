#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class UpdateCenter;

// Asks for background update checks: once shortly after launch, and after the machine wakes
// when the last check is an hour old or more.
class UpdateCheckScheduler final : public QObject {
    Q_OBJECT

public:
    // Registers a wake handler; the subscription ends the registration.
    using WakeObserver = std::function<Subscription(std::function<void()>)>;

    UpdateCheckScheduler(std::function<void()> check, std::function<std::optional<QDateTime>()> lastCheck,
                         std::function<QDateTime()> now, Scheduler& scheduler, QObject* parent = nullptr);

    void start(const WakeObserver& observeWake);
    void requestCheck();
    void handleWake();

    int checksRequested() const { return m_checksRequested; }

    static constexpr std::chrono::milliseconds kFirstCheckDelay {10'000};
    static constexpr qint64 kWakeInterval = 3'600; // seconds

private:
    std::function<void()> m_check;
    std::function<std::optional<QDateTime>()> m_lastCheck;
    std::function<QDateTime()> m_now;
    Scheduler& m_scheduler;
    Subscription m_firstCheck;
    Subscription m_wakeObserver;
    int m_checksRequested = 0;
};

// The software-update service as the app drives it. Everything it reports arrives through
// the user driver handed to it.
class Updater : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts the service; the error text when it cannot start.
    virtual std::optional<QString> start() = 0;
    virtual void checkForUpdates() = 0;
    virtual void checkForUpdatesInBackground() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
};

// The Linux build's updater: Brenlux is updated by the package manager that installed it, so
// this one never starts and never downloads anything.
class PackageManagerUpdater final : public Updater {
    Q_OBJECT

public:
    using Updater::Updater;

    std::optional<QString> start() override;
    void checkForUpdates() override { }
    void checkForUpdatesInBackground() override { }
    bool automaticallyChecksForUpdates() const override { return false; }
    bool canCheckForUpdates() const override { return false; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
};

// Turns each step the updater reports into a change of the update centre, and answers the
// updater's questions at once or through the centre's pending choice.
class UpdateUserDriver final : public QObject {
    Q_OBJECT

public:
    explicit UpdateUserDriver(UpdateCenter& center, QObject* parent = nullptr);

    UpdateCenter& center() const { return m_center; }
    UpdateCheckScheduler* scheduler() const { return m_scheduler.get(); }
    void setScheduler(std::unique_ptr<UpdateCheckScheduler> scheduler) { m_scheduler = std::move(scheduler); }

    // Automatic checks on, no system profile: the answer to the permission question.
    struct Permission {
        bool automaticChecks = true;
        bool sendSystemProfile = false;
    };
    Permission permissionRequested() const { return {}; }
    void userCheckStarted();
    void updateFound(const QString& displayVersion, bool userInitiated, std::function<void(bool install)> answer);
    void updateNotFound(const std::function<void()>& acknowledge);
    void updaterError(const QString& message, const std::function<void()>& acknowledge);
    void downloadStarted();
    void expectedContentLength(std::uint64_t bytes);
    void dataReceived(std::uint64_t bytes);
    void extractionStarted();
    void readyToInstall(const std::function<void(bool install)>& answer);
    void installing();
    void installed(const std::function<void()>& acknowledge);
    void dismissInstallation();

    std::uint64_t expectedLength() const { return m_expectedLength; }
    std::uint64_t received() const { return m_received; }

private:
    UpdateCenter& m_center;
    std::unique_ptr<UpdateCheckScheduler> m_scheduler;
    std::uint64_t m_expectedLength = 0;
    std::uint64_t m_received = 0;
};

struct StartedUpdater {
    std::unique_ptr<Updater> updater;
    std::unique_ptr<UpdateUserDriver> driver;
};

// Starts `updater` for `center`: on success the centre can check, and background checks are
// scheduled; when it cannot start, the centre shows why and nothing is returned.
std::optional<StartedUpdater> startUpdater(UpdateCenter& center, std::unique_ptr<Updater> updater, Scheduler& scheduler,
                                           const UpdateCheckScheduler::WakeObserver& observeWake);

} // namespace brenlux

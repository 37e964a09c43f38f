#pragma once

#include "ai_usage/CLISignIn.h"
#include "ai_usage/CLIUsage.h"
#include "ai_usage/UsageDates.h"
#include "ai_usage/UsageRing.h"
#include "core/Subscription.h"
#include "preferences/SettingsModel.h"

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class Clock;
class PreferenceStore;
class Scheduler;

// The status text of a command-line tool's reading, for the settings page.
QString statusText(const CLIUsageReading& reading, AIService service);
// "Resets " and the time (weekday and time on other days); empty without a window, a reset time,
// or when the reset is not later than now.
QString cliResetText(const std::optional<CLIUsageWindow>& window, const QDateTime& now, const UsageCalendar& calendar);
// "live.ring." and the service's raw value.
QString cliRingID(AIService service);
// The right panel's ring of a command-line tool; none while it is not connected or not signed in.
std::optional<UsageRing> usageRing(const CLIUsageReading& reading, AIService service, const QDateTime& now,
                                   AIRingWindow window, const UsageCalendar& calendar = UsageCalendar::current());

// The "<service>UsageConnected" flag of a command-line tool in the preferences; a missing or
// non-Boolean value reads as false.
class CLIConnectedFlag {
public:
    CLIConnectedFlag(PreferenceStore& store, AIService service);
    static QString key(AIService service);

    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    PreferenceStore* m_store;
    QString m_key;
};

// Owns one command-line tool's reading, its connected flag and the sign-in the user starts from
// the settings page. Stale fetch results are dropped by `generation`, stale sign-in events by
// `signInGeneration`; both only grow. Lives on the main thread.
class CLIUsageController : public QObject, public UsageConnectionReporting {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY readingChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY readingChanged)
    Q_PROPERTY(int signInState READ signInStateValue NOTIFY signInStateChanged)

public:
    static constexpr std::chrono::seconds kRefreshInterval {300};

    struct Services {
        std::function<bool()> isEnabled;
        std::function<void(bool)> setEnabled;
        std::shared_ptr<CLIUsageProvider> provider;
        std::shared_ptr<CLIProcessRunning> runner;
        std::shared_ptr<BrowserSignIn> google; // Gemini only
        std::function<void(const QUrl&)> openURL;
    };

    CLIUsageController(AIService service, Services services, const Clock& clock, QObject* parent = nullptr);
    ~CLIUsageController() override;

    AIService service() const { return m_service; }
    const CLIUsageReading& reading() const { return m_reading; }
    CLISignInState signInState() const { return m_signInState; }
    bool isFetching() const { return m_fetching; }
    qint64 generation() const { return m_generation; }
    qint64 signInGeneration() const { return m_signInGeneration; }
    bool hasRunningSignIn() const { return static_cast<bool>(m_stopSignIn); }

    // Enabled, and the reading is neither notConnected nor notSignedIn.
    bool isConnected() const;
    bool countsAsConnected() const override { return isConnected(); }
    QString statusText() const { return brenlux::statusText(m_reading, m_service); }

    // Refreshes now and then every `interval` until the subscription is dropped.
    [[nodiscard]] Subscription startRefreshing(Scheduler& scheduler,
                                               std::chrono::milliseconds interval = kRefreshInterval);

    Q_INVOKABLE void refresh();
    // "Sign In" passes false (a tool already signed in is connected without running anything);
    // "Sign In Again" passes true.
    Q_INVOKABLE void startSignIn(bool immediately);
    Q_INVOKABLE void disconnect();

    // Applies a fetch's result when `generation` is still the current one.
    void apply(const CLIUsageReading& result, qint64 generation);

signals:
    void readingChanged();
    void signInStateChanged();

private:
    int signInStateValue() const { return static_cast<int>(m_signInState); }
    void setReading(CLIUsageReading reading);
    void setSignInState(CLISignInState state);
    void verifySignIn();
    void refreshOrDisconnect();
    void beginSignIn(const CLISignIn& signIn, qint64 attempt);
    void signInToolExited(int status, qint64 attempt, const CLISignIn& signIn);
    void googleSignInFinished(std::optional<CLISignInState> state, qint64 attempt, const CLISignIn& signIn);
    void clearStopSignIn();

    AIService m_service;
    Services m_services;
    const Clock* m_clock;
    CLIUsageReading m_reading;
    bool m_fetching = false;
    qint64 m_generation = 0;
    std::function<void()> m_stopSignIn;
    qint64 m_signInGeneration = 0;
    CLISignInState m_signInState = CLISignInState::idle;
};

} // namespace brenlux

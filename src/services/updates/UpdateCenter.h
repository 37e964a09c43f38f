#pragma once

#include "core/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace brenlux {

// What the right panel's offer card shows.
struct UpdateCardState {
    enum class Kind { available, downloading, installing };
    Kind kind = Kind::available;
    QString version;                 // available
    std::optional<double> fraction; // downloading

    bool operator==(const UpdateCardState&) const = default;
};

// The app's own model of updating: the phase of the current check, download or installation,
// the version on offer, whether the offer card shows, a one-day snooze per version, and the
// one pending answer to the updater's question whether to install.
class UpdateCenter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusTextOrEmpty NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)

public:
    struct Phase {
        enum class Kind { idle, checking, upToDate, available, downloading, installing, failed };
        Kind kind = Kind::idle;
        QString text;                    // the version of `available`, the message of `failed`
        std::optional<double> fraction; // downloading

        static Phase idle() { return {}; }
        static Phase checking() { return {Kind::checking, {}, {}}; }
        static Phase upToDate() { return {Kind::upToDate, {}, {}}; }
        static Phase available(QString version) { return {Kind::available, std::move(version), {}}; }
        static Phase downloading(std::optional<double> fraction = std::nullopt) { return {Kind::downloading, {}, fraction}; }
        static Phase installing() { return {Kind::installing, {}, {}}; }
        static Phase failed(QString message) { return {Kind::failed, std::move(message), {}}; }
        bool operator==(const Phase&) const = default;
    };

    // The updater's answer for an offered update: true installs, false dismisses it for now.
    using Answer = std::function<void(bool install)>;

    explicit UpdateCenter(const Clock& clock = SystemClock::shared(), QObject* parent = nullptr);

    const Phase& phase() const { return m_phase; }
    void setPhase(Phase phase);
    bool isOfferShown() const { return m_isOfferShown; }
    const std::optional<QString>& availableVersion() const { return m_availableVersion; }
    const std::optional<std::pair<QString, QDateTime>>& snoozed() const { return m_snoozed; }
    bool installWhenFound() const { return m_installWhenFound; }
    bool hasPendingChoice() const { return static_cast<bool>(m_choice); }

    std::optional<QString> statusText() const;
    QString statusTextOrEmpty() const { return statusText().value_or(QString()); }
    std::optional<UpdateCardState> cardState() const;
    bool canCheck() const;

    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void install();
    Q_INVOKABLE void installOffered();
    Q_INVOKABLE void notNow();

    // Called by the update driver.
    void updateFound(const QString& version, bool userInitiated, Answer answer);
    void updateNotFound();
    void fail(const QString& message);
    void dismissInstallation();

    // Starts a check that the user asked for; set when the updater started, empty otherwise.
    std::function<void()> checkNow;

Q_SIGNALS:
    // Any published value changed.
    void changed();

private:
    void setOfferShown(bool shown);
    void setAvailableVersion(std::optional<QString> version);
    Answer takeChoice();

    const Clock& m_clock;
    Phase m_phase;
    bool m_isOfferShown = false;
    Answer m_choice;
    std::optional<std::pair<QString, QDateTime>> m_snoozed;
    bool m_installWhenFound = false;
    std::optional<QString> m_availableVersion;
};

} // namespace brenlux

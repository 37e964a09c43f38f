#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "io/calendar/CalendarAuthorization.h"
#include "system/AutomationConsent.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brenlux {

// One line of the grant-access list.
struct AccessRow {
    enum class State { allowed, notAllowed, notAsked, notRunning };

    QString id; // "calendar", "accessibility" or a target's bundle identifier
    QString title;
    QString detail;
    State state = State::notAsked;

    bool operator==(const AccessRow&) const = default;
};

// The model behind the onboarding's grant-access step: the calendar, each installed target
// and accessibility, with their states, an ask-for-everything action and the way to the page
// that can change a refused row. Main thread; consent checks run on the "access" queue.
class AccessSetupModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY isAskingChanged)
public:
    explicit AccessSetupModel(Scheduler& scheduler, QObject* parent = nullptr);
    ~AccessSetupModel() override;

    // Filled by the app shell.
    std::function<bool()> isTrusted;
    std::function<bool()> askedAccessibility;
    std::function<void()> requestAccessibility;
    std::function<CalendarAuthorization()> calendar;
    std::function<void(std::function<void()>)> requestCalendar;
    std::function<bool(const QString&)> installed;
    std::shared_ptr<AutomationConsentChecking> checker;
    std::shared_ptr<AccessAsking> asking;
    std::function<void(const QString&)> openSettingsPane;

    const std::vector<AccessRow>& rows() const { return m_rows; }
    bool isAsking() const { return m_isAsking; }
    bool isPolling() const { return m_poll.isActive(); }
    const QHash<QString, AutomationConsent>& automation() const { return m_automation; }

    void rebuildRows();
    bool needsAccess() const;
    bool hasNotRunningTarget() const;
    // Some browser's row is not allowed yet: its tabs wait for the Brenlux extension.
    bool needsBrowserExtension() const;
    bool isComplete() const;
    bool canAsk() const;

    void refresh(std::function<void()> completion = {});
    void askAll();
    void askAutomation(std::function<void()> completion = {});
    void openSettings(const AccessRow& row);
    void startPolling();
    void stopPolling();

signals:
    void rowsChanged();
    void isAskingChanged();

private:
    std::vector<QString> installedTargets() const;
    void setAsking(bool asking);

    Scheduler& m_scheduler;
    std::vector<AccessRow> m_rows;
    bool m_isAsking = false;
    QHash<QString, AutomationConsent> m_automation;
    Subscription m_poll;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brenlux

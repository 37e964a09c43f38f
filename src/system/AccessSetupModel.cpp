#include "system/AccessSetupModel.h"

#include "core/SerialQueue.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <chrono>

namespace brenlux {

namespace {

AccessRow::State rowState(AutomationConsent consent)
{
    switch (consent) {
    case AutomationConsent::allowed: return AccessRow::State::allowed;
    case AutomationConsent::notAllowed: return AccessRow::State::notAllowed;
    case AutomationConsent::notAsked: return AccessRow::State::notAsked;
    case AutomationConsent::notRunning: return AccessRow::State::notRunning;
    }
    return AccessRow::State::notAsked;
}

using Results = QHash<QString, AutomationConsent>;

SerialQueue& accessQueue()
{
    return SerialQueue::named(SerialQueue::labelFor(QStringLiteral("access")));
}

QCoro::Task<void> checkOnQueue(std::weak_ptr<bool> alive, std::vector<QString> targets,
                               std::shared_ptr<AutomationConsentChecking> checker, std::shared_ptr<AccessAsking> asking,
                               bool ask, std::function<void(Results)> apply)
{
    // The work and its task are named locals: temporaries inside a co_await expression are
    // not safe with every compiler.
    auto work = [targets = std::move(targets), checker = std::move(checker), asking = std::move(asking), ask] {
        Results out;
        for (const QString& id : targets) {
            const auto consent = checker ? checker->consent(id) : std::nullopt;
            if (!consent) {
                continue;
            }
            if (ask && *consent == AutomationConsent::notAsked) {
                out.insert(id, asking ? asking->ask(id) : AutomationConsent::notAsked);
            } else {
                out.insert(id, *consent);
            }
        }
        return out;
    };
    auto task = accessQueue().run(std::move(work));
    Results results = co_await std::move(task);
    // Applied in a later turn of the main event loop, even when the work was already done by
    // the time it was awaited; a model that is gone by then drops the results.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, apply = std::move(apply), results = std::move(results)]() mutable {
            if (!alive.expired()) {
                apply(std::move(results));
            }
        },
        Qt::QueuedConnection);
}

} // namespace

AccessSetupModel::AccessSetupModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

AccessSetupModel::~AccessSetupModel()
{
    *m_alive = false;
}

std::vector<QString> AccessSetupModel::installedTargets() const
{
    std::vector<QString> out;
    for (const AutomationTargets::Target& target : AutomationTargets::all()) {
        if (installed && installed(target.bundleIdentifier)) {
            out.push_back(target.bundleIdentifier);
        }
    }
    return out;
}

void AccessSetupModel::rebuildRows()
{
    std::vector<AccessRow> rows;
    const CalendarAuthorization auth = calendar ? calendar() : CalendarAuthorization::notDetermined;
    AccessRow calendarRow {QStringLiteral("calendar"), tr("Calendar"), tr("Shows your upcoming events in the right panel."),
                           AccessRow::State::notAsked};
    switch (auth) {
    case CalendarAuthorization::notDetermined: calendarRow.state = AccessRow::State::notAsked; break;
    case CalendarAuthorization::allowed: calendarRow.state = AccessRow::State::allowed; break;
    case CalendarAuthorization::denied:
    case CalendarAuthorization::restricted:
    case CalendarAuthorization::writeOnly:
        calendarRow.state = AccessRow::State::notAllowed;
        calendarRow.detail = tr("Shows your upcoming events in the right panel. Choose a calendar folder Brenlux can "
                                "read in Settings → Apps & Permissions.");
        break;
    }
    rows.push_back(calendarRow);

    for (const QString& id : installedTargets()) {
        const AutomationTargets::Target* target = AutomationTargets::find(id);
        AccessRow row;
        row.id = id;
        row.title = tr("Control %1").arg(target->name);
        const auto found = m_automation.constFind(id);
        row.state = found != m_automation.constEnd() ? rowState(*found) : AccessRow::State::notAsked;
        row.detail = target->purpose;
        if (row.state == AccessRow::State::notAllowed) {
            row.detail += QLatin1Char(' ') + tr("Turn on Brenlux under %1 in Settings → Apps & Permissions.").arg(target->name);
        }
        rows.push_back(row);
    }

    AccessRow accessibility {QStringLiteral("accessibility"), tr("Accessibility"),
                             tr("Lists and switches the tabs of apps such as Figma. Turn on assistive technologies in "
                                "your desktop's accessibility settings."),
                             AccessRow::State::notAsked};
    if (isTrusted && isTrusted()) {
        accessibility.state = AccessRow::State::allowed;
    } else if (askedAccessibility && askedAccessibility()) {
        accessibility.state = AccessRow::State::notAllowed;
    }
    rows.push_back(accessibility);

    if (rows != m_rows) {
        m_rows = std::move(rows);
        emit rowsChanged();
    }
}

bool AccessSetupModel::needsAccess() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const AccessRow& r) {
        return r.state == AccessRow::State::notAllowed || r.state == AccessRow::State::notAsked;
    });
}

bool AccessSetupModel::hasNotRunningTarget() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const AccessRow& r) { return r.state == AccessRow::State::notRunning; });
}

bool AccessSetupModel::needsBrowserExtension() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const AccessRow& r) {
        const AutomationTargets::Target* target = AutomationTargets::find(r.id);
        return target && target->channel == AutomationTargets::Channel::browser && r.state != AccessRow::State::allowed;
    });
}

bool AccessSetupModel::isComplete() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [](const AccessRow& r) {
        return r.state == AccessRow::State::allowed || r.state == AccessRow::State::notRunning;
    });
}

bool AccessSetupModel::canAsk() const
{
    if (m_isAsking) {
        return false;
    }
    return std::any_of(m_rows.begin(), m_rows.end(), [](const AccessRow& r) {
        return r.state == AccessRow::State::notAsked
            || (r.id == QLatin1String("accessibility") && r.state == AccessRow::State::notAllowed);
    });
}

void AccessSetupModel::setAsking(bool asking)
{
    if (m_isAsking != asking) {
        m_isAsking = asking;
        emit isAskingChanged();
    }
}

void AccessSetupModel::refresh(std::function<void()> completion)
{
    checkOnQueue(m_alive, installedTargets(), checker, asking, false,
                 [this, completion = std::move(completion)](Results results) {
                     m_automation = std::move(results);
                     rebuildRows();
                     if (completion) {
                         completion();
                     }
                 });
}

void AccessSetupModel::askAll()
{
    if (m_isAsking) {
        return;
    }
    setAsking(true);
    const CalendarAuthorization auth = calendar ? calendar() : CalendarAuthorization::notDetermined;
    if (auth != CalendarAuthorization::notDetermined || !requestCalendar) {
        askAutomation();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    requestCalendar([this, alive] {
        if (!alive.expired()) {
            askAutomation();
        }
    });
}

void AccessSetupModel::askAutomation(std::function<void()> completion)
{
    checkOnQueue(m_alive, installedTargets(), checker, asking, true,
                 [this, completion = std::move(completion)](Results results) {
                     m_automation = std::move(results);
                     if (!(isTrusted && isTrusted()) && requestAccessibility) {
                         requestAccessibility();
                     }
                     setAsking(false);
                     rebuildRows();
                     if (completion) {
                         completion();
                     }
                 });
}

void AccessSetupModel::openSettings(const AccessRow& row)
{
    if (row.state != AccessRow::State::notAllowed || !openSettingsPane) {
        return;
    }
    if (row.id == QLatin1String("calendar")) {
        openSettingsPane(QStringLiteral("Privacy_Calendars"));
    } else if (row.id == QLatin1String("accessibility")) {
        openSettingsPane(QStringLiteral("Privacy_Accessibility"));
    } else {
        openSettingsPane(QStringLiteral("Privacy_Automation"));
    }
}

void AccessSetupModel::startPolling()
{
    m_poll.reset();
    refresh();
    std::weak_ptr<bool> alive = m_alive;
    m_poll = m_scheduler.scheduleRepeating(std::chrono::milliseconds(1000), [this, alive] {
        if (!alive.expired() && !m_isAsking) {
            refresh();
        }
    });
}

void AccessSetupModel::stopPolling()
{
    m_poll.reset();
}

} // namespace brenlux

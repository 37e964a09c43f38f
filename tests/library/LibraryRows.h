#pragma once

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "library/LibraryModel.h"

#include <QByteArray>

#include <ctime>
#include <memory>

namespace brenlux::test {

// Makes `zone` the process's local time zone (TZ) for the life of the object.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_savedZone(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    bool m_hadZone;
    QByteArray m_savedZone;
};

inline LibraryApp libraryApp(const QString& id, const QString& name = {})
{
    return {id, name.isEmpty() ? id : name, AppListIcon {id, 1.0, std::nullopt, std::nullopt}};
}

inline LibraryPinnedItem pinnedRow(const QString& id, LibraryPinnedKind kind = LibraryPinnedKind::app)
{
    LibraryPinnedItem item;
    item.id = id;
    item.title = id + QStringLiteral(" title");
    item.app = libraryApp(kPinAppPrefix + id, id + QStringLiteral(" app"));
    item.kind = kind;
    item.pinnedAt = QStringLiteral("Pinned just now");
    return item;
}

// The ids of the pinned list, in order.
inline QStringList pinnedIDs(const LibraryModel& model)
{
    QStringList ids;
    for (const auto& item : model.content().pinned) {
        ids << item.id;
    }
    return ids;
}

inline LibraryOverviewContent withPins(const QStringList& ids)
{
    LibraryOverviewContent content;
    for (const auto& id : ids) {
        content.pinned.append(pinnedRow(id));
    }
    return content;
}

inline LibraryActivitySummary summaryOfStreak(int days)
{
    LibraryActivitySummary summary;
    summary.currentStreakDays = days;
    summary.bestStreakDays = days;
    summary.heatmap = {{ActivityLevel::full, ActivityLevel::outside}};
    summary.dayDetails.insert({0, 0}, LibraryActivityDayDetail {QStringLiteral("Today"), {}, 30, {}});
    return summary;
}

inline SharedPinRequest request(const QString& id, LeftPanelResultKind kind = LeftPanelResultKind::app)
{
    return {id, id + QStringLiteral(" title"), QStringLiteral("sub"), id + QStringLiteral(" app"), {}, kind};
}

inline LibraryRecentItem recentRow(const QString& id, LibraryRecentDay day = LibraryRecentDay::today,
                                   std::optional<QDateTime> visitedAt = std::nullopt)
{
    LibraryRecentItem item;
    item.id = id;
    item.title = id + QStringLiteral(" title");
    item.app = libraryApp(QStringLiteral("app:") + id, id + QStringLiteral(" app"));
    item.source = QStringLiteral("source");
    item.timeAgo = QStringLiteral("now");
    item.day = day;
    item.visitedAt = visitedAt;
    return item;
}

inline LibraryWorkspace workspaceRow(const QString& id, QList<LibraryApp> apps, QList<LibraryTab> tabs = {})
{
    LibraryWorkspace workspace;
    workspace.id = id;
    workspace.name = id;
    workspace.items = apps;
    workspace.lastOpened = QStringLiteral("never");
    workspace.details = LibraryWorkspaceDetails {apps, tabs};
    return workspace;
}

// Two workspaces: "w1" with the apps A and B and the tab Docs (of the app Web), "w2" with the
// app C.
inline LibraryOverviewContent twoWorkspacesWithATab()
{
    LibraryOverviewContent content;
    content.workspaces = {workspaceRow(QStringLiteral("w1"), {libraryApp(QStringLiteral("app:a"), QStringLiteral("A")),
                                                             libraryApp(QStringLiteral("app:b"), QStringLiteral("B"))},
                                       {LibraryTab {QStringLiteral("t1"), QStringLiteral("Docs"),
                                                    QStringLiteral("Browser - example.org"),
                                                    libraryApp(QStringLiteral("app:web"), QStringLiteral("Web")), {}}}),
                          workspaceRow(QStringLiteral("w2"), {libraryApp(QStringLiteral("app:c"), QStringLiteral("C"))})};
    return content;
}

// A model over a manual clock and scheduler. The scheduler moves the clock unless a test
// wants them apart (`linked` false), to fire a deadline early.
struct LibraryFixture {
    explicit LibraryFixture(LibraryOverviewContent content = {}, bool linked = true)
        : scheduler(linked ? &clock : nullptr)
        , model(std::make_unique<LibraryModel>(std::move(content), LibraryWorkspaceCandidates {}, clock, scheduler))
    {
        QObject::connect(model.get(), &LibraryModel::changed, [this] { ++changes; });
    }

    ManualClock clock;
    ManualScheduler scheduler;
    std::unique_ptr<LibraryModel> model;
    int changes = 0;
};

} // namespace brenlux::test

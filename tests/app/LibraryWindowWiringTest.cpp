// The library window's presenter as the app wires it: no window work while the window has no
// views, and views made later show the library as it is then.
#include "app/LibraryWindowWiring.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "library/LibraryModel.h"
#include "library/window/LibraryWindowPresenter.h"
#include "preferences/SettingsModel.h"
#include "support/KitEngine.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;

namespace {

LibraryOverviewContent threePinsAndARecent()
{
    LibraryOverviewContent content;
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("app:org.example.App%1").arg(i);
        content.pinned.append({id, QStringLiteral("App %1").arg(i), std::nullopt,
                               LibraryApp {QStringLiteral("pin-app.") + id, QStringLiteral("App %1").arg(i), {}},
                               LibraryPinnedKind::app, QStringLiteral("Pinned today"), std::nullopt});
    }
    LibraryRecentItem recent;
    recent.id = QStringLiteral("visit.1");
    recent.title = QStringLiteral("Editor");
    recent.source = QStringLiteral("App");
    recent.timeAgo = QStringLiteral("09:00");
    content.recents.append(recent);
    return content;
}

QStringList rowIDs(const QVariantList& rows)
{
    QStringList ids;
    for (const QVariant& row : rows) {
        ids << row.toMap().value(QStringLiteral("id")).toString();
    }
    return ids;
}

TEST(LibraryWindowWiring, PinsAndRecentsChangeWithoutWindowWorkUntilTheViewsAreMade)
{
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    LibraryModel library(threePinsAndARecent(), {}, clock, scheduler);
    SettingsModel settings;
    test::KitEngine engine;
    // The window outlives the wiring, as the app's does.
    QQuickWindow window;
    LibraryWindowWiring wiring(engine, library, settings, [] { return true; }, scheduler);
    LibraryWindowPresenter& presenter = wiring.presenter();
    EXPECT_TRUE(presenter.pinnedRows().isEmpty()) << "the pinned page was worked out at start";
    QSignalSpy pinned(&presenter, &LibraryWindowPresenter::pinnedChanged);
    QSignalSpy recents(&presenter, &LibraryWindowPresenter::recentsChanged);
    QSignalSpy overview(&presenter, &LibraryWindowPresenter::overviewChanged);

    // Pin, unpin (pending), commit, remove a recent: the closed window's pages are left alone.
    library.pin({QStringLiteral("app:org.example.New"), QStringLiteral("New"), std::nullopt, QStringLiteral("New"),
                 AppListIcon {}, LeftPanelResultKind::app});
    library.unpin(QStringLiteral("app:org.example.App1"));
    scheduler.advance(11s);
    library.removeRecent(QStringLiteral("visit.1"));
    EXPECT_EQ(pinned.count(), 0);
    EXPECT_EQ(recents.count(), 0);
    EXPECT_EQ(overview.count(), 0);

    wiring.host(window);
    EXPECT_EQ(rowIDs(presenter.pinnedRows()),
              QStringList({QStringLiteral("app:org.example.New"), QStringLiteral("app:org.example.App0"),
                           QStringLiteral("app:org.example.App2")}));
    EXPECT_EQ(presenter.recentsCount(), 0);
}

} // namespace

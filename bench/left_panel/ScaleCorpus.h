// The left panel's items at scale, for the keystroke and views benchmarks: 1,000 running apps,
// 49,000 live browser tabs, 30,000 recents and 20,000 pins (100,000 items), made once.
#pragma once

#include "core/Scheduler.h"
#include "fakes/FakeLibrary.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelTypes.h"

#include <QIODevice>
#include <QTextStream>

#include <functional>
#include <memory>

namespace brenlux::bench {

inline constexpr int kApps = 1000;
inline constexpr int kTabs = 49000;
inline constexpr int kRecents = 30000;
inline constexpr int kPins = 20000;

inline const char* const kWords[] = {"Résumé", "planning", "weekly", "Tutorial", "reference", "Über",
                                     "café", "release", "notes", "Budget", "design", "review",
                                     "Kitchen", "garden", "invoice", "Straße"};
inline const char* const kHosts[] = {"docs.example.org", "mail.example.com", "news.example.net", "wiki.example.org",
                                     "shop.example.com", "video.example.tv", "code.example.dev", "maps.example.org"};

// A title of three words and a number: every 16th word is "planning".
inline QString title(int i)
{
    constexpr int words = sizeof(kWords) / sizeof(kWords[0]);
    return QStringLiteral("%1 %2 %3, part %4")
        .arg(QString::fromUtf8(kWords[i % words]), QString::fromUtf8(kWords[(i / 3 + 5) % words]),
             QString::fromUtf8(kWords[(i / 7 + 11) % words]))
        .arg(i);
}

inline QString host(int i)
{
    return QString::fromLatin1(kHosts[i % (sizeof(kHosts) / sizeof(kHosts[0]))]);
}

struct Corpus {
    QList<AppListItem> rows;
    QList<LeftPanelSearchItem> apps;
    QList<LeftPanelSearchItem> tabs;
    std::shared_ptr<test::FakeLibrary> library = std::make_shared<test::FakeLibrary>();

    Corpus()
    {
        for (int i = 0; i < kApps; ++i) {
            AppListItem row;
            row.id = QStringLiteral("running.%1").arg(i + 1);
            row.name = QStringLiteral("Application %1 ").arg(i) + title(i);
            row.pinID = QStringLiteral("app:org.example.App%1").arg(i);
            row.isRunningInstance = true;
            rows.append(row);
            apps.append({row.id, row.name, std::nullopt, std::nullopt, LeftPanelResultKind::app, std::nullopt, row.pinID});
        }
        for (int i = 0; i < kTabs; ++i) {
            LeftPanelSearchItem tab {QStringLiteral("browser.org.example.Browser.1.%1").arg(i + 1), title(i + 7),
                                     host(i), std::nullopt, LeftPanelResultKind::tab};
            tab.tabOrigin = SearchTabOrigin {1};
            tabs.append(tab);
        }
        for (int i = 0; i < kRecents; ++i) {
            LeftPanelRecentEntry entry;
            entry.id = QStringLiteral("recent.%1").arg(i);
            entry.title = title(i + 13);
            entry.source = host(i + 3);
            entry.timeAgo = QStringLiteral("%1 min ago").arg(i % 60);
            entry.day = i < 200 ? LeftPanelRecentEntry::Day::today
                                : (i < 1000 ? LeftPanelRecentEntry::Day::yesterday : LeftPanelRecentEntry::Day::earlier);
            entry.kind = LeftPanelResultKind::tab;
            entry.url = QStringLiteral("https://%1/page/%2").arg(entry.source).arg(i);
            entry.browserBundle = QStringLiteral("org.example.Browser");
            library->recents.append(entry);
        }
        for (int i = 0; i < kPins; ++i) {
            LeftPanelSearchItem pin;
            pin.pinID = QStringLiteral("tab:https://%1/page/%2").arg(host(i + 5)).arg(i);
            pin.id = QStringLiteral("pinned:") + *pin.pinID;
            pin.title = title(i + 29);
            pin.subtitle = host(i + 5);
            pin.kind = LeftPanelResultKind::tab;
            library->pinned.append(pin);
        }
    }

    // Every item as one line: the title, then the subtitle or source when it has one.
    void writeLines(QIODevice& file) const
    {
        QTextStream out(&file);
        for (const AppListItem& row : rows) {
            out << row.name << '\n';
        }
        for (const LeftPanelSearchItem& tab : tabs) {
            out << tab.title << ' ' << *tab.subtitle << '\n';
        }
        for (const LeftPanelRecentEntry& entry : library->recents) {
            out << entry.title << ' ' << entry.source << '\n';
        }
        for (const LeftPanelSearchItem& pin : library->pinned) {
            out << pin.title << ' ' << *pin.subtitle << '\n';
        }
    }
};

inline const Corpus& corpus()
{
    static const Corpus made;
    return made;
}

// A model over the items, with `library` as its pins, recents and workspaces and an action for
// every tab, pin and recent tab; `prepare` sets it up further before the lists are handed to it.
template <typename Library>
std::unique_ptr<LeftPanelModel> makeModelOver(const std::shared_ptr<Library>& library, ManualScheduler& scheduler,
                                              const std::function<void(LeftPanelModel&)>& prepare = {})
{
    const Corpus& c = corpus();
    auto model = std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, library,
                                                  library, library, scheduler);
    model->searchTabAction = [](const LeftPanelSearchItem&) { return std::function<void()>([] {}); };
    model->openPinnedApp = [](const QString&) {};
    model->openRecentTab = [](const QString&, const QString&) {};
    if (prepare) {
        prepare(*model);
    }
    model->setRunningAppSearch(c.apps);
    model->updateDiscoveredApps(c.rows);
    model->setSearchTabs(c.tabs);
    return model;
}

// The same over the corpus's own library (the test double that holds the pins and recents).
inline std::unique_ptr<LeftPanelModel> makeModel(ManualScheduler& scheduler,
                                                 const std::function<void(LeftPanelModel&)>& prepare = {})
{
    return makeModelOver(corpus().library, scheduler, prepare);
}

} // namespace brenlux::bench

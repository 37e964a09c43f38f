// The panel's view data over the library: how often one refresh reads the library's lists.
#include "LeftPanelTestSupport.h"

#include "left_panel/views/LeftPanelResultRows.h"
#include "left_panel/views/LeftPanelViewData.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

// `count` recents of today (tabs and apps in turn, each pinnable) and as many pinned items, apps
// and tabs in turn; every title holds an "e".
void fill(test::FakeLibrary& library, int count)
{
    for (int i = 0; i < count; ++i) {
        const bool tab = i % 2 == 0;
        LeftPanelRecentEntry entry;
        entry.id = tab ? QStringLiteral("recent-tab.%1").arg(i) : QStringLiteral("recent-app.%1").arg(i);
        entry.title = QStringLiteral("Entry %1").arg(i);
        entry.source = tab ? QStringLiteral("example.org") : QStringLiteral("App");
        entry.timeAgo = QStringLiteral("09:00");
        entry.icon = AppListIcon {};
        entry.day = LeftPanelRecentEntry::Day::today;
        entry.kind = tab ? LeftPanelResultKind::tab : LeftPanelResultKind::app;
        if (tab) {
            entry.url = QStringLiteral("https://example.org/%1").arg(i);
            entry.browserBundle = QStringLiteral("org.example.Browser");
            entry.pinID = QStringLiteral("tab:") + *entry.url;
        } else {
            entry.pinID = QStringLiteral("app:org.example.App%1").arg(i);
        }
        library.recents.append(entry);

        LeftPanelSearchItem pin;
        pin.pinID = tab ? QStringLiteral("tab:https://example.net/%1").arg(i) : QStringLiteral("app:org.example.Pin%1").arg(i);
        pin.id = QStringLiteral("pinned:") + *pin.pinID;
        pin.title = QStringLiteral("Pinned %1").arg(i);
        pin.icon = AppListIcon {};
        pin.kind = tab ? LeftPanelResultKind::tab : LeftPanelResultKind::app;
        library.pinned.append(pin);
    }
}

struct Case {
    const char* name;
    LeftPanelSection section;
    int test::FakeLibrary::*reads;
};

// The library's list read while the panel's data is refreshed for one letter typed in the
// section, with every row made (the pinned rows are made when a list asks for them).
int readsForOneLetter(const Case& c, int rows)
{
    test::ModelFixture panel;
    fill(*panel.library, rows);
    LeftPanelViewData data;
    data.setModel(panel.model.get());
    panel.model->showSection(c.section);
    LeftPanelResultRows& results = data.results();
    const auto makeEveryRow = [&] {
        for (int i = 0; i < results.rowCount(); ++i) {
            results.data(results.index(i), results.roleNames().key("row"));
        }
    };
    makeEveryRow();
    panel.library.get()->*c.reads = 0;
    panel.model->setQuery(QStringLiteral("e"));
    makeEveryRow();
    const int reads = panel.library.get()->*c.reads;
    // Every row was made.
    int shown = int(results.rowCount());
    for (const QVariant& row : data.recents()) {
        const QVariantMap map = row.toMap();
        shown += map.contains(QStringLiteral("rows")) ? int(map.value(QStringLiteral("rows")).toList().size())
                                                      : int(map.contains(QStringLiteral("hasAction")));
    }
    EXPECT_EQ(shown, rows) << c.name;
    return reads;
}

TEST(LeftPanelViewDataReads, OneRefreshReadsTheLibraryListAFixedNumberOfTimesWhateverTheRows)
{
    const Case cases[] = {
        {"recents", LeftPanelSection::recents, &test::FakeLibrary::recentReads},
        {"pinned", LeftPanelSection::pinned, &test::FakeLibrary::pinnedReads},
    };
    for (const Case& c : cases) {
        const int few = readsForOneLetter(c, 10);
        const int many = readsForOneLetter(c, 300);
        EXPECT_EQ(many, few) << c.name << ": the reads grow with the rows";
        EXPECT_LE(many, 8) << c.name;
    }
}

} // namespace

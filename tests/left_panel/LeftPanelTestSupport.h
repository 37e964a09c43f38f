#pragma once

#include "LeftPanelRows.h"

#include "core/Scheduler.h"
#include "fakes/FakeLibrary.h"
#include "left_panel/LeftPanelModel.h"

#include <memory>

namespace brenlux::test {

// A model over a fake library and a manual scheduler, with every action recorded.
struct ModelFixture {
    ManualScheduler scheduler;
    std::shared_ptr<FakeLibrary> library = std::make_shared<FakeLibrary>();
    std::unique_ptr<LeftPanelModel> model;
    QStringList activated;
    QStringList openedPins;
    QStringList openedTabs;
    int movesRight = 0;
    int closes = 0;
    int releases = 0;

    explicit ModelFixture(bool withLibrary = true)
    {
        model = std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {},
                                                 withLibrary ? library : nullptr, withLibrary ? library : nullptr,
                                                 withLibrary ? library : nullptr, scheduler);
        model->activateApp = [this](const QString& id) { activated << id; };
        model->openPinnedApp = [this](const QString& bundle) { openedPins << bundle; };
        model->openRecentTab = [this](const QString& url, const QString& browser) { openedTabs << url + " " + browser; };
        model->moveToRightPanel = [this] { ++movesRight; };
    }

    // Hands the rows to the model as the inventory does: search items first, then the rows.
    void deliver(const QList<AppListItem>& rows)
    {
        QList<LeftPanelSearchItem> corpus;
        for (const AppListItem& row : rows) {
            corpus.append(corpusItem(row));
        }
        model->setRunningAppSearch(corpus);
        model->updateDiscoveredApps(rows);
    }

    QStringList contentIDs() const
    {
        QStringList ids;
        for (const AppListItem& row : model->content().apps) {
            ids << row.id;
        }
        return ids;
    }
};

} // namespace brenlux::test

#pragma once

#include "system/LeftPanelAppRows.h"
#include "system/RunningAppsInventory.h"
#include "fakes/FakeInstance.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace brenlux::test {

class FakeSource : public RunningAppSnapshotSource {
public:
    std::vector<RunningAppInstancePtr> apps;
    int snapshots = 0;
    bool started = false;

    std::vector<RunningAppInstancePtr> snapshot() override
    {
        ++snapshots;
        return apps;
    }
    void start() override { started = true; }
    void change()
    {
        if (onChange) {
            onChange();
        }
    }
};

class FakeLeftPanel : public LeftPanelAppRows {
public:
    AppRowActions actions;
    QList<LeftPanelSearchItem> search;
    QList<AppListItem> rows;
    bool presented = true;
    std::optional<QList<AppListItem>> contentOverride;

    void setAppActions(AppRowActions a) override { actions = std::move(a); }
    // How many times the rows were handed over.
    int deliveries = 0;

    void setRunningAppSearch(const QList<LeftPanelSearchItem>& items) override { search = items; }
    void updateDiscoveredApps(const QList<AppListItem>& r) override
    {
        rows = r;
        ++deliveries;
    }
    bool isPresented() const override { return presented; }
    std::optional<QList<AppListItem>> appRowsContent() const override { return contentOverride ? contentOverride : rows; }

    QStringList rowNames() const
    {
        QStringList out;
        for (const AppListItem& row : rows) {
            out << row.name;
        }
        return out;
    }
};

} // namespace brenlux::test

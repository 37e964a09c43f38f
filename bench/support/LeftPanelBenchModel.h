#pragma once

#include "core/Scheduler.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelRows.h"
#include "left_panel/views/AppIconCache.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QQmlEngine>

#include <memory>

namespace brenlux::bench {

// Stands an icon in for each path (a square of its own colour), so that rows draw without
// reading icon files.
inline void useDrawnIcons()
{
    AppIconCache::shared().setLookup([](const QString& path) {
        QPixmap pixmap(48, 48);
        pixmap.fill(QColor::fromHsv(int(qHash(path) % 360), 190, 235));
        return QIcon(pixmap);
    });
}

// The left panel's model over `apps` running apps, each with an icon (a square of its own
// colour), motion reduced; with `browserFirst` the first app is a browser with 8 tabs, which
// opens into its tabs with the strip of the other apps under them. The engine can load the
// panel's views.
inline std::unique_ptr<LeftPanelModel> makeLeftPanelModel(QQmlEngine& engine, Scheduler& scheduler, int apps,
                                                          bool browserFirst)
{
    useDrawnIcons();
    setLeftPanelViewsExtension(registerWorkspaceViews);
    prepareLeftPanelViews(engine);
    auto model = std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, nullptr,
                                                  nullptr, nullptr, scheduler);
    model->reduceMotion = [] { return true; };
    QList<AppListItem> rows;
    QList<LeftPanelSearchItem> corpus;
    for (int i = 1; i <= apps; ++i) {
        AppListItem row = browserFirst && i == 1
            ? test::browserRow(i, QStringLiteral("Browser"), QStringLiteral("browser"), 8)
            : test::runningRow(i, QStringLiteral("Application %1").arg(i), QStringLiteral("app%1").arg(i));
        row.icon = AppListIcon {QString(), 1, QStringLiteral("/apps/app%1.desktop").arg(i), std::nullopt};
        rows.append(row);
        corpus.append(test::corpusItem(row));
    }
    model->setRunningAppSearch(corpus);
    model->updateDiscoveredApps(rows);
    return model;
}

} // namespace brenlux::bench

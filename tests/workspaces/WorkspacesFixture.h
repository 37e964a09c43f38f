#pragma once

#include "../ui/QmlHarness.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "library/LibraryModel.h"
#include "panels/PanelContent.h"
#include "support/KitEngine.h"
#include "support/TestEnvironment.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brenlux::test {

inline LibraryApp app(const QString& id, const QString& name = {})
{
    return {QStringLiteral("app:") + id, name.isEmpty() ? id : name, AppListIcon {id, 1.0, std::nullopt, std::nullopt}};
}

inline LibraryTab tab(const QString& id, const QString& hostID = {})
{
    LibraryTab tab;
    tab.id = QStringLiteral("tab.") + id;
    tab.title = id + QStringLiteral(" page");
    tab.subtitle = id + QStringLiteral(".example");
    tab.app = app(QStringLiteral("browser"), QStringLiteral("Browser"));
    if (!hostID.isEmpty()) {
        tab.hostAppID = QStringLiteral("app:") + hostID;
    }
    return tab;
}

inline LibraryWorkspace workspace(const QString& id, const QString& name, QList<LibraryApp> apps,
                                  QList<LibraryTab> tabs = {}, bool withDetails = true)
{
    LibraryWorkspace row;
    row.id = id;
    row.name = name;
    row.items = apps;
    row.lastOpened = QStringLiteral("never");
    if (withDetails) {
        row.details = LibraryWorkspaceDetails {apps, tabs};
    }
    return row;
}

// The real library and left panel models over a manual clock, with app launches recorded, and
// the real left panel view in a 317 by 832 offscreen window.
struct WorkspacesFixture {
    explicit WorkspacesFixture(LibraryOverviewContent content = {}, LibraryWorkspaceCandidates candidates = {})
        : scheduler(&clock)
        , library(std::make_shared<LibraryModel>(std::move(content), std::move(candidates), clock, scheduler))
        , model(std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, library,
                                                 library, library, scheduler))
    {
        library->launchWorkspaceApps = [this](const QStringList& apps, const QSet<QString>&) {
            launched << apps;
            return true;
        };
        library->startWorkspaceCreation = [this] { model->startWorkspaceCreation(); };
        model->reduceMotion = [] { return true; };
        model->requestKeyboardInput = [this] { ++keyboardRequests; };
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(engine);
        window.resize(317, 832);
        host = new PanelContentHost(&window);
    }
    ~WorkspacesFixture() { host->clear(); }

    void show()
    {
        const auto error = host->load(engine, PanelContent(leftPanelViewUrl(), {{"leftPanelModel", model.get()}}));
        ASSERT_FALSE(error.has_value()) << qPrintable(*error);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem* find(const QString& name) const { return QmlHarness::findIn(host->item(), name); }
    // The item with that name on the screen now (not on one leaving, not hidden).
    QQuickItem* shown(const QString& name) const { return shownIn(host->item(), name); }
    static QQuickItem* shownIn(QQuickItem* item, const QString& name)
    {
        if (item == nullptr || !item->isVisible()
            || (item->objectName().startsWith(QStringLiteral("screen:")) && !item->isEnabled())) {
            return nullptr;
        }
        if (item->objectName() == name) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = shownIn(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // Lays the window out (layouts move their items only before a frame).
    void settle() { window.grabWindow(); }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        settle();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(item));
    }
    using Steps = QList<LeftPanelCreationStep>;
    Steps steps() const { return model->creation() ? model->creation()->steps : Steps {}; }
    LeftPanelDisplay::Kind kind() const { return model->display().kind; }

    ManualClock clock;
    ManualScheduler scheduler;
    std::shared_ptr<LibraryModel> library;
    std::unique_ptr<LeftPanelModel> model;
    QStringList launched;
    int keyboardRequests = 0;
    KitEngine engine;
    QQuickWindow window;
    PanelContentHost* host = nullptr;
};

} // namespace brenlux::test

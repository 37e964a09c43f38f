#include "app/LibraryWindowWiring.h"

#include "app/AppWindowPresenter.h"
#include "app/WindowCoordinator.h"
#include "core/Log.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/views/AppIconCache.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "library/LibraryModel.h"
#include "library/window/LibraryWindowActions.h"
#include "library/window/LibraryWindowPresenter.h"
#include "library/window/LibraryWindowViews.h"
#include "library/window/LibraryWorkspacesPresenter.h"
#include "panels/PanelContent.h"
#include "preferences/SettingsModel.h"
#include "workspaces/WorkspacePrompts.h"
#include "workspaces/WorkspaceRemovalPrompt.h"

#include <QPointer>
#include <QQuickWindow>

namespace brenlux {

BRENLUX_LOG(lcLibraryWindow, "library-window")

LibraryWindowWiring::LibraryWindowWiring(QQmlEngine& engine, LibraryModel& library, SettingsModel& settings,
                                         std::function<bool()> reduceMotion, Scheduler& scheduler)
    : m_engine(engine)
    , m_library(library)
    , m_settings(settings)
    // The window has no views until it first opens.
    , m_presenter(std::make_unique<LibraryWindowPresenter>(library, settings, reduceMotion, scheduler,
                                                           LibraryWindowPresenter::Views::notMade))
{
    m_presenter->setIconSource([](const AppListIcon& icon) { return AppIconCache::shared().source(icon); });
    // The library's changes are animated the library's way, at once under reduce motion.
    library.animation = [reduceMotion](const std::function<void()>& change) {
        withLibraryAnimation(reduceMotion && reduceMotion(), change);
    };
}

LibraryWindowWiring::~LibraryWindowWiring()
{
    m_content.reset();
}

void LibraryWindowWiring::hostIn(AppWindowPresenter& windows)
{
    // The workspace questions: an item leaving a draft is asked about in a sheet on this window;
    // a workspace's options menu renames and removes through the workspace prompts.
    LibraryWorkspacesPresenter& workspaces = m_presenter->workspaces();
    QPointer<WorkspaceRemovalPrompt> prompt(windows.libraryRemovalPrompt());
    workspaces.setRemovalRequest([prompt](const WorkspaceEditItem& item, std::function<void(bool)> completion) {
        if (prompt) {
            prompt->requestRemoval(item, [completion](WorkspaceRemovalPrompt::Outcome outcome) {
                if (completion) {
                    completion(outcome == WorkspaceRemovalPrompt::Outcome::removed);
                }
            });
        }
    });
    workspaces.setOptionsFlow(&showWorkspaceOptions);
    windows.setViews(AppWindow::library, {[this](QQuickWindow& window) { host(window); },
                                          [this] {
                                              m_content.reset();
                                              m_presenter->setViewsShown(false);
                                          }});
}

void LibraryWindowWiring::host(QQuickWindow& window)
{
    setLeftPanelViewsExtension(registerWorkspaceViews);
    prepareLeftPanelViews(m_engine);
    prepareLibraryWindowViews(m_engine);
    m_presenter->setViewsShown(true);
    m_content = std::make_unique<PanelContentHost>(&window);
    m_content->load(m_engine, PanelContent(libraryWindowViewUrl(), {{QStringLiteral("library"), m_presenter.get()}}));
    if (!m_content->errorText().isEmpty()) {
        qCWarning(lcLibraryWindow) << "the library view could not be made:" << m_content->errorText();
    }
}

void LibraryWindowWiring::wireActions(WindowCoordinator& windows, std::function<void()> openSearch,
                                      LeftPanelModel& panel)
{
    QPointer<LibraryModel> library(&m_library);
    panel.openLibraryRecents = [library, open = windows.opener(AppWindow::library)] {
        if (library) {
            library->selectPage(LibraryPage::recents);
        }
        open();
    };
    m_library.openSearch = std::move(openSearch);
    QPointer<SettingsModel> settings(&m_settings);
    m_library.openSettingsPage = [settings, open = windows.opener(AppWindow::settings)](SettingsPage page) {
        if (settings) {
            settings->setSelectedPage(page);
        }
        open();
    };
}

} // namespace brenlux

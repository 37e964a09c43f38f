#include "app/LeftPanelWiring.h"
#include "library/LibraryModel.h"

#include "app/AppIconLookup.h"
#include "app/AppWindow.h"
#include "app/AppearanceMotion.h"
#include "app/PanelActions.h"
#include "app/WindowCoordinator.h"
#include "core/Observe.h"
#include "core/SerialQueue.h"
#include "left_panel/LaunchErrorReporter.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelToastController.h"
#include "panels/LeftPanelToastWindow.h"
#include "left_panel/LeftPanelNavigationMonitor.h"
#include "left_panel/LeftPanelQuickSwitch.h"
#include "left_panel/views/AppIconCache.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/PanelShortcutController.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11KeyCapture.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "platform/x11/X11RunningApps.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "preferences/SettingsModel.h"
#include "system/AppOpeners.h"
#include "system/RunningAppsInventory.h"
#include "ui/PanelErrorNavigation.h"

#include <QClipboard>
#include <QQmlEngine>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include <algorithm>

namespace brenlux {

namespace {

LeftPanelSection sectionFor(DefaultPanelSection section)
{
    switch (section) {
    case DefaultPanelSection::all: return LeftPanelSection::all;
    case DefaultPanelSection::recents: return LeftPanelSection::recents;
    case DefaultPanelSection::pinned: return LeftPanelSection::pinned;
    case DefaultPanelSection::workspaces: return LeftPanelSection::workspaces;
    }
    return LeftPanelSection::all;
}

std::function<void()> closeLeftPanel(PanelCoordinator& coordinator)
{
    return closePanelAction(coordinator, PanelSide::left);
}

} // namespace

LeftPanelWiring::LeftPanelWiring() = default;

LeftPanelWiring::~LeftPanelWiring()
{
    // The icon lookup reads the app's desktop entry index, which goes before the cache does.
    AppIconCache::shared().setLookup({});
    // The inventory and the openers call into the model; they go first.
    m_toast.reset();
    m_pinnedAppOpener.reset();
    m_inventory.reset();
    m_quickSwitch.reset();
    m_monitor.reset();
}

void LeftPanelWiring::makeModel()
{
    makeModel(nullptr);
}

void LeftPanelWiring::makeModel(std::shared_ptr<LibraryModel> library)
{
    m_model = std::make_shared<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, library,
                                               library, library);
    m_model->buildSearchIndexOn(&SerialQueue::named(SerialQueue::labelFor(QStringLiteral("left-panel-search"))));
    m_errors = std::make_unique<PanelErrorPreviewModel>();
}

void LeftPanelWiring::attachPanel(SidePanelController& left, const std::function<bool()>& reduceMotion, X11KeyCapture& keys)
{
    QPointer<SidePanelController> panel(&left);
    m_model->requestKeyboardInput = [panel] {
        if (panel) {
            X11KeyWindowSystem::shared().makeKey(panel->panel());
        }
    };
    m_model->reduceMotion = reduceMotion;
    m_model->observePanel(&left);

    QPointer<X11KeyCapture> capture(&keys);
    LeftPanelNavigationMonitor::KeyMonitor monitor;
    monitor.install = [capture](LeftPanelNavigationMonitor::KeyHandler handler) -> std::optional<std::uint64_t> {
        return capture ? capture->install(std::move(handler)) : std::nullopt;
    };
    monitor.remove = [capture](std::uint64_t token) {
        if (capture) {
            capture->remove(token);
        }
    };
    LeftPanelNavigationMonitor::setDefaultKeyMonitor(monitor);
    // Behind the panel's surface until the panel's own view places it there.
    m_monitor = std::make_unique<LeftPanelNavigationMonitor>();
    m_monitor->setModel(m_model.get());
    m_monitor->setParentItem(left.panel()->contentItem());
}

void LeftPanelWiring::wireKeyboard(LeftPanelKeyboard& keeper, PanelCoordinator& coordinator, SidePanelController& right)
{
    QPointer<LeftPanelModel> model(m_model.get());
    QPointer<LeftPanelKeyboard> weakKeeper(&keeper);
    QPointer<PanelCoordinator> weakCoordinator(&coordinator);
    keeper.setIsCurrentOpening([weakCoordinator](const PanelCoordinator::OpeningTicket& ticket) {
        return weakCoordinator && weakCoordinator->isCurrent(ticket);
    });
    keeper.setRequestSearchFocus([model] {
        if (model) {
            model->requestSearchFocus();
        }
    });
    m_model->releaseKeyboardFocus = [weakKeeper] {
        if (weakKeeper) {
            weakKeeper->releaseSearchFocus();
        }
    };
    m_model->closeOnEscape = closeLeftPanel(coordinator);

    m_moveToLeftPanel = [weakCoordinator, weakKeeper] {
        if (!weakCoordinator) {
            return;
        }
        if (const auto ticket = weakCoordinator->open(PanelSide::left)) {
            if (weakKeeper) {
                weakKeeper->armShortcutFocus(*ticket);
            }
        } else if (weakKeeper) {
            weakKeeper->focusSearchNow();
        }
    };

    // Right: the right panel opens and takes the keyboard, at once when it is already showing,
    // else as soon as it has opened.
    m_rightMove = std::make_unique<PanelKeyboardHandoff>(right.panel(), X11KeyWindowSystem::shared());
    PanelKeyboardHandoff* handoff = m_rightMove.get();
    std::shared_ptr<bool> request = m_rightKeyRequest;
    QPointer<SidePanelController> rightPanel(&right);
    right.addPhaseObserver([request, handoff, rightPanel](SidePanelController::Phase phase) {
        if (phase == SidePanelController::Phase::opened && *request && rightPanel) {
            *request = false;
            handoff->takeKey();
        }
    });
    m_model->moveToRightPanel = [weakCoordinator, rightPanel, handoff, request] {
        if (!weakCoordinator || !rightPanel) {
            return;
        }
        if (rightPanel->panel()->isVisible() && !weakCoordinator->open(PanelSide::right)) {
            handoff->takeKey();
            return;
        }
        *request = true;
        weakCoordinator->open(PanelSide::right);
    };
}

void LeftPanelWiring::connectShortcuts(PanelShortcutController& shortcuts, PanelCoordinator& coordinator,
                                       LeftPanelKeyboard& keeper)
{
    QPointer<LeftPanelKeyboard> weakKeeper(&keeper);
    shortcuts.connect(&coordinator,
                      LeftPanelShortcutFocus {
                          [weakKeeper](const PanelCoordinator::OpeningTicket& ticket) {
                              if (weakKeeper) {
                                  weakKeeper->armShortcutFocus(ticket);
                              }
                          },
                          [weakKeeper] {
                              if (weakKeeper) {
                                  weakKeeper->focusSearchNow();
                              }
                          },
                      });
}

void LeftPanelWiring::wireQuickSwitch(PanelShortcutController& shortcuts, QuickSwitchKeyboardGrabbing* keyboard,
                                      SettingsModel& settings)
{
    m_quickSwitch = std::make_unique<LeftPanelQuickSwitch>(*m_model, QtScheduler::shared(), keyboard);
    m_quickSwitch->openPanel = [this] { moveToLeftPanel(); };
    QPointer<SettingsModel> weakSettings(&settings);
    m_quickSwitch->selectOnKeyRelease = [weakSettings] {
        return weakSettings ? weakSettings->shortcuts().selectOnKeyRelease : true;
    };
    QPointer<LeftPanelQuickSwitch> quick(m_quickSwitch.get());
    shortcuts.extraActions[HotKeyId::quickSwitch] = [quick] {
        if (quick) {
            quick->trigger();
        }
    };
    QPointer<PanelShortcutController> weakShortcuts(&shortcuts);
    m_quickSwitchSubscription = followDistinct(
        &settings, &SettingsModel::shortcuts, &SettingsModel::shortcutsChanged,
        [](const ShortcutSettings& value) { return value.quickSwitch; },
        [weakShortcuts](bool quickSwitch) {
            if (weakShortcuts) {
                weakShortcuts->setExtraCombo(quickSwitch ? std::optional(LeftPanelQuickSwitch::combo()) : std::nullopt,
                                             HotKeyId::quickSwitch);
            }
        });
}

void LeftPanelWiring::moveToLeftPanel()
{
    if (m_moveToLeftPanel) {
        m_moveToLeftPanel();
    }
}

void LeftPanelWiring::wireWindows(WindowCoordinator& windows, SettingsModel& settings)
{
    m_errors->open = [weakSettings = QPointer<SettingsModel>(&settings),
                      openSettings = windows.opener(AppWindow::settings)](PanelErrorDestination destination) {
        if (!weakSettings) {
            return;
        }
        openErrorDestination(*weakSettings, destination);
        openSettings();
    };
    m_model->openSettings = windows.opener(AppWindow::settings);
    m_model->openLibrary = windows.opener(AppWindow::library);
    // The library window's wiring opens it on its Recents page (openLibraryRecents).
}

void LeftPanelWiring::wireRunningApps(const DesktopEntryIndex& index, PanelCoordinator& coordinator,
                                      LeftPanelKeyboard& keeper)
{
    // An app brought to the front from the panel keeps the keyboard when the panel closes.
    QPointer<LeftPanelKeyboard> weakKeeper(&keeper);
    auto closeForApp = [weakKeeper, close = closeLeftPanel(coordinator)] {
        if (weakKeeper) {
            weakKeeper->yieldToActivatedApp();
        }
        close();
    };
    m_inventory = makeRunningAppsInventory(m_model, index);
    m_inventory->opener().closePanel = closeForApp;
    m_inventory->start();

    QPointer<RunningAppsInventory> inventory(m_inventory.get());
    m_launcher = std::make_shared<DesktopEntryAppLauncher>(index);
    m_pinnedAppOpener = std::make_unique<PinnedAppOpener>(
        [inventory](const QString& bundleIdentifier) {
            return inventory ? inventory->runningInstance(bundleIdentifier) : RunningAppInstancePtr();
        },
        m_launcher);
    m_pinnedAppOpener->closePanel = closeForApp;
    PinnedAppOpener* opener = m_pinnedAppOpener.get();
    m_model->openPinnedApp = [opener](const QString& bundleIdentifier) { opener->open(bundleIdentifier); };
    m_model->copyAddress = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(text);
        }
    };
}

void LeftPanelWiring::wireRecentTabs(LibraryModel& library, PanelCoordinator& coordinator)
{
    m_model->openRecentTab = [weakLibrary = QPointer<LibraryModel>(&library),
                              close = closeLeftPanel(coordinator)](const QString& url, const QString& browser) {
        if (weakLibrary && weakLibrary->openTab) {
            weakLibrary->openTab(url, browser);
        }
        close();
    };
}

void LeftPanelWiring::showViews(SidePanelController& left, QQmlEngine& engine, const DesktopEntryIndex& index)
{
    AppIconCache::shared().setLookup(appIconLookup(index));
    setLeftPanelViewsExtension(registerWorkspaceViews);
    prepareLeftPanelViews(engine);
    left.setContent(PanelContent(leftPanelViewUrl(), {{QStringLiteral("leftPanelModel"), m_model.get()}}));
}

void LeftPanelWiring::prepareFirstShow(SidePanelController& left, Scheduler& scheduler)
{
    QPointer<SidePanelController> panel(&left);
    m_firstShowPreparation = scheduler.schedule(kFirstShowPreparationDelay, [panel] {
        if (panel) {
            panel->prepareFirstShow();
        }
    });
}

void LeftPanelWiring::wireToast(SidePanelController& left, QQmlEngine& engine, std::shared_ptr<WindowShaping> shaping,
                                const std::function<bool()>& reduceMotion)
{
    if (m_launcher) {
        m_launchErrors = std::make_unique<LaunchErrorReporter>(m_errors.get());
        LaunchErrorReporter* reporter = m_launchErrors.get();
        m_launcher->launchOutcome = [reporter](const QString&, const QString& name, const std::optional<QString>& failure) {
            reporter->outcome(name, failure);
        };
    }
    // The height the panel content wants, as far as the panel's window allows it.
    QPointer<SidePanelController> panel(&left);
    QPointer<LeftPanelModel> model(m_model.get());
    auto panelHeight = [panel, model]() -> double {
        constexpr double kWithoutPanel = 832;
        if (!panel || !model) {
            return kWithoutPanel;
        }
        return std::min(model->panelHeight(), panel->windowFrame().height());
    };
    auto window = std::make_unique<LeftPanelToastWindow>();
    window->setWindowShaping(std::move(shaping));
    m_toast = std::make_unique<LeftPanelToastController>(m_model.get(), m_errors.get(), panelHeight, reduceMotion,
                                                         std::move(window));
    // Most runs never show a card: its views are made when the first one shows.
    m_toast->window()->makeContentWhenFirstShown(engine, {LeftPanelToastController::viewUrl(), {{QStringLiteral("toast"), m_toast.get()}}});
    m_toast->attach(&left);
}

void LeftPanelWiring::followSettings(SettingsModel& settings)
{
    QPointer<LeftPanelModel> model(m_model.get());
    m_defaultSectionSubscription = followDistinct(
        &settings, &SettingsModel::general, &SettingsModel::generalChanged,
        [](const GeneralSettings& general) { return general.defaultSection; },
        [model](DefaultPanelSection section) {
            if (model) {
                model->openingSection = sectionFor(section);
                model->restoreOpeningSection();
            }
        });
}

void LeftPanelWiring::applyAnimationSpeed(double animationSpeed)
{
    if (m_model) {
        m_model->layoutAnimationResponse = AppearanceMotion::layoutAnimationResponse(animationSpeed);
    }
}

} // namespace brenlux

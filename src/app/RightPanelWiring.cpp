#include "app/RightPanelWiring.h"

#include "ai_usage/CLIUsageController.h"
#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorUsage.h"
#include "ai_usage/UsageFolders.h"
#include "app/AppearanceMotion.h"
#include "app/WindowCoordinator.h"
#include "services/updates/UpdateCenter.h"
#include "core/Observe.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelContent.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelGeometry.h"
#include "panels/SidePanelController.h"
#include "preferences/PreferenceStore.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "right_panel/RightPanelToastController.h"
#include "right_panel/views/RightPanelViews.h"

#include <QGuiApplication>

#include <algorithm>

namespace brenlux {

RightPanelWiring::RightPanelWiring(SettingsModel& settings, Clock& clock, Scheduler& scheduler)
    : m_settings(settings)
    , m_clock(clock)
    , m_scheduler(scheduler)
{
}

RightPanelWiring::~RightPanelWiring()
{
    QObject::disconnect(m_activation);
}

void RightPanelWiring::makeModel()
{
    m_model = std::make_unique<RightPanelModel>(std::nullopt, m_settings.widgets().visibleWidgets(), m_clock, m_scheduler);
    QPointer<SettingsModel> settings(&m_settings);
    auto change = [settings](auto edit) {
        return [settings, edit](SettingsWidget widget) {
            if (!settings || SettingsWidgets::isComingSoon(widget)) {
                return;
            }
            auto value = settings->widgets();
            edit(value.shown, widget);
            settings->setWidgets(WidgetSettings::normalized(value.shown, value.order));
        };
    };
    m_model->addWidget = change([](std::set<SettingsWidget>& shown, SettingsWidget widget) { shown.insert(widget); });
    m_model->removeWidget = change([](std::set<SettingsWidget>& shown, SettingsWidget widget) { shown.erase(widget); });
    m_model->moveWidget = [settings](SettingsWidget widget, int index) {
        if (!settings) {
            return;
        }
        auto value = settings->widgets();
        value.moveVisibleWidget(widget, index);
        settings->setWidgets(value);
    };
    m_model->bindWidgetSettings(m_settings);
    QPointer<RightPanelModel> model(m_model.get());
    m_subscriptions.push_back(followDistinct(
        &m_settings, &SettingsModel::aiUsage, &SettingsModel::aiUsageChanged,
        [](const AIUsageSettings& value) {
            return AIUsageRingDisplay {value.percentageMode, value.showPercentageBelowRing};
        },
        [model](const AIUsageRingDisplay& display) {
            if (model) {
                model->setRingDisplay(display);
            }
        }));
}

void RightPanelWiring::attachPanel(SidePanelController& panel, std::function<bool()> reduceMotion)
{
    QPointer<RightPanelModel> model(m_model.get());
    m_model->reduceMotion = std::move(reduceMotion);
    panel.addPhaseObserver([model](SidePanelController::Phase phase) {
        if (!model) {
            return;
        }
        if (phase == SidePanelController::Phase::opened) {
            model->panelOpened();
        } else {
            model->panelDidHide();
        }
    });
    m_model->attach(panel);
    QPointer<SidePanelController> weakPanel(&panel);
    m_model->requestKeyboardInput = [weakPanel] {
        if (weakPanel && weakPanel->panel()) {
            weakPanel->panel()->requestActivate();
        }
    };
    m_model->releaseKeyboardFocus = [weakPanel] {
        if (weakPanel && weakPanel->contentItem()) {
            weakPanel->contentItem()->forceActiveFocus();
        }
    };
    // A point of the panel's content (origin top left) against the drawn silhouette.
    m_model->isOverPanel = [weakPanel](QPointF point) {
        if (!weakPanel || !weakPanel->panel()) {
            return false;
        }
        const QPointF global = weakPanel->panel()->mapToGlobal(point);
        return weakPanel->shapeContains(screen_space::fromQt(global));
    };
}

void RightPanelWiring::wireCoordinator(PanelCoordinator& coordinator)
{
    QPointer<PanelCoordinator> weak(&coordinator);
    m_model->moveToLeftPanel = [weak] {
        if (weak) {
            weak->open(PanelSide::left);
        }
    };
    m_model->closeOnEscape = [weak] {
        if (weak) {
            weak->close(PanelSide::right);
        }
    };
}

void RightPanelWiring::showViews(SidePanelController& right, QQmlEngine& engine)
{
    prepareRightPanelViews(engine);
    // Made when the panel first opens (within its first frame's time), not at start: many runs
    // never open it.
    PanelContent views(rightPanelViewUrl(), {{QStringLiteral("rightPanelModel"), m_model.get()}});
    views.madeWhenFirstShown = true;
    right.setContent(views);
}

void RightPanelWiring::wireWindows(WindowCoordinator& windows)
{
    m_windows = &windows;
    m_model->openSettings = windows.opener(AppWindow::settings);
    m_model->openLibrary = windows.opener(AppWindow::library);
    m_model->performSetup = [this](const RightPanelSetup& setup) { performSetup(setup); };
}

void RightPanelWiring::wireToast(SidePanelController& right, QQmlEngine& engine, std::shared_ptr<WindowShaping> shaping,
                                 const std::function<bool()>& reduceMotion, PanelErrorPreviewModel* errors)
{
    // The height the panel content wants, as far as the panel's window allows it.
    QPointer<SidePanelController> panel(&right);
    QPointer<RightPanelModel> model(m_model.get());
    auto panelHeight = [panel, model]() -> double {
        const double window = panel ? panel->windowFrame().height() : SidePanelController::kRightSize.height();
        return model ? std::min(model->preferredPanelHeight(), window) : window;
    };
    auto window = std::make_unique<LeftPanelToastWindow>();
    window->setWindowShaping(std::move(shaping));
    m_toast = std::make_unique<RightPanelToastController>(m_model.get(), errors, panelHeight, reduceMotion,
                                                          std::move(window), m_scheduler);
    // Most runs never show a card: its views are made when the first one shows.
    m_toast->window()->makeContentWhenFirstShown(engine, {RightPanelToastController::viewUrl(), {{QStringLiteral("toast"), m_toast.get()}}});
    m_toast->attach(&right);
}

void RightPanelWiring::followUpdates(UpdateCenter& updates)
{
    QPointer<UpdateCenter> center(&updates);
    QPointer<RightPanelModel> model(m_model.get());
    m_model->installUpdate = [center] {
        if (center) {
            center->installOffered();
        }
    };
    m_model->dismissUpdate = [center] {
        if (center) {
            center->notNow();
        }
    };
    auto push = [center, model] {
        if (center && model) {
            model->setUpdateCard(center->cardState());
        }
    };
    auto pending = std::make_shared<Subscription>();
    Scheduler* scheduler = &m_scheduler;
    m_subscriptions.emplace_back(QObject::connect(&updates, &UpdateCenter::changed, [pending, scheduler, push] {
        *pending = scheduler->schedule(std::chrono::milliseconds(0), push);
    }));
    push();
}

void RightPanelWiring::performSetup(const RightPanelSetup& setup)
{
    if (setup.kind == RightPanelSetup::Kind::claude) {
        m_settings.setSelectedPage(SettingsPage::aiUsage);
        m_settings.returnToAIUsageList();
        if (m_windows) {
            m_windows->open(AppWindow::settings, false);
        }
        return;
    }
    if (setup.refused) {
        if (m_settings.openCalendarPrivacySettings) {
            m_settings.openCalendarPrivacySettings();
        }
    } else if (m_settings.requestCalendarAccess) {
        m_settings.requestCalendarAccess();
    }
}

void RightPanelWiring::applyAnimationSpeed(double animationSpeed)
{
    if (m_model) {
        m_model->layoutAnimationResponse = AppearanceMotion::layoutAnimationResponse(animationSpeed);
    }
}

void RightPanelWiring::makeUsageControllers(PreferenceStore& store, std::function<void(const QUrl&)> openURL,
                                            QObject* parent, const AIUsageEndpoints& endpoints)
{
    // The ring windows come back from the preferences before anything can save them.
    for (const auto& [service, window] : ringWindowsFromStored(store.object(QString::fromLatin1(kRingWindowsKey)))) {
        m_settings.setRingWindow(window, service);
    }
    PreferenceStore* storePointer = &store;
    m_settings.saveRingWindows = [storePointer](const std::map<AIService, AIRingWindow>& windows) {
        storePointer->setObject(QString::fromLatin1(kRingWindowsKey), storedRingWindows(windows));
    };

    m_claude = new ClaudeUsageController(FolderBookmarkStore(store, FolderBookmarkStore::kClaudeKey), m_clock, parent);
    m_codex = new CodexUsageController(FolderBookmarkStore(store, FolderBookmarkStore::kCodexKey),
                                       std::make_shared<NetworkCodexUsageFetcher>(endpoints.codexHost), m_clock, parent);
    m_cursor = new CursorUsageController(FolderBookmarkStore(store, FolderBookmarkStore::kCursorKey),
                                         std::make_shared<NetworkCursorUsageFetcher>(endpoints.cursorHost), m_clock, parent);
    auto cli = makeCLIUsageControllers(store, m_clock, m_scheduler, std::move(openURL), parent,
                                       endpoints.commandLine);
    for (const auto& [service, controller] : cli.controllers) {
        m_cli[service] = controller;
    }

    auto rings = [this] { pushRings(); };
    auto both = [this] {
        pushRings();
        pushSetups();
    };
    m_subscriptions.emplace_back(QObject::connect(m_claude.data(), &ClaudeUsageController::readingChanged, both));
    m_subscriptions.emplace_back(QObject::connect(m_codex.data(), &CodexUsageController::readingChanged, both));
    m_subscriptions.emplace_back(QObject::connect(m_cursor.data(), &CursorUsageController::readingChanged, both));
    for (const auto& [service, controller] : m_cli) {
        m_subscriptions.emplace_back(QObject::connect(controller.data(), &CLIUsageController::readingChanged, both));
    }
    m_subscriptions.emplace_back(QObject::connect(&m_settings, &SettingsModel::ringWindowsChanged, rings));
    m_subscriptions.push_back(followDistinctChanges(
        &m_settings, &SettingsModel::aiUsage, &SettingsModel::aiUsageChanged,
        [](const AIUsageSettings& value) { return value.ringOrder; },
        [this](const std::vector<AIService>&) { pushRings(); }));
    // Each command-line controller reads once at once; the Claude controller read when made.
    for (const auto& [service, controller] : m_cli) {
        if (controller) {
            controller->refresh();
        }
    }
    both();
}

AIUsageControllers RightPanelWiring::usageControllers() const
{
    AIUsageControllers controllers {m_claude.data(), m_codex.data(), m_cursor.data(), {}};
    for (const auto& [service, controller] : m_cli) {
        controllers.cli[service] = controller.data();
    }
    return controllers;
}

AIUsageReadings RightPanelWiring::readings() const
{
    AIUsageReadings readings;
    if (m_claude) {
        readings.claude = m_claude->reading();
    }
    if (m_codex) {
        readings.codex = m_codex->reading();
    }
    if (m_cursor) {
        readings.cursor = m_cursor->reading();
    }
    for (const auto& [service, controller] : m_cli) {
        readings.cli[service] = controller ? controller->reading() : CLIUsageReading::of(CLIUsageReading::Kind::notConnected);
    }
    return readings;
}

void RightPanelWiring::pushRings()
{
    if (m_model) {
        m_model->setLiveUsage(usageRings(readings(), m_settings.ringWindows(), m_settings.aiUsage().ringOrder, m_clock.now()));
    }
}

void RightPanelWiring::pushSetups()
{
    if (!m_model) {
        return;
    }
    // Without the calendar's answer yet, only the AI usage card can be decided.
    auto cards = setupCards(readings(), m_calendarAuthorization.value_or(CalendarAuthorization::allowed));
    m_model->setSetups(cards);
}

void RightPanelWiring::setCalendarAuthorization(std::optional<CalendarAuthorization> authorization)
{
    m_calendarAuthorization = authorization;
    pushSetups();
}

void RightPanelWiring::startRefreshing()
{
    auto refreshing = [](auto pointer) {
        return [pointer] {
            if (pointer) {
                pointer->refresh();
            }
        };
    };
    std::vector<QPointer<CLIUsageController>> cli;
    for (const auto& [service, controller] : m_cli) {
        cli.push_back(controller);
    }
    m_refresher.startRefreshing(m_scheduler, {
        {AIUsageRefresher::kClaude, refreshing(m_claude)},
        {AIUsageRefresher::kCodex, refreshing(m_codex)},
        {AIUsageRefresher::kCursor, refreshing(m_cursor)},
        {AIUsageRefresher::kCommandLine, [cli] {
             for (const auto& controller : cli) {
                 if (controller) {
                     controller->refresh();
                 }
             }
         }},
    });
    QObject::disconnect(m_activation);
    m_activation = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                                    [this](Qt::ApplicationState state) {
                                        if (state == Qt::ApplicationActive) {
                                            m_refresher.refreshAll();
                                        }
                                    });
}

} // namespace brenlux

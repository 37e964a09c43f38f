#pragma once

#include "ai_usage/CLIUsageSetup.h"
#include "app/AIUsageFeed.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "io/calendar/CalendarAuthorization.h"
#include "settings/AIUsagePresenter.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace brenlux {

class ClaudeUsageController;
class CodexUsageController;
class CursorUsageController;
class CLIUsageController;
class PanelCoordinator;
class PanelErrorPreviewModel;
class RightPanelToastController;
class UpdateCenter;
class WindowShaping;
class PreferenceStore;
class RightPanelModel;
class SettingsModel;
class SidePanelController;
class WindowCoordinator;

// Where the AI usage readers reach outside the app. The app uses the defaults, the vendors'
// services; tests point them at a local server (an "http://127.0.0.1:<port>" origin).
struct AIUsageEndpoints {
    QUrl codexHost = NetworkCodexUsageFetcher::defaultHost();
    QUrl cursorHost = NetworkCursorUsageFetcher::defaultHost();
    // Grok, Kimi and Gemini with the Google sign-in, the login shell and the tools' folders.
    CLIUsageEndpoints commandLine;
};

// The right panel model at start-up: bound to the widget settings, told the right panel's
// phases, given its window, panel and settings actions, and fed the AI usage rings and set-up
// cards from the six usage controllers it makes and refreshes on their timers.
class RightPanelWiring {
public:
    RightPanelWiring(SettingsModel& settings, Clock& clock = SystemClock::shared(),
                     Scheduler& scheduler = QtScheduler::shared());
    ~RightPanelWiring();

    RightPanelModel* model() const { return m_model.get(); }

    // The model with the shown widgets; add, remove and move go to the widget settings.
    void makeModel();
    // The right panel's phases, its keyboard and its drawn outline.
    void attachPanel(SidePanelController& panel, std::function<bool()> reduceMotion);
    void wireCoordinator(PanelCoordinator& coordinator);
    // The panel's content: the right panel's views over the model.
    void showViews(SidePanelController& right, QQmlEngine& engine);
    void wireWindows(WindowCoordinator& windows);
    void applyAnimationSpeed(double animationSpeed);
    // The toast beside the right panel: undo of a removed widget, the update offer, the
    // right panel's error from the panels' error model.
    void wireToast(SidePanelController& right, QQmlEngine& engine, std::shared_ptr<WindowShaping> shaping,
                   const std::function<bool()>& reduceMotion, PanelErrorPreviewModel* errors);
    RightPanelToastController* toast() const { return m_toast.get(); }
    // The update centre's card in the panel, one turn after each change; its buttons answer it.
    void followUpdates(UpdateCenter& updates);

    // The Claude, Codex and Cursor controllers and the command-line ones, the stored ring
    // windows, and the ring and set-up subscriptions; the readers ask the services `endpoints` names.
    void makeUsageControllers(PreferenceStore& store, std::function<void(const QUrl&)> openURL, QObject* parent,
                              const AIUsageEndpoints& endpoints = {});
    // The calendar authorization, as the calendar services report it; none until they do.
    void setCalendarAuthorization(std::optional<CalendarAuthorization> authorization);
    // Timers per tool, and every tool at once when the app becomes active again.
    void startRefreshing();
    const AIUsageRefresher& refresher() const { return m_refresher; }
    // The controllers made by makeUsageControllers (none before).
    AIUsageControllers usageControllers() const;

private:
    AIUsageReadings readings() const;
    void pushRings();
    void pushSetups();
    void performSetup(const struct RightPanelSetup& setup);

    SettingsModel& m_settings;
    Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<RightPanelModel> m_model;
    std::unique_ptr<RightPanelToastController> m_toast;
    QPointer<WindowCoordinator> m_windows;
    QPointer<ClaudeUsageController> m_claude;
    QPointer<CodexUsageController> m_codex;
    QPointer<CursorUsageController> m_cursor;
    std::map<AIService, QPointer<CLIUsageController>> m_cli;
    std::optional<CalendarAuthorization> m_calendarAuthorization;
    std::vector<Subscription> m_subscriptions;
    QMetaObject::Connection m_activation;
    AIUsageRefresher m_refresher;
};

} // namespace brenlux

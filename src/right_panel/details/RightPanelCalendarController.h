#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "panels/CompanionPlacement.h"
#include "right_panel/details/RightPanelDetailsTypes.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace brenlux {

class KeyWindowSystem;
class LeftPanelToastWindow;
class PanelKeyboardHandoff;
class RightPanelModel;
class SidePanelController;

// The window beside the right panel that carries the calendar card (the agenda, an event's
// details, the new-event sheet): 211 points wide, its card's top 4 points above the calendar
// widget, 8 points left of the panel. It comes on screen and takes the keyboard when the
// model opens a calendar screen, gives the keyboard back and goes (after the closing
// animation) when the screen closes, and closes the screen when another window becomes
// active. Return, Space and keypad Enter act on the focused row or back control, Escape goes
// back. The view reads the card as plain values and calls the invokables. Main thread only.
class RightPanelCalendarController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(int session READ session NOTIFY changed)
    Q_PROPERTY(QVariantMap agenda READ agenda NOTIFY changed)
    Q_PROPERTY(QVariantMap details READ details NOTIFY changed)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY changed)
    Q_PROPERTY(bool canCreateEvents READ canCreateEvents NOTIFY changed)
    Q_PROPERTY(bool canOpenCalendarApp READ canOpenCalendarApp NOTIFY changed)
    Q_PROPERTY(QString newEventError READ newEventError NOTIFY changed)
    Q_PROPERTY(QVariantList calendarChoices READ calendarChoices NOTIFY changed)
    Q_PROPERTY(QString returnFocus READ returnFocus NOTIFY changed)
    Q_PROPERTY(bool focusesBackOnAppear READ focusesBackOnAppear NOTIFY changed)
    // How long a screen takes to fade in or out; 0 while hidden or with reduce motion.
    Q_PROPERTY(int screenFadeMilliseconds READ screenFadeMilliseconds NOTIFY changed)

public:
    static constexpr double kWidth = 211;
    static constexpr double kGap = 8;
    static constexpr double kLift = 4;
    static constexpr double kCornerRadius = 16;

    RightPanelCalendarController(RightPanelModel* model, std::unique_ptr<LeftPanelToastWindow> window,
                                 KeyWindowSystem* keys, Scheduler& scheduler = QtScheduler::shared(),
                                 QObject* parent = nullptr);
    ~RightPanelCalendarController() override;

    static QUrl viewUrl() { return QUrl(QStringLiteral("qrc:/right_panel/details/RightPanelCalendarView.qml")); }

    void attach(SidePanelController* panel);

    // Where the card and its window go (y-up points): the card's top 4 points above the
    // widget, clamped into `bounds`; the window as tall as the tallest card the agenda leads
    // to; `limit` when the card had to be cut to fit.
    using Assembly = RightPanelCalendarAssembly;
    static std::optional<Assembly> assemble(const CompanionPlacement::Anchor& anchor, double calendarTop,
                                            double cardHeight, double stableHeight);
    // The card on screen (y-up), while the window shows one; cut to the model's layout.
    std::optional<QRectF> cardFrame() const;
    bool cardContains(const QPointF& point) const;
    // A key typed in the card's window; true when the card used it.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    // The view's actions; each carries the session its card was built in.
    Q_INVOKABLE void openEvent(const QString& id, int session);
    Q_INVOKABLE void back(int session);
    Q_INVOKABLE void join();
    Q_INVOKABLE void openInCalendar();
    Q_INVOKABLE void openNewEvent(int session);
    Q_INVOKABLE void cancelNewEvent(int session);
    // The sheet's draft as plain values: title, allDay, day, start and end (minutes of the
    // day) and calendarID; canSave and save take the same map.
    Q_INVOKABLE QVariantMap newEventDraft() const;
    Q_INVOKABLE bool canSave(const QVariantMap& draft) const;
    Q_INVOKABLE void save(const QVariantMap& draft, int session);
    // The focused row ("event", its id) or back control ("back"); "" for none.
    Q_INVOKABLE void setFocus(const QString& kind, const QString& eventID);
    // The view drew the card this tall.
    Q_INVOKABLE void cardDrawn(double height);

    QString kind() const;
    int session() const;
    QVariantMap agenda() const;
    QVariantMap details() const;
    double cardHeight() const;
    bool canCreateEvents() const;
    bool canOpenCalendarApp() const;
    QString newEventError() const;
    QVariantList calendarChoices() const;
    QString returnFocus() const;
    bool focusesBackOnAppear() const;
    int screenFadeMilliseconds() const;

    LeftPanelToastWindow* window() const { return m_window.get(); }
    CompanionPlacement* placement() const { return m_placement; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modelChanged();
    // Tells the view when what it reads changed (a model change often changes nothing here).
    void publishIfChanged();
    void flow(bool open, int generation);
    void hide();
    // The layout of a placement reaches the model on the next turn, at most once per turn,
    // unless a newer placement, a closing or the hide came first.
    void queueLayout(const Assembly::Layout& layout);
    void dropQueuedLayout();
    std::optional<QRectF> frameRule(const CompanionPlacement::Anchor& anchor);
    std::chrono::milliseconds closingDelay() const;

    QPointer<RightPanelModel> m_model;
    std::unique_ptr<LeftPanelToastWindow> m_window;
    std::unique_ptr<PanelKeyboardHandoff> m_keys;
    Scheduler& m_scheduler;
    CompanionPlacement* m_placement = nullptr;
    QPointer<SidePanelController> m_panel;
    bool m_wasOpen = false;
    int m_flowGeneration = 0;
    int m_orderOutToken = 0;
    std::optional<Assembly> m_assembly;
    std::optional<Assembly::Layout> m_pendingLayout;
    bool m_layoutPublicationQueued = false;
    int m_layoutGeneration = 0;
    Subscription m_layoutTask;
    QVariantList m_published;
    Subscription m_flowTask;
    Subscription m_repositionTask;
    Subscription m_orderOutTask;
    Subscription m_resignTask;
};

} // namespace brenlux

#pragma once

#include "left_panel/LeftPanelDisplay.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/views/LeftPanelResultMenu.h"
#include "left_panel/views/LeftPanelResultRows.h"

#include <QEasingCurve>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace brenlux {


// What the left panel's QML reads of the model's display, as plain QML values, and the calls
// its rows and controls make, each carrying the screen session the rows were drawn for. It
// follows the model's changed() and keeps nothing of its own beyond that session.
class LeftPanelViewData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY displayChanged)
    Q_PROPERTY(qint64 viewID READ viewID NOTIFY displayChanged)
    Q_PROPERTY(qint64 sessionNumber READ sessionNumber NOTIFY displayChanged)
    Q_PROPERTY(double panelHeight READ panelHeight NOTIFY displayChanged)
    Q_PROPERTY(bool chipsHidden READ chipsHidden NOTIFY displayChanged)
    Q_PROPERTY(bool hasHoverPlates READ hasHoverPlates NOTIFY displayChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY displayChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY displayChanged)
    // Told apart from the rest of the display: the list of every running app is long.
    Q_PROPERTY(QVariantList apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(QVariantMap expandedApp READ expandedApp NOTIFY displayChanged)
    Q_PROPERTY(QVariantList others READ others NOTIFY displayChanged)
    Q_PROPERTY(QVariantList children READ children NOTIFY displayChanged)
    Q_PROPERTY(QString expandedMessage READ expandedMessage NOTIFY displayChanged)
    // The expanded app is a browser whose tabs wait for the Brenlux extension.
    Q_PROPERTY(bool expandedNeedsExtension READ expandedNeedsExtension NOTIFY displayChanged)
    Q_PROPERTY(int childGap READ childGap NOTIFY displayChanged)
    // The rows of the search results or the pinned items (a LeftPanelResultRows).
    Q_PROPERTY(QObject* results READ resultsObject NOTIFY resultsReplaced)
    // The recents as one list of rows: each day's heading (id "day.<day>", isDay, day, title),
    // then that day's result rows.
    Q_PROPERTY(QVariantList recents READ recents NOTIFY displayChanged)
    Q_PROPERTY(QString nextRecentDayTitle READ nextRecentDayTitle NOTIFY displayChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY displayChanged)
    Q_PROPERTY(bool canClearRecents READ canClearRecents NOTIFY displayChanged)
    Q_PROPERTY(bool showsOpenWorkspace READ showsOpenWorkspace NOTIFY displayChanged)
    Q_PROPERTY(bool hasOpenWorkspace READ hasOpenWorkspace NOTIFY displayChanged)
    Q_PROPERTY(bool animates READ animates NOTIFY displayChanged)
    Q_PROPERTY(int springDuration READ springDuration NOTIFY displayChanged)
    Q_PROPERTY(QEasingCurve springEasing READ springEasing CONSTANT)
    Q_PROPERTY(QVariantMap fades READ fades NOTIFY displayChanged)
    Q_PROPERTY(QString expandedID READ expandedID NOTIFY displayChanged)
    Q_PROPERTY(bool canCreateWorkspace READ canCreateWorkspace NOTIFY displayChanged)
    Q_PROPERTY(QString menuTargetID READ menuTargetID NOTIFY displayChanged)
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY displayChanged)
    Q_PROPERTY(qint64 keyboardEpoch READ keyboardEpoch NOTIFY displayChanged)
    // "keyboardOnlyFocusable" or "buttonFallback": how child rows without an action take focus.
    Q_PROPERTY(QString childRowFocusMode READ childRowFocusMode NOTIFY displayChanged)

public:
    explicit LeftPanelViewData(QObject* parent = nullptr);

    LeftPanelModel* model() const { return m_model; }
    void setModel(LeftPanelModel* model);

    QString screen() const { return m_screen; }
    qint64 viewID() const { return m_viewID; }
    qint64 sessionNumber() const { return m_session ? m_session->number : 0; }
    double panelHeight() const { return m_display.panelHeight(); }
    bool chipsHidden() const { return chipRowHidden(m_display); }
    bool hasHoverPlates() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    const QVariantList& apps() const { return m_apps; }
    const QVariantMap& expandedApp() const { return m_expandedApp; }
    const QVariantList& others() const { return m_others; }
    const QVariantList& children() const { return m_children; }
    QString expandedMessage() const;
    bool expandedNeedsExtension() const;
    int childGap() const;
    LeftPanelResultRows& results() const { return *m_results; }
    // The result rows as they are now, for a list that leaves: handed to the caller to keep (so
    // its view keeps its rows and their delegates), while the view data goes on with a copy.
    Q_INVOKABLE QObject* frozenResults();
    const QVariantList& recents() const { return m_recents; }
    // The title of the next day the recents can reveal, empty when none is left.
    QString nextRecentDayTitle() const;
    bool isSearching() const { return m_model && m_model->isSearching(); }
    // The day menus of the recents clear through the model's history source.
    bool canClearRecents() const { return m_model && m_model->history() != nullptr; }
    // The footer's "Open Workspace": shown in a workspace's details and app level, and usable
    // while the model has a current workspace.
    bool showsOpenWorkspace() const;
    bool hasOpenWorkspace() const;
    bool animates() const;
    int springDuration() const;
    static QEasingCurve springEasing();
    // The apps screen's fades (AllAppsScreenFades) in milliseconds, by name.
    QVariantMap fades() const;
    QString expandedID() const { return m_expandedApp.value(QStringLiteral("id")).toString(); }
    bool isPresented() const { return m_model && m_model->isPresented(); }
    qint64 keyboardEpoch() const { return m_model ? m_model->keyboardEpoch() : 0; }
    QString childRowFocusMode() const;
    // The showing and keyboard epoch rows drawn now belong to; none without a model.
    std::optional<LeftPanelKeyboardBinding> keyboardBinding() const;
    bool canCreateWorkspace() const;

    // The chip row goes away where a search found nothing and in a filtered-empty workspace.
    static bool chipRowHidden(const LeftPanelDisplay& display);
    // An app row as QML reads it.
    static QVariantMap appRow(const AppListItem& app, bool isExpanded);
    static QVariantMap resultRow(const LeftPanelSearchItem& item);
    static QString pinMarkerName(LeftPanelPinMarker marker);
    // A window or tab row under an expanded app; `number` counts from 1.
    static QVariantMap childRow(const AppListItem& app, const AppListChild& child, int number);

    // Calls from the views.
    Q_INVOKABLE void selectSection(int section);
    Q_INVOKABLE void editQuery(const QString& text);
    Q_INVOKABLE void activateApp(const QString& id);
    Q_INVOKABLE void activateResult(const QString& id);
    Q_INVOKABLE void collapseApp();
    Q_INVOKABLE void showNextRecentDay();
    Q_INVOKABLE void openLibraryRecents();
    // The "Clear <day>" entry of a recents day heading's menu: an undoable clear of that day
    // (`day` is a LeftPanelRecentEntry::Day).
    Q_INVOKABLE void clearRecentDay(int day);
    // Shows the day heading's menu below its button.
    Q_INVOKABLE void openDayMenu(QQuickItem* anchor, int day);
    // Opens the workspace whose details or app level is shown, when its source allows it.
    Q_INVOKABLE void openCurrentWorkspace();
    // True when the model took the focus change (a stale list's is refused).
    Q_INVOKABLE bool focusResult(const QString& id);
    Q_INVOKABLE void activateChild(const QString& id);
    Q_INVOKABLE void focusRow(const QString& id);
    // A window or tab row took or lost the keyboard focus.
    Q_INVOKABLE void focusChild(const QString& id, bool focused);
    // Return on the focused row of a list (app rows, or result, pinned and recents rows): whether
    // the model took the key.
    bool returnOnTarget(const std::optional<LeftPanelKeyboardTarget>& target);
    // Escape anywhere in the panel: the model takes back one layer (pill, query, selection,
    // expansion) per press, else closes the panel.
    Q_INVOKABLE void escape();
    // The "New Workspace" pill: the footer's Add shows or hides it, a click outside hides it.
    Q_INVOKABLE void toggleNewWorkspacePill();
    Q_INVOKABLE void dismissNewWorkspacePill();
    Q_INVOKABLE void startWorkspaceCreation();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openLibrary();

    // Pins of every pinnable row (results, pinned, recents, apps, windows and tabs): the row's
    // item, its pin control and its accessibility pin action.
    std::optional<LeftPanelSearchItem> rowItem(const QString& id) const;
    QString menuTargetID() const;
    Q_INVOKABLE void pressPinControl(const QString& id);
    Q_INVOKABLE void performPinAction(const QString& id);
    // The click guard of the panel's rows: a click within 0.3 s after a drag to pin ended (uptime
    // in ns) runs nothing, whichever row it lands on.
    void noteRowDragEnd(std::uint64_t uptime);
    bool allowsRowClick(std::uint64_t uptime) const;
    // Shows the row's context menu beside the panel and carries out the choice.
    Q_INVOKABLE void openResultMenu(QQuickItem* row, const QString& id);
    // How the menu is shown (tests choose an entry instead).
    LeftPanelResultMenu::MenuRunner menuRunner = LeftPanelResultMenu::execRunner();

Q_SIGNALS:
    void modelChanged();
    // The shown screen is about to be replaced (sent before the data changes).
    void screenLeaving();
    void displayChanged();
    // The app rows changed (sent before displayChanged).
    void appsChanged();
    // The result rows are another object (after frozenResults(); sent before displayChanged).
    void resultsReplaced();
    // The shown lists go back to their top: the panel opens again after it was away, or the
    // query changed (sent after displayChanged).
    void listsToTop();

private:
    QObject* modelObject() const;
    void setModelObject(QObject* model);
    // Rebuilds the rows from the model; a refresh asked for while one runs (a row's icon that
    // arrives at once, say) runs after it instead of inside it.
    void refresh();
    void rebuildRows();
    // What activating a result row does for the binding of the last refresh; empty: nothing.
    std::function<void()> resultAction(const LeftPanelSearchItem& item) const;
    // Adds the pin state of a pinnable row to its QML values and keeps its item.
    struct PinnableRow {
        LeftPanelSearchItem item;
        // Result rows carry the result binding to their menu; app rows their menu origin.
        bool isResult = false;
        std::optional<LeftPanelAppMenuOrigin> menuOrigin;
    };
    void addPinnable(QVariantMap& row, PinnableRow pinnable);
    // A result row's QML values, with its pin state; `opens` when already known from the row's
    // entry in the display at hand.
    QVariantMap makeResultRow(const LeftPanelSearchItem& item, std::optional<bool> opens = std::nullopt) const;
    // The pinnable row with the id among the rows shown: the result rows, or the others.
    std::optional<PinnableRow> pinnableRow(const QString& id) const;
    QObject* resultsObject() const { return m_results; }

    QPointer<LeftPanelModel> m_model;
    QMetaObject::Connection m_connection;
    LeftPanelDisplay m_display;
    std::optional<std::uint64_t> m_lastRowDragEnd;
    std::optional<LeftPanelScreenSession> m_session;
    qint64 m_viewID = 0;
    QString m_screen;
    QVariantList m_apps;
    QVariantMap m_expandedApp;
    QVariantList m_others;
    QVariantList m_children;
    LeftPanelResultRows* m_results;
    bool m_resultsReplaced = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    QVariantList m_recents;
    QHash<QString, PinnableRow> m_rowItems;
    LeftPanelSearchResultBinding m_resultBinding;
    // What the last rebuild saw of the model: whether the panel was away, and the query.
    bool m_wasAway = true;
    QString m_shownQuery;
};

} // namespace brenlux

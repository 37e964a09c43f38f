#pragma once

#include "system/AppListItem.h"
#include "system/RunningAppInstance.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace brenlux {

// The left panel's sections, in the order people see them.
enum class LeftPanelSection { all, recents, pinned, workspaces };

// The app rows of the All section, or none at all.
struct LeftPanelContent {
    enum class Kind { apps, empty };
    Kind kind = Kind::empty;
    QList<AppListItem> apps;

    static LeftPanelContent empty() { return {}; }
    static LeftPanelContent withApps(QList<AppListItem> rows) { return {Kind::apps, std::move(rows)}; }
    bool isEmpty() const { return kind == Kind::empty; }
    bool operator==(const LeftPanelContent&) const = default;
};

// The steps of the new-workspace wizard, in order.
enum class LeftPanelCreationStep { start, currentSetup, chooseItems, review };

// What the panel shows, without its contents.
struct LeftPanelScreen {
    enum class Kind {
        all, allEmpty, results, noResults, pinned, pinnedEmpty, recents, recentsEmpty, appExpanded, workspaces,
        workspacesEmpty, workspaceDetails, workspaceApp, workspaceCreation
    };
    Kind kind = Kind::all;
    QString first;  // the app id (appExpanded) or the workspace id
    QString second; // the app id (workspaceApp)
    LeftPanelCreationStep step = LeftPanelCreationStep::start;

    static LeftPanelScreen of(Kind kind) { return {kind, {}, {}, LeftPanelCreationStep::start}; }
    static LeftPanelScreen appExpanded(const QString& appID) { return {Kind::appExpanded, appID, {}, {}}; }
    static LeftPanelScreen workspaceDetails(const QString& id) { return {Kind::workspaceDetails, id, {}, {}}; }
    static LeftPanelScreen workspaceApp(const QString& id, const QString& app) { return {Kind::workspaceApp, id, app, {}}; }
    static LeftPanelScreen workspaceCreation(LeftPanelCreationStep step) { return {Kind::workspaceCreation, {}, {}, step}; }

    bool operator==(const LeftPanelScreen&) const = default;
};

inline size_t qHash(const LeftPanelScreen& screen, size_t seed = 0)
{
    return qHashMulti(seed, int(screen.kind), screen.first, screen.second, int(screen.step));
}

// One numbered showing of a screen.
struct LeftPanelScreenSession {
    LeftPanelScreen screen;
    qint64 number = 0;
    bool operator==(const LeftPanelScreenSession&) const = default;
};

inline size_t qHash(const LeftPanelScreenSession& session, size_t seed = 0)
{
    return qHashMulti(seed, session.screen, session.number);
}

struct LeftPanelKeyboardRow {
    enum class Kind { app, child, result };
    Kind kind = Kind::app;
    QString id;
    bool operator==(const LeftPanelKeyboardRow&) const = default;
};

inline size_t qHash(const LeftPanelKeyboardRow& row, size_t seed = 0)
{
    return qHashMulti(seed, int(row.kind), row.id);
}

// Ties a keyboard action to one showing and one keyboard epoch.
struct LeftPanelKeyboardBinding {
    LeftPanelScreenSession session;
    qint64 epoch = 0;
    bool operator==(const LeftPanelKeyboardBinding&) const = default;
};

struct LeftPanelKeyboardTarget {
    LeftPanelKeyboardRow row;
    LeftPanelKeyboardBinding binding;
    bool operator==(const LeftPanelKeyboardTarget&) const = default;
};

// Ties a result row's action to one showing and one panel generation.
struct LeftPanelSearchResultBinding {
    LeftPanelScreenSession session;
    qint64 generation = 0;
    bool operator==(const LeftPanelSearchResultBinding&) const = default;
};

inline size_t qHash(const LeftPanelSearchResultBinding& binding, size_t seed = 0)
{
    return qHashMulti(seed, binding.session, binding.generation);
}

// The keyboard selection: a row of one showing.
struct LeftPanelNavSelection {
    LeftPanelScreenSession session;
    QString id;
    bool operator==(const LeftPanelNavSelection&) const = default;
};

// One recents row.
struct LeftPanelRecentEntry {
    enum class Day { today, yesterday, earlier };

    QString id;
    QString title;
    QString source;
    QString timeAgo;
    std::optional<AppListIcon> icon;
    Day day = Day::today;
    std::optional<QString> pinID;
    LeftPanelResultKind kind = LeftPanelResultKind::app;
    std::optional<QString> appName;
    std::optional<QString> pinSubtitle;
    std::optional<RunningAppRowOrigin> appOrigin;
    std::optional<QString> url;
    std::optional<QString> browserBundle;

    bool operator==(const LeftPanelRecentEntry&) const = default;

    static QString dayTitle(Day day);
    // The entry as the row that is opened, pinned and offered to the result menu.
    LeftPanelSearchItem searchItem() const;
};

inline constexpr LeftPanelRecentEntry::Day kLeftPanelRecentDays[] = {
    LeftPanelRecentEntry::Day::today, LeftPanelRecentEntry::Day::yesterday, LeftPanelRecentEntry::Day::earlier};

struct LeftPanelRecentGroup {
    LeftPanelRecentEntry::Day day = LeftPanelRecentEntry::Day::today;
    QList<LeftPanelRecentEntry> entries;
    bool operator==(const LeftPanelRecentGroup&) const = default;
};

// The undo offer of a removal from the recents or a clearing of them.
struct LeftPanelRecentsNotice {
    QUuid pendingID;
    QDateTime deadline;
    QString message;
    QString fullMessage;
    QString undoLabel;
    bool operator==(const LeftPanelRecentsNotice&) const = default;
};

enum class LeftPanelPinMarker { none, pinned, pendingUnpin };

// How a window or tab row without an open action takes the keyboard focus: from the keyboard
// only, not being a button; or as a button that does nothing and is not announced as one.
enum class AppChildRowFocusMode { keyboardOnlyFocusable, buttonFallback };

// The bundle identifier of an app pin id: the rest after "app:", when there is one.
std::optional<QString> appPinBundleID(const std::optional<QString>& pinID);

// An unpinning that can still be undone.
struct LeftPanelPendingUnpin {
    QUuid pendingID;
    QString pinID;
    QDateTime deadline;
    QString shortName;
    QString fullTitle;
    bool operator==(const LeftPanelPendingUnpin&) const = default;
};

// The state of a row's pin when a drag-to-pin gesture began; a drag whose row no longer has this
// state when it ends does nothing.
struct LeftPanelDragSession {
    QString itemID;
    LeftPanelPinMarker marker = LeftPanelPinMarker::none;
    std::optional<QUuid> pendingID;
    qint64 pinStateVersion = 0;
    qint64 panelGeneration = 0;
    bool operator==(const LeftPanelDragSession&) const = default;
};

namespace LeftPanelPinDrag {

enum class Direction { left, right };

// The fill (0 to 1) of the drag-to-pin indicator.
double progress(Direction direction, bool cancelled, double horizontal, double vertical);

} // namespace LeftPanelPinDrag

// The size of the last session that the left toast offers to reopen.
struct LeftPanelSessionOffer {
    qint64 appCount = 0;
    qint64 tabCount = 0;
    bool operator==(const LeftPanelSessionOffer&) const = default;

    QString countsText() const;
};

// A saved workspace as the panel shows it.
struct LeftPanelWorkspace {
    struct App {
        QString id;
        QString name;
        AppListIcon icon;
        bool operator==(const App&) const = default;
    };
    struct Tab {
        QString id;
        QString title;
        QString domain;
        AppListIcon icon;
        std::optional<QString> hostAppID;
        std::optional<QString> source;
        bool operator==(const Tab&) const = default;
    };
    struct Details {
        QList<App> apps;
        QList<Tab> tabs;
        bool operator==(const Details&) const = default;
    };

    QString id;
    QString name;
    QList<App> items;
    std::optional<Details> details;

    bool operator==(const LeftPanelWorkspace&) const = default;

    // Whether the name, an app, or a details app or tab matches the query (an empty one always).
    bool matches(const QString& query) const;
};

enum class LeftPanelWorkspaceGroup { apps, tabs };

// How deep the Workspaces section is opened.
struct LeftPanelWorkspaceLevel {
    enum class Kind { details, app, list };
    Kind kind = Kind::list;
    QString workspaceID;
    QString appID;

    static LeftPanelWorkspaceLevel list() { return {}; }
    static LeftPanelWorkspaceLevel detailsOf(const QString& id) { return {Kind::details, id, {}}; }
    static LeftPanelWorkspaceLevel appOf(const QString& id, const QString& app) { return {Kind::app, id, app}; }
    bool operator==(const LeftPanelWorkspaceLevel&) const = default;
};

struct LeftPanelWorkspaceDetailsDisplay {
    LeftPanelWorkspace workspace;
    LeftPanelWorkspace::Details details;
    QList<LeftPanelWorkspace::App> apps;
    QList<LeftPanelWorkspace::Tab> tabs;
    bool isFiltered = false;
    bool operator==(const LeftPanelWorkspaceDetailsDisplay&) const = default;
};

// The tabs a workspace's details list, and how many were left out.
struct LeftPanelVisibleWorkspaceTabs {
    QList<LeftPanelWorkspace::Tab> tabs;
    qsizetype hiddenCount = 0;
    bool operator==(const LeftPanelVisibleWorkspaceTabs&) const = default;
};

struct LeftPanelWorkspaceAppDisplay {
    LeftPanelWorkspace workspace;
    LeftPanelWorkspace::App app;
    QList<LeftPanelWorkspace::Tab> tabs;
    bool operator==(const LeftPanelWorkspaceAppDisplay&) const = default;
};

// The draft of the new-workspace wizard.
struct LeftPanelWorkspaceDraft {
    QString name;
    QSet<QString> appIDs;
    QSet<QString> tabIDs;
    QList<LeftPanelCreationStep> steps;
    bool operator==(const LeftPanelWorkspaceDraft&) const = default;

    // The name of a new draft, made once.
    static const QString& newName();
};

struct LeftPanelCreationCandidates {
    QList<LeftPanelWorkspace::App> apps;
    QList<LeftPanelWorkspace::Tab> tabs;
    bool operator==(const LeftPanelCreationCandidates&) const = default;

    static const LeftPanelCreationCandidates& empty();
};

struct LeftPanelCreationDisplay {
    LeftPanelWorkspaceDraft draft;
    LeftPanelCreationCandidates candidates;
    bool operator==(const LeftPanelCreationDisplay&) const = default;

    QList<LeftPanelWorkspace::App> selectedApps() const;
    QList<LeftPanelWorkspace::Tab> selectedTabs() const;
    qsizetype selectedTabCount(const QString& appID) const;
};

// One entry of a result row's context menu.
struct LeftPanelResultMenuEntry {
    enum class Action { open, pin, unpin, closeTab, copyURL, revealInFinder, removeFromRecents };
    Action action = Action::open;
    bool isEnabled = false;
    bool operator==(const LeftPanelResultMenuEntry&) const = default;

    static QString title(Action action);
    static QList<LeftPanelResultMenuEntry> basicEntries(bool isTab, LeftPanelPinMarker marker, bool canPin);
};

struct LeftPanelResultMenuOpen {
    QString id;
    LeftPanelSearchResultBinding binding;
    bool operator==(const LeftPanelResultMenuOpen&) const = default;
};

// Where an app menu was opened, so that a menu of an earlier showing or state does nothing.
struct LeftPanelAppMenuOrigin {
    struct Pinned {
        QString rowID;
        QString pinID;
        LeftPanelPinMarker marker = LeftPanelPinMarker::none;
        std::optional<QUuid> pendingID;
        bool operator==(const Pinned&) const = default;
    };
    struct Recents {
        QString visitID;
        std::optional<QString> pinID;
        bool operator==(const Recents&) const = default;
    };
    struct AllList {
        bool operator==(const AllList&) const = default;
    };
    using Surface = std::variant<Pinned, Recents, AllList>;

    RunningAppRowOrigin row;
    LeftPanelKeyboardBinding binding;
    qint64 lifecycle = 0;
    Surface surface = AllList {};
    std::optional<qint64> librarySource;
    bool operator==(const LeftPanelAppMenuOrigin&) const = default;
};

struct LeftPanelAppMenuOpen {
    LeftPanelAppMenuOrigin origin;
    RunningAppMenuInstance instance;
    bool operator==(const LeftPanelAppMenuOpen&) const = default;
};

} // namespace brenlux

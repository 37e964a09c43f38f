#pragma once

#include "library/LibraryActivitySummary.h"
#include "system/AppListItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace brenlux {

enum class LibraryPinnedKind { app, window, tab, file };
enum class LibraryRecentDay { today, yesterday, earlier };
enum class LibraryPage { overview, workspaces, pinned, recents, activity, widgets };
enum class LibraryPinnedFilter { all, apps, windows, tabs, files };
enum class LibraryClearRange { today, last7Days, last30Days, allHistory };

QString libraryPageRawValue(LibraryPage page);
std::optional<LibraryPage> libraryPageFromRawValue(const QString& raw);
QString libraryPageTitle(LibraryPage page);
QString libraryPinnedFilterRawValue(LibraryPinnedFilter filter);
std::optional<LibraryPinnedFilter> libraryPinnedFilterFromRawValue(const QString& raw);
QString libraryPinnedFilterTitle(LibraryPinnedFilter filter);
QString libraryClearRangeTitle(LibraryClearRange range);
// Whether the filter keeps an item of this kind.
bool libraryFilterKeeps(LibraryPinnedFilter filter, LibraryPinnedKind kind);
// A pinned item's kind and a left panel row's kind are the same four, case for case.
LeftPanelResultKind leftPanelResultKind(LibraryPinnedKind kind);
LibraryPinnedKind libraryPinnedKind(LeftPanelResultKind kind);

struct LibraryApp {
    QString id; // "app:" + desktop-file id, or "pin-app." + pin id
    QString name;
    AppListIcon icon;
    bool operator==(const LibraryApp&) const = default;
};

inline const QString kLibraryAppIDPrefix = QStringLiteral("app:");

// The desktop-file id of an "app:" id; none for any other id or an empty remainder.
std::optional<QString> libraryBundleID(const QString& appID);

struct LibraryTab {
    QString id;
    QString title;
    QString subtitle;
    LibraryApp app;
    std::optional<QString> hostAppID;
    bool operator==(const LibraryTab&) const = default;

    // The part of the subtitle after its last " - ", or the whole subtitle.
    QString domain() const;
};

struct LibraryWorkspaceDetails {
    QList<LibraryApp> apps;
    QList<LibraryTab> tabs;
    bool operator==(const LibraryWorkspaceDetails&) const = default;
};

struct LibraryWorkspaceCandidates {
    QList<LibraryApp> apps;
    QList<LibraryTab> tabs;
    bool operator==(const LibraryWorkspaceCandidates&) const = default;
};

struct LibraryWorkspace {
    QString id;
    QString name;
    QList<LibraryApp> items;
    QString lastOpened;
    std::optional<LibraryWorkspaceDetails> details;
    std::optional<QDateTime> lastOpenedAt;
    bool operator==(const LibraryWorkspace&) const = default;
};

// A saved workspace being edited: its details as editing began, and as edited so far.
struct LibraryWorkspaceDraft {
    QString workspaceID;
    LibraryWorkspaceDetails original;
    LibraryWorkspaceDetails details;
    bool operator==(const LibraryWorkspaceDraft&) const = default;

    // Whether saving would change the workspace: the apps or tabs differ from the ones editing
    // began with, item by item in order (a new order alone counts).
    bool hasChanges() const { return details != original; }
};

// One app or tab of a draft, by its id.
struct WorkspaceEditItem {
    enum class Kind { app, tab };
    Kind kind = Kind::app;
    QString id;
    bool operator==(const WorkspaceEditItem&) const = default;

    static WorkspaceEditItem app(QString id) { return {Kind::app, std::move(id)}; }
    static WorkspaceEditItem tab(QString id) { return {Kind::tab, std::move(id)}; }
};

// A draft item whose removal waits for the user's answer; `name` is the app's name or the
// tab's title, for the question.
struct LibraryPendingRemoval {
    QUuid id;
    QString workspaceID;
    WorkspaceEditItem item;
    QString name;
    bool operator==(const LibraryPendingRemoval&) const = default;
};

inline const QString kCreatedWorkspacePrefix = QStringLiteral("created.workspace.");
inline const QString kPinAppPrefix = QStringLiteral("pin-app.");

struct LibraryPinnedItem {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    LibraryApp app;
    LibraryPinnedKind kind = LibraryPinnedKind::app;
    QString pinnedAt;
    std::optional<RunningAppRowOrigin> appOrigin;
    bool operator==(const LibraryPinnedItem&) const = default;
};

struct LibraryRecentItem {
    QString id;
    QString title;
    LibraryApp app;
    QString source;
    QString timeAgo;
    LibraryPinnedKind kind = LibraryPinnedKind::app;
    LibraryRecentDay day = LibraryRecentDay::today;
    std::optional<QString> pinID;
    std::optional<QString> pinSubtitle;
    std::optional<RunningAppRowOrigin> appOrigin;
    std::optional<QDateTime> visitedAt;
    std::optional<QString> url;
    std::optional<QString> browserBundle;
    bool operator==(const LibraryRecentItem&) const = default;
};

struct LibraryWidgetRow {
    QString id;
    QString title;
    QString symbol;
    bool operator==(const LibraryWidgetRow&) const = default;
};

struct LibraryIntegration {
    QString id;
    QString name;
    bool isConnected = false;
    bool operator==(const LibraryIntegration&) const = default;
};

// The library. The activity summary is computed by the activity service and handed in.
struct LibraryOverviewContent {
    QList<LibraryWorkspace> workspaces;
    QList<LibraryPinnedItem> pinned;
    QList<LibraryRecentItem> recents;
    std::optional<LibraryActivitySummary> activity;
    QList<LibraryWidgetRow> widgets;
    QList<LibraryIntegration> integrations;
    bool operator==(const LibraryOverviewContent&) const = default;

    static LibraryOverviewContent empty() { return {}; }
};

struct LibraryPendingUnpin {
    QUuid id;
    QString itemID;
    QDateTime deadline;
    qint64 sequence = 0;
    bool operator==(const LibraryPendingUnpin&) const = default;
};

struct LibraryPendingRecentRemoval {
    QUuid id;
    QString entryID;
    QDateTime deadline;
    qint64 sequence = 0;
    bool operator==(const LibraryPendingRecentRemoval&) const = default;
};

struct LibraryPendingRecentsClear {
    QUuid id;
    QStringList entryIDs;
    QDateTime deadline;
    qint64 sequence = 0;
    bool operator==(const LibraryPendingRecentsClear&) const = default;
};

// The newest undoable action: one of the three pending records.
using LibraryUndoAction = std::variant<LibraryPendingUnpin, LibraryPendingRecentRemoval, LibraryPendingRecentsClear>;
QUuid libraryUndoActionID(const LibraryUndoAction& action);
qint64 libraryUndoActionSequence(const LibraryUndoAction& action);

} // namespace brenlux

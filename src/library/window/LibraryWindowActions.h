#pragma once

#include "library/LibraryTypes.h"
#include "panels/toast/LibraryUndoToast.h"
#include "preferences/SettingsEnums.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brenlux {

class LibraryModel;
struct WidgetSettings;

// How the library animates its changes: the views' Behaviors read `duration` when a change
// lands, so a change made inside withLibraryAnimation glides for 0.25 s (ease in and out) and
// any other change, or one made under reduce motion, is applied at once.
class LibraryAnimation final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)

public:
    static constexpr int kDurationMs = 250;

    static LibraryAnimation& shared();
    int duration() const { return m_duration; }
    // Runs `body` with `duration` at `ms`, then puts the earlier value back.
    void run(int ms, const std::function<void()>& body);

signals:
    void durationChanged();

private:
    int m_duration = 0;
};

// Runs `body` so that the view changes it causes are animated the library's way: eased over
// 0.25 s, or at once under reduce motion.
void withLibraryAnimation(bool reduceMotion, const std::function<void()>& body);

// One row of the window's sidebar.
struct LibrarySidebarRow {
    LibraryPage page = LibraryPage::overview;
    QString title;
    QString symbolName;
    bool operator==(const LibrarySidebarRow&) const = default;
};
// The six pages in their order.
std::vector<LibrarySidebarRow> librarySidebarRows();
QString libraryPageSymbol(LibraryPage page);
QString libraryWidgetSymbol(SettingsWidget widget);

// What the Overview page shows: the model's content with the workspaces active first, the pins
// and recents without pending removals and the widget rows of the visible widgets.
LibraryOverviewContent libraryOverviewContent(const LibraryModel& model, const WidgetSettings& widgets);

// The undo toast of the newest pending action, where it stands and the page's room below.
struct LibraryUndoToastPlacement {
    // None: no toast (no pending action, or an unpin or removal whose item has left).
    std::optional<LibraryUndoToast::Content> content;
    // How far left of the bottom middle the card stands, and its distance from the bottom.
    double leftShift = 0;
    double paddingBelow = 20;
    // The page's padding below its content while this action is pending.
    double pageBottomPadding = 20;
    bool operator==(const LibraryUndoToastPlacement&) const = default;
};
LibraryUndoToastPlacement libraryUndoToastPlacement(const LibraryModel& model);
// Undoes the newest pending action the way its toast's Undo button does.
void undoLatestLibraryAction(LibraryModel& model, const LibraryUndoAction& action);

// The Clear Recents dialog's state and actions over the model.
struct RecentsClearHistory {
    std::optional<LibraryClearRange> selection;
    std::function<void()> begin;
    std::function<void(LibraryClearRange)> select;
    std::function<bool(LibraryClearRange)> canClear;
    std::function<void()> cancel;
    std::function<void()> confirm;
};
RecentsClearHistory makeRecentsClearHistory(LibraryModel& model);

// Whether a visible recent lies outside `range`, by the model's own range rule.
bool recentsRemainOutside(const LibraryModel& model, LibraryClearRange range);

// The keyboard focus of the Recents page and its Clear Recents dialog.
struct RecentsFocus {
    enum class Kind { info, more, chip, clearData, clearCancel, clearConfirm };
    Kind kind = Kind::info;
    QString itemID;
    LibraryPinnedFilter filter = LibraryPinnedFilter::all;
    bool operator==(const RecentsFocus&) const = default;

    static RecentsFocus more(QString id) { return {Kind::more, std::move(id), LibraryPinnedFilter::all}; }
    static RecentsFocus chip(LibraryPinnedFilter filter) { return {Kind::chip, {}, filter}; }
};

// Where the keyboard focus goes when the focused entry `id` is removed: the next entry's More
// button, else the previous one's; for the only displayed entry, the chip of `filter` while
// another recent remains in `items`, else none (and the sidebar takes it).
std::optional<RecentsFocus> recentsFocusAfterRemoval(const QString& id, const QStringList& displayedIDs,
                                                      qsizetype itemCount, LibraryPinnedFilter filter);

// The recents of `items` kept by `filter`, today's first, then yesterday's, then the earlier ones.
QList<LibraryRecentItem> recentsDisplayOrder(const QList<LibraryRecentItem>& items, LibraryPinnedFilter filter);

// One history length of the time pill's menu.
struct ActivityHistoryChoice {
    ActivityHistoryRange range = ActivityHistoryRange::sixMonths;
    QString title;
    bool isCurrent = false;
    bool operator==(const ActivityHistoryChoice&) const = default;
};
// The time pill's menu: 3, 6 and 12 months, the current length marked.
std::vector<ActivityHistoryChoice> activityHistoryChoices(ActivityHistoryRange current);

} // namespace brenlux

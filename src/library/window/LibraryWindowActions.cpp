#include "library/window/LibraryWindowActions.h"

#include "library/LibraryModel.h"
#include "preferences/SettingsSections.h"

#include <QCoreApplication>
#include <QPointer>

namespace brenlux {

namespace {

template<typename List, typename Id>
auto findByID(const List& list, const Id& id) -> const typename List::value_type*
{
    for (const auto& item : list) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("LibraryWindow", text);
}

} // namespace

LibraryAnimation& LibraryAnimation::shared()
{
    static LibraryAnimation* animation = new LibraryAnimation();
    return *animation;
}

void LibraryAnimation::run(int ms, const std::function<void()>& body)
{
    const int earlier = m_duration;
    if (ms != m_duration) {
        m_duration = ms;
        emit durationChanged();
    }
    if (body) {
        body();
    }
    if (earlier != m_duration) {
        m_duration = earlier;
        emit durationChanged();
    }
}

void withLibraryAnimation(bool reduceMotion, const std::function<void()>& body)
{
    LibraryAnimation::shared().run(reduceMotion ? 0 : LibraryAnimation::kDurationMs, body);
}

QString libraryPageSymbol(LibraryPage page)
{
    switch (page) {
    case LibraryPage::overview:
        return QStringLiteral("rectangle.grid.2x2");
    case LibraryPage::workspaces:
        return QStringLiteral("rectangle.3.group");
    case LibraryPage::pinned:
        return QStringLiteral("pin");
    case LibraryPage::recents:
        return QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90");
    case LibraryPage::activity:
        return QStringLiteral("chart.bar");
    case LibraryPage::widgets:
        return QStringLiteral("widget.small");
    }
    return {};
}

std::vector<LibrarySidebarRow> librarySidebarRows()
{
    std::vector<LibrarySidebarRow> rows;
    for (const LibraryPage page : {LibraryPage::overview, LibraryPage::workspaces, LibraryPage::pinned,
                                   LibraryPage::recents, LibraryPage::activity, LibraryPage::widgets}) {
        rows.push_back({page, libraryPageTitle(page), libraryPageSymbol(page)});
    }
    return rows;
}

QString libraryWidgetSymbol(SettingsWidget widget)
{
    switch (widget) {
    case SettingsWidget::aiUsage:
        return QStringLiteral("sparkle");
    case SettingsWidget::activity:
        return QStringLiteral("flame");
    case SettingsWidget::calendar:
        return QStringLiteral("calendar");
    case SettingsWidget::music:
        return QStringLiteral("music.note");
    case SettingsWidget::focusTimer:
        return QStringLiteral("timer");
    case SettingsWidget::downloads:
        return QStringLiteral("arrow.down.circle");
    case SettingsWidget::systemStats:
        return QStringLiteral("gauge");
    }
    return {};
}

LibraryOverviewContent libraryOverviewContent(const LibraryModel& model, const WidgetSettings& widgets)
{
    LibraryOverviewContent content = model.content();
    content.workspaces = model.workspacesActiveFirst();
    content.pinned = model.visiblePinned();
    content.recents = model.visibleRecents();
    content.widgets.clear();
    for (const SettingsWidget widget : widgets.visibleWidgets()) {
        content.widgets.append({toText(widget), title(widget), libraryWidgetSymbol(widget)});
    }
    return content;
}

LibraryUndoToastPlacement libraryUndoToastPlacement(const LibraryModel& model)
{
    LibraryUndoToastPlacement placement;
    const auto latest = model.latestUndoAction();
    if (!latest) {
        return placement;
    }
    const LibraryOverviewContent& content = model.content();
    if (const auto* unpin = std::get_if<LibraryPendingUnpin>(&*latest)) {
        placement.pageBottomPadding = 111;
        placement.leftShift = 9;
        placement.paddingBelow = 20;
        if (const auto* item = findByID(content.pinned, unpin->itemID)) {
            placement.content = LibraryUndoToast::Content {
                unpin->id, unpin->deadline, tr("%1 unpinned").arg(item->app.name), tr("%1 unpinned").arg(item->title),
                tr("Undo unpinning %1").arg(item->title), 266};
        }
        return placement;
    }
    placement.pageBottomPadding = 112;
    placement.leftShift = 2.5;
    placement.paddingBelow = 21;
    if (const auto* removal = std::get_if<LibraryPendingRecentRemoval>(&*latest)) {
        if (const auto* entry = findByID(content.recents, removal->entryID)) {
            const QString shortName = entry->kind == LibraryPinnedKind::tab ? entry->app.name : entry->title;
            placement.content = LibraryUndoToast::Content {
                removal->id, removal->deadline, tr("%1 removed from Recents").arg(shortName),
                tr("%1 removed from Recents").arg(entry->title), tr("Undo removing %1 from Recents").arg(entry->title),
                323};
        }
        return placement;
    }
    const auto& clear = std::get<LibraryPendingRecentsClear>(*latest);
    placement.content = LibraryUndoToast::Content {clear.id, clear.deadline, tr("Recents cleared"),
                                                   tr("Recents cleared"), tr("Undo clearing Recents"), 323};
    return placement;
}

void undoLatestLibraryAction(LibraryModel& model, const LibraryUndoAction& action)
{
    if (const auto* unpin = std::get_if<LibraryPendingUnpin>(&action)) {
        model.undoUnpin(unpin->id);
    } else if (const auto* removal = std::get_if<LibraryPendingRecentRemoval>(&action)) {
        if (model.isRecentRemovalPending(removal->entryID)) {
            const QString entryID = removal->entryID;
            model.animateChange([&model, entryID] { model.cancelPendingRecentRemoval(entryID); });
        }
    } else {
        model.undoRecentsClear(std::get<LibraryPendingRecentsClear>(action).id);
    }
}

RecentsClearHistory makeRecentsClearHistory(LibraryModel& model)
{
    QPointer<LibraryModel> weak(&model);
    RecentsClearHistory history;
    history.selection = model.clearRangeSelection();
    history.begin = [weak] {
        if (weak && !weak->visibleRecents().isEmpty()) {
            weak->setClearRangeSelection(LibraryClearRange::today);
        }
    };
    history.select = [weak](LibraryClearRange range) {
        if (weak && weak->clearRangeSelection()) {
            weak->setClearRangeSelection(range);
        }
    };
    history.canClear = [weak](LibraryClearRange range) { return weak && !weak->recentIDs(range).isEmpty(); };
    history.cancel = [weak] {
        if (weak) {
            weak->setClearRangeSelection(std::nullopt);
        }
    };
    history.confirm = [weak] {
        if (weak) {
            weak->confirmClearRecents();
        }
    };
    return history;
}

bool recentsRemainOutside(const LibraryModel& model, LibraryClearRange range)
{
    const QStringList inside = model.recentIDs(range);
    for (const LibraryRecentItem& item : model.visibleRecents()) {
        if (!inside.contains(item.id)) {
            return true;
        }
    }
    return false;
}

std::optional<RecentsFocus> recentsFocusAfterRemoval(const QString& id, const QStringList& displayedIDs,
                                                      qsizetype itemCount, LibraryPinnedFilter filter)
{
    const qsizetype index = displayedIDs.indexOf(id);
    if (index >= 0 && index + 1 < displayedIDs.size()) {
        return RecentsFocus::more(displayedIDs[index + 1]);
    }
    if (index > 0) {
        return RecentsFocus::more(displayedIDs[index - 1]);
    }
    if (itemCount < 2) {
        return std::nullopt;
    }
    return RecentsFocus::chip(filter);
}

QList<LibraryRecentItem> recentsDisplayOrder(const QList<LibraryRecentItem>& items, LibraryPinnedFilter filter)
{
    QList<LibraryRecentItem> ordered;
    for (const LibraryRecentDay day : {LibraryRecentDay::today, LibraryRecentDay::yesterday, LibraryRecentDay::earlier}) {
        for (const LibraryRecentItem& item : items) {
            if (item.day == day && libraryFilterKeeps(filter, item.kind)) {
                ordered.append(item);
            }
        }
    }
    return ordered;
}

std::vector<ActivityHistoryChoice> activityHistoryChoices(ActivityHistoryRange current)
{
    std::vector<ActivityHistoryChoice> choices;
    for (const ActivityHistoryRange range :
         {ActivityHistoryRange::threeMonths, ActivityHistoryRange::sixMonths, ActivityHistoryRange::twelveMonths}) {
        choices.push_back({range, title(range), range == current});
    }
    return choices;
}

} // namespace brenlux

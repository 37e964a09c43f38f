#include "library/window/LibraryWindowPresenter.h"

#include "library/LibraryModel.h"
#include "library/LibraryText.h"
#include "ui/ItemContextMenu.h"
#include "library/menus/ItemMenuEntries.h"
#include "library/window/LibraryActivityHeatmap.h"
#include "library/window/LibraryOverviewHeatmap.h"
#include "panels/toast/LibraryUndoToast.h"
#include "library/window/LibraryWidgetsPage.h"
#include "library/window/LibraryWorkspacesPresenter.h"
#include "library/window/PinnedPageRules.h"
#include "library/window/PinnedReorderStack.h"
#include "preferences/SettingsModel.h"
#include "panels/PanelErrors.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QQuickItem>

#include <algorithm>

namespace brenlux {

namespace {

// Shows a row's menu entries (none for a separator) below `anchor`, or at the pointer without
// one, through `run`, and answers the action of the entry chosen, if any.
template <typename Action, typename Entries, typename Enabled>
std::optional<Action> chooseFromMenu(const Entries& items, QQuickItem* anchor, Enabled isEnabled,
                                     const std::function<void(QMenu&, QPoint)>& run)
{
    std::optional<Action> chosen;
    QList<std::optional<ItemContextMenu::Entry>> entries;
    for (const auto& item : items) {
        if (!item) {
            entries.append(std::nullopt);
            continue;
        }
        ItemContextMenu::Entry menuEntry {item->title, isEnabled(*item), {}, {}};
        if (item->action) {
            const auto action = *item->action;
            menuEntry.action = [&chosen, action] { chosen = action; };
        }
        entries.append(menuEntry);
    }
    std::unique_ptr<QMenu> menu = ItemContextMenu::makeMenu(entries);
    const QPoint at = anchor != nullptr ? ItemContextMenu::pointBelow(*anchor, menu->sizeHint().width()) : QCursor::pos();
    if (run) {
        run(*menu, at);
    }
    return chosen;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("LibraryWindow", text);
}

QString clearRangeRawValue(LibraryClearRange range)
{
    switch (range) {
    case LibraryClearRange::today:
        return QStringLiteral("today");
    case LibraryClearRange::last7Days:
        return QStringLiteral("last7Days");
    case LibraryClearRange::last30Days:
        return QStringLiteral("last30Days");
    case LibraryClearRange::allHistory:
        return QStringLiteral("allHistory");
    }
    return {};
}

constexpr LibraryClearRange kClearRanges[] {LibraryClearRange::today, LibraryClearRange::last7Days,
                                            LibraryClearRange::last30Days, LibraryClearRange::allHistory};

std::optional<LibraryClearRange> clearRangeFromRawValue(const QString& raw)
{
    for (const LibraryClearRange range : kClearRanges) {
        if (clearRangeRawValue(range) == raw) {
            return range;
        }
    }
    return std::nullopt;
}

QString dayTitle(LibraryRecentDay day)
{
    switch (day) {
    case LibraryRecentDay::today:
        return tr("Today");
    case LibraryRecentDay::yesterday:
        return tr("Yesterday");
    case LibraryRecentDay::earlier:
        return tr("Earlier");
    }
    return {};
}

// The id of a day section of the Recents page.
QString dayID(LibraryRecentDay day)
{
    switch (day) {
    case LibraryRecentDay::today:
        return QStringLiteral("today");
    case LibraryRecentDay::yesterday:
        return QStringLiteral("yesterday");
    case LibraryRecentDay::earlier:
        return QStringLiteral("earlier");
    }
    return {};
}

} // namespace

LibraryWindowPresenter::LibraryWindowPresenter(LibraryModel& model, SettingsModel& settings,
                                               std::function<bool()> reduceMotion, Scheduler& scheduler, Views views,
                                               QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_settings(&settings)
    , m_reduceMotion(std::move(reduceMotion))
    , m_heatmap(std::make_unique<LibraryOverviewHeatmap>())
    , m_activityHeatmap(std::make_unique<LibraryActivityHeatmap>(scheduler))
{
    m_viewsShown = views == Views::shown;
    QPointer<LibraryModel> weak(&model);
    auto motion = m_reduceMotion;
    m_toast = std::make_unique<LibraryUndoToast>(
        [weak] { return weak ? weak->now() : QDateTime::currentDateTimeUtc(); },
        [motion] { return motion && motion(); }, scheduler);
    m_toast->undo = [this] {
        if (m_model && m_toastAction) {
            undoLatestLibraryAction(*m_model, *m_toastAction);
        }
    };
    m_pinnedStack = std::make_unique<PinnedReorderStack>(
        [this] { return m_model ? m_model->reorderablePinnedIDs() : QStringList(); },
        [this](const QString& id, int target) { movePinned(id, target); });
    runMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
    m_workspaces = std::make_unique<LibraryWorkspacesPresenter>(model, m_reduceMotion, [this](QMenu& menu, QPoint at) {
        if (runMenu) {
            runMenu(menu, at);
        }
    });
    m_modelConnection = connect(&model, &LibraryModel::changed, this, &LibraryWindowPresenter::update);
    m_settingsConnection = connect(&settings, &SettingsModel::widgetsChanged, this, &LibraryWindowPresenter::update);
    update();
}

LibraryWindowPresenter::~LibraryWindowPresenter()
{
    disconnect(m_modelConnection);
    disconnect(m_settingsConnection);
}

void LibraryWindowPresenter::setIconSource(std::function<QString(const AppListIcon&)> source)
{
    iconSource = std::move(source);
    m_workspaces->setIconSource(iconSource);
    update();
}

void LibraryWindowPresenter::update()
{
    if (!m_model) {
        return;
    }
    m_placement = libraryUndoToastPlacement(*m_model);
    m_toastAction = m_placement.content ? m_model->latestUndoAction() : std::nullopt;
    if (m_placement.content) {
        m_toast->setContent(*m_placement.content);
    }
    m_toast->setShown(m_placement.content.has_value());
    // The order mode cannot stay on with fewer than two active widgets.
    if (m_settings && LibraryWidgets::mustEndCustomizing(m_model->isCustomizingWidgetOrder(), canUpdateWidgets(),
                                                         m_settings->widgets())) {
        m_model->setCustomizingWidgetOrder(false);
        return;
    }
    // The pages are brought up to date when the window's views are made again.
    if (m_viewsShown) {
        m_heatmap->setSummary(m_model->content().activity);
        m_activityHeatmap->setSummary(m_model->content().activity);
        updateRecents();
        updatePinned();
        if (QVariantMap values = overview(); values != m_overview) {
            m_overview = std::move(values);
            emit overviewChanged();
        }
    }
    emit changed();
}

void LibraryWindowPresenter::setViewsShown(bool shown)
{
    if (shown == m_viewsShown) {
        return;
    }
    m_viewsShown = shown;
    if (shown) {
        update();
    }
}

void LibraryWindowPresenter::updateRecents()
{
    const QList<LibraryRecentItem> visible = m_model->visibleRecents();
    const QList<LibraryRecentItem> ordered = recentsDisplayOrder(visible, m_model->recentsFilter());
    QStringList displayed;
    QVariantList sections;
    QHash<QString, QVariantList> sectionRows;
    for (const LibraryRecentDay day : {LibraryRecentDay::today, LibraryRecentDay::yesterday, LibraryRecentDay::earlier}) {
        QVariantList rows;
        for (const LibraryRecentItem& item : ordered) {
            if (item.day == day) {
                rows.append(recentRow(item));
                displayed.append(item.id);
            }
        }
        if (!rows.isEmpty()) {
            const QString id = dayID(day);
            sections.append(QVariantMap {{QStringLiteral("id"), id},
                                         {QStringLiteral("title"), dayTitle(day)},
                                         {QStringLiteral("count"), int(rows.size())}});
            sectionRows.insert(id, rows);
        }
    }
    const QString filter = recentsFilter();
    const QString selection = clearSelection();
    const bool clearable = canClear();
    if (int(visible.size()) == m_recentsCount && displayed == m_displayedRecentIDs && sections == m_recentSections
        && sectionRows == m_recentSectionRows && filter == m_recentsFilter && selection == m_clearSelection
        && clearable == m_canClear) {
        return;
    }
    m_recentsCount = int(visible.size());
    m_displayedRecentIDs = std::move(displayed);
    m_recentSections = std::move(sections);
    m_recentSectionRows = std::move(sectionRows);
    m_recentsFilter = filter;
    m_clearSelection = selection;
    m_canClear = clearable;
    emit recentsChanged();
}

void LibraryWindowPresenter::updatePinned()
{
    QVariantList pinnedRows;
    const QStringList reorderable = m_model->reorderablePinnedIDs();
    const QHash<QString, int> order = pinnedOrder(reorderable);
    for (const LibraryPinnedItem& item : pinnedPageItems(m_model->content().pinned, m_model->pinnedFilter())) {
        const PinnedRowState state = pinnedRowState(*m_model, item, order);
        const int index = order.value(item.id, -1);
        pinnedRows.append(QVariantMap {
            {QStringLiteral("id"), item.id},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("subtitle"), item.subtitle.value_or(QString())},
            {QStringLiteral("name"), item.app.name},
            {QStringLiteral("iconSource"), iconSource ? iconSource(item.app.icon) : QString()},
            {QStringLiteral("pinnedAt"), item.pinnedAt},
            {QStringLiteral("isPendingUnpin"), state.isPendingUnpin},
            {QStringLiteral("isMoreAvailable"), state.isMoreAvailable},
            {QStringLiteral("canDrag"), state.canDrag},
            {QStringLiteral("index"), int(index)},
            {QStringLiteral("canMoveUp"), index > 0},
            {QStringLiteral("canMoveDown"), index >= 0 && index < reorderable.size() - 1}});
    }
    const QString filter = pinnedFilter();
    const bool any = hasPins();
    if (pinnedRows == m_pinnedRows && filter == m_pinnedFilter && any == m_hasPins) {
        return;
    }
    QStringList ids;
    QList<bool> subtitled;
    for (const QVariant& row : std::as_const(pinnedRows)) {
        const QVariantMap map = row.toMap();
        ids.append(map.value(QStringLiteral("id")).toString());
        subtitled.append(!map.value(QStringLiteral("subtitle")).toString().isEmpty());
    }
    m_pinnedRows = std::move(pinnedRows);
    m_pinnedFilter = filter;
    m_hasPins = any;
    m_pinnedStack->setRows(ids, subtitled);
    emit pinnedChanged();
}

QVariantList LibraryWindowPresenter::pinnedRowsWithin(double top, double bottom, const QStringList& keep) const
{
    const auto [first, last] = m_pinnedStack->rowsWithin(top, bottom);
    QVariantList rows;
    for (int i = 0; i < m_pinnedRows.size(); ++i) {
        QVariantMap row = m_pinnedRows[i].toMap();
        if ((i < first || i >= last) && !keep.contains(row.value(QStringLiteral("id")).toString())) {
            continue;
        }
        const QRectF frame = m_pinnedStack->rowFrame(i);
        row.insert(QStringLiteral("top"), frame.top());
        row.insert(QStringLiteral("rowHeight"), frame.height());
        rows.append(row);
    }
    return rows;
}

bool LibraryWindowPresenter::canUpdateWidgets() const
{
    return m_settings && m_settings->canEdit();
}

QVariantMap LibraryWindowPresenter::widgetsPage() const
{
    if (!m_model || !m_settings) {
        return {};
    }
    const WidgetSettings& widgets = m_settings->widgets();
    const auto row = [](SettingsWidget widget) {
        return QVariantMap {{QStringLiteral("id"), toText(widget)},
                            {QStringLiteral("title"), title(widget)},
                            {QStringLiteral("summary"), LibraryWidgets::summary(widget)},
                            {QStringLiteral("comingSoon"), SettingsWidgets::isComingSoon(widget)}};
    };
    QVariantList active;
    for (const SettingsWidget widget : widgets.visibleWidgets()) {
        active.append(row(widget));
    }
    QVariantList available;
    for (const SettingsWidget widget : widgets.availableWidgets()) {
        available.append(row(widget));
    }
    const bool canUpdate = canUpdateWidgets();
    return {{QStringLiteral("active"), active},
            {QStringLiteral("available"), available},
            {QStringLiteral("canUpdate"), canUpdate},
            {QStringLiteral("canConfigure"), bool(m_model->openSettingsPage)},
            {QStringLiteral("canCustomize"), LibraryWidgets::canCustomizeOrder(canUpdate, widgets)},
            {QStringLiteral("orderMode"),
             LibraryWidgets::showsOrderMode(m_model->isCustomizingWidgetOrder(), canUpdate, widgets)},
            {QStringLiteral("hasCustomOrder"), widgets.hasCustomOrder()}};
}

void LibraryWindowPresenter::changeWidgets(bool animated, const std::function<bool(WidgetSettings&)>& change)
{
    if (!canUpdateWidgets()) {
        return;
    }
    WidgetSettings widgets = m_settings->widgets();
    if (!change(widgets)) {
        return;
    }
    const auto apply = [&] { m_settings->setWidgets(widgets); };
    if (animated) {
        withLibraryAnimation(reduceMotion(), apply);
    } else {
        apply();
    }
}

void LibraryWindowPresenter::addWidget(const QString& widget)
{
    if (const auto chosen = fromText<SettingsWidget>(widget)) {
        changeWidgets(true, [&](WidgetSettings& widgets) { return LibraryWidgets::add(widgets, *chosen); });
    }
}

void LibraryWindowPresenter::removeWidget(const QString& widget)
{
    if (const auto chosen = fromText<SettingsWidget>(widget)) {
        changeWidgets(true, [&](WidgetSettings& widgets) { return LibraryWidgets::remove(widgets, *chosen); });
    }
}

void LibraryWindowPresenter::resetWidgetOrder()
{
    changeWidgets(true, [](WidgetSettings& widgets) { return LibraryWidgets::resetOrder(widgets); });
}

void LibraryWindowPresenter::moveWidget(const QString& widget, int index)
{
    if (const auto chosen = fromText<SettingsWidget>(widget)) {
        changeWidgets(false, [&](WidgetSettings& widgets) {
            const WidgetSettings before = widgets;
            widgets.moveVisibleWidget(*chosen, index);
            return widgets != before;
        });
    }
}

void LibraryWindowPresenter::configureWidget(const QString& widget)
{
    const auto chosen = fromText<SettingsWidget>(widget);
    if (chosen && m_model && m_model->openSettingsPage) {
        m_model->openSettingsPage(LibraryWidgets::settingsPage(*chosen));
    }
}

void LibraryWindowPresenter::setCustomizingWidgetOrder(bool on)
{
    if (m_model) {
        m_model->setCustomizingWidgetOrder(on);
    }
}

QVariantMap LibraryWindowPresenter::activityPage() const
{
    if (!m_model) {
        return {};
    }
    const std::optional<LibraryActivitySummary>& activity = m_model->content().activity;
    QVariantMap page {{QStringLiteral("hasActivity"), activity.has_value()},
                      {QStringLiteral("historyAvailable"), bool(m_model->changeActivityHistory)},
                      {QStringLiteral("historyRange"), toText(m_model->activityHistory())},
                      {QStringLiteral("historyTitle"), title(m_model->activityHistory())}};
    if (!activity) {
        return page;
    }
    QVariantList stats;
    const auto stat = [&](const QString& title, const QString& value) {
        stats.append(QVariantMap {{QStringLiteral("title"), title}, {QStringLiteral("value"), value}});
    };
    if (activity->showsCurrentStreak) {
        stat(tr("Current Streak"), dayCountText(activity->currentStreakDays));
    }
    if (activity->showsBestStreak) {
        stat(tr("Best Streak"), dayCountText(activity->bestStreakDays));
    }
    stat(tr("This Week"), hoursMinutesText(activity->thisWeekMinutes));
    stat(tr("Productive Days"), countOfTotalText(activity->productiveDays, activity->productiveDaysOutOf));
    const auto rows = [](const std::vector<LibraryActivityRow>& list) {
        QVariantList result;
        for (const LibraryActivityRow& row : list) {
            const char* tone = row.tone == LibraryActivityTone::green    ? "color/accent/green-4"
                               : row.tone == LibraryActivityTone::yellow ? "color/accent/yellow"
                                                                         : "color/accent/red";
            result.append(QVariantMap {{QStringLiteral("id"), row.id},
                                       {QStringLiteral("title"), row.title},
                                       {QStringLiteral("time"), hoursMinutesText(row.minutes)},
                                       {QStringLiteral("tone"), QString::fromLatin1(tone)}});
        }
        return result;
    };
    QVariantList heatmap;
    for (const auto& line : activity->heatmap) {
        QVariantList levels;
        for (const ActivityLevel level : line) {
            levels.append(int(level));
        }
        heatmap.append(QVariant(levels));
    }
    page.insert(QStringLiteral("stats"), stats);
    page.insert(QStringLiteral("heatmap"), heatmap);
    page.insert(QStringLiteral("months"), activity->months);
    page.insert(QStringLiteral("breakdown"), rows(activity->breakdown));
    page.insert(QStringLiteral("topApps"), rows(activity->topApps));
    page.insert(QStringLiteral("topWorkspaces"), rows(activity->topWorkspaces));
    page.insert(QStringLiteral("recentDays"), rows(activity->recentDays));
    return page;
}

QObject* LibraryWindowPresenter::workspacesObject() const
{
    return m_workspaces.get();
}

bool LibraryWindowPresenter::hasPins() const
{
    return m_model && !m_model->content().pinned.isEmpty();
}

QString LibraryWindowPresenter::pinnedFilter() const
{
    return m_model ? m_model->pinnedFilterRawValue() : libraryPinnedFilterRawValue(LibraryPinnedFilter::all);
}

QObject* LibraryWindowPresenter::pinnedStackObject() const
{
    return m_pinnedStack.get();
}

void LibraryWindowPresenter::selectPinnedFilter(const QString& filter)
{
    const auto chosen = libraryPinnedFilterFromRawValue(filter);
    if (chosen && m_model) {
        m_model->setPinnedFilter(*chosen);
    }
}

void LibraryWindowPresenter::togglePin(const QString& id)
{
    if (!m_model) {
        return;
    }
    if (m_model->isUnpinPending(id)) {
        withLibraryAnimation(reduceMotion(), [&] { m_model->cancelPendingUnpin(id); });
    } else {
        m_model->unpin(id);
    }
}

void LibraryWindowPresenter::movePinnedToTop(const QString& id)
{
    if (m_model) {
        m_model->movePinnedToTop(id);
    }
}

void LibraryWindowPresenter::movePinned(const QString& id, int target)
{
    if (m_model) {
        m_model->movePinned(id, target);
    }
}

void LibraryWindowPresenter::openPinned(const QString& id)
{
    if (!m_model) {
        return;
    }
    for (const LibraryPinnedItem& item : m_model->content().pinned) {
        if (item.id == id && canOpenPinnedItem(*m_model, item)) {
            m_model->openApp(*libraryBundleID(id));
            return;
        }
    }
}

QString LibraryWindowPresenter::showPinnedMenu(const QString& id, QQuickItem* anchor, const QString& focus)
{
    if (!m_model) {
        return {};
    }
    std::optional<LibraryPinnedItem> found;
    for (const LibraryPinnedItem& item : m_model->content().pinned) {
        if (item.id == id) {
            found = item;
        }
    }
    if (!found) {
        return {};
    }
    const PinnedRowState state = pinnedRowState(*m_model, *found);
    const auto menuEntries = pinnedRowMenu(found->kind, state.isPendingUnpin, state.canMoveToTop, state.canOpen);
    if (!menuEntries) {
        return {};
    }
    const std::optional<PinnedItemMenuEntry::Action> chosen =
        chooseFromMenu<PinnedItemMenuEntry::Action>(*menuEntries, anchor, [](const auto& item) { return item.isEnabled; }, runMenu);
    if (!chosen || !m_model) {
        return {};
    }
    switch (*chosen) {
    case PinnedItemMenuEntry::Action::moveToTop:
        movePinnedToTop(id);
        break;
    case PinnedItemMenuEntry::Action::unpin:
        togglePin(id);
        break;
    case PinnedItemMenuEntry::Action::open:
        openPinned(id);
        break;
    }
    const PinnedRowFocus before = focus == QStringLiteral("more")   ? PinnedRowFocus::more
                                  : focus == QStringLiteral("info") ? PinnedRowFocus::info
                                  : focus == QStringLiteral("pin")  ? PinnedRowFocus::pin
                                                                    : PinnedRowFocus::none;
    return pinnedFocusAfterMenu(before, chosen) == PinnedRowFocus::pin ? QStringLiteral("pin") : QString();
}

QString LibraryWindowPresenter::selectedPage() const
{
    return m_model ? m_model->selectedPageRawValue() : libraryPageRawValue(LibraryPage::overview);
}

QString LibraryWindowPresenter::pageTitle() const
{
    return libraryPageTitle(m_model ? m_model->selectedPage() : LibraryPage::overview);
}

QVariantList LibraryWindowPresenter::sidebarRows() const
{
    QVariantList rows;
    for (const LibrarySidebarRow& row : librarySidebarRows()) {
        rows.append(QVariantMap {{QStringLiteral("page"), libraryPageRawValue(row.page)},
                                 {QStringLiteral("title"), row.title},
                                 {QStringLiteral("symbolName"), row.symbolName}});
    }
    return rows;
}

bool LibraryWindowPresenter::searchAvailable() const
{
    return m_model && bool(m_model->openSearch);
}

QObject* LibraryWindowPresenter::toastObject() const
{
    return m_toast.get();
}

QObject* LibraryWindowPresenter::heatmapObject() const
{
    return m_heatmap.get();
}

QObject* LibraryWindowPresenter::activityHeatmapObject() const
{
    return m_activityHeatmap.get();
}

QObject* LibraryWindowPresenter::animationObject() const
{
    return &LibraryAnimation::shared();
}

QVariantMap LibraryWindowPresenter::recentRow(const LibraryRecentItem& item) const
{
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("name"), item.app.name},
            {QStringLiteral("source"), item.source},
            {QStringLiteral("timeAgo"), item.timeAgo},
            {QStringLiteral("iconSource"), iconSource ? iconSource(item.app.icon) : QString()}};
}

QVariantMap LibraryWindowPresenter::overview() const
{
    if (!m_model || !m_settings) {
        return {};
    }
    const LibraryOverviewContent content = libraryOverviewContent(*m_model, m_settings->widgets());
    const std::optional<QString> activeID = m_model->activeWorkspaceID();
    QVariantList workspaces;
    for (const LibraryWorkspace& workspace : content.workspaces.mid(0, 2)) {
        QVariantList apps;
        for (const LibraryApp& app : workspace.items.mid(0, 6)) {
            apps.append(QVariantMap {{QStringLiteral("name"), app.name},
                                     {QStringLiteral("iconSource"), iconSource ? iconSource(app.icon) : QString()}});
        }
        workspaces.append(QVariantMap {{QStringLiteral("id"), workspace.id},
                                       {QStringLiteral("name"), workspace.name},
                                       {QStringLiteral("countText"), itemCountText(workspace.items.size())},
                                       {QStringLiteral("isActive"), activeID == workspace.id},
                                       {QStringLiteral("apps"), apps},
                                       {QStringLiteral("more"), std::max<qsizetype>(0, workspace.items.size() - 6)}});
    }
    QVariantList pinned;
    for (const LibraryPinnedItem& item : content.pinned.mid(0, 3)) {
        pinned.append(QVariantMap {{QStringLiteral("id"), item.id},
                                   {QStringLiteral("title"), item.title},
                                   {QStringLiteral("subtitle"), item.subtitle.value_or(QString())},
                                   {QStringLiteral("name"), item.app.name},
                                   {QStringLiteral("iconSource"), iconSource ? iconSource(item.app.icon) : QString()}});
    }
    QVariantList recents;
    for (const LibraryRecentItem& item : content.recents.mid(0, 3)) {
        recents.append(recentRow(item));
    }
    QVariantList widgets;
    for (const LibraryWidgetRow& row : content.widgets) {
        widgets.append(QVariantMap {{QStringLiteral("id"), row.id},
                                    {QStringLiteral("title"), row.title},
                                    {QStringLiteral("symbol"), row.symbol}});
    }
    QVariantList integrations;
    qsizetype connected = 0;
    for (const LibraryIntegration& integration : content.integrations) {
        connected += integration.isConnected ? 1 : 0;
        integrations.append(QVariantMap {{QStringLiteral("id"), integration.id},
                                         {QStringLiteral("name"), integration.name},
                                         {QStringLiteral("isConnected"), integration.isConnected}});
    }
    QVariantMap activity;
    if (content.activity) {
        const LibraryActivitySummary& summary = *content.activity;
        activity = {{QStringLiteral("count"), summary.showsCurrentStreak ? dayStreakText(summary.currentStreakDays) : QString()},
                    {QStringLiteral("thisWeek"), hoursMinutesText(summary.thisWeekMinutes)},
                    {QStringLiteral("productiveDays"), countOfTotalText(summary.productiveDays, summary.productiveDaysOutOf)},
                    {QStringLiteral("bestStreak"), summary.showsBestStreak ? dayCountText(summary.bestStreakDays) : QString()}};
    }
    const auto countOf = [](qsizetype size, QString (*text)(qint64)) { return size > 0 ? text(size) : QString(); };
    return {{QStringLiteral("workspaces"), workspaces},
            {QStringLiteral("workspacesCount"), countOf(content.workspaces.size(), &savedCountText)},
            {QStringLiteral("pinned"), pinned},
            {QStringLiteral("pinnedCount"), countOf(content.pinned.size(), &savedCountText)},
            {QStringLiteral("recents"), recents},
            {QStringLiteral("recentsCount"), countOf(content.recents.size(), &itemCountText)},
            {QStringLiteral("hasActivity"), content.activity.has_value()},
            {QStringLiteral("activity"), activity},
            {QStringLiteral("widgets"), widgets},
            {QStringLiteral("widgetsCount"), countOf(content.widgets.size(), &activeCountText)},
            {QStringLiteral("integrations"), integrations},
            {QStringLiteral("integrationsCount"),
             content.integrations.isEmpty() ? QString() : connectedCountText(connected)},
            {QStringLiteral("canCreateWorkspace"), m_model->canCreateWorkspace()},
            {QStringLiteral("canConnectService"), bool(m_model->openSettingsPage)},
            {QStringLiteral("historyAvailable"), bool(m_model->changeActivityHistory)},
            {QStringLiteral("historyRange"), toText(m_model->activityHistory())}};
}

QString LibraryWindowPresenter::greeting() const
{
    return libraryGreeting(m_model ? m_model->now().toLocalTime().time().hour() : 12);
}

void LibraryWindowPresenter::selectPage(const QString& page)
{
    if (const auto chosen = libraryPageFromRawValue(page); chosen && m_model) {
        m_model->selectPage(*chosen);
    }
}

void LibraryWindowPresenter::openSearch()
{
    if (m_model && m_model->openSearch) {
        m_model->openSearch();
    }
}

void LibraryWindowPresenter::newWorkspace()
{
    if (!m_model || !m_model->startWorkspaceCreation || !m_model->canCreateWorkspace()) {
        return;
    }
    const LeftPanelCreationCandidates candidates = m_model->creationCandidates();
    if (!candidates.apps.isEmpty() || !candidates.tabs.isEmpty()) {
        m_model->startWorkspaceCreation();
    }
}

void LibraryWindowPresenter::connectService()
{
    if (m_model && m_model->openSettingsPage) {
        m_model->openSettingsPage(SettingsPage::aiUsage);
    }
}

void LibraryWindowPresenter::setHistory(const QString& range)
{
    const auto chosen = fromText<ActivityHistoryRange>(range);
    if (chosen && m_model && m_model->changeActivityHistory) {
        m_model->changeActivityHistory(*chosen);
    }
}

void LibraryWindowPresenter::showHistoryMenu(QQuickItem* anchor)
{
    if (!m_model || !m_model->changeActivityHistory) {
        return;
    }
    const std::vector<ActivityHistoryChoice> choices = activityHistoryChoices(m_model->activityHistory());
    std::optional<ActivityHistoryRange> chosen;
    QList<std::optional<ItemContextMenu::Entry>> entries;
    for (const ActivityHistoryChoice& choice : choices) {
        entries.append(ItemContextMenu::Entry {choice.title, true, [&chosen, range = choice.range] { chosen = range; }, {}});
    }
    std::unique_ptr<QMenu> menu = ItemContextMenu::makeMenu(entries);
    // The current length carries a check mark.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size() && i < qsizetype(choices.size()); ++i) {
        actions[i]->setCheckable(choices[std::size_t(i)].isCurrent);
        actions[i]->setChecked(choices[std::size_t(i)].isCurrent);
    }
    menu->exec(anchor != nullptr ? ItemContextMenu::pointBelow(*anchor, menu->sizeHint().width()) : QCursor::pos());
    if (chosen && m_model && m_model->changeActivityHistory) {
        m_model->changeActivityHistory(*chosen);
    }
}

bool LibraryWindowPresenter::hasRecents() const
{
    return m_recentsCount > 0;
}

int LibraryWindowPresenter::recentsCount() const
{
    return m_recentsCount;
}

QString LibraryWindowPresenter::recentsFilter() const
{
    return m_model ? m_model->recentsFilterRawValue() : libraryPinnedFilterRawValue(LibraryPinnedFilter::all);
}

QVariantList LibraryWindowPresenter::recentSections() const
{
    return m_recentSections;
}

QVariantList LibraryWindowPresenter::recentRows(const QString& section, int first, int last) const
{
    const auto found = m_recentSectionRows.constFind(section);
    if (found == m_recentSectionRows.constEnd()) {
        return {};
    }
    const int from = std::clamp(first, 0, int(found->size()));
    return found->mid(from, std::clamp(last, from, int(found->size())) - from);
}

QStringList LibraryWindowPresenter::displayedRecentIDs() const
{
    return m_displayedRecentIDs;
}

QString LibraryWindowPresenter::clearSelection() const
{
    return m_model && m_model->clearRangeSelection() ? clearRangeRawValue(*m_model->clearRangeSelection()) : QString();
}

bool LibraryWindowPresenter::canClear() const
{
    if (!m_model || !m_model->clearRangeSelection()) {
        return false;
    }
    return makeRecentsClearHistory(*m_model).canClear(*m_model->clearRangeSelection());
}

QVariantList LibraryWindowPresenter::filters() const
{
    QVariantList list;
    for (const LibraryPinnedFilter filter : {LibraryPinnedFilter::all, LibraryPinnedFilter::apps,
                                             LibraryPinnedFilter::windows, LibraryPinnedFilter::tabs,
                                             LibraryPinnedFilter::files}) {
        list.append(QVariantMap {{QStringLiteral("filter"), libraryPinnedFilterRawValue(filter)},
                                 {QStringLiteral("title"), libraryPinnedFilterTitle(filter)}});
    }
    return list;
}

QVariantList LibraryWindowPresenter::clearRanges() const
{
    QVariantList list;
    for (const LibraryClearRange range : kClearRanges) {
        list.append(QVariantMap {{QStringLiteral("range"), clearRangeRawValue(range)},
                                 {QStringLiteral("title"), libraryClearRangeTitle(range)}});
    }
    return list;
}

void LibraryWindowPresenter::selectRecentsFilter(const QString& filter)
{
    const auto chosen = libraryPinnedFilterFromRawValue(filter);
    if (chosen && m_model && m_recentsCount > 0) {
        m_model->setRecentsFilter(*chosen);
    }
}

void LibraryWindowPresenter::removeRecent(const QString& id)
{
    if (m_model) {
        m_model->removeRecent(id);
    }
}

QVariantMap LibraryWindowPresenter::focusAfterRemoval(const QString& id) const
{
    if (!m_model) {
        return {};
    }
    const auto focus = recentsFocusAfterRemoval(id, m_displayedRecentIDs, m_recentsCount,
                                                m_model->recentsFilter());
    if (!focus) {
        return {};
    }
    return {{QStringLiteral("kind"), focus->kind == RecentsFocus::Kind::chip ? QStringLiteral("chip") : QStringLiteral("more")},
            {QStringLiteral("id"), focus->itemID},
            {QStringLiteral("filter"), libraryPinnedFilterRawValue(focus->filter)}};
}

void LibraryWindowPresenter::beginClear()
{
    if (m_model) {
        makeRecentsClearHistory(*m_model).begin();
    }
}

void LibraryWindowPresenter::selectClearRange(const QString& range)
{
    if (const auto chosen = clearRangeFromRawValue(range); chosen && m_model) {
        makeRecentsClearHistory(*m_model).select(*chosen);
    }
}

void LibraryWindowPresenter::cancelClear()
{
    if (m_model) {
        makeRecentsClearHistory(*m_model).cancel();
    }
}

void LibraryWindowPresenter::confirmClear()
{
    if (m_model) {
        makeRecentsClearHistory(*m_model).confirm();
    }
}

bool LibraryWindowPresenter::recentsRemainOutsideSelection() const
{
    return m_model && m_model->clearRangeSelection() && recentsRemainOutside(*m_model, *m_model->clearRangeSelection());
}

const LibraryRecentItem* LibraryWindowPresenter::visibleRecent(const QString& id) const
{
    if (!m_model) {
        return nullptr;
    }
    for (const LibraryRecentItem& item : m_model->content().recents) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

QString LibraryWindowPresenter::showRecentMenu(const QString& id, QQuickItem* anchor)
{
    const LibraryRecentItem* found = visibleRecent(id);
    if (found == nullptr) {
        return {};
    }
    const LibraryRecentItem entry = *found;
    const std::optional<LeftPanelPinMarker> marker =
        entry.pinID ? std::optional(m_model->pinMarker(*entry.pinID)) : std::nullopt;
    const std::optional<RecentItemMenuEntry::Action> chosen = chooseFromMenu<RecentItemMenuEntry::Action>(
        RecentItemMenuEntry::entries(entry.kind, marker, true, m_model->canOpenRecent(entry), entry.url.has_value()),
        anchor, [](const auto& item) { return item.isEnabled(); }, runMenu);
    if (!chosen || !m_model) {
        return {};
    }
    switch (*chosen) {
    case RecentItemMenuEntry::Action::remove:
        return QStringLiteral("remove");
    case RecentItemMenuEntry::Action::pin:
        if (entry.pinID) {
            m_model->pin(SharedPinRequest {*entry.pinID, entry.title, entry.pinSubtitle, entry.app.name, entry.app.icon,
                                           leftPanelResultKind(entry.kind)});
        }
        break;
    case RecentItemMenuEntry::Action::unpin:
        if (entry.pinID) {
            m_model->unpin(*entry.pinID);
        }
        break;
    case RecentItemMenuEntry::Action::open:
        m_model->openRecent(entry);
        break;
    case RecentItemMenuEntry::Action::copyURL:
        copyRecentURL(entry.id);
        break;
    }
    return {};
}

void LibraryWindowPresenter::copyRecentURL(const QString& id)
{
    const LibraryRecentItem* entry = visibleRecent(id);
    if (entry == nullptr || !entry->url) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(*entry->url);
    }
}

void LibraryWindowPresenter::announceOn(QObject* target)
{
    QPointer<QObject> weak(target);
    m_toast->announce = [weak](const QString& spoken) {
        if (weak) {
            postAccessibilityAnnouncement(weak, spoken);
        }
    };
}

} // namespace brenlux

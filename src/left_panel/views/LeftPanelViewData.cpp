#include "left_panel/views/LeftPanelViewData.h"

#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelText.h"
#include "left_panel/views/AllAppsScreenFades.h"
#include "left_panel/views/AppIconCache.h"
#include "left_panel/views/AppRowRules.h"
#include "left_panel/views/PinnableRowDragGate.h"
#include "ui/ItemContextMenu.h"
#include "system/FaviconStore.h"
#include "ui/SpringEasing.h"

#include <QLocale>
#include <QMenu>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brenlux {

namespace {

QString screenName(LeftPanelScreen::Kind kind)
{
    using K = LeftPanelScreen::Kind;
    switch (kind) {
    case K::all: return QStringLiteral("all");
    case K::allEmpty: return QStringLiteral("allEmpty");
    case K::results: return QStringLiteral("results");
    case K::noResults: return QStringLiteral("noResults");
    case K::pinned: return QStringLiteral("pinned");
    case K::pinnedEmpty: return QStringLiteral("pinnedEmpty");
    case K::recents: return QStringLiteral("recents");
    case K::recentsEmpty: return QStringLiteral("recentsEmpty");
    case K::appExpanded: return QStringLiteral("appExpanded");
    case K::workspaces: return QStringLiteral("workspaces");
    case K::workspacesEmpty: return QStringLiteral("workspacesEmpty");
    case K::workspaceDetails: return QStringLiteral("workspaceDetails");
    case K::workspaceApp: return QStringLiteral("workspaceApp");
    case K::workspaceCreation: return QStringLiteral("workspaceCreation");
    }
    return {};
}

QString firstLetter(const QString& name)
{
    return name.isEmpty() ? QString() : name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
}

} // namespace

LeftPanelViewData::LeftPanelViewData(QObject* parent)
    : QObject(parent)
    , m_results(new LeftPanelResultRows(
          [self = QPointer<LeftPanelViewData>(this)](const LeftPanelSearchItem& item) {
              return self ? self->makeResultRow(item) : resultRow(item);
          },
          this))
{
    // Rows name a site icon once the store has it.
    connect(&AppIconCache::shared().faviconStore(), &FaviconStore::iconsChanged, this, &LeftPanelViewData::refresh);
}

QObject* LeftPanelViewData::modelObject() const
{
    return m_model;
}

void LeftPanelViewData::setModelObject(QObject* model)
{
    setModel(qobject_cast<LeftPanelModel*>(model));
}

void LeftPanelViewData::setModel(LeftPanelModel* model)
{
    if (model == m_model) {
        return;
    }
    disconnect(m_connection);
    m_model = model;
    if (m_model) {
        m_connection = connect(m_model, &LeftPanelModel::changed, this, &LeftPanelViewData::refresh);
    }
    emit modelChanged();
    refresh();
}

bool LeftPanelViewData::chipRowHidden(const LeftPanelDisplay& display)
{
    using K = LeftPanelDisplay::Kind;
    switch (display.kind) {
    case K::noResults: return true;
    case K::workspaceDetails:
        return display.workspaceDetails.isFiltered && display.workspaceDetails.apps.isEmpty()
            && display.workspaceDetails.tabs.isEmpty();
    case K::workspaceApp: return display.workspaceApp.tabs.isEmpty();
    default: return false;
    }
}

bool LeftPanelViewData::hasHoverPlates() const
{
    using K = LeftPanelDisplay::Kind;
    switch (m_display.kind) {
    case K::section: return !m_display.content.isEmpty();
    case K::appExpanded:
    case K::results:
    case K::pinned:
    case K::recents:
        return true;
    default: return false;
    }
}

QString LeftPanelViewData::emptyTitle() const
{
    using K = LeftPanelDisplay::Kind;
    switch (m_display.kind) {
    case K::section: return m_display.content.isEmpty() ? leftPanelText("Nothing open yet") : QString();
    case K::noResults: return leftPanelText("No results found");
    case K::pinnedEmpty: return leftPanelText("No pinned items");
    case K::recentsEmpty: return leftPanelText("Nothing here yet");
    case K::workspacesEmpty: return leftPanelText("No workspaces yet");
    default: return {};
    }
}

QString LeftPanelViewData::emptyMessage() const
{
    using K = LeftPanelDisplay::Kind;
    switch (m_display.kind) {
    case K::section:
        return m_display.content.isEmpty() ? leftPanelText("Open an app, window, or tab and it will appear here.")
                                           : QString();
    case K::noResults: return leftPanelText("Try another search or check your filters.");
    case K::pinnedEmpty: return leftPanelText("Pin apps, windows, tabs, or files to keep them close at hand.");
    case K::recentsEmpty: return leftPanelText("Your recently opened apps, windows, and tabs will appear here.");
    case K::workspacesEmpty:
        return leftPanelText("Create a workspace to keep related apps, windows, and tabs together.");
    default: return {};
    }
}

bool LeftPanelViewData::animates() const
{
    return m_model && m_model->isPresented() && !(m_model->reduceMotion && m_model->reduceMotion());
}

int LeftPanelViewData::springDuration() const
{
    return criticalSpringDuration(m_model ? m_model->layoutAnimationResponse : 0.35);
}

QVariantMap LeftPanelViewData::fades() const
{
    const AllAppsScreenFades fades = AllAppsScreenFades::forResponse(m_model ? m_model->layoutAnimationResponse : 0.35);
    return {{QStringLiteral("chromeOut"), fades.chromeOut},   {QStringLiteral("chromeIn"), fades.chromeIn},
            {QStringLiteral("chromeInDelay"), fades.chromeInDelay}, {QStringLiteral("viewIn"), fades.viewIn},
            {QStringLiteral("viewInDelay"), fades.viewInDelay}, {QStringLiteral("viewOut"), fades.viewOut}};
}

QEasingCurve LeftPanelViewData::springEasing()
{
    return criticalSpringEasing();
}

QVariantMap LeftPanelViewData::appRow(const AppListItem& app, bool isExpanded)
{
    const bool actionable = AppRowRules::isActionable(app);
    const bool expandable = AppRowRules::isExpandable(app);
    return {
        {QStringLiteral("id"), app.id},
        {QStringLiteral("name"), app.name},
        {QStringLiteral("windowLine"), app.windowLine.value_or(QString())},
        {QStringLiteral("iconSource"), AppIconCache::shared().source(app.icon)},
        {QStringLiteral("letter"), firstLetter(app.name)},
        {QStringLiteral("childCount"), int(app.items.size())},
        {QStringLiteral("countText"), app.items.isEmpty() ? QString() : QLocale().toString(app.items.size())},
        {QStringLiteral("actionable"), actionable},
        {QStringLiteral("expandable"), expandable},
        {QStringLiteral("label"), AppRowRules::label(app, isExpanded)},
        {QStringLiteral("hint"), AppRowRules::hint(app, actionable)},
        {QStringLiteral("stripLabel"), AppRowRules::stripLabel(app)},
        {QStringLiteral("stripHint"), AppRowRules::stripHint(app)},
    };
}

QString LeftPanelViewData::pinMarkerName(LeftPanelPinMarker marker)
{
    switch (marker) {
    case LeftPanelPinMarker::pinned: return QStringLiteral("pinned");
    case LeftPanelPinMarker::pendingUnpin: return QStringLiteral("pendingUnpin");
    case LeftPanelPinMarker::none: break;
    }
    return QStringLiteral("none");
}

QVariantMap LeftPanelViewData::resultRow(const LeftPanelSearchItem& item)
{
    QVariantMap row {
        {QStringLiteral("id"), item.id},
        {QStringLiteral("title"), item.title},
        {QStringLiteral("subtitle"), item.subtitle.value_or(QString())},
        {QStringLiteral("source"), item.recentLine ? item.recentLine->source : QString()},
        {QStringLiteral("timeAgo"), item.recentLine ? item.recentLine->timeAgo : QString()},
        {QStringLiteral("hasRecentLine"), item.recentLine.has_value()},
        {QStringLiteral("iconSource"), AppIconCache::shared().source(item.icon)},
        {QStringLiteral("letter"), firstLetter(item.title)},
    };
    return row;
}

QVariantMap LeftPanelViewData::childRow(const AppListItem& app, const AppListChild& child, int number)
{
    const bool isTab = child.kind == AppListChild::Kind::tab;
    const QString subtitle = child.subtitle.value_or(QString());
    QString label;
    if (isTab) {
        label = subtitle.isEmpty() ? leftPanelText("%1, tab in %2").arg(child.title, app.name)
                                   : leftPanelText("%1, %2, tab in %3").arg(child.title, subtitle, app.name);
    } else {
        label = leftPanelText("%1, window %2 of %3").arg(child.title).arg(number).arg(app.name);
    }
    const bool badge = !isTab || child.numbered;
    return {
        {QStringLiteral("id"), child.id},
        {QStringLiteral("title"), child.title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("isTab"), isTab},
        {QStringLiteral("badge"), badge ? number : 0},
        {QStringLiteral("badgeText"), QLocale().toString(number)},
        {QStringLiteral("iconSource"), AppIconCache::shared().source(child.icon)},
        {QStringLiteral("letter"), firstLetter(child.title)},
        {QStringLiteral("label"), label},
    };
}

QString LeftPanelViewData::expandedMessage() const
{
    if (m_display.kind != LeftPanelDisplay::Kind::appExpanded) {
        return {};
    }
    const AppListItem& app = m_display.expansion.app;
    if (app.tabSource) {
        return app.items.isEmpty() ? app.tabsLine.value_or(QString()) : QString();
    }
    if (!app.windowSource && app.isRunningInstance) {
        return leftPanelText("This version of Brenlux can't list this app's windows.");
    }
    return {};
}

bool LeftPanelViewData::expandedNeedsExtension() const
{
    const AppListItem& app = m_display.expansion.app;
    return m_display.kind == LeftPanelDisplay::Kind::appExpanded && app.tabSource && app.items.isEmpty()
        && app.needsBrowserExtension;
}

int LeftPanelViewData::childGap() const
{
    const QList<AppListChild>& items = m_display.expansion.app.items;
    return !items.isEmpty() && items.first().kind == AppListChild::Kind::window ? 10 : 12;
}

std::function<void()> LeftPanelViewData::resultAction(const LeftPanelSearchItem& item) const
{
    if (!m_model || !m_session) {
        return {};
    }
    QPointer<LeftPanelModel> model = m_model;
    const LeftPanelSearchResultBinding binding = m_resultBinding;
    const QString id = item.id;
    if (m_model->isAppResult(id)) {
        return [model, id, binding] {
            if (model) {
                model->activateAppResult(id, binding);
            }
        };
    }
    if (!item.tabOrigin) {
        if (!m_model->pinnedAppBundleID(id) && !m_model->recentTabAddress(id)) {
            return {};
        }
        std::optional<RecentTabAddress> address;
        if (item.kind == LeftPanelResultKind::tab && m_model->recentTabAddress(id)) {
            address = m_model->currentRecentTab(item);
            if (!address) {
                return {};
            }
        }
        return [model, id, binding, address] {
            if (model) {
                model->openRecentsRow(id, binding, address);
            }
        };
    }
    return m_model->tabOpenAction(item, binding);
}

void LeftPanelViewData::refresh()
{
    // The rows are built while walking the display; a nested rebuild would replace it underneath.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        rebuildRows();
    } while (m_refreshAgain);
    m_refreshing = false;
}

void LeftPanelViewData::rebuildRows()
{
    const QVariantList apps = std::exchange(m_apps, {});
    // Sends the changes, the app rows' own first when they changed.
    const auto changed = [this, &apps] {
        if (m_apps != apps) {
            emit appsChanged();
        }
        if (std::exchange(m_resultsReplaced, false)) {
            emit resultsReplaced();
        }
        emit displayChanged();
    };
    m_expandedApp.clear();
    m_others.clear();
    m_children.clear();
    m_recents.clear();
    m_rowItems.clear();
    if (!m_model) {
        m_display = {};
        m_session.reset();
        m_screen.clear();
        m_results->setItems({});
        changed();
        return;
    }
    m_display = m_model->display();
    m_session = m_model->currentSession();
    // The lists start at their top on each opening after the panel was away and for each query.
    const bool opened = std::exchange(m_wasAway, m_model->isAway()) && !m_wasAway;
    const bool newQuery = std::exchange(m_shownQuery, m_model->query()) != m_shownQuery;
    const bool toTop = opened || newQuery;
    if (m_model->lastViewID() != m_viewID) {
        emit screenLeaving();
    }
    m_viewID = m_model->lastViewID();
    m_resultBinding = {*m_session, m_model->panelGeneration()};
    m_screen = screenName(m_session->screen.kind);

    using K = LeftPanelDisplay::Kind;
    const LeftPanelKeyboardBinding binding {*m_session, m_model->keyboardEpoch()};
    // The list's rows open the menu of the running app behind them while it is still that row.
    const auto addApp = [&](const AppListItem& app) {
        QVariantMap row = appRow(app, false);
        std::optional<LeftPanelAppMenuOrigin> origin;
        if (app.inventoryOrigin && app.inventoryOrigin->rowID == app.id) {
            origin = LeftPanelAppMenuOrigin {*app.inventoryOrigin, binding, m_model->presentationLifecycle(),
                                             LeftPanelAppMenuOrigin::AllList {}, std::nullopt};
        }
        addPinnable(row, {app.searchItem(), false, origin});
        m_apps << row;
    };
    switch (m_display.kind) {
    case K::section:
        for (const AppListItem& app : m_display.content.apps) {
            addApp(app);
        }
        break;
    case K::appExpanded: {
        // The list stays under the expanded view; the icon layer moves its icons to the strip.
        for (const AppListItem& app : m_model->content().apps) {
            addApp(app);
        }
        const AppListItem& expanded = m_display.expansion.app;
        m_expandedApp = appRow(expanded, true);
        addPinnable(m_expandedApp, {expanded.searchItem(), false, std::nullopt});
        for (int i = 0; i < expanded.items.size(); ++i) {
            QVariantMap child = childRow(expanded, expanded.items.at(i), i + 1);
            const QString& childID = expanded.items.at(i).id;
            child.insert(QStringLiteral("hasAction"),
                         m_model->browserTabAction && bool(m_model->browserTabAction(childID)));
            addPinnable(child, {expanded.items.at(i).pinRequest(expanded), false, std::nullopt});
            m_children << child;
        }
        for (const AppListItem& app : m_display.expansion.others) {
            m_others << appRow(app, false);
        }
        break;
    }
    case K::results:
    case K::pinned:
        break; // made when the list asks for them
    case K::recents:
        for (const LeftPanelRecentGroup& group : m_display.recents) {
            QVariantList rows;
            for (const LeftPanelRecentEntry& entry : group.entries) {
                // Whether the row opens is read off its entry: looking each row up in the
                // display again would read the whole recents once more per row.
                const LeftPanelSearchItem item = entry.searchItem();
                m_rowItems.insert(item.id, {item, true, std::nullopt});
                rows << makeResultRow(item, m_model->shownRecentPinnedApp(entry).has_value()
                                                || m_model->shownRecentTab(entry).has_value());
            }
            m_recents << QVariantMap {{QStringLiteral("id"), QStringLiteral("day.%1").arg(int(group.day))},
                                      {QStringLiteral("isDay"), true},
                                      {QStringLiteral("day"), int(group.day)},
                                      {QStringLiteral("title"), LeftPanelRecentEntry::dayTitle(group.day)}};
            m_recents << rows;
        }
        break;
    default: break;
    }
    const bool listsResults = m_display.kind == K::results || m_display.kind == K::pinned;
    m_results->setItems(listsResults ? m_display.items : LeftPanelSearchItems {});
    changed();
    if (toTop) {
        emit listsToTop();
    }
}

QVariantMap LeftPanelViewData::makeResultRow(const LeftPanelSearchItem& item, std::optional<bool> opens) const
{
    QVariantMap row = resultRow(item);
    if (!opens) {
        // A pinned row is one of the display's own rows: it opens when it is a pinned app.
        opens = m_model && m_session && m_display.kind == LeftPanelDisplay::Kind::pinned
            ? m_model->shownPinnedApp(item).has_value()
            : bool(resultAction(item));
    }
    row.insert(QStringLiteral("hasAction"), *opens);
    if (m_model) {
        row.insert(QStringLiteral("marker"), pinMarkerName(m_model->pinMarker(item)));
        row.insert(QStringLiteral("pinActionLabel"), m_model->pinActionLabel(item));
    }
    return row;
}

std::optional<LeftPanelViewData::PinnableRow> LeftPanelViewData::pinnableRow(const QString& id) const
{
    if (const auto found = m_rowItems.constFind(id); found != m_rowItems.cend()) {
        return *found;
    }
    if (const LeftPanelSearchItem* item = m_results->item(id)) {
        return PinnableRow {*item, true, std::nullopt};
    }
    return std::nullopt;
}

QObject* LeftPanelViewData::frozenResults()
{
    LeftPanelResultRows* frozen = std::exchange(m_results, m_results->frozenCopy(this));
    frozen->setParent(nullptr);
    QQmlEngine::setObjectOwnership(frozen, QQmlEngine::JavaScriptOwnership);
    m_resultsReplaced = true;
    return frozen;
}

void LeftPanelViewData::selectSection(int section)
{
    if (m_model && section >= int(LeftPanelSection::all) && section <= int(LeftPanelSection::workspaces)) {
        m_model->showSection(LeftPanelSection(section));
    }
}

void LeftPanelViewData::editQuery(const QString& text)
{
    if (m_model) {
        m_model->setQuery(text);
    }
}

void LeftPanelViewData::activateApp(const QString& id)
{
    if (m_model) {
        m_model->activateAppRow(id, m_session);
    }
}

void LeftPanelViewData::addPinnable(QVariantMap& row, PinnableRow pinnable)
{
    row.insert(QStringLiteral("marker"), pinMarkerName(m_model->pinMarker(pinnable.item)));
    row.insert(QStringLiteral("pinActionLabel"), m_model->pinActionLabel(pinnable.item));
    m_rowItems.insert(pinnable.item.id, std::move(pinnable));
}

QString LeftPanelViewData::childRowFocusMode() const
{
    const bool fallback = m_model && m_model->childRowFocusMode == AppChildRowFocusMode::buttonFallback;
    return fallback ? QStringLiteral("buttonFallback") : QStringLiteral("keyboardOnlyFocusable");
}

std::optional<LeftPanelKeyboardBinding> LeftPanelViewData::keyboardBinding() const
{
    if (!m_model || !m_session) {
        return std::nullopt;
    }
    return LeftPanelKeyboardBinding {*m_session, m_model->keyboardEpoch()};
}

void LeftPanelViewData::activateResult(const QString& id)
{
    const auto item = pinnableRow(id);
    if (!item || !item->isResult) {
        return;
    }
    if (const auto action = resultAction(item->item)) {
        action();
    }
}

QString LeftPanelViewData::nextRecentDayTitle() const
{
    const auto day = m_model ? m_model->nextRecentDay() : std::nullopt;
    return day ? LeftPanelRecentEntry::dayTitle(*day) : QString();
}

void LeftPanelViewData::showNextRecentDay()
{
    if (m_model && m_model->nextRecentDay()) {
        m_model->setRecentsShownDays(m_model->recentsShownDays() + 1);
    }
}

void LeftPanelViewData::clearRecentDay(int day)
{
    if (!canClearRecents() || day < 0 || day > int(LeftPanelRecentEntry::Day::earlier)) {
        return;
    }
    m_model->history()->clearRecents(LeftPanelRecentEntry::Day(day));
}

void LeftPanelViewData::openDayMenu(QQuickItem* anchor, int day)
{
    if (day < 0 || day > int(LeftPanelRecentEntry::Day::earlier)) {
        return;
    }
    // As the result menu: it runs its own event loop once the click has been delivered.
    QTimer::singleShot(0, this, [this, anchor = QPointer<QQuickItem>(anchor), day] {
        if (!anchor || !canClearRecents()) {
            return;
        }
        const QString title = leftPanelText("Clear %1").arg(LeftPanelRecentEntry::dayTitle(LeftPanelRecentEntry::Day(day)));
        auto chosen = std::make_shared<bool>(false);
        const std::unique_ptr<QMenu> menu =
            ItemContextMenu::makeMenu({ItemContextMenu::Entry {title, true, [chosen] { *chosen = true; }, {}}});
        menuRunner(*menu, ItemContextMenu::pointBelow(*anchor, menu->sizeHint().width()));
        if (*chosen) {
            clearRecentDay(day);
        }
    });
}

bool LeftPanelViewData::showsOpenWorkspace() const
{
    return m_display.kind == LeftPanelDisplay::Kind::workspaceDetails
        || m_display.kind == LeftPanelDisplay::Kind::workspaceApp;
}

bool LeftPanelViewData::hasOpenWorkspace() const
{
    return m_model && m_model->currentWorkspaceID().has_value();
}

void LeftPanelViewData::openCurrentWorkspace()
{
    if (!m_model || !hasOpenWorkspace()) {
        return;
    }
    const LeftPanelWorkspaceLevel level = m_model->workspaceLevel();
    if (level.kind == LeftPanelWorkspaceLevel::Kind::list) {
        return;
    }
    const auto kind = m_model->display().kind;
    if (kind != LeftPanelDisplay::Kind::workspaceDetails && kind != LeftPanelDisplay::Kind::workspaceApp) {
        return;
    }
    SharedWorkspaces* source = m_model->workspaceSource();
    if (source != nullptr && source->canOpenWorkspace(level.workspaceID)) {
        source->openWorkspace(level.workspaceID);
    }
}

void LeftPanelViewData::openLibraryRecents()
{
    if (m_model && m_model->openLibraryRecents) {
        m_model->openLibraryRecents();
    }
}

bool LeftPanelViewData::focusResult(const QString& id)
{
    if (m_model && m_session) {
        return m_model->resultFocusChanged(id.isEmpty() ? std::nullopt : std::optional(id), m_resultBinding.generation,
                                           LeftPanelKeyboardBinding {*m_session, m_model->keyboardEpoch()});
    }
    return false;
}

void LeftPanelViewData::collapseApp()
{
    if (m_model) {
        m_model->collapseExpandedApp(m_session);
    }
}

void LeftPanelViewData::activateChild(const QString& id)
{
    if (!m_model || !m_model->browserTabAction) {
        return;
    }
    if (const auto action = m_model->browserTabAction(id)) {
        action();
    }
}

void LeftPanelViewData::focusRow(const QString& id)
{
    if (m_model && m_session) {
        m_model->rowFocusChanged(id.isEmpty() ? std::nullopt : std::optional(id),
                                 LeftPanelKeyboardBinding {*m_session, m_model->keyboardEpoch()});
    }
}

void LeftPanelViewData::focusChild(const QString& id, bool focused)
{
    if (const auto binding = keyboardBinding(); binding && !id.isEmpty()) {
        m_model->childFocusChanged(id, focused, binding);
    }
}

bool LeftPanelViewData::returnOnTarget(const std::optional<LeftPanelKeyboardTarget>& target)
{
    if (!m_model || !m_session) {
        return false;
    }
    // Result, pinned and recents rows open through the showing their rows were built for.
    if (target && target->row.kind == LeftPanelKeyboardRow::Kind::result) {
        return m_model->openResultRow(m_resultBinding.generation, m_session, target);
    }
    return m_model->activateAppTarget(target, m_session);
}

bool LeftPanelViewData::canCreateWorkspace() const
{
    return m_model && m_model->canCreateWorkspace();
}

void LeftPanelViewData::escape()
{
    if (m_model) {
        m_model->handleEscape();
    }
}

void LeftPanelViewData::toggleNewWorkspacePill()
{
    if (m_model) {
        m_model->toggleNewWorkspacePill();
    }
}

void LeftPanelViewData::dismissNewWorkspacePill()
{
    if (m_model) {
        m_model->setNewWorkspacePillShown(false);
    }
}

void LeftPanelViewData::startWorkspaceCreation()
{
    if (m_model) {
        m_model->startWorkspaceCreation();
    }
}

void LeftPanelViewData::openSettings()
{
    if (m_model && m_model->openSettings) {
        m_model->openSettings();
    }
}

void LeftPanelViewData::openLibrary()
{
    if (m_model && m_model->openLibrary) {
        m_model->openLibrary();
    }
}

std::optional<LeftPanelSearchItem> LeftPanelViewData::rowItem(const QString& id) const
{
    const auto row = pinnableRow(id);
    return row ? std::optional(row->item) : std::nullopt;
}

QString LeftPanelViewData::menuTargetID() const
{
    return m_model && m_model->menuTargetID() ? *m_model->menuTargetID() : QString();
}

void LeftPanelViewData::pressPinControl(const QString& id)
{
    const auto item = rowItem(id);
    SharedPinState* pins = m_model ? m_model->pins() : nullptr;
    if (!item || !item->pinID || pins == nullptr) {
        return;
    }
    // The marker is read again: the undo toast may have changed it since the row was drawn.
    const QString pinID = *item->pinID;
    switch (m_model->pinMarker(*item)) {
    case LeftPanelPinMarker::pendingUnpin:
        if (pins->isUnpinPending(pinID)) {
            pins->animateChange([pins, pinID] { pins->restorePendingUnpin(pinID); });
        }
        break;
    case LeftPanelPinMarker::pinned:
        pins->unpin(pinID);
        break;
    case LeftPanelPinMarker::none:
        break;
    }
}

void LeftPanelViewData::performPinAction(const QString& id)
{
    const auto item = rowItem(id);
    if (!item || !m_model) {
        return;
    }
    switch (m_model->pinMarker(*item)) {
    case LeftPanelPinMarker::pinned:
        m_model->pins()->unpin(*item->pinID);
        break;
    case LeftPanelPinMarker::pendingUnpin:
        m_model->pin(*item);
        break;
    case LeftPanelPinMarker::none:
        if (item->pinID && m_model->pins() != nullptr && item->icon) {
            m_model->pin(*item);
        }
        break;
    }
}

void LeftPanelViewData::noteRowDragEnd(std::uint64_t uptime)
{
    m_lastRowDragEnd = std::max(m_lastRowDragEnd.value_or(0), uptime);
}

bool LeftPanelViewData::allowsRowClick(std::uint64_t uptime) const
{
    return !m_lastRowDragEnd || uptime < *m_lastRowDragEnd
        || uptime - *m_lastRowDragEnd > PinnableRowDrag::kClickGuardNs;
}

void LeftPanelViewData::openResultMenu(QQuickItem* row, const QString& id)
{
    // The menu runs its own event loop: it opens once the click that asked for it has been
    // delivered, so that a choice that removes the row cannot pull it from under that delivery.
    QTimer::singleShot(0, this, [this, row = QPointer<QQuickItem>(row), id] {
        const auto entry = pinnableRow(id);
        if (!row || !entry || !m_model || !m_session) {
            return;
        }
        const PinnableRow pinnable = *entry;
        if (!pinnable.isResult) {
            LeftPanelResultMenu::open(*row, *m_model, pinnable.item, std::nullopt, pinnable.menuOrigin, menuRunner);
            return;
        }
        const LeftPanelKeyboardBinding binding {*m_session, m_model->keyboardEpoch()};
        const auto origin = m_model->appMenuOrigin(pinnable.item, binding);
        LeftPanelResultMenu::open(*row, *m_model, pinnable.item, m_resultBinding, origin, menuRunner);
    });
}

} // namespace brenlux

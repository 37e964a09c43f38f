#include "left_panel/LeftPanelTypes.h"

#include "left_panel/LeftPanelText.h"

#include <algorithm>

namespace brenlux {

QString LeftPanelRecentEntry::dayTitle(Day day)
{
    switch (day) {
    case Day::today: return leftPanelText("Today");
    case Day::yesterday: return leftPanelText("Yesterday");
    case Day::earlier: return leftPanelText("Earlier");
    }
    return {};
}

LeftPanelSearchItem LeftPanelRecentEntry::searchItem() const
{
    LeftPanelSearchItem item;
    item.id = id;
    item.title = title;
    item.subtitle = pinSubtitle;
    item.icon = icon;
    item.kind = kind;
    item.appName = appName;
    item.pinID = pinID;
    item.recentLine = LeftPanelRecentLine {source, timeAgo};
    item.appOrigin = appOrigin;
    if (kind == LeftPanelResultKind::tab && url && browserBundle) {
        item.recentTab = RecentTabAddress {*url, *browserBundle};
    }
    return item;
}

double LeftPanelPinDrag::progress(Direction direction, bool cancelled, double horizontal, double vertical)
{
    constexpr double commit = 48;
    const double distance = direction == Direction::right ? horizontal : -horizontal;
    if (distance >= commit && std::abs(vertical) < distance) {
        return 1.0;
    }
    if (cancelled) {
        return 0;
    }
    return std::clamp(distance / commit, 0.0, 0.9);
}

QString LeftPanelSessionOffer::countsText() const
{
    QString text = appCount == 1 ? leftPanelText("1 app") : leftPanelText("%1 apps").arg(appCount);
    if (tabCount >= 1) {
        text += QStringLiteral(" \u00B7 ");
        text += tabCount == 1 ? leftPanelText("1 tab") : leftPanelText("%1 tabs").arg(tabCount);
    }
    return text;
}

bool LeftPanelWorkspace::matches(const QString& query) const
{
    const LeftPanelQuery needle(query);
    if (needle.isEmpty() || needle.matches(name)) {
        return true;
    }
    for (const App& app : items) {
        if (needle.matches(app.name)) {
            return true;
        }
    }
    if (details) {
        for (const App& app : details->apps) {
            if (needle.matches(app.name)) {
                return true;
            }
        }
        for (const Tab& tab : details->tabs) {
            if (needle.matches(tab.title) || needle.matches(tab.domain)) {
                return true;
            }
        }
    }
    return false;
}

std::optional<QString> appPinBundleID(const std::optional<QString>& pinID)
{
    static const QString prefix = QStringLiteral("app:");
    if (!pinID || !pinID->startsWith(prefix) || pinID->size() == prefix.size()) {
        return std::nullopt;
    }
    return pinID->mid(prefix.size());
}

const QString& LeftPanelWorkspaceDraft::newName()
{
    static const QString name = leftPanelText("New Workspace");
    return name;
}

const LeftPanelCreationCandidates& LeftPanelCreationCandidates::empty()
{
    static const LeftPanelCreationCandidates none;
    return none;
}

QList<LeftPanelWorkspace::App> LeftPanelCreationDisplay::selectedApps() const
{
    QList<LeftPanelWorkspace::App> out;
    for (const auto& app : candidates.apps) {
        if (draft.appIDs.contains(app.id)) {
            out.append(app);
        }
    }
    return out;
}

QList<LeftPanelWorkspace::Tab> LeftPanelCreationDisplay::selectedTabs() const
{
    QList<LeftPanelWorkspace::Tab> out;
    for (const auto& tab : candidates.tabs) {
        if (draft.tabIDs.contains(tab.id)) {
            out.append(tab);
        }
    }
    return out;
}

qsizetype LeftPanelCreationDisplay::selectedTabCount(const QString& appID) const
{
    const auto tabs = selectedTabs();
    return std::count_if(tabs.begin(), tabs.end(), [&](const auto& tab) { return tab.hostAppID == appID; });
}

QString LeftPanelResultMenuEntry::title(Action action)
{
    switch (action) {
    case Action::open: return leftPanelText("Open");
    case Action::pin: return leftPanelText("Pin");
    case Action::unpin: return leftPanelText("Unpin");
    case Action::closeTab: return leftPanelText("Close tab");
    case Action::copyURL: return leftPanelText("Copy URL");
    case Action::revealInFinder: return leftPanelText("Open Containing Folder");
    case Action::removeFromRecents: return leftPanelText("Remove from Recents");
    }
    return {};
}

QList<LeftPanelResultMenuEntry> LeftPanelResultMenuEntry::basicEntries(bool isTab, LeftPanelPinMarker marker, bool canPin)
{
    QList<LeftPanelResultMenuEntry> entries {{Action::open, false}};
    if (marker == LeftPanelPinMarker::pinned) {
        entries.append({Action::unpin, true});
    } else {
        entries.append({Action::pin, canPin});
    }
    if (isTab) {
        entries.append({Action::closeTab, false});
    }
    return entries;
}

} // namespace brenlux

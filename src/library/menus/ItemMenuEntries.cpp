#include "library/menus/ItemMenuEntries.h"

#include <QCoreApplication>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Library", text);
}

template <typename Action>
std::optional<Action> when(bool condition, Action action)
{
    return condition ? std::optional<Action>(action) : std::nullopt;
}

} // namespace

QList<std::optional<PinnedItemMenuEntry>> PinnedItemMenuEntry::entries(bool isApp, bool canMoveToTop, bool canOpen)
{
    QList<std::optional<PinnedItemMenuEntry>> list;
    if (isApp) {
        const auto open = when(canOpen, Action::open);
        list.append(PinnedItemMenuEntry {tr("Open"), open, canOpen});
        list.append(PinnedItemMenuEntry {tr("Bring to Front"), open, canOpen});
    } else {
        list.append(PinnedItemMenuEntry {tr("Open"), std::nullopt, false});
        list.append(PinnedItemMenuEntry {tr("Open in New Window"), std::nullopt, false});
        list.append(PinnedItemMenuEntry {tr("Copy URL"), std::nullopt, false});
    }
    list.append(std::nullopt);
    list.append(PinnedItemMenuEntry {tr("Move to top"), Action::moveToTop, canMoveToTop});
    list.append(PinnedItemMenuEntry {tr("Unpin"), Action::unpin, true});
    return list;
}

QList<std::optional<RecentItemMenuEntry>> RecentItemMenuEntry::entries(LibraryPinnedKind kind,
                                                                       const std::optional<LeftPanelPinMarker>& marker,
                                                                       bool canRemove, bool canOpen, bool canCopyURL)
{
    QList<std::optional<RecentItemMenuEntry>> list;
    switch (kind) {
    case LibraryPinnedKind::app:
        list.append(RecentItemMenuEntry {tr("Open"), when(canOpen, Action::open)});
        break;
    case LibraryPinnedKind::window:
        list.append(RecentItemMenuEntry {tr("Open"), std::nullopt});
        break;
    case LibraryPinnedKind::tab:
        list.append(RecentItemMenuEntry {tr("Open"), when(canOpen, Action::open)});
        list.append(RecentItemMenuEntry {tr("Copy URL"), when(canCopyURL, Action::copyURL)});
        break;
    case LibraryPinnedKind::file:
        list.append(RecentItemMenuEntry {tr("Open"), std::nullopt});
        list.append(RecentItemMenuEntry {tr("Open Containing Folder"), std::nullopt});
        break;
    }
    if (!marker) {
        list.append(RecentItemMenuEntry {tr("Pin"), std::nullopt});
    } else if (*marker == LeftPanelPinMarker::pinned) {
        list.append(RecentItemMenuEntry {tr("Unpin"), Action::unpin});
    } else {
        list.append(RecentItemMenuEntry {tr("Pin"), Action::pin});
    }
    list.append(std::nullopt);
    list.append(RecentItemMenuEntry {tr("Remove from Recents"), when(canRemove, Action::remove)});
    return list;
}

} // namespace brenlux

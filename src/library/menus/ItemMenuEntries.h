#pragma once

#include "left_panel/LeftPanelTypes.h"
#include "library/LibraryTypes.h"

#include <QList>
#include <QString>

#include <optional>

namespace brenlux {

// An entry of a pinned item's menu in the library; an absent entry in a list is a separator.
struct PinnedItemMenuEntry {
    enum class Action { moveToTop, unpin, open };
    QString title;
    std::optional<Action> action;
    bool isEnabled = false;
    bool operator==(const PinnedItemMenuEntry&) const = default;

    static QList<std::optional<PinnedItemMenuEntry>> entries(bool isApp, bool canMoveToTop, bool canOpen);
};

// An entry of a recents entry's menu; enabled exactly when it has an action.
struct RecentItemMenuEntry {
    enum class Action { remove, pin, unpin, open, copyURL };
    QString title;
    std::optional<Action> action;
    bool operator==(const RecentItemMenuEntry&) const = default;

    bool isEnabled() const { return action.has_value(); }
    // `marker` is absent for an entry without a pin id.
    static QList<std::optional<RecentItemMenuEntry>> entries(LibraryPinnedKind kind,
                                                             const std::optional<LeftPanelPinMarker>& marker,
                                                             bool canRemove, bool canOpen, bool canCopyURL);
};

} // namespace brenlux

#pragma once

#include "left_panel/LeftPanelTypes.h"

#include <QList>
#include <QString>

#include <optional>

namespace brenlux {

// The context menu of a search result, pinned item or recents row: which entries it offers, in
// which order, and which of them can be chosen now (a missing entry is a separator). What a row
// can do is asked of the rows' owner, only as far as the menu needs to know.
class LeftPanelRowMenu {
public:
    // What the menu asks of the rows' owner.
    class Rows {
    public:
        virtual LeftPanelPinMarker menuPinMarker(const LeftPanelSearchItem& row) const = 0;
        virtual bool menuCanPin(const LeftPanelSearchItem& row) const = 0;
        // Whether a recents row opens as a pinned app.
        virtual bool menuRecentAppOpens(const LeftPanelSearchItem& row) const = 0;
        // The address of a recents tab row, while it is shown.
        virtual std::optional<RecentTabAddress> menuRecentTab(const LeftPanelSearchItem& row) const = 0;
        // Whether a result or pinned row opens: as a pinned app, a recent tab or a live tab.
        virtual bool menuRowOpens(const LeftPanelSearchItem& row) const = 0;
        virtual bool menuCanCopyAddress() const = 0;
        virtual bool menuCanRemoveFromRecents() const = 0;

    protected:
        ~Rows() = default;
    };

    static QList<std::optional<LeftPanelResultMenuEntry>>
    entries(const Rows& rows, const LeftPanelSearchItem& row, const std::optional<LeftPanelResultMenuOpen>& resultMenu,
            const std::optional<LeftPanelAppMenuOpen>& appMenu);
};

} // namespace brenlux

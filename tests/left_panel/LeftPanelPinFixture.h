#pragma once

#include "LeftPanelTestSupport.h"

namespace brenlux::test {

inline LeftPanelSearchItem pinnable(const QString& id, const QString& pinID,
                                    LeftPanelResultKind kind = LeftPanelResultKind::app)
{
    LeftPanelSearchItem row;
    row.id = id;
    row.title = "Title of " + id;
    row.kind = kind;
    row.pinID = pinID;
    row.icon = AppListIcon {QStringLiteral("asset")};
    return row;
}

// Three pinnable rows: "row.a" pinned, "row.b" pinned with its unpin waiting, "row.c" not pinned.
struct PinFixture : ModelFixture {
    LeftPanelSearchItem a = pinnable("row.a", "pin.a");
    LeftPanelSearchItem b = pinnable("row.b", "pin.b");
    LeftPanelSearchItem fresh = pinnable("row.c", "pin.c");

    PinFixture()
    {
        library->pinned = {a, b};
        library->unpin("pin.b");
        library->animatedChanges = 0;
    }
};

} // namespace brenlux::test

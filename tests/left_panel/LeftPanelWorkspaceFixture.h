#pragma once

#include "LeftPanelTestSupport.h"

namespace brenlux::test {

inline LeftPanelWorkspace::Tab workspaceTab(const QString& id, const std::optional<QString>& host)
{
    return {id, "Tab " + id, id + ".example", {}, host, std::nullopt};
}

// Workspace "w1" with an editor (no tabs) and a browser hosting five tabs, "w2" without details,
// and creation candidates: two apps, one hosting two tabs, and a loose tab.
struct WorkspaceFixture : ModelFixture {
    WorkspaceFixture()
    {
        LeftPanelWorkspace::Details details {{{"editor", "Editor", {}}, {"browser", "Browser", {}}}, {}};
        for (int i = 1; i <= 5; ++i) {
            details.tabs.append(workspaceTab(QStringLiteral("t%1").arg(i), QString("browser")));
        }
        library->workspaces = {{"w1", "Writing", {}, details}, {"w2", "Bare", {}, std::nullopt}};
        library->candidates = {{{"a1", "Browser", {}}, {"a2", "Editor", {}}},
                               {workspaceTab("c1", QString("a1")), workspaceTab("c2", QString("a1")),
                                workspaceTab("loose", std::nullopt)}};
        model->showSection(LeftPanelSection::workspaces);
    }
};

} // namespace brenlux::test

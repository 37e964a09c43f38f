#include "workspaces/WorkspaceText.h"

namespace brenlux {

QString appCountText(qint64 count)
{
    return count == 1 ? workspaceText("1 app") : workspaceText("%1 apps").arg(count);
}

QString tabCountText(qint64 count)
{
    return count == 1 ? workspaceText("1 tab") : workspaceText("%1 tabs").arg(count);
}

QString workspaceCardStatus(bool hasDetails, bool isActive, bool isSelected)
{
    if (!hasDetails) {
        return isActive ? workspaceText("Active (simulated), details not available yet")
                        : workspaceText("Details not available yet");
    }
    if (isActive) {
        return isSelected ? workspaceText("Active (simulated), last viewed") : workspaceText("Active (simulated)");
    }
    return isSelected ? workspaceText("Last viewed") : QString();
}

} // namespace brenlux

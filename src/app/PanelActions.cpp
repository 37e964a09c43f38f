#include "app/PanelActions.h"

#include "panels/PanelCoordinator.h"

#include <QPointer>

namespace brenlux {

std::function<void()> openPanelAction(PanelCoordinator& coordinator, PanelSide side)
{
    QPointer<PanelCoordinator> weak(&coordinator);
    return [weak, side] {
        if (weak) {
            weak->open(side);
        }
    };
}

std::function<void()> closePanelAction(PanelCoordinator& coordinator, PanelSide side)
{
    QPointer<PanelCoordinator> weak(&coordinator);
    return [weak, side] {
        if (weak) {
            weak->close(side);
        }
    };
}

} // namespace brenlux

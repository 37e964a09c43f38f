#include "panels/PanelToastState.h"

namespace brenlux {

void PanelToastState::set(bool shown, bool animated)
{
    if (shown == m_isPanelShown) {
        return;
    }
    m_isPanelShown = shown;
    m_animates = animated;
    emit changed();
}

} // namespace brenlux

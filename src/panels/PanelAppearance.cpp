#include "panels/PanelAppearance.h"

namespace brenlux {

PanelAppearance& PanelAppearance::shared()
{
    static auto* instance = new PanelAppearance();
    return *instance;
}

void PanelAppearance::setSurfaceOpacity(double value)
{
    if (value == m_surfaceOpacity) {
        return;
    }
    m_surfaceOpacity = value;
    Q_EMIT surfaceOpacityChanged(value);
}

} // namespace brenlux

#include "support/FakeA11yStatus.h"

namespace brenlux::test {

FakeA11yStatus::FakeA11yStatus(Switch behaviour)
    : m_behaviour(behaviour)
{
}

void FakeA11yStatus::setEnabled(bool value)
{
    if (m_behaviour == Switch::follows) {
        enabled = value;
    }
}

} // namespace brenlux::test

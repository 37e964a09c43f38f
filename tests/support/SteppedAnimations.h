#pragma once

#include <QAnimationDriver>

namespace brenlux::test {

// Drives the thread's animations (Qt Quick's Behaviors among them) on a clock the test moves:
// installed for its lifetime, nothing animates until `step` advances the time.
class SteppedAnimations final : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    SteppedAnimations(const SteppedAnimations&) = delete;
    SteppedAnimations& operator=(const SteppedAnimations&) = delete;

    qint64 elapsed() const override { return m_elapsed; }
    void step(qint64 milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace brenlux::test

#pragma once

#include <QObject>

#include <atomic>

namespace brenlux::test {

// The desktop's accessibility bus launcher on a test bus: the IsEnabled switch of
// org.a11y.Status, off at first. One that refuses stays off when a client turns it on. Serve it
// from a thread of its own when the process under test asks it with blocking calls.
class FakeA11yStatus final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ isEnabled WRITE setEnabled)

public:
    enum class Switch { follows, refuses };
    explicit FakeA11yStatus(Switch behaviour = Switch::follows);

    bool isEnabled() const { return enabled; }
    void setEnabled(bool value);

    std::atomic<bool> enabled {false};

private:
    const Switch m_behaviour;
};

} // namespace brenlux::test

#pragma once

#include <QObject>

namespace brenlux {

// Whether a panel's toast may show content: on from the panel's opening until it starts to close.
class PanelToastState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPanelShown READ isPanelShown NOTIFY changed)
    Q_PROPERTY(bool animatesChanges READ animatesChanges NOTIFY changed)

public:
    using QObject::QObject;
    bool isPanelShown() const { return m_isPanelShown; }
    // Whether the last change of the flag is to be animated (not under reduce motion).
    bool animatesChanges() const { return m_animates; }
    void set(bool shown, bool animated);

Q_SIGNALS:
    void changed();

private:
    bool m_isPanelShown = false;
    bool m_animates = true;
};

} // namespace brenlux

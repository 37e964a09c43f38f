#pragma once

#include <QString>

#include <functional>

namespace brenlux {

class PreferenceStore;

// Asking for the accessibility trust that other apps' tabs need. The request is made at most
// once per user: the Boolean "askedAccessibilityForTabs" records it and is never cleared.
class AccessibilityTrustRequest {
public:
    static inline const QString askedKey = QStringLiteral("askedAccessibilityForTabs");

    // `defaults` must outlive the request.
    explicit AccessibilityTrustRequest(PreferenceStore& defaults);

    std::function<bool()> isTrusted;
    // Asks the system for trust (turns the accessibility bus on).
    std::function<void()> askSystem;
    // Shows where the user changes the permission by hand.
    std::function<void()> openSettings;

    bool asked() const;
    // The user asked: the first time (not trusted, never asked) asks the system; every other
    // time opens the settings.
    void request();
    // Without the user asking (the left panel opening while an app needs it): asks the system
    // when not trusted and never asked; otherwise does nothing. True when it asked.
    bool askOnce();

private:
    PreferenceStore& m_defaults;
};

} // namespace brenlux

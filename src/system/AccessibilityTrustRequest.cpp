#include "system/AccessibilityTrustRequest.h"

#include "preferences/PreferenceStore.h"

namespace brenlux {

AccessibilityTrustRequest::AccessibilityTrustRequest(PreferenceStore& defaults)
    : m_defaults(defaults)
{
}

bool AccessibilityTrustRequest::asked() const
{
    return m_defaults.object(askedKey).toBool();
}

bool AccessibilityTrustRequest::askOnce()
{
    if (asked() || (isTrusted && isTrusted())) { // the cheap question first
        return false;
    }
    m_defaults.setBool(askedKey, true);
    if (askSystem) {
        askSystem();
    }
    return true;
}

void AccessibilityTrustRequest::request()
{
    if (!askOnce() && openSettings) {
        openSettings();
    }
}

} // namespace brenlux

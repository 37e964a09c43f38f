#pragma once

#include "system/AutomationConsent.h"

#include <QString>

#include <memory>

namespace brenlux {

// The access to the browsers that Brenlux reads through its extension, for the access setup and
// the permission rows; every other target goes to `others`. Targets are named by their key or
// by one of their desktop-file ids.
//
// A browser is allowed while the extension of a running instance is connected, not running when
// no instance runs, and not asked otherwise. Asking for a browser registers the native-messaging
// host with it for this user: the manifest of its family is copied from `manifestFolder`
// (<family>/<host name>.json, naming the installed host) into the browser's per-user folders;
// the user then adds the extension. Callable from any thread.
class BrowserExtensionAccess final : public AutomationConsentChecking, public AccessAsking {
public:
    // `extension` answers by desktop-file id (the extension reader).
    BrowserExtensionAccess(std::shared_ptr<AutomationConsentChecking> extension, QString manifestFolder,
                           std::shared_ptr<AutomationConsentChecking> others = nullptr,
                           std::shared_ptr<AccessAsking> othersAsking = nullptr);

    std::optional<AutomationConsent> consent(const QString& id) const override;
    AutomationConsent ask(const QString& id) override;

    // Copies the family's manifest into the target's per-user folders; false when one could not
    // be written or the manifest is missing.
    bool registerHost(const AutomationTargets::Target& target) const;

private:
    std::shared_ptr<AutomationConsentChecking> m_extension;
    QString m_manifestFolder;
    std::shared_ptr<AutomationConsentChecking> m_others;
    std::shared_ptr<AccessAsking> m_othersAsking;
};

} // namespace brenlux

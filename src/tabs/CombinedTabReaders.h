#pragma once

#include "system/AutomationConsent.h"
#include "tabs/BrowserTabReading.h"

#include <functional>
#include <memory>

namespace brenlux {

// Puts the browsers' reader and the accessibility reader behind one reader: every request goes
// to `browsers` when it handles the app, else to `apps` when that does, else nowhere.
class CombinedTabReaders final : public BrowserTabReading {
public:
    CombinedTabReaders(std::shared_ptr<BrowserTabReading> browsers, std::shared_ptr<BrowserTabReading> apps);

    QCoro::Task<BrowserReadResult> read(QString bundleIdentifier, std::optional<ProcessIdentity> instance) override;
    QCoro::Task<bool> select(BrowserTab tab, std::optional<ProcessIdentity> instance) override;
    bool handles(const QString& bundleIdentifier) const override;
    bool isBrowser(const QString& bundleIdentifier) const override;
    QString permissionMessage(const QString& bundleIdentifier, const QString& appName) const override;
    QCoro::Task<std::optional<FrontTab>> frontTab(QString bundleIdentifier) override;

private:
    std::shared_ptr<BrowserTabReading> route(const QString& bundleIdentifier) const;

    std::shared_ptr<BrowserTabReading> m_browsers;
    std::shared_ptr<BrowserTabReading> m_apps;
};

// Whether an app's tabs may be read now, without asking: the browsers by their extension's
// consent, every other app by this process's accessibility trust.
class TabReadConsent final : public AutomationConsentChecking {
public:
    // `isTrusted` may be called from any thread.
    TabReadConsent(std::shared_ptr<AutomationConsentChecking> automation, std::function<bool()> isTrusted);

    std::optional<AutomationConsent> consent(const QString& bundleIdentifier) const override;

private:
    std::shared_ptr<AutomationConsentChecking> m_automation;
    std::function<bool()> m_isTrusted;
};

} // namespace brenlux

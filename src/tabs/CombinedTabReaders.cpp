#include "tabs/CombinedTabReaders.h"

namespace brenlux {

CombinedTabReaders::CombinedTabReaders(std::shared_ptr<BrowserTabReading> browsers,
                                       std::shared_ptr<BrowserTabReading> apps)
    : m_browsers(std::move(browsers))
    , m_apps(std::move(apps))
{
}

std::shared_ptr<BrowserTabReading> CombinedTabReaders::route(const QString& bundleIdentifier) const
{
    if (m_browsers && m_browsers->handles(bundleIdentifier)) {
        return m_browsers;
    }
    if (m_apps && m_apps->handles(bundleIdentifier)) {
        return m_apps;
    }
    return nullptr;
}

QCoro::Task<BrowserReadResult> CombinedTabReaders::read(QString bundleIdentifier,
                                                        std::optional<ProcessIdentity> instance)
{
    // The task holds the chosen reader until it has answered.
    const std::shared_ptr<BrowserTabReading> reader = route(bundleIdentifier);
    if (!reader) {
        co_return BrowserReadResult::notSupported();
    }
    auto task = reader->read(bundleIdentifier, instance);
    const BrowserReadResult result = co_await std::move(task);
    co_return result;
}

QCoro::Task<bool> CombinedTabReaders::select(BrowserTab tab, std::optional<ProcessIdentity> instance)
{
    const std::shared_ptr<BrowserTabReading> reader = route(tab.bundleIdentifier);
    if (!reader) {
        co_return false;
    }
    auto task = reader->select(tab, instance);
    const bool selected = co_await std::move(task);
    co_return selected;
}

bool CombinedTabReaders::handles(const QString& bundleIdentifier) const
{
    return route(bundleIdentifier) != nullptr;
}

bool CombinedTabReaders::isBrowser(const QString& bundleIdentifier) const
{
    const std::shared_ptr<BrowserTabReading> reader = route(bundleIdentifier);
    return reader && reader->isBrowser(bundleIdentifier);
}

QString CombinedTabReaders::permissionMessage(const QString& bundleIdentifier, const QString& appName) const
{
    std::shared_ptr<BrowserTabReading> reader = route(bundleIdentifier);
    if (!reader) {
        reader = m_browsers;
    }
    return reader ? reader->permissionMessage(bundleIdentifier, appName) : QString();
}

QCoro::Task<std::optional<FrontTab>> CombinedTabReaders::frontTab(QString bundleIdentifier)
{
    const std::shared_ptr<BrowserTabReading> reader = route(bundleIdentifier);
    if (!reader) {
        co_return std::nullopt;
    }
    auto task = reader->frontTab(bundleIdentifier);
    const std::optional<FrontTab> front = co_await std::move(task);
    co_return front;
}

TabReadConsent::TabReadConsent(std::shared_ptr<AutomationConsentChecking> automation, std::function<bool()> isTrusted)
    : m_automation(std::move(automation))
    , m_isTrusted(std::move(isTrusted))
{
}

std::optional<AutomationConsent> TabReadConsent::consent(const QString& bundleIdentifier) const
{
    if (browserFamilies().contains(bundleIdentifier)) {
        return m_automation ? m_automation->consent(bundleIdentifier) : std::nullopt;
    }
    return m_isTrusted && m_isTrusted() ? AutomationConsent::allowed : AutomationConsent::notAllowed;
}

} // namespace brenlux

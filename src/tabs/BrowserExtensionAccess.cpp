#include "tabs/BrowserExtensionAccess.h"

#include "core/Json.h"
#include "core/Log.h"
#include "tabs/BrowserTabReading.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSaveFile>

BRENLUX_LOG(lcBrowserAccess, "browser-tabs")

namespace brenlux {

namespace {

// The extension's families among a target's desktop-file ids; none for an app it cannot reach.
std::optional<BrowserFamily> familyOf(const AutomationTargets::Target& target)
{
    for (const QString& id : target.desktopIds) {
        const auto found = browserFamilies().constFind(id);
        if (found != browserFamilies().constEnd()) {
            return *found;
        }
    }
    return std::nullopt;
}

QString familyFolder(BrowserFamily family)
{
    return family == BrowserFamily::firefox ? QStringLiteral("firefox") : QStringLiteral("chromium");
}

bool isBrowserTarget(const AutomationTargets::Target* target)
{
    return target && target->channel == AutomationTargets::Channel::browser;
}

} // namespace

BrowserExtensionAccess::BrowserExtensionAccess(std::shared_ptr<AutomationConsentChecking> extension,
                                               QString manifestFolder,
                                               std::shared_ptr<AutomationConsentChecking> others,
                                               std::shared_ptr<AccessAsking> othersAsking)
    : m_extension(std::move(extension))
    , m_manifestFolder(std::move(manifestFolder))
    , m_others(std::move(others))
    , m_othersAsking(std::move(othersAsking))
{
}

std::optional<AutomationConsent> BrowserExtensionAccess::consent(const QString& id) const
{
    const AutomationTargets::Target* target = AutomationTargets::findForApp(id);
    if (!isBrowserTarget(target)) {
        return m_others ? m_others->consent(id) : std::nullopt;
    }
    if (!familyOf(*target) || !m_extension) {
        return std::nullopt; // a browser the extension cannot reach on this system
    }
    bool asked = false;
    for (const QString& desktopId : target->desktopIds) {
        const std::optional<AutomationConsent> consent = m_extension->consent(desktopId);
        if (consent == AutomationConsent::allowed) {
            return AutomationConsent::allowed;
        }
        asked = asked || (consent && consent != AutomationConsent::notRunning);
    }
    return asked ? AutomationConsent::notAsked : AutomationConsent::notRunning;
}

AutomationConsent BrowserExtensionAccess::ask(const QString& id)
{
    const AutomationTargets::Target* target = AutomationTargets::findForApp(id);
    if (!isBrowserTarget(target)) {
        return m_othersAsking ? m_othersAsking->ask(id) : AutomationConsent::notAsked;
    }
    if (familyOf(*target)) {
        registerHost(*target);
    }
    return consent(id).value_or(AutomationConsent::notAsked);
}

bool BrowserExtensionAccess::registerHost(const AutomationTargets::Target& target) const
{
    const std::optional<BrowserFamily> family = familyOf(target);
    if (!family) {
        return false;
    }
    QFile source(m_manifestFolder + QLatin1Char('/') + familyFolder(*family) + QLatin1Char('/')
                 + AutomationTargets::nativeHostFileName());
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcBrowserAccess) << "the browser host's manifest is missing:" << source.fileName();
        return false;
    }
    const QByteArray manifest = source.readAll();
    if (!std::holds_alternative<QJsonObject>(json::parseObject(manifest))) {
        qCWarning(lcBrowserAccess) << "the browser host's manifest is not a JSON object:" << source.fileName();
        return false;
    }
    bool written = true;
    for (const QString& folder : AutomationTargets::nativeHostFolders(target)) {
        QSaveFile file(folder + QLatin1Char('/') + AutomationTargets::nativeHostFileName());
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(manifest) != manifest.size()
            || !file.commit()) {
            qCWarning(lcBrowserAccess) << "cannot register the browser host in" << folder;
            written = false;
        }
    }
    return written;
}

} // namespace brenlux

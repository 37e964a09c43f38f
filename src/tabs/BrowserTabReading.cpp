#include "tabs/BrowserTabReading.h"

#include <QUrl>

namespace brenlux {

QString BrowserTab::itemID() const
{
    return QStringLiteral("browser.") + bundleIdentifier + QLatin1Char('.') + QString::number(window)
        + QLatin1Char('.') + QString::number(index);
}

std::optional<QString> BrowserTab::host() const
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    QString name = parsed.host();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    if (name.startsWith(QLatin1String("www."))) {
        name.remove(0, 4);
    }
    return name;
}

QCoro::Task<std::optional<FrontTab>> BrowserTabReading::frontTab(QString)
{
    co_return std::nullopt;
}

const QHash<QString, BrowserFamily>& browserFamilies()
{
    static const QHash<QString, BrowserFamily> table {
        {QStringLiteral("google-chrome"), BrowserFamily::chromium},
        {QStringLiteral("chromium"), BrowserFamily::chromium},
        {QStringLiteral("brave-browser"), BrowserFamily::chromium},
        {QStringLiteral("microsoft-edge"), BrowserFamily::chromium},
        {QStringLiteral("firefox"), BrowserFamily::firefox},
        {QStringLiteral("firefox-esr"), BrowserFamily::firefox},
    };
    return table;
}

} // namespace brenlux

#include "preferences/SettingsEnums.h"

#include "BuildNumber.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <algorithm>

#ifndef BRENLUX_VERSION
#define BRENLUX_VERSION ""
#endif
#ifndef BRENLUX_WEBSITE_URL
#define BRENLUX_WEBSITE_URL "https://brenlux.app"
#endif
#ifndef BRENLUX_PROFILE_URL
#define BRENLUX_PROFILE_URL "https://x.com/brenluxapp"
#endif
#ifndef BRENLUX_PROFILE_HANDLE
#define BRENLUX_PROFILE_HANDLE "brenluxapp"
#endif
#ifndef BRENLUX_SUPPORT_EMAIL
#define BRENLUX_SUPPORT_EMAIL "support@brenlux.app"
#endif

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Settings", text);
}

template <typename E, std::size_t N>
bool contains(const std::array<E, N>& table, E value)
{
    return std::find(table.begin(), table.end(), value) != table.end();
}

} // namespace

QString title(SettingsPage page)
{
    switch (page) {
    case SettingsPage::general: return tr("General");
    case SettingsPage::shortcuts: return tr("Shortcuts");
    case SettingsPage::appearance: return tr("Appearance");
    case SettingsPage::widgets: return tr("Widgets");
    case SettingsPage::aiUsage: return tr("AI Usage");
    case SettingsPage::activity: return tr("Activity");
    case SettingsPage::calendar: return tr("Calendar");
    case SettingsPage::appsAndPermissions: return tr("Apps & Permissions");
    case SettingsPage::about: return tr("About");
    }
    return {};
}

QString symbolName(SettingsPage page)
{
    // Icon names of the app's own catalog ("icon/<name>").
    switch (page) {
    case SettingsPage::general: return QStringLiteral("gearshape");
    case SettingsPage::shortcuts: return QStringLiteral("keyboard");
    case SettingsPage::appearance: return QStringLiteral("text.pad.header");
    case SettingsPage::widgets: return QStringLiteral("widget.small");
    case SettingsPage::aiUsage: return QStringLiteral("sparkle");
    case SettingsPage::activity: return QStringLiteral("flame");
    case SettingsPage::calendar: return QStringLiteral("calendar");
    case SettingsPage::appsAndPermissions: return QStringLiteral("network");
    case SettingsPage::about: return QStringLiteral("info.circle");
    }
    return {};
}

QString title(SettingsWidget widget)
{
    switch (widget) {
    case SettingsWidget::aiUsage: return tr("AI Usage");
    case SettingsWidget::activity: return tr("Activity");
    case SettingsWidget::calendar: return tr("Calendar");
    case SettingsWidget::music: return tr("Music");
    case SettingsWidget::focusTimer: return tr("Focus Timer");
    case SettingsWidget::downloads: return tr("Downloads");
    case SettingsWidget::systemStats: return tr("System Stats");
    }
    return {};
}

QString summary(SettingsWidget widget)
{
    switch (widget) {
    case SettingsWidget::aiUsage: return tr("Show usage limits and reset times for supported AI tools.");
    case SettingsWidget::activity: return tr("Show your productivity streak and recent activity.");
    case SettingsWidget::calendar: return tr("Show upcoming events from your connected calendars.");
    case SettingsWidget::music: return tr("Show the current track and playback controls.");
    case SettingsWidget::focusTimer: return tr("Add a simple timer for focused work sessions.");
    case SettingsWidget::downloads: return tr("Show active and recent downloads.");
    case SettingsWidget::systemStats:
        return tr("Show quick computer performance information such as CPU, memory, and battery.");
    }
    return {};
}

QString title(AIService service)
{
    switch (service) {
    case AIService::claude: return tr("Claude");
    case AIService::grok: return tr("Grok");
    case AIService::codex: return tr("Codex");
    case AIService::cursor: return tr("Cursor");
    case AIService::gemini: return tr("Gemini");
    case AIService::kimi: return tr("Kimi");
    case AIService::other: return tr("Other");
    }
    return {};
}

QString summary(AIService service)
{
    switch (service) {
    case AIService::claude: return tr("Show Claude usage and available limits in the Overview panel.");
    case AIService::grok: return tr("Show Grok usage and available limits.");
    case AIService::codex: return tr("Show Codex usage and available limits.");
    case AIService::cursor: return tr("Show Cursor usage when available.");
    case AIService::gemini: return tr("Show Gemini usage and available limits.");
    case AIService::kimi: return tr("Show Kimi usage and available limits.");
    case AIService::other: return tr("Show additional supported AI services.");
    }
    return {};
}

QString title(AIRingWindow window)
{
    return window == AIRingWindow::session ? tr("5-hour") : tr("Weekly");
}

QString title(AIServiceStatus status)
{
    switch (status) {
    case AIServiceStatus::notConnected: return tr("Not connected");
    case AIServiceStatus::connected: return tr("Connected");
    case AIServiceStatus::installed: return tr("Installed");
    }
    return {};
}

QString title(UsagePercentageMode mode)
{
    return mode == UsagePercentageMode::used ? tr("Used") : tr("Remaining");
}

QString title(ActivitySource source)
{
    switch (source) {
    case ActivitySource::codingTime: return tr("Coding Time");
    case ActivitySource::aiSessions: return tr("AI Sessions");
    case ActivitySource::gitActivity: return tr("Git Activity");
    case ActivitySource::designActivity: return tr("Design Activity");
    case ActivitySource::workspaceActivity: return tr("Workspace Activity");
    case ActivitySource::generalAppUsage: return tr("General App Usage");
    }
    return {};
}

QString summary(ActivitySource source)
{
    switch (source) {
    case ActivitySource::codingTime:
        return tr("Include time spent in Xcode, Cursor, Terminal, and supported coding apps.");
    case ActivitySource::aiSessions: return tr("Include Claude, Codex, ChatGPT, and other supported AI sessions.");
    case ActivitySource::gitActivity:
        return tr("Include time spent in GitHub Desktop, Tower, Fork, and supported Git apps.");
    case ActivitySource::designActivity: return tr("Include time spent in Figma and supported design apps.");
    case ActivitySource::workspaceActivity: return tr("Include activity inside saved workspaces.");
    case ActivitySource::generalAppUsage: return tr("Include activity from other supported apps.");
    }
    return {};
}

QString title(ActivityHistoryRange range)
{
    switch (range) {
    case ActivityHistoryRange::threeMonths: return tr("3 Months");
    case ActivityHistoryRange::sixMonths: return tr("6 Months");
    case ActivityHistoryRange::twelveMonths: return tr("12 Months");
    }
    return {};
}

QString title(ScreenEdgeChoice choice)
{
    switch (choice) {
    case ScreenEdgeChoice::left: return tr("Left");
    case ScreenEdgeChoice::right: return tr("Right");
    case ScreenEdgeChoice::both: return tr("Both Edges");
    }
    return {};
}

QString title(DisplayChoice choice)
{
    return choice == DisplayChoice::displayWithCursor ? tr("Display with Cursor") : tr("Main Display");
}

QString title(DefaultPanelSection section)
{
    switch (section) {
    case DefaultPanelSection::all: return tr("All");
    case DefaultPanelSection::recents: return tr("Recents");
    case DefaultPanelSection::pinned: return tr("Pinned");
    case DefaultPanelSection::workspaces: return tr("Workspaces");
    }
    return {};
}

QString title(CalendarTimeFormat format)
{
    switch (format) {
    case CalendarTimeFormat::systemDefault: return tr("System Default");
    case CalendarTimeFormat::twelveHour: return tr("12-Hour");
    case CalendarTimeFormat::twentyFourHour: return tr("24-Hour");
    }
    return {};
}

QString title(CalendarAccessStatus status)
{
    switch (status) {
    case CalendarAccessStatus::notRequested: return tr("Not requested");
    case CalendarAccessStatus::connectedSample: return tr("Connected");
    case CalendarAccessStatus::allowed: return tr("Allowed");
    case CalendarAccessStatus::denied: return tr("Not Allowed");
    case CalendarAccessStatus::restricted: return tr("Restricted");
    case CalendarAccessStatus::writeOnly: return tr("Add events only");
    }
    return {};
}

QString title(AppAccessStatus status)
{
    switch (status) {
    case AppAccessStatus::connected: return tr("Connected");
    case AppAccessStatus::notRunning: return tr("Not Running");
    case AppAccessStatus::allowed: return tr("Allowed");
    case AppAccessStatus::notAllowed: return tr("Not Allowed");
    case AppAccessStatus::notAsked: return tr("Not asked yet");
    }
    return {};
}

QString title(SystemPermission permission)
{
    switch (permission) {
    case SystemPermission::accessibility: return tr("Accessibility");
    case SystemPermission::calendar: return tr("Calendar");
    case SystemPermission::automation: return tr("Automation");
    case SystemPermission::notifications: return tr("Notifications");
    }
    return {};
}

QString summary(SystemPermission permission)
{
    switch (permission) {
    case SystemPermission::accessibility: return tr("Required to detect, switch, and control windows and tabs.");
    case SystemPermission::calendar: return tr("Required to show events in the Calendar widget.");
    case SystemPermission::automation: return tr("May be required to control supported apps.");
    case SystemPermission::notifications: return tr("Used for usage warnings, timers, and other alerts.");
    }
    return {};
}

QString title(PermissionStatus status)
{
    switch (status) {
    case PermissionStatus::notChecked: return tr("Not checked");
    case PermissionStatus::allowed: return tr("Allowed");
    case PermissionStatus::notAllowed: return tr("Not Allowed");
    case PermissionStatus::notRequested: return tr("Not requested");
    case PermissionStatus::notNeeded: return tr("Not needed");
    case PermissionStatus::notUsed: return tr("Not used");
    }
    return {};
}

QString accessibilityTabsText()
{
    static const QString text = tr("Lets the left panel list and switch the tabs of apps such as Figma.");
    return text;
}

QString accessibilityUnavailableText()
{
    static const QString text =
        tr("Not needed to switch apps. Individual windows and tabs aren't available in this version of Brenlux.");
    return text;
}

bool SettingsWidgets::isComingSoon(SettingsWidget widget)
{
    return contains(comingSoon, widget);
}

bool SettingsWidgets::isRenderable(SettingsWidget widget)
{
    return contains(renderable, widget);
}

bool AIServices::isRingCapable(AIService service)
{
    return contains(ringCapable, service);
}

bool AIServices::isCommandLineService(AIService service)
{
    return contains(commandLineServices, service);
}

bool grantsAccess(CalendarAccessStatus status)
{
    return status == CalendarAccessStatus::connectedSample || status == CalendarAccessStatus::allowed;
}

bool isNeutral(PermissionStatus status)
{
    return contains(kNeutralPermissionStatuses, status);
}

const std::vector<AICatalog::Entry>& AICatalog::entries()
{
    static const std::vector<Entry> list = [] {
        const std::array<std::pair<const char*, const char*>, 11> rows {{
            {"github-copilot", "GitHub Copilot"},
            {"microsoft-copilot", "Microsoft Copilot"},
            {"perplexity", "Perplexity"},
            {"deepseek", "DeepSeek"},
            {"mistral", "Mistral Le Chat"},
            {"meta-ai", "Meta AI"},
            {"windsurf", "Windsurf"},
            {"jetbrains-ai", "JetBrains AI"},
            {"amazon-q", "Amazon Q Developer"},
            {"qwen", "Qwen"},
            {"poe", "Poe"},
        }};
        std::vector<Entry> result;
        for (const auto& [id, name] : rows) {
            const QString displayName = QString::fromUtf8(name);
            result.push_back(Entry {QString::fromLatin1(id), displayName,
                                    tr("Brenlux doesn't have a way to read %1's plan usage yet. When %1 offers one, "
                                       "it can be connected here.")
                                        .arg(displayName)});
        }
        return result;
    }();
    return list;
}

std::optional<AICatalog::Entry> AICatalog::entry(const QString& id)
{
    for (const auto& candidate : entries()) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

namespace {

std::optional<QString> infoText(const QVariantMap& info, const char* key)
{
    const QVariant value = info.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString text = value.toString();
    // Only blanks and tabs count as empty; line breaks do not.
    const bool blank = std::all_of(text.begin(), text.end(),
                                   [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    if (blank) {
        return std::nullopt;
    }
    return text;
}

} // namespace

AppVersionInfo AppVersionInfo::fromInfo(const std::optional<QVariantMap>& info)
{
    if (!info) {
        return {};
    }
    return AppVersionInfo {infoText(*info, "CFBundleShortVersionString"), infoText(*info, "CFBundleVersion")};
}

AppVersionInfo AppVersionInfo::current()
{
    return fromInfo(QVariantMap {
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(BRENLUX_VERSION)},
        {QStringLiteral("CFBundleVersion"), QStringLiteral(BRENLUX_BUILD)},
    });
}

std::optional<QString> AppVersionInfo::displayText() const
{
    if (!version) {
        return std::nullopt;
    }
    if (build) {
        return tr("Version %1 (%2)").arg(*version, *build);
    }
    return tr("Version %1").arg(*version);
}

AboutDeployment AboutDeployment::configured()
{
    return AboutDeployment {QStringLiteral(BRENLUX_WEBSITE_URL), QStringLiteral(BRENLUX_PROFILE_URL),
                            QStringLiteral(BRENLUX_PROFILE_HANDLE), QStringLiteral(BRENLUX_SUPPORT_EMAIL)};
}

QUrl aboutLinkUrl(AboutLink link, const AppVersionInfo& version, const QString& systemVersion,
                  const AboutDeployment& deployment)
{
    const auto mail = [&](const QList<std::pair<QString, QString>>& items) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(deployment.supportEmail);
        QUrlQuery query;
        for (const auto& [key, value] : items) {
            // Encode every reserved character so the body's line breaks and "&" survive.
            query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        }
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return url;
    };
    switch (link) {
    case AboutLink::website:
        return QUrl(deployment.websiteUrl);
    case AboutLink::followOnX:
        return QUrl(deployment.profileUrl);
    case AboutLink::feedback:
        return mail({{QStringLiteral("subject"), QStringLiteral("Brenlux feedback")}});
    case AboutLink::bugReport: {
        const QString versionLine = QStringLiteral("Brenlux ") + version.displayText().value_or(QStringLiteral("version unknown"));
        const QString body = QStringList {QString(), QString(), QStringLiteral("\u2014"), versionLine,
                                          QStringLiteral("Linux ") + systemVersion}
                                 .join(QLatin1Char('\n'));
        return mail({{QStringLiteral("subject"), QStringLiteral("Brenlux bug report")},
                     {QStringLiteral("body"), body}});
    }
    }
    return {};
}

QString aboutLinkSubtitle(AboutLink link, const AboutDeployment& deployment)
{
    switch (link) {
    case AboutLink::website:
        return tr("Opens %1").arg(QUrl(deployment.websiteUrl).host());
    case AboutLink::followOnX:
        return tr("Opens the developer's X profile (@%1)").arg(deployment.profileHandle);
    case AboutLink::feedback:
    case AboutLink::bugReport:
        return tr("Starts an email to %1").arg(deployment.supportEmail);
    }
    return {};
}

} // namespace brenlux

#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace brenlux {

// The settings enumerations. Each one's raw text is its case name, spelled exactly; converting
// back takes an exact, case-sensitive match. `allCases<E>()` lists cases in declaration order,
// which is the order wherever one is listed. Titles and summaries are texts for people.

enum class SettingsPage { general, shortcuts, appearance, widgets, aiUsage, activity, calendar, appsAndPermissions, about };
enum class SettingsWidget { aiUsage, activity, calendar, music, focusTimer, downloads, systemStats };
enum class AIService { claude, grok, codex, cursor, gemini, kimi, other };
enum class AIRingWindow { session, weekly };
enum class AIServiceStatus { notConnected, connected, installed };
enum class UsagePercentageMode { used, remaining };
enum class ActivitySource { codingTime, aiSessions, gitActivity, designActivity, workspaceActivity, generalAppUsage };
enum class ActivityHistoryRange { threeMonths, sixMonths, twelveMonths };
enum class ShortcutAction {
    openLeftPanel, openRightPanel, openSearch, nextItem, previousItem,
    moveToRightPanel, moveToLeftPanel, openSelectedItem, closePanel
};
enum class ScreenEdgeChoice { left, right, both };
enum class DisplayChoice { displayWithCursor, mainDisplay };
enum class DefaultPanelSection { all, recents, pinned, workspaces };
enum class CalendarTimeFormat { systemDefault, twelveHour, twentyFourHour };
enum class CalendarEventDestination { defaultCalendarApp };
enum class CalendarAccessStatus { notRequested, connectedSample, allowed, denied, restricted, writeOnly };
enum class AppAccessStatus { connected, notRunning, allowed, notAllowed, notAsked };
enum class SystemPermission { accessibility, calendar, automation, notifications };
enum class PermissionStatus { notChecked, allowed, notAllowed, notRequested, notNeeded, notUsed };
enum class ClaudeCodeSample { detected, notFound };
// No raw text.
enum class WindowFeatureAvailability { unavailable, available };

template <typename E>
struct EnumNames;

#define BRENLUX_ENUM_NAMES(E, ...)                                                    \
    template <>                                                                       \
    struct EnumNames<E> {                                                             \
        static constexpr auto names = std::to_array<std::pair<E, const char*>>({__VA_ARGS__}); \
    };

BRENLUX_ENUM_NAMES(SettingsPage, {SettingsPage::general, "general"}, {SettingsPage::shortcuts, "shortcuts"},
                   {SettingsPage::appearance, "appearance"}, {SettingsPage::widgets, "widgets"},
                   {SettingsPage::aiUsage, "aiUsage"}, {SettingsPage::activity, "activity"},
                   {SettingsPage::calendar, "calendar"}, {SettingsPage::appsAndPermissions, "appsAndPermissions"},
                   {SettingsPage::about, "about"})
BRENLUX_ENUM_NAMES(SettingsWidget, {SettingsWidget::aiUsage, "aiUsage"}, {SettingsWidget::activity, "activity"},
                   {SettingsWidget::calendar, "calendar"}, {SettingsWidget::music, "music"},
                   {SettingsWidget::focusTimer, "focusTimer"}, {SettingsWidget::downloads, "downloads"},
                   {SettingsWidget::systemStats, "systemStats"})
BRENLUX_ENUM_NAMES(AIService, {AIService::claude, "claude"}, {AIService::grok, "grok"}, {AIService::codex, "codex"},
                   {AIService::cursor, "cursor"}, {AIService::gemini, "gemini"}, {AIService::kimi, "kimi"},
                   {AIService::other, "other"})
BRENLUX_ENUM_NAMES(AIRingWindow, {AIRingWindow::session, "session"}, {AIRingWindow::weekly, "weekly"})
BRENLUX_ENUM_NAMES(AIServiceStatus, {AIServiceStatus::notConnected, "notConnected"},
                   {AIServiceStatus::connected, "connected"}, {AIServiceStatus::installed, "installed"})
BRENLUX_ENUM_NAMES(UsagePercentageMode, {UsagePercentageMode::used, "used"},
                   {UsagePercentageMode::remaining, "remaining"})
BRENLUX_ENUM_NAMES(ActivitySource, {ActivitySource::codingTime, "codingTime"},
                   {ActivitySource::aiSessions, "aiSessions"}, {ActivitySource::gitActivity, "gitActivity"},
                   {ActivitySource::designActivity, "designActivity"},
                   {ActivitySource::workspaceActivity, "workspaceActivity"},
                   {ActivitySource::generalAppUsage, "generalAppUsage"})
BRENLUX_ENUM_NAMES(ActivityHistoryRange, {ActivityHistoryRange::threeMonths, "threeMonths"},
                   {ActivityHistoryRange::sixMonths, "sixMonths"},
                   {ActivityHistoryRange::twelveMonths, "twelveMonths"})
BRENLUX_ENUM_NAMES(ShortcutAction, {ShortcutAction::openLeftPanel, "openLeftPanel"},
                   {ShortcutAction::openRightPanel, "openRightPanel"}, {ShortcutAction::openSearch, "openSearch"},
                   {ShortcutAction::nextItem, "nextItem"}, {ShortcutAction::previousItem, "previousItem"},
                   {ShortcutAction::moveToRightPanel, "moveToRightPanel"},
                   {ShortcutAction::moveToLeftPanel, "moveToLeftPanel"},
                   {ShortcutAction::openSelectedItem, "openSelectedItem"}, {ShortcutAction::closePanel, "closePanel"})
BRENLUX_ENUM_NAMES(ScreenEdgeChoice, {ScreenEdgeChoice::left, "left"}, {ScreenEdgeChoice::right, "right"},
                   {ScreenEdgeChoice::both, "both"})
BRENLUX_ENUM_NAMES(DisplayChoice, {DisplayChoice::displayWithCursor, "displayWithCursor"},
                   {DisplayChoice::mainDisplay, "mainDisplay"})
BRENLUX_ENUM_NAMES(DefaultPanelSection, {DefaultPanelSection::all, "all"},
                   {DefaultPanelSection::recents, "recents"}, {DefaultPanelSection::pinned, "pinned"},
                   {DefaultPanelSection::workspaces, "workspaces"})
BRENLUX_ENUM_NAMES(CalendarTimeFormat, {CalendarTimeFormat::systemDefault, "systemDefault"},
                   {CalendarTimeFormat::twelveHour, "twelveHour"},
                   {CalendarTimeFormat::twentyFourHour, "twentyFourHour"})
BRENLUX_ENUM_NAMES(CalendarEventDestination, {CalendarEventDestination::defaultCalendarApp, "defaultCalendarApp"})
BRENLUX_ENUM_NAMES(CalendarAccessStatus, {CalendarAccessStatus::notRequested, "notRequested"},
                   {CalendarAccessStatus::connectedSample, "connectedSample"},
                   {CalendarAccessStatus::allowed, "allowed"}, {CalendarAccessStatus::denied, "denied"},
                   {CalendarAccessStatus::restricted, "restricted"}, {CalendarAccessStatus::writeOnly, "writeOnly"})
BRENLUX_ENUM_NAMES(AppAccessStatus, {AppAccessStatus::connected, "connected"},
                   {AppAccessStatus::notRunning, "notRunning"}, {AppAccessStatus::allowed, "allowed"},
                   {AppAccessStatus::notAllowed, "notAllowed"}, {AppAccessStatus::notAsked, "notAsked"})
BRENLUX_ENUM_NAMES(SystemPermission, {SystemPermission::accessibility, "accessibility"},
                   {SystemPermission::calendar, "calendar"}, {SystemPermission::automation, "automation"},
                   {SystemPermission::notifications, "notifications"})
BRENLUX_ENUM_NAMES(PermissionStatus, {PermissionStatus::notChecked, "notChecked"},
                   {PermissionStatus::allowed, "allowed"}, {PermissionStatus::notAllowed, "notAllowed"},
                   {PermissionStatus::notRequested, "notRequested"}, {PermissionStatus::notNeeded, "notNeeded"},
                   {PermissionStatus::notUsed, "notUsed"})
BRENLUX_ENUM_NAMES(ClaudeCodeSample, {ClaudeCodeSample::detected, "detected"},
                   {ClaudeCodeSample::notFound, "notFound"})

#undef BRENLUX_ENUM_NAMES

template <typename E>
QString toText(E value)
{
    for (const auto& [entry, name] : EnumNames<E>::names) {
        if (entry == value) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

template <typename E>
std::optional<E> fromText(const QString& text)
{
    for (const auto& [entry, name] : EnumNames<E>::names) {
        if (text == QLatin1StringView(name)) {
            return entry;
        }
    }
    return std::nullopt;
}

template <typename E>
std::vector<E> allCases()
{
    std::vector<E> cases;
    for (const auto& entry : EnumNames<E>::names) {
        cases.push_back(entry.first);
    }
    return cases;
}

// Titles and summaries (texts for people, looked up in the string table).
QString title(SettingsPage page);
QString symbolName(SettingsPage page);
QString title(SettingsWidget widget);
QString summary(SettingsWidget widget);
QString title(AIService service);
QString summary(AIService service);
QString title(AIRingWindow window);
QString title(AIServiceStatus status);
QString title(UsagePercentageMode mode);
QString title(ActivitySource source);
QString summary(ActivitySource source);
QString title(ActivityHistoryRange range);
QString title(ScreenEdgeChoice choice);
QString title(DisplayChoice choice);
QString title(DefaultPanelSection section);
QString title(CalendarTimeFormat format);
QString title(CalendarAccessStatus status);
QString title(AppAccessStatus status);
QString title(SystemPermission permission);
QString summary(SystemPermission permission);
QString title(PermissionStatus status);

// The Accessibility row's two further texts.
QString accessibilityTabsText();
QString accessibilityUnavailableText();

namespace SettingsWidgets {
// The widgets the right panel can draw, in canonical order.
inline constexpr std::array<SettingsWidget, 4> renderable {SettingsWidget::aiUsage, SettingsWidget::activity,
                                                           SettingsWidget::calendar, SettingsWidget::music};
// Announced only, never shown.
inline constexpr std::array<SettingsWidget, 3> comingSoon {SettingsWidget::focusTimer, SettingsWidget::downloads,
                                                           SettingsWidget::systemStats};
bool isComingSoon(SettingsWidget widget);
bool isRenderable(SettingsWidget widget);
} // namespace SettingsWidgets

namespace AIServices {
// The canonical ring order; "other" never gets a ring.
inline constexpr std::array<AIService, 6> ringCapable {AIService::claude, AIService::grok,   AIService::codex,
                                                       AIService::cursor, AIService::gemini, AIService::kimi};
inline constexpr std::array<AIService, 3> commandLineServices {AIService::grok, AIService::gemini, AIService::kimi};
bool isRingCapable(AIService service);
bool isCommandLineService(AIService service);
} // namespace AIServices

bool grantsAccess(CalendarAccessStatus status);
bool isNeutral(PermissionStatus status);
inline constexpr std::array<PermissionStatus, 4> kNeutralPermissionStatuses {
    PermissionStatus::notChecked, PermissionStatus::notRequested, PermissionStatus::notNeeded,
    PermissionStatus::notUsed};

// AI services that cannot be connected yet.
namespace AICatalog {
struct Entry {
    QString id;
    QString name;
    QString reason;
    bool operator==(const Entry&) const = default;
};
const std::vector<Entry>& entries();
std::optional<Entry> entry(const QString& id);
} // namespace AICatalog

// The app's version as the About page shows it.
struct AppVersionInfo {
    std::optional<QString> version;
    std::optional<QString> build;
    bool operator==(const AppVersionInfo&) const = default;

    // From an information table with "CFBundleShortVersionString" and "CFBundleVersion" texts.
    static AppVersionInfo fromInfo(const std::optional<QVariantMap>& info);
    // This build's own version (from the build system).
    static AppVersionInfo current();
    std::optional<QString> displayText() const;
};

enum class AboutLink { website, followOnX, feedback, bugReport };
inline constexpr std::array<AboutLink, 4> kAboutLinks {AboutLink::website, AboutLink::followOnX,
                                                       AboutLink::feedback, AboutLink::bugReport};

// Deployment values of the About page, from the build configuration.
struct AboutDeployment {
    QString websiteUrl;
    QString profileUrl;
    QString profileHandle;
    QString supportEmail;
    static AboutDeployment configured();
};

QUrl aboutLinkUrl(AboutLink link, const AppVersionInfo& version, const QString& systemVersion,
                  const AboutDeployment& deployment = AboutDeployment::configured());
QString aboutLinkSubtitle(AboutLink link, const AboutDeployment& deployment = AboutDeployment::configured());

} // namespace brenlux

#include "services/ActivityRules.h"

#include "library/LibraryTypes.h"
#include "preferences/SettingsSections.h"

#include <array>

namespace brenlux {

namespace {

constexpr double kStandardGoal = 14400;

constexpr std::array kCodingTime {
    "com.apple.dt.Xcode", "com.todesktop.230313mzl4w4u92", "com.microsoft.VSCode", "com.microsoft.VSCodeInsiders",
    "dev.zed.Zed", "com.sublimetext.", "com.panic.Nova", "com.jetbrains.", "com.apple.Terminal",
    "com.googlecode.iterm2", "dev.warp.Warp-Stable", "com.mitchellh.ghostty", "net.kovidgoyal.kitty",
    "org.alacritty", "com.github.wez.wezterm", "com.exafunction.windsurf", "com.barebones.bbedit",
    // Desktop ids.
    "code", "code-insiders", "code-oss", "codium", "com.visualstudio.code", "com.vscodium.codium", "cursor",
    "dev.zed.Zed-Preview", "zed", "sublime_text", "com.sublimetext.three", "jetbrains-", "org.gnome.Terminal",
    "org.gnome.Console", "org.gnome.Ptyxis", "org.kde.konsole", "xfce4-terminal", "xterm", "kitty", "Alacritty",
    "org.wezfurlong.wezterm", "dev.warp.Warp", "windsurf", "org.kde.kate", "org.gnome.Builder"};

constexpr std::array kAISessions {"com.anthropic.claudefordesktop", "com.openai.chat", "com.openai.codex",
                                  "com.perplexity.", "ai.perplexity.", "com.raycast.", "com.google.gemini",
                                  // Desktop ids.
                                  "claude-desktop", "com.anthropic.claude"};

constexpr std::array kGitActivity {"com.github.GitHubClient", "com.fournova.Tower", "com.DanPristupov.Fork",
                                   "com.torusknot.SourceTreeNotMAS", "com.axosoft.gitkraken", "com.git-tower.",
                                   "com.sublimemerge",
                                   // Desktop ids.
                                   "github-desktop", "io.github.shiftey.Desktop", "gitkraken", "GitKraken",
                                   "sublime_merge", "org.gnome.gitg", "org.kde.kommit"};

constexpr std::array kDesignActivity {"com.figma.Desktop", "com.bohemiancoding.sketch3", "com.framerx.desktop",
                                      "com.framer.", "com.seriflabs.", "com.adobe.", "com.pixelmatorteam.",
                                      "com.linearity.", "design.penpot.", "com.lunacy.", "com.icons8.Lunacy",
                                      // Desktop ids.
                                      "figma-linux", "io.github.Figma_Linux.figma_linux", "org.inkscape.Inkscape",
                                      "org.gimp.GIMP", "gimp", "org.kde.krita", "krita", "lunacy", "penpot-desktop"};

const std::set<ActivitySource>& allSources()
{
    static const std::set<ActivitySource> all {ActivitySource::codingTime,     ActivitySource::aiSessions,
                                               ActivitySource::gitActivity,    ActivitySource::designActivity,
                                               ActivitySource::workspaceActivity, ActivitySource::generalAppUsage};
    return all;
}

} // namespace

namespace ActivityBundles {

std::span<const char* const> codingTime() { return kCodingTime; }
std::span<const char* const> aiSessions() { return kAISessions; }
std::span<const char* const> gitActivity() { return kGitActivity; }
std::span<const char* const> designActivity() { return kDesignActivity; }

bool matches(std::span<const char* const> list, const QString& bundle)
{
    for (const char* entry : list) {
        const QLatin1StringView text(entry);
        if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('-'))) {
            if (bundle.startsWith(text)) {
                return true;
            }
        } else if (bundle == text) {
            return true;
        }
    }
    return false;
}

} // namespace ActivityBundles

const ActivityRules& ActivityRules::standard()
{
    static const ActivityRules rules {allSources(), {}, kStandardGoal, false, true, true, 6};
    return rules;
}

ActivityRules ActivityRules::from(const ActivitySettings& settings, std::set<QString> workspaceBundles)
{
    ActivityRules rules;
    const double goal = static_cast<double>(settings.dailyGoalHours.value_or(0)) * 3600
        + static_cast<double>(settings.dailyGoalMinutes.value_or(0)) * 60;
    rules.goalSeconds = goal > 0 ? goal : kStandardGoal;
    rules.sources = settings.enabledSources;
    rules.workspaceBundles = std::move(workspaceBundles);
    rules.countProductiveDaysOnly = settings.countProductiveDaysOnly;
    rules.showCurrentStreak = settings.showCurrentStreak;
    rules.showBestStreak = settings.showBestStreak;
    switch (settings.history) {
    case ActivityHistoryRange::threeMonths:
        rules.historyMonths = 3;
        break;
    case ActivityHistoryRange::sixMonths:
        rules.historyMonths = 6;
        break;
    case ActivityHistoryRange::twelveMonths:
        rules.historyMonths = 12;
        break;
    }
    return rules;
}

ActivitySource ActivityRules::source(const QString& bundle)
{
    if (ActivityBundles::matches(kCodingTime, bundle)) {
        return ActivitySource::codingTime;
    }
    if (ActivityBundles::matches(kAISessions, bundle)) {
        return ActivitySource::aiSessions;
    }
    if (ActivityBundles::matches(kGitActivity, bundle)) {
        return ActivitySource::gitActivity;
    }
    if (ActivityBundles::matches(kDesignActivity, bundle)) {
        return ActivitySource::designActivity;
    }
    return ActivitySource::generalAppUsage;
}

bool ActivityRules::includes(const QString& bundle) const
{
    if (sources.contains(ActivitySource::workspaceActivity) && workspaceBundles.contains(bundle)) {
        return true;
    }
    return sources.contains(source(bundle));
}

ActivityDays ActivityRules::filteredDays(const ActivityDays& days) const
{
    if (sources == allSources()) {
        return days;
    }
    ActivityDays kept;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        QMap<QString, AppDayUsage> apps;
        for (auto app = day->cbegin(); app != day->cend(); ++app) {
            if (includes(app.key())) {
                apps.insert(app.key(), app.value());
            }
        }
        if (!apps.isEmpty()) {
            kept.insert(day.key(), apps);
        }
    }
    return kept;
}

std::set<QString> workspaceBundles(const QList<LibraryWorkspace>& workspaces)
{
    static const QString prefix = QStringLiteral("app:");
    std::set<QString> bundles;
    for (const LibraryWorkspace& workspace : workspaces) {
        if (!workspace.details) {
            continue;
        }
        for (const LibraryApp& app : workspace.details->apps) {
            if (app.id.startsWith(prefix) && app.id.size() > prefix.size()) {
                bundles.insert(app.id.mid(prefix.size()));
            }
        }
    }
    return bundles;
}

} // namespace brenlux

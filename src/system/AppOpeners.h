#pragma once

#include "system/AppListItem.h"
#include "system/LeftPanelAppRows.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace brenlux {

// Launches an installed app by its desktop-file id.
class AppLaunching {
public:
    virtual ~AppLaunching() = default;
    // True when the launch was requested, false when no such app is installed (or it cannot
    // be started at all).
    virtual bool launch(const QString& bundleIdentifier) = 0;
};

// A short list of diagnostic lines that keeps the newest `kMaxLines`.
class DiagnosticLines {
public:
    static constexpr qsizetype kMaxLines = 50;
    void add(const QString& line);
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// Opens a pinned app: activates its running instance, or launches it.
class PinnedAppOpener {
public:
    PinnedAppOpener(std::function<RunningAppInstancePtr(const QString&)> runningInstance,
                    std::shared_ptr<AppLaunching> launcher);

    void open(const QString& bundleIdentifier);

    std::function<RunningAppInstancePtr(const QString&)> runningInstance;
    std::shared_ptr<AppLaunching> launcher;
    std::function<void()> closePanel = [] {};
    DiagnosticLines diagnostics;
};

// Activates a running-app row, re-testing right before and right after activation that the
// row's process is still the one the row was made for.
class DirectAppOpener {
public:
    DirectAppOpener(std::weak_ptr<LeftPanelAppRows> model, std::function<bool(const AppListItem&)> isLive,
                    std::function<bool(const AppListItem&)> activate, std::function<bool()> isActive);

    void activate(const QString& rowID);
    void activate(const QString& rowID, const std::function<bool()>& isLive, const std::function<bool()>& activate);

    std::weak_ptr<LeftPanelAppRows> model;
    std::function<bool(const AppListItem&)> isLive;
    std::function<bool(const AppListItem&)> activateItem;
    std::function<bool()> isActive;
    std::function<void()> closePanel = [] {};
    DiagnosticLines diagnostics;

private:
    std::optional<AppListItem> activatableRow(const QString& rowID) const;
    void run(const QString& rowID, const std::function<bool()>& isLive, const std::function<bool()>& activate);
};

} // namespace brenlux

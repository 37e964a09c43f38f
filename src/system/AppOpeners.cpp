#include "system/AppOpeners.h"

namespace brenlux {

void DiagnosticLines::add(const QString& line)
{
    while (m_lines.size() >= kMaxLines) {
        m_lines.removeFirst();
    }
    m_lines.append(line);
}

PinnedAppOpener::PinnedAppOpener(std::function<RunningAppInstancePtr(const QString&)> runningInstance_,
                                 std::shared_ptr<AppLaunching> launcher_)
    : runningInstance(std::move(runningInstance_))
    , launcher(std::move(launcher_))
{
}

void PinnedAppOpener::open(const QString& bundleIdentifier)
{
    const QString prefix = bundleIdentifier + QStringLiteral(": ");
    if (RunningAppInstancePtr instance = runningInstance ? runningInstance(bundleIdentifier) : nullptr) {
        if (!instance->activate()) {
            diagnostics.add(prefix + QStringLiteral("activate refused"));
            return;
        }
        diagnostics.add(prefix + QStringLiteral("activated"));
        closePanel();
        return;
    }
    if (launcher && launcher->launch(bundleIdentifier)) {
        diagnostics.add(prefix + QStringLiteral("launch requested"));
        closePanel();
        return;
    }
    diagnostics.add(prefix + QStringLiteral("not installed"));
}

DirectAppOpener::DirectAppOpener(std::weak_ptr<LeftPanelAppRows> model_, std::function<bool(const AppListItem&)> isLive_,
                                 std::function<bool(const AppListItem&)> activate_, std::function<bool()> isActive_)
    : model(std::move(model_))
    , isLive(std::move(isLive_))
    , activateItem(std::move(activate_))
    , isActive(std::move(isActive_))
{
}

std::optional<AppListItem> DirectAppOpener::activatableRow(const QString& rowID) const
{
    if (!isActive || !isActive()) {
        return std::nullopt;
    }
    const auto panel = model.lock();
    if (!panel || !panel->isPresented()) {
        return std::nullopt;
    }
    const auto rows = panel->appRowsContent();
    if (!rows) {
        return std::nullopt;
    }
    for (const AppListItem& row : *rows) {
        if (row.id == rowID && row.openRoute == AppListItem::OpenRoute::activate
            && (row.windowSource.has_value() || row.isRunningInstance)) {
            return row;
        }
    }
    return std::nullopt;
}

void DirectAppOpener::activate(const QString& rowID)
{
    const auto row = activatableRow(rowID);
    if (!row) {
        return;
    }
    run(rowID, [this, row] { return isLive && isLive(*row); }, [this, row] { return activateItem && activateItem(*row); });
}

void DirectAppOpener::activate(const QString& rowID, const std::function<bool()>& live, const std::function<bool()>& act)
{
    if (!activatableRow(rowID)) {
        return;
    }
    run(rowID, live, act);
}

void DirectAppOpener::run(const QString& rowID, const std::function<bool()>& live, const std::function<bool()>& act)
{
    const QString prefix = rowID + QStringLiteral(": open ");
    if (!live()) {
        diagnostics.add(prefix + QStringLiteral("process changed before activate"));
        return;
    }
    if (!act()) {
        diagnostics.add(prefix + QStringLiteral("activate refused"));
        return;
    }
    if (!live()) {
        diagnostics.add(prefix + QStringLiteral("process changed before accept"));
        return;
    }
    diagnostics.add(prefix + QStringLiteral("opened"));
    if (const auto panel = model.lock(); panel && panel->isPresented()) {
        closePanel();
    }
}

} // namespace brenlux

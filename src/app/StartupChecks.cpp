#include "app/StartupChecks.h"

#include "core/Log.h"
#include "panels/PanelShortcutController.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>

namespace brenlux {

BRENLUX_LOG(lcStartup, "app")

namespace StartupChecks {

std::optional<QString> x11DisplayProblem(const QProcessEnvironment& environment)
{
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb"))) {
        return std::nullopt;
    }
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    if (display.isEmpty()) {
        return QCoreApplication::translate("StartupChecks", "Brenlux needs an X11 display (DISPLAY is not set).");
    }
    if (!x11::X11Connection(display).isConnected()) {
        return QCoreApplication::translate("StartupChecks", "Brenlux can't open the X11 display %1.").arg(display);
    }
    return std::nullopt;
}

void logInactiveShortcuts(const PanelShortcutController& shortcuts)
{
    using Kind = PanelShortcutController::Status::Kind;
    const auto report = [](const char* what, const PanelShortcutController::Status& status, const QString& keys) {
        if (status.kind == Kind::off || status.kind == Kind::registered) {
            return;
        }
        const auto text = PanelShortcutController::Status::message(status, keys);
        qCWarning(lcStartup).noquote() << QStringLiteral("%1 shortcut: %2 (code %3)")
                                              .arg(QLatin1String(what), text.value_or(keys))
                                              .arg(status.code);
    };
    for (const auto& [side, combo] : shortcuts.combos()) {
        report(side == PanelSide::left ? "left panel" : "right panel", shortcuts.status(side), combo.keys);
    }
    for (const auto& [id, combo] : shortcuts.extraCombos()) {
        const auto status = shortcuts.extraStatuses().find(id);
        if (status != shortcuts.extraStatuses().end()) {
            report(id == HotKeyId::openSearch ? "open search" : "quick switch", status->second, combo.keys);
        }
    }
}

} // namespace StartupChecks

} // namespace brenlux

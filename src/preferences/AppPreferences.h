#pragma once

#include "panels/PanelShortcutCombo.h"
#include "preferences/PreferenceStore.h"
#include "preferences/SettingsEnums.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace brenlux {

// Screen-edge activation settings.
struct ScreenEdgePreferences {
    bool enabled = false;
    ScreenEdgeChoice edge = ScreenEdgeChoice::both;
    qint64 activationDelay = 250; // milliseconds, 0...2000
    bool closeWhenCursorLeaves = true;
    qint64 closeDelay = 500; // milliseconds, 0...2000
    DisplayChoice showPanelOn = DisplayChoice::displayWithCursor;
    // Empty until the first list is made from the installed apps (makeFirstPatientApps).
    QStringList patientApps;

    bool operator==(const ScreenEdgePreferences&) const = default;
};

// The side-panel shortcuts; a side without an entry has none.
struct PanelShortcutPreferences {
    PanelShortcutTable combos;
    bool operator==(const PanelShortcutPreferences&) const = default;
};

namespace PreferenceKey {
inline const QString screenEdgeEnabled = QStringLiteral("screenEdgeEnabled");
inline const QString screenEdge = QStringLiteral("screenEdge");
inline const QString screenEdgeActivationDelay = QStringLiteral("screenEdgeActivationDelay");
inline const QString closeWhenCursorLeaves = QStringLiteral("closeWhenCursorLeaves");
inline const QString closeDelay = QStringLiteral("closeDelay");
inline const QString showPanelOn = QStringLiteral("showPanelOn");
inline const QString screenEdgePatientApps = QStringLiteral("screenEdgePatientApps");
inline const QString shortcutOpenLeftPanel = QStringLiteral("shortcutOpenLeftPanel");
inline const QString shortcutOpenRightPanel = QStringLiteral("shortcutOpenRightPanel");
inline const QString shortcutOpenSearch = QStringLiteral("shortcutOpenSearch");
inline const QString reduceMotion = QStringLiteral("reduceMotion");
inline const QString onboardingCompleted = QStringLiteral("onboardingCompleted");
inline const QString accessSetupShown = QStringLiteral("accessSetupShown");
} // namespace PreferenceKey

// The defaults: Ctrl+Alt+Space, Alt+Shift+Space and Alt+/.
PanelShortcutCombo defaultShortcut(PanelSide side);
PanelShortcutCombo defaultSearchShortcut();

// The observable panel preferences. Every value is read once from the store at creation;
// each change is written to the store before it is published.
class AppPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    explicit AppPreferences(PreferenceStore& store, QObject* parent = nullptr);

    bool reduceMotion() const { return m_reduceMotion; }
    const ScreenEdgePreferences& screenEdges() const { return m_screenEdges; }
    const PanelShortcutPreferences& shortcuts() const { return m_shortcuts; }
    const std::optional<PanelShortcutCombo>& searchShortcut() const { return m_searchShortcut; }
    PreferenceStore& store() const { return m_store; }

    // Clamps the delays, writes the changed keys and publishes; an equal value does nothing.
    void updateScreenEdges(ScreenEdgePreferences value);
    // Sets or clears one side's shortcut, taking the combination away from the other side
    // and from open search.
    void setShortcut(std::optional<PanelShortcutCombo> combo, PanelSide side);
    // Sets or clears the open-search shortcut, taking the combination away from both sides.
    void setSearchShortcut(std::optional<PanelShortcutCombo> combo);
    // When the store holds no patient-apps list yet, makes `installed` (cut to 50) the list and
    // stores it, so that it stays as first made; a stored list is left as it is.
    void makeFirstPatientApps(const QStringList& installed);
    // The saved reduce-motion switch: writes "reduceMotion", then publishes.
    void setReduceMotion(bool on);

    // "onboardingCompleted" as a Boolean (a Boolean, or the number 0 or 1).
    bool onboardingCompleted() const;

Q_SIGNALS:
    void reduceMotionChanged(bool on);
    void screenEdgesChanged(const brenlux::ScreenEdgePreferences& value);
    void shortcutsChanged(const brenlux::PanelShortcutPreferences& value);
    void searchShortcutChanged(const std::optional<brenlux::PanelShortcutCombo>& value);

private:
    ScreenEdgePreferences loadScreenEdgePreferences() const;
    PanelShortcutPreferences loadShortcutPreferences() const;
    std::optional<PanelShortcutCombo> loadSearchShortcut() const;

    PreferenceStore& m_store;
    bool m_reduceMotion = false;
    ScreenEdgePreferences m_screenEdges;
    PanelShortcutPreferences m_shortcuts;
    std::optional<PanelShortcutCombo> m_searchShortcut;
};

} // namespace brenlux

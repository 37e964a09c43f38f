#include "preferences/AppPreferences.h"

#include "panels/ShortcutValidation.h"
#include "preferences/StoredValues.h"

#include <algorithm>

namespace brenlux {

namespace {

qint64 clampDelay(qint64 value)
{
    return std::clamp<qint64>(value, 0, 2000);
}

std::optional<qint64> delayInRange(const QVariant& stored)
{
    const auto value = storedInteger(stored);
    if (!value || *value < 0 || *value > 2000) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> displayChoiceText(const QVariant& stored)
{
    const auto text = storedText(stored);
    return text && fromText<DisplayChoice>(*text) ? text : std::nullopt;
}

std::optional<QString> screenEdgeText(const QVariant& stored)
{
    const auto text = storedText(stored);
    return text && fromText<ScreenEdgeChoice>(*text) ? text : std::nullopt;
}

const QString& shortcutKey(PanelSide side)
{
    return side == PanelSide::left ? PreferenceKey::shortcutOpenLeftPanel : PreferenceKey::shortcutOpenRightPanel;
}

PanelShortcutCombo normalised(PanelShortcutCombo combo, PanelSide side, std::uint32_t id)
{
    combo.side = side;
    combo.keys = shortcutKeysText(combo.keyCode, combo.carbonModifiers);
    combo.id = id;
    return combo;
}

std::optional<PanelShortcutCombo> entry(const PanelShortcutTable& table, PanelSide side)
{
    if (auto it = table.find(side); it != table.end()) {
        return it->second;
    }
    return std::nullopt;
}

} // namespace

PanelShortcutCombo defaultShortcut(PanelSide side)
{
    // Ctrl+Alt+Space and Alt+Shift+Space: no default binding of the common desktops' window
    // managers and shells uses either, while Alt+Space opens their window menu or launcher.
    const std::uint32_t mask = side == PanelSide::left ? CarbonModifier::control | CarbonModifier::option
                                                       : CarbonModifier::option | CarbonModifier::shift;
    return PanelShortcutCombo {side, KeyCode::space, mask, shortcutKeysText(KeyCode::space, mask),
                               HotKeyId::forSide(side)};
}

PanelShortcutCombo defaultSearchShortcut()
{
    return PanelShortcutCombo {PanelSide::left, KeyCode::slash, CarbonModifier::option,
                               shortcutKeysText(KeyCode::slash, CarbonModifier::option), HotKeyId::openSearch};
}

AppPreferences::AppPreferences(PreferenceStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    m_reduceMotion = readStored(m_store, PreferenceKey::reduceMotion, storedBool).value_or(false);
    m_screenEdges = loadScreenEdgePreferences();
    m_shortcuts = loadShortcutPreferences();
    m_searchShortcut = loadSearchShortcut();
}

ScreenEdgePreferences AppPreferences::loadScreenEdgePreferences() const
{
    ScreenEdgePreferences value;
    value.enabled = readStored(m_store, PreferenceKey::screenEdgeEnabled, storedBool).value_or(false);
    const auto edgeText = readStored(m_store, PreferenceKey::screenEdge, screenEdgeText);
    value.edge = edgeText ? fromText<ScreenEdgeChoice>(*edgeText).value_or(ScreenEdgeChoice::both)
                          : ScreenEdgeChoice::both;
    value.activationDelay = readStored(m_store, PreferenceKey::screenEdgeActivationDelay, delayInRange).value_or(250);
    value.closeWhenCursorLeaves = readStored(m_store, PreferenceKey::closeWhenCursorLeaves, storedBool).value_or(true);
    value.closeDelay = readStored(m_store, PreferenceKey::closeDelay, delayInRange).value_or(500);
    value.showPanelOn = readStored(m_store, PreferenceKey::showPanelOn, displayChoiceText) == QStringLiteral("mainDisplay")
                            ? DisplayChoice::mainDisplay
                            : DisplayChoice::displayWithCursor;
    if (auto apps = readStored(m_store, PreferenceKey::screenEdgePatientApps, storedBundleIdentifiers)) {
        value.patientApps = *apps;
    }
    return value;
}

PanelShortcutPreferences AppPreferences::loadShortcutPreferences() const
{
    PanelShortcutPreferences value;
    for (const PanelSide side : kPanelSides) {
        const QVariant stored = m_store.object(shortcutKey(side));
        if (!stored.isValid() || isUnusableStoredShortcut(stored)) {
            value.combos[side] = defaultShortcut(side);
        } else if (auto combo = decodeStoredShortcut(stored, side)) {
            value.combos[side] = *combo;
        }
    }
    return value;
}

std::optional<PanelShortcutCombo> AppPreferences::loadSearchShortcut() const
{
    const QVariant stored = m_store.object(PreferenceKey::shortcutOpenSearch);
    if (!stored.isValid() || isUnusableStoredShortcut(stored)) {
        return defaultSearchShortcut();
    }
    if (auto combo = decodeStoredShortcut(stored, PanelSide::left)) {
        return normalised(*combo, PanelSide::left, HotKeyId::openSearch);
    }
    return std::nullopt;
}

void AppPreferences::updateScreenEdges(ScreenEdgePreferences value)
{
    value.activationDelay = clampDelay(value.activationDelay);
    value.closeDelay = clampDelay(value.closeDelay);
    if (value == m_screenEdges) {
        return;
    }
    const ScreenEdgePreferences& old = m_screenEdges;
    if (value.enabled != old.enabled) {
        m_store.setObject(PreferenceKey::screenEdgeEnabled, value.enabled);
    }
    if (value.edge != old.edge) {
        m_store.setObject(PreferenceKey::screenEdge, toText(value.edge));
    }
    if (value.activationDelay != old.activationDelay) {
        m_store.setObject(PreferenceKey::screenEdgeActivationDelay, value.activationDelay);
    }
    if (value.closeWhenCursorLeaves != old.closeWhenCursorLeaves) {
        m_store.setObject(PreferenceKey::closeWhenCursorLeaves, value.closeWhenCursorLeaves);
    }
    if (value.closeDelay != old.closeDelay) {
        m_store.setObject(PreferenceKey::closeDelay, value.closeDelay);
    }
    if (value.showPanelOn != old.showPanelOn) {
        m_store.setObject(PreferenceKey::showPanelOn, toText(value.showPanelOn));
    }
    if (value.patientApps != old.patientApps) {
        m_store.setObject(PreferenceKey::screenEdgePatientApps, QVariant(value.patientApps).toList());
    }
    m_screenEdges = value;
    Q_EMIT screenEdgesChanged(m_screenEdges);
}

void AppPreferences::makeFirstPatientApps(const QStringList& installed)
{
    if (m_store.object(PreferenceKey::screenEdgePatientApps).isValid()) {
        return;
    }
    ScreenEdgePreferences value = m_screenEdges;
    value.patientApps = storedBundleIdentifiers(QVariant(installed)).value_or(QStringList());
    if (value.patientApps == m_screenEdges.patientApps) {
        // Nothing to publish, but the (empty) list is stored as made.
        m_store.setObject(PreferenceKey::screenEdgePatientApps, QVariant(value.patientApps).toList());
        return;
    }
    updateScreenEdges(value);
}

void AppPreferences::setShortcut(std::optional<PanelShortcutCombo> combo, PanelSide side)
{
    if (combo) {
        combo = normalised(*combo, side, HotKeyId::forSide(side));
    }
    PanelShortcutTable result = m_shortcuts.combos;
    if (combo) {
        result[side] = *combo;
        for (const PanelSide other : kPanelSides) {
            if (other == side) {
                continue;
            }
            if (auto it = result.find(other); it != result.end() && it->second.sameKeys(*combo)) {
                result.erase(it);
            }
        }
        if (m_searchShortcut && m_searchShortcut->sameKeys(*combo)) {
            m_store.setObject(PreferenceKey::shortcutOpenSearch, storedShortcut(std::nullopt));
            m_searchShortcut.reset();
            Q_EMIT searchShortcutChanged(m_searchShortcut);
        }
    } else {
        result.erase(side);
    }
    if (result == m_shortcuts.combos) {
        return;
    }
    for (const PanelSide each : kPanelSides) {
        const auto before = entry(m_shortcuts.combos, each);
        const auto after = entry(result, each);
        if (before != after) {
            m_store.setObject(shortcutKey(each), storedShortcut(after));
        }
    }
    m_shortcuts.combos = std::move(result);
    Q_EMIT shortcutsChanged(m_shortcuts);
}

void AppPreferences::setSearchShortcut(std::optional<PanelShortcutCombo> combo)
{
    if (combo) {
        combo = normalised(*combo, PanelSide::left, HotKeyId::openSearch);
    }
    if (combo == m_searchShortcut) {
        return;
    }
    if (combo) {
        for (const PanelSide side : kPanelSides) {
            if (auto current = entry(m_shortcuts.combos, side); current && current->sameKeys(*combo)) {
                setShortcut(std::nullopt, side);
            }
        }
    }
    m_store.setObject(PreferenceKey::shortcutOpenSearch, storedShortcut(combo));
    m_searchShortcut = std::move(combo);
    Q_EMIT searchShortcutChanged(m_searchShortcut);
}

void AppPreferences::setReduceMotion(bool on)
{
    if (on == m_reduceMotion) {
        return;
    }
    m_store.setBool(PreferenceKey::reduceMotion, on);
    m_reduceMotion = on;
    Q_EMIT reduceMotionChanged(on);
}

bool AppPreferences::onboardingCompleted() const
{
    const QVariant stored = m_store.object(PreferenceKey::onboardingCompleted);
    if (auto flag = storedBool(stored)) {
        return *flag;
    }
    if (isStoredNumber(stored)) {
        const double number = stored.toDouble();
        if (number == 0.0 || number == 1.0) {
            return number == 1.0;
        }
    }
    return false;
}

} // namespace brenlux

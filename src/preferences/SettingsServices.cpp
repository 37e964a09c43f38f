#include "preferences/SettingsServices.h"

#include "core/Observe.h"
#include "panels/ShortcutValidation.h"

namespace brenlux {

ShortcutRecorder::ShortcutRecorder(QObject* parent)
    : QObject(parent)
{
}

void ShortcutRecorder::startRecording(PanelSide side)
{
    if (isRecording()) {
        return;
    }
    m_recording = side;
    if (m_rejection.erase(side) > 0) {
        Q_EMIT rejectionChanged();
    }
    Q_EMIT recordingChanged();
    begin();
}

void ShortcutRecorder::startRecordingSearch()
{
    if (isRecording()) {
        return;
    }
    m_recordingSearch = true;
    Q_EMIT recordingChanged();
    begin();
}

void ShortcutRecorder::begin()
{
    if (controller) {
        controller->suspend();
    }
    if (installMonitor) {
        QPointer<ShortcutRecorder> self(this);
        m_monitor = installMonitor([self](std::uint16_t keyCode, std::uint64_t flags) {
            if (!self) {
                return false;
            }
            self->handleKey(keyCode, flags);
            return true;
        });
    }
}

void ShortcutRecorder::stopRecording()
{
    if (m_monitor) {
        if (removeMonitor) {
            removeMonitor(*m_monitor);
        }
        m_monitor.reset();
    }
    const bool wasRecording = isRecording();
    m_recording.reset();
    m_recordingSearch = false;
    if (wasRecording) {
        Q_EMIT recordingChanged();
    }
    if (controller && controller->isSuspended()) {
        controller->resume();
    }
}

void ShortcutRecorder::handleKey(std::uint16_t keyCode, std::uint64_t modifierFlags)
{
    const std::uint64_t flags = modifierFlags & KeyEventFlag::deviceIndependentMask;
    if (m_recordingSearch) {
        const auto result = validateShortcut(keyCode, flags);
        if (const auto* accepted = std::get_if<ShortcutAccepted>(&result)) {
            m_searchRejection.reset();
            Q_EMIT rejectionChanged();
            stopRecording();
            if (saveSearch) {
                saveSearch(PanelShortcutCombo {PanelSide::left, accepted->keyCode, accepted->carbonModifiers,
                                               shortcutKeysText(accepted->keyCode, accepted->carbonModifiers),
                                               HotKeyId::openSearch});
            }
        } else if (const auto* rejected = std::get_if<ShortcutRejected>(&result)) {
            m_searchRejection = rejected->message;
            Q_EMIT rejectionChanged();
            stopRecording();
        } else {
            stopRecording();
        }
        return;
    }
    if (!m_recording) {
        return;
    }
    const PanelSide side = *m_recording;
    const auto result = validateShortcut(keyCode, flags);
    if (const auto* accepted = std::get_if<ShortcutAccepted>(&result)) {
        stopRecording();
        if (save) {
            save(PanelShortcutCombo {side, accepted->keyCode, accepted->carbonModifiers,
                                     shortcutKeysText(accepted->keyCode, accepted->carbonModifiers),
                                     HotKeyId::forSide(side)},
                 side);
        }
    } else if (const auto* rejected = std::get_if<ShortcutRejected>(&result)) {
        m_rejection[side] = rejected->message;
        Q_EMIT rejectionChanged();
        stopRecording();
    } else {
        stopRecording();
    }
}

SettingsServices::SettingsServices(AppPreferences& preferences, LaunchAtLoginController* launchAtLogin,
                                   ShortcutRecorder& recorder, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_launchAtLogin(launchAtLogin)
    , m_recorder(recorder)
{
}

Subscription SettingsServices::attachShortcutController(PanelShortcutControlling& controller)
{
    m_shortcuts = WeakInterface<PanelShortcutControlling>(&controller);
    m_recorder.controller = m_shortcuts;
    QPointer<AppPreferences> preferences(&m_preferences);
    m_recorder.save = [preferences](const PanelShortcutCombo& combo, PanelSide side) {
        if (preferences) {
            preferences->setShortcut(combo, side);
        }
    };
    m_recorder.saveSearch = [preferences](const PanelShortcutCombo& combo) {
        if (preferences) {
            preferences->setSearchShortcut(combo);
        }
    };
    const WeakInterface<PanelShortcutControlling> target = m_shortcuts;
    Subscription subscription = observe(&m_preferences, &AppPreferences::shortcuts, &AppPreferences::shortcutsChanged,
                                        [target](const PanelShortcutPreferences& value) {
                                            if (target) {
                                                target->setCombos(value.combos);
                                            }
                                        });
    subscription.add(observe(&m_preferences, &AppPreferences::searchShortcut, &AppPreferences::searchShortcutChanged,
                             [target](const std::optional<PanelShortcutCombo>& combo) {
                                 if (target) {
                                     target->setExtraCombo(combo, HotKeyId::openSearch);
                                 }
                             }));
    return subscription;
}

ScreenEdgeConfiguration screenEdgeConfiguration(const ScreenEdgePreferences& preferences)
{
    ScreenEdgeConfiguration configuration;
    switch (preferences.edge) {
    case ScreenEdgeChoice::left:
        configuration.sides = {PanelSide::left};
        break;
    case ScreenEdgeChoice::right:
        configuration.sides = {PanelSide::right};
        break;
    case ScreenEdgeChoice::both:
        configuration.sides = {PanelSide::left, PanelSide::right};
        break;
    }
    configuration.dwellNs = static_cast<std::uint64_t>(std::max<qint64>(preferences.activationDelay, 0)) * 1'000'000ULL;
    configuration.closesWhenPointerLeaves = preferences.closeWhenCursorLeaves;
    configuration.closeDelay = static_cast<double>(preferences.closeDelay) / 1000.0;
    configuration.patientApps = {preferences.patientApps.begin(), preferences.patientApps.end()};
    configuration.patientDwellNs = 1'000'000'000ULL;
    return configuration;
}

void applyScreenEdgePreferences(const ScreenEdgePreferences& preferences, ScreenEdgeControlling* controller,
                                const std::function<void(DisplayChoice)>& applyDisplayChoice)
{
    if (controller != nullptr) {
        controller->configure(screenEdgeConfiguration(preferences));
        if (preferences.enabled) {
            if (!controller->isEnabled()) {
                controller->setEnabled(true);
                controller->clearLog();
                controller->refresh(true);
            }
        } else if (controller->isEnabled()) {
            controller->setEnabled(false);
            controller->refresh(true);
        }
    }
    if (applyDisplayChoice) {
        applyDisplayChoice(preferences.showPanelOn);
    }
}

} // namespace brenlux

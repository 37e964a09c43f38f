#include "settings/ShortcutsPresenter.h"

#include "panels/PanelShortcutController.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsServices.h"

namespace brenlux {

namespace {

std::optional<PanelSide> sideOf(const QString& row)
{
    if (row == QLatin1String("left")) {
        return PanelSide::left;
    }
    if (row == QLatin1String("right")) {
        return PanelSide::right;
    }
    return std::nullopt;
}

bool sameStored(const std::optional<PanelShortcutCombo>& stored, const PanelShortcutCombo& standard)
{
    return stored && *stored == standard;
}

} // namespace

ShortcutsPresenter::ShortcutsPresenter(AppPreferences& preferences, ShortcutRecorder& recorder, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_recorder(recorder)
{
    connect(&preferences, &AppPreferences::shortcutsChanged, this, &ShortcutsPresenter::changed);
    connect(&preferences, &AppPreferences::searchShortcutChanged, this, &ShortcutsPresenter::changed);
    connect(&recorder, &ShortcutRecorder::recordingChanged, this, &ShortcutsPresenter::changed);
    connect(&recorder, &ShortcutRecorder::rejectionChanged, this, &ShortcutsPresenter::changed);
}

void ShortcutsPresenter::setController(PanelShortcutController* controller)
{
    disconnect(m_statuses);
    disconnect(m_extraStatuses);
    m_controller = controller;
    if (controller != nullptr) {
        m_statuses = connect(controller, &PanelShortcutController::statusesChanged, this, &ShortcutsPresenter::changed);
        m_extraStatuses =
            connect(controller, &PanelShortcutController::extraStatusesChanged, this, &ShortcutsPresenter::changed);
    }
    Q_EMIT changed();
}

std::optional<PanelShortcutCombo> ShortcutsPresenter::stored(const QString& row) const
{
    if (const auto side = sideOf(row)) {
        const auto& combos = m_preferences.shortcuts().combos;
        const auto found = combos.find(*side);
        return found == combos.end() ? std::nullopt : std::optional(found->second);
    }
    return m_preferences.searchShortcut();
}

QVariantMap ShortcutsPresenter::row(const QString& name) const
{
    const std::optional<PanelSide> side = sideOf(name);
    const std::optional<PanelShortcutCombo> combo = stored(name);
    const PanelShortcutCombo standard = side ? defaultShortcut(*side) : defaultSearchShortcut();
    const bool idle = !m_recorder.isRecording();
    const bool isRecording = side ? m_recorder.recording() == side : m_recorder.recordingSearch();

    // The refusal of the last attempt, else the registration status of the stored combo.
    QString message;
    if (side) {
        const auto rejected = m_recorder.rejection().find(*side);
        if (rejected != m_recorder.rejection().end()) {
            message = rejected->second;
        }
    } else if (m_recorder.searchRejection()) {
        message = *m_recorder.searchRejection();
    }
    if (message.isEmpty() && combo && m_controller) {
        std::optional<PanelShortcutController::Status> status;
        if (side) {
            status = m_controller->status(*side);
        } else {
            status = m_controller->searchShortcutStatus();
        }
        if (status) {
            message = PanelShortcutController::Status::message(*status, combo->keys).value_or(QString());
        }
    }

    QVariantMap row;
    row.insert(QStringLiteral("row"), name);
    if (name == QLatin1String("left")) {
        row.insert(QStringLiteral("title"), tr("Open Left Panel"));
        row.insert(QStringLiteral("description"), tr("Show apps, windows, tabs, pinned items, and workspaces."));
    } else if (name == QLatin1String("right")) {
        row.insert(QStringLiteral("title"), tr("Open Right Panel"));
        row.insert(QStringLiteral("description"),
                   tr("Show widgets, usage limits, activity, calendar, and media controls."));
    } else {
        row.insert(QStringLiteral("title"), tr("Open Search"));
        row.insert(QStringLiteral("description"), tr("Open the panel with search focused and ready to type."));
    }
    row.insert(QStringLiteral("keys"), combo ? combo->keys : QString());
    row.insert(QStringLiteral("canRestore"), idle && !sameStored(combo, standard));
    row.insert(QStringLiteral("canClear"), idle && combo.has_value());
    row.insert(QStringLiteral("canRecord"), idle || isRecording);
    row.insert(QStringLiteral("isRecording"), isRecording);
    row.insert(QStringLiteral("message"), message);
    return row;
}

QVariantList ShortcutsPresenter::rows() const
{
    return {row(QStringLiteral("left")), row(QStringLiteral("right")), row(QStringLiteral("search"))};
}

bool ShortcutsPresenter::isAtDefaults(const PanelShortcutTable& combos, const std::optional<PanelShortcutCombo>& search)
{
    for (const PanelSide side : {PanelSide::left, PanelSide::right}) {
        const auto found = combos.find(side);
        if (found == combos.end() || !(found->second == defaultShortcut(side))) {
            return false;
        }
    }
    return search && *search == defaultSearchShortcut();
}

bool ShortcutsPresenter::isAtDefaults() const
{
    return isAtDefaults(m_preferences.shortcuts().combos, m_preferences.searchShortcut());
}

void ShortcutsPresenter::record(const QString& row)
{
    if (const auto side = sideOf(row)) {
        m_recorder.startRecording(*side);
    } else {
        m_recorder.startRecordingSearch();
    }
}

void ShortcutsPresenter::restore(const QString& row)
{
    if (m_recorder.isRecording()) {
        return;
    }
    if (const auto side = sideOf(row)) {
        m_preferences.setShortcut(defaultShortcut(*side), *side);
    } else {
        m_preferences.setSearchShortcut(defaultSearchShortcut());
    }
}

void ShortcutsPresenter::clear(const QString& row)
{
    if (m_recorder.isRecording()) {
        return;
    }
    if (const auto side = sideOf(row)) {
        m_preferences.setShortcut(std::nullopt, *side);
    } else {
        m_preferences.setSearchShortcut(std::nullopt);
    }
}

void ShortcutsPresenter::resetAll()
{
    m_preferences.setShortcut(defaultShortcut(PanelSide::left), PanelSide::left);
    m_preferences.setShortcut(defaultShortcut(PanelSide::right), PanelSide::right);
    m_preferences.setSearchShortcut(defaultSearchShortcut());
}

} // namespace brenlux

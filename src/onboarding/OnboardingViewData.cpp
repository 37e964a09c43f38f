#include "onboarding/OnboardingViewData.h"

#include "panels/ShortcutValidation.h"

namespace brenlux {

OnboardingViewData::OnboardingViewData(QObject* parent)
    : QObject(parent)
{
}

void OnboardingViewData::setModelObject(QObject* object)
{
    auto* model = qobject_cast<OnboardingModel*>(object);
    if (model == m_model) {
        return;
    }
    for (const auto& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    m_model = model;
    if (m_model) {
        m_connections << connect(m_model, &OnboardingModel::settingsChanged, this, &OnboardingViewData::refreshShortcuts)
                      << connect(m_model, &OnboardingModel::sessionChanged, this, &OnboardingViewData::refreshShortcuts)
                      << connect(m_model, &OnboardingModel::sessionChanged, this, &OnboardingViewData::watchAccess);
    }
    watchAccess();
    refreshShortcuts();
    Q_EMIT modelChanged();
}

void OnboardingViewData::watchAccess()
{
    AccessSetupModel* access = m_model ? m_model->access() : nullptr;
    if (access == m_access) {
        return;
    }
    for (const auto& connection : std::as_const(m_accessConnections)) {
        disconnect(connection);
    }
    m_accessConnections.clear();
    m_access = access;
    if (m_access) {
        m_accessConnections << connect(m_access, &AccessSetupModel::rowsChanged, this, &OnboardingViewData::accessChanged)
                            << connect(m_access, &AccessSetupModel::isAskingChanged, this,
                                       &OnboardingViewData::accessChanged);
    }
    Q_EMIT accessChanged();
}

QVariantMap OnboardingViewData::comboData(const std::optional<PanelShortcutCombo>& combo)
{
    if (!combo) {
        return {};
    }
    QVariantList caps;
    for (const ShortcutSpoken::Cap& cap : ShortcutSpoken::caps(combo->keyCode, combo->carbonModifiers)) {
        caps.append(QVariantMap {{QStringLiteral("symbol"), cap.symbol},
                                 {QStringLiteral("word"), cap.word.value_or(QString())},
                                 {QStringLiteral("asset"), cap.asset.value_or(QString())},
                                 {QStringLiteral("width"), cap.width}});
    }
    return {{QStringLiteral("caps"), caps},
            {QStringLiteral("keys"), ShortcutSpoken::symbols(combo->keyCode, combo->carbonModifiers)},
            {QStringLiteral("spoken"), ShortcutSpoken::spoken(combo->keyCode, combo->carbonModifiers)}};
}

void OnboardingViewData::refreshShortcuts()
{
    QVariantMap data;
    const std::optional<OnboardingPanelSettings> settings =
        m_model ? m_model->currentPanelSettings() : std::nullopt;
    if (settings) {
        const auto rejection = [&](PanelSide side) {
            const auto found = settings->rejection.find(side);
            return found != settings->rejection.end() ? found->second : QString();
        };
        const auto notActive = [&](PanelSide side) {
            const auto found = settings->notActive.find(side);
            return found != settings->notActive.end() ? found->second : QString();
        };
        data = {{QStringLiteral("left"), comboData(settings->leftCombo)},
                {QStringLiteral("right"), comboData(settings->rightCombo)},
                {QStringLiteral("recording"), settings->recording ? toText(*settings->recording) : QString()},
                {QStringLiteral("leftRejection"), rejection(PanelSide::left)},
                {QStringLiteral("rightRejection"), rejection(PanelSide::right)},
                {QStringLiteral("leftNotActive"), notActive(PanelSide::left)},
                {QStringLiteral("rightNotActive"), notActive(PanelSide::right)},
                {QStringLiteral("canRecord"), bool(settings->record)},
                {QStringLiteral("screenEdgesOn"), settings->screenEdgesOn}};
    }
    if (data != m_shortcuts) {
        m_shortcuts = data;
        Q_EMIT shortcutsChanged();
    }
}

void OnboardingViewData::record(const QString& sideText)
{
    const std::optional<PanelSide> side = panelSideFromText(sideText);
    const std::optional<OnboardingPanelSettings> settings =
        m_model ? m_model->currentPanelSettings() : std::nullopt;
    if (side && settings && settings->record) {
        settings->record(*side);
    }
}

void OnboardingViewData::cancelRecording()
{
    const std::optional<OnboardingPanelSettings> settings =
        m_model ? m_model->currentPanelSettings() : std::nullopt;
    if (settings && settings->cancelRecording) {
        settings->cancelRecording();
    }
}

void OnboardingViewData::toggleScreenEdges()
{
    const std::optional<OnboardingPanelSettings> settings =
        m_model ? m_model->currentPanelSettings() : std::nullopt;
    if (settings && settings->toggleScreenEdges) {
        settings->toggleScreenEdges();
    }
}

QString OnboardingViewData::stateText(AccessRow::State state)
{
    switch (state) {
    case AccessRow::State::allowed:
        return QStringLiteral("allowed");
    case AccessRow::State::notAllowed:
        return QStringLiteral("notAllowed");
    case AccessRow::State::notAsked:
        return QStringLiteral("notAsked");
    case AccessRow::State::notRunning:
        return QStringLiteral("notRunning");
    }
    return QStringLiteral("notAsked");
}

QVariantList OnboardingViewData::accessRows() const
{
    QVariantList rows;
    if (!m_access) {
        return rows;
    }
    for (const AccessRow& row : m_access->rows()) {
        rows.append(QVariantMap {{QStringLiteral("id"), row.id},
                                 {QStringLiteral("title"), row.title},
                                 {QStringLiteral("detail"), row.detail},
                                 {QStringLiteral("state"), stateText(row.state)}});
    }
    return rows;
}

bool OnboardingViewData::isAsking() const
{
    return m_access && m_access->isAsking();
}

bool OnboardingViewData::isComplete() const
{
    return m_access && m_access->isComplete();
}

bool OnboardingViewData::canAsk() const
{
    return m_access && m_access->canAsk();
}

bool OnboardingViewData::needsBrowserExtension() const
{
    return m_access && m_access->needsBrowserExtension();
}

bool OnboardingViewData::hasNotRunningTarget() const
{
    return m_access && m_access->hasNotRunningTarget();
}

void OnboardingViewData::askAll()
{
    if (m_access && m_access->canAsk()) {
        m_access->askAll();
    }
}

void OnboardingViewData::openSettings(const QString& rowId)
{
    if (!m_access) {
        return;
    }
    for (const AccessRow& row : m_access->rows()) {
        if (row.id == rowId) {
            m_access->openSettings(row);
            return;
        }
    }
}

} // namespace brenlux

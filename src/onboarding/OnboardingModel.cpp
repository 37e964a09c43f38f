#include "onboarding/OnboardingModel.h"

#include "system/AccessSetupModel.h"

#include <cmath>
#include <utility>

namespace brenlux {

QString toText(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return QStringLiteral("welcome");
    case OnboardingStep::panelShortcuts:
        return QStringLiteral("panelShortcuts");
    case OnboardingStep::grantAccess:
        return QStringLiteral("grantAccess");
    case OnboardingStep::finalStep:
        return QStringLiteral("finalStep");
    }
    return QStringLiteral("welcome");
}

std::optional<OnboardingStep> onboardingStepFromText(const QString& text)
{
    for (OnboardingStep step : kOnboardingSteps) {
        if (toText(step) == text) {
            return step;
        }
    }
    return std::nullopt;
}

OnboardingModel::OnboardingModel(QObject* parent)
    : QObject(parent)
{
}

OnboardingModel::~OnboardingModel() = default;

void OnboardingModel::setPresented(bool presented)
{
    const bool wasPresented = std::exchange(m_isPresented, presented);
    if (wasPresented != presented) {
        Q_EMIT presentedChanged();
    }
    if (wasPresented && !presented && currentStep() == OnboardingStep::panelShortcuts) {
        cancelShortcutRecording();
    }
}

void OnboardingModel::cancelShortcutRecording()
{
    if (const std::optional<OnboardingPanelSettings> settings = currentPanelSettings();
        settings && settings->cancelRecording) {
        settings->cancelRecording();
    }
}

void OnboardingModel::setAccess(AccessSetupModel* access)
{
    m_access = access;
    updateAccessPolling();
}

double OnboardingModel::defaultContentHeight(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return 227;
    case OnboardingStep::panelShortcuts:
        return 484;
    case OnboardingStep::grantAccess:
        return 213;
    case OnboardingStep::finalStep:
        return 502;
    }
    return 227;
}

double OnboardingModel::contentHeight() const
{
    const auto found = m_contentHeights.find(currentStep());
    return found != m_contentHeights.end() ? found->second : defaultContentHeight(currentStep());
}

void OnboardingModel::showWelcome()
{
    reset({OnboardingStep::welcome}, false);
}

void OnboardingModel::showAccessOnly()
{
    reset({OnboardingStep::grantAccess}, true);
}

void OnboardingModel::reset(std::vector<OnboardingStep> steps, bool accessOnly)
{
    m_animatesSteps = false;
    setPath(std::move(steps));
    if (m_accessOnly != accessOnly) {
        m_accessOnly = accessOnly;
        Q_EMIT accessOnlyChanged();
    }
    setCompleting(false);
    bumpSession();
}

void OnboardingModel::advance(int session)
{
    if (session != m_session || m_isCompleting) {
        return;
    }
    switch (currentStep()) {
    case OnboardingStep::welcome:
        changeStep([this] { push(OnboardingStep::panelShortcuts); });
        return;
    case OnboardingStep::panelShortcuts:
        changeStep([this] { push(includesGrantAccess ? OnboardingStep::grantAccess : OnboardingStep::finalStep); });
        return;
    case OnboardingStep::grantAccess:
        if (m_accessOnly) {
            if (close) {
                close();
            }
            return;
        }
        changeStep([this] { push(OnboardingStep::finalStep); });
        return;
    case OnboardingStep::finalStep:
        setCompleting(true);
        if (finish) {
            finish();
        }
        return;
    }
}

void OnboardingModel::closeUnlessCompleting()
{
    if (!m_isCompleting && close) {
        close();
    }
}

void OnboardingModel::goBack(int session)
{
    if (session != m_session || !canGoBack()) {
        return;
    }
    const OnboardingStep from = currentStep();
    changeStep([this, from] { back(from); });
}

void OnboardingModel::setContentHeight(const QString& stepText, double height)
{
    const std::optional<OnboardingStep> step = onboardingStepFromText(stepText);
    if (!step || !std::isfinite(height) || height <= 0) {
        return;
    }
    const double rounded = std::ceil(height);
    const auto found = m_contentHeights.find(*step);
    if (found != m_contentHeights.end() && found->second == rounded) {
        return;
    }
    const double before = contentHeight();
    m_contentHeights[*step] = rounded;
    if (contentHeight() != before) {
        Q_EMIT contentHeightChanged();
    }
}

void OnboardingModel::updateAccessPolling()
{
    if (!m_access) {
        return;
    }
    if (m_isPresented && currentStep() == OnboardingStep::grantAccess) {
        m_access->startPolling();
    } else {
        m_access->stopPolling();
    }
}

std::optional<OnboardingPanelSettings> OnboardingModel::currentPanelSettings() const
{
    return panelSettings ? panelSettings() : std::nullopt;
}

void OnboardingModel::setPath(std::vector<OnboardingStep> path)
{
    const double heightBefore = contentHeight();
    const bool couldGoBack = canGoBack();
    const OnboardingStep stepBefore = currentStep();
    m_path = std::move(path);
    // Leaving the shortcut step ends the recording it started.
    if (stepBefore == OnboardingStep::panelShortcuts && currentStep() != OnboardingStep::panelShortcuts) {
        cancelShortcutRecording();
    }
    Q_EMIT pathChanged();
    if (canGoBack() != couldGoBack) {
        Q_EMIT canGoBackChanged();
    }
    if (contentHeight() != heightBefore) {
        Q_EMIT contentHeightChanged();
    }
    updateAccessPolling();
}

void OnboardingModel::push(OnboardingStep step)
{
    std::vector<OnboardingStep> path = m_path;
    path.push_back(step);
    setPath(std::move(path));
}

void OnboardingModel::back(OnboardingStep from)
{
    Q_ASSERT(!m_path.empty());
    if (m_path.empty() || m_path.back() != from) {
        return;
    }
    std::vector<OnboardingStep> path = m_path;
    path.pop_back();
    setPath(std::move(path));
}

void OnboardingModel::setCompleting(bool completing)
{
    if (m_isCompleting == completing) {
        return;
    }
    const bool couldGoBack = canGoBack();
    m_isCompleting = completing;
    Q_EMIT isCompletingChanged();
    if (canGoBack() != couldGoBack) {
        Q_EMIT canGoBackChanged();
    }
}

void OnboardingModel::bumpSession()
{
    ++m_session;
    Q_EMIT sessionChanged();
}

void OnboardingModel::changeStep(const std::function<void()>& change)
{
    m_animatesSteps = m_isPresented && !(reduceMotion && reduceMotion());
    change();
    bumpSession();
}

} // namespace brenlux

#pragma once

#include "panels/PanelShortcutCombo.h"
#include "panels/PanelSide.h"
#include "system/AccessSetupModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brenlux {

// The steps of the first-run flow, in the order they are walked.
enum class OnboardingStep {
    welcome,
    panelShortcuts,
    grantAccess,
    finalStep,
};

inline constexpr std::array<OnboardingStep, 4> kOnboardingSteps {
    OnboardingStep::welcome, OnboardingStep::panelShortcuts, OnboardingStep::grantAccess, OnboardingStep::finalStep};

QString toText(OnboardingStep step);
std::optional<OnboardingStep> onboardingStepFromText(const QString& text);

// A fresh snapshot of what the shortcut and final steps show and act through. The closures
// hold their targets weakly and do nothing once those are gone.
struct OnboardingPanelSettings {
    std::optional<QString> leftShortcut;
    std::optional<QString> rightShortcut;
    bool screenEdgesOn = false;
    std::function<void()> openShortcuts = [] {};
    std::function<void()> openGeneral = [] {};
    std::optional<PanelShortcutCombo> leftCombo;
    std::optional<PanelShortcutCombo> rightCombo;
    std::optional<PanelSide> recording;
    std::map<PanelSide, QString> rejection;
    // Why a side's shortcut does not work now (the "Not active…" line); no entry while it works.
    std::map<PanelSide, QString> notActive;
    std::function<void(PanelSide)> record; // empty when the recorder is gone
    std::function<void()> cancelRecording = [] {};
    std::function<void()> toggleScreenEdges; // empty when the preferences are gone
};

// The observable state behind the first-run flow: the steps walked so far, the session
// counter that drops stale presses, the measured content heights and the access polling that
// runs only while the grant-access step is on screen. Main thread only.
class OnboardingModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentStep READ currentStepText NOTIFY pathChanged)
    Q_PROPERTY(int pathLength READ pathLength NOTIFY pathChanged)
    Q_PROPERTY(bool isCompleting READ isCompleting NOTIFY isCompletingChanged)
    Q_PROPERTY(int session READ session NOTIFY sessionChanged)
    Q_PROPERTY(bool accessOnly READ accessOnly NOTIFY accessOnlyChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(bool animatesSteps READ animatesSteps NOTIFY sessionChanged)
    Q_PROPERTY(bool animates READ animates NOTIFY presentedChanged)

public:
    explicit OnboardingModel(QObject* parent = nullptr);
    ~OnboardingModel() override;

    // Set by the app shell.
    std::function<void()> close = [] {};
    std::function<void()> finish = [] {};
    bool includesGrantAccess = true;
    std::function<std::optional<OnboardingPanelSettings>()> panelSettings;
    std::function<bool()> isRecordingShortcut = [] { return false; };
    std::function<bool()> reduceMotion = [] { return false; };

    void setAccess(AccessSetupModel* access);
    AccessSetupModel* access() const { return m_access; }

    // Written only by the onboarding controller. Closing the panel ends a shortcut recording
    // that the shortcut step started.
    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);

    const std::vector<OnboardingStep>& path() const { return m_path; }
    OnboardingStep currentStep() const { return m_path.empty() ? OnboardingStep::welcome : m_path.back(); }
    QString currentStepText() const { return toText(currentStep()); }
    int pathLength() const { return static_cast<int>(m_path.size()); }
    bool isCompleting() const { return m_isCompleting; }
    int session() const { return m_session; }
    bool accessOnly() const { return m_accessOnly; }
    bool canGoBack() const { return m_path.size() >= 2 && !m_isCompleting; }
    double contentHeight() const;
    const std::map<OnboardingStep, double>& contentHeights() const { return m_contentHeights; }
    // Whether the last step change was animated (the panel is shown and motion is allowed).
    bool animatesSteps() const { return m_animatesSteps; }
    // Whether changes of the card animate now: the panel is shown and motion is allowed.
    bool animates() const { return m_isPresented && !(reduceMotion && reduceMotion()); }

    static double defaultContentHeight(OnboardingStep step);

    void showWelcome();
    void showAccessOnly();
    void reset(std::vector<OnboardingStep> steps, bool accessOnly);

    Q_INVOKABLE void advance(int session);
    Q_INVOKABLE void goBack(int session);
    // Advances from whatever step is current (Return and keypad Enter).
    Q_INVOKABLE void advanceCurrent() { advance(m_session); }
    // Escape: closes unless the final step is completing.
    Q_INVOKABLE void closeUnlessCompleting();

    // Stores a measured content height, rounded up to a whole point and only when it changed, so
    // that a layout that follows the height never loops. Measuring copies pass the session -1.
    Q_INVOKABLE void setContentHeight(const QString& step, double height);

    void updateAccessPolling();

    // A fresh settings snapshot for the shortcut and final steps, or none.
    std::optional<OnboardingPanelSettings> currentPanelSettings() const;
    // Tells the views to rebuild from fresh panel settings.
    void announceSettingsChange() { Q_EMIT settingsChanged(); }

signals:
    void pathChanged();
    void isCompletingChanged();
    void sessionChanged();
    void accessOnlyChanged();
    void canGoBackChanged();
    void contentHeightChanged();
    void settingsChanged();
    void presentedChanged();

private:
    void setPath(std::vector<OnboardingStep> path);
    void push(OnboardingStep step);
    void back(OnboardingStep from);
    void setCompleting(bool completing);
    void bumpSession();
    void cancelShortcutRecording();
    void changeStep(const std::function<void()>& change);

    std::vector<OnboardingStep> m_path {OnboardingStep::welcome};
    bool m_isCompleting = false;
    int m_session = 0;
    std::map<OnboardingStep, double> m_contentHeights;
    QPointer<AccessSetupModel> m_access;
    bool m_accessOnly = false;
    bool m_isPresented = false;
    bool m_animatesSteps = false;
};

} // namespace brenlux

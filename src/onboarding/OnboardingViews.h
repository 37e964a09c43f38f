#pragma once

#include "panels/PanelContent.h"

#include <QUrl>

class QQmlEngine;

namespace brenlux {

class OnboardingModel;

// Makes the onboarding's views ("Brenlux.Onboarding", with the kit and the panel engine's
// types) importable in `engine`.
void prepareOnboardingViews(QQmlEngine& engine);
QUrl onboardingViewUrl();
// The onboarding panel's content: the root view over the model.
PanelContent onboardingContent(OnboardingModel& model);

} // namespace brenlux

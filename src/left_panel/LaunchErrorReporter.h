#pragma once

#include "panels/PanelErrors.h"

#include <QPointer>

#include <optional>

namespace brenlux {

// Shows an app launch from the left panel that failed after it was requested as the left
// toast's error ("<name> could not be opened."), until a later launch succeeds. Main thread only.
class LaunchErrorReporter {
public:
    explicit LaunchErrorReporter(PanelErrorPreviewModel* errors);

    // How a launch ended: `failure` is why it failed, none when it started.
    void outcome(const QString& appName, const std::optional<QString>& failure);

private:
    QPointer<PanelErrorPreviewModel> m_errors;
    std::optional<PanelErrorAlertContent> m_shown;
};

} // namespace brenlux

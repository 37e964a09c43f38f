#include "left_panel/LaunchErrorReporter.h"

#include "left_panel/LeftPanelText.h"

namespace brenlux {

LaunchErrorReporter::LaunchErrorReporter(PanelErrorPreviewModel* errors)
    : m_errors(errors)
{
}

void LaunchErrorReporter::outcome(const QString& appName, const std::optional<QString>& failure)
{
    if (!m_errors) {
        return;
    }
    if (failure) {
        m_shown = PanelErrorAlertContent {leftPanelText("%1 could not be opened.").arg(appName), std::nullopt};
        m_errors->setLeftContent(m_shown);
        return;
    }
    // A good launch takes back only the error this reporter showed, not another one.
    if (m_shown && m_errors->leftContent() == m_shown) {
        m_errors->setLeftContent(std::nullopt);
    }
    m_shown.reset();
}

} // namespace brenlux

#pragma once

#include <QUrl>

class QQmlEngine;

namespace brenlux {

// Makes the left panel's views ("Brenlux.LeftPanel", with the kit's "Brenlux.Ui" and the panel
// engine's types) importable in `engine`, with the app icon provider. LeftPanelView.qml is the
// panel's content: `leftPanelViewUrl()`.
void prepareLeftPanelViews(QQmlEngine& engine);
QUrl leftPanelViewUrl();

} // namespace brenlux

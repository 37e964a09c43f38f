#pragma once

#include <QUrl>

class QQmlEngine;

namespace brenlux {

// Makes the right panel's views ("Brenlux.RightPanel", with the kit's "Brenlux.Ui" and the
// panel engine's types) importable in `engine`, with the media card's cover provider.
// RightPanelView.qml is the panel's content: `rightPanelViewUrl()`, taking `rightPanelModel`.
void prepareRightPanelViews(QQmlEngine& engine);
QUrl rightPanelViewUrl();

} // namespace brenlux

#pragma once

#include <QUrl>

class QQmlEngine;

namespace brenlux {

// Makes the library window's views ("Brenlux.LibraryWindow", with the kit's "Brenlux.Ui")
// importable in `engine`. The window's pages also import the left panel's views, which
// prepareLeftPanelViews makes importable. LibraryWindowView.qml is the window's content:
// `libraryWindowViewUrl()`, taking `library`.
void prepareLibraryWindowViews(QQmlEngine& engine);
QUrl libraryWindowViewUrl();

} // namespace brenlux

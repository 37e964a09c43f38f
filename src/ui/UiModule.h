#pragma once

class QQmlEngine;

namespace brenlux::ui {

// Makes the "Brenlux.Ui" QML module importable in `engine`: registers its C++ types and the
// panel engine's "Brenlux.Panels" and gives the panels the kit's surface to show while they
// have no content (once per process), adds the module's import path and the "image://brenlux"
// provider of the catalog's images. Every engine that loads kit controls calls it first.
void prepareEngine(QQmlEngine& engine);

} // namespace brenlux::ui

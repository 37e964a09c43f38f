#pragma once

#include "app/WindowCoordinator.h"

#include <QStringList>

namespace brenlux::test {

// Records what the window coordinator asks of its presenter.
class RecordingPresenter final : public AppWindowPresenting {
public:
    void showWindow(AppWindow window) override { calls << QStringLiteral("show ") + toText(window); }
    void focusWindow(AppWindow window) override { calls << QStringLiteral("focus ") + toText(window); }
    QStringList calls;
};

} // namespace brenlux::test

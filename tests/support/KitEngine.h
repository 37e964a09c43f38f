#pragma once

#include "ui/UiModule.h"

#include <QQmlEngine>

namespace brenlux::test {

// A QML engine that can load the panels' content: the panel surface is drawn with the kit.
struct KitEngine : QQmlEngine {
    KitEngine() { ui::prepareEngine(*this); }
};

} // namespace brenlux::test

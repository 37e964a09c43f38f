#pragma once

#include "app/RightPanelWiring.h"
#include "panels/PanelMorph.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11WindowShaper.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"

#include "support/KitEngine.h"

#include <memory>
#include <set>

namespace brenlux::test {

// The right panel as the app sets it up, on the test's X display: its window shaped by X
// input shapes, the settings with the given widgets shown, and the model that the app's own
// wiring makes and attaches. Change the settings first, then call wire().
struct RealRightPanel {
    explicit RealRightPanel(const std::set<SettingsWidget>& widgets = {SettingsWidget::aiUsage, SettingsWidget::activity,
                                                                       SettingsWidget::calendar, SettingsWidget::music})
        : panel(PanelSide::right, true, &presentation, &engine, QUrl(), SidePanelController::kRightSize)
        , shaping(std::make_shared<X11WindowShaper>())
        , wiring(settings)
    {
        panel.setWindowShaping(shaping);
        settings.setWidgets(WidgetSettings::normalized(widgets, {}));
    }

    // Makes the model from the settings as they are now and attaches it to the panel.
    RightPanelModel& wire(bool reduceMotion = true)
    {
        wiring.makeModel();
        wiring.attachPanel(panel, [reduceMotion] { return reduceMotion; });
        return *wiring.model();
    }

    KitEngine engine;
    PanelPresentation presentation;
    SidePanelController panel;
    std::shared_ptr<X11WindowShaper> shaping;
    SettingsModel settings;
    RightPanelWiring wiring;
};

} // namespace brenlux::test

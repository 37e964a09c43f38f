#pragma once

#include "system/AppOpeners.h"

#include <QStringList>

namespace brenlux::test {

// Records every launch; only the apps in `installed` launch.
class RecordingAppLauncher final : public AppLaunching {
public:
    bool launch(const QString& id) override
    {
        launched << id;
        return installed.contains(id);
    }

    QStringList installed;
    QStringList launched;
};

} // namespace brenlux::test

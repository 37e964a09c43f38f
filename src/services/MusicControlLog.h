#pragma once

#include "core/Log.h"

#include <QString>

namespace brenlux {

BRENLUX_DECLARE_LOG(lcMusicControl)

// One line of the media area's diagnostics, in the "music-control" category.
void logMusicControl(const QString& line);

} // namespace brenlux

#include "services/MusicControlLog.h"

namespace brenlux {

BRENLUX_LOG(lcMusicControl, "music-control")

void logMusicControl(const QString& line)
{
    qCInfo(lcMusicControl).noquote() << line;
}

} // namespace brenlux

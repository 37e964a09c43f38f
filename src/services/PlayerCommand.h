#pragma once

namespace brenlux {

// The media card's three transport buttons.
enum class PlayerCommand { previous, playPause, next };

} // namespace brenlux

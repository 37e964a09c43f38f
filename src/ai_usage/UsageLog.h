#pragma once

#include "core/Log.h"

namespace brenlux {

// Logging of the usage readers. Never log a token, a cookie or an account id.
BRENLUX_DECLARE_LOG(lcUsageHttp)

} // namespace brenlux

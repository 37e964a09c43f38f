#pragma once

#include <QtGlobal>

namespace brenlux {

// The longest message, in bytes, that the browser extension, its native-messaging host and the
// app pass one another, in either direction. Browsers take no longer message from a host; the
// extension keeps its own messages well below it (MESSAGE_BUDGET in its background.js; a longer
// tab list goes in parts), and a longer one is dropped on arrival, costing that message and not
// the connection.
inline constexpr quint32 kMaxExtensionMessageBytes = 1024 * 1024;

} // namespace brenlux

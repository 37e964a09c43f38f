#pragma once

namespace brenlux {

// The window property that marks a panel window taking search commands (Select All in the
// search field its views have claimed). Side panels set it to true.
inline constexpr const char* kAcceptsSearchCommandsProperty = "acceptsSearchCommands";

} // namespace brenlux

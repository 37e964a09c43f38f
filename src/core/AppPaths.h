#pragma once

#include <QString>

namespace brenlux {

// Where Brenlux keeps its files, following the XDG base-directory rules.
namespace AppPaths {

// $XDG_CONFIG_HOME/brenlux (default ~/.config/brenlux): the preferences file.
QString configDir();
// $XDG_DATA_HOME/Brenlux (default ~/.local/share/Brenlux): the stores.
QString dataDir();
// $XDG_CACHE_HOME/brenlux (default ~/.cache/brenlux): favicons and other caches.
QString cacheDir();
// $XDG_RUNTIME_DIR, or a private folder under /tmp when the session has none.
QString runtimeDir();
// The user's home folder.
QString homeDir();

} // namespace AppPaths

} // namespace brenlux

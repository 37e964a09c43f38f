#pragma once

#include <QString>

#include <sys/types.h>

namespace brenlux {

// Where Brenlux keeps its files, following the XDG base-directory rules.
namespace AppPaths {

// $XDG_CONFIG_HOME/brenlux (default ~/.config/brenlux): the preferences file.
QString configDir();
// $XDG_DATA_HOME/Brenlux (default ~/.local/share/Brenlux): the stores.
QString dataDir();
// $XDG_CACHE_HOME/brenlux (default ~/.cache/brenlux): favicons and other caches.
QString cacheDir();
// $XDG_RUNTIME_DIR when it is a real folder of this user with mode 0700, else a private folder
// under /tmp (the session has none, or it is another user's after su or sudo -u; see
// privateRuntimeFolder), or under the cache folder when /tmp has none to give. Empty when no
// private folder can be had at all.
QString runtimeDir();

// How many names privateRuntimeFolder() tries.
inline constexpr int kRuntimeFolderNames = 10;
// The runtime folder of user `uid` in the shared folder `parent`: the first of
// "brenlux-runtime-<uid>", "brenlux-runtime-<uid>-1" … "-9" that is a real folder (not a
// symlink) owned by `uid` with mode 0700, or, when none is, the first of those names that is
// free, made fresh with mode 0700. A name held by another user, with other modes, or as a
// symlink is never used. Every launch of the same user walks the same names, so a later
// launch finds the folder (and the single-instance socket in it) of the one before. Empty
// when every name is taken or the parent can't be written.
QString privateRuntimeFolder(const QString& parent, uid_t uid);
// The user's home folder.
QString homeDir();

} // namespace AppPaths

} // namespace brenlux

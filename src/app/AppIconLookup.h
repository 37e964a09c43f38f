#pragma once

#include <QIcon>
#include <QString>

#include <functional>

namespace brenlux {

class DesktopEntryIndex;

// The icon of an app by the path of its desktop file, for the panel's rows: only a path the
// index lists is read; its Icon= through the icon theme (or as a file when absolute), else the
// theme's generic program icon, else a null icon. The index must outlive the function.
std::function<QIcon(const QString& bundlePath)> appIconLookup(const DesktopEntryIndex& index);

} // namespace brenlux

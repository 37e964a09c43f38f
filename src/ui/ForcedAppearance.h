#pragma once

#include <QVariant>
#include <QWindow>

namespace brenlux {

// The window property that makes a window draw in the dark appearance whatever the desktop
// uses. The kit's controls read their colours through their window's appearance
// (`WindowAppearance`), which honours it; a window without it follows the desktop.
inline constexpr char kForcedDarkAppearanceProperty[] = "brenluxForcedDarkAppearance";

// Makes `window` draw dark from now on (before or after its content is loaded). Header-only,
// so that any subsystem that makes a window can call it.
inline void forceDarkAppearance(QWindow& window)
{
    window.setProperty(kForcedDarkAppearanceProperty, true);
}

inline bool isForcedDark(const QWindow& window)
{
    return window.property(kForcedDarkAppearanceProperty).toBool();
}

} // namespace brenlux

#pragma once

#include <QString>
#include <QVariant>
#include <QWindow>

namespace brenlux {

// The window property that sets the appearance a window draws in: "dark" draws it dark
// whatever the desktop uses; without it (or with any other value) the window follows the
// desktop. The kit's controls read their colours through their window's appearance
// (`WindowAppearance`), which honours it.
inline constexpr char kWindowAppearanceProperty[] = "brenluxAppearance";

// Makes `window` draw dark from now on (before or after its content is loaded). Header-only,
// so that any subsystem that makes a window can call it.
inline void forceDarkAppearance(QWindow& window)
{
    window.setProperty(kWindowAppearanceProperty, QStringLiteral("dark"));
}

inline bool isForcedDark(const QWindow& window)
{
    return window.property(kWindowAppearanceProperty).toString() == QLatin1String("dark");
}

} // namespace brenlux

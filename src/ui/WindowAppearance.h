#pragma once

#include "ui/AssetCatalog.h"

#include <QObject>
#include <QPointer>
#include <QQmlPropertyMap>

class QWindow;

namespace brenlux {

// The appearance one window draws in: dark when the window is forced dark
// (`forceDarkAppearance`), otherwise the desktop's, as the shared `Theme` follows it. One per
// window, made on first ask as the window's child; it tells when the window's appearance
// changes (the window is forced, or the desktop changes under a window that follows it).
class WindowAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool forcedDark READ isForcedDark NOTIFY changed)
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)
    Q_PROPERTY(QQmlPropertyMap* colors READ colors NOTIFY changed)

public:
    // The appearance of `window` (never null for a window).
    static WindowAppearance* of(QWindow* window);

    Appearance appearance() const { return m_appearance; }
    bool isDark() const { return m_appearance == Appearance::dark; }
    bool isForcedDark() const { return m_forcedDark; }
    // Every colour token in this window's appearance, by name.
    QQmlPropertyMap* colors() const { return colorsIn(m_appearance); }
    QColor color(const QString& name) const;

    // The colour tokens of one appearance; shared by every window drawn in it.
    static QQmlPropertyMap* colorsIn(Appearance appearance);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowAppearance(QWindow* window);
    void refresh();

    QPointer<QWindow> m_window;
    bool m_forcedDark = false;
    Appearance m_appearance = Appearance::light;
};

} // namespace brenlux

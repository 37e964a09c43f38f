#pragma once

#include <QObject>

namespace brenlux {

// The panels' shared surface opacity (1.0 at start), set from the appearance settings and read
// by every panel surface (as the QML singleton `PanelAppearance` of "Brenlux.Panels").
class PanelAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(double surfaceOpacity READ surfaceOpacity WRITE setSurfaceOpacity NOTIFY surfaceOpacityChanged)

public:
    static PanelAppearance& shared();

    double surfaceOpacity() const { return m_surfaceOpacity; }
    void setSurfaceOpacity(double value);

Q_SIGNALS:
    void surfaceOpacityChanged(double value);

private:
    PanelAppearance() = default;
    double m_surfaceOpacity = 1.0;
};

} // namespace brenlux

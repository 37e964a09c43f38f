#pragma once

#include <QEasingCurve>

namespace brenlux {

// The layout spring of the panels as a QML animation: damping 1 (critically damped), run over
// 1.5 response times, when it has come to rest to the eye.
QEasingCurve criticalSpringEasing();
// The animation's length in milliseconds for a spring response in seconds.
int criticalSpringDuration(double response);

} // namespace brenlux

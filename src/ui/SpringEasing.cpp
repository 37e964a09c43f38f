#include "ui/SpringEasing.h"

#include <cmath>
#include <numbers>

namespace brenlux {

namespace {

// 1 - (1 + wt) e^(-wt) with w = 2 pi / r, so wt = 3 pi p at progress p whatever the response;
// scaled to end exactly at 1.
qreal criticalSpring(qreal progress)
{
    const auto at = [](double p) {
        const double x = 3 * std::numbers::pi * p;
        return 1 - (1 + x) * std::exp(-x);
    };
    return progress >= 1 ? 1 : at(progress) / at(1);
}

} // namespace

QEasingCurve criticalSpringEasing()
{
    QEasingCurve curve;
    curve.setCustomType(&criticalSpring);
    return curve;
}

int criticalSpringDuration(double response)
{
    return int(std::lround(1.5 * response * 1000));
}

} // namespace brenlux

#include "app/AppearanceMotion.h"

#include <algorithm>

namespace brenlux::AppearanceMotion {

namespace {

double clampUnit(double value)
{
    return std::min(value, 1.0);
}

} // namespace

double surfaceOpacity(double transparency)
{
    return transparency <= 0 ? 1.0 : 1.0 - 0.35 * clampUnit(transparency);
}

double motionFactor(double animationSpeed)
{
    return animationSpeed <= 0 ? 1.45 : 1.45 - 0.9 * clampUnit(animationSpeed);
}

} // namespace brenlux::AppearanceMotion

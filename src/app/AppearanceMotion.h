#pragma once

namespace brenlux {

// How the appearance settings set the panels' look and motion.
namespace AppearanceMotion {

// 1.0 for no transparency, down to 0.65 at full transparency.
double surfaceOpacity(double transparency);
// 1.45 (slowest) down to 0.55 (fastest); speeds above 1 count as 1.
double motionFactor(double animationSpeed);
inline double panelSpringResponse(double animationSpeed) { return 0.45 * motionFactor(animationSpeed); }
inline double layoutAnimationResponse(double animationSpeed) { return 0.35 * motionFactor(animationSpeed); }

} // namespace AppearanceMotion

} // namespace brenlux

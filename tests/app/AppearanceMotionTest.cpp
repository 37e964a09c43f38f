#include "app/AppearanceMotion.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

TEST(AppearanceMotion, MapsTransparencyAndSpeed)
{
    EXPECT_DOUBLE_EQ(AppearanceMotion::surfaceOpacity(0.5), 0.825);
    EXPECT_DOUBLE_EQ(AppearanceMotion::surfaceOpacity(0.0), 1.0);
    EXPECT_DOUBLE_EQ(AppearanceMotion::surfaceOpacity(-1.0), 1.0);
    EXPECT_DOUBLE_EQ(AppearanceMotion::surfaceOpacity(3.0), 0.65);
    EXPECT_NEAR(AppearanceMotion::panelSpringResponse(0.0), 0.6525, 1e-12);
    EXPECT_NEAR(AppearanceMotion::layoutAnimationResponse(0.0), 0.5075, 1e-12);
    EXPECT_NEAR(AppearanceMotion::panelSpringResponse(1.0), 0.2475, 1e-12);
    EXPECT_NEAR(AppearanceMotion::layoutAnimationResponse(1.0), 0.1925, 1e-12);
    EXPECT_NEAR(AppearanceMotion::panelSpringResponse(4.0), 0.2475, 1e-12);
}

} // namespace

#include "panels/ReduceMotionSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using brenlux::ReduceMotionSource;

namespace {

class FakeSystemSetting final : public brenlux::SystemReduceMotionSetting {
public:
    bool value = false;
    bool reduceMotion() const override { return value; }
    void set(bool on)
    {
        value = on;
        emit changed();
    }
};

TEST(ReduceMotionSource, AnyInputTurnsItOn)
{
    FakeSystemSetting system;
    system.value = true;
    ReduceMotionSource source(&system);
    EXPECT_TRUE(source.isOn()) << "the system setting is read at construction";
    QSignalSpy published(&source, &ReduceMotionSource::isOnChanged);

    source.setPreference(false);
    EXPECT_TRUE(source.isOn());
    EXPECT_EQ(published.count(), 0) << "the system still asks for reduced motion";

    system.set(false);
    EXPECT_FALSE(source.isOn());
    source.setSimulated(true);
    source.setSimulated(false);
    ASSERT_EQ(published.count(), 3);
    EXPECT_EQ(published[1][0].toBool(), true);
    EXPECT_EQ(published[2][0].toBool(), false);

    source.setPreference(true);
    source.setPreference(true);
    EXPECT_EQ(published.count(), 4) << "the same value twice publishes once";
}

TEST(ReduceMotionSource, QueryReadsAfreshAndFollowsTheSourceLifetime)
{
    FakeSystemSetting system;
    auto source = std::make_unique<ReduceMotionSource>(&system);
    const auto query = source->query();
    EXPECT_FALSE(query());
    system.value = true; // not announced: the query still sees it
    EXPECT_TRUE(query());
    source.reset();
    EXPECT_FALSE(query());
}

TEST(ReduceMotionSource, NoSystemSettingMeansOff)
{
    ReduceMotionSource source(nullptr);
    EXPECT_FALSE(source.isOn());
    source.setSimulated(true);
    EXPECT_TRUE(source.shouldReduceMotion());
}

} // namespace

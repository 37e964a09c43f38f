#include "core/Observe.h"
#include "core/Subscription.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Counter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
public:
    int value() const { return m_value; }
    void setValue(int value)
    {
        if (m_value != value) {
            m_value = value;
            Q_EMIT valueChanged(value);
        }
    }
Q_SIGNALS:
    void valueChanged(int);

private:
    int m_value = 7;
};

TEST(Subscription, DroppingItEndsConnectionsAndRunsCancelOnce)
{
    Counter counter;
    int calls = 0;
    int cancels = 0;
    {
        brenlux::Subscription sub(QObject::connect(&counter, &Counter::valueChanged, [&] { ++calls; }));
        sub.add(brenlux::Subscription([&] { ++cancels; }));
        counter.setValue(1);
        EXPECT_TRUE(sub.isActive());
    }
    counter.setValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancels, 1);
}

TEST(Subscription, MoveTransfersOwnership)
{
    Counter counter;
    int calls = 0;
    brenlux::Subscription outer;
    {
        brenlux::Subscription inner(QObject::connect(&counter, &Counter::valueChanged, [&] { ++calls; }));
        outer = std::move(inner);
        EXPECT_FALSE(inner.isActive()); // NOLINT(bugprone-use-after-move)
    }
    counter.setValue(3);
    EXPECT_EQ(calls, 1);
    outer.reset();
    counter.setValue(4);
    EXPECT_EQ(calls, 1);
}

TEST(Observe, DeliversCurrentValueThenEveryChange)
{
    Counter counter;
    std::vector<int> seen;
    auto sub = brenlux::observe(&counter, &Counter::value, &Counter::valueChanged, [&](int v) { seen.push_back(v); });
    counter.setValue(8);
    counter.setValue(9);
    EXPECT_EQ(seen, (std::vector<int> {7, 8, 9}));

    sub.reset();
    counter.setValue(10);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Observe, ChangesOnlySkipsTheCurrentValue)
{
    Counter counter;
    std::vector<int> seen;
    auto sub = brenlux::observeChanges(&counter, &Counter::value, &Counter::valueChanged,
                                       [&](int v) { seen.push_back(v); });
    counter.setValue(1);
    EXPECT_EQ(seen, (std::vector<int> {1}));
}

TEST(Observe, ObservedObjectGoingAwayIsSafe)
{
    auto counter = std::make_unique<Counter>();
    int calls = 0;
    auto sub = brenlux::observe(counter.get(), &Counter::value, &Counter::valueChanged, [&](int) { ++calls; });
    counter.reset();
    sub.reset(); // disconnecting a connection whose sender is gone must not crash
    EXPECT_EQ(calls, 1);
}

// Followers of one derived value hear it at once and then only when it differs: here the value's
// parity, so 7 → 9 → 11 is one odd value and 12 the first change.
TEST(Observe, FollowDistinctHandsOverEachDifferentMappedValueOnce)
{
    const auto parity = [](int v) { return v % 2; };
    const struct {
        const char* name;
        bool current;
        std::vector<int> expected;
    } cases[] = {
        {"with the current value", true, {1, 0, 1}},
        {"changes only", false, {0, 1}},
    };
    for (const auto& c : cases) {
        Counter counter;
        std::vector<int> seen;
        const auto heard = [&](int v) { seen.push_back(v); };
        auto sub = c.current
            ? brenlux::followDistinct(&counter, &Counter::value, &Counter::valueChanged, parity, heard)
            : brenlux::followDistinctChanges(&counter, &Counter::value, &Counter::valueChanged, parity, heard);
        for (int value : {9, 11, 12, 14, 15}) {
            counter.setValue(value);
        }
        EXPECT_EQ(seen, c.expected) << c.name;
        sub.reset();
        counter.setValue(16);
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

} // namespace

#include "SubscriptionTest.moc"

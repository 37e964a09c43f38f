#include "panels/ScreenEdgeGeometry.h"
#include "panels/ScreenEdgeRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brenlux;
using Event = ScreenEdgeRules::Event;

namespace {

PanelDisplay display(QString id, QRectF frame, QRectF visible = {})
{
    return PanelDisplay {std::move(id), frame, visible.isNull() ? frame : visible};
}

// One 1920 × 1080 display with a 25-point top panel.
ScreenEdgeGeometry single()
{
    const PanelDisplay d = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1055));
    return ScreenEdgeGeometry::make(d, {d});
}

TEST(ScreenEdgeGeometry, SingleDisplayEdgesAndExclusions)
{
    const ScreenEdgeGeometry g = single();
    EXPECT_EQ(g.leftX, 0);
    EXPECT_EQ(g.rightX, 1919);
    EXPECT_EQ(g.topExclusion, 32);
    EXPECT_EQ(g.outerSegments.at(PanelSide::left), (std::vector<VerticalRange> {{0, 1080}}));
    EXPECT_TRUE(g.sharedSegments(PanelSide::left).empty());

    struct Case {
        PanelSide side;
        double x, y;
        bool atEdge;
    };
    const std::vector<Case> cases {
        {PanelSide::left, 0, 500, true},     {PanelSide::left, 1, 500, true},
        {PanelSide::left, 1.5, 500, false},  {PanelSide::right, 1918, 500, true},
        {PanelSide::right, 1917.5, 500, false}, {PanelSide::right, 1919, 500, true},
        {PanelSide::left, 0, 32, true},      {PanelSide::left, 0, 31.5, false},
        {PanelSide::left, 0, 1048, true},    {PanelSide::left, 0, 1048.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.isAtEdge(c.side, c.x, c.y), c.atEdge) << toText(c.side).toStdString() << " " << c.x << "," << c.y;
    }
}

TEST(ScreenEdgeGeometry, TopExclusionFollowsATallPanel)
{
    const PanelDisplay d = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040));
    EXPECT_EQ(ScreenEdgeGeometry::make(d, {d}).topExclusion, 40);
}

TEST(ScreenEdgeGeometry, SharedEdgesUseTheWiderBandAndRearmDistance)
{
    const PanelDisplay a = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080));
    const PanelDisplay b = display(QStringLiteral("B"), QRectF(1920, 0, 1920, 1080));
    const ScreenEdgeGeometry g = ScreenEdgeGeometry::make(a, {a, b});
    EXPECT_TRUE(g.outerSegments.at(PanelSide::right).empty());
    EXPECT_EQ(g.sharedSegments(PanelSide::right), (std::vector<VerticalRange> {{0, 1080}}));
    EXPECT_TRUE(g.isAtEdge(PanelSide::right, 1919 - 16, 500));
    EXPECT_FALSE(g.isAtEdge(PanelSide::right, 1919 - 17, 500));
    EXPECT_FALSE(g.isAtEdge(PanelSide::right, 1921, 500)); // on the other display
    EXPECT_FALSE(g.isBeyondRearmDistance(PanelSide::right, 1919 - 20, 500));
    EXPECT_TRUE(g.isBeyondRearmDistance(PanelSide::right, 1919 - 21, 500));
    EXPECT_TRUE(g.isBeyondRearmDistance(PanelSide::left, 5, 500));
    EXPECT_FALSE(g.isBeyondRearmDistance(PanelSide::left, 4, 500));
}

TEST(ScreenEdgeGeometry, TallDisplayBesideAShortOne)
{
    const PanelDisplay tall = display(QStringLiteral("T"), QRectF(0, 0, 1000, 2000));
    const PanelDisplay shortOne = display(QStringLiteral("S"), QRectF(1000, 500, 800, 600));
    const ScreenEdgeGeometry g = ScreenEdgeGeometry::make(tall, {tall, shortOne});
    EXPECT_EQ(g.outerSegments.at(PanelSide::right), (std::vector<VerticalRange> {{0, 500}, {1100, 2000}}));
    EXPECT_EQ(g.sharedSegments(PanelSide::right), (std::vector<VerticalRange> {{500, 1100}}));
    EXPECT_EQ(g.activeSpan(PanelSide::right, 300), (VerticalRange {32, 500}));
    EXPECT_EQ(g.activeSpan(PanelSide::right, 800), (VerticalRange {500, 1100}));
    EXPECT_EQ(g.activeSpan(PanelSide::right, 1500), (VerticalRange {1100, 1968}));
    EXPECT_FALSE(g.activeSpan(PanelSide::right, 2500).has_value());
    EXPECT_FALSE(g.fastCountsAt(PanelSide::right, 800));
    EXPECT_TRUE(g.fastCountsAt(PanelSide::right, 300));
}

TEST(ScreenEdgeDock, PreferenceOrVisibleFrame)
{
    const PanelDisplay plain = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080));
    const PanelDisplay leftDock = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), QRectF(60, 0, 1860, 1080));
    const PanelDisplay rightDock = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1860, 1080));
    const PanelDisplay nearly = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080), QRectF(0.4, 0, 1919.6, 1080));
    const QString pref = QStringLiteral("the dock preference");
    const QString frame = QStringLiteral("the visible frame");
    EXPECT_EQ(ScreenEdgeDock::read(QStringLiteral("left"), plain), (ScreenEdgeDock::Reading {PanelSide::left, pref}));
    EXPECT_EQ(ScreenEdgeDock::read(QStringLiteral("right"), plain), (ScreenEdgeDock::Reading {PanelSide::right, pref}));
    EXPECT_EQ(ScreenEdgeDock::read(QStringLiteral("bottom"), leftDock), (ScreenEdgeDock::Reading {std::nullopt, pref}));
    EXPECT_EQ(ScreenEdgeDock::read(std::nullopt, leftDock), (ScreenEdgeDock::Reading {PanelSide::left, frame}));
    EXPECT_EQ(ScreenEdgeDock::read(QStringLiteral("top"), rightDock), (ScreenEdgeDock::Reading {PanelSide::right, frame}));
    EXPECT_EQ(ScreenEdgeDock::read(std::nullopt, nearly).side, std::nullopt);
    EXPECT_EQ(ScreenEdgeDock::read(std::nullopt, nearly).source,
              QStringLiteral("the visible frame; a hidden side dock isn't detected"));
}

std::vector<ScreenEdgeFastArrival::Sample> towardRight(int count, double step, double dy = 0)
{
    std::vector<ScreenEdgeFastArrival::Sample> samples;
    for (int i = 0; i < count; ++i) {
        samples.push_back({QPointF(1000 + i * step, 500 + i * dy), 1'000'000'000ULL + i * 8'000'000ULL, false});
    }
    return samples;
}

TEST(ScreenEdgeFastArrival, Rules)
{
    // 11 samples 8 ms apart, 10 points each: 100 points in 80 ms = 1,250 points per second.
    auto fast = towardRight(11, 10);
    const std::uint64_t now = fast.back().time + 2'000'000;
    EXPECT_TRUE(ScreenEdgeFastArrival::detect(fast, PanelSide::right, now));
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(fast, PanelSide::left, now));
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(fast, PanelSide::right, fast.back().time + 41'000'000)) << "too old";
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(fast, PanelSide::right, fast.back().time - 1)) << "in the future";
    EXPECT_FALSE(ScreenEdgeFastArrival::detect({}, PanelSide::right, now));

    auto back = fast;
    back[5].point.setX(back[4].point.x() - 2);
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(back, PanelSide::right, now)) << "moved away";

    auto held = fast;
    held[7].buttonsHeld = true;
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(held, PanelSide::right, now));

    const auto two = towardRight(2, 40);
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(two, PanelSide::right, two.back().time));

    // 50 points of travel with 30 of vertical movement (5 samples of 12.5 / 7.5 points).
    const auto steep = towardRight(5, 12.5, 7.5);
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(steep, PanelSide::right, steep.back().time));
    const auto flat = towardRight(5, 12.5, 0);
    EXPECT_TRUE(ScreenEdgeFastArrival::detect(flat, PanelSide::right, flat.back().time));

    auto gap = fast;
    for (std::size_t i = 6; i < gap.size(); ++i) {
        gap[i].time += 41'000'000;
    }
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(gap, PanelSide::right, gap.back().time)) << "a step over 40 ms";

    auto slow = towardRight(11, 6); // 60 points in 80 ms = 750 points per second
    EXPECT_FALSE(ScreenEdgeFastArrival::detect(slow, PanelSide::right, slow.back().time));
}

struct RulesFixture {
    ScreenEdgeRules rules {single(), 250'000'000, {}};
    std::uint64_t t = 1'000'000'000;
    std::vector<Event> step(double x, double y, bool buttons = false, std::set<PanelSide> fast = {})
    {
        return rules.step(buttons, t, fast, QPointF(x, y));
    }
};

TEST(ScreenEdgeRules, DwellActivatesAtTheDeadline)
{
    RulesFixture f;
    EXPECT_TRUE(f.step(500, 500).empty());
    EXPECT_EQ(f.step(0, 500), (std::vector<Event> {Event::dwellStarted(PanelSide::left, f.t)}));
    const std::uint64_t since = f.t;
    f.t = since + 250'000'000 - 1;
    EXPECT_TRUE(f.step(0, 500).empty());
    f.t = since + 250'000'000;
    EXPECT_EQ(f.step(0, 500), (std::vector<Event> {Event::activate(PanelSide::left, since),
                                                   Event::disarmed(PanelSide::left, QStringLiteral("activated"))}));
    EXPECT_TRUE(f.step(4, 500).empty()) << "4 points is not beyond the re-arm distance";
    EXPECT_EQ(f.step(5, 500), (std::vector<Event> {Event::rearmed(PanelSide::left)}));
}

TEST(ScreenEdgeRules, LeavingAndButtons)
{
    RulesFixture f;
    f.step(0, 500);
    EXPECT_EQ(f.step(3, 500), (std::vector<Event> {Event::dwellCancelled(PanelSide::left, QStringLiteral("left the edge"))}));
    EXPECT_TRUE(std::holds_alternative<ScreenEdgeRules::Armed>(f.rules.state(PanelSide::left)));
    EXPECT_EQ(f.step(0, 500).size(), 1u) << "coming back starts a new dwell";
    EXPECT_EQ(f.step(700, 500, true),
              (std::vector<Event> {Event::dwellCancelled(PanelSide::left, QStringLiteral("button pressed")),
                                   Event::disarmed(PanelSide::left, QStringLiteral("button pressed during the dwell"))}));

    RulesFixture held;
    EXPECT_EQ(held.step(1919, 500, true),
              (std::vector<Event> {Event::disarmed(PanelSide::right, QStringLiteral("button held at the edge"))}));
    EXPECT_TRUE(held.step(1919, 500).empty()) << "no activation until the pointer moves away";
}

TEST(ScreenEdgeRules, FastArrivalAndOrderOfSides)
{
    RulesFixture f;
    EXPECT_EQ(f.step(1919, 500, false, {PanelSide::right}),
              (std::vector<Event> {Event::fastArrival(PanelSide::right), Event::activate(PanelSide::right, f.t),
                                   Event::disarmed(PanelSide::right, QStringLiteral("activated"))}));

    // A display only 3 points wide puts the pointer at both edges at once: left comes first.
    const PanelDisplay narrow = display(QStringLiteral("N"), QRectF(0, 0, 3, 1080));
    ScreenEdgeRules both {ScreenEdgeGeometry::make(narrow, {narrow}), 0, {}};
    const auto events = both.step(false, 5, {}, QPointF(1, 500));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].side, PanelSide::left);
    EXPECT_EQ(events[1].side, PanelSide::right);
}

TEST(ScreenEdgeRules, SuspendedSidesAndSharedRearm)
{
    RulesFixture f;
    f.rules.geometry.suspendedSides = {PanelSide::left};
    EXPECT_TRUE(f.step(0, 500).empty());
    f.rules.states[PanelSide::left] = ScreenEdgeRules::Disarmed {QStringLiteral("started")};
    EXPECT_EQ(f.step(10, 500), (std::vector<Event> {Event::rearmed(PanelSide::left)})) << "re-arms by distance";

    const PanelDisplay a = display(QStringLiteral("A"), QRectF(0, 0, 1920, 1080));
    const PanelDisplay b = display(QStringLiteral("B"), QRectF(1920, 0, 1920, 1080));
    ScreenEdgeRules shared {ScreenEdgeGeometry::make(a, {a, b}), 0, {{PanelSide::right, ScreenEdgeRules::Disarmed {}}}};
    EXPECT_TRUE(shared.step(false, 1, {}, QPointF(1919 - 20, 500)).empty());
    EXPECT_EQ(shared.step(false, 2, {}, QPointF(1919 - 21, 500)), (std::vector<Event> {Event::rearmed(PanelSide::right)}));
    EXPECT_EQ(shared.step(false, 3, {PanelSide::right}, QPointF(1919, 500)),
              (std::vector<Event> {Event::dwellStarted(PanelSide::right, 3)}))
        << "a fast arrival does not count on a shared stretch";
}

class FakeInstaller final : public MouseMonitorInstalling {
public:
    bool globalWorks = true;
    bool localWorks = true;
    std::vector<Token> live;
    Token next = 1;
    std::optional<Token> addGlobalMonitor(Handler) override { return add(globalWorks); }
    std::optional<Token> addLocalMonitor(Handler) override { return add(localWorks); }
    void removeMonitor(Token token) override { std::erase(live, token); }

private:
    std::optional<Token> add(bool works)
    {
        if (!works) {
            return std::nullopt;
        }
        live.push_back(next);
        return next++;
    }
};

TEST(MonitorScreenEdgeEventSource, BothOrNone)
{
    auto installer = std::make_shared<FakeInstaller>();
    MonitorScreenEdgeEventSource source(installer);
    EXPECT_EQ(source.install([](const ScreenEdgeSample&) {}), (ScreenEdgeInstallation {true, true}));
    EXPECT_EQ(installer->live.size(), 2u);
    EXPECT_EQ(source.install([](const ScreenEdgeSample&) {}), (ScreenEdgeInstallation {true, true}));
    EXPECT_EQ(installer->live.size(), 2u) << "installing twice keeps the pair";
    source.uninstall();
    EXPECT_TRUE(installer->live.empty());

    installer->localWorks = false;
    EXPECT_EQ(source.install([](const ScreenEdgeSample&) {}), (ScreenEdgeInstallation {true, false}));
    EXPECT_TRUE(installer->live.empty()) << "the global monitor is removed again";
    EXPECT_FALSE(source.isInstalled());
}

} // namespace

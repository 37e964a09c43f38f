#include "RightPanelFixtures.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using namespace std::chrono_literals;

UsageRing ringWithDetails(const QString& name)
{
    UsageRing value = ring(name, 0.4);
    value.details = AIUsageDetails {};
    value.details->serviceName = name;
    return value;
}

// A presented panel with three rings; only Codex's has a details card.
struct DetailsRig : ModelRig {
    const QString codex = QStringLiteral("live.ring.codex");
    const QString claude = QStringLiteral("live.ring.claude");

    DetailsRig()
    {
        model->setLiveUsage(std::vector {ring("claude", 0.2), ringWithDetails("codex"), ring("cursor", 0.1)});
        present();
    }
    std::optional<QString> shown() const { return model->detailsSourceID(); }
};

TEST(RightPanelDetails, HoverShowsAfterAMomentAndLeavingHidesAfterAnother)
{
    DetailsRig rig;
    rig.model->setDetailsHover(rig.claude, true);
    rig.scheduler.advance(1s);
    EXPECT_FALSE(rig.shown()) << "a ring without details has no card";

    rig.model->setDetailsHover(rig.codex, true);
    rig.scheduler.advance(299ms);
    EXPECT_FALSE(rig.shown());
    rig.scheduler.advance(1ms);
    EXPECT_EQ(rig.shown(), rig.codex);
    EXPECT_EQ(rig.model->animation().kind, RightPanelAnimation::Kind::easeOut);

    rig.model->setDetailsHover(rig.codex, false);
    rig.scheduler.advance(300ms);
    rig.model->setDetailsHover(rig.codex, true); // back in time: the hide is cancelled
    rig.scheduler.advance(1s);
    EXPECT_EQ(rig.shown(), rig.codex);

    // The pointer moves onto the card: it stays until the pointer leaves the card too.
    rig.model->setDetailsHover(rig.codex, false);
    rig.model->setPointerOverDetailsCard(true);
    rig.scheduler.advance(1s);
    EXPECT_EQ(rig.shown(), rig.codex);
    rig.model->setPointerOverDetailsCard(false);
    rig.scheduler.advance(349ms);
    EXPECT_TRUE(rig.shown());
    rig.scheduler.advance(1ms);
    EXPECT_FALSE(rig.shown());
}

// The pointer already rests on a ring while the panel opens: the ring reports it before the
// panel is presented, and the card shows once it is, as if the pointer had just come in.
TEST(RightPanelDetails, PointerRestingOnARingWhileThePanelOpensShowsItsCard)
{
    for (const bool reopening : {false, true}) {
        SCOPED_TRACE(reopening ? "reopened" : "first opening");
        ModelRig rig;
        const QString codex = QStringLiteral("live.ring.codex");
        rig.model->setLiveUsage(std::vector {ring("claude", 0.2), ringWithDetails("codex")});
        if (reopening) {
            rig.present();
            rig.model->panelDidHide();
        }
        rig.model->panelOpening(true);
        rig.model->setDetailsHover(codex, true);
        rig.scheduler.advance(1s);
        EXPECT_FALSE(rig.model->detailsSourceID()) << "no card while the panel is still opening";
        rig.model->panelOpened();
        rig.scheduler.advance(299ms);
        EXPECT_FALSE(rig.model->detailsSourceID());
        rig.scheduler.advance(1ms);
        EXPECT_EQ(rig.model->detailsSourceID(), codex);
    }
}

TEST(RightPanelDetails, FocusShowsAtOnceAndEscapeSuppressesUntilBothHaveLeft)
{
    DetailsRig rig;
    rig.model->setDetailsFocus(rig.codex, true);
    EXPECT_EQ(rig.shown(), rig.codex);
    rig.model->setDetailsFocus(rig.codex, false);
    EXPECT_TRUE(rig.shown()) << "the hide comes on a later turn";
    rig.scheduler.runDue();
    EXPECT_FALSE(rig.shown());

    rig.model->setDetailsFocus(rig.codex, true);
    EXPECT_TRUE(rig.model->hideShownDetails());
    rig.model->setDetailsHover(rig.codex, true);
    rig.scheduler.advance(1s);
    EXPECT_FALSE(rig.shown()) << "suppressed while focus is held";
    rig.model->setDetailsHover(rig.codex, false);
    EXPECT_TRUE(rig.model->isDetailsSuppressed()) << "the focus still holds it";
    rig.model->setDetailsFocus(rig.codex, false);
    EXPECT_FALSE(rig.model->isDetailsSuppressed());
    rig.model->setDetailsHover(rig.codex, true);
    rig.scheduler.advance(300ms);
    EXPECT_EQ(rig.shown(), rig.codex);

    // No card while customizing or with the panel hidden.
    rig.model->setCustomizing(true);
    EXPECT_FALSE(rig.model->detailsMayShow(rig.codex));
    rig.model->setCustomizing(false);
    EXPECT_TRUE(rig.model->detailsMayShow(rig.codex));
    rig.model->panelDidHide();
    EXPECT_FALSE(rig.model->detailsMayShow(rig.codex));
}

TEST(RightPanelDetails, RingFrameAndViewport)
{
    struct Case {
        const char* name;
        int rings;
        int withDetails;
        double x;
    };
    const QRectF row(10, 50, 284, 60);
    // Fewer than six rings sit on five slots, (284 − 44) / 4 = 60 apart; seven spread over six gaps.
    for (const Case& c : {Case {"three rings, the second", 3, 1, 70}, Case {"five rings, the last", 5, 4, 250},
                          Case {"seven rings, the last", 7, 6, 250}, Case {"seven rings, the second", 7, 1, 50}}) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        std::vector<UsageRing> rings;
        for (int i = 0; i < c.rings; ++i) {
            rings.push_back(i == c.withDetails ? ringWithDetails(QString::number(i)) : ring(QString::number(i), 0.1));
        }
        rig.model->setLiveUsage(rings);
        rig.model->updateUsageRowFrame(row);
        EXPECT_EQ(rig.model->aiUsageTopInWindow(), 50);
        EXPECT_EQ(rig.model->detailsRingFrame(), QRectF(c.x, 50, 44, 60));
    }

    DetailsRig rig;
    rig.model->updateUsageRowFrame(row); // Codex's ring: 70 … 114, 50 … 110
    rig.model->setDetailsFocus(rig.codex, true);
    rig.model->updateSectionsViewport(QRectF(0, 51, 300, 58)); // within a point on each side
    EXPECT_EQ(rig.shown(), rig.codex);
    rig.model->updateSectionsViewport(QRectF(0, 60, 300, 400)); // scrolled: the ring is cut
    EXPECT_FALSE(rig.model->isDetailsRingInView);
    EXPECT_FALSE(rig.shown());
    EXPECT_FALSE(rig.model->detailsFocusSource()) << "dismissed, not only hidden";
    rig.model->updateSectionsViewport(QRectF(0, 0, 300, 400));
    EXPECT_TRUE(rig.model->isDetailsRingInView);
}

} // namespace
} // namespace brenlux::test

#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "persistence/BrowserFrontTabWatcher.h"
#include "support/TestEnvironment.h"
#include "system/AutomationConsent.h"

#include <QCoroSignal>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

// Answers each read when the test opens the gate, so that a read can be left in flight.
class GatedReader final : public QObject, public FrontTabReading {
    Q_OBJECT
public:
    bool supports(const QString& browser) const override { return browser == "web" || browser == "other"; }
    QCoro::Task<std::optional<FrontTab>> frontTab(QString browser) override
    {
        ++reads;
        if (gated) {
            co_await qCoro(this, &GatedReader::opened);
        }
        co_return FrontTab {browser + " page", QStringLiteral("https://a.org/") + browser};
    }
    void open() { emit opened(); }
    bool gated = false;
    int reads = 0;
signals:
    void opened();
};

class Consent final : public AutomationConsentChecking, public AccessAsking {
public:
    std::optional<AutomationConsent> consent(const QString&) const override { return state; }
    AutomationConsent ask(const QString& id) override
    {
        asked << id;
        return answer;
    }
    std::optional<AutomationConsent> state = AutomationConsent::allowed;
    AutomationConsent answer = AutomationConsent::allowed;
    QStringList asked;
};

struct WatcherFixture : ::testing::Test {
    GatedReader reader;
    Consent consent;
    QStringList askedList;
    ManualScheduler scheduler;
    SerialQueue queue {QStringLiteral("test.access")};
    BrowserFrontTabWatcher watcher {reader,
                                    consent,
                                    &consent,
                                    [this](const QString& id) { return askedList.contains(id); },
                                    [this](const QString& id) {
                                        if (!askedList.contains(id)) {
                                            askedList << id;
                                        }
                                    },
                                    scheduler,
                                    queue};
    QStringList recorded;
    void SetUp() override
    {
        watcher.record = [this](const QString& id, const QString& name, const QString& title, const QString& url) {
            recorded << id + "|" + name + "|" + title + "|" + url;
        };
    }
    bool settle(qsizetype count) { return waitUntil([&] { return recorded.size() >= count; }, 3000); }
    // Lets the watcher's work run to its end: the consent check and the question each go through
    // the queue once, and their answers come back to the main thread as events.
    bool drain()
    {
        for (int hop = 0; hop < 2; ++hop) {
            auto done = std::make_shared<std::atomic_bool>(false);
            queue.post([done] { *done = true; });
            if (!waitUntil([done] { return done->load(); }, 3000)) {
                return false;
            }
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return true;
    }
};

} // namespace

TEST_F(WatcherFixture, ReadsAtOnceThenEveryIntervalWhileInFront)
{
    watcher.frontChanged(QStringLiteral("web"), QStringLiteral("Web"));
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(recorded.first(), QStringLiteral("web|Web|web page|https://a.org/web"));
    scheduler.advance(15s);
    ASSERT_TRUE(settle(2));
    watcher.frontChanged(QStringLiteral("editor"), QStringLiteral("Editor")); // not a browser
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    watcher.frontChanged(std::nullopt, std::nullopt); // this app
    EXPECT_EQ(reader.reads, 2);
}

TEST_F(WatcherFixture, AReadOfAnEarlierGenerationRecordsNothing)
{
    reader.gated = true;
    watcher.frontChanged(QStringLiteral("web"), QStringLiteral("Web"));
    ASSERT_TRUE(waitUntil([&] { return reader.reads == 1; }, 3000));
    watcher.frontChanged(QStringLiteral("editor"), std::nullopt);
    watcher.frontChanged(QStringLiteral("web"), std::nullopt); // straight back: a new generation
    ASSERT_TRUE(waitUntil([&] { return reader.reads == 2; }, 3000));
    reader.open(); // both reads answer
    ASSERT_TRUE(settle(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded, QStringList({"web|web|web page|https://a.org/web"}));
}

TEST_F(WatcherFixture, AsksOncePerBrowserEver)
{
    struct Case {
        const char* name;
        std::optional<AutomationConsent> state;
        AutomationConsent answer;
        QStringList alreadyAsked;
        int records;
        QStringList asked;
    };
    const Case cases[] = {
        {"not asked, allowed on asking", AutomationConsent::notAsked, AutomationConsent::allowed, {}, 1, {"web"}},
        {"not asked, refused", AutomationConsent::notAsked, AutomationConsent::notAllowed, {}, 0, {"web"}},
        {"asked before", AutomationConsent::notAsked, AutomationConsent::allowed, {"web"}, 0, {}},
        {"not allowed", AutomationConsent::notAllowed, AutomationConsent::allowed, {}, 0, {}},
        {"not running", AutomationConsent::notRunning, AutomationConsent::allowed, {}, 0, {}},
        {"unknown", std::nullopt, AutomationConsent::allowed, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorded.clear();
        consent.asked.clear();
        consent.state = c.state;
        consent.answer = c.answer;
        askedList = c.alreadyAsked;
        const int reads = reader.reads;
        watcher.frontChanged(QStringLiteral("web"), QStringLiteral("Web"));
        if (c.records) {
            ASSERT_TRUE(settle(c.records));
        }
        ASSERT_TRUE(drain());
        EXPECT_EQ(recorded.size(), c.records);
        EXPECT_EQ(reader.reads - reads, c.records);
        EXPECT_EQ(consent.asked, c.asked);
        if (!c.asked.isEmpty()) {
            EXPECT_TRUE(askedList.contains(QStringLiteral("web")));
        }
    }
}

TEST_F(WatcherFixture, UnsupportedBrowsersAreNeverRead)
{
    watcher.frontChanged(QStringLiteral("elsewhere"), QStringLiteral("Elsewhere"));
    scheduler.advance(60s);
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.reads, 0);
    EXPECT_TRUE(consent.asked.isEmpty());
}

#include "BrowserFrontTabWatcherTest.moc"

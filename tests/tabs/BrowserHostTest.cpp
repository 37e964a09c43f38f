#include "core/Scheduler.h"
#include "io/proc/ProcessInfo.h"
#include "platform/socket/ExtensionMessageLimit.h"
#include "platform/socket/FramedSocket.h"
#include "platform/socket/LocalExtensionServer.h"
#include "support/TestEnvironment.h"
#include "tabs/ExtensionBrowserTabs.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::waitUntil;

namespace {

const QString kChromium = QStringLiteral("chromium");

TEST(Frames, AreCutAtTheirLengthAndTooLongOnesAreSkipped)
{
    // A frame above the cap between frames that fit: only its own bytes are lost.
    const QByteArray stream = encodeFrame("{\"a\":1}") + encodeFrame("") + encodeFrame(QByteArray(17, 'x'))
        + encodeFrame("{}") + encodeFrame(QByteArray(40, 'y')) + encodeFrame(QByteArray(16, 'z'));
    const QList<QByteArray> expected {"{\"a\":1}", "", "{}", QByteArray(16, 'z')};
    for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(21), stream.size()}) {
        SCOPED_TRACE(piece);
        FrameReader reader(16);
        int dropped = 0;
        reader.onDropped = [&] { ++dropped; };
        QList<QByteArray> frames;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.append(stream.mid(at, piece));
            while (auto frame = reader.next()) {
                frames << *frame;
            }
        }
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(dropped, 2);
        EXPECT_EQ(reader.dropped(), 2);
    }
}

TEST(Frames, ParentOfAProcess)
{
    EXPECT_EQ(ProcessInfo::parentFromStat("12 (a b) c) S 34 12 12 0"), 34);
    EXPECT_EQ(ProcessInfo::parentFromStat("12 (x) S"), std::nullopt);
    EXPECT_EQ(ProcessInfo::parent(qint32(::getpid())), qint32(::getppid()));
}

// Plays the browser extension on the real host's stdin and stdout.
class ExtensionPlayer {
public:
    using Handler = std::function<QByteArray(const QJsonObject& request)>;

    explicit ExtensionPlayer(Handler handler)
        : m_handler(std::move(handler))
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            m_reader.append(process.readAllStandardOutput());
            while (auto frame = m_reader.next()) {
                const QJsonObject request = QJsonDocument::fromJson(*frame).object();
                if (!request.contains("id")) {
                    continue; // a keep-alive
                }
                requests << request;
                const QByteArray answer = m_handler(request);
                if (!answer.isNull()) {
                    process.write(answer);
                }
            }
        });
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(BRENLUX_BROWSER_HOST), {"chrome-extension://test/"});
    }
    ~ExtensionPlayer()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    QProcess process;
    QList<QJsonObject> requests;

private:
    Handler m_handler;
    FrameReader m_reader {1 << 20};
};

QByteArray reply(const QJsonObject& request, QJsonObject body)
{
    body.insert("id", request.value("id"));
    return encodeFrame(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// A JSON object one byte above what the host and the app take.
QByteArray tooLongAnswer()
{
    const QByteArray frame = "{\"x\":\"\"}";
    return QByteArray(frame).insert(6, QByteArray(qsizetype(kMaxExtensionMessageBytes) + 1 - frame.size(), 'x'));
}

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // The test process stands for the browser: the host is its child.
    std::optional<QString> bundleOf(const ProcessIdentity& identity) const
    {
        return identity == ProcessInfo::identity(qint32(::getpid())) ? std::optional(kChromium) : std::nullopt;
    }

    template <typename T>
    T await(QCoro::Task<T>&& task)
    {
        std::optional<T> result;
        auto body = [&]() -> QCoro::Task<void> { result = co_await std::move(task); };
        body();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 8000));
        return result.value_or(T {});
    }

    LocalExtensionServer server;
    bool running = true;
    ExtensionBrowserTabs tabs {server,
                               [this](qint32 pid) {
                                   return ExtensionBrowserTabs::ownerByAncestry(
                                       pid, [this](const ProcessIdentity& id) { return bundleOf(id); });
                               },
                               [this](const QString&, std::optional<ProcessIdentity>) { return running; },
                               QtScheduler::shared(), ExtensionTabTimeouts {1500ms, 1500ms}};
};

TEST_F(HostFixture, ListsSelectsAndReadsTheFrontTabThroughTheHost)
{
    const QJsonArray list {
        QJsonObject {{"window", 1}, {"tab", 1}, {"title", "One\tfake\nline"}, {"url", "http://127.0.0.1:1/a"}},
        QJsonObject {{"window", 1}, {"tab", 2}, {"title", "Two"}, {"url", "http://127.0.0.1:1/b"}},
    };
    ExtensionPlayer extension([&](const QJsonObject& request) {
        const QString op = request.value("op").toString();
        if (op == "list") {
            return reply(request, {{"tabs", list}});
        }
        if (op == "select") {
            return reply(request, {{"selected", request.value("tab").toInt() == 2}});
        }
        return reply(request, {{"front", QJsonObject {{"title", " Two "}, {"url", "http://127.0.0.1:1/b\n"}}}});
    });
    EXPECT_EQ(tabs.consent(kChromium), AutomationConsent::notAsked);
    ASSERT_TRUE(waitUntil([&] { return tabs.consent(kChromium) == AutomationConsent::allowed; }, 8000));

    const auto self = ProcessInfo::identity(qint32(::getpid()));
    const BrowserReadResult read = await(tabs.read(kChromium, self));
    ASSERT_EQ(read.kind, BrowserReadResult::Kind::tabs);
    ASSERT_EQ(read.tabs.size(), 2);
    EXPECT_EQ(read.tabs[0], (BrowserTab {kChromium, 1, 1, "One\tfake\nline", "http://127.0.0.1:1/a", 0}));
    EXPECT_TRUE(await(tabs.select(read.tabs[1], self)));
    EXPECT_FALSE(await(tabs.select(read.tabs[0], self)));
    EXPECT_EQ(extension.requests[1], (QJsonObject {{"id", extension.requests[1].value("id")}, {"op", "select"},
                                                   {"window", 1}, {"tab", 2}, {"url", "http://127.0.0.1:1/b"}}));
    EXPECT_EQ(await(tabs.frontTab(kChromium)), (std::optional<FrontTab>(FrontTab {"Two", "http://127.0.0.1:1/b"})));

    // Another instance of the browser has no extension connected.
    EXPECT_EQ(await(tabs.read(kChromium, ProcessIdentity {1, 2, 3})).kind, BrowserReadResult::Kind::notPermitted);
    // Not running: nothing is sent.
    running = false;
    const qsizetype sent = extension.requests.size();
    EXPECT_EQ(await(tabs.read(kChromium, std::nullopt)), BrowserReadResult::failure(-600));
    EXPECT_EQ(extension.requests.size(), sent);
}

TEST_F(HostFixture, BadAnswersFailTheirRequest)
{
    struct Case {
        const char* name;
        QByteArray (*answer)(const QJsonObject&);
        BrowserReadResult expected;
    };
    const std::vector<Case> cases {
        {"off the schema", [](const QJsonObject& r) { return reply(r, {{"tabs", QJsonArray {QJsonObject {{"window", 0}, {"tab", 1}, {"title", ""}, {"url", ""}}}}}); },
         BrowserReadResult::failure(-1700)},
        {"tab numbers not whole", [](const QJsonObject& r) { return reply(r, {{"tabs", QJsonArray {QJsonObject {{"window", 1.5}, {"tab", 1}, {"title", ""}, {"url", ""}}}}}); },
         BrowserReadResult::failure(-1700)},
        {"not JSON (dropped by the host)", [](const QJsonObject&) { return encodeFrame("{\"id\": 1, "); },
         BrowserReadResult::failure(-1712)},
        {"bad UTF-8 (dropped by the host)", [](const QJsonObject& r) {
             return encodeFrame("{\"id\":" + QByteArray::number(r.value("id").toInteger()) + ",\"tabs\":[],\"x\":\"\xff\"}");
         },
         BrowserReadResult::failure(-1712)},
        {"no answer", [](const QJsonObject&) { return QByteArray(); }, BrowserReadResult::failure(-1712)},
        {"too long (the host drops it)", [](const QJsonObject&) { return encodeFrame(tooLongAnswer()); },
         BrowserReadResult::failure(-1712)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ExtensionPlayer extension(c.answer);
            ASSERT_TRUE(waitUntil([&] { return tabs.consent(kChromium) == AutomationConsent::allowed; }, 8000));
            EXPECT_EQ(await(tabs.read(kChromium, std::nullopt)), c.expected);
        }
        // The host has quit: its connection goes away.
        ASSERT_TRUE(waitUntil([&] { return tabs.consent(kChromium) == AutomationConsent::notAsked; }, 8000));
    }
}

TEST_F(HostFixture, AMessageTooLongCostsThatMessageAndNotTheConnection)
{
    const QJsonArray list {QJsonObject {{"window", 1}, {"tab", 1}, {"title", "Kept"}, {"url", "http://127.0.0.1:1/"}}};
    ExtensionPlayer extension([&](const QJsonObject& request) {
        return encodeFrame(tooLongAnswer()) + reply(request, {{"tabs", list}});
    });
    ASSERT_TRUE(waitUntil([&] { return tabs.consent(kChromium) == AutomationConsent::allowed; }, 8000));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const BrowserReadResult read = await(tabs.read(kChromium, std::nullopt));
        ASSERT_EQ(read.kind, BrowserReadResult::Kind::tabs);
        EXPECT_EQ(read.tabs.size(), 1);
    }
    EXPECT_EQ(extension.process.state(), QProcess::Running);
    EXPECT_TRUE(extension.process.readAllStandardError().contains("too long"));
}

// 6,000 tabs with 180-character addresses, in parts of `perPart` tabs.
QList<QJsonArray> tabParts(int perPart)
{
    QList<QJsonArray> parts;
    for (int i = 0; i < 6000; ++i) {
        if (i % perPart == 0) {
            parts.append(QJsonArray());
        }
        const QString url = QStringLiteral("https://example.com/") + QString::number(i).rightJustified(160, u'x');
        parts.last().append(QJsonObject {
            {"window", 1 + i / 4000}, {"tab", 1 + i % 4000}, {"title", QStringLiteral("Tab %1").arg(i)}, {"url", url}});
    }
    return parts;
}

// A tab list too long for one message comes in parts with one request id; the app joins them.
// What it joins is bounded (parts of its requests only, at most kMaxExtensionAnswerParts, each
// once), and a part that never comes fails the read when its time is up.
TEST_F(HostFixture, ALongTabListIsJoinedFromItsParts)
{
    struct Part {
        int part;
        int parts;
        int of; // index into the 6,000 tabs' parts of 2,000; -1 for an empty list
    };
    struct Case {
        const char* name;
        std::vector<Part> sent;
        std::optional<BrowserReadResult::Kind> listed; // none: failed
        int code;
    };
    const std::vector<Case> cases {
        {"in order", {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}}, BrowserReadResult::Kind::tabs, 0},
        {"in another order", {{3, 3, 2}, {1, 3, 0}, {2, 3, 1}}, BrowserReadResult::Kind::tabs, 0},
        {"one missing", {{1, 3, 0}, {3, 3, 2}}, std::nullopt, BrowserTabErrors::timedOut},
        {"one twice", {{1, 3, 0}, {1, 3, 0}, {2, 3, 1}, {3, 3, 2}}, std::nullopt, BrowserTabErrors::noAnswer},
        {"counts that differ", {{1, 3, 0}, {2, 4, 1}, {3, 3, 2}}, std::nullopt, BrowserTabErrors::noAnswer},
        {"a number outside the count", {{1, 3, 0}, {4, 3, 1}}, std::nullopt, BrowserTabErrors::noAnswer},
        {"more parts than are joined",
         {{1, int(kMaxExtensionAnswerParts) + 1, 0}},
         std::nullopt,
         BrowserTabErrors::noAnswer},
    };
    const QList<QJsonArray> parts = tabParts(2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ExtensionPlayer extension([&](const QJsonObject& request) {
                QByteArray frames;
                for (const Part& part : c.sent) {
                    const QByteArray frame
                        = reply(request, {{"tabs", parts[part.of]}, {"part", part.part}, {"parts", part.parts}});
                    EXPECT_LT(frame.size(), qsizetype(kMaxExtensionMessageBytes));
                    frames += frame;
                }
                return frames;
            });
            ASSERT_TRUE(waitUntil([&] { return tabs.consent(kChromium) == AutomationConsent::allowed; }, 8000));
            const BrowserReadResult read = await(tabs.read(kChromium, std::nullopt));
            if (c.listed) {
                ASSERT_EQ(read.kind, *c.listed);
                ASSERT_EQ(read.tabs.size(), 6000);
                for (int i : {0, 1999, 2000, 3999, 4000, 5999}) {
                    EXPECT_EQ(read.tabs[i].title, QStringLiteral("Tab %1").arg(i));
                    EXPECT_EQ(read.tabs[i].window, 1 + i / 4000);
                    EXPECT_EQ(read.tabs[i].index, 1 + i % 4000);
                }
            } else {
                EXPECT_EQ(read, BrowserReadResult::failure(c.code));
            }
            // A later read on the same connection is answered on its own.
            if (!c.listed) {
                EXPECT_EQ(await(tabs.read(kChromium, std::nullopt)), BrowserReadResult::failure(c.code));
            }
        }
        ASSERT_TRUE(waitUntil([&] { return tabs.consent(kChromium) == AutomationConsent::notAsked; }, 8000));
    }
}

// The host ends when the browser closes its end, and ends cleanly, every time (the browser's
// end closed at once makes the host end while it is still starting).
TEST(BrowserHostExits, CleanlyWhenTheBrowserLetsGo)
{
    constexpr int kRuns = 400;
    constexpr int kAtOnce = 8;
    QStringList failures;
    for (int started = 0; started < kRuns; started += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> hosts;
        for (int i = 0; i < kAtOnce; ++i) {
            auto host = std::make_unique<QProcess>();
            host->setStandardInputFile(QProcess::nullDevice());
            host->start(QStringLiteral(BRENLUX_BROWSER_HOST), {"chrome-extension://test/"});
            hosts.push_back(std::move(host));
        }
        for (const auto& host : hosts) {
            if (!host->waitForFinished(10000)) {
                host->kill();
                host->waitForFinished(3000);
                failures << QStringLiteral("did not end");
            } else if (host->exitStatus() != QProcess::NormalExit || host->exitCode() != 0) {
                failures << QStringLiteral("ended with status %1, code %2: %3")
                                .arg(int(host->exitStatus()))
                                .arg(host->exitCode())
                                .arg(QString::fromLocal8Bit(host->readAllStandardError().right(300)));
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << kRuns << " runs:\n"
                                    << qPrintable(failures.join('\n'));
}

TEST(BrowserHostPeers, AHostOfAnotherUserIsTurnedAway)
{
    LocalExtensionServer server(QString(), ::getuid() + 1);
    ASSERT_TRUE(server.listen());
    int channels = 0;
    server.onChannel = [&](std::shared_ptr<ExtensionChannel>) { ++channels; };
    ExtensionPlayer extension([](const QJsonObject&) { return QByteArray(); });
    ASSERT_TRUE(extension.process.waitForStarted());
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(channels, 0);
    EXPECT_EQ(extension.process.state(), QProcess::Running);
}

} // namespace

#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/LoopbackHttpServer.h"

#include "support/TestEnvironment.h"
#include "support/LogCapture.h"
#include "tabs/CheckedLoopbackPost.h"
#include "tabs/OllamaTabMatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::LoopbackHttpServer;
using brenlux::test::waitUntil;

namespace {

QList<SearchableTab> tabsOf(int count)
{
    QList<SearchableTab> tabs;
    for (int i = 1; i <= count; ++i) {
        tabs.append({QString("id%1").arg(i), QString("Title %1").arg(i),
                     i % 2 ? std::optional<QString>(QString("site%1.example").arg(i)) : std::nullopt});
    }
    return tabs;
}

class MatcherFixture : public ::testing::Test {
protected:
    void SetUp() override { defaults->setObject(OllamaTabMatcher::kModelKey, "small-model"); }

    std::optional<QSet<QString>> run(OllamaTabMatcher& matcher, const QList<SearchableTab>& tabs,
                                     std::shared_ptr<TabMatchAbort> abort = nullptr)
    {
        bool done = false;
        std::optional<QSet<QString>> result;
        auto body = [&]() -> QCoro::Task<void> {
            auto task = matcher.match("video", tabs, abort);
            result = co_await std::move(task);
            done = true;
        };
        body();
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return result;
    }

    std::function<QString()> modelName()
    {
        return [store = defaults] { return OllamaTabMatcher::modelName(*store); };
    }

    static QByteArray answer(const QString& content)
    {
        const QJsonObject object {{"model", "small-model"},
                                  {"message", QJsonObject {{"role", "assistant"}, {"content", content}}},
                                  {"done", true}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    std::shared_ptr<test::InMemoryPreferenceStore> defaults = std::make_shared<test::InMemoryPreferenceStore>();
    LoopbackHttpServer server;
};

TEST_F(MatcherFixture, SendsTheChatRequestAndReadsTheNumbers)
{
    OllamaTabMatcher matcher(modelName(), server.url("/api/chat"));
    server.enqueue(LoopbackHttpServer::Response::json(answer("3, 7, 61")));
    const QList<SearchableTab> tabs = tabsOf(10);
    EXPECT_EQ(run(matcher, tabs), (QSet<QString> {"id3", "id7"}));
    ASSERT_EQ(server.requestCount(), 1);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/chat");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.hasHeader("Cookie"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.value("model").toString(), "small-model");
    EXPECT_EQ(body.value("stream").toBool(true), false);
    const auto messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("role").toString(), "system");
    EXPECT_EQ(messages[0].toObject().value("content").toString().size(), 194);
    EXPECT_TRUE(messages[0].toObject().value("content").toString().endsWith("\"none\"."));
    EXPECT_EQ(messages[1].toObject().value("content").toString(),
              "Search: video\nTabs:\n1. Title 1 (site1.example)\n2. Title 2\n3. Title 3 (site3.example)\n4. Title 4\n"
              "5. Title 5 (site5.example)\n6. Title 6\n7. Title 7 (site7.example)\n8. Title 8\n"
              "9. Title 9 (site9.example)\n10. Title 10");

    // 80 tabs: only the first 60 are shown to the model and can be named.
    server.enqueue(LoopbackHttpServer::Response::json(answer("60,61, none")));
    EXPECT_EQ(run(matcher, tabsOf(80)), QSet<QString> {"id60"});
    const QString prompt = QJsonDocument::fromJson(server.requests()[1].body)
                               .object().value("messages").toArray()[1].toObject().value("content").toString();
    EXPECT_TRUE(prompt.endsWith("\n60. Title 60"));
}

TEST_F(MatcherFixture, AnswersNothingWithoutAModelOrOnErrors)
{
    OllamaTabMatcher matcher(modelName(), server.url("/api/chat"));
    using R = LoopbackHttpServer::Response;
    R oversized = R::json("");
    oversized.endless = true;
    const std::vector<std::pair<const char*, R>> failures {
        {"server error", R::json(R"({"error":"model not found"})", 404)},
        {"not json", R::json("<html>")},
        {"no content", R::json(R"({"message":{}})")},
        {"redirect", R::redirect(server.url("/elsewhere").toEncoded())},
        {"endless", oversized},
    };
    for (const auto& [name, response] : failures) {
        const int before = server.requestCount();
        server.enqueue(response);
        EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt) << name;
        EXPECT_EQ(server.requestCount(), before + 1) << name; // redirects are not followed
    }
    server.enqueue(R::json(answer("none")));
    EXPECT_EQ(run(matcher, tabsOf(3)), QSet<QString> {});

    // No model named, no tabs, or an address off this machine: nothing is sent.
    const int sent = server.requestCount();
    EXPECT_EQ(run(matcher, {}), std::nullopt);
    defaults->setObject(OllamaTabMatcher::kModelKey, "  ");
    EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt);
    defaults->setObject(OllamaTabMatcher::kModelKey, 5);
    EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt);
    defaults->removeObject(OllamaTabMatcher::kModelKey);
    EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt);
    defaults->setObject(OllamaTabMatcher::kModelKey, "small-model");
    OllamaTabMatcher remote(modelName(), QUrl("http://192.0.2.1:11434/api/chat"));
    EXPECT_EQ(run(remote, tabsOf(3)), std::nullopt);
    EXPECT_EQ(server.requestCount(), sent);
}

TEST_F(MatcherFixture, AListenerOfAnotherUserIsToldNothing)
{
    // The port's listener is the test's own; the matcher is told to expect another user.
    OllamaTabMatcher matcher(modelName(), server.url("/api/chat"), std::chrono::seconds(60), ::geteuid() + 1);
    server.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response::json(answer("1")); });
    test::LogCapture log;
    const int before = log.count(QtWarningMsg, "tab-search");
    EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt);
    EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(log.count(QtWarningMsg, "tab-search") - before, 1); // said once, not at every search

    // The user's own server on the same port is used.
    OllamaTabMatcher own(modelName(), server.url("/api/chat"));
    EXPECT_EQ(run(own, tabsOf(3)), QSet<QString> {"id1"});
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(MatcherFixture, AListenerRunByAnotherUserGetsNoBytes)
{
    int ready[2];
    int report[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here: the test process has other threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            const quint16 none = 0;
            [[maybe_unused]] const auto written = ::write(ready[1], &none, sizeof none);
            ::_exit(0);
        }
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::_exit(1);
        }
        const quint16 port = ntohs(address.sin_port);
        [[maybe_unused]] auto written = ::write(ready[1], &port, sizeof port);
        const int connection = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        // The first read: bytes of a request, or the end of a connection that sent none.
        const qint32 received = connection < 0 ? -1 : qint32(::read(connection, buffer, sizeof buffer));
        written = ::write(report[1], &received, sizeof received);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(report[1]);
    const auto reap = qScopeGuard([&] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(report[0]);
    });
    quint16 port = 0;
    ASSERT_EQ(::read(ready[0], &port, sizeof port), qint64(sizeof port));
    if (port == 0) {
        GTEST_SKIP() << "this machine does not let the test listen as another user (needs root)";
    }

    OllamaTabMatcher matcher(modelName(), QUrl(QStringLiteral("http://127.0.0.1:%1/api/chat").arg(port)),
                             std::chrono::seconds(60));
    EXPECT_EQ(run(matcher, tabsOf(3)), std::nullopt);
    pollfd wait {report[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    qint32 received = -1;
    ASSERT_EQ(::read(report[0], &received, sizeof received), qint64(sizeof received));
    EXPECT_EQ(received, 0); // connected, checked, closed: not one byte of the tabs
}

TEST(CheckedLoopbackPost, ReadsResponsesByTheirFraming)
{
    using Response = CheckedLoopbackPost::Response;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool closed;
        std::optional<QByteArray> body;
        int status = 200;
    };
    const std::vector<Case> cases {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, "hello"},
        {"length, more to come", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", false, std::nullopt},
        {"length, cut short by the close", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", true, std::nullopt},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n0\r\n\r\n", false,
         "hello world"},
        {"chunked, unfinished", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true,
         std::nullopt},
        {"chunked, bad size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", true,
         std::nullopt},
        {"until the close", "HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\nmissing", true, "missing", 404},
        {"until the close, still open", "HTTP/1.0 200 OK\r\n\r\nmiss", false, std::nullopt},
        {"no header end", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", true, std::nullopt},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", true, std::nullopt},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", true, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Response> response = CheckedLoopbackPost::parseResponse(c.bytes, c.closed);
        ASSERT_EQ(response.has_value(), c.body.has_value()) << c.name;
        if (response) {
            EXPECT_EQ(response->body, *c.body) << c.name;
            EXPECT_EQ(response->status, c.status) << c.name;
        }
    }
}

TEST_F(MatcherFixture, AnAbortEndsTheRequest)
{
    OllamaTabMatcher matcher(modelName(), server.url("/api/chat"));
    LoopbackHttpServer::Response silent;
    silent.silent = true;
    server.enqueue(silent);
    auto abort = std::make_shared<TabMatchAbort>();
    bool done = false;
    std::optional<QSet<QString>> result {QSet<QString> {"unset"}};
    auto body = [&]() -> QCoro::Task<void> {
        auto task = matcher.match("video", tabsOf(2), abort);
        result = co_await std::move(task);
        done = true;
    };
    body();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    EXPECT_FALSE(done);
    abort->abort();
    ASSERT_TRUE(waitUntil([&] { return done; }, 2000));
    EXPECT_EQ(result, std::nullopt);
}

TEST(OllamaAnswers, NumbersAreReadLeniently)
{
    const QList<SearchableTab> tabs = tabsOf(5);
    struct Case {
        QString answer;
        QSet<QString> ids;
    };
    const std::vector<Case> cases {
        {"1,2", {"id1", "id2"}},
        {"Tabs 5 and 5.", {"id5"}},
        {"0, 6, -3", {"id3"}},
        {"none", {}},
        {"99999999999999999999999, 4", {"id4"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OllamaTabMatcher::tabIDs(c.answer, tabs), c.ids) << c.answer.toStdString();
    }
}

} // namespace

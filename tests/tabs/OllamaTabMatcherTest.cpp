#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/LoopbackHttpServer.h"

#include "support/TestEnvironment.h"
#include "tabs/OllamaTabMatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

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

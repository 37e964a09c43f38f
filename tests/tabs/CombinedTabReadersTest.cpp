#include "FakeTabReader.h"

#include "support/TestEnvironment.h"
#include "tabs/CombinedTabReaders.h"

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::FakeTabReader;
using brenlux::test::FixedConsent;
using brenlux::test::waitUntil;

namespace {

TEST(CombinedTabReaders, RoutesToTheBrowsersFirstThenTheApps)
{
    auto browsers = std::make_shared<FakeTabReader>();
    auto apps = std::make_shared<FakeTabReader>();
    browsers->handled = {"chromium", "both"};
    browsers->browsers = {"chromium", "both"};
    apps->handled = {"chat-app", "both"};
    CombinedTabReaders combined(browsers, apps);

    struct Case {
        QString id;
        bool handles;
        bool isBrowser;
        QString message;
        FakeTabReader* reader; // where read and select go; none: answered here
    };
    const std::vector<Case> cases {
        {"chromium", true, true, "allow C (chromium)", browsers.get()},
        {"both", true, true, "allow C (both)", browsers.get()},
        {"chat-app", true, false, "allow C (chat-app)", apps.get()},
        {"unknown", false, false, "allow C (unknown)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(combined.handles(c.id), c.handles);
        EXPECT_EQ(combined.isBrowser(c.id), c.isBrowser);
        EXPECT_EQ(combined.permissionMessage(c.id, "C"), c.message);

        std::optional<BrowserReadResult> read;
        std::optional<bool> selected;
        const BrowserTab tab {c.id, 1, 1, "t", "u", 0};
        const ProcessIdentity instance {7, 8, 9};
        auto run = [&]() -> QCoro::Task<void> {
            auto reading = combined.read(c.id, instance);
            read = co_await std::move(reading);
            auto selecting = combined.select(tab, instance);
            selected = co_await std::move(selecting);
        };
        const std::size_t readsBefore = c.reader ? c.reader->reads.size() : 0;
        run();
        if (!c.reader) {
            ASSERT_TRUE(waitUntil([&] { return selected.has_value(); }));
            EXPECT_EQ(read, BrowserReadResult::notSupported());
            EXPECT_EQ(selected, false);
            continue;
        }
        ASSERT_EQ(c.reader->reads.size(), readsBefore + 1);
        EXPECT_EQ(c.reader->reads.back().instance, instance);
        const BrowserReadResult answer = BrowserReadResult::failure(-609);
        c.reader->reads.back().promise->addResult(answer);
        c.reader->reads.back().promise->finish();
        ASSERT_TRUE(waitUntil([&] { return !c.reader->selects.empty() && c.reader->selects.back().tab == tab; }));
        c.reader->selects.back().promise->addResult(true);
        c.reader->selects.back().promise->finish();
        ASSERT_TRUE(waitUntil([&] { return selected.has_value(); }));
        EXPECT_EQ(read, answer);
        EXPECT_EQ(selected, true);
    }
}

TEST(TabReadConsent, BrowsersByTheirConsentOtherAppsByTrust)
{
    using C = AutomationConsent;
    auto automation = std::make_shared<FixedConsent>();
    automation->answers = {{"chromium", C::notAsked}, {"firefox", C::notRunning}, {"chat-app", C::notAllowed}};
    struct Case {
        QString id;
        bool trusted;
        std::optional<C> expected;
    };
    const std::vector<Case> cases {
        {"chromium", true, C::notAsked},
        {"chromium", false, C::notAsked},
        {"firefox", true, C::notRunning},
        {"google-chrome", true, std::nullopt}, // the checker cannot tell
        {"Chromium", false, C::notAllowed},    // ids are exact
        {"chat-app", true, C::allowed},        // trust alone, whatever the checker says
        {"chat-app", false, C::notAllowed},
        {"not-running-app", true, C::allowed},
    };
    for (const Case& c : cases) {
        TabReadConsent consent(automation, [&] { return c.trusted; });
        EXPECT_EQ(consent.consent(c.id), c.expected) << c.id.toStdString() << " trusted " << c.trusted;
    }
}

} // namespace

#include "LeftPanelTestSupport.h"

#include "left_panel/views/LeftPanelResultMenu.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Action = LeftPanelResultMenuEntry::Action;
namespace Menu = LeftPanelResultMenu;

// The presented panel on its Recents section with one recent tab, its address copied to `copied`.
struct MenuFixture : ModelFixture {
    QStringList copied;

    MenuFixture()
    {
        model->copyAddress = [this](const QString& url) { copied << url; };
        LeftPanelRecentEntry tab = recentTab("t", "A page", LeftPanelRecentEntry::Day::today, "https://a.example/", "web");
        tab.pinID = QStringLiteral("tab:https://a.example/");
        tab.icon = AppListIcon {QStringLiteral("asset")};
        library->recents = {tab};
        model->panelWillOpen();
        model->showSection(LeftPanelSection::recents);
        library->notify();
    }

    LeftPanelSearchItem item() const { return library->recents[0].searchItem(); }
    Menu::Session open()
    {
        Menu::Session session = Menu::makeSession(*model, item(), std::nullopt, std::nullopt);
        Menu::markOpen(session);
        return session;
    }
};

TEST(LeftPanelResultMenu, ChoosingNothingOnlyClearsTheMark)
{
    MenuFixture f;
    const Menu::Session session = f.open();
    EXPECT_EQ(f.model->menuTargetID(), f.item().id);
    EXPECT_EQ(f.model->openMenuPresentation, session.token);
    Menu::perform(std::nullopt, session);
    EXPECT_FALSE(f.model->menuTargetID());
    EXPECT_FALSE(f.model->openMenuPresentation);
    EXPECT_TRUE(f.library->pinRequests.isEmpty());
    EXPECT_TRUE(f.copied.isEmpty());
}

TEST(LeftPanelResultMenu, AStaleNumberDoesNothingAndKeepsTheNewerMark)
{
    MenuFixture f;
    const Menu::Session older = f.open();
    Menu::Session newer = Menu::makeSession(*f.model, f.library->recents[0].searchItem(), std::nullopt, std::nullopt);
    newer.item.id = QStringLiteral("other");
    Menu::markOpen(newer);
    Menu::perform(Action::pin, older);
    EXPECT_TRUE(f.library->pinRequests.isEmpty());
    EXPECT_EQ(f.model->menuTargetID(), QStringLiteral("other"));
    EXPECT_EQ(f.model->openMenuPresentation, newer.token);

    Menu::Session unopened = Menu::makeSession(*f.model, f.item(), std::nullopt, std::nullopt);
    Menu::perform(Action::pin, unopened);
    EXPECT_TRUE(f.library->pinRequests.isEmpty()) << "a session that was never shown";
}

TEST(LeftPanelResultMenu, ChoicesCarryOutTheirEntry)
{
    struct Case {
        const char* name;
        Action action;
        // Changes the recents between opening and choosing.
        std::function<void(MenuFixture&)> meanwhile;
        int pins;
        QStringList copied;
        QStringList removed;
    };
    const QList<Case> cases {
        {"Pin", Action::pin, {}, 1, {}, {}},
        {"Copy URL", Action::copyURL, {}, 0, {"https://a.example/"}, {}},
        {"Copy URL after the row's address changed copies nothing", Action::copyURL,
         [](MenuFixture& f) {
             f.library->recents[0].url = QStringLiteral("https://b.example/");
             f.library->notify();
         },
         0, {}, {}},
        {"Remove from Recents", Action::removeFromRecents, {}, 0, {}, {"recent-tab.t"}},
        {"an entry the menu did not offer", Action::unpin, {}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f;
        const Menu::Session session = f.open();
        if (c.meanwhile) {
            c.meanwhile(f);
        }
        Menu::perform(c.action, session);
        EXPECT_EQ(f.library->pinRequests.size(), c.pins);
        EXPECT_EQ(f.copied, c.copied);
        EXPECT_EQ(f.library->removedRecents, c.removed);
        EXPECT_FALSE(f.model->menuTargetID());
    }
}

TEST(LeftPanelResultMenu, ATabSearchResultWithoutOpenActionShowsOpenDisabled)
{
    MenuFixture f;
    LeftPanelSearchItem tab;
    tab.id = QStringLiteral("tab.1");
    tab.title = QStringLiteral("Live tab");
    tab.kind = LeftPanelResultKind::tab;
    tab.tabOrigin = SearchTabOrigin {1};
    tab.pinID = QStringLiteral("tab:https://live.example/");
    tab.icon = AppListIcon {QStringLiteral("asset")};
    Menu::Session session = Menu::makeSession(*f.model, tab, std::nullopt, std::nullopt);
    ASSERT_FALSE(session.entries.isEmpty());
    ASSERT_TRUE(session.entries[0]);
    EXPECT_EQ(session.entries[0]->action, Action::open);
    EXPECT_FALSE(session.entries[0]->isEnabled);

    auto choice = std::make_shared<std::optional<Action>>();
    const auto entries = Menu::menuEntries(session, choice);
    ASSERT_EQ(entries.size(), session.entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i].has_value(), session.entries[i].has_value()) << "separators stay in place";
        if (entries[i]) {
            EXPECT_EQ(bool(entries[i]->action), session.entries[i]->isEnabled) << "disabled entries have no action";
            EXPECT_EQ(entries[i]->title, LeftPanelResultMenuEntry::title(session.entries[i]->action));
        }
    }
    const auto pinEntry = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e && e->action; });
    ASSERT_NE(pinEntry, entries.end());
    (*pinEntry)->action();
    EXPECT_EQ(*choice, Action::pin);
}

TEST(LeftPanelResultMenu, PopsUpBesideThePanelJustBelowTheRowsTop)
{
    EXPECT_EQ(Menu::popupPoint(QRect(0, 0, 360, 900), QRectF(12, 240.4, 330, 29)), QPoint(369, 242));
    EXPECT_EQ(Menu::popupPoint(QRect(1920, 100, 360, 900), QRectF(1930, 400, 330, 24)), QPoint(2289, 402));
}

} // namespace
} // namespace brenlux::test

// The workspace list and a workspace's details and app level in the real left panel view over
// the real library and left panel models: the cards, their accessibility, Return on a focused
// card, the groups, the more button, and the ways back.
#include "WorkspacesFixture.h"
#include "workspaces/WorkspaceViews.h"

#include <QAccessible>
#include <QQmlContext>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;

QList<LibraryApp> apps(int count)
{
    QList<LibraryApp> result;
    for (int i = 1; i <= count; ++i) {
        result << app(QStringLiteral("app%1").arg(i), QStringLiteral("App %1").arg(i));
    }
    return result;
}

// Six and seven items, one without details, one whose browser hosts five tabs.
LibraryOverviewContent workspaces()
{
    LibraryOverviewContent content;
    QList<LibraryApp> research = {app(QStringLiteral("browser"), QStringLiteral("Browser")),
                                  app(QStringLiteral("editor"), QStringLiteral("Editor"))};
    QList<LibraryTab> tabs;
    for (int i = 1; i <= 5; ++i) {
        tabs << tab(QStringLiteral("page%1").arg(i), QStringLiteral("browser"));
    }
    content.workspaces = {
        workspace(QStringLiteral("research"), QStringLiteral("Research"), research, tabs),
        workspace(QStringLiteral("six"), QStringLiteral("Six"), apps(6)),
        workspace(QStringLiteral("seven"), QStringLiteral("Seven"), apps(7)),
        workspace(QStringLiteral("bare"), QStringLiteral("Bare"), apps(2), {}, false),
    };
    return content;
}

class WorkspaceListViews : public ::testing::Test {
protected:
    WorkspaceListViews()
        : f(workspaces())
    {
    }
    void SetUp() override
    {
        f.show();
        f.model->showSection(LeftPanelSection::workspaces);
        ASSERT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaces);
        f.settle();
    }
    QQuickItem* card(const char* id) const { return f.shown(QStringLiteral("workspaceCard:") + QLatin1String(id)); }
    QString textOf(const char* name) const
    {
        QQuickItem* item = f.shown(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<absent>");
    }
    void openResearch()
    {
        f.click(card("research"));
        ASSERT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
        f.settle();
    }

    WorkspacesFixture f;
};

TEST_F(WorkspaceListViews, CardsShowSixIconsAndTheRestAsANumber)
{
    struct Case {
        const char* id;
        int icons;
        QString more;
    };
    for (const Case& c : {Case {"six", 6, {}}, Case {"seven", 6, QStringLiteral("+1")}, Case {"bare", 2, {}}}) {
        SCOPED_TRACE(c.id);
        QQuickItem* row = card(c.id);
        ASSERT_NE(row, nullptr);
        QQuickItem* icons = QmlHarness::findIn(row, QStringLiteral("workspaceCardIcons"));
        int shown = 0;
        for (QQuickItem* child : icons->childItems()) {
            shown += child->objectName().isEmpty() && child->isVisible() && child->width() == 24;
        }
        EXPECT_EQ(shown, c.icons);
        QQuickItem* more = QmlHarness::findIn(row, QStringLiteral("moreIcons"));
        EXPECT_EQ(more->isVisible(), !c.more.isEmpty());
        EXPECT_EQ(more->property("text").toString(), c.more);
    }
    // The card's padding and corners.
    QQuickItem* row = card("six");
    QQuickItem* content = QmlHarness::findIn(row, QStringLiteral("workspaceCardContent"));
    EXPECT_EQ(content->x(), 12);
    EXPECT_EQ(content->y(), 12);
    EXPECT_EQ(row->height(), content->height() + 24);
    EXPECT_EQ(QmlHarness::findIn(row, QStringLiteral("workspaceCardBackground"))->property("radius").toDouble(), 16);
}

TEST_F(WorkspaceListViews, CardsSpeakTheirNameCountAndStatus)
{
    f.library->setActiveWorkspaceID(QStringLiteral("research"));
    f.model->openWorkspace(QStringLiteral("six"));
    f.model->setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::list());
    ASSERT_EQ(f.model->lastViewedWorkspaceID(), QStringLiteral("six"));
    f.library->setActiveWorkspaceID(QStringLiteral("bare"));
    f.settle();
    struct Case {
        const char* id;
        QString name;
        QString value;
        QString hint;
        QAccessible::Role role;
        bool selected;
    };
    const QString opens = QStringLiteral("Shows the workspace's details");
    const Case cases[] = {
        {"six", "Six, 6 items", "Last viewed", opens, QAccessible::Button, true},
        {"seven", "Seven, 7 items", "", opens, QAccessible::Button, false},
        {"bare", "Bare, 2 items", "Active (simulated), details not available yet", "", QAccessible::StaticText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card(c.id));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->text(QAccessible::Name), c.name);
        EXPECT_EQ(element->text(QAccessible::Value), c.value);
        EXPECT_EQ(element->text(QAccessible::Description), c.hint);
        EXPECT_EQ(element->role(), c.role);
        EXPECT_EQ(element->state().selected, c.selected);
    }
    // The active workspace that has details, and the last viewed one.
    f.library->setActiveWorkspaceID(QStringLiteral("six"));
    f.settle();
    QAccessibleInterface* six = QAccessible::queryAccessibleInterface(card("six"));
    EXPECT_EQ(six->text(QAccessible::Value), QStringLiteral("Active (simulated), last viewed"));
    EXPECT_TRUE(QmlHarness::findIn(card("six"), QStringLiteral("activeLabel"))->isVisible());
    EXPECT_EQ(QmlHarness::findIn(card("six"), QStringLiteral("lastViewedDot"))->opacity(), 1);
    EXPECT_EQ(QmlHarness::findIn(card("seven"), QStringLiteral("lastViewedDot"))->opacity(), 0);
}

TEST_F(WorkspaceListViews, ReturnOrKeypadEnterOnAFocusedCardOpensItAndGoesNoFurther)
{
    struct Case {
        const char* card;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"seven", Qt::Key_Return, Qt::NoModifier, true},
        {"seven", Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier, true},
        {"seven", Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier, true},
        {"seven", Qt::Key_Space, Qt::NoModifier, false},
        {"seven", Qt::Key_A, Qt::NoModifier, false},
        {"bare", Qt::Key_Return, Qt::NoModifier, false},
        {"", Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.key));
        f.model->setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::list());
        // The list of this showing alone, inside an item that counts the keys that come through.
        QmlHarness h;
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(h.engine());
        h.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), f.model.get());
        QQuickItem* root = h.load(QStringLiteral(R"(
import QtQuick
import Brenlux.Workspaces
FocusScope {
    property int passed: 0
    width: 317; height: 600
    focus: true
    // The keys that came through, modifier keys aside.
    Keys.onPressed: event => { if (event.key < Qt.Key_Shift || event.key > Qt.Key_Alt) passed++ }
    WorkspaceList { anchors.fill: parent; focus: true; leftPanelModel: panelModel }
})"), QSize(317, 600));
        ASSERT_TRUE(root) << h.lastError().toStdString();
        h.window()->requestActivate();
        if (*c.card) {
            QQuickItem* card = h.find(QStringLiteral("workspaceCard:") + QLatin1String(c.card));
            ASSERT_NE(card, nullptr);
            card->forceActiveFocus();
            ASSERT_TRUE(card->hasActiveFocus());
        }
        QTest::keyClick(h.window(), c.key, c.modifiers);
        EXPECT_EQ(f.model->workspaceLevel() == LeftPanelWorkspaceLevel::detailsOf(QString::fromLatin1(c.card)), c.opens);
        EXPECT_EQ(root->property("passed").toInt(), c.opens ? 0 : 1);
    }
}

TEST_F(WorkspaceListViews, FiveTabsShowAsFourAndAMoreButton)
{
    openResearch();
    EXPECT_EQ(textOf("workspaceTitle"), QStringLiteral("Research"));
    EXPECT_EQ(textOf("workspaceCount"), QStringLiteral("2 items"));
    QQuickItem* group = f.shown(QStringLiteral("tabsGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->property("countText").toString(), QStringLiteral("5 items"));
    const auto rows = [this] {
        int count = 0;
        for (int i = 1; i <= 5; ++i) {
            count += f.shown(QStringLiteral("workspaceTab:tab.page%1").arg(i)) != nullptr;
        }
        return count;
    };
    EXPECT_EQ(rows(), 4);
    QQuickItem* more = f.shown(QStringLiteral("moreTabs"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->property("text").toString(), QStringLiteral("+1 items"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(more)->text(QAccessible::Name), QStringLiteral("Show 1 more tabs"));
    f.click(more);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(f.shown(QStringLiteral("moreTabs")), nullptr);
    EXPECT_EQ(group->property("countText").toString(), QStringLiteral("5 items"));
    // Rows are 24 and 29 points high with icons of 24.
    f.settle();
    EXPECT_EQ(f.shown(QStringLiteral("workspaceApp:app:browser"))->height(), 24);
    QQuickItem* tabRow = f.shown(QStringLiteral("workspaceTab:tab.page1"));
    EXPECT_EQ(tabRow->height(), 29);
    EXPECT_EQ(QmlHarness::findIn(tabRow, QStringLiteral("tabIcon"))->width(), 24);
}

TEST_F(WorkspaceListViews, ACollapsedGroupHasNoHeightAndTakesNoClicksOrAccessibilityFocus)
{
    openResearch();
    QQuickItem* appsGroup = f.shown(QStringLiteral("appsGroup"));
    QQuickItem* header = QmlHarness::findIn(appsGroup, QStringLiteral("groupHeader"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(header);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Apps & Windows, 2 items"));
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("Expanded"));
    EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Collapses the group"));
    QQuickItem* browserRow = f.shown(QStringLiteral("workspaceApp:app:browser"));
    ASSERT_NE(browserRow, nullptr);
    const QPoint browserAt = QmlHarness::centreOf(browserRow);

    f.click(header);
    f.settle();
    EXPECT_TRUE(f.model->collapsedWorkspaceGroups().contains(LeftPanelWorkspaceGroup::apps));
    QQuickItem* rowsFrame = QmlHarness::findIn(appsGroup, QStringLiteral("groupRows"));
    EXPECT_EQ(rowsFrame->height(), 0);
    EXPECT_EQ(rowsFrame->opacity(), 0);
    EXPECT_FALSE(rowsFrame->isEnabled());
    EXPECT_FALSE(rowsFrame->isVisible()) << "hidden from assistive technology";
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("Collapsed"));
    EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Expands the group"));
    // Where the browser's row was, a click opens nothing.
    QTest::mouseClick(&f.window, Qt::LeftButton, Qt::NoModifier, browserAt);
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
    EXPECT_EQ(f.shown(QStringLiteral("workspaceApp:app:browser")), nullptr);
}

TEST_F(WorkspaceListViews, BackButtonsAndTheBreadcrumbStepBackOneLevel)
{
    openResearch();
    QQuickItem* back = f.shown(QStringLiteral("workspaceBack"));
    EXPECT_EQ(back->property("accessibilityLabel").toString(), QStringLiteral("Back to Workspaces"));
    // The editor hosts no tab here: its row is not a button.
    f.click(f.shown(QStringLiteral("workspaceApp:app:editor")));
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
    QAccessibleInterface* browser = QAccessible::queryAccessibleInterface(f.shown(QStringLiteral("workspaceApp:app:browser")));
    EXPECT_EQ(browser->text(QAccessible::Name), QStringLiteral("Browser, 5"));

    const std::pair<const char*, const char*> ways[] = {{"the back button", "workspaceBack"},
                                                        {"the breadcrumb", "workspaceCrumb"}};
    for (const auto& [title, control] : ways) {
        SCOPED_TRACE(title);
        f.click(f.shown(QStringLiteral("workspaceApp:app:browser")));
        ASSERT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceApp);
        f.settle();
        EXPECT_EQ(textOf("appTitle"), QStringLiteral("Browser"));
        EXPECT_EQ(textOf("workspaceCount"), QStringLiteral("2 items")) << "the workspace's count, not the app's";
        EXPECT_EQ(f.shown(QStringLiteral("workspaceBack"))->property("accessibilityLabel").toString(),
                  QStringLiteral("Back to Research"));
        EXPECT_NE(f.shown(QStringLiteral("appTab:tab.page5")), nullptr);
        f.click(f.shown(QString::fromLatin1(control)));
        EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
        f.settle();
    }
    f.click(f.shown(QStringLiteral("workspaceBack")));
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaces);
}

} // namespace

namespace {

TEST_F(WorkspaceListViews, SearchResultsShowMatchingWorkspacesAsCardsThatOpen)
{
    f.model->showSection(LeftPanelSection::all);
    f.model->setQuery(QStringLiteral("Resea"));
    ASSERT_EQ(f.kind(), LeftPanelDisplay::Kind::results);
    f.settle();
    QQuickItem* research = card("research");
    ASSERT_NE(research, nullptr);
    EXPECT_EQ(card("six"), nullptr);
    // Neither last viewed nor active in the results.
    EXPECT_EQ(QmlHarness::findIn(research, QStringLiteral("lastViewedDot"))->opacity(), 0);
    f.click(research);
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
    EXPECT_EQ(f.model->lastViewedWorkspaceID(), std::nullopt) << "opened from the results, not remembered";
}

} // namespace

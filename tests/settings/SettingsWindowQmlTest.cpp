// The settings window's shell offscreen over the real model, saver and preferences: the
// sidebar, the routing, the keyboard, the parts' sizes and the dark drawing.
#include "settings/SettingsHarness.h"

#include "preferences/SettingsModel.h"
#include "settings/SettingsPresenter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

QStringList sidebarTitles(const SettingsHarness& h)
{
    QStringList titles;
    for (const QString& page : h.presenter().pages()) {
        QQuickItem* button = h.find(QStringLiteral("sidebar-") + page);
        titles << (button != nullptr ? button->property("contentItem").value<QQuickItem*>()->property("title").toString()
                                     : QStringLiteral("?"));
    }
    return titles;
}

QQuickItem* shownPage(const SettingsHarness& h)
{
    QQuickItem* loader = h.find(QStringLiteral("settingsPage"));
    return loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
}

QString shownView(const SettingsHarness& h)
{
    QQuickItem* page = shownPage(h);
    if (page == nullptr) {
        return {};
    }
    // "GeneralSettingsPage_QMLTYPE_12" and the like.
    return QString::fromLatin1(page->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
}

TEST(SettingsWindowQml, OpensOnGeneralWithTheNinePagesInTheSidebar)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    EXPECT_EQ(h.presenter().selectedPage(), "general");
    EXPECT_EQ(shownView(h), "GeneralSettingsPage");
    EXPECT_EQ(sidebarTitles(h), QStringList({"General", "Shortcuts", "Appearance", "Widgets", "AI Usage", "Activity",
                                             "Calendar", "Apps & Permissions", "About"}));
}

TEST(SettingsWindowQml, TheSidebarChoosesThePageAndLeavesSubPages)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    h.click(h.find("sidebar-about"));
    EXPECT_EQ(h.model().selectedPage(), SettingsPage::about);
    EXPECT_TRUE(waitUntil([&] { return shownView(h) == "AboutSettingsPage"; }));

    h.click(h.find("sidebar-calendar"));
    h.model().setShowsCalendarList(true);
    EXPECT_TRUE(waitUntil([&] { return shownView(h) == "CalendarListView"; }));
    h.click(h.find("sidebar-calendar"));
    EXPECT_FALSE(h.model().showsCalendarList());
    EXPECT_TRUE(waitUntil([&] { return shownView(h) == "CalendarSettingsPage"; }));
}

TEST(SettingsWindowQml, TabReachesTheSidebarArrowsWalkItAndReturnSelects)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    h.window().requestActivate();
    h.view()->forceActiveFocus();
    QTest::keyClick(&h.window(), Qt::Key_Tab);
    QQuickItem* general = h.find("sidebar-general");
    ASSERT_TRUE(waitUntil([&] { return general->hasActiveFocus(); }));
    EXPECT_TRUE(general->property("visualFocus").toBool()) << "the kit's focus ring shows";

    QTest::keyClick(&h.window(), Qt::Key_Down);
    QTest::keyClick(&h.window(), Qt::Key_Down);
    QQuickItem* appearance = h.find("sidebar-appearance");
    EXPECT_TRUE(appearance->hasActiveFocus());
    EXPECT_EQ(h.model().selectedPage(), SettingsPage::general) << "walking does not select";
    QTest::keyClick(&h.window(), Qt::Key_Return);
    EXPECT_EQ(h.model().selectedPage(), SettingsPage::appearance);
    QTest::keyClick(&h.window(), Qt::Key_Up);
    EXPECT_TRUE(h.find("sidebar-shortcuts")->hasActiveFocus());
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(&h.window(), Qt::Key_Down);
    }
    EXPECT_TRUE(h.find("sidebar-about")->hasActiveFocus()) << "the walk stops at the last page";

    // Tab goes on from the sidebar into the page's controls.
    QTest::keyClick(&h.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownView(h) == "AboutSettingsPage"; }));
    QTest::keyClick(&h.window(), Qt::Key_Tab);
    QQuickItem* focused = h.window().activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(shownPage(h)->isAncestorOf(focused)) << focused->metaObject()->className();
}

TEST(SettingsWindowQml, KeepsTheSizesOfTheLayout)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    EXPECT_EQ(h.view()->width(), 870);
    EXPECT_EQ(h.view()->height(), 586);
    QQuickItem* sidebar = h.find("settingsSidebar");
    EXPECT_EQ(sidebar->width(), 240);
    QQuickItem* loader = h.find("settingsPage");
    const QPointF origin = loader->mapToItem(h.view(), QPointF(0, 0));
    EXPECT_EQ(origin, QPointF(260, 72)) << "padding 20 at the side, 72 at the top";
    EXPECT_EQ(loader->width(), 870 - 240 - 40);
    QQuickItem* scroller = h.find("settingsScroller");
    EXPECT_EQ(scroller->property("contentHeight").toReal(), 72 + loader->height() + 20) << "20 below the page";

    // A wider window keeps the sidebar at 240.
    h.window().resize(1100, 700);
    h.settle();
    EXPECT_EQ(sidebar->width(), 240);
    EXPECT_EQ(loader->width(), 1100 - 240 - 40);
}

TEST(SettingsWindowQml, DrawsDarkWhateverTheDesktopUses)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    const QImage image = h.grab();
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(image.pixelColor(120, 560).lightness(), 80) << "the sidebar";
    EXPECT_LT(image.pixelColor(860, 560).lightness(), 80) << "the page area";
}

// The window as the app makes it has no title bar of the window manager's: the view draws the
// close and minimize buttons at the top left, above the sidebar's pages.
TEST(SettingsWindowQml, DrawsItsCloseAndMinimizeButtonsAtTheTopLeft)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    EXPECT_TRUE(h.window().flags().testFlag(Qt::FramelessWindowHint));
    const QImage image = h.grab();
    const QColor sidebar = image.pixelColor(120, 30);
    for (const char* name : {"window-close", "window-minimize"}) {
        QQuickItem* button = h.find(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        const QRect area = button->mapRectToScene(button->boundingRect()).toAlignedRect();
        EXPECT_TRUE(QRect(0, 0, 80, 44).contains(area)) << name;
        int drawn = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                drawn += image.pixelColor(x, y) != sidebar ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, area.width() * area.height() / 2) << name << " is not drawn over the sidebar";
    }
}

// The title strip hides what scrolls under it: its pixels are the same with the page at the top
// and scrolled so that text lies beneath it.
TEST(SettingsWindowQml, ContentScrolledUnderTheTitleStripStaysHidden)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    const QRect strip(240, 0, 870 - 240, 50);
    const QImage top = h.grab().copy(strip);
    QQuickItem* scroller = h.find("settingsScroller");
    ASSERT_GT(scroller->property("contentHeight").toReal(), 586 + 120) << "the General page scrolls";
    for (const qreal offset : {40.0, 90.0, 120.0}) {
        scroller->setProperty("contentY", offset);
        h.settle();
        EXPECT_EQ(h.grab().copy(strip), top) << "scrolled by " << offset;
    }
}

} // namespace
} // namespace brenlux::test

namespace brenlux::test {
namespace {

// Every page comes up without a QML error, drawn dark, and is saved (the window as a person
// sees it, and the whole page) to <build>/screenshots/ for people to look at.
TEST(SettingsWindowQml, EveryPageIsDrawn)
{
    QTemporaryDir folder;
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    QStringList warnings;
    static QStringList* collected = nullptr;
    collected = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && collected != nullptr) {
            collected->append(text);
        }
    });
    const QString shots = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    for (const QString& page : h.presenter().pages()) {
        if (page == QLatin1String("aiUsage")) {
            continue; // its views come with the AI usage pages
        }
        ASSERT_TRUE(h.showPage(page)) << page.toStdString();
        h.settle();
        QQuickItem* shown = shownPage(h);
        ASSERT_NE(shown, nullptr) << page.toStdString();
        EXPECT_GT(shown->height(), 100) << page.toStdString();
        const QImage image = h.grab();
        EXPECT_LT(image.pixelColor(860, 300).lightness(), 80) << page.toStdString();
        image.save(shots + QStringLiteral("/settings-offscreen-%1.png").arg(page));
        const int tall = static_cast<int>(shown->height()) + 72 + 20;
        h.window().resize(870, std::max(586, tall));
        h.settle();
        h.grab().save(shots + QStringLiteral("/settings-offscreen-%1-full.png").arg(page));
        h.window().resize(870, 586);
        h.settle();
    }
    qInstallMessageHandler(previous);
    collected = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace brenlux::test

// The kit's controls read their colours in the appearance of the window they are in: a window
// forced dark stays dark whatever the desktop uses, any other window follows the desktop.
#include "QmlHarness.h"

#include "ui/DesignTokens.h"
#include "panels/ForcedAppearance.h"
#include "ui/Theme.h"
#include "ui/WindowAppearance.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::QmlHarness;

namespace {

// A selected chip fills with "color/surface/light-3"; a shape path and an icon read the
// scope through their item.
constexpr char kDocument[] = R"(
import QtQuick
import QtQuick.Shapes
import Brenlux.Ui
Item {
    width: 300; height: 120
    FilterChip { objectName: "chip"; title: "Pinned"; isSelected: true }
    Shape {
        objectName: "shape"
        y: 40; width: 40; height: 40
        ShapePath { objectName: "path"; fillColor: Theme.colors["color/surface/base"]; PathLine { x: 40; y: 40 } }
    }
    KitIcon { objectName: "icon"; y: 90; name: "icon/plus"; tint: Theme.colors["color/icon/secondary"] }
}
)";

QColor token(const char* name, Appearance appearance)
{
    return tokens::color(QString::fromLatin1(name), appearance);
}

class WindowAppearanceQml : public ::testing::Test {
protected:
    void SetUp() override { Theme::instance().setSystemAppearance(Appearance::light); }
    void TearDown() override
    {
        Theme::instance().setSystemAppearance(std::nullopt);
        Theme::instance().followSystem();
    }

    struct Reads {
        QColor chip;
        QColor path;
        QUrl icon;
    };
    static Reads readsOf(const QmlHarness& h)
    {
        const QObject* path = h.find("shape")->findChild<QObject*>(QStringLiteral("path"));
        return {h.find("chip")->property("color").value<QColor>(), path->property("fillColor").value<QColor>(),
                h.find("icon")->property("source").toUrl()};
    }
    static Reads expected(Appearance appearance)
    {
        return {token("color/surface/light-3", appearance), token("color/surface/base", appearance),
                Theme::instance().icon(QStringLiteral("icon/plus"), token("color/icon/secondary", appearance))};
    }
    static void expectReads(const QmlHarness& h, Appearance appearance, const char* what)
    {
        const Reads reads = readsOf(h);
        const Reads wanted = expected(appearance);
        EXPECT_EQ(reads.chip, wanted.chip) << what;
        EXPECT_EQ(reads.path, wanted.path) << what;
        EXPECT_EQ(reads.icon, wanted.icon) << what;
    }
};

TEST_F(WindowAppearanceQml, AForcedWindowStaysDarkWhileAnotherFollowsTheDesktop)
{
    QmlHarness forced;
    QmlHarness following;
    ASSERT_TRUE(forced.load(kDocument)) << forced.lastError().toStdString();
    ASSERT_TRUE(following.load(kDocument)) << following.lastError().toStdString();
    ASSERT_NE(token("color/surface/light-3", Appearance::light), token("color/surface/light-3", Appearance::dark));
    expectReads(forced, Appearance::light, "not forced yet: the desktop's appearance");

    forceDarkAppearance(*forced.window());
    EXPECT_TRUE(WindowAppearance::of(forced.window())->isDark());
    expectReads(forced, Appearance::dark, "forced dark while the desktop is light");
    expectReads(following, Appearance::light, "the unforced window follows the light desktop");

    QSignalSpy forcedChip(forced.find("chip"), SIGNAL(colorChanged()));
    QSignalSpy followingChip(following.find("chip"), SIGNAL(colorChanged()));
    Theme::instance().setSystemAppearance(Appearance::dark);
    expectReads(following, Appearance::dark, "the desktop turned dark");
    expectReads(forced, Appearance::dark, "forced");
    Theme::instance().setSystemAppearance(Appearance::light);
    expectReads(following, Appearance::light, "the desktop turned light again");
    expectReads(forced, Appearance::dark, "forced");
    EXPECT_EQ(forcedChip.count(), 0) << "a desktop switch changes nothing in a forced window";
    EXPECT_EQ(followingChip.count(), 2);

    // What is drawn, not only what is read.
    const QImage image = forced.grab();
    const QPoint inChip = QmlHarness::centreOf(forced.find("chip")) - QPoint(forced.find("chip")->width() / 2 - 4, 0);
    EXPECT_EQ(image.pixelColor(inChip * image.devicePixelRatio()).rgb(),
              token("color/surface/light-3", Appearance::dark).rgb());
}

TEST_F(WindowAppearanceQml, AControlMovedIntoAnotherWindowTakesThatWindowsAppearance)
{
    QmlHarness forced;
    QmlHarness following;
    ASSERT_TRUE(forced.load("import QtQuick\nItem { width: 300; height: 120 }")) << forced.lastError().toStdString();
    ASSERT_TRUE(following.load(kDocument)) << following.lastError().toStdString();
    forceDarkAppearance(*forced.window());
    expectReads(following, Appearance::light, "in the following window");

    const QList<QQuickItem*> children = following.root()->childItems();
    for (QQuickItem* child : children) {
        child->setParentItem(forced.root());
    }
    EXPECT_EQ(forced.find("chip")->property("color").value<QColor>(), token("color/surface/light-3", Appearance::dark));
    EXPECT_EQ(forced.find("icon")->property("source").toUrl(), expected(Appearance::dark).icon);
}

} // namespace

#include "RightPanelFixtures.h"

#include "panels/ForcedAppearance.h"
#include "ui/QmlHarness.h"
#include "ui/Theme.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;

constexpr auto kPopover = R"(
import QtQuick
import "qrc:/right_panel/views"
RightPanelCustomizePopover { model: popoverModel }
)";

QString accessibleName(QQuickItem* item)
{
    return QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read().toString();
}

struct PopoverRig : SettingsRig {
    QmlHarness harness;
    QQuickItem* root = nullptr;

    explicit PopoverRig(bool dark = false)
    {
        harness.engine().rootContext()->setContextProperty(QStringLiteral("popoverModel"), model.get());
        root = harness.load(QString::fromLatin1(kPopover), QSize(216, 320), [dark](QQuickWindow& window) {
            if (dark) {
                forceDarkAppearance(window);
            }
        });
    }

    QQuickItem* find(const QString& name) const { return harness.find(name); }
    void click(const QString& name)
    {
        harness.grab(); // a frame drawn: the rows made since the last change are laid out
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::centreOf(item));
    }
};

TEST(RightPanelCustomizePopover, RowsNameTheirWidgetsAndCallTheModel)
{
    PopoverRig rig;
    ASSERT_NE(rig.root, nullptr) << rig.harness.lastError().toStdString();
    EXPECT_DOUBLE_EQ(rig.root->width(), 196);
    EXPECT_EQ(accessibleName(rig.root), "Customize Widgets");
    rig.model->beginCustomizing();
    rig.model->removeWidgetWithUndo(W::music);

    struct Row {
        const char* objectName;
        const char* label;
    };
    for (const Row& row : {Row {"remove-aiUsage", "Remove AI Usage"}, Row {"remove-calendar", "Remove Calendar"},
                           Row {"add-music", "Add Music"}, Row {"coming-focusTimer", "Focus Timer, coming soon"},
                           Row {"coming-systemStats", "System Stats, coming soon"}}) {
        SCOPED_TRACE(row.objectName);
        QQuickItem* item = rig.find(QString::fromLatin1(row.objectName));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(accessibleName(item), QString::fromLatin1(row.label));
    }
    EXPECT_EQ(rig.find("remove-music"), nullptr);
    EXPECT_FALSE(rig.find("coming-focusTimer")->property("accessibilityLabel").isValid()) << "a coming-soon row is no button";

    rig.click("remove-aiUsage");
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::activity, W::calendar}));
    ASSERT_TRUE(rig.model->latestPendingRemoval());
    EXPECT_EQ(rig.model->latestPendingRemoval()->widget, W::aiUsage);
    rig.click("add-music");
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::activity, W::calendar, W::music}));
    EXPECT_TRUE(rig.find("remove-music") != nullptr);
    rig.click("coming-downloads");
    EXPECT_EQ(rig.model->widgets().size(), 3u);
}

TEST(RightPanelCustomizePopover, DrawnLightAndDark)
{
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    Theme::instance().setSystemAppearance(Appearance::light); // the desktop's; the dark one is forced
    for (const bool dark : {false, true}) {
        PopoverRig rig(dark);
        ASSERT_NE(rig.root, nullptr) << rig.harness.lastError().toStdString();
        rig.model->removeWidgetWithUndo(W::calendar);
        QTest::qWait(50);
        const QImage image = rig.harness.grab().copy(0, 0, 196, static_cast<int>(rig.root->height()));
        ASSERT_FALSE(image.isNull());
        // The rounded corner shows what is behind; the middle of the title row is the popover's fill.
        const QColor fill = image.pixelColor(180, 17);
        EXPECT_EQ(fill.lightness() < 128, dark);
        EXPECT_TRUE(image.save(folder + (dark ? "/right-customize-popover-dark.png" : "/right-customize-popover-light.png")));
    }
}

} // namespace
} // namespace brenlux::test

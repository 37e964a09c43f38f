// The AI Usage pages as drawn, offscreen over the real model, saver and a temporary
// defaults.json: a ring dragged by the mouse lands in "settingsAIUsage" and a fresh start reads
// it back; "Reset Order" glides the rows back (at once under reduce motion); the ring window
// picker reports its segments' clicks and keys; the sizes of the drawn items.
#include "settings/SettingsHarness.h"

#include "ai_usage/ClaudeUsage.h"
#include "app/AIUsageFeed.h"
#include "core/Clock.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "panels/ReduceMotionSource.h"
#include "preferences/SettingsModel.h"
#include "settings/AIUsagePresenter.h"
#include "settings/SettingsPresenter.h"
#include "support/TestEnvironment.h"
#include "ui/QmlHarness.h"

#include <QDir>
#include <QEasingCurve>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

std::vector<QString> storedRingOrder(const SettingsHarness& h)
{
    std::vector<QString> order;
    for (const QVariant& entry : h.storedDefaults().value("settingsAIUsage").toMap().value("ringOrder").toList()) {
        order.push_back(entry.toString());
    }
    return order;
}

// Scrolls the settings page so that `item` stands well inside the view.
void scrollIntoView(SettingsHarness& h, QQuickItem* item)
{
    QQuickItem* scroller = h.find(QStringLiteral("settingsScroller"));
    ASSERT_NE(scroller, nullptr);
    auto* content = scroller->property("contentItem").value<QQuickItem*>();
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
    const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", std::clamp(top - 80, 0.0, maximum));
    h.settle();
}

// The reorder list's row that shows `service` now.
QQuickItem* ringRow(SettingsHarness& h, const QString& service)
{
    QQuickItem* list = h.find(QStringLiteral("ringOrder"));
    if (list == nullptr) {
        return nullptr;
    }
    for (QQuickItem* child : list->childItems()) {
        if (child->objectName().startsWith(QLatin1String("reorderRow")) && child->property("entry").toString() == service) {
            return child;
        }
    }
    return nullptr;
}

// The settings window over a temporary folder, with a Claude controller over its store handed to
// the pages as the app does.
struct WindowWithClaude {
    WindowWithClaude()
    {
        AIUsageControllers controllers;
        controllers.claude = &claude;
        h.presenter().aiUsagePresenter()->attach(controllers);
    }

    QTemporaryDir folder;
    SettingsHarness h {folder.path()};
    ClaudeUsageController claude {FolderBookmarkStore(h.store(), FolderBookmarkStore::kClaudeKey), SystemClock::shared()};
};

bool showAIUsage(SettingsHarness& h)
{
    return h.showPage(QStringLiteral("aiUsage")) && waitUntil([&] { return h.find(QStringLiteral("ringOrder")) != nullptr; });
}

TEST(AIUsagePagesDrawing, ARingDraggedByItsGripIsStoredAndAFreshStartShowsIt)
{
    QTemporaryDir folder;
    {
        SettingsHarness h(folder.path());
        ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
        ASSERT_TRUE(showAIUsage(h));
        QQuickItem* claude = ringRow(h, "claude");
        ASSERT_NE(claude, nullptr);
        scrollIntoView(h, claude);
        QQuickItem* grip = QmlHarness::findIn(claude, QStringLiteral("reorderGrip"));
        ASSERT_NE(grip, nullptr);

        // Claude's grip pressed and moved down two rows (a pitch of 15 + 8) in small steps.
        const QPoint start = grip->mapToScene(QPointF(grip->width() / 2, grip->height() / 2)).toPoint();
        QTest::mousePress(&h.window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int dy = 4; dy <= 46; dy += 6) {
            QTest::mouseMove(&h.window(), start + QPoint(0, dy));
            h.settle();
        }
        QTest::mouseMove(&h.window(), start + QPoint(0, 46));
        auto* reorder = h.find("ringOrder")->property("controller").value<QObject*>();
        EXPECT_TRUE(reorder->property("dragging").toBool());
        EXPECT_EQ(reorder->property("targetIndex").toInt(), 2);
        QTest::mouseRelease(&h.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 46));
        ASSERT_TRUE(waitUntil([&] { return !storedRingOrder(h).empty(); }));
        EXPECT_EQ(storedRingOrder(h), (std::vector<QString> {"grok", "codex", "claude", "cursor", "gemini", "kimi"}));
        EXPECT_TRUE(h.find("resetRingOrder")->isEnabled());
    }
    SettingsHarness fresh(folder.path());
    ASSERT_NE(fresh.view(), nullptr) << fresh.error().toStdString();
    ASSERT_TRUE(showAIUsage(fresh));
    QStringList shown;
    for (const QVariant& entry : fresh.find("ringOrder")->property("items").toList()) {
        shown << entry.toString();
    }
    EXPECT_EQ(shown, (QStringList {"grok", "codex", "claude", "cursor", "gemini", "kimi"}));
    EXPECT_TRUE(fresh.find("resetRingOrder")->isEnabled());
}

// "Reset Order" after Codex moved up: Codex's row glides from the second to the third place
// with ease-in-out over 0.2 s, or stands there at once while motion is reduced.
TEST(AIUsagePagesDrawing, ResetOrderGlidesForAFifthOfASecondUnlessMotionIsReduced)
{
    for (const bool reduced : {false, true}) {
        QTemporaryDir folder;
        SettingsHarness h(folder.path());
        ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
        ReduceMotionSource source(nullptr);
        source.setSimulated(reduced);
        source.update();
        ReduceMotionRoot::install(&h.window(), &source);
        ASSERT_TRUE(showAIUsage(h));
        EXPECT_EQ(h.find("ringOrder")->property("reduceMotion").toBool(), reduced);
        auto* reorder = h.find("ringOrder")->property("controller").value<QObject*>();
        QMetaObject::invokeMethod(reorder, "moveUp", Q_ARG(int, 2));
        QQuickItem* codex = ringRow(h, "codex");
        ASSERT_NE(codex, nullptr);
        ASSERT_TRUE(waitUntil([&] { return codex->y() == 23; })) << codex->y();
        QQuickItem* reset = h.find("resetRingOrder");
        ASSERT_TRUE(waitUntil([&] { return reset->isEnabled(); }));
        scrollIntoView(h, reset);

        // Nothing runs the event loop between the click and the first look (a mouse click runs it,
        // and a slow sanitizer build may spend the whole glide there).
        QMetaObject::invokeMethod(reset, "clicked");
        EXPECT_EQ(storedRingOrder(h), (std::vector<QString> {"claude", "grok", "codex", "cursor", "gemini", "kimi"}));
        if (reduced) {
            EXPECT_EQ(codex->y(), 46) << "under reduce motion the row is in place at once";
        } else {
            EXPECT_LT(codex->y(), 46);
            QObject* glide = codex->findChild<QObject*>(QStringLiteral("rowGlide"));
            ASSERT_NE(glide, nullptr);
            EXPECT_EQ(glide->property("duration").toInt(), 200);
            EXPECT_EQ(glide->property("easing").value<QEasingCurve>().type(), QEasingCurve::InOutQuad);
            EXPECT_TRUE(waitUntil([&] { return codex->y() == 46; })) << codex->y();
            // Later moves glide as before.
            EXPECT_TRUE(waitUntil([&] { return glide->property("duration").toInt() == 180; }));
        }
        EXPECT_FALSE(reset->isEnabled());
    }
}

// The picker shows the stored window, reports a click or an arrow key and never changes
// itself: only the model's answer moves its plate.
TEST(AIUsagePagesDrawing, TheRingWindowPickerShowsTheStoredWindowAndReportsEdits)
{
    WindowWithClaude window;
    SettingsHarness& h = window.h;
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_TRUE(QDir(window.folder.path()).mkpath(".claude"));
    window.claude.connectFolder(window.folder.filePath(".claude"));
    std::vector<std::map<AIService, AIRingWindow>> saved;
    h.model().saveRingWindows = [&](const std::map<AIService, AIRingWindow>& windows) { saved.push_back(windows); };
    ASSERT_TRUE(h.showPage("aiUsage"));
    h.presenter().aiUsagePresenter()->openService(QStringLiteral("claude"));
    QQuickItem* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = h.find("ringWindowSegments")) != nullptr && picker->isVisible(); }));
    QQuickItem* plate = QmlHarness::findIn(picker, QStringLiteral("segmentPlate"));
    QQuickItem* session = h.find("segment-session");
    QQuickItem* weekly = h.find("segment-weekly");
    ASSERT_TRUE(plate && session && weekly);
    EXPECT_EQ(picker->property("selection").toString(), "session");
    EXPECT_EQ(plate->x() - 2, session->x());
    EXPECT_GT(session->width(), 20);
    EXPECT_EQ(plate->width(), session->width());
    EXPECT_LT(session->x() + session->width(), weekly->x() + 1) << "segments side by side";

    h.click(weekly);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back(), (std::map<AIService, AIRingWindow> {{AIService::claude, AIRingWindow::weekly}}));
    EXPECT_EQ(picker->property("selection").toString(), "weekly");
    EXPECT_EQ(plate->x() - 2, weekly->x());
    EXPECT_EQ(plate->width(), weekly->width());
    h.click(weekly);
    EXPECT_EQ(saved.size(), 1u) << "the chosen segment reports nothing";

    picker->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&h.window(), Qt::Key_Left);
    h.settle();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(h.model().ringWindow(AIService::claude), AIRingWindow::session);
    QTest::keyClick(&h.window(), Qt::Key_Left);
    EXPECT_EQ(saved.size(), 2u) << "no segment before the first";

}

// The kit picker alone, its owner storing nothing: a click reports the value, and the picker
// and its plate stay on the selection it was handed.
TEST(AIUsagePagesDrawing, TheSegmentedPickerNeverWritesItsSelection)
{
    QmlHarness h;
    QQuickItem* root = h.load(QStringLiteral(R"(import QtQuick
import Brenlux.Ui
KitSegmentedPicker {
    property var reports: []
    x: 20; y: 20
    label: "Ring shows"
    options: [{ value: "session", title: "5-hour" }, { value: "weekly", title: "Weekly" }]
    selection: "session"
    onPicked: function (value) { reports = reports.concat([value]) }
})"));
    ASSERT_NE(root, nullptr) << h.lastError().toStdString();
    QQuickItem* plate = h.find("segmentPlate");
    QQuickItem* weekly = h.find("segment-weekly");
    ASSERT_TRUE(plate && weekly);
    const double plateX = plate->x();
    EXPECT_GT(plate->width(), 20);
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(weekly));
    EXPECT_EQ(root->property("reports").toStringList(), QStringList {"weekly"});
    EXPECT_EQ(root->property("selection").toString(), "session");
    EXPECT_EQ(plate->x(), plateX);
    root->setProperty("selection", QStringLiteral("none of them"));
    EXPECT_FALSE(plate->isVisible()) << "no plate for a selection that is not an option";
}

// The sizes the pages draw, read from the drawn items.
TEST(AIUsagePagesDrawing, TheDrawnItemsHaveThePagesSizes)
{
    WindowWithClaude window;
    SettingsHarness& h = window.h;
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_TRUE(showAIUsage(h));

    QQuickItem* card = h.find("ringOrderCard");
    QQuickItem* row0 = ringRow(h, "claude");
    QQuickItem* row1 = ringRow(h, "grok");
    ASSERT_TRUE(card && row0 && row1);
    QQuickItem* grip = QmlHarness::findIn(row0, QStringLiteral("reorderGrip"));
    QQuickItem* handle = grip->parentItem();
    QQuickItem* title = nullptr;
    for (QQuickItem* child : row0->childItems()) {
        if (child != handle && child->x() > handle->x() && child->width() > 0) {
            title = child;
        }
    }
    ASSERT_NE(title, nullptr);
    QQuickItem* rowChevron = QmlHarness::findIn(h.find("aiService-codex"), QStringLiteral("rowChevron"));
    ASSERT_NE(rowChevron, nullptr);
    const QRectF chevronOnList = rowChevron->boundingRect();

    struct Size {
        const char* what;
        double drawn;
        double expected;
    };
    std::vector<Size> sizes {
        {"ring order card corner", card->property("radius").toDouble(), 16},
        {"ring order card border", card->property("border").value<QObject*>()->property("width").toDouble(), 1},
        {"ring order card inset", QmlHarness::findIn(card, QStringLiteral("ringOrder"))->parentItem()->x(), 11},
        {"reorder row height", row0->height(), 15},
        {"reorder row spacing", row1->y() - row0->y() - row0->height(), 8},
        {"reorder handle height", handle->height(), 15},
        {"reorder handle spacing", title->x() - (handle->x() + handle->width()), 12},
        {"service row chevron width", chevronOnList.width(), 9},
        {"service row chevron height", chevronOnList.height(), 14},
    };

    // The breadcrumb and the "Other" page's rows.
    h.click(h.find("aiService-other"));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = h.find("unavailableAI-poe")) != nullptr; }));
    QQuickItem* crumb = QmlHarness::findIn(h.find("aiServiceBreadcrumb"), QStringLiteral("breadcrumbChevron"));
    QQuickItem* entryChevron = QmlHarness::findIn(entry, QStringLiteral("entryChevron"));
    ASSERT_TRUE(crumb && entryChevron);
    sizes.push_back({"breadcrumb chevron width", crumb->width(), 5.52});
    sizes.push_back({"breadcrumb chevron height", crumb->height(), 9.52});
    sizes.push_back({"Other row chevron width", entryChevron->width(), 5.52});
    sizes.push_back({"Other row chevron height", entryChevron->height(), 9.52});
    sizes.push_back({"Other row padding", entry->property("topPadding").toDouble(), 8});
    for (const Size& size : sizes) {
        EXPECT_NEAR(size.drawn, size.expected, 0.001) << size.what;
    }
}

} // namespace
} // namespace brenlux::test

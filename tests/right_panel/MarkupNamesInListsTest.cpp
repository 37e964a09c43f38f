#include "panels/ForcedAppearance.h"
#include "ui/QmlHarness.h"

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace brenlux::test {
namespace {

// The new-event sheet over a stand-in for its controller: two calendars, the first with the
// name under test.
constexpr auto kNewEventSheet = R"(
import QtQuick
import Brenlux.Ui
import "qrc:/right_panel/details"
Rectangle {
    color: "#1f1f22" // the card behind the sheet
    QtObject {
        id: calendar
        property var calendarChoices: [{ "id": "shared", "title": markupName }, { "id": "home", "title": "Home" }]
        property string newEventError: ""
        function newEventDraft() {
            return { "title": "", "allDay": false, "day": new Date(2026, 2, 11), "start": 660, "end": 720,
                     "calendarID": "shared" }
        }
        function canSave(draft) { return false }
        function save(draft, session) {}
        function cancelNewEvent(session) {}
    }
    CalendarNewEventSheet { calendar: calendar; session: 0 }
}
)";

// A kit tooltip on a row that names something of another program.
constexpr auto kToolTip = R"(
import QtQuick
import Brenlux.Ui
Item {
    function openList() { tip.open() }
    Rectangle {
        objectName: "row"
        x: 20; y: 80; width: 160; height: 24
        KitToolTip { id: tip; delay: 0; text: markupName }
    }
}
)";

void collectTexts(QQuickItem* item, const QString& text, QList<QQuickItem*>& found)
{
    if (item == nullptr) {
        return;
    }
    if (item->inherits("QQuickText") && item->isVisible() && item->property("text").toString() == text) {
        found << item;
    }
    for (QQuickItem* child : item->childItems()) {
        collectTexts(child, text, found);
    }
}

struct ListCase {
    const char* list;
    const char* qml;
    QSize window;
    int shownTimes; // where the name shows once the list is open
    // Opens the list in the loaded document.
    std::function<void(QmlHarness&)> open;
};

// Every list and pop-up that shows names from outside (calendar names from the server that
// shares the calendar, names of other programs) draws them as plain text: a name that looks
// like markup is neither laid out as markup (an image tag took the app down) nor styled.
TEST(MarkupNamesInLists, ShownAsWrittenWhenTheListOpens)
{
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const ListCase lists[] = {
        {"calendar-picker", kNewEventSheet, QSize(211, 308), 2,
         [](QmlHarness& harness) {
             QQuickItem* picker = harness.find(QStringLiteral("calendarPicker"));
             ASSERT_NE(picker, nullptr);
             harness.grab();
             QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::centreOf(picker));
         }},
        {"kit-tooltip", kToolTip, QSize(211, 160), 1, [](QmlHarness& harness) { QMetaObject::invokeMethod(harness.root(), "openList"); }},
    };
    const QString names[] = {QStringLiteral("<img src=\"x\">Team"), QStringLiteral("<b>Team</b> & co")};
    for (const ListCase& list : lists) {
        for (int n = 0; n < 2; ++n) {
            const QString& name = names[n];
            SCOPED_TRACE(std::string(list.list) + " / " + name.toStdString());
            QmlHarness harness;
            harness.engine().rootContext()->setContextProperty(QStringLiteral("markupName"), name);
            QQuickItem* root = harness.load(QString::fromLatin1(list.qml), list.window,
                                            [](QQuickWindow& window) { forceDarkAppearance(window); });
            ASSERT_NE(root, nullptr) << harness.lastError().toStdString();
            list.open(harness);
            QTest::qWait(50);
            const QImage shot = harness.grab(); // lays the open list out and draws it
            EXPECT_TRUE(shot.save(folder + QStringLiteral("/markup-name-%1-%2.png").arg(QLatin1String(list.list)).arg(n)));

            QList<QQuickItem*> texts;
            collectTexts(harness.window()->contentItem(), name, texts);
            ASSERT_EQ(texts.size(), list.shownTimes);
            for (QQuickItem* text : texts) {
                EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText) << text->metaObject()->className();
            }
        }
    }
}

} // namespace
} // namespace brenlux::test

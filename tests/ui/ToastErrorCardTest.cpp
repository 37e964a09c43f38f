#include "panels/ForcedAppearance.h"
#include "panels/LeftPanelToastWindow.h"

#include "support/KitEngine.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

// The error card of a toast in a window of the toast's size: a message that takes a second line
// shows it whole, and the card still fits the window; a longer one ends its second line with an
// ellipsis.
TEST(ToastErrorCard, AMessageOfTwoLinesIsShownWholeWithinTheToastWindow)
{
    struct Row {
        const char* name;
        const char* message;
        int lines;
        int height;
        bool truncated;
    };
    const Row rows[] = {
        {"one line", "Calendar could not be read.", 1, 84, false},
        {"a save error", "Brenlux can't save your settings. Permission denied.", 2, 100, false},
        {"longer than two lines",
         "Brenlux can't save your settings, pins, workspaces, recents and activity records. Permission denied.", 2,
         100, true},
    };
    const QSize window = LeftPanelToastWindow::kToastSize;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::KitEngine engine;
        QQuickWindow view;
        view.resize(window);
        forceDarkAppearance(view);
        view.setColor(Qt::transparent);
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Brenlux.Ui\nToastErrorCard {}\n"),
                          QUrl(QStringLiteral("qrc:/test/ErrorCard.qml")));
        std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
        auto* card = qobject_cast<QQuickItem*>(made.get());
        ASSERT_NE(card, nullptr) << component.errorString().toStdString();
        card->setProperty("message", QString::fromUtf8(row.message));
        card->setParentItem(view.contentItem());
        component.completeCreate();
        view.show();
        auto* text = card->findChild<QQuickItem*>(QStringLiteral("errorCardMessage"));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return view.isExposed(); }));
        EXPECT_EQ(text->property("truncated").toBool(), row.truncated);
        EXPECT_EQ(text->property("lineCount").toInt(), row.lines);
        EXPECT_EQ(card->width(), window.width());
        EXPECT_EQ(card->height(), row.height);
        EXPECT_LE(card->height(), window.height());

        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        view.grabWindow().save(folder + QStringLiteral("/toast-error-%1.png").arg(QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('-'))));
    }
}

} // namespace

// A reorder list keeps the row of each item when the order changes, and the moved rows glide
// to their new places.
#include "QmlHarness.h"

#include "support/TestEnvironment.h"
#include "ui/ReorderList.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::QmlHarness;

namespace {

QVariantList entries(const ReorderRowModel& model)
{
    QVariantList list;
    for (int row = 0; row < model.rowCount(); ++row) {
        list << model.data(model.index(row), ReorderRowModel::entryRole);
    }
    return list;
}

} // namespace

TEST(ReorderListQml, RowModelFollowsANewOrderWithMovesOnly)
{
    ReorderRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems({"A", "B", "C", "D"});
    EXPECT_EQ(entries(model), (QVariantList {"A", "B", "C", "D"}));

    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    for (const QVariantList& order : {QVariantList {"B", "A", "C", "D"}, QVariantList {"B", "C", "D", "A"},
                                      QVariantList {"D", "C", "B", "A"}}) {
        model.setItems(order);
        EXPECT_EQ(entries(model), order);
    }
    EXPECT_GT(moved.count(), 0);
    EXPECT_EQ(inserted.count() + removed.count() + reset.count(), 0);

    // Items that come and go are inserted and removed; the rest keep their rows.
    model.setItems({"E", "C", "A"});
    EXPECT_EQ(entries(model), (QVariantList {"E", "C", "A"}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 2);
    model.setItems({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ReorderListQml, AMovedRowKeepsItsViewAndGlidesToItsSlot)
{
    QmlHarness h;
    QQuickItem* root = h.load(QStringLiteral(R"(
import QtQuick
import Brenlux.Ui
Item {
    id: host
    width: 360; height: 300
    property var items: ["AI Usage", "Activity", "Calendar", "Music"]
    ReorderList { objectName: "list"; x: 20; y: 20; width: 300
        items: host.items
        rowHeight: 30; spacing: 10
        row: Component { TitledReorderRow { property var item; name: item } }
        onMoveRequested: function (item, index) {
            const next = host.items.filter(function (x) { return x !== item })
            next.splice(index, 0, item)
            host.items = next
        } }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QPointer<QQuickItem> activity = h.find("reorderRow1");
    QPointer<QQuickItem> aiUsage = h.find("reorderRow0");
    ASSERT_TRUE(activity && aiUsage);
    ASSERT_DOUBLE_EQ(activity->y(), 40);

    QList<double> path;
    QObject::connect(activity.data(), &QQuickItem::yChanged, activity.data(), [&] { path << activity->y(); });
    QMetaObject::invokeMethod(h.find("list")->property("controller").value<QObject*>(), "moveUp", Q_ARG(int, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root->property("items").toList(), (QVariantList {"Activity", "AI Usage", "Calendar", "Music"}));
    ASSERT_TRUE(activity) << "the moved row's view was rebuilt";
    ASSERT_TRUE(aiUsage);
    EXPECT_EQ(activity->objectName(), "reorderRow0");
    EXPECT_GT(activity->y(), 0) << "the row jumped to its slot";

    ASSERT_TRUE(test::waitUntil([&] { return activity && activity->y() == 0 && aiUsage->y() == 40; }, 2000));
    const auto between = std::count_if(path.begin(), path.end(), [](double y) { return y > 0 && y < 40; });
    EXPECT_GT(between, 0) << "no frame between the two slots";
}

// The result list's rows: made only when the view asks for them, kept in place by id for short
// lists, replaced in one go for long ones, and kept as they were by a frozen copy.
#include "left_panel/views/LeftPanelResultRows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

QList<LeftPanelSearchItem> items(const QStringList& ids, const QString& title = QStringLiteral("Title"))
{
    QList<LeftPanelSearchItem> list;
    for (const QString& id : ids) {
        list.append({id, title + QLatin1Char(' ') + id, std::nullopt, std::nullopt, LeftPanelResultKind::tab});
    }
    return list;
}

QStringList numbered(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids << QStringLiteral("tab.%1").arg(i);
    }
    return ids;
}

struct Rows {
    int made = 0;
    LeftPanelResultRows rows {[this](const LeftPanelSearchItem& item) {
        ++made;
        return QVariantMap {{QStringLiteral("id"), item.id}, {QStringLiteral("title"), item.title}};
    }};
    QAbstractItemModelTester tester {&rows, QAbstractItemModelTester::FailureReportingMode::Fatal};
    int roleOf(const char* name) const { return rows.roleNames().key(name); }
    QVariantMap row(int i) const { return rows.data(rows.index(i), roleOf("row")).toMap(); }
    QStringList ids() const
    {
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i) {
            out << rows.data(rows.index(i), roleOf("rowID")).toString();
        }
        return out;
    }
};

TEST(LeftPanelResultRows, RowsAreMadeWhenAskedFor)
{
    Rows r;
    const int madeByTester = r.made;
    r.rows.setItems(items(numbered(50000)));
    EXPECT_EQ(r.rows.count(), 50000);
    EXPECT_EQ(r.ids().size(), 50000); // ids need no rows
    EXPECT_LE(r.made - madeByTester, 10) << "only what the tester read";
    const int before = r.made;
    EXPECT_EQ(r.row(40000).value("title").toString(), "Title tab.40000");
    EXPECT_EQ(r.row(40000).value("title").toString(), "Title tab.40000");
    EXPECT_EQ(r.made, before + 1) << "a row is made once";
    EXPECT_EQ(r.rows.indexOf("tab.123"), 123);
    ASSERT_NE(r.rows.item("tab.7"), nullptr);
    EXPECT_EQ(r.rows.item("tab.7")->title, "Title tab.7");
    EXPECT_EQ(r.rows.item("missing"), nullptr);
}

// Short lists change row by row: rows whose id stays are neither removed nor inserted, and a
// made row is made again and reported only when its value changed. Long lists change place by
// place: the places past the end come or go in one step, and every place is reported changed.
TEST(LeftPanelResultRows, ShortListsChangeByRowLongOnesByPlace)
{
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        QString afterTitle;
        bool reset;
        int removed;
        int changed; // dataChanged reports
    };
    const QStringList many = numbered(int(LeftPanelResultRows::kKeyedRows) + 1);
    const QList<Case> cases {
        {"narrowed", {"a", "b", "c", "d"}, {"b", "d"}, "Title", false, 2, 0},
        {"widened and moved", {"b", "d"}, {"d", "a", "b"}, "Title", false, 0, 0},
        {"retitled", {"a", "b"}, {"a", "b"}, "Other", false, 0, 2},
        {"long list narrowed", many, many.mid(1), "Title", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows r;
        r.rows.setItems(items(c.before));
        for (int i = 0; i < r.rows.rowCount(); ++i) {
            r.row(i);
        }
        QSignalSpy resets(&r.rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&r.rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&r.rows, &QAbstractItemModel::dataChanged);
        r.rows.setItems(items(c.after, c.afterTitle));
        EXPECT_EQ(r.ids(), c.after);
        EXPECT_EQ(resets.size(), c.reset ? 1 : 0);
        EXPECT_EQ(removed.size(), c.removed);
        EXPECT_EQ(changed.size(), c.changed);
        for (int i = 0; i < r.rows.rowCount() && i < 3; ++i) {
            EXPECT_EQ(r.row(i).value("title").toString(), c.afterTitle + " " + c.after[i]);
        }
    }
}

TEST(LeftPanelResultRows, AFrozenCopyKeepsItsRows)
{
    Rows r;
    r.rows.setItems(items({"a", "b"}));
    std::unique_ptr<LeftPanelResultRows> frozen(r.rows.frozenCopy(nullptr));
    r.rows.setItems(items({"c"}));
    EXPECT_EQ(frozen->count(), 2);
    EXPECT_EQ(frozen->data(frozen->index(1), r.roleOf("rowID")).toString(), "b");
    EXPECT_EQ(r.rows.count(), 1);
}

} // namespace

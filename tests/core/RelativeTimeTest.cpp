#include "core/RelativeTime.h"

#include <gtest/gtest.h>

using namespace brenlux;

TEST(RelativeTime, LargestWholeUnitInWords)
{
    const QDateTime now(QDate(2026, 3, 15), QTime(12, 0), Qt::LocalTime);
    const struct {
        QDateTime date;
        const char* text;
    } cases[] = {
        {now, "0 seconds ago"},
        {now.addSecs(-1), "1 second ago"},
        {now.addSecs(-59), "59 seconds ago"},
        {now.addSecs(-60), "1 minute ago"},
        {now.addSecs(-3 * 3600 - 59), "3 hours ago"},
        {now.addSecs(-23 * 3600), "23 hours ago"},
        {now.addDays(-1), "1 day ago"},
        {now.addDays(-6), "6 days ago"},
        {now.addDays(-13), "1 week ago"},
        {now.addMonths(-1), "1 month ago"},
        {now.addMonths(-14), "1 year ago"},
        {now.addSecs(90), "in 1 minute"},
        {now.addDays(2), "in 2 days"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(relativeDateTimeText(testCase.date, now), QString::fromLatin1(testCase.text)) << testCase.text;
    }
}

#include "core/ClockFormat.h"

#include <QTime>

#include <gtest/gtest.h>

using namespace brenlux;

// Times of day are shown to the minute, in the locale's own order and hour cycle.
TEST(ClockFormat, TheLocalesShortTimeWithoutSeconds)
{
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* shown; // 14:05:09
    };
    const Case cases[] = {
        {QLocale::C, QLocale::AnyTerritory, "14:05"}, // "HH:mm:ss" in the C locale
        {QLocale::English, QLocale::UnitedStates, "2:05 PM"},
        {QLocale::German, QLocale::Germany, "14:05"},
        {QLocale::Finnish, QLocale::Finland, "14.05"},
    };
    const QTime time(14, 5, 9);
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE(locale.name().toStdString() + " " + locale.timeFormat(QLocale::ShortFormat).toStdString());
        const QString shown = locale.toString(time, hourAndMinuteFormat(locale));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
}

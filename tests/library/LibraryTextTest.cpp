#include "library/LibraryText.h"

#include <gtest/gtest.h>

using namespace brenlux;

TEST(LibraryText, Durations)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "0h 00m"}, {9, "0h 09m"}, {60, "1h 00m"}, {61, "1h 01m"}, {125, "2h 05m"},
        {600, "10h 00m"}, {1439, "23h 59m"}, {6000, "100h 00m"}, {-5, "0h 00m"}, {-125, "0h 00m"},
    };
    for (const auto& [minutes, text] : cases) {
        EXPECT_EQ(hoursMinutesText(minutes), QString::fromLatin1(text)) << minutes;
    }
}

TEST(LibraryText, CountsAndGreeting)
{
    EXPECT_EQ(sessionCountText(1), "1 session");
    EXPECT_EQ(sessionCountText(0), "0 sessions");
    EXPECT_EQ(commitCountText(2), "2 commits");
    EXPECT_EQ(dayCountText(1), "1 day");
    EXPECT_EQ(dayCountText(0), "0 days");
    EXPECT_EQ(itemCountText(1), "1 items");
    EXPECT_EQ(countOfTotalText(3, 7), "3 of 7");
    EXPECT_EQ(savedCountText(1), "1 saved");
    EXPECT_EQ(dayStreakText(4), "4 day streak");
    EXPECT_EQ(activeCountText(2), "2 active");
    EXPECT_EQ(connectedCountText(1), "1 connected");
    const std::pair<int, const char*> hours[] = {{4, "Good evening"}, {5, "Good morning"}, {11, "Good morning"},
                                                 {12, "Good afternoon"}, {16, "Good afternoon"}, {17, "Good evening"}};
    for (const auto& [hour, text] : hours) {
        EXPECT_EQ(libraryGreeting(hour), QString::fromLatin1(text)) << hour;
    }
}

#include "library/LibraryText.h"

#include <QCoreApplication>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Library", text);
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString countText(qint64 count, const char* text)
{
    return tr(text).arg(number(count));
}

} // namespace

QString hoursMinutesText(qint64 minutes)
{
    const qint64 total = std::max<qint64>(minutes, 0);
    const qint64 hours = total / 60;
    const qint64 rest = total - 60 * hours;
    return tr("%1h %2m").arg(number(hours), QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0')));
}

QString sessionCountText(qint64 count)
{
    return count == 1 ? tr("1 session") : countText(count, "%1 sessions");
}

QString commitCountText(qint64 count)
{
    return count == 1 ? tr("1 commit") : countText(count, "%1 commits");
}

QString activityValueText(const LibraryActivityDayDetail::Item& item)
{
    if (const auto* sessions = std::get_if<LibraryActivityDayDetail::Sessions>(&item.value)) {
        return sessionCountText(sessions->count);
    }
    if (const auto* commits = std::get_if<LibraryActivityDayDetail::Commits>(&item.value)) {
        return commitCountText(commits->count);
    }
    return hoursMinutesText(std::get<LibraryActivityDayDetail::Duration>(item.value).minutes);
}

QString itemCountText(qint64 count)
{
    return countText(count, "%1 items");
}

QString dayCountText(qint64 count)
{
    return count == 1 ? tr("1 day") : countText(count, "%1 days");
}

QString countOfTotalText(qint64 count, qint64 total)
{
    return tr("%1 of %2").arg(number(count), number(total));
}

QString savedCountText(qint64 count)
{
    return countText(count, "%1 saved");
}

QString dayStreakText(qint64 count)
{
    return countText(count, "%1 day streak");
}

QString activeCountText(qint64 count)
{
    return countText(count, "%1 active");
}

QString connectedCountText(qint64 count)
{
    return countText(count, "%1 connected");
}

QString libraryGreeting(int hour)
{
    if (hour >= 5 && hour <= 11) {
        return tr("Good morning");
    }
    if (hour >= 12 && hour <= 16) {
        return tr("Good afternoon");
    }
    return tr("Good evening");
}

} // namespace brenlux

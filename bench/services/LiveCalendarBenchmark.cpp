// The live calendar's minute refresh over a calendar of 300 events that repeat every second
// without end (started a week ago), with one ordinary meeting today. Measures the longest slice
// of main-thread work a refresh takes, from the refresh call to the published summary (budget
// 4 ms), and the time until the summary is published. "MainThreadSource" is the same folder
// read through the plain synchronous interface, as every refresh ran before: all of it on the
// main thread. Run: build/bench/services/live_calendar_benchmark
#include "io/calendar/VdirCalendarSource.h"
#include "services/LiveCalendar.h"
#include "core/SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <ctime>

using namespace brenlux;

namespace {

// The main thread's own CPU time: a slice's length without the time other processes took.
qint64 threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const QTimeZone kZone("Europe/Berlin");
const QDateTime kNow(QDate(2026, 3, 11), QTime(10, 30), kZone);

// Times every event the main thread handles; the longest one is the slice that counts.
class TimedApplication final : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread() || m_depth > 0) {
            return QCoreApplication::notify(receiver, event);
        }
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNanoseconds();
        const bool handled = QCoreApplication::notify(receiver, event);
        longest = std::max(longest, timer.nsecsElapsed());
        longestCpu = std::max(longestCpu, threadCpuNanoseconds() - cpu);
        --m_depth;
        return handled;
    }
    qint64 longest = 0;
    qint64 longestCpu = 0;

private:
    int m_depth = 0;
};

QString folder()
{
    static QTemporaryDir root;
    static const bool filled = [] {
        const QDir calendar(root.filePath(QStringLiteral("work/team")));
        QDir().mkpath(calendar.path());
        const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//B//B//EN\r\nBEGIN:VEVENT\r\n";
        for (int i = 0; i < 300; ++i) {
            QFile file(calendar.filePath(QStringLiteral("tick-%1.ics").arg(i)));
            file.open(QIODevice::WriteOnly);
            file.write(head + "UID:tick-" + QByteArray::number(i) + "\r\nSUMMARY:Tick " + QByteArray::number(i)
                       + "\r\nDTSTART:20260304T0000" + QByteArray::number(10 + i % 50)
                       + "Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        }
        QFile meeting(calendar.filePath(QStringLiteral("meeting.ics")));
        meeting.open(QIODevice::WriteOnly);
        meeting.write(head + "UID:meeting\r\nSUMMARY:Planning\r\nDTSTART;TZID=Europe/Berlin:20260311T140000\r\n"
                             "DTEND;TZID=Europe/Berlin:20260311T150000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        return true;
    }();
    Q_UNUSED(filled);
    return root.path();
}

UserCalendar berlin()
{
    UserCalendar calendar;
    calendar.zone = kZone;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return calendar;
}

// The folder through the synchronous interface only.
class MainThreadSource final : public CalendarEventSource {
public:
    explicit MainThreadSource(VdirCalendarSource& source)
        : m_source(source)
    {
    }
    CalendarAuthorization authorizationStatus() const override { return m_source.authorizationStatus(); }
    void requestAccess(std::function<void(bool)> completion) override { m_source.requestAccess(std::move(completion)); }
    std::vector<CalendarEventRecord> events(const QDateTime& from, const QDateTime& to) override
    {
        return m_source.events(from, to);
    }
    void setOnChange(std::function<void()>) override {}

private:
    VdirCalendarSource& m_source;
};

template <bool kMainThreadOnly>
void BM_MinuteRefresh(benchmark::State& state)
{
    auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
    VdirCalendarSource::Access access;
    access.folder = [] { return std::optional<QString>(folder()); };
    access.localZone = [] { return kZone; };
    VdirCalendarSource vdir(access);
    QCoro::waitFor(vdir.reload());
    MainThreadSource plain(vdir);
    CalendarEventSource& source = kMainThreadOnly ? static_cast<CalendarEventSource&>(plain) : vdir;
    QDateTime now = kNow;
    LiveCalendar live(source, [&now] { return now; }, berlin);
    const auto lists = [&] { return live.summary() && !live.summary()->days[0].events.empty(); };
    while (!lists()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    qint64 longest = 0;
    qint64 longestCpu = 0;
    for (auto _ : state) {
        // A minute later: the refresh publishes at once from the last look and starts a new one.
        now = now.addSecs(60);
        const QString expected = countdownText(now, QDateTime(QDate(2026, 3, 11), QTime(14, 0), kZone));
        app->longest = 0;
        app->longestCpu = 0;
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNanoseconds();
        live.refresh();
        longest = std::max(longest, timer.nsecsElapsed());
        longestCpu = std::max(longestCpu, threadCpuNanoseconds() - cpu);
        // The look runs on the calendar queue: once a job queued after it is done, only its
        // result on the main thread is left.
        auto after = SerialQueue::named(SerialQueue::labelFor(QStringLiteral("calendar"))).run([] { return true; });
        QCoro::waitFor(std::move(after));
        QCoreApplication::processEvents();
        if (live.summary()->days[0].events.back().startsIn != expected) {
            state.SkipWithError("the summary did not follow the minute");
        }
        longest = std::max(longest, app->longest);
        longestCpu = std::max(longestCpu, app->longestCpu);
    }
    state.counters["longest_main_slice_ms"] = static_cast<double>(longest) / 1e6;
    state.counters["longest_main_slice_cpu_ms"] = static_cast<double>(longestCpu) / 1e6;
    qsizetype today = 0;
    if (live.summary()) {
        today = static_cast<qsizetype>(live.summary()->days[0].events.size());
    }
    state.counters["events_today"] = static_cast<double>(today);
}
BENCHMARK_TEMPLATE(BM_MinuteRefresh, true)->Name("MainThreadSource")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_TEMPLATE(BM_MinuteRefresh, false)->Name("CalendarQueue")->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

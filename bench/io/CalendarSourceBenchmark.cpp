// Times the calendar source over 5,000 events spread over two years (a tenth of them weekly
// series, some with exceptions): the cold read of the folder on the calendar queue (budget 1 s),
// a warm refresh of two days as the live calendar asks every minute (budget 50 ms, main
// thread), and the memory the records of a read take (budget 20 MB, the cold read's counter).
// Run: build/bench/platform/calendar_source_benchmark
#include "io/calendar/VdirCalendarSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

using namespace brenlux;

namespace {

const QTimeZone kZone("Europe/Berlin");

QTemporaryDir& folder()
{
    static QTemporaryDir root;
    static const bool filled = [] {
        const QDir calendar(root.filePath("work/team"));
        QDir().mkpath(calendar.path());
        const QDateTime first(QDate(2025, 3, 1), QTime(8, 0), kZone);
        for (int i = 0; i < 5000; ++i) {
            const QDateTime start = first.addSecs(static_cast<qint64>(i) * 3 * 3600 + (i % 7) * 900);
            const QByteArray stamp = start.toString("yyyyMMdd'T'HHmmss").toLatin1();
            QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//B//B//EN\r\nBEGIN:VEVENT\r\nUID:event-"
                + QByteArray::number(i) + "\r\nSUMMARY:Event " + QByteArray::number(i)
                + "\r\nLOCATION:Room " + QByteArray::number(i % 40) + "\r\nDTSTART;TZID=Europe/Berlin:" + stamp
                + "\r\nDURATION:PT45M\r\n";
            if (i % 10 == 0) {
                text += "RRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Europe/Berlin:" + start.addDays(14).toString("yyyyMMdd'T'HHmmss").toLatin1()
                    + "\r\n";
            }
            text += "DESCRIPTION:Notes of the meeting https://example.com/" + QByteArray::number(i)
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
            QFile file(calendar.filePath(QStringLiteral("event-%1.ics").arg(i)));
            file.open(QIODevice::WriteOnly);
            file.write(text);
        }
        return true;
    }();
    Q_UNUSED(filled);
    return root;
}

// The bytes the allocator hands out now, over every arena (the records are read on the calendar
// queue's thread): what it holds from the system, less its free chunks. The resident size does
// not serve: the cold reads before leave freed pages mapped, which the load then reuses.
double heapInUseBytes()
{
    char* text = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&text, &length);
    if (stream == nullptr) {
        return 0;
    }
    malloc_info(0, stream);
    std::fclose(stream);
    const QByteArray xml(text, qsizetype(length));
    std::free(text);
    // The totals follow the last </heap>.
    const QByteArray totals = xml.mid(xml.lastIndexOf("</heap>"));
    const auto attribute = [&](const QByteArray& element, const QByteArray& name) {
        const qsizetype at = totals.indexOf(element);
        if (at < 0) {
            return 0.0;
        }
        const qsizetype start = totals.indexOf(name + "=\"", at) + name.size() + 2;
        return totals.mid(start, totals.indexOf('"', start) - start).toDouble();
    };
    return attribute("<system type=\"current\"", "size") + attribute("<total type=\"mmap\"", "size")
        - attribute("<total type=\"fast\"", "size") - attribute("<total type=\"rest\"", "size");
}

void BM_ColdRead(benchmark::State& state)
{
    const QString root = folder().path();
    for (auto _ : state) {
        ics::ZoneRegistry zones;
        benchmark::DoNotOptimize(readVdirFolder(root, nullptr, zones));
    }
    // The memory the records of one read take (read here on this thread, kept while measured).
    ics::ZoneRegistry zones;
    const double before = heapInUseBytes();
    const VdirCalendarSource::Snapshot records = readVdirFolder(root, nullptr, zones);
    state.counters["records_MB"] = (heapInUseBytes() - before) / (1024.0 * 1024.0);
    benchmark::DoNotOptimize(records);
}
BENCHMARK(BM_ColdRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WarmRefresh(benchmark::State& state)
{
    const QString root = folder().path();
    VdirCalendarSource::Access access;
    access.folder = [root] { return std::optional<QString>(root); };
    access.localZone = [] { return kZone; };
    VdirCalendarSource source(access);
    QCoro::waitFor(source.reload());
    const QDateTime from(QDate(2026, 3, 11), QTime(0, 0), kZone);
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.events(from, from.addDays(2)));
    }
    state.counters["events"] = static_cast<double>(source.events(from, from.addDays(2)).size());
}
BENCHMARK(BM_WarmRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

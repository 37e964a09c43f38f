#include "services/SystemNowPlayingLines.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

QByteArray line(const char* json)
{
    return QByteArray(json) + '\n';
}

} // namespace

TEST(SystemNowPlayingLines, SplitsLinesAndMergesDiffs)
{
    SystemNowPlayingLines lines;
    // Two lines in one chunk: two deliveries, in order.
    auto delivered = lines.receive(line(R"({"type":"data","payload":{"title":"A","artist":"X"}})")
                                   + line(R"({"type":"data","diff":true,"payload":{"title":"B"}})"));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].value("title").toString(), "A");
    EXPECT_EQ(delivered[1].value("title").toString(), "B");
    EXPECT_EQ(delivered[1].value("artist").toString(), "X");
    // A line split over two chunks counts once its newline arrives; a carriage return is harmless.
    EXPECT_TRUE(lines.receive(R"({"type":"data","diff":true,"pay)").empty());
    delivered = lines.receive("load\":{\"artist\":null}}\r\n");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(delivered[0].contains("artist"));
    // A full payload replaces everything; its nulls stay.
    delivered = lines.receive(line(R"({"type":"data","diff":false,"payload":{"title":"C","album":null}})"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (QJsonObject {{"title", "C"}, {"album", QJsonValue::Null}}));
}

TEST(SystemNowPlayingLines, IgnoresForeignLines)
{
    SystemNowPlayingLines lines;
    const char* ignored[] = {
        "not json", "[1,2]", R"({"type":"data","payload":[1]})", R"({"type":"other","payload":{}})",
        R"({"payload":{"title":"A"}})", R"({"type":"data"})", "",
    };
    for (const char* text : ignored) {
        EXPECT_TRUE(lines.receive(line(text)).empty()) << text;
    }
    EXPECT_TRUE(lines.state().isEmpty());
    // A diff before any full payload merges into the empty state.
    const auto delivered = lines.receive(line(R"({"type":"data","diff":true,"payload":{"title":"A"}})"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (QJsonObject {{"title", "A"}}));
}

TEST(SystemNowPlayingLines, DropsOversizedPendingOutput)
{
    SystemNowPlayingLines lines;
    const QByteArray big(SystemNowPlayingLines::kMaxPendingBytes, 'x');
    EXPECT_TRUE(lines.receive(big).empty());
    EXPECT_EQ(lines.pendingBytes(), SystemNowPlayingLines::kMaxPendingBytes);
    EXPECT_TRUE(lines.receive("y").empty());
    EXPECT_EQ(lines.pendingBytes(), 0);
    // The rest up to the next newline is a broken line; the one after counts.
    EXPECT_TRUE(lines.receive("tail}\n").empty());
    EXPECT_EQ(lines.receive(line(R"({"type":"data","payload":{"title":"A"}})")).size(), 1u);
}

TEST(SystemNowPlayingLines, StateToReport)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000, QTimeZone::utc());
    const QJsonObject base {{"bundleIdentifier", "org.example.Player"}, {"title", " Song "}};
    // Nothing-playing reports.
    for (const QJsonObject& state :
         {QJsonObject {{"title", "Song"}}, QJsonObject {{"bundleIdentifier", "org.example.Player"}, {"title", "   "}},
          QJsonObject {{"bundleIdentifier", "com.apple.Music"}, {"title", "Song"}},
          QJsonObject {{"bundleIdentifier", "com.spotify.client"}, {"title", "Song"}},
          QJsonObject {{"bundleIdentifier", 5}, {"title", "Song"}}}) {
        const SystemPlayerState result = systemPlayerState(state, now);
        EXPECT_EQ(result.report.state, PlayerReport::State::stopped);
        EXPECT_TRUE(result.report.title.isEmpty());
        EXPECT_EQ(result.report.reportedAt, now);
        EXPECT_FALSE(result.artwork);
    }

    SystemPlayerState plain = systemPlayerState(base, now);
    EXPECT_EQ(plain.report.title, "Song");
    EXPECT_EQ(plain.report.state, PlayerReport::State::paused); // "playing" missing
    EXPECT_EQ(plain.report.sourceBundle, "org.example.Player");
    EXPECT_EQ(plain.report.player, MusicPlayer::system);

    QJsonObject full = base;
    full.insert("playing", true);
    full.insert("album", "Album");
    full.insert("durationMicros", 0);
    full.insert("elapsedTimeMicros", -5);
    full.insert("timestampEpochMicros", 2e12); // in the future
    SystemPlayerState r = systemPlayerState(full, now);
    EXPECT_EQ(r.report.state, PlayerReport::State::playing);
    EXPECT_EQ(r.report.artist, "Album");
    EXPECT_EQ(r.report.duration, std::nullopt);
    EXPECT_EQ(r.report.position, std::nullopt);
    EXPECT_EQ(r.report.reportedAt, now);
    // A stamp too large for a count of milliseconds is as much in the future.
    full.insert("timestampEpochMicros", 1.77e32);
    EXPECT_EQ(systemPlayerState(full, now).report.reportedAt, now);

    full.insert("artist", "");
    full.insert("durationMicros", 90'000'000);
    full.insert("elapsedTimeMicros", 1'500'000);
    full.insert("timestampEpochMicros", 999'990.0 * 1e6);
    full.insert("playing", "yes");
    r = systemPlayerState(full, now);
    EXPECT_EQ(r.report.artist, ""); // an empty artist stays empty
    EXPECT_EQ(r.report.duration, 90.0);
    EXPECT_EQ(r.report.position, 1.5);
    EXPECT_EQ(r.report.reportedAt, now.addSecs(-10));
    EXPECT_EQ(r.report.state, PlayerReport::State::paused);

    // Cover bytes: strict Base64 within 5,000,000 bytes.
    const std::pair<QJsonValue, bool> covers[] = {
        {QString::fromLatin1(QByteArray("image").toBase64()), true},
        {QString::fromLatin1(QByteArray("image").toBase64()).insert(2, "\n"), false},
        {"%%%", false},
        {42, false},
        {QString::fromLatin1(QByteArray(5'000'001, 'a').toBase64()), false},
        {QString::fromLatin1(QByteArray(5'000'000, 'a').toBase64()), true},
    };
    for (const auto& [value, kept] : covers) {
        QJsonObject withCover = base;
        withCover.insert("artworkData", value);
        EXPECT_EQ(systemPlayerState(withCover, now).artwork.has_value(), kept);
    }
}

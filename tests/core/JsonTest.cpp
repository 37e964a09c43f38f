#include "core/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct IntegerCase {
    const char* json;
    std::optional<qint64> expected;
};

TEST(Json, IntegerAcceptsOnlyWholeNumbersInRange)
{
    const IntegerCase cases[] = {
        {"0", 0},
        {"-5", -5},
        {"2000", 2000},
        {"300.5", std::nullopt},
        {"2.0", 2},
        {"true", std::nullopt},
        {"\"12\"", std::nullopt},
        {"null", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"1e19", std::nullopt},
        {"-1e19", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = brenlux::json::parseObject(QByteArray("{\"v\":") + c.json + "}");
        ASSERT_TRUE(std::holds_alternative<QJsonObject>(parsed)) << c.json;
        EXPECT_EQ(brenlux::json::integer(std::get<QJsonObject>(parsed).value(QLatin1StringView("v"))), c.expected)
            << c.json;
    }
}

TEST(Json, TypedReadersRefuseOtherTypes)
{
    const auto parsed = brenlux::json::parseObject(R"({"b":true,"s":"x","n":1.5,"a":[1],"o":{"k":1}})");
    const auto& o = std::get<QJsonObject>(parsed);
    EXPECT_EQ(brenlux::json::boolean(o.value(QLatin1StringView("b"))), true);
    EXPECT_EQ(brenlux::json::boolean(o.value(QLatin1StringView("n"))), std::nullopt);
    EXPECT_EQ(brenlux::json::string(o.value(QLatin1StringView("s"))), QStringLiteral("x"));
    EXPECT_EQ(brenlux::json::string(o.value(QLatin1StringView("b"))), std::nullopt);
    EXPECT_EQ(brenlux::json::number(o.value(QLatin1StringView("n"))), 1.5);
    EXPECT_TRUE(brenlux::json::array(o.value(QLatin1StringView("a"))).has_value());
    EXPECT_FALSE(brenlux::json::array(o.value(QLatin1StringView("o"))).has_value());
    EXPECT_EQ(brenlux::json::integer(brenlux::json::at(o, {QLatin1StringView("o"), QLatin1StringView("k")})), 1);
    EXPECT_TRUE(brenlux::json::at(o, {QLatin1StringView("s"), QLatin1StringView("k")}).isUndefined());
}

TEST(Json, ReadObjectFileReportsEachFailure)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    using brenlux::json::ReadError;
    EXPECT_EQ(std::get<ReadError>(brenlux::json::readObjectFile(dir.filePath(QStringLiteral("none")))),
              ReadError::missing);
    EXPECT_EQ(std::get<ReadError>(brenlux::json::readObjectFile(write("bad", "{nope"))), ReadError::malformed);
    EXPECT_EQ(std::get<ReadError>(brenlux::json::readObjectFile(write("arr", "[1,2]"))), ReadError::notAnObject);
    EXPECT_EQ(std::get<ReadError>(brenlux::json::readObjectFile(write("big", QByteArray(100, ' ') + "{}"), 50)),
              ReadError::tooLarge);
    EXPECT_TRUE(std::holds_alternative<QJsonObject>(brenlux::json::readObjectFile(write("ok", "{\"a\":1}"))));
}

// Bytes that are no UTF-8 are read as the Latin-1 they most likely are; valid UTF-8, including
// the longest sequences, stays as it is, and overlong forms and surrogates are no UTF-8.
TEST(Json, RepairedUtf8ReadsStrayBytesAsLatin1)
{
    const struct {
        QByteArray bytes;
        QByteArray repaired;
    } rows[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf", "caf\xc3\xa9 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
        {"caf\xe9", "caf\xc3\xa9"},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"}, // an overlong "/"
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"}, // a surrogate
        {"\xe9\xe9 cut \xc3", "\xc3\xa9\xc3\xa9 cut \xc3\x83"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(brenlux::json::repairedUtf8(row.bytes), row.repaired) << row.bytes.toHex().toStdString();
    }
}

// Of an object the parser refuses whole, each member that parses on its own is kept; reading
// stops where the text stops being an object.
TEST(Json, SalvageObjectKeepsEveryMemberThatParses)
{
    const struct {
        const char* name;
        QByteArray text;
        QJsonObject members;
        QStringList lost;
        bool whole;
    } rows[] = {
        {"a number beyond a double", R"({"a": 1, "b": 1e400, "c": "x"})", QJsonObject {{"a", 1}, {"c", "x"}},
         QStringList {"b"}, true},
        {"nesting too deep", "{\"a\": " + QByteArray(3000, '[') + QByteArray(3000, ']') + ", \"c\": [\"}\"]}",
         QJsonObject {{"c", QJsonArray {"}"}}}, QStringList {"a"}, true},
        {"escaped quotes and braces in texts", R"({"a\"}": "{[\"", "b": {"c": [1, {"d": null}]}})",
         QJsonObject {{"a\"}", "{[\""},
                      {"b", QJsonObject {{"c", QJsonArray {1, QJsonObject {{"d", QJsonValue::Null}}}}}}},
         QStringList {}, true},
        {"cut off", R"({"a": true, "b": [1, 2)", QJsonObject {{"a", true}}, QStringList {"b"}, false},
        {"cut off after a number", R"({"a": true, "b": 30)", QJsonObject {{"a", true}}, QStringList {"b"}, false},
        {"junk after a member", R"({"a": true, oops, "c": 1})", QJsonObject {{"a", true}}, QStringList {}, false},
        {"a mismatched bracket", R"({"a": [1}, "b": 2})", QJsonObject {{"b", 2}}, QStringList {"a"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto salvaged = brenlux::json::salvageObject(row.text);
        ASSERT_TRUE(salvaged);
        EXPECT_EQ(salvaged->members, row.members);
        EXPECT_EQ(salvaged->lost, row.lost);
        EXPECT_EQ(salvaged->whole, row.whole);
    }
    EXPECT_FALSE(brenlux::json::salvageObject("[1, 2]"));
    EXPECT_FALSE(brenlux::json::salvageObject(""));
}

} // namespace

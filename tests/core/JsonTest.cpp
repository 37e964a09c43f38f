#include "core/Json.h"

#include <QFile>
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

} // namespace

#include "core/Json.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>

#include <cmath>

namespace brenlux::json {

std::optional<bool> boolean(const QJsonValue& value)
{
    if (!value.isBool()) {
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    // Whole numbers parsed from text keep their exact 64-bit value; check that first.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int) {
        return variant.toLongLong();
    }
    return wholeNumber(value.toDouble());
}

std::optional<qint64> wholeNumber(double number)
{
    if (!std::isfinite(number) || std::trunc(number) != number) {
        return std::nullopt;
    }
    // 2^63 is exactly representable and is the first double outside the range.
    if (number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

std::optional<double> number(const QJsonValue& value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<QString> string(const QJsonValue& value)
{
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QJsonObject> object(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    return value.toObject();
}

std::optional<QJsonArray> array(const QJsonValue& value)
{
    if (!value.isArray()) {
        return std::nullopt;
    }
    return value.toArray();
}

QJsonValue at(const QJsonObject& root, std::initializer_list<QLatin1StringView> path)
{
    QJsonValue current = root;
    for (const auto& key : path) {
        if (!current.isObject()) {
            return QJsonValue(QJsonValue::Undefined);
        }
        current = current.toObject().value(key);
    }
    return current;
}

QString describe(ReadError error)
{
    switch (error) {
    case ReadError::missing:
        return QStringLiteral("missing");
    case ReadError::unreadable:
        return QStringLiteral("unreadable");
    case ReadError::tooLarge:
        return QStringLiteral("too large");
    case ReadError::malformed:
        return QStringLiteral("malformed");
    case ReadError::notAnObject:
        return QStringLiteral("not an object");
    }
    return {};
}

std::variant<QJsonObject, ReadError> parseObject(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return ReadError::malformed;
    }
    if (!document.isObject()) {
        return ReadError::notAnObject;
    }
    return document.object();
}

std::variant<QJsonObject, ReadError> readObjectFile(const QString& path, qint64 maxBytes)
{
    const SmallFileRead read = readSmallFile(path, maxBytes);
    if (std::holds_alternative<std::monostate>(read)) {
        return ReadError::missing;
    }
    if (const auto* error = std::get_if<FileReadError>(&read)) {
        return *error == FileReadError::tooLarge ? ReadError::tooLarge : ReadError::unreadable;
    }
    return parseObject(std::get<QByteArray>(read));
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace brenlux::json

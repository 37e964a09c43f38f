#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <variant>

namespace brenlux::json {

// Typed reads of JSON values: each answers none when the value is absent or of another type.

std::optional<bool> boolean(const QJsonValue& value);
// A whole number within the signed 64-bit range; a fractional number, a Boolean or a string is none.
std::optional<qint64> integer(const QJsonValue& value);
// Any number (whole or not).
std::optional<double> number(const QJsonValue& value);
std::optional<QString> string(const QJsonValue& value);
std::optional<QJsonObject> object(const QJsonValue& value);
std::optional<QJsonArray> array(const QJsonValue& value);

// The whole number a double holds exactly, within the signed 64-bit range; none for a fraction,
// an infinity or NaN.
std::optional<qint64> wholeNumber(double number);

// Follows a path of object keys: at(root, {"rate_limits", "primary"}).
QJsonValue at(const QJsonObject& root, std::initializer_list<QLatin1StringView> path);

enum class ReadError {
    missing,     // no file at the path
    unreadable,  // the file exists but could not be read
    tooLarge,    // larger than the caller's limit
    malformed,   // not JSON
    notAnObject, // JSON, but the top level is not an object
};

QString describe(ReadError error);

// Parses bytes whose top level must be a JSON object.
std::variant<QJsonObject, ReadError> parseObject(const QByteArray& bytes);

// Reads a file whose top level must be a JSON object, refusing files over `maxBytes`.
std::variant<QJsonObject, ReadError> readObjectFile(const QString& path, qint64 maxBytes = 16 * 1024 * 1024);

// Compact UTF-8 text of an object, as machines read it.
QByteArray compact(const QJsonObject& object);

} // namespace brenlux::json

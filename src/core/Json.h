#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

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

// The bytes as valid UTF-8: each byte that starts no valid UTF-8 sequence is taken for the
// Latin-1 character it is (what an editor saving in Latin-1 writes). Valid UTF-8 comes back as it is.
QByteArray repairedUtf8(const QByteArray& bytes);

// What can be read of a JSON object the parser refuses whole, member by member.
struct SalvagedObject {
    QJsonObject members; // the members whose values parse on their own
    QStringList lost; // the keys whose values do not, in the order met
    bool whole = false; // the text was read to the object's closing brace
};

// Reads the top-level object's members one at a time, so that one value the parser refuses
// (a number beyond a double, nesting too deep, invalid text) costs only its member. Reading
// stops where the text stops being an object (a missing colon or comma, the end of the
// text). None when the text does not start as an object.
std::optional<SalvagedObject> salvageObject(const QByteArray& bytes);

// Compact UTF-8 text of an object, as machines read it.
QByteArray compact(const QJsonObject& object);

} // namespace brenlux::json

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

namespace {

// The length of the valid UTF-8 sequence at `at`, 0 when none starts there.
qsizetype utf8SequenceLength(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    unsigned char low = 0x80; // the bounds of the second byte: no overlong form, surrogate or
    unsigned char high = 0xBF; // code point past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (qsizetype i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray& text, qsizetype at)
{
    while (at < text.size() && isJsonSpace(text.at(at))) {
        ++at;
    }
    return at;
}

// Past the closing quote of the string whose opening quote is at `at`; -1 when it never closes.
qsizetype stringEnd(const QByteArray& text, qsizetype at)
{
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text.at(i) == '\\') {
            ++i;
        } else if (text.at(i) == '"') {
            return i + 1;
        }
    }
    return -1;
}

// Past the one value that starts at `at`: its closing quote or bracket, or the delimiter after
// a bare value. -1 when the text ends first (a bare value included). Brackets are counted, not matched: the value's
// own parse finds a mismatch.
qsizetype valueEnd(const QByteArray& text, qsizetype at)
{
    if (at >= text.size()) {
        return -1;
    }
    const char first = text.at(at);
    if (first == '"') {
        return stringEnd(text, at);
    }
    if (first == '{' || first == '[') {
        qsizetype depth = 0;
        for (qsizetype i = at; i < text.size(); ++i) {
            const char c = text.at(i);
            if (c == '"') {
                const qsizetype end = stringEnd(text, i);
                if (end < 0) {
                    return -1;
                }
                i = end - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return i + 1;
            }
        }
        return -1;
    }
    qsizetype i = at;
    while (i < text.size() && text.at(i) != ',' && text.at(i) != '}' && text.at(i) != ']' && !isJsonSpace(text.at(i))) {
        ++i;
    }
    // A bare value that runs to the end of the text may have been cut short.
    return i < text.size() ? i : -1;
}

// The one value of a piece of JSON text, parsed on its own; none when the parser refuses it.
std::optional<QJsonValue> parseValue(const QByteArray& text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().at(0);
}

} // namespace

QByteArray repairedUtf8(const QByteArray& bytes)
{
    QByteArray repaired;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = utf8SequenceLength(bytes, at);
        if (length > 0) {
            if (!repaired.isNull()) {
                repaired.append(bytes.constData() + at, length);
            }
            at += length;
            continue;
        }
        if (repaired.isNull()) {
            repaired.reserve(bytes.size() + 16);
            repaired.append(bytes.constData(), at);
        }
        repaired.append(QString(QChar(static_cast<unsigned char>(bytes.at(at)))).toUtf8());
        ++at;
    }
    return repaired.isNull() ? bytes : repaired;
}

std::optional<SalvagedObject> salvageObject(const QByteArray& bytes)
{
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    at = skipSpace(bytes, at);
    if (at >= bytes.size() || bytes.at(at) != '{') {
        return std::nullopt;
    }
    SalvagedObject salvaged;
    at = skipSpace(bytes, at + 1);
    if (at < bytes.size() && bytes.at(at) == '}') {
        salvaged.whole = true;
        return salvaged;
    }
    while (at < bytes.size() && bytes.at(at) == '"') {
        const qsizetype keyEnd = stringEnd(bytes, at);
        const std::optional<QJsonValue> key = keyEnd < 0 ? std::nullopt : parseValue(bytes.mid(at, keyEnd - at));
        if (!key || !key->isString()) {
            break;
        }
        at = skipSpace(bytes, keyEnd);
        if (at >= bytes.size() || bytes.at(at) != ':') {
            break;
        }
        at = skipSpace(bytes, at + 1);
        const qsizetype end = valueEnd(bytes, at);
        const std::optional<QJsonValue> value = end <= at ? std::nullopt : parseValue(bytes.mid(at, end - at));
        salvaged.lost.removeAll(key->toString());
        if (value) {
            salvaged.members.insert(key->toString(), *value);
        } else {
            salvaged.members.remove(key->toString());
            salvaged.lost.append(key->toString());
        }
        if (end < 0) {
            break;
        }
        at = skipSpace(bytes, end);
        if (at < bytes.size() && bytes.at(at) == '}') {
            salvaged.whole = true;
            break;
        }
        if (at >= bytes.size() || bytes.at(at) != ',') {
            break;
        }
        at = skipSpace(bytes, at + 1);
    }
    return salvaged;
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace brenlux::json

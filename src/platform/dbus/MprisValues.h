#pragma once

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Readers of the values MPRIS players send, which may be of any type: each answers its empty
// value when the value is not of the expected shape. Header-only, shared with the now-playing helper.
namespace brenlux::mpris {

// The value inside any number of variant wrappings.
inline QVariant plain(const QVariant& value)
{
    return value.userType() == qMetaTypeId<QDBusVariant>() ? plain(qvariant_cast<QDBusVariant>(value).variant())
                                                           : value;
}

// A dictionary (a{sv}); empty for anything else.
inline QVariantMap asMap(const QVariant& value)
{
    const QVariant unwrapped = plain(value);
    if (unwrapped.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = unwrapped.value<QDBusArgument>();
        return argument.currentSignature() == QLatin1String("a{sv}") ? qdbus_cast<QVariantMap>(argument)
                                                                     : QVariantMap();
    }
    return unwrapped.typeId() == QMetaType::QVariantMap ? unwrapped.toMap() : QVariantMap();
}

// A count of microseconds: a number not below 0.
inline std::optional<qint64> asMicros(const QVariant& value)
{
    const QVariant unwrapped = plain(value);
    switch (unwrapped.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        bool ok = false;
        const qint64 micros = unwrapped.toLongLong(&ok);
        return ok && micros >= 0 ? std::optional<qint64>(micros) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

inline std::optional<QString> asText(const QVariant& value)
{
    const QVariant unwrapped = plain(value);
    return unwrapped.typeId() == QMetaType::QString ? std::optional<QString>(unwrapped.toString()) : std::nullopt;
}

// An artist list ("as") joined by ", ", or a single text as some players send it.
inline std::optional<QString> asArtists(const QVariant& value)
{
    const QVariant unwrapped = plain(value);
    if (unwrapped.typeId() == QMetaType::QStringList) {
        return unwrapped.toStringList().join(QStringLiteral(", "));
    }
    return asText(unwrapped);
}

// The track id: an object path, or the text some players send instead.
inline QString trackPath(const QVariant& value)
{
    const QVariant unwrapped = plain(value);
    return unwrapped.userType() == qMetaTypeId<QDBusObjectPath>() ? unwrapped.value<QDBusObjectPath>().path()
                                                                  : asText(unwrapped).value_or(QString());
}

} // namespace brenlux::mpris

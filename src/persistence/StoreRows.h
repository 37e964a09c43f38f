#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <cmath>
#include <optional>

// Typed reads of one fetched row; each answers none when the value is absent or of another kind.
namespace brenlux::rows {

inline const QString kPosition = QStringLiteral("position");

inline std::optional<QString> text(const QVariantMap& row, const QString& name)
{
    const QVariant value = row.value(name);
    if (value.typeId() != QMetaType::QString || value.isNull()) {
        return std::nullopt;
    }
    return value.toString();
}

// A text that must not be empty (a key).
inline std::optional<QString> key(const QVariantMap& row, const QString& name)
{
    auto value = text(row, name);
    if (value && value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<QDateTime> date(const QVariantMap& row, const QString& name)
{
    const QVariant value = row.value(name);
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid()) {
        return std::nullopt;
    }
    return value.toDateTime();
}

inline std::optional<double> real(const QVariantMap& row, const QString& name)
{
    const QVariant value = row.value(name);
    if (value.typeId() != QMetaType::Double) {
        return std::nullopt;
    }
    return value.toDouble();
}

} // namespace brenlux::rows

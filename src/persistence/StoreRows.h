#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <cmath>
#include <optional>

// Typed reads of one fetched row, by the place of the attribute in the fetch's list; each
// answers none when the value is absent or of another kind.
namespace brenlux::rows {

inline const QString kPosition = QStringLiteral("position");

inline std::optional<QString> text(const QVariantList& row, qsizetype column)
{
    const QVariant& value = row.at(column);
    if (value.typeId() != QMetaType::QString || value.isNull()) {
        return std::nullopt;
    }
    return value.toString();
}

// A text that must not be empty (a key).
inline std::optional<QString> key(const QVariantList& row, qsizetype column)
{
    auto value = text(row, column);
    if (value && value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<QDateTime> date(const QVariantList& row, qsizetype column)
{
    const QVariant& value = row.at(column);
    if (value.typeId() != QMetaType::QDateTime) {
        return std::nullopt;
    }
    QDateTime date = value.toDateTime();
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

inline std::optional<qint64> integer(const QVariantList& row, qsizetype column)
{
    const QVariant& value = row.at(column);
    if (value.typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    return value.toLongLong();
}

inline std::optional<double> real(const QVariantList& row, qsizetype column)
{
    const QVariant& value = row.at(column);
    if (value.typeId() != QMetaType::Double) {
        return std::nullopt;
    }
    return value.toDouble();
}

} // namespace brenlux::rows

#include "preferences/StoredValues.h"

#include "core/Json.h"
#include "core/Log.h"
#include "panels/ShortcutValidation.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace brenlux {

BRENLUX_LOG(lcStoredValues, "preferences")

void logUnusableStoredValue(const QString& key)
{
    qCWarning(lcStoredValues).noquote()
        << QStringLiteral("defaults.json: the value of \"%1\" can't be used; its default applies").arg(key);
}

bool isStoredNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<bool> storedBool(const QVariant& value)
{
    if (value.typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<qint64> storedInteger(const QVariant& value)
{
    if (!isStoredNumber(value)) {
        return std::nullopt;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const auto number = value.toULongLong();
        if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    default:
        break;
    }
    return json::wholeNumber(value.toDouble());
}

std::optional<double> storedFraction(const QVariant& value)
{
    if (!isStoredNumber(value)) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < 0.0 || number > 1.0) {
        return std::nullopt;
    }
    return number;
}

std::optional<QString> storedText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QStringList> storedTexts(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList();
    }
    if (value.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    QStringList texts;
    for (const auto& element : value.toList()) {
        if (element.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        texts.append(element.toString());
    }
    return texts;
}

bool isStorableBundleIdentifier(const QString& text)
{
    return !text.isEmpty() && text.size() <= 255;
}

std::optional<QStringList> storedBundleIdentifiers(const QVariant& value)
{
    QVariantList elements;
    if (value.typeId() == QMetaType::QStringList) {
        for (const auto& text : value.toStringList()) {
            elements.append(text);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        elements = value.toList();
    } else {
        return std::nullopt;
    }
    QStringList kept;
    QSet<QString> seen;
    for (const auto& element : elements) {
        if (element.typeId() != QMetaType::QString) {
            continue;
        }
        const QString text = element.toString();
        if (!isStorableBundleIdentifier(text) || seen.contains(text)) {
            continue;
        }
        seen.insert(text);
        kept.append(text);
    }
    if (kept.size() < elements.size()) {
        return std::nullopt;
    }
    if (kept.size() > 50) {
        kept = kept.mid(0, 50);
    }
    return kept;
}

namespace {

struct StoredPair {
    qint64 keyCode;
    qint64 modifiers;
};

std::optional<StoredPair> storedPair(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    const auto keyCode = storedInteger(map.value(QStringLiteral("keyCode")));
    const auto modifiers = storedInteger(map.value(QStringLiteral("modifiers")));
    if (!keyCode || !modifiers) {
        return std::nullopt;
    }
    return StoredPair {*keyCode, *modifiers};
}

bool fitsUnsigned32(qint64 value)
{
    return value >= 0 && value <= static_cast<qint64>(std::numeric_limits<std::uint32_t>::max());
}

} // namespace

bool isUnusableStoredShortcut(const QVariant& value)
{
    const auto pair = storedPair(value);
    if (!pair || !fitsUnsigned32(pair->keyCode) || !fitsUnsigned32(pair->modifiers)) {
        return false;
    }
    return isCommandOnlyShortcut(static_cast<std::uint32_t>(pair->keyCode),
                                 static_cast<std::uint32_t>(pair->modifiers));
}

std::optional<PanelShortcutCombo> decodeStoredShortcut(const QVariant& value, PanelSide side)
{
    const auto pair = storedPair(value);
    if (!pair) {
        return std::nullopt;
    }
    if (pair->keyCode < 0 || pair->keyCode > 127) {
        return std::nullopt;
    }
    if (pair->modifiers < 0 || (pair->modifiers & ~static_cast<qint64>(CarbonModifier::all)) != 0) {
        return std::nullopt;
    }
    const auto keyCode = static_cast<std::uint16_t>(pair->keyCode);
    const auto mask = static_cast<std::uint32_t>(pair->modifiers);
    const auto validation = validateShortcut(keyCode, modifierFlagsFromCarbon(mask));
    const auto* accepted = std::get_if<ShortcutAccepted>(&validation);
    if (accepted == nullptr) {
        return std::nullopt;
    }
    return PanelShortcutCombo {side, accepted->keyCode, accepted->carbonModifiers,
                               shortcutKeysText(accepted->keyCode, accepted->carbonModifiers),
                               HotKeyId::forSide(side)};
}

QVariantMap storedShortcut(const std::optional<PanelShortcutCombo>& combo)
{
    if (!combo) {
        return {};
    }
    return QVariantMap {
        {QStringLiteral("keyCode"), QVariant(static_cast<qint64>(combo->keyCode))},
        {QStringLiteral("modifiers"), QVariant(static_cast<qint64>(combo->carbonModifiers))},
    };
}

} // namespace brenlux

#include "ui/ControlRules.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace brenlux::controls {

double panelControlOpacity(bool enabled, bool pressed)
{
    if (!enabled) {
        return 0.5;
    }
    return pressed ? 0.7 : 1.0;
}

double pressedOpacity(bool pressed)
{
    return pressed ? 0.7 : 1.0;
}

double clampFraction(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

std::optional<double> seekFraction(double x, double y, double width, double height)
{
    constexpr double slop = 4;
    if (!(width > 0)) {
        return std::nullopt;
    }
    if (x < -slop || x > width + slop || y < -slop || y > height + slop) {
        return std::nullopt;
    }
    return clampFraction(x / width);
}

QString newSearchToken()
{
    return QStringLiteral("com.dorvalmenkite.brenlux.search.") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString footerAddHelp(bool available, bool open, const QString& addLabel)
{
    if (!available) {
        return QCoreApplication::translate("PanelFooter", "Not available yet");
    }
    return open ? QCoreApplication::translate("PanelFooter", "Close") : addLabel;
}

QString footerAddAccessibilityLabel(bool available, bool open, const QString& addLabel)
{
    if (!available) {
        return QCoreApplication::translate("PanelFooter", "%1 (not available yet)").arg(addLabel);
    }
    return open ? QStringLiteral("Close ") + addLabel : addLabel;
}

QString shortcutChipText(const std::optional<QString>& keys, bool isRecording)
{
    if (isRecording) {
        return QCoreApplication::translate("ShortcutKeys", "Press shortcut\u2026");
    }
    if (keys) {
        return *keys;
    }
    return QCoreApplication::translate("ShortcutKeys", "Not set");
}

bool shortcutChipIsSecondary(const std::optional<QString>& keys, bool isRecording)
{
    return isRecording || !keys;
}

QString shortcutChipHint(bool canRecord, bool isRecording)
{
    if (!canRecord) {
        return {};
    }
    return isRecording ? QCoreApplication::translate("ShortcutKeys", "Press the new shortcut, or Escape to cancel.")
                       : QCoreApplication::translate("ShortcutKeys", "Records a new shortcut.");
}

int clampToRange(long long value, IntRange range)
{
    return int(std::clamp<long long>(value, range.lower, range.upper));
}

QString formatNumber(std::optional<int> value, int minimumDigits, const QLocale& locale)
{
    if (!value) {
        return {};
    }
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const bool negative = *value < 0;
    QString digits = plain.toString(qAbs(qint64(*value)));
    const QChar zero = plain.zeroDigit().isEmpty() ? QLatin1Char('0') : plain.zeroDigit().at(0);
    while (digits.size() < minimumDigits) {
        digits.prepend(zero);
    }
    return negative ? plain.negativeSign() + digits : digits;
}

std::optional<int> parseNumberEntry(const QString& text, IntRange range, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    qlonglong number = locale.toLongLong(trimmed, &ok);
    if (!ok) {
        // Also take plain digits with a minus sign whatever the locale writes.
        number = QLocale::c().toLongLong(trimmed, &ok);
    }
    if (!ok) {
        // A number too long for the type still means "beyond the bound".
        static const QRegularExpression longNumber(QStringLiteral("^[-+]?[0-9]+$"));
        if (longNumber.match(trimmed).hasMatch()) {
            return trimmed.startsWith(QLatin1Char('-')) ? range.lower : range.upper;
        }
        return std::nullopt;
    }
    return clampToRange(number, range);
}

int stepValue(std::optional<int> value, IntRange range, int step, int direction)
{
    const long long start = value.value_or(range.lower);
    return clampToRange(start + (long long)(direction) * step, range);
}

double sliderValueAt(double x)
{
    return clampFraction((x - 5) / kSliderTrack);
}

double sliderStepped(double value, double delta)
{
    // Rounded to millionths so that steps of 0.1 land on the values people expect.
    return clampFraction(std::round((value + delta) * 1e6) / 1e6);
}

QString sliderPercentText(double value, const QLocale& locale)
{
    return locale.toString(qRound(clampFraction(value) * 100)) + locale.percent();
}

} // namespace brenlux::controls

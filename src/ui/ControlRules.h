#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The small rules behind the kit's controls, kept apart from the QML that draws them so that
// they run in tests without a window.
namespace brenlux::controls {

// Opacity of a panel button: 0.5 while disabled (pressed or not), else 0.7 while pressed, else 1.
double panelControlOpacity(bool enabled, bool pressed);
// Opacity of the kit's other buttons: 0.7 while pressed, else 1.
double pressedOpacity(bool pressed);

// A fraction held to 0...1 (a progress, a slider value); NaN counts as 0.
double clampFraction(double value);

// Where a release on a seek strip of `width` lands, as a fraction: none when the strip has no
// width or the release lies more than 4 points outside it; else x / width held to 0...1.
std::optional<double> seekFraction(double x, double y, double width, double height);

// The search token of a new search field: "com.dorvalmenkite.brenlux.search." and a fresh UUID.
QString newSearchToken();

// The texts of the panel footer's add button.
QString footerAddHelp(bool available, bool open, const QString& addLabel);
QString footerAddAccessibilityLabel(bool available, bool open, const QString& addLabel);

// The shortcut chip: its text and whether it shows in the secondary colour.
QString shortcutChipText(const std::optional<QString>& keys, bool isRecording);
bool shortcutChipIsSecondary(const std::optional<QString>& keys, bool isRecording);
QString shortcutChipHint(bool canRecord, bool isRecording);

// Number fields.
struct IntRange {
    int lower = 0;
    int upper = 0;
    bool operator==(const IntRange&) const = default;
};
inline constexpr IntRange kDelayRange {0, 2000};
inline constexpr int kDelayStep = 50;

int clampToRange(long long value, IntRange range);
// The text of a number: at least `minimumDigits` digits, no group separators, in `locale`.
QString formatNumber(std::optional<int> value, int minimumDigits, const QLocale& locale = QLocale());
// What typing `text` writes: none for anything that is not a whole number, else the number
// held inside the range.
std::optional<int> parseNumberEntry(const QString& text, IntRange range, const QLocale& locale = QLocale());
// The stepper: starts from the value, or the lower bound when empty; moves by `step` within the range.
int stepValue(std::optional<int> value, IntRange range, int step, int direction);

// The settings slider: the bar is 90 points wide, its thumb 10 across, so the usable track is 80.
inline constexpr double kSliderTrack = 80;
double sliderValueAt(double x);
double sliderStepped(double value, double delta);
// The value spoken for a slider: the clamped fraction as a whole percentage, in `locale`.
QString sliderPercentText(double value, const QLocale& locale = QLocale());

} // namespace brenlux::controls

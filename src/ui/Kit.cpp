#include "ui/Kit.h"

#include "preferences/SettingsEnums.h"
#include "ui/ControlRules.h"
#include "panels/PanelErrors.h"
#include "ui/WidgetControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>

namespace brenlux {

namespace {

std::optional<QString> optionalText(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    const QString text = value.toString();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<int> optionalInt(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

Kit::Kit()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool Kit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) {
        ++m_localeRevision;
        emit localeChanged();
    }
    return QObject::eventFilter(watched, event);
}

Kit* Kit::create(QQmlEngine*, QJSEngine*)
{
    static Kit* kit = new Kit();
    QJSEngine::setObjectOwnership(kit, QJSEngine::CppOwnership);
    return kit;
}

double Kit::panelControlOpacity(bool enabled, bool pressed) const { return controls::panelControlOpacity(enabled, pressed); }
double Kit::pressedOpacity(bool pressed) const { return controls::pressedOpacity(pressed); }
double Kit::clampFraction(double value) const { return controls::clampFraction(value); }

QStringList Kit::activityIntensityTokens()
{
    return {QStringLiteral("color/surface/raised-3"), QStringLiteral("color/surface/raised-7"),
            QStringLiteral("color/surface/muted-4"), QStringLiteral("color/surface/muted-6"),
            QStringLiteral("color/surface/light-3")};
}

double Kit::seekFraction(double x, double y, double width, double height) const
{
    return controls::seekFraction(x, y, width, height).value_or(-1);
}

QString Kit::newSearchToken() const { return controls::newSearchToken(); }

QString Kit::errorCardAccessibilityLabel(const QString& message, const QString& destination) const
{
    return cardAccessibilityLabel(PanelErrorAlertContent {message, panelErrorDestinationFromText(destination)});
}

QString Kit::errorDestinationLabel(const QString& destination) const
{
    const auto parsed = panelErrorDestinationFromText(destination);
    return parsed ? settingsLabel(*parsed) : QString();
}

QString Kit::footerAddHelp(bool available, bool open, const QString& addLabel) const
{
    return controls::footerAddHelp(available, open, addLabel);
}

QString Kit::footerAddAccessibilityLabel(bool available, bool open, const QString& addLabel) const
{
    return controls::footerAddAccessibilityLabel(available, open, addLabel);
}

QString Kit::shortcutChipText(const QVariant& keys, bool isRecording) const
{
    return controls::shortcutChipText(optionalText(keys), isRecording);
}

bool Kit::shortcutChipIsSecondary(const QVariant& keys, bool isRecording) const
{
    return controls::shortcutChipIsSecondary(optionalText(keys), isRecording);
}

QString Kit::shortcutChipHint(bool canRecord, bool isRecording) const
{
    return controls::shortcutChipHint(canRecord, isRecording);
}

QString Kit::formatNumber(const QVariant& value, int minimumDigits) const
{
    return controls::formatNumber(optionalInt(value), minimumDigits);
}

QVariant Kit::parseNumberEntry(const QString& text, int lower, int upper) const
{
    const auto parsed = controls::parseNumberEntry(text, {lower, upper});
    return parsed ? QVariant(*parsed) : QVariant();
}

int Kit::stepValue(const QVariant& value, int lower, int upper, int step, int direction) const
{
    return controls::stepValue(optionalInt(value), {lower, upper}, step, direction);
}

double Kit::sliderValueAt(double x) const { return controls::sliderValueAt(x); }
double Kit::sliderStepped(double value, double delta) const { return controls::sliderStepped(value, delta); }
QString Kit::sliderPercentText(double value) const { return controls::sliderPercentText(value); }

QString Kit::settingsPageTitle(const QString& page) const
{
    const auto parsed = fromText<SettingsPage>(page);
    return parsed ? title(*parsed) : QString();
}

QString Kit::settingsPageSymbol(const QString& page) const
{
    const auto parsed = fromText<SettingsPage>(page);
    return parsed ? symbolName(*parsed) : QString();
}

QString Kit::serviceStatusTitle(const QString& status) const
{
    const auto parsed = fromText<AIServiceStatus>(status);
    return parsed ? title(*parsed) : QString();
}

bool Kit::isWidgetControl(QQuickItem* item) const { return brenlux::isWidgetControl(item); }

} // namespace brenlux

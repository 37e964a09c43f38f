#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
#include <QQuickItem>

namespace brenlux {

// The kit's rules for QML: the controls ask here instead of repeating a rule in JavaScript.
class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Counts the application's locale changes (QEvent::LocaleChange): a binding that formats
    // for the locale reads it so that it formats again when the locale changes.
    Q_PROPERTY(int localeRevision READ localeRevision NOTIFY localeChanged)
    // The colours of the activity levels, from none (0) to full (4): the heatmaps' cells and
    // the intensity legend.
    Q_PROPERTY(QStringList activityIntensityTokens READ activityIntensityTokens CONSTANT)

public:
    // QML uses the one instance `create` gives; C++ may make its own.
    Kit();
    static Kit* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    int localeRevision() const { return m_localeRevision; }
    static QStringList activityIntensityTokens();

    Q_INVOKABLE double panelControlOpacity(bool enabled, bool pressed) const;
    Q_INVOKABLE double pressedOpacity(bool pressed) const;
    Q_INVOKABLE double clampFraction(double value) const;
    // A negative answer means "no seek".
    Q_INVOKABLE double seekFraction(double x, double y, double width, double height) const;
    Q_INVOKABLE QString newSearchToken() const;

    Q_INVOKABLE QString errorCardAccessibilityLabel(const QString& message, const QString& destination) const;
    Q_INVOKABLE QString errorDestinationLabel(const QString& destination) const;

    Q_INVOKABLE QString footerAddHelp(bool available, bool open, const QString& addLabel) const;
    Q_INVOKABLE QString footerAddAccessibilityLabel(bool available, bool open, const QString& addLabel) const;

    // `keys` is a string, or undefined/null/empty for no shortcut.
    Q_INVOKABLE QString shortcutChipText(const QVariant& keys, bool isRecording) const;
    Q_INVOKABLE bool shortcutChipIsSecondary(const QVariant& keys, bool isRecording) const;
    Q_INVOKABLE QString shortcutChipHint(bool canRecord, bool isRecording) const;

    // Number fields; `value` is a number or undefined/null for empty. The entry parser answers
    // undefined for "no value".
    Q_INVOKABLE QString formatNumber(const QVariant& value, int minimumDigits) const;
    Q_INVOKABLE QVariant parseNumberEntry(const QString& text, int lower, int upper) const;
    Q_INVOKABLE int stepValue(const QVariant& value, int lower, int upper, int step, int direction) const;

    Q_INVOKABLE double sliderValueAt(double x) const;
    Q_INVOKABLE double sliderStepped(double value, double delta) const;
    Q_INVOKABLE QString sliderPercentText(double value) const;

    // Settings pages and service statuses by their names ("appsAndPermissions", "connected").
    Q_INVOKABLE QString settingsPageTitle(const QString& page) const;
    Q_INVOKABLE QString settingsPageSymbol(const QString& page) const;
    Q_INVOKABLE QString serviceStatusTitle(const QString& status) const;

    // Whether the item, or one of its ancestors, is a widget control that keeps its clicks
    // when a press layer lies over it (see isWidgetControl in WidgetControl.h).
    Q_INVOKABLE bool isWidgetControl(QQuickItem* item) const;

signals:
    void localeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_localeRevision = 0;
};

} // namespace brenlux

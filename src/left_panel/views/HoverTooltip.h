#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brenlux {

// The name tooltip of one strip icon: shown after the pointer has rested on the icon for half a
// second, hidden at once when it leaves. Entering again restarts the full delay.
class HoverTooltip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)

public:
    // Runs `work` after `delayMs`; by default on a single-shot timer.
    using Schedule = std::function<void(int delayMs, std::function<void()> work)>;
    static constexpr int kDelayMs = 500;

    explicit HoverTooltip(QObject* parent = nullptr);

    bool isShown() const { return m_isShown; }
    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }

    Q_INVOKABLE void setHovering(bool hovering);
    Q_INVOKABLE void hide();

Q_SIGNALS:
    void isShownChanged();

private:
    void setShown(bool shown);

    bool m_isShown = false;
    // The pending or shown tooltip; 0 when idle.
    quint64 m_token = 0;
    quint64 m_nextToken = 1;
    Schedule m_schedule;
};

// Which app's strip tooltip is on screen, one per apps screen; the icon layer draws it.
class StripTooltips : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shownAppID READ shownAppID WRITE setShownAppID NOTIFY shownAppIDChanged)

public:
    using QObject::QObject;

    QString shownAppID() const { return m_shownAppID; }
    void setShownAppID(const QString& id);
    // Showing names the app; hiding clears only that app's tooltip.
    Q_INVOKABLE void setShown(bool shown, const QString& appID);

Q_SIGNALS:
    void shownAppIDChanged();

private:
    QString m_shownAppID;
};

} // namespace brenlux

#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// The one watcher of a window's events for what closes on Escape (a dialog, a detail panel, a
// drag): while it is in a window, visible and enabled, an Escape press in that window emits
// `escapePressed` and goes no further (no control or shortcut of the window sees it); every
// other key goes on. With `watchesOutsideClicks`, a mouse press in that window outside the item
// (the rule of PanelOutsideClickDismissal, click-exclusion markers included) emits
// `outsideClick` and still reaches what it was aimed at. The item itself takes no clicks.
class WindowEventMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool watchesOutsideClicks READ watchesOutsideClicks WRITE setWatchesOutsideClicks NOTIFY
                   watchesOutsideClicksChanged)
    Q_PROPERTY(bool monitoring READ isMonitoring NOTIFY monitoringChanged)

public:
    explicit WindowEventMonitor(QQuickItem* parent = nullptr);
    ~WindowEventMonitor() override;

    bool watchesOutsideClicks() const { return m_watchesOutsideClicks; }
    void setWatchesOutsideClicks(bool on);
    bool isMonitoring() const { return m_monitoring; }

signals:
    void escapePressed();
    void outsideClick();
    void watchesOutsideClicksChanged();
    void monitoringChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const QQuickWindow* window);
    bool isInWindow(const QObject* target) const;

    bool m_watchesOutsideClicks = false;
    bool m_monitoring = false;
};

} // namespace brenlux

#pragma once

#include "core/Scheduler.h"
#include "panels/PanelSearchCommandWindow.h"
#include "core/Subscription.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace brenlux {

// Select All on this platform: a key press of A with Control alone among Shift, Control, Alt
// and Super.
bool isSelectAllKeyEquivalent(const QKeyEvent& event);

// An invisible item behind a panel search field that recognises the field's text input by
// its `contentType` (the field's own search token) and remembers it (claims it) while the
// field has the keyboard focus, so that the panel can act on the field. It never moves the
// focus itself.
class PanelSearchAnchor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    // The field's focus as the view last saw it; every change tells the anchor.
    Q_PROPERTY(bool focused READ lastFocused WRITE tellFocus NOTIFY focusedChanged)
    // The item whose focus is asked at the moment of a claim (the field's text input).
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QQuickItem* claimedField READ claimedField NOTIFY claimChanged)

public:
    explicit PanelSearchAnchor(QQuickItem* parent = nullptr);
    ~PanelSearchAnchor() override;

    QString token() const { return m_token; }
    void setToken(const QString& token);
    bool lastFocused() const { return m_lastFocused; }
    QQuickItem* field() const { return m_field; }
    void setField(QQuickItem* field);
    QQuickItem* claimedField() const { return m_claimed; }
    quint64 generation() const { return m_generation; }

    // Being told the focus value, with the window when it is a panel that takes search commands.
    void tellFocus(bool focused);
    bool claim(QQuickWindow* window);

    // Whether the anchor holds the search focus of `window` now.
    bool holdsSearchFocus(const QQuickWindow* window) const;

    // The retry of a failed claim runs on this scheduler (the event loop's next turn).
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

    // The field an anchor of `window` has claimed and holds the focus of, if any.
    static QQuickItem* claimedSearchField(const QQuickWindow* window);
    // For a panel's key handling: Select All in the claimed field; true when the key was used.
    static bool handleSelectAll(const QQuickWindow* window, const QKeyEvent& event);

signals:
    void tokenChanged();
    void focusedChanged();
    void fieldChanged();
    void claimChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QQuickWindow* searchWindow() const;
    void dropClaim();
    bool fieldIsFocused() const;

    QString m_token;
    QPointer<QQuickItem> m_field;
    QPointer<QQuickItem> m_claimed;
    quint64 m_generation = 0;
    bool m_lastFocused = false;
    Scheduler* m_scheduler;
    Subscription m_retry;
};

} // namespace brenlux

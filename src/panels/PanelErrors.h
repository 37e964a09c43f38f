#pragma once

#include "panels/PanelSide.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace brenlux {

// The settings page a panel error links to.
enum class PanelErrorDestination {
    appsAndPermissions,
    calendar,
    aiUsage,
    claudeCodeNotFound,
};

// The link label of a destination ("Calendar settings").
QString settingsLabel(PanelErrorDestination destination);
QString toText(PanelErrorDestination destination);
std::optional<PanelErrorDestination> panelErrorDestinationFromText(const QString& text);

// A panel error: the sentence shown and, when the user can fix it in the settings, where.
struct PanelErrorAlertContent {
    QString message;
    std::optional<PanelErrorDestination> destination;

    bool operator==(const PanelErrorAlertContent&) const = default;
};

// "Error: <message>", and for a linked card ". Opens <link label>" after it.
QString cardAccessibilityLabel(const PanelErrorAlertContent& content);

// What a panel toast is showing.
struct PanelNotificationUndo {
    QUuid id;
    bool operator==(const PanelNotificationUndo&) const = default;
};
struct PanelNotificationError {
    PanelErrorAlertContent content;
    bool operator==(const PanelNotificationError&) const = default;
};
struct PanelNotificationSessionOffer {
    bool operator==(const PanelNotificationSessionOffer&) const = default;
};
using PanelNotificationKind = std::variant<PanelNotificationUndo, PanelNotificationError, PanelNotificationSessionOffer>;

// The card of a panel toast hangs from the top of its window with rounded corners of 24: 71
// high for an undo, which leaves the window's bottom to the windows below, 84 for an offer,
// and up to the window's 100 for an error, whose message may take two lines.
double toastCardHeight(const PanelNotificationKind& kind);
// Whether a point lies on that card, in a window frame; both in y-up points.
bool toastCardContains(const QRectF& windowFrame, const PanelNotificationKind& kind, const QPointF& point);

// The error each side's toast shows; one for the whole application, main thread only.
// QML reads `leftMessage`/`rightMessage` and friends; C++ reads the contents.
class PanelErrorPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(bool hasLeftContent READ hasLeftContent NOTIFY leftContentChanged)
    Q_PROPERTY(QString leftMessage READ leftMessage NOTIFY leftContentChanged)
    Q_PROPERTY(bool hasRightContent READ hasRightContent NOTIFY rightContentChanged)
    Q_PROPERTY(QString rightMessage READ rightMessage NOTIFY rightContentChanged)

public:
    explicit PanelErrorPreviewModel(QObject* parent = nullptr);

    const std::optional<PanelErrorAlertContent>& leftContent() const { return m_left; }
    const std::optional<PanelErrorAlertContent>& rightContent() const { return m_right; }
    const std::optional<PanelErrorAlertContent>& content(PanelSide side) const;
    void setLeftContent(std::optional<PanelErrorAlertContent> content);
    void setRightContent(std::optional<PanelErrorAlertContent> content);
    void setContent(PanelSide side, std::optional<PanelErrorAlertContent> content);

    bool hasLeftContent() const { return m_left.has_value(); }
    bool hasRightContent() const { return m_right.has_value(); }
    QString leftMessage() const { return m_left ? m_left->message : QString(); }
    QString rightMessage() const { return m_right ? m_right->message : QString(); }

    // Opens the settings page of a destination; does nothing until the application sets it.
    std::function<void(PanelErrorDestination)> open;
    // Calls `open` with the destination of `side`'s error, when it has one (a card's click).
    Q_INVOKABLE void activate(PanelSide side) const;
    Q_INVOKABLE void activateLeft() const { activate(PanelSide::left); }
    Q_INVOKABLE void activateRight() const { activate(PanelSide::right); }

signals:
    void leftContentChanged();
    void rightContentChanged();

private:
    std::optional<PanelErrorAlertContent> m_left;
    std::optional<PanelErrorAlertContent> m_right;
};

// Posts a spoken announcement: sets `text` as the accessible name of `target` (a QML item
// with an Accessible attached object, or any QObject) and sends the accessibility layer an
// Alert event and a NameChanged event for it. Qt 6.4 has no announcement request of its own;
// screen readers speak alerts of this kind.
void postAccessibilityAnnouncement(QObject* target, const QString& text);
// Takes a posted announcement back once what it spoke of is gone: `target`'s name is emptied
// (and the accessibility layer told), so that nothing reads it later.
void clearAccessibilityAnnouncement(QObject* target);

// Speaks each new error of one toast once. Main thread only.
class PanelErrorAnnouncer {
public:
    // `target` is the item whose accessibility events carry the announcement.
    explicit PanelErrorAnnouncer(QObject* target = nullptr);
    PanelErrorAnnouncer(const PanelErrorAnnouncer&) = delete;
    PanelErrorAnnouncer& operator=(const PanelErrorAnnouncer&) = delete;

    // Called whenever the content a toast shows may have changed.
    void announce(const std::optional<PanelErrorAlertContent>& content);

    void setTarget(QObject* target) { m_target = target; }
    const std::optional<PanelErrorAlertContent>& lastShown() const { return m_lastShown; }

    // Speaks a text; by default postAccessibilityAnnouncement on the target.
    std::function<void(const QString&)> post;

private:
    QPointer<QObject> m_target;
    std::optional<PanelErrorAlertContent> m_lastShown;
};

} // namespace brenlux

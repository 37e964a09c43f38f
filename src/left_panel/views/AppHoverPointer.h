#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class AppHoverPointer;
class AppHoverRowDrag;

// A drag held by one row; compared by identity.
struct AppHoverDragToken {
    AppHoverRowDrag* row = nullptr;
};

// The pointer over one list: where it is in the list's tracker, which tracker may report it,
// and the row drags that suspend it. One per list, living as long as the list.
class AppHoverPointer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasLocation READ hasLocation NOTIFY locationChanged)
    Q_PROPERTY(QPointF location READ locationOrOrigin NOTIFY locationChanged)
    Q_PROPERTY(qint64 epoch READ epoch NOTIFY epochChanged)

public:
    using Owner = QObject;

    explicit AppHoverPointer(QObject* parent = nullptr);
    ~AppHoverPointer() override;

    const std::optional<QPointF>& location() const { return m_location; }
    bool hasLocation() const { return m_location.has_value(); }
    QPointF locationOrOrigin() const { return m_location.value_or(QPointF()); }
    qint64 epoch() const { return m_epoch; }
    Owner* owner() const { return m_owner.data(); }
    bool hasDrags() const { return !m_drags.empty(); }

    // Publishes the point (none while a drag lives); an equal value publishes nothing.
    void setLocation(const std::optional<QPointF>& location);
    // The list went away: no point, and saved points are stale.
    Q_INVOKABLE void invalidate();
    void claim(Owner* owner);
    void release(Owner* owner);
    std::shared_ptr<AppHoverDragToken> beginDrag(AppHoverRowDrag* row, const QString& appID);
    bool endDrag(const std::shared_ptr<AppHoverDragToken>& token);
    void unregister(AppHoverRowDrag* row);
    // Where the button of a row drag was let go, in window coordinates: reports of that point
    // are no movement; the first report elsewhere forgets it.
    void setRestingPoint(const QPointF& windowPoint);
    bool restsAt(const QPointF& windowPoint);

private:
    friend class AppHoverRowDrag;
    struct LiveRow {
        AppHoverRowDrag* row = nullptr;
        QString appID;
    };

    void raiseEpoch();

    std::optional<QPointF> m_location;
    qint64 m_epoch = 0;
    std::optional<QPointF> m_restingPoint;
    QPointer<Owner> m_owner;
    QHash<AppHoverRowDrag*, LiveRow> m_liveRows;
    QList<std::shared_ptr<AppHoverDragToken>> m_drags;

Q_SIGNALS:
    void locationChanged();
    void epochChanged();
};

// A row's registration with its list's pointer, and the drag it holds there.
class AppHoverRowDrag {
public:
    AppHoverRowDrag() = default;
    ~AppHoverRowDrag();
    AppHoverRowDrag(const AppHoverRowDrag&) = delete;
    AppHoverRowDrag& operator=(const AppHoverRowDrag&) = delete;

    AppHoverPointer* holder() const { return m_holder.data(); }
    bool holdsToken() const { return m_token != nullptr; }
    const std::optional<double>& began() const { return m_began; }

    void attach(const QString& appID, AppHoverPointer* pointer);
    // Takes a drag token for the gesture that started at `start` (seconds of uptime).
    void begin(const QString& appID, double start);
    // Gives the token back when the gesture that took it started at `start`.
    void end(const std::optional<double>& start);
    void cancel();
    // Cancels, unregisters and forgets the holder (the row goes away).
    void detach();

private:
    QPointer<AppHoverPointer> m_holder;
    std::shared_ptr<AppHoverDragToken> m_token;
    std::optional<double> m_began;
};

// A row or strip icon the plate can highlight, in the list's coordinates.
struct AppHoverTarget {
    enum class Kind { row, stripIcon };
    QString appID;
    Kind kind = Kind::row;
    QRectF frame;
    QRectF visibleFrame;
    bool operator==(const AppHoverTarget&) const = default;

    // Rows of a result list as targets: by id in ascending order, each cut to the list's size;
    // a row wholly outside gives none.
    static QList<AppHoverTarget> rowTargets(const QHash<QString, QRectF>& rows, const QSizeF& size);
    // The first target whose visible frame holds the point.
    static std::optional<AppHoverTarget> hit(const QList<AppHoverTarget>& targets, const std::optional<QPointF>& point);
};

// Where the plate of a target is drawn and what of it shows inside the list's bounds.
struct AppHoverPlateGeometry {
    QRectF plate;
    QRectF clip;
    double cornerRadius = 12;
    bool operator==(const AppHoverPlateGeometry&) const = default;

    static QRectF plateRect(const AppHoverTarget& target);
    // The visible part of the plate: a row's plate is clamped edge by edge (so it is cut straight
    // at the list's edge), a strip icon's is the plain intersection; empty draws nothing.
    static QRectF clipRect(const AppHoverTarget& target, const QRectF& bounds);
    static std::optional<AppHoverPlateGeometry> of(const AppHoverTarget& target, const QRectF& bounds);
};

// The tracking side of a list: where the pointer was last reported, resolved again whenever the
// tracker moves under a still pointer. `resolve` turns a window point into the tracker's own
// coordinates (none when hidden or outside); `schedule` runs deferred work on the next turn.
class AppHoverTracking : public QObject {
    Q_OBJECT
public:
    struct Saved {
        QPointF point;
        qint64 epoch = 0;
    };

    AppHoverTracking(std::function<std::optional<QPointF>(QPointF)> resolve,
                     std::function<void(std::function<void()>)> schedule, QObject* parent = nullptr);
    ~AppHoverTracking() override;

    void setPointer(AppHoverPointer* pointer);
    AppHoverPointer* pointer() const { return m_pointer.data(); }
    const std::optional<Saved>& saved() const { return m_saved; }
    qint64 generation() const { return m_generation; }
    bool isRetired() const { return m_retired; }

    // Pointer entered or moved, at a window point.
    void report(const std::optional<QPointF>& windowPoint);
    void exited();
    // The tracker moved or resized, or its tracking area was rebuilt.
    void geometryChanged();
    // Moved into another window or out of any (`hasWindow` false).
    void windowChanged(bool hasWindow);
    // The window became hidden or unexposed.
    void occluded();
    void retire();

private:
    bool isOwner() const;

    std::function<std::optional<QPointF>(QPointF)> m_resolve;
    std::function<void(std::function<void()>)> m_schedule;
    QPointer<AppHoverPointer> m_pointer;
    std::optional<Saved> m_saved;
    // The last point reported, kept when `m_saved` is dropped, to tell a movement from a repeat.
    std::optional<Saved> m_lastReport;
    qint64 m_generation = 0;
    bool m_retired = false;
};

} // namespace brenlux

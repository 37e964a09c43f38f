#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

namespace brenlux {

// The horizontal scroll position of an apps screen's strip of other apps, and whether a click on
// a strip icon may open its app. Strips identify themselves by their screen session number;
// only the strip of the authority session moves the position and follows it. A sideways drag of
// 3 points or more suppresses the click that ends it; clicks work again on the next event-loop
// turn. The icon layer reads `offset` to draw the strip icons.
class AppStripScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(bool permitsActivation READ permitsActivation NOTIFY permitsActivationChanged)
    Q_PROPERTY(qint64 authority READ authority NOTIFY authorityChanged)

public:
    using Schedule = std::function<void(std::function<void()>)>;

    static constexpr double kIconSize = 24;
    static constexpr double kPitch = 32;
    static constexpr double kDragThreshold = 3;

    explicit AppStripScroll(QObject* parent = nullptr);

    double offset() const { return m_offset; }
    bool permitsActivation() const { return m_permitsActivation; }
    qint64 authority() const { return m_authority; }
    // Runs the suppression clear later; by default on the next event-loop turn.
    void setScheduleClear(Schedule schedule) { m_scheduleClear = std::move(schedule); }

    // The width of `count` icons 8 points apart.
    static double contentWidth(int count);
    // `x` clamped into 0 ... the content width beyond `width` (a width of 0 or less counts as 0).
    static double clampedOffset(int count, double x, double width);
    // The centre of the strip icon at `index` of `count`, in a screen `width` × `height` whose
    // bottom 24 points the strip fills: centred when the icons fit, else moved by `offset`.
    static QPointF stripIconCentre(int index, int count, double width, double height, double offset);

    Q_INVOKABLE bool accepts(qint64 session) const { return m_authority == 0 || session == m_authority; }
    Q_INVOKABLE void update(qint64 session, int count, double width);
    Q_INVOKABLE void dragChanged(qint64 session, double translation);
    Q_INVOKABLE void dragEnded(qint64 session);
    // A new showing of the apps screen: its strip drives the position, from the start.
    Q_INVOKABLE void activate(qint64 session);
    // The strip's own scrolling (wheel, touchpad) moved its content to `x`.
    Q_INVOKABLE void clipMoved(qint64 session, double x);
    // The centre of the strip icon at `index` of `count` at the current offset.
    Q_INVOKABLE QPointF iconCentre(int index, int count, double width, double height) const
    {
        return stripIconCentre(index, count, width, height, m_offset);
    }
    // The first and last index of the strip icons (of `count`) whose centres lie no further than
    // `margin` outside a screen `width` wide, at `offset`; first > last when none does.
    static std::pair<int, int> iconRangeNear(int count, double width, double margin, double offset);
    // The same at the current offset, as [first, last].
    Q_INVOKABLE QList<int> iconsNear(int count, double width, double margin) const;

Q_SIGNALS:
    void offsetChanged();
    void permitsActivationChanged();
    void authorityChanged();

private:
    void setOffset(double x);
    void publishPermits();

    double m_offset = 0;
    int m_count = 0;
    double m_width = 0;
    qint64 m_authority = 0;
    QHash<qint64, std::pair<int, double>> m_metrics;
    std::optional<double> m_dragStart;
    bool m_suppressesActivation = false;
    int m_clearGeneration = 0;
    bool m_permitsActivation = true;
    Schedule m_scheduleClear;
};

} // namespace brenlux

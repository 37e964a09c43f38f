#pragma once

#include <QEasingCurve>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brenlux {

// One usage ring's values and the drawn end of its arc. It takes the ring as the view data's map
// (`ring`: id, shown fraction, accent, logo and label) and the host's `fill`; the shown fraction
// and the fill each move to a new value over their own animation (none when its length is 0)
// and meet in `drawnEnd`, their product held to 0...1, which `drawn` reports on every change.
// It draws nothing itself: the ring's strokes, logo and label are its children in QML.
class UsageRingArc : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap ring READ ring WRITE setRing NOTIFY ringChanged)
    Q_PROPERTY(QString ringID READ ringID NOTIFY ringChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY ringChanged)
    Q_PROPERTY(QString accent READ accent NOTIFY ringChanged)
    Q_PROPERTY(QString logo READ logo NOTIFY ringChanged)
    Q_PROPERTY(double logoWidth READ logoWidth NOTIFY ringChanged)
    Q_PROPERTY(double logoHeight READ logoHeight NOTIFY ringChanged)
    Q_PROPERTY(QString label READ label NOTIFY ringChanged)
    Q_PROPERTY(double fill READ fill WRITE setFill NOTIFY fillChanged)
    // Lengths of the running change's animations in milliseconds; 0 jumps.
    Q_PROPERTY(int fractionAnimation MEMBER m_fractionAnimation NOTIFY animationChanged)
    Q_PROPERTY(int fillAnimation MEMBER m_fillAnimation NOTIFY animationChanged)
    Q_PROPERTY(QEasingCurve springEasing MEMBER m_springEasing NOTIFY animationChanged)
    Q_PROPERTY(double drawnEnd READ drawnEnd NOTIFY drawnEndChanged)

public:
    explicit UsageRingArc(QQuickItem* parent = nullptr);
    ~UsageRingArc() override;

    QVariantMap ring() const { return m_ring; }
    void setRing(const QVariantMap& ring);
    QString ringID() const;
    double fraction() const { return m_fraction; }
    QString accent() const;
    QString logo() const;
    double logoWidth() const;
    double logoHeight() const;
    QString label() const;
    double fill() const { return m_fill; }
    void setFill(double fill);
    double drawnEnd() const { return m_drawnEnd; }

signals:
    void ringChanged();
    void fillChanged();
    void animationChanged();
    void drawnEndChanged();
    void drawn(const QString& id, double end);

protected:
    void componentComplete() override;
    void updatePolish() override;

private:
    // A value that moves to its targets, made to animate only once it has to.
    struct Motion {
        double value = 0;
        double target = 0;
        std::unique_ptr<QVariantAnimation> animation;
    };
    // New targets are taken when the item is next polished, once every binding of the change
    // has its new value (the animation lengths come with the same change as the values).
    void targetsChanged();
    // Moves one animated value to `target`: at once, or over `duration` with `easing`.
    void move(Motion& motion, double target, int duration, const QEasingCurve& easing);
    void updateDrawnEnd();

    QVariantMap m_ring;
    double m_fraction = 0;
    double m_fill = 1;
    int m_fractionAnimation = 0;
    int m_fillAnimation = 0;
    QEasingCurve m_springEasing;
    Motion m_shownFraction;
    Motion m_shownFill {1, 1, nullptr};
    double m_drawnEnd = 0;
};

} // namespace brenlux

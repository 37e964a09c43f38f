#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "panels/CompanionPlacement.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace brenlux {

class LeftPanelToastWindow;
class RightPanelModel;
class SidePanelController;

// The window beside the right panel that carries the details card of a usage ring or of the
// activity day: 211 x 183 points (taller when a day's card needs it, top edge kept), 8 points
// left of the panel, its top 16 points above the ring row or 42 above the activity section.
// It is on screen while the panel is open and lets every click through but those on the card;
// the card's own hover reports the pointer over it to the model. The view reads `kind`,
// `aiUsage` and `activity` (plain values) and calls setPointerOverCard(). Main thread only.
class RightPanelDetailsController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariantMap aiUsage READ aiUsage NOTIFY changed)
    Q_PROPERTY(QVariantMap activity READ activity NOTIFY changed)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY changed)
    Q_PROPERTY(double windowHeight READ windowHeight NOTIFY changed)
    Q_PROPERTY(bool fades READ fades NOTIFY changed)

public:
    static constexpr double kWidth = 211;
    static constexpr double kHeight = 183;
    static constexpr double kGap = 8;
    static constexpr double kActivityLift = 42;
    static constexpr double kAIUsageLift = 16;
    static constexpr double kCornerRadius = 16;

    RightPanelDetailsController(RightPanelModel* model, std::unique_ptr<LeftPanelToastWindow> window,
                                Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~RightPanelDetailsController() override;

    static QUrl viewUrl() { return QUrl(QStringLiteral("qrc:/right_panel/details/RightPanelDetailsView.qml")); }

    // Binds the window to the right panel: on screen while it is open, following its frames.
    void attach(SidePanelController* panel);
    void reposition();

    // The window's frame (y-up points) for a panel anchor: `activityTop` when an activity card
    // is due, else `aiUsageTop`, both measured down from the panel's top; none without either.
    static std::optional<QRectF> frameFor(const CompanionPlacement::Anchor& anchor, std::optional<double> activityTop,
                                          std::optional<double> aiUsageTop, double height);
    // Whether a y-up point lies on the shown card (the top `cardHeight` points of the window,
    // corners rounded); false while the window is hidden or no card shows.
    bool isPointerOverCard(const QPointF& point) const;
    static bool cardContains(const QRectF& windowFrame, double cardHeight, const QPointF& point);

    Q_INVOKABLE void setPointerOverCard(bool over);

    QString kind() const;
    QVariantMap aiUsage() const;
    QVariantMap activity() const;
    // The shown card's height, 0 without one; the window is at least 183 and as tall as the card.
    double cardHeight() const;
    double windowHeight() const;
    bool fades() const;

    LeftPanelToastWindow* window() const { return m_window.get(); }
    CompanionPlacement* placement() const { return m_placement; }

signals:
    void changed();

private:
    void modelChanged();
    void panelHidden();
    // Tells the view when what it reads changed.
    void publishIfChanged();

    QPointer<RightPanelModel> m_model;
    std::unique_ptr<LeftPanelToastWindow> m_window;
    Scheduler& m_scheduler;
    CompanionPlacement* m_placement = nullptr;
    QPointer<SidePanelController> m_panel;
    Subscription m_pendingMove;
    QVariantList m_published;
};

} // namespace brenlux

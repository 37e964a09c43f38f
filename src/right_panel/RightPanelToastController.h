#pragma once

#include "core/Scheduler.h"
#include "panels/toast/SidePanelToastController.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace brenlux {

class LeftPanelToastWindow;
class RightPanelModel;
struct UpdateCardState;

// The toast at the bottom of the open right panel, 16 points in from its right edge: the undo
// of the newest widget removal, else the update offer, else the right panel's error. The view
// reads the published texts and calls undo(), installUpdate(), dismissUpdate() and
// openError(). Main thread only.
class RightPanelToastController final : public SidePanelToastController {
    Q_OBJECT
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY changed)
    Q_PROPERTY(QString updateDetail READ updateDetail NOTIFY changed)
    Q_PROPERTY(bool updateOffersChoice READ updateOffersChoice NOTIFY changed)
    Q_PROPERTY(double updateProgress READ updateProgress NOTIFY changed)

public:
    // `panelHeight` is the height the panel content wants, as far as its window allows.
    RightPanelToastController(RightPanelModel* model, PanelErrorPreviewModel* errors, std::function<double()> panelHeight,
                              std::function<bool()> reduceMotion, std::unique_ptr<LeftPanelToastWindow> window,
                              Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~RightPanelToastController() override;

    // The view to load into the window, with this controller as its "toast".
    static QUrl viewUrl() { return QUrl(QStringLiteral("qrc:/right_panel/toast/RightPanelToastView.qml")); }

    // The update offer's texts.
    static QString updateTitle(const UpdateCardState& card);
    static QString updateDetail(const UpdateCardState& card);

    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE void dismissUpdate();

protected:
    bool hasModel() const override;
    std::optional<UndoNotice> undoNotice() const override;
    void performUndo() override;
    bool showsOffer() const override;
    QString offerKindName() const override { return QStringLiteral("update"); }

private:
    QString updateTitle() const;
    QString updateDetail() const;
    bool updateOffersChoice() const;
    double updateProgress() const;

    QPointer<RightPanelModel> m_model;
};

} // namespace brenlux

#pragma once

#include "core/Scheduler.h"
#include "panels/toast/SidePanelToastController.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace brenlux {

class LeftPanelModel;
class LeftPanelToastWindow;

// The toast beside the bottom-left of the open left panel: an undo of a recents change or of an
// unpin, else the offer of the last session, else the left panel's error. The views read the
// published texts and call undo(), reopenSession(), dismissSessionOffer() and openError().
// Main thread only.
class LeftPanelToastController final : public SidePanelToastController {
    Q_OBJECT
    Q_PROPERTY(QString undoMessage READ undoMessage NOTIFY changed)
    Q_PROPERTY(QString undoFullMessage READ undoFullMessage NOTIFY changed)
    Q_PROPERTY(QString undoLabel READ undoLabel NOTIFY changed)
    Q_PROPERTY(QString undoID READ undoID NOTIFY changed)
    Q_PROPERTY(QDateTime undoDeadline READ undoDeadline NOTIFY changed)
    Q_PROPERTY(QString sessionOfferCounts READ sessionOfferCounts NOTIFY changed)

public:
    // `panelHeight` is the height the panel content wants (the smaller of the display's
    // preferred height and the panel window's).
    LeftPanelToastController(LeftPanelModel* model, PanelErrorPreviewModel* errors, std::function<double()> panelHeight,
                             std::function<bool()> reduceMotion, std::unique_ptr<LeftPanelToastWindow> window,
                             Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~LeftPanelToastController() override;

    // The view to load into the window, with this controller as its "toast".
    static QUrl viewUrl() { return QUrl(QStringLiteral("qrc:/left_panel/toast/LeftPanelToastView.qml")); }

    Q_INVOKABLE void reopenSession();
    Q_INVOKABLE void dismissSessionOffer();

protected:
    bool hasModel() const override;
    std::optional<UndoNotice> undoNotice() const override;
    void performUndo() override;
    bool showsOffer() const override;
    QString offerKindName() const override { return QStringLiteral("sessionOffer"); }

private:
    QString undoMessage() const;
    QString undoFullMessage() const;
    QString undoLabel() const;
    QString undoID() const;
    QDateTime undoDeadline() const;
    QString sessionOfferCounts() const;
    bool clearSessionOffer();

    QPointer<LeftPanelModel> m_model;
};

} // namespace brenlux

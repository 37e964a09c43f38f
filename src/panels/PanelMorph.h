#pragma once

#include "panels/PanelPresentation.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QQuickItem;
class QQuickWindow;

namespace brenlux {

// What a panel's views read of its morph, as the attached property `PanelMorph` of any item:
// the presentation of the panel window the item is in, or progress 1, morph id 0, settled
// and no render observer outside a panel.
class PanelMorphAttached final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(double morphId READ morphId NOTIFY changed)
    Q_PROPERTY(bool settled READ settled NOTIFY changed)
    Q_PROPERTY(brenlux::PanelRenderObserver* renderObserver READ renderObserver NOTIFY changed)

public:
    explicit PanelMorphAttached(QObject* object);

    double progress() const { return m_presentation ? m_presentation->progress() : 1.0; }
    double morphId() const { return m_presentation ? m_presentation->morphIdValue() : 0.0; }
    bool settled() const { return m_presentation ? m_presentation->settled() : true; }
    PanelRenderObserver* renderObserver() const
    {
        return m_presentation ? m_presentation->renderObserver() : nullptr;
    }

    // Puts a presentation into a window's environment; views already in the window follow it.
    static void setPresentation(QQuickWindow* window, PanelPresentation* presentation);
    static PanelPresentation* presentation(const QQuickWindow* window);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindTo(QQuickWindow* window);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QPointer<PanelPresentation> m_presentation;
    QMetaObject::Connection m_connection;
};

class PanelMorph final : public QObject {
    Q_OBJECT
    QML_ATTACHED(PanelMorphAttached)

public:
    using QObject::QObject;
    static PanelMorphAttached* qmlAttachedProperties(QObject* object) { return new PanelMorphAttached(object); }
};

// Registers the panel engine's QML types under "Brenlux.Panels": PanelMorph and ReduceMotion
// (attached), PanelSilhouettePath, CompanionCard and the PanelAppearance singleton (the kit's
// PanelSurface draws the silhouette with them). Safe to call more than once.
void registerPanelQmlTypes();

} // namespace brenlux

#include "panels/PanelMorph.h"

#include "panels/CompanionCard.h"
#include "panels/PanelAppearance.h"
#include "panels/PanelSilhouette.h"
#include "panels/ReduceMotionSource.h"

#include <QDynamicPropertyChangeEvent>
#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

namespace {
constexpr auto kPresentationProperty = "brenluxPanelPresentation";
}

PanelMorphAttached::PanelMorphAttached(QObject* object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem*>(object))
{
    if (m_item) {
        connect(m_item, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) { bindTo(window); });
        bindTo(m_item->window());
    }
}

void PanelMorphAttached::setPresentation(QQuickWindow* window, PanelPresentation* presentation)
{
    window->setProperty(kPresentationProperty, QVariant::fromValue(static_cast<QObject*>(presentation)));
}

PanelPresentation* PanelMorphAttached::presentation(const QQuickWindow* window)
{
    return window != nullptr ? qobject_cast<PanelPresentation*>(window->property(kPresentationProperty).value<QObject*>())
                             : nullptr;
}

bool PanelMorphAttached::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kPresentationProperty) {
        bindTo(m_window);
    }
    return false;
}

void PanelMorphAttached::bindTo(QQuickWindow* window)
{
    if (window != m_window) {
        if (m_window) {
            m_window->removeEventFilter(this);
        }
        m_window = window;
        if (window != nullptr) {
            window->installEventFilter(this);
        }
    }
    PanelPresentation* next = presentation(window);
    if (next == m_presentation) {
        return;
    }
    disconnect(m_connection);
    m_presentation = next;
    if (next != nullptr) {
        m_connection = connect(next, &PanelPresentation::changed, this, &PanelMorphAttached::changed);
    }
    emit changed();
}

void registerPanelQmlTypes()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    constexpr auto uri = "Brenlux.Panels";
    qmlRegisterUncreatableType<PanelMorph>(uri, 1, 0, "PanelMorph", QStringLiteral("PanelMorph is an attached property"));
    qmlRegisterType<PanelSilhouettePath>(uri, 1, 0, "PanelSilhouettePath");
    qmlRegisterType<CompanionCard>(uri, 1, 0, "CompanionCard");
    qmlRegisterSingletonType<PanelAppearance>(uri, 1, 0, "PanelAppearance", [](QQmlEngine*, QJSEngine*) -> QObject* {
        QJSEngine::setObjectOwnership(&PanelAppearance::shared(), QJSEngine::CppOwnership);
        return &PanelAppearance::shared();
    });
    qmlRegisterUncreatableType<ReduceMotion>(uri, 1, 0, "ReduceMotion", QStringLiteral("ReduceMotion is an attached property"));
    qmlRegisterUncreatableType<PanelRenderObserver>(uri, 1, 0, "PanelRenderObserver",
                                                    QStringLiteral("made by a panel presentation"));
}

} // namespace brenlux

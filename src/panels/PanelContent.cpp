#include "panels/PanelContent.h"

#include "core/Log.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

namespace {

BRENLUX_LOG(lcPanelContent, "panels.content")

QString errorsOf(const QQmlComponent& component)
{
    QStringList lines;
    for (const QQmlError& error : component.errors()) {
        lines << error.toString();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

PanelContentHost::PanelContentHost(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
{
}

PanelContentHost::~PanelContentHost()
{
    clear();
}

void PanelContentHost::clear()
{
    delete m_item.data();
    m_item = nullptr;
}

std::optional<QString> PanelContentHost::load(QQmlEngine& engine, const PanelContent& content)
{
    QQmlComponent component(&engine);
    component.loadUrl(content.source, QQmlComponent::PreferSynchronous);
    return load(component, content.models);
}

std::optional<QString> PanelContentHost::load(QQmlComponent& component, const PanelModels& models)
{
    clear();
    m_error = missingPrerequisite(component, models);
    QObject* created = nullptr;
    if (m_error.isEmpty()) {
        QQmlEngine* engine = component.engine();
        created = component.beginCreate(engine != nullptr ? engine->rootContext() : nullptr);
        auto* item = qobject_cast<QQuickItem*>(created);
        if (created == nullptr) {
            m_error = errorsOf(component);
        } else if (item == nullptr) {
            m_error = QStringLiteral("the root of %1 is not an item").arg(component.url().toString());
        } else {
            QVariantMap initial;
            for (auto it = models.cbegin(); it != models.cend(); ++it) {
                initial.insert(it.key(), QVariant::fromValue(it.value()));
            }
            component.setInitialProperties(item, initial);
            item->setParentItem(m_window->contentItem());
            item->setSize(m_window->size());
        }
        if (created != nullptr) {
            component.completeCreate();
            if (m_error.isEmpty() && !component.errors().isEmpty()) {
                m_error = errorsOf(component);
            }
        }
    }
    if (!m_error.isEmpty()) {
        delete created;
        qCWarning(lcPanelContent).noquote() << "window content not made:" << m_error;
        return m_error;
    }
    m_item = qobject_cast<QQuickItem*>(created);
    auto fit = [this] {
        if (m_item && m_window) {
            m_item->setSize(m_window->size());
        }
    };
    connect(m_window, &QWindow::widthChanged, m_item, fit);
    connect(m_window, &QWindow::heightChanged, m_item, fit);
    return std::nullopt;
}

QString PanelContentHost::missingPrerequisite(const QQmlComponent& component, const PanelModels& models) const
{
    for (auto it = models.cbegin(); it != models.cend(); ++it) {
        if (it.value() == nullptr) {
            return QStringLiteral("no object given for the model \"%1\"").arg(it.key());
        }
    }
    if (!m_window) {
        return QStringLiteral("the window is gone");
    }
    if (!component.isReady()) {
        return component.isError() ? errorsOf(component) : QStringLiteral("%1 is not ready").arg(component.url().toString());
    }
    return {};
}

} // namespace brenlux

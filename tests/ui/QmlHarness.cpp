#include "QmlHarness.h"

#include "support/TestEnvironment.h"
#include "ui/UiModule.h"

#include <QQmlComponent>
#include <QTest>

namespace brenlux::test {

QmlHarness::QmlHarness()
    : m_engine(std::make_unique<QQmlEngine>())
{
    ui::prepareEngine(*m_engine);
}

QmlHarness::~QmlHarness()
{
    delete m_root;
    m_window.reset();
}

QQuickItem* QmlHarness::load(const QString& qml, QSize windowSize, const std::function<void(QQuickWindow&)>& prepareWindow)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("file:///harness/Test.qml")));
    QObject* made = component.create();
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        m_error = component.errorString();
        delete made;
        return nullptr;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(windowSize);
    if (prepareWindow) {
        prepareWindow(*m_window);
    }
    m_root = item;
    item->setParentItem(m_window->contentItem());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        m_error = QStringLiteral("the window was never exposed");
        return nullptr;
    }
    return item;
}

QQuickItem* QmlHarness::findIn(QQuickItem* root, const QString& objectName)
{
    if (!root) {
        return nullptr;
    }
    // Walks the visual tree: items made by a Repeater or a Loader are not always QObject
    // children of the item they sit in.
    QList<QQuickItem*> pending {root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == objectName) {
            return item;
        }
        pending.append(item->childItems());
    }
    return root->findChild<QQuickItem*>(objectName);
}

QPoint QmlHarness::centreOf(const QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QImage QmlHarness::grab() const
{
    return m_window ? m_window->grabWindow() : QImage();
}

} // namespace brenlux::test

#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <memory>

namespace brenlux::test {

// Loads a piece of QML that imports "Brenlux.Ui" into a shown offscreen window, for driving
// kit controls with QTest mouse and key events.
class QmlHarness {
public:
    QmlHarness();
    ~QmlHarness();

    // Builds `qml` (a whole document) as the window's only content; answers the root item or
    // null, with the errors in lastError(). `prepareWindow` sees the window before the content.
    QQuickItem* load(const QString& qml, QSize windowSize = QSize(600, 400),
                     const std::function<void(QQuickWindow&)>& prepareWindow = {});

    QQuickWindow* window() const { return m_window.get(); }
    QQuickItem* root() const { return m_root; }
    QQmlEngine& engine() { return *m_engine; }
    QString lastError() const { return m_error; }

    // The first item below the root with that objectName.
    QQuickItem* find(const QString& objectName) const { return findIn(m_root, objectName); }
    static QQuickItem* findIn(QQuickItem* root, const QString& objectName);
    // The centre of an item in window coordinates.
    static QPoint centreOf(const QQuickItem* item);
    // Renders the window.
    QImage grab() const;

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
    QString m_error;
};

} // namespace brenlux::test

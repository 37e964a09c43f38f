#pragma once

#include "tabs/AccessibleTree.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace brenlux::test {

// An accessibility tree built by the test. Elements are named by their path; the service is
// always "app". Safe to use from the reader's queue while the test looks at the counters.
class FakeAccessibleTree final : public AccessibleTree {
public:
    struct Node {
        AccessibleRole role = AccessibleRole::other;
        QString name;
        QString description;
        bool pressable = false;
        QStringList children;
    };

    // Adds an element under `parent` (none for an application root) and answers its path.
    QString add(const QString& parent, AccessibleRole role, const QString& name = {}, bool pressable = false,
                const QString& description = {})
    {
        QMutexLocker lock(&m_mutex);
        const QString path = QStringLiteral("/e%1").arg(++m_counter);
        m_nodes.insert(path, {role, name, description, pressable, {}});
        if (!parent.isEmpty()) {
            m_nodes[parent].children.append(path);
        }
        return path;
    }
    // A tab list child that is a titled, pressable tab.
    QString tab(const QString& list, const QString& title) { return add(list, AccessibleRole::other, title, true); }

    void setApplication(qint32 pid, const QString& root)
    {
        QMutexLocker lock(&m_mutex);
        m_apps.insert(pid, root);
    }
    // The application element is answered only from the n-th call on (its tree is being built).
    void answerFromCall(int call)
    {
        QMutexLocker lock(&m_mutex);
        m_readyFrom = call;
    }
    void refusePresses(bool refuse)
    {
        QMutexLocker lock(&m_mutex);
        m_refusePresses = refuse;
    }
    int applicationCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_applicationCalls;
    }
    QStringList pressed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_pressed;
    }
    static AccessibleElement element(const QString& path) { return {QStringLiteral("app"), path}; }

    std::optional<AccessibleElement> application(const ProcessIdentity& process) override
    {
        QMutexLocker lock(&m_mutex);
        ++m_applicationCalls;
        const auto found = m_apps.constFind(process.pid);
        if (found == m_apps.constEnd() || m_applicationCalls < m_readyFrom) {
            return std::nullopt;
        }
        return element(*found);
    }
    QList<AccessibleElement> children(const AccessibleElement& e) override
    {
        QList<AccessibleElement> list;
        for (const QString& path : node(e).children) {
            list.append(element(path));
        }
        return list;
    }
    AccessibleRole role(const AccessibleElement& e) override { return node(e).role; }
    QString name(const AccessibleElement& e) override { return node(e).name; }
    QString description(const AccessibleElement& e) override { return node(e).description; }
    bool canPress(const AccessibleElement& e) override { return node(e).pressable; }
    bool press(const AccessibleElement& e) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_refusePresses || !m_nodes.value(e.path).pressable) {
            return false;
        }
        m_pressed.append(e.path);
        return true;
    }

private:
    Node node(const AccessibleElement& e) const
    {
        QMutexLocker lock(&m_mutex);
        return m_nodes.value(e.path);
    }

    mutable QMutex m_mutex;
    QHash<QString, Node> m_nodes;
    QHash<qint32, QString> m_apps;
    int m_counter = 0;
    int m_readyFrom = 0;
    int m_applicationCalls = 0;
    bool m_refusePresses = false;
    QStringList m_pressed;
};

} // namespace brenlux::test

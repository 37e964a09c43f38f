#pragma once

#include "tabs/AccessibleTree.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace brenlux {

// Other apps' accessibility trees over AT-SPI: the accessibility bus whose address the session
// bus's org.a11y.Bus gives, its registry's applications, and their org.a11y.atspi.Accessible
// and Action objects. An app is the registry's application whose bus peer is the process (its
// pid and start time). Every call waits at most 0.5 s for the app. Used from one thread at a
// time (the connection to the accessibility bus is made on first use and made again when lost).
class AtSpiAccessibleTree final : public AccessibleTree {
public:
    // Over the session bus, taken on first use (on the thread that uses the tree).
    AtSpiAccessibleTree();
    explicit AtSpiAccessibleTree(QDBusConnection sessionBus);
    ~AtSpiAccessibleTree() override;
    AtSpiAccessibleTree(const AtSpiAccessibleTree&) = delete;
    AtSpiAccessibleTree& operator=(const AtSpiAccessibleTree&) = delete;

    std::optional<AccessibleElement> application(const ProcessIdentity& process) override;
    QList<AccessibleElement> children(const AccessibleElement& element) override;
    AccessibleRole role(const AccessibleElement& element) override;
    QString name(const AccessibleElement& element) override;
    QString description(const AccessibleElement& element) override;
    bool canPress(const AccessibleElement& element) override;
    bool press(const AccessibleElement& element) override;

    // The index of the first press-like action ("click", "press", "activate", any case) among
    // an element's action names; none without one.
    static std::optional<int> pressAction(const QStringList& actionNames);

private:
    bool connect();
    QString textProperty(const AccessibleElement& element, const QString& property);
    QStringList actionNames(const AccessibleElement& element);

    std::optional<QDBusConnection> m_sessionBus;
    QString m_connectionName;
    QDBusConnection m_bus;
};

} // namespace brenlux

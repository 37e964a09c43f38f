#include "platform/atspi/AtSpiAccessibleTree.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace brenlux {

namespace {

constexpr int kAppTimeoutMs = 500;     // a hung app costs at most this per call
constexpr int kAddressTimeoutMs = 1000;

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");
const QString kNullPath = QStringLiteral("/org/a11y/atspi/null");

// AT-SPI role numbers (AtspiRole).
constexpr uint kRolePageTabList = 38;
constexpr uint kRolePushButton = 43;

QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}, int timeoutMs = kAppTimeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, timeoutMs);
}

// The single argument of a reply; invalid when the call failed.
QVariant answer(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return {};
    }
    return reply.arguments().constFirst();
}

// An "a(so)" list of object references; a reference without a service is on `service`.
QList<AccessibleElement> references(const QVariant& value, const QString& service)
{
    QList<AccessibleElement> list;
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return list;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(so)")) {
        return list;
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> name >> path;
        argument.endStructure();
        if (path.path() != kNullPath && !path.path().isEmpty()) {
            list.append({name.isEmpty() ? service : name, path.path()});
        }
    }
    argument.endArray();
    return list;
}

} // namespace

AtSpiAccessibleTree::AtSpiAccessibleTree()
    : m_connectionName(QStringLiteral("brenlux-atspi-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
    , m_bus(m_connectionName)
{
}

AtSpiAccessibleTree::AtSpiAccessibleTree(QDBusConnection sessionBus)
    : AtSpiAccessibleTree()
{
    m_sessionBus = std::move(sessionBus);
}

AtSpiAccessibleTree::~AtSpiAccessibleTree()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtSpiAccessibleTree::connect()
{
    if (m_bus.isConnected()) {
        return true;
    }
    if (!m_sessionBus) {
        m_sessionBus = QDBusConnection::sessionBus();
    }
    if (!m_sessionBus->isConnected()) {
        return false;
    }
    const QVariant address = answer(call(*m_sessionBus, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                         QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"), {},
                                         kAddressTimeoutMs));
    if (address.typeId() != QMetaType::QString || address.toString().isEmpty()) {
        return false;
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_bus = QDBusConnection::connectToBus(address.toString(), m_connectionName);
    return m_bus.isConnected();
}

std::optional<AccessibleElement> AtSpiAccessibleTree::application(const ProcessIdentity& process)
{
    if (!connect()) {
        return std::nullopt;
    }
    const QList<AccessibleElement> apps =
        references(answer(call(m_bus, QStringLiteral("org.a11y.atspi.Registry"),
                               QStringLiteral("/org/a11y/atspi/accessible/root"), kAccessible,
                               QStringLiteral("GetChildren"))),
                   QString());
    for (const AccessibleElement& app : apps) {
        const QVariant pid = answer(call(m_bus, QStringLiteral("org.freedesktop.DBus"),
                                         QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                                         QStringLiteral("GetConnectionUnixProcessID"), {app.service}));
        if (pid.typeId() != QMetaType::UInt || static_cast<qint32>(pid.toUInt()) != process.pid) {
            continue;
        }
        // The same pid may since belong to another program.
        if (ProcessInfo::identity(process.pid) == process) {
            return app;
        }
    }
    return std::nullopt;
}

QList<AccessibleElement> AtSpiAccessibleTree::children(const AccessibleElement& element)
{
    if (!connect()) {
        return {};
    }
    return references(answer(call(m_bus, element.service, element.path, kAccessible, QStringLiteral("GetChildren"))),
                      element.service);
}

AccessibleRole AtSpiAccessibleTree::role(const AccessibleElement& element)
{
    if (!connect()) {
        return AccessibleRole::other;
    }
    const QVariant role = answer(call(m_bus, element.service, element.path, kAccessible, QStringLiteral("GetRole")));
    if (role.typeId() != QMetaType::UInt) {
        return AccessibleRole::other;
    }
    switch (role.toUInt()) {
    case kRolePageTabList:
        return AccessibleRole::tabList;
    case kRolePushButton:
        return AccessibleRole::button;
    default:
        return AccessibleRole::other;
    }
}

QString AtSpiAccessibleTree::textProperty(const AccessibleElement& element, const QString& property)
{
    if (!connect()) {
        return {};
    }
    const QVariant value = answer(call(m_bus, element.service, element.path,
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                       {kAccessible, property}));
    const QVariant text = value.value<QDBusVariant>().variant();
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

QString AtSpiAccessibleTree::name(const AccessibleElement& element)
{
    return textProperty(element, QStringLiteral("Name"));
}

QString AtSpiAccessibleTree::description(const AccessibleElement& element)
{
    return textProperty(element, QStringLiteral("Description"));
}

QStringList AtSpiAccessibleTree::actionNames(const AccessibleElement& element)
{
    QStringList names;
    if (!connect()) {
        return names;
    }
    const QVariant value = answer(call(m_bus, element.service, element.path, kAction, QStringLiteral("GetActions")));
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return names;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sss)")) {
        return names;
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QString description;
        QString keys;
        argument.beginStructure();
        argument >> name >> description >> keys;
        argument.endStructure();
        names.append(name);
    }
    argument.endArray();
    // Some bridges list their actions with empty names here and give the names one by one.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty()) {
            const QVariant name = answer(call(m_bus, element.service, element.path, kAction, QStringLiteral("GetName"),
                                              {static_cast<int>(i)}));
            names[i] = name.toString();
        }
    }
    return names;
}

std::optional<int> AtSpiAccessibleTree::pressAction(const QStringList& actionNames)
{
    for (qsizetype i = 0; i < actionNames.size(); ++i) {
        const QString name = actionNames.at(i).trimmed();
        for (const char* press : {"click", "press", "activate"}) {
            if (name.compare(QLatin1String(press), Qt::CaseInsensitive) == 0) {
                return static_cast<int>(i);
            }
        }
    }
    return std::nullopt;
}

bool AtSpiAccessibleTree::canPress(const AccessibleElement& element)
{
    return pressAction(actionNames(element)).has_value();
}

bool AtSpiAccessibleTree::press(const AccessibleElement& element)
{
    const std::optional<int> action = pressAction(actionNames(element));
    if (!action) {
        return false;
    }
    const QVariant done = answer(call(m_bus, element.service, element.path, kAction, QStringLiteral("DoAction"), {*action}));
    return done.typeId() == QMetaType::Bool && done.toBool();
}

} // namespace brenlux

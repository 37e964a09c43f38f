#include "panels/PanelErrors.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPainterPath>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

namespace brenlux {

QString settingsLabel(PanelErrorDestination destination)
{
    switch (destination) {
    case PanelErrorDestination::appsAndPermissions:
        return QCoreApplication::translate("PanelErrors", "Apps & Permissions settings");
    case PanelErrorDestination::calendar:
        return QCoreApplication::translate("PanelErrors", "Calendar settings");
    case PanelErrorDestination::aiUsage:
        return QCoreApplication::translate("PanelErrors", "AI Usage settings");
    case PanelErrorDestination::claudeCodeNotFound:
        return QCoreApplication::translate("PanelErrors", "Claude Code settings");
    }
    return {};
}

QString toText(PanelErrorDestination destination)
{
    switch (destination) {
    case PanelErrorDestination::appsAndPermissions:
        return QStringLiteral("appsAndPermissions");
    case PanelErrorDestination::calendar:
        return QStringLiteral("calendar");
    case PanelErrorDestination::aiUsage:
        return QStringLiteral("aiUsage");
    case PanelErrorDestination::claudeCodeNotFound:
        return QStringLiteral("claudeCodeNotFound");
    }
    return {};
}

std::optional<PanelErrorDestination> panelErrorDestinationFromText(const QString& text)
{
    for (auto destination : {PanelErrorDestination::appsAndPermissions, PanelErrorDestination::calendar,
                              PanelErrorDestination::aiUsage, PanelErrorDestination::claudeCodeNotFound}) {
        if (toText(destination) == text) {
            return destination;
        }
    }
    return std::nullopt;
}

QString cardAccessibilityLabel(const PanelErrorAlertContent& content)
{
    QString label = QCoreApplication::translate("PanelErrors", "Error: ") + content.message;
    if (content.destination) {
        label += QCoreApplication::translate("PanelErrors", ". Opens ") + settingsLabel(*content.destination);
    }
    return label;
}

PanelErrorPreviewModel::PanelErrorPreviewModel(QObject* parent)
    : QObject(parent)
{
}

const std::optional<PanelErrorAlertContent>& PanelErrorPreviewModel::content(PanelSide side) const
{
    return side == PanelSide::left ? m_left : m_right;
}

void PanelErrorPreviewModel::setLeftContent(std::optional<PanelErrorAlertContent> content)
{
    if (content != m_left) {
        m_left = std::move(content);
        emit leftContentChanged();
    }
}

void PanelErrorPreviewModel::setRightContent(std::optional<PanelErrorAlertContent> content)
{
    if (content != m_right) {
        m_right = std::move(content);
        emit rightContentChanged();
    }
}

void PanelErrorPreviewModel::setContent(PanelSide side, std::optional<PanelErrorAlertContent> content)
{
    if (side == PanelSide::left) {
        setLeftContent(std::move(content));
    } else {
        setRightContent(std::move(content));
    }
}

void PanelErrorPreviewModel::activate(PanelSide side) const
{
    const auto& shown = content(side);
    if (shown && shown->destination && open) {
        open(*shown->destination);
    }
}

namespace {

// Sets the accessible name that carries an announcement and tells the accessibility layer; the
// object named (none without a target or an application).
QObject* setSpokenName(QObject* target, const QString& text)
{
    if (!target) {
        target = QCoreApplication::instance();
    }
    if (!target) {
        return nullptr;
    }
    bool named = false;
    if (QQmlContext* context = qmlContext(target)) {
        QQmlProperty name(target, QStringLiteral("Accessible.name"), context);
        named = name.isValid() && name.write(text);
    }
    if (!named) {
        target->setObjectName(text);
    }
    QAccessibleEvent nameChanged(target, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    return target;
}

} // namespace

void postAccessibilityAnnouncement(QObject* target, const QString& text)
{
    if (QObject* named = setSpokenName(target, text)) {
        QAccessibleEvent alert(named, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void clearAccessibilityAnnouncement(QObject* target)
{
    setSpokenName(target, QString());
}

PanelErrorAnnouncer::PanelErrorAnnouncer(QObject* target)
    : post([this](const QString& text) { postAccessibilityAnnouncement(m_target, text); })
    , m_target(target)
{
}

void PanelErrorAnnouncer::announce(const std::optional<PanelErrorAlertContent>& content)
{
    if (content && content != m_lastShown && post) {
        post(QCoreApplication::translate("PanelErrors", "Error: ") + content->message);
    }
    m_lastShown = content;
}

double toastCardHeight(const PanelNotificationKind& kind)
{
    if (std::holds_alternative<PanelNotificationUndo>(kind)) {
        return 71;
    }
    return std::holds_alternative<PanelNotificationError>(kind) ? 100 : 84;
}

bool toastCardContains(const QRectF& windowFrame, const PanelNotificationKind& kind, const QPointF& point)
{
    constexpr double kRadius = 24;
    const double height = toastCardHeight(kind);
    // y-up: the window's top edge is its bottom() in Qt's terms.
    QPainterPath card;
    card.addRoundedRect(QRectF(windowFrame.left(), windowFrame.bottom() - height, windowFrame.width(), height), kRadius,
                        kRadius);
    return card.contains(point);
}

} // namespace brenlux

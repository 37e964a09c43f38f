// Customize mode, removing widgets with a 10-second undo, and the height customize mode asks for.

#include "right_panel/RightPanelModel.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

namespace {

bool isShown(const std::vector<SettingsWidget>& widgets, SettingsWidget widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

template <typename Widgets>
QStringList names(const Widgets& widgets)
{
    QStringList list;
    for (const SettingsWidget widget : widgets) {
        list << toText(widget);
    }
    return list;
}

} // namespace

void RightPanelModel::beginCustomizing()
{
    if (!addWidget || !removeWidget || m_isCustomizing) {
        return;
    }
    clearPress();
    if (m_selectedWidget) {
        m_selectedWidget.reset();
        publish(RightPanelAnimation::none());
        if (releaseKeyboardFocus) {
            releaseKeyboardFocus();
        }
    }
    dismissDetails();
    closeCalendarScreen();
    m_isCustomizing = true;
    publish(layoutAnimation());
    if (requestKeyboardInput) {
        requestKeyboardInput();
    }
}

void RightPanelModel::endCustomizing()
{
    if (!m_isCustomizing) {
        return;
    }
    m_isCustomizing = false;
    publish(layoutAnimation());
    if (releaseKeyboardFocus) {
        releaseKeyboardFocus();
    }
}

void RightPanelModel::removeWidgetWithUndo(SettingsWidget widget)
{
    if (!addWidget || !removeWidget || !isShown(m_widgets, widget)) {
        return;
    }
    const auto animation = layoutAnimation();
    // The settings answer at once through receiveWidgets, inside the layout animation.
    withAnimation(animation, [&] { removeWidget(widget); });
    const RightPanelPendingRemoval removal {QUuid::createUuid(), widget,
                                            m_clock.now().addSecs(kUndoWindow.count())};
    m_pendingRemovals.push_back(removal);
    publish(animation);
    QPointer<RightPanelModel> self(this);
    schedule(kUndoWindow, [self, id = removal.id] {
        if (self) {
            self->expireRemoval(id);
        }
    });
}

void RightPanelModel::expireRemoval(const QUuid& id)
{
    if (std::erase_if(m_pendingRemovals, [&id](const RightPanelPendingRemoval& r) { return r.id == id; }) > 0) {
        publish(RightPanelAnimation::none());
    }
}

void RightPanelModel::undoRemoval(const QUuid& id)
{
    const auto found = std::find_if(m_pendingRemovals.begin(), m_pendingRemovals.end(),
                                    [&id](const RightPanelPendingRemoval& r) { return r.id == id; });
    if (found == m_pendingRemovals.end()) {
        return;
    }
    const SettingsWidget widget = found->widget;
    expireRemoval(id);
    if (isShown(m_widgets, widget) || !addWidget) {
        return;
    }
    withAnimation(layoutAnimation(), [&] { addWidget(widget); });
}

void RightPanelModel::addInactiveWidget(SettingsWidget widget)
{
    if (!addWidget || !removeWidget || SettingsWidgets::isComingSoon(widget) || isShown(m_widgets, widget)) {
        return;
    }
    withAnimation(layoutAnimation(), [&] { addWidget(widget); });
}

std::optional<RightPanelPendingRemoval> RightPanelModel::latestPendingRemoval() const
{
    if (m_pendingRemovals.empty()) {
        return std::nullopt;
    }
    return m_pendingRemovals.back();
}

double RightPanelModel::preferredPanelHeight() const
{
    const double estimate = estimatedHeight();
    if (!m_isCustomizing) {
        return estimate;
    }
    const double customize = static_cast<double>(m_inactiveWidgets.size() + 3) * 24
        + static_cast<double>(m_widgets.size()) * 28 + 219;
    return std::max(estimate, customize);
}

void RightPanelModel::removeWidgetNamed(const QString& name)
{
    if (const auto widget = fromText<SettingsWidget>(name)) {
        removeWidgetWithUndo(*widget);
    }
}

void RightPanelModel::addWidgetNamed(const QString& name)
{
    if (const auto widget = fromText<SettingsWidget>(name)) {
        addInactiveWidget(*widget);
    }
}

QString RightPanelModel::widgetTitle(const QString& name) const
{
    const auto widget = fromText<SettingsWidget>(name);
    return widget ? title(*widget) : QString();
}

QStringList RightPanelModel::shownWidgetNames() const
{
    return names(m_widgets);
}

QStringList RightPanelModel::inactiveWidgetNames() const
{
    return names(m_inactiveWidgets);
}

QStringList RightPanelModel::comingSoonWidgetNames()
{
    return names(SettingsWidgets::comingSoon);
}

} // namespace brenlux

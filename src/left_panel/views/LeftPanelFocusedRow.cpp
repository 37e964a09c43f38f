#include "left_panel/views/LeftPanelFocusedRow.h"

#include "left_panel/views/LeftPanelViewData.h"

namespace brenlux {

namespace {

std::optional<LeftPanelKeyboardRow::Kind> rowKind(const QString& kind)
{
    if (kind == QLatin1String("app")) {
        return LeftPanelKeyboardRow::Kind::app;
    }
    if (kind == QLatin1String("child")) {
        return LeftPanelKeyboardRow::Kind::child;
    }
    if (kind == QLatin1String("result")) {
        return LeftPanelKeyboardRow::Kind::result;
    }
    return std::nullopt;
}

} // namespace

LeftPanelFocusedRow::LeftPanelFocusedRow(QObject* parent)
    : QObject(parent)
{
}

void LeftPanelFocusedRow::addProbe(const LeftPanelKeyboardRow& row, const LeftPanelKeyboardBinding& binding,
                                   IsFocused isFocused)
{
    m_probes.insert(row, Probe {binding, std::move(isFocused)});
}

void LeftPanelFocusedRow::removeProbe(const LeftPanelKeyboardRow& row, const LeftPanelKeyboardBinding& binding)
{
    const auto probe = m_probes.constFind(row);
    if (probe != m_probes.cend() && probe->binding == binding) {
        m_probes.erase(probe);
    }
}

std::optional<LeftPanelKeyboardTarget> LeftPanelFocusedRow::focusedTarget() const
{
    std::optional<LeftPanelKeyboardTarget> found;
    for (auto it = m_probes.cbegin(); it != m_probes.cend(); ++it) {
        if (!it->isFocused || !it->isFocused()) {
            continue;
        }
        if (found) {
            return std::nullopt;
        }
        found = LeftPanelKeyboardTarget {it.key(), it->binding};
    }
    return found;
}

void LeftPanelFocusedRow::addRow(QQuickItem* row, const QString& kind, const QString& id, LeftPanelViewData* viewData)
{
    const auto key = rowKind(kind);
    const auto binding = viewData != nullptr ? viewData->keyboardBinding() : std::nullopt;
    if (row == nullptr || !key || id.isEmpty() || !binding) {
        return;
    }
    m_rowBindings.insert(row, *binding);
    addProbe({*key, id}, *binding, [row = QPointer<QQuickItem>(row)] { return row && row->hasActiveFocus(); });
}

void LeftPanelFocusedRow::removeRow(QQuickItem* row, const QString& kind, const QString& id)
{
    const auto key = rowKind(kind);
    const auto binding = m_rowBindings.constFind(row);
    if (!key || binding == m_rowBindings.cend()) {
        return;
    }
    removeProbe({*key, id}, *binding);
    m_rowBindings.erase(binding);
}

bool LeftPanelFocusedRow::dispatchReturn(LeftPanelViewData* viewData) const
{
    return viewData != nullptr && viewData->returnOnTarget(focusedTarget());
}

} // namespace brenlux

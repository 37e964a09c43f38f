#include "ui/PanelSearchAnchor.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace brenlux {

namespace {

QList<QPointer<PanelSearchAnchor>>& anchors()
{
    static QList<QPointer<PanelSearchAnchor>> all;
    return all;
}

} // namespace

bool isSelectAllKeyEquivalent(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const Qt::KeyboardModifiers relevant = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (event.modifiers() & relevant) == Qt::ControlModifier && event.key() == Qt::Key_A;
}

PanelSearchAnchor::PanelSearchAnchor(QQuickItem* parent)
    : QQuickItem(parent)
    , m_scheduler(&QtScheduler::shared())
{
    setAcceptedMouseButtons(Qt::NoButton);
    anchors().append(this);
}

PanelSearchAnchor::~PanelSearchAnchor()
{
    anchors().removeAll(this);
}

void PanelSearchAnchor::setToken(const QString& token)
{
    if (token == m_token) {
        return;
    }
    m_token = token;
    dropClaim();
    ++m_generation;
    emit tokenChanged();
}

void PanelSearchAnchor::setField(QQuickItem* field)
{
    if (field != m_field) {
        m_field = field;
        emit fieldChanged();
    }
}

bool PanelSearchAnchor::fieldIsFocused() const
{
    return m_field && m_field->hasActiveFocus();
}

QQuickWindow* PanelSearchAnchor::searchWindow() const
{
    QQuickWindow* win = window();
    return win && win->property(kAcceptsSearchCommandsProperty).toBool() ? win : nullptr;
}

void PanelSearchAnchor::dropClaim()
{
    if (m_claimed) {
        m_claimed = nullptr;
        emit claimChanged();
    }
}

bool PanelSearchAnchor::claim(QQuickWindow* win)
{
    if (!win || window() != win || !isVisible()) {
        return false;
    }
    if (!fieldIsFocused()) {
        return false;
    }
    QQuickItem* editor = win->activeFocusItem();
    if (!editor || !editor->inherits("QQuickTextInput") || editor->window() != win) {
        return false;
    }
    const QVariant contentType = editor->property("contentType");
    if (m_token.isEmpty() || !contentType.isValid() || contentType.toString() != m_token) {
        return false;
    }
    if (m_claimed != editor) {
        m_claimed = editor;
        emit claimChanged();
    }
    return true;
}

void PanelSearchAnchor::tellFocus(bool focused)
{
    if (focused == m_lastFocused) {
        return;
    }
    m_lastFocused = focused;
    dropClaim();
    ++m_generation;
    emit focusedChanged();
    QQuickWindow* win = searchWindow();
    if (!focused || !win) {
        return;
    }
    if (claim(win)) {
        return;
    }
    const quint64 generation = m_generation;
    QPointer<PanelSearchAnchor> self(this);
    QPointer<QQuickWindow> weakWindow(win);
    m_retry = m_scheduler->schedule(std::chrono::milliseconds(0), [self, weakWindow, generation] {
        if (self && weakWindow && self->m_generation == generation && self->m_lastFocused && self->fieldIsFocused()) {
            self->claim(weakWindow);
        }
    });
}

void PanelSearchAnchor::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange && value.window != window()) {
        m_lastFocused = false;
        dropClaim();
        ++m_generation;
    }
    QQuickItem::itemChange(change, value);
}

bool PanelSearchAnchor::holdsSearchFocus(const QQuickWindow* win) const
{
    return m_claimed && win && window() == win && m_claimed->hasActiveFocus() && win->activeFocusItem() == m_claimed
        && m_claimed->property("contentType").toString() == m_token && m_lastFocused && fieldIsFocused();
}

QQuickItem* PanelSearchAnchor::claimedSearchField(const QQuickWindow* win)
{
    for (const auto& anchor : anchors()) {
        if (anchor && anchor->holdsSearchFocus(win)) {
            return anchor->claimedField();
        }
    }
    return nullptr;
}

bool PanelSearchAnchor::handleSelectAll(const QQuickWindow* win, const QKeyEvent& event)
{
    if (!isSelectAllKeyEquivalent(event)) {
        return false;
    }
    QQuickItem* field = claimedSearchField(win);
    if (!field) {
        return false;
    }
    return QMetaObject::invokeMethod(field, "selectAll");
}

} // namespace brenlux

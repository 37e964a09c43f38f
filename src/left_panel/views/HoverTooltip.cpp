#include "left_panel/views/HoverTooltip.h"

#include <QPointer>
#include <QTimer>

namespace brenlux {

HoverTooltip::HoverTooltip(QObject* parent)
    : QObject(parent)
    , m_schedule([](int delayMs, std::function<void()> work) { QTimer::singleShot(delayMs, std::move(work)); })
{
}

void HoverTooltip::setShown(bool shown)
{
    if (m_isShown != shown) {
        m_isShown = shown;
        emit isShownChanged();
    }
}

void HoverTooltip::setHovering(bool hovering)
{
    if (!hovering) {
        hide();
        return;
    }
    if (m_token != 0) {
        return;
    }
    const quint64 token = m_nextToken++;
    m_token = token;
    setShown(false);
    QPointer<HoverTooltip> self(this);
    m_schedule(kDelayMs, [self, token] {
        if (self && self->m_token == token) {
            self->setShown(true);
        }
    });
}

void HoverTooltip::hide()
{
    m_token = 0;
    setShown(false);
}

void StripTooltips::setShownAppID(const QString& id)
{
    if (m_shownAppID != id) {
        m_shownAppID = id;
        emit shownAppIDChanged();
    }
}

void StripTooltips::setShown(bool shown, const QString& appID)
{
    if (shown) {
        setShownAppID(appID);
    } else if (m_shownAppID == appID) {
        setShownAppID(QString());
    }
}

} // namespace brenlux

#include "persistence/BrowserFrontTabWatcher.h"

#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "system/AutomationConsent.h"

#include <QPointer>

namespace brenlux {

BrowserFrontTabWatcher::BrowserFrontTabWatcher(FrontTabReading& reader, const AutomationConsentChecking& consent,
                                               AccessAsking* asking, std::function<bool(const QString&)> wasAsked,
                                               std::function<void(const QString&)> markAsked, Scheduler& scheduler,
                                               SerialQueue& queue, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_reader(reader)
    , m_consent(consent)
    , m_asking(asking)
    , m_wasAsked(std::move(wasAsked))
    , m_markAsked(std::move(markAsked))
    , m_scheduler(scheduler)
    , m_queue(queue)
    , m_interval(interval)
{
}

void BrowserFrontTabWatcher::frontChanged(const std::optional<QString>& bundleIdentifier,
                                          const std::optional<QString>& name)
{
    ++m_generation;
    m_timer.reset();
    if (!bundleIdentifier || bundleIdentifier->isEmpty() || !m_reader.supports(*bundleIdentifier)) {
        m_front.reset();
        return;
    }
    m_front = Front {*bundleIdentifier, name.value_or(*bundleIdentifier)};
    readFrontTab();
    QPointer<BrowserFrontTabWatcher> self(this);
    m_timer = m_scheduler.scheduleRepeating(m_interval, [self] {
        if (self) {
            self->readFrontTab();
        }
    });
}

void BrowserFrontTabWatcher::readFrontTab()
{
    if (!m_front) {
        return;
    }
    const bool mayAsk = m_asking != nullptr && !(m_wasAsked && m_wasAsked(m_front->bundle));
    const auto run = [](QPointer<BrowserFrontTabWatcher> self, Front front, qint64 generation,
                        bool mayAsk) -> QCoro::Task<> {
        // The consent check and the question run off the main thread; the question may wait
        // for the user.
        const AutomationConsentChecking* consent = &self->m_consent;
        auto check = [consent, id = front.bundle] { return consent->consent(id); };
        auto checked = self->m_queue.run(std::move(check));
        const std::optional<AutomationConsent> answer = co_await std::move(checked);
        if (!self || generation != self->m_generation) {
            co_return;
        }
        if (answer != AutomationConsent::allowed) {
            if (answer != AutomationConsent::notAsked || !mayAsk) {
                co_return;
            }
            if (self->m_markAsked) {
                self->m_markAsked(front.bundle);
            }
            AccessAsking* asking = self->m_asking;
            auto ask = [asking, id = front.bundle] { return asking->ask(id); };
            auto asked = self->m_queue.run(std::move(ask));
            const AutomationConsent granted = co_await std::move(asked);
            if (!self || generation != self->m_generation || granted != AutomationConsent::allowed) {
                co_return;
            }
        }
        auto read = self->m_reader.frontTab(front.bundle);
        const std::optional<FrontTab> tab = co_await std::move(read);
        if (!self || !tab || generation != self->m_generation || !self->record) {
            co_return;
        }
        self->record(front.bundle, front.name, tab->title, tab->url);
    };
    run(this, *m_front, m_generation, mayAsk);
}

} // namespace brenlux

#include "core/SessionEndRelay.h"

#include "core/Scheduler.h"

namespace brenlux {

SessionEndRelay::SessionEndRelay(Scheduler& scheduler, QObject* parent)
    : SessionEndNotifying(parent)
    , m_scheduler(scheduler)
{
}

void SessionEndRelay::add(SessionEndNotifying& source)
{
    const QObject* key = &source;
    // Direct: receivers finish their work before the watcher lets the ending go on.
    m_sources << Subscription(connect(&source, &SessionEndNotifying::sessionEnding, this, [this, key] { report(key); },
                                      Qt::DirectConnection));
}

void SessionEndRelay::report(const QObject* source)
{
    if (!m_reported.isEmpty() && !m_reported.contains(source)) {
        m_reported.insert(source); // another watcher telling of the same ending
        return;
    }
    m_reported = {source};
    m_window = m_scheduler.schedule(kSameEnding, [this] { m_reported.clear(); });
    emit sessionEnding();
}

} // namespace brenlux

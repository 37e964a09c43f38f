#pragma once

#include "core/SessionEndNotifying.h"
#include "core/Subscription.h"

#include <QSet>

#include <chrono>

namespace brenlux {

class Scheduler;

// One report per ending of the session, from every watcher that may tell of it. A logout can
// reach the app on several ways at once (the X session manager's save-yourself, the D-Bus
// session manager's query, logind's power-off): the first report is the ending, and reports of
// other watchers that follow within kSameEnding belong to it. A watcher reports once per ending,
// so a second report of the same watcher means its ending was called off and a new one began.
class SessionEndRelay : public SessionEndNotifying {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSameEnding {120};

    explicit SessionEndRelay(Scheduler& scheduler, QObject* parent = nullptr);

    // Relays `source`'s reports while both live.
    void add(SessionEndNotifying& source);

private:
    void report(const QObject* source);

    Scheduler& m_scheduler;
    SubscriptionBag m_sources;
    // The watchers that told of the current ending; empty once it is over.
    QSet<const QObject*> m_reported;
    Subscription m_window;
};

} // namespace brenlux

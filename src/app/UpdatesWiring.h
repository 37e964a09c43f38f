#pragma once

#include "core/Subscription.h"

#include <memory>

namespace brenlux {

class StatusItemController;
class UpdateCenter;
struct StartedUpdater;

// The update centre and the updater started from it (none when it could not start).
class UpdatesWiring final {
public:
    UpdatesWiring();
    ~UpdatesWiring();

    UpdateCenter& center() const { return *m_center; }
    // Each change of the centre reaches the status item's update entry on the next turn of the
    // event loop.
    void followInStatusItem(StatusItemController& statusItem);

private:
    std::unique_ptr<UpdateCenter> m_center;
    std::unique_ptr<StartedUpdater> m_updater;
    Subscription m_statusItemSubscription;
};

} // namespace brenlux

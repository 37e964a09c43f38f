#include "app/UpdatesWiring.h"

#include "app/StatusItemController.h"
#include "core/Scheduler.h"
#include "services/updates/UpdateCenter.h"
#include "services/updates/Updater.h"

#include <QPointer>
#include <QTimer>

namespace brenlux {

UpdatesWiring::UpdatesWiring()
    : m_center(std::make_unique<UpdateCenter>())
{
    if (auto started = startUpdater(*m_center, std::make_unique<PackageManagerUpdater>(), QtScheduler::shared(), {})) {
        m_updater = std::make_unique<StartedUpdater>(std::move(*started));
    }
}

UpdatesWiring::~UpdatesWiring() = default;

void UpdatesWiring::followInStatusItem(StatusItemController& statusItem)
{
    QPointer<UpdateCenter> center(m_center.get());
    QPointer<StatusItemController> item(&statusItem);
    m_statusItemSubscription
        = Subscription(QObject::connect(m_center.get(), &UpdateCenter::changed, &statusItem, [center, item] {
              QTimer::singleShot(0, item.data(), [center, item] {
                  if (!center || !item) {
                      return;
                  }
                  item->setAvailableUpdate(center->availableVersion(), [center] {
                      if (center) {
                          center->install();
                      }
                  });
              });
          }));
}

} // namespace brenlux

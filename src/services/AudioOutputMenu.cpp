#include "services/AudioOutputMenu.h"

#include <QCursor>
#include <QMenu>

namespace brenlux {

AudioOutputMenu::AudioOutputMenu(std::shared_ptr<AudioOutputProviding> provider, QObject* parent)
    : QObject(parent)
    , m_provider(std::move(provider))
{
}

QMenu* AudioOutputMenu::makeMenu() const
{
    auto* menu = new QMenu(tr("Sound Output"));
    const std::optional<QString> current = m_provider->defaultOutputDevice();
    const std::vector<AudioOutputDevice> devices = m_provider->outputDevices();
    if (devices.empty()) {
        menu->addAction(tr("No sound outputs"))->setEnabled(false);
        return menu;
    }
    menu->addAction(tr("Sound Output"))->setEnabled(false);
    for (const AudioOutputDevice& device : devices) {
        QAction* item = menu->addAction(device.description);
        item->setCheckable(true);
        item->setChecked(current == device.name);
        item->setData(device.name);
        std::weak_ptr<AudioOutputProviding> provider = m_provider;
        const QString name = device.name;
        connect(item, &QAction::triggered, menu, [provider, name] {
            if (const auto held = provider.lock()) {
                held->setDefaultOutputDevice(name);
            }
        });
    }
    return menu;
}

void AudioOutputMenu::popUpAtPointer() const
{
    QMenu* menu = makeMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

} // namespace brenlux

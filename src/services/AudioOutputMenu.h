#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace brenlux {

// One sound output: the server's name for it (what the default is set by; indexes change when
// devices come and go) and the description people read.
struct AudioOutputDevice {
    QString name;
    QString description;
    bool operator==(const AudioOutputDevice&) const = default;
};

// The sound system's outputs. Every call answers promptly (a server that is gone answers with
// no outputs and no default).
class AudioOutputProviding {
public:
    virtual ~AudioOutputProviding() = default;
    // The outputs with a description, in the server's order.
    virtual std::vector<AudioOutputDevice> outputDevices() = 0;
    virtual std::optional<QString> defaultOutputDevice() = 0;
    virtual void setDefaultOutputDevice(const QString& name) = 0;
};

// The media card's sound-output menu: built anew on each press with the outputs and the default
// of that moment; choosing an output makes it the default.
class AudioOutputMenu final : public QObject {
    Q_OBJECT

public:
    explicit AudioOutputMenu(std::shared_ptr<AudioOutputProviding> provider, QObject* parent = nullptr);

    // A new menu: the disabled header and one checkable item per output (the default checked),
    // or the single disabled item "No sound outputs". The caller owns it.
    QMenu* makeMenu() const;
    // Pops a new menu up with its top-left corner at the pointer; it deletes itself when closed.
    void popUpAtPointer() const;

private:
    std::shared_ptr<AudioOutputProviding> m_provider;
};

} // namespace brenlux

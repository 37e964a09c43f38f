#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace brenlux {

// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a normal quit of the event
// loop, so that the application's quit sequence runs. The signal handler only writes the
// signal number to a socket pair; the reading end is watched on the main thread.
class UnixSignalQuitter final : public QObject {
    Q_OBJECT

public:
    explicit UnixSignalQuitter(QObject* parent = nullptr);
    ~UnixSignalQuitter() override;

    // Installs the handlers; answers false when the socket pair or a handler cannot be set up.
    bool install(std::initializer_list<int> signalNumbers);

Q_SIGNALS:
    // Emitted on the main thread for each signal received; quits the application unless
    // `quitsApplication` was turned off.
    void signalReceived(int signalNumber);

public:
    bool quitsApplication = true;

private:
    void readSignals();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace brenlux

#include "core/SerialQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>

#include <map>

namespace brenlux {

SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_thread(std::make_unique<QThread>())
    , m_worker(std::make_unique<QObject>())
{
    m_thread->setObjectName(m_label);
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
}

SerialQueue::~SerialQueue()
{
    // Everything queued before this point still runs; then the loop ends.
    QThread* thread = m_thread.get();
    if (QCoreApplication::instance() != nullptr) {
        QMetaObject::invokeMethod(m_worker.get(), [thread]() { thread->quit(); }, Qt::QueuedConnection);
    } else {
        // Without an application object no queued work is delivered any more.
        thread->quit();
    }
    m_thread->wait();
    m_worker.reset();
}

namespace {

QMutex registryMutex;
std::map<QString, std::unique_ptr<SerialQueue>>& registry()
{
    static std::map<QString, std::unique_ptr<SerialQueue>> queues;
    return queues;
}

// The app-wide queues end with the application object, while their threads can still be joined.
void endNamedQueues()
{
    std::map<QString, std::unique_ptr<SerialQueue>> ending;
    {
        QMutexLocker lock(&registryMutex);
        ending.swap(registry());
    }
}

} // namespace

SerialQueue& SerialQueue::named(const QString& label)
{
    QMutexLocker lock(&registryMutex);
    static bool cleanupInstalled = false;
    if (!cleanupInstalled && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine(endNamedQueues);
        cleanupInstalled = true;
    }
    auto& slot = registry()[label];
    if (!slot) {
        slot = std::make_unique<SerialQueue>(label);
    }
    return *slot;
}

QString SerialQueue::labelFor(const QString& suffix)
{
    return QStringLiteral("com.dorvalmenkite.brenlux.") + suffix;
}

void SerialQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_worker.get(), std::move(work), Qt::QueuedConnection);
}

} // namespace brenlux

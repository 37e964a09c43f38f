#pragma once

#include "core/Subscription.h"
#include "system/FrontTab.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace brenlux {

class AccessAsking;
class AutomationConsentChecking;
class Scheduler;
class SerialQueue;

// Reads the front tab of a browser, by the browser's desktop-file id.
class FrontTabReading {
public:
    virtual ~FrontTabReading() = default;
    // Whether the reader can read this browser's tabs at all.
    virtual bool supports(const QString& browser) const = 0;
    // None when there is no such tab or it cannot be read.
    virtual QCoro::Task<std::optional<FrontTab>> frontTab(QString browser) = 0;
};

// Turns the page in front of a supported browser into recent tab visits: reads it when the
// browser comes to the front and every `interval` while it stays there. Each front-app change
// starts a new generation; a read of an earlier one records nothing. The browser's consent is
// checked before each read and asked for at most once per browser, ever.
class BrowserFrontTabWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval {15000};

    BrowserFrontTabWatcher(FrontTabReading& reader, const AutomationConsentChecking& consent, AccessAsking* asking,
                           std::function<bool(const QString&)> wasAsked, std::function<void(const QString&)> markAsked,
                           Scheduler& scheduler, SerialQueue& queue, std::chrono::milliseconds interval = kInterval,
                           QObject* parent = nullptr);

    // Browser id, browser name, tab title, tab address.
    std::function<void(const QString&, const QString&, const QString&, const QString&)> record;

    // The front app changed; no id for this app and for apps that are not regular.
    void frontChanged(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& name);
    void readFrontTab();

    qint64 generation() const { return m_generation; }
    bool isWatching() const { return m_front.has_value(); }

private:
    struct Front {
        QString bundle;
        QString name;
    };
    FrontTabReading& m_reader;
    const AutomationConsentChecking& m_consent;
    AccessAsking* m_asking;
    std::function<bool(const QString&)> m_wasAsked;
    std::function<void(const QString&)> m_markAsked;
    Scheduler& m_scheduler;
    SerialQueue& m_queue;
    std::chrono::milliseconds m_interval;
    std::optional<Front> m_front;
    qint64 m_generation = 0;
    Subscription m_timer;
};

} // namespace brenlux

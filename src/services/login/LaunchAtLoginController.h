#pragma once

#include "core/Scheduler.h"
#include "services/login/LoginItemService.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace brenlux {

// The observable model of the app's login item: reads its status, runs one register or
// unregister command at a time, ends a command that gets no answer within the time-out, and
// keeps the last failure. Late answers are dropped by a generation counter.
class LaunchAtLoginController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool canToggle READ canToggle NOTIFY changed)
    Q_PROPERTY(bool isAwaitingApproval READ isAwaitingApproval NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString noticeMessage READ noticeMessage NOTIFY changed)
    Q_PROPERTY(bool showsSettingsButton READ showsSettingsButton NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kOperationTimeout {10'000};

    LaunchAtLoginController(std::shared_ptr<LoginItemService> service, std::chrono::milliseconds operationTimeout,
                            Scheduler& scheduler, QObject* parent = nullptr);

    const std::optional<LoginItemStatus>& status() const { return m_status; }
    const std::optional<LoginItemCommand>& busy() const { return m_busy; }
    const std::optional<LoginItemFailure>& failure() const { return m_failure; }
    std::uint64_t generation() const { return m_generation; }

    bool isOn() const { return m_status == LoginItemStatus::enabled; }
    bool isBusy() const { return m_busy.has_value(); }
    bool canToggle() const;
    bool isAwaitingApproval() const;

    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void cancelRequest();
    Q_INVOKABLE void refresh();
    void perform(LoginItemCommand command);

    // The row's texts.
    QString statusLabel() const;
    // Empty when there is nothing to say.
    QString noticeMessage() const;
    // Whether the row offers to open the desktop's autostart settings.
    bool showsSettingsButton() const;

Q_SIGNALS:
    void changed();

private:
    void finish(std::uint64_t generation, std::optional<LoginItemFailure> failure);
    void timeOut(std::uint64_t generation);
    void storeStatus(std::uint64_t generation, LoginItemStatus status);

    std::shared_ptr<LoginItemService> m_service;
    std::chrono::milliseconds m_operationTimeout;
    Scheduler& m_scheduler;
    Subscription m_timeout;
    std::optional<LoginItemStatus> m_status;
    std::optional<LoginItemCommand> m_busy;
    std::optional<LoginItemFailure> m_failure;
    std::uint64_t m_generation = 0;
};

} // namespace brenlux

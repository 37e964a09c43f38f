#include "services/login/LaunchAtLoginController.h"

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace brenlux {

namespace {


// The service is shared with the tasks, so a task outlives a controller that goes away.
QCoro::Task<> runCommand(QPointer<LaunchAtLoginController> controller, std::shared_ptr<LoginItemService> service,
                         LoginItemCommand command, std::function<void(std::optional<LoginItemFailure>)> done)
{
    const std::optional<int> error = co_await service->perform(command);
    if (!controller) {
        co_return;
    }
    if (error) {
        done(LoginItemFailure {LoginItemFailure::Kind::failed, *error});
    } else {
        done(std::nullopt);
    }
}

QCoro::Task<> readStatus(QPointer<LaunchAtLoginController> controller, std::shared_ptr<LoginItemService> service,
                         std::function<void(LoginItemStatus)> done)
{
    const LoginItemStatus status = co_await service->status();
    if (controller) {
        done(status);
    }
}

} // namespace

LaunchAtLoginController::LaunchAtLoginController(std::shared_ptr<LoginItemService> service,
                                                 std::chrono::milliseconds operationTimeout, Scheduler& scheduler,
                                                 QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_operationTimeout(operationTimeout)
    , m_scheduler(scheduler)
{
}

bool LaunchAtLoginController::canToggle() const
{
    return !m_busy && (m_status == LoginItemStatus::enabled || m_status == LoginItemStatus::notRegistered
                       || m_status == LoginItemStatus::notFound);
}

bool LaunchAtLoginController::isAwaitingApproval() const
{
    return !m_busy && m_status == LoginItemStatus::requiresApproval;
}

void LaunchAtLoginController::setEnabled(bool enabled)
{
    if (m_busy || !m_status || m_status == LoginItemStatus::unavailable
        || m_status == LoginItemStatus::requiresApproval) {
        return;
    }
    if (enabled == (m_status == LoginItemStatus::enabled)) {
        return;
    }
    perform(enabled ? LoginItemCommand::registerItem : LoginItemCommand::unregisterItem);
}

void LaunchAtLoginController::cancelRequest()
{
    if (!m_busy && m_status == LoginItemStatus::requiresApproval) {
        perform(LoginItemCommand::unregisterItem);
    }
}

void LaunchAtLoginController::perform(LoginItemCommand command)
{
    const std::uint64_t generation = ++m_generation;
    m_busy = command;
    m_failure.reset();
    emit changed();
    QPointer<LaunchAtLoginController> self(this);
    runCommand(self, m_service, command, [self, generation](std::optional<LoginItemFailure> failure) {
        if (self) {
            self->finish(generation, failure);
        }
    });
    m_timeout = m_scheduler.schedule(m_operationTimeout, [self, generation] {
        if (self) {
            self->timeOut(generation);
        }
    });
}

void LaunchAtLoginController::finish(std::uint64_t generation, std::optional<LoginItemFailure> failure)
{
    if (generation != m_generation || !m_busy) {
        return;
    }
    m_busy.reset();
    m_failure = failure;
    emit changed();
    refresh();
}

void LaunchAtLoginController::timeOut(std::uint64_t generation)
{
    if (generation != m_generation || !m_busy) {
        return;
    }
    ++m_generation;
    m_busy.reset();
    m_failure = LoginItemFailure {LoginItemFailure::Kind::timedOut, 0};
    emit changed();
    refresh();
}

void LaunchAtLoginController::refresh()
{
    if (m_busy) {
        return;
    }
    const std::uint64_t generation = ++m_generation;
    QPointer<LaunchAtLoginController> self(this);
    readStatus(self, m_service, [self, generation](LoginItemStatus status) {
        if (self) {
            self->storeStatus(generation, status);
        }
    });
}

void LaunchAtLoginController::storeStatus(std::uint64_t generation, LoginItemStatus status)
{
    if (generation != m_generation || m_busy) {
        return;
    }
    m_status = status;
    emit changed();
}

QString LaunchAtLoginController::statusLabel() const
{
    if (m_busy == LoginItemCommand::registerItem) {
        return tr("Turning on");
    }
    if (m_busy == LoginItemCommand::unregisterItem) {
        return tr("Turning off");
    }
    if (!m_status) {
        return tr("Checking");
    }
    switch (*m_status) {
    case LoginItemStatus::enabled:
        return tr("On");
    case LoginItemStatus::notRegistered:
        return tr("Off");
    case LoginItemStatus::requiresApproval:
        return tr("Off, waiting for approval in the desktop's startup settings");
    case LoginItemStatus::notFound:
        return tr("Off, not available for this copy of the app");
    case LoginItemStatus::unavailable:
        return tr("Status unavailable");
    }
    return {};
}

QString LaunchAtLoginController::noticeMessage() const
{
    if (m_busy) {
        return {};
    }
    if (m_failure) {
        if (m_failure->kind == LoginItemFailure::Kind::timedOut) {
            return tr("The system didn't respond. Try again, or check your startup applications.");
        }
        if (m_failure->code == ENOTDIR) {
            return tr("Couldn't change it: a file is in the place of the autostart folder (%1). "
                      "Move that file away, then try again.")
                .arg(QDir::toNativeSeparators(XdgAutostartLoginItemService::standardAutostartDir()));
        }
        return tr("Couldn't change it (%1, error %2). Try again, or check your startup applications.")
            .arg(qt_error_string(m_failure->code))
            .arg(m_failure->code);
    }
    if (!m_status) {
        return {};
    }
    switch (*m_status) {
    case LoginItemStatus::requiresApproval:
        return tr("Not active yet: allow Brenlux in your desktop's startup applications.");
    case LoginItemStatus::notFound:
        return tr("Not available for this copy of the app.");
    case LoginItemStatus::unavailable:
        return tr("The system didn't report the status. Check your startup applications.");
    default:
        return {};
    }
}

bool LaunchAtLoginController::showsSettingsButton() const
{
    // With a file where the autostart folder belongs there is no folder to open.
    if (m_failure && m_failure->code == ENOTDIR) {
        return false;
    }
    return !m_busy
        && (m_failure.has_value() || m_status == LoginItemStatus::requiresApproval
            || m_status == LoginItemStatus::unavailable);
}

} // namespace brenlux

#include "ai_usage/CLIUsageController.h"

#include "ai_usage/CLITool.h"
#include "ai_usage/KimiUsage.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "preferences/PreferenceStore.h"

#include <QCoreApplication>
#include <QPointer>

#include <QCoroTask>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CLIUsage", text);
}

// The description the ring and the status texts read. A service that is no command-line tool
// is never given one by the app; it is drawn as Kimi, as it always has been.
CLITool shownTool(AIService service)
{
    return cliTool(service).value_or(KimiUsageProvider::tool());
}

double ringFraction(double usedPercent)
{
    const double fraction = usedPercent / 100.0;
    if (std::isnan(fraction)) {
        return 0;
    }
    return std::clamp(fraction, 0.0, 1.0);
}

} // namespace

QString statusText(const CLIUsageReading& reading, AIService service)
{
    using Kind = CLIUsageReading::Kind;
    switch (reading.kind) {
    case Kind::notConnected:
        return tr("Not connected");
    case Kind::notSignedIn:
        return tr("Not signed in to %1: click Sign In").arg(shownTool(service).name);
    case Kind::signInExpired:
        return tr("%1 sign-in expired: click Sign In").arg(shownTool(service).name);
    case Kind::checking:
        return tr("Checking\u2026");
    case Kind::unavailable:
        return tr("Usage unavailable right now");
    case Kind::reported: {
        const auto& shown = reading.session ? reading.session : reading.weekly;
        if (!shown) {
            return tr("Connected");
        }
        return tr("%1: %2 used").arg(shown->title, usagePercentText(shown->usedPercent / 100.0));
    }
    }
    return {};
}

QString cliResetText(const std::optional<CLIUsageWindow>& window, const QDateTime& now, const UsageCalendar& calendar)
{
    if (!window || !window->resetsAt) {
        return {};
    }
    return resetsText(*window->resetsAt, now, calendar);
}

QString cliRingID(AIService service)
{
    return QStringLiteral("live.ring.") + toText(service);
}

std::optional<UsageRing> usageRing(const CLIUsageReading& reading, AIService service, const QDateTime& now,
                                   AIRingWindow window, const UsageCalendar& calendar)
{
    using Kind = CLIUsageReading::Kind;
    if (reading.kind == Kind::notConnected || reading.kind == Kind::notSignedIn) {
        return std::nullopt;
    }
    const CLITool tool = shownTool(service);
    UsageRing ring;
    ring.id = cliRingID(service);
    ring.logo = tool.logo;
    ring.accent = tool.accent;
    AIUsageDetails details;
    details.serviceName = tool.name;
    if (reading.kind != Kind::reported) {
        ring.fraction = 0;
        ring.isUnknown = true;
        details.lastUsed = statusText(reading, service);
        details.sessionTitle = tr("Session");
        details.weeklyTitle = tr("Weekly");
        details.statusOnly = true;
        ring.details = details;
        return ring;
    }
    const auto& session = reading.session;
    const auto& weekly = reading.weekly;
    details.sessionResets = cliResetText(session, now, calendar);
    details.weeklyUsed = weekly ? std::optional(weekly->usedPercent / 100.0) : std::nullopt;
    details.weeklyResets = cliResetText(weekly, now, calendar);
    details.lastUsed = checkedAtText(reading.checkedAt, now, calendar);
    details.sessionTitle = session ? session->title : QString();
    details.weeklyTitle = weekly ? weekly->title : QString();
    if (!session) {
        details.sessionNote = tr("Not reported");
    }
    if (!weekly) {
        details.weeklyNote = tr("Not reported");
    }
    details.statusOnly = false;
    details.sessionUsed.emplace(session ? std::optional(session->usedPercent / 100.0) : std::nullopt);

    const auto& preferred = window == AIRingWindow::weekly ? weekly : session;
    const auto& other = window == AIRingWindow::weekly ? session : weekly;
    const auto& shown = preferred ? preferred : other;
    ring.fraction = shown ? ringFraction(shown->usedPercent) : 0;
    ring.isUnknown = !shown.has_value();
    ring.details = details;
    return ring;
}

CLIConnectedFlag::CLIConnectedFlag(PreferenceStore& store, AIService service)
    : m_store(&store)
    , m_key(key(service))
{
}

QString CLIConnectedFlag::key(AIService service)
{
    return toText(service) + QStringLiteral("UsageConnected");
}

bool CLIConnectedFlag::isEnabled() const
{
    const QVariant value = m_store->object(m_key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void CLIConnectedFlag::setEnabled(bool enabled)
{
    m_store->setObject(m_key, enabled);
}

CLIUsageController::CLIUsageController(AIService service, Services services, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_services(std::move(services))
    , m_clock(&clock)
{
}

CLIUsageController::~CLIUsageController()
{
    // A login command still running is asked to end with the controller.
    if (auto stop = std::exchange(m_stopSignIn, nullptr)) {
        stop();
    }
}

bool CLIUsageController::isConnected() const
{
    using Kind = CLIUsageReading::Kind;
    return m_services.isEnabled && m_services.isEnabled() && m_reading.kind != Kind::notConnected
        && m_reading.kind != Kind::notSignedIn;
}

Subscription CLIUsageController::startRefreshing(Scheduler& scheduler, std::chrono::milliseconds interval)
{
    refresh();
    QPointer<CLIUsageController> self(this);
    return scheduler.scheduleRepeating(interval, [self] {
        if (self) {
            self->refresh();
        }
    });
}

void CLIUsageController::refresh()
{
    using Kind = CLIUsageReading::Kind;
    if (!m_services.isEnabled()) {
        setReading(CLIUsageReading::of(Kind::notConnected));
        return;
    }
    if (m_fetching) {
        return;
    }
    m_fetching = true;
    if (m_reading.kind != Kind::reported) {
        setReading(CLIUsageReading::of(Kind::checking));
    }
    const auto run = [](QPointer<CLIUsageController> self, std::shared_ptr<CLIUsageProvider> provider,
                        QDateTime now, qint64 generation) -> QCoro::Task<> {
        const CLIUsageReading result = co_await provider->usage(now);
        if (self) {
            self->apply(result, generation);
        }
    };
    run(this, m_services.provider, m_clock->now(), m_generation);
}

void CLIUsageController::apply(const CLIUsageReading& result, qint64 generation)
{
    if (generation != m_generation) {
        return;
    }
    m_fetching = false;
    if (result.kind == CLIUsageReading::Kind::unavailable && m_reading.kind == CLIUsageReading::Kind::reported) {
        return;
    }
    setReading(result);
}

void CLIUsageController::startSignIn(bool immediately)
{
    const auto signIn = CLISignIn::forService(m_service);
    if (!signIn) {
        return;
    }
    const qint64 attempt = ++m_signInGeneration;
    if (auto stop = std::exchange(m_stopSignIn, nullptr)) {
        stop();
    }
    setSignInState(CLISignInState::waiting);
    if (immediately) {
        beginSignIn(*signIn, attempt);
        return;
    }
    // "Sign In": a tool that is already signed in on this computer is connected without a login.
    const auto check = [](QPointer<CLIUsageController> self, std::shared_ptr<CLIUsageProvider> provider,
                          QDateTime now, CLISignIn signIn, qint64 attempt) -> QCoro::Task<> {
        const CLIUsageReading result = co_await provider->usage(now);
        if (!self || self->m_signInGeneration != attempt) {
            co_return;
        }
        if (result.kind == CLIUsageReading::Kind::reported) {
            self->m_services.setEnabled(true);
            ++self->m_generation;
            self->m_fetching = false;
            self->setReading(result);
            self->setSignInState(CLISignInState::idle);
            co_return;
        }
        self->beginSignIn(signIn, attempt);
    };
    check(this, m_services.provider, m_clock->now(), *signIn, attempt);
}

void CLIUsageController::beginSignIn(const CLISignIn& signIn, qint64 attempt)
{
    QPointer<CLIUsageController> self(this);
    if (signIn.method.kind == CLISignIn::Method::Kind::tool) {
        auto opener = std::make_shared<PrintedLinkOpener>(signIn.method.opensPrintedLink, m_services.openURL);
        m_stopSignIn = m_services.runner->run(
            signIn.method.program, signIn.method.arguments,
            [opener](const QString& line) { opener->lineArrived(line); },
            [self, attempt, signIn](int status) {
                if (self) {
                    self->signInToolExited(status, attempt, signIn);
                }
            });
        return;
    }
    const std::shared_ptr<BrowserSignIn>& google = m_services.google;
    if (google && google->start([self, attempt, signIn](std::optional<CLISignInState> state) {
            if (self) {
                self->googleSignInFinished(state, attempt, signIn);
            }
        })) {
        // The attempt may already have ended inside start() (no listener could be made).
        if (m_signInGeneration == attempt && m_signInState == CLISignInState::waiting) {
            std::weak_ptr<BrowserSignIn> weak = google;
            m_stopSignIn = [weak] {
                if (auto strong = weak.lock()) {
                    strong->cancel();
                }
            };
        }
        return;
    }
    m_stopSignIn = nullptr;
    if (m_services.openURL) {
        m_services.openURL(signIn.installPage);
    }
    setSignInState(CLISignInState::notInstalled);
    refreshOrDisconnect();
}

void CLIUsageController::signInToolExited(int status, qint64 attempt, const CLISignIn& signIn)
{
    if (m_signInGeneration != attempt) {
        return;
    }
    m_stopSignIn = nullptr;
    if (status == 0) {
        setSignInState(CLISignInState::waiting);
        verifySignIn();
    } else if (status == 127) {
        setSignInState(CLISignInState::notInstalled);
        if (m_services.openURL) {
            m_services.openURL(signIn.installPage);
        }
        refreshOrDisconnect();
    } else {
        setSignInState(CLISignInState::failed);
        refreshOrDisconnect();
    }
}

void CLIUsageController::googleSignInFinished(std::optional<CLISignInState> state, qint64 attempt, const CLISignIn&)
{
    if (m_signInGeneration != attempt) {
        return;
    }
    m_stopSignIn = nullptr;
    if (!state) {
        setSignInState(CLISignInState::waiting);
        verifySignIn();
        return;
    }
    setSignInState(*state);
    refreshOrDisconnect();
}

void CLIUsageController::verifySignIn()
{
    const qint64 generation = ++m_generation;
    const qint64 attempt = m_signInGeneration;
    m_fetching = true;
    if (!m_services.isEnabled()) {
        setSignInState(CLISignInState::waiting);
    }
    const auto verify = [](QPointer<CLIUsageController> self, std::shared_ptr<CLIUsageProvider> provider,
                           QDateTime now, qint64 generation, qint64 attempt) -> QCoro::Task<> {
        const CLIUsageReading result = co_await provider->usage(now);
        if (!self || self->m_generation != generation) {
            co_return;
        }
        self->m_fetching = false;
        if (self->m_signInGeneration != attempt) {
            co_return;
        }
        if (result.kind == CLIUsageReading::Kind::reported) {
            self->m_services.setEnabled(true);
            self->setReading(result);
            self->setSignInState(CLISignInState::idle);
            co_return;
        }
        self->setSignInState(CLISignInState::failed);
        self->refreshOrDisconnect();
    };
    verify(this, m_services.provider, m_clock->now(), generation, attempt);
}

void CLIUsageController::refreshOrDisconnect()
{
    if (m_services.isEnabled()) {
        refresh();
        return;
    }
    ++m_generation;
    m_fetching = false;
    m_services.setEnabled(false);
    setReading(CLIUsageReading::of(CLIUsageReading::Kind::notConnected));
}

void CLIUsageController::disconnect()
{
    ++m_generation;
    m_services.setEnabled(false);
    m_fetching = false;
    ++m_signInGeneration;
    if (auto stop = std::exchange(m_stopSignIn, nullptr)) {
        stop();
    }
    setSignInState(CLISignInState::idle);
    setReading(CLIUsageReading::of(CLIUsageReading::Kind::notConnected));
}

void CLIUsageController::setReading(CLIUsageReading reading)
{
    if (reading == m_reading) {
        return;
    }
    m_reading = std::move(reading);
    emit readingChanged();
}

void CLIUsageController::setSignInState(CLISignInState state)
{
    if (state == m_signInState) {
        return;
    }
    m_signInState = state;
    emit signInStateChanged();
}

} // namespace brenlux

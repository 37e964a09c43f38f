#include "services/updates/UpdateCenter.h"

#include <QCoreApplication>

namespace brenlux {

namespace {
} // namespace

UpdateCenter::UpdateCenter(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void UpdateCenter::setPhase(Phase phase)
{
    if (phase == m_phase) {
        return;
    }
    m_phase = std::move(phase);
    emit changed();
}

void UpdateCenter::setOfferShown(bool shown)
{
    if (shown == m_isOfferShown) {
        return;
    }
    m_isOfferShown = shown;
    emit changed();
}

void UpdateCenter::setAvailableVersion(std::optional<QString> version)
{
    if (version == m_availableVersion) {
        return;
    }
    m_availableVersion = std::move(version);
    emit changed();
}

UpdateCenter::Answer UpdateCenter::takeChoice()
{
    Answer taken = std::move(m_choice);
    m_choice = nullptr;
    return taken;
}

std::optional<QString> UpdateCenter::statusText() const
{
    switch (m_phase.kind) {
    case Phase::Kind::idle:
        return std::nullopt;
    case Phase::Kind::checking:
        return tr("Checking for updates…");
    case Phase::Kind::upToDate:
        return tr("Brenlux is up to date.");
    case Phase::Kind::available:
        return tr("Brenlux %1 is available.").arg(m_phase.text);
    case Phase::Kind::downloading:
        return tr("Downloading the update…");
    case Phase::Kind::installing:
        return tr("Installing the update…");
    case Phase::Kind::failed:
        return m_phase.text;
    }
    return std::nullopt;
}

std::optional<UpdateCardState> UpdateCenter::cardState() const
{
    if (!m_isOfferShown) {
        return std::nullopt;
    }
    switch (m_phase.kind) {
    case Phase::Kind::available:
        return UpdateCardState {UpdateCardState::Kind::available, m_phase.text, {}};
    case Phase::Kind::downloading:
        return UpdateCardState {UpdateCardState::Kind::downloading, {}, m_phase.fraction};
    case Phase::Kind::installing:
        return UpdateCardState {UpdateCardState::Kind::installing, {}, {}};
    default:
        return std::nullopt;
    }
}

bool UpdateCenter::canCheck() const
{
    return static_cast<bool>(checkNow) && m_phase.kind != Phase::Kind::checking
        && m_phase.kind != Phase::Kind::downloading && m_phase.kind != Phase::Kind::installing;
}

void UpdateCenter::checkForUpdates()
{
    if (canCheck()) {
        checkNow();
    }
}

void UpdateCenter::install()
{
    if (m_choice) {
        setOfferShown(true);
        installOffered();
    } else if (canCheck()) {
        m_installWhenFound = true;
        checkNow();
    }
}

void UpdateCenter::installOffered()
{
    if (m_phase.kind != Phase::Kind::available || !m_choice) {
        return;
    }
    Answer answer = takeChoice();
    setPhase(Phase::downloading());
    answer(true);
}

void UpdateCenter::notNow()
{
    if (m_phase.kind == Phase::Kind::available) {
        m_snoozed = std::make_pair(m_phase.text, m_clock.now().addSecs(86'400));
    }
    setOfferShown(false);
    if (m_choice) {
        takeChoice()(false);
    }
}

void UpdateCenter::updateFound(const QString& version, bool userInitiated, Answer answer)
{
    if (m_installWhenFound) {
        m_installWhenFound = false;
        setAvailableVersion(version);
        m_choice = std::move(answer);
        setPhase(Phase::available(version));
        setOfferShown(true);
        installOffered();
        return;
    }
    setAvailableVersion(version);
    if (!userInitiated && m_snoozed && m_snoozed->first == version && m_clock.now() < m_snoozed->second) {
        setPhase(Phase::available(version));
        setOfferShown(false);
        m_choice = nullptr;
        if (answer) {
            answer(false);
        }
        return;
    }
    m_choice = std::move(answer);
    setPhase(Phase::available(version));
    setOfferShown(true);
}

void UpdateCenter::updateNotFound()
{
    m_installWhenFound = false;
    setAvailableVersion(std::nullopt);
    setPhase(Phase::upToDate());
    setOfferShown(false);
}

void UpdateCenter::fail(const QString& message)
{
    m_installWhenFound = false;
    m_choice = nullptr;
    setPhase(Phase::failed(message));
    setOfferShown(false);
}

void UpdateCenter::dismissInstallation()
{
    m_choice = nullptr;
    setOfferShown(false);
    switch (m_phase.kind) {
    case Phase::Kind::available:
    case Phase::Kind::downloading:
    case Phase::Kind::checking:
    case Phase::Kind::installing:
        setPhase(Phase::idle());
        break;
    default:
        break;
    }
}

} // namespace brenlux

#include "persistence/LastSession.h"

#include "core/Clock.h"
#include "core/Json.h"
#include "core/RelativeTime.h"
#include "core/SessionEndNotifying.h"
#include "library/LibraryTypes.h"
#include "io/xdg/DesktopEntry.h"
#include "preferences/PreferenceStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace brenlux {

namespace {

// The session's times count from 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceMSecs = 978'307'200'000;
// Beyond this a saved time is nonsense (about 30,000 years either way).
constexpr double kMaxSeconds = 1e12;

const QString kAppPrefix = QStringLiteral("app:");

QString hostOrAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url.host() : address;
}

std::optional<QList<LastSession::Tab>> decodeTabs(const QJsonValue& value)
{
    const auto array = json::array(value);
    if (!array) {
        return std::nullopt;
    }
    QList<LastSession::Tab> tabs;
    for (const QJsonValue& element : *array) {
        const auto object = json::object(element);
        if (!object) {
            return std::nullopt;
        }
        const auto title = json::string(object->value(QLatin1String("title")));
        const auto url = json::string(object->value(QLatin1String("url")));
        if (!title || !url) {
            return std::nullopt;
        }
        tabs.append({*title, *url});
    }
    return tabs;
}

} // namespace

QByteArray LastSession::encode() const
{
    QJsonArray appArray;
    for (const App& app : apps) {
        QJsonArray tabArray;
        for (const Tab& tab : app.tabs) {
            tabArray.append(QJsonObject{{QStringLiteral("title"), tab.title}, {QStringLiteral("url"), tab.url}});
        }
        appArray.append(QJsonObject{{QStringLiteral("bundleIdentifier"), app.bundleIdentifier},
                                    {QStringLiteral("name"), app.name},
                                    {QStringLiteral("tabs"), tabArray}});
    }
    const double seconds = double(savedAt.toMSecsSinceEpoch() - kReferenceMSecs) / 1000.0;
    return json::compact(QJsonObject{{QStringLiteral("savedAt"), seconds}, {QStringLiteral("apps"), appArray}});
}

std::optional<LastSession> LastSession::decode(const QByteArray& bytes)
{
    const auto parsed = json::parseObject(bytes);
    const QJsonObject* root = std::get_if<QJsonObject>(&parsed);
    if (!root) {
        return std::nullopt;
    }
    const auto seconds = json::number(root->value(QLatin1String("savedAt")));
    const auto apps = json::array(root->value(QLatin1String("apps")));
    if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) > kMaxSeconds || !apps) {
        return std::nullopt;
    }
    LastSession session;
    session.savedAt = QDateTime::fromMSecsSinceEpoch(kReferenceMSecs + qint64(std::llround(*seconds * 1000.0)), Qt::UTC);
    for (const QJsonValue& element : *apps) {
        const auto object = json::object(element);
        if (!object) {
            return std::nullopt;
        }
        const auto bundleIdentifier = json::string(object->value(QLatin1String("bundleIdentifier")));
        const auto name = json::string(object->value(QLatin1String("name")));
        const auto tabs = decodeTabs(object->value(QLatin1String("tabs")));
        if (!bundleIdentifier || !name || !tabs) {
            return std::nullopt;
        }
        session.apps.append({*bundleIdentifier, *name, *tabs});
    }
    return session;
}

int LastSession::tabCount() const
{
    int count = 0;
    for (const App& app : apps) {
        count += int(app.tabs.size());
    }
    return count;
}

std::optional<QUrl> sessionTabUrl(const QString& address)
{
    if (address.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

LastSessionWorkspace lastSessionWorkspace(const LastSession& session, const QDateTime& now,
                                          const std::function<std::optional<QString>(const QString&)>& bundlePath)
{
    LastSessionWorkspace workspace;
    workspace.id = QString::fromLatin1(kLastSessionWorkspaceID);
    workspace.name = QCoreApplication::translate("LastSession", "Last session");
    workspace.lastOpened = QCoreApplication::translate("LastSession", "Saved %1").arg(relativeDateTimeText(session.savedAt, now));
    for (const LastSession::App& app : session.apps) {
        // Stored ids reach the desktop-entry lookup only when they keep to the id grammar.
        std::optional<QString> path;
        if (bundlePath && isValidDesktopFileId(app.bundleIdentifier)) {
            path = bundlePath(app.bundleIdentifier);
        }
        workspace.items.append({kAppPrefix + app.bundleIdentifier, app.name, path});
    }
    for (qsizetype i = 0; i < session.apps.size(); ++i) {
        const LastSession::App& app = session.apps.at(i);
        const QString appID = kAppPrefix + app.bundleIdentifier;
        const bool listed = std::any_of(workspace.items.cbegin(), workspace.items.cend(),
                                        [&](const LastSessionWorkspace::App& item) { return item.id == appID; });
        if (!listed) {
            continue;
        }
        for (qsizetype j = 0; j < app.tabs.size(); ++j) {
            const LastSession::Tab& tab = app.tabs.at(j);
            const QString host = hostOrAddress(tab.url);
            workspace.tabs.append({QStringLiteral("session.tab.%1.%2").arg(i).arg(j), tab.title.isEmpty() ? host : tab.title,
                                   app.name + QStringLiteral(" - ") + host, appID});
        }
    }
    return workspace;
}

LibraryWorkspace libraryWorkspace(const LastSessionWorkspace& workspace)
{
    LibraryWorkspace row;
    row.id = workspace.id;
    row.name = workspace.name;
    row.lastOpened = workspace.lastOpened;
    LibraryWorkspaceDetails details;
    for (const LastSessionWorkspace::App& app : workspace.items) {
        row.items.append({app.id, app.name, AppListIcon {QString(), 1.0, app.bundlePath, std::nullopt}});
    }
    details.apps = row.items;
    for (const LastSessionWorkspace::Tab& tab : workspace.tabs) {
        const auto app = std::find_if(row.items.cbegin(), row.items.cend(),
                                      [&](const LibraryApp& item) { return item.id == tab.appID; });
        if (app != row.items.cend()) {
            details.tabs.append({tab.id, tab.title, tab.subtitle, *app, tab.appID});
        }
    }
    row.details = details;
    return row;
}

namespace {

QList<QUrl> sessionTabUrls(const LastSession::App& app)
{
    QList<QUrl> urls;
    for (const LastSession::Tab& tab : app.tabs) {
        if (const auto url = sessionTabUrl(tab.url)) {
            urls.append(*url);
        }
    }
    return urls;
}

// The apps that opening the session's tabs starts (the ones openSessionTabs opens tabs in).
QSet<QString> appsWithTabs(const LastSession& session)
{
    QSet<QString> apps;
    for (const LastSession::App& app : session.apps) {
        if (isValidDesktopFileId(app.bundleIdentifier) && !sessionTabUrls(app).isEmpty()) {
            apps.insert(app.bundleIdentifier);
        }
    }
    return apps;
}

} // namespace

void openSessionTabs(const LastSession& session, SessionTabOpening& opener)
{
    for (const LastSession::App& app : session.apps) {
        if (app.tabs.isEmpty() || !isValidDesktopFileId(app.bundleIdentifier)) {
            continue;
        }
        if (const QList<QUrl> urls = sessionTabUrls(app); !urls.isEmpty()) {
            opener.open(urls, app.bundleIdentifier);
        }
    }
}

LastSessionController::LastSessionController(PreferenceStore& store, SessionTabOpening& tabOpener, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_tabOpener(tabOpener)
    , m_clock(clock)
{
}

void LastSessionController::loadStoredSession()
{
    const QVariant stored = m_store.object(QString::fromLatin1(kLastSessionKey));
    m_session = stored.typeId() == QMetaType::QByteArray ? LastSession::decode(stored.toByteArray()) : std::nullopt;
}

void LastSessionController::start(SessionEndNotifying& source)
{
    disconnect(m_observer);
    m_observer = connect(&source, &SessionEndNotifying::sessionEnding, this, &LastSessionController::capture);
}

void LastSessionController::capture()
{
    LastSession session;
    QSet<QString> seen;
    for (const RunningApp& running : runningApps ? runningApps() : QList<RunningApp>{}) {
        if (seen.contains(running.bundleIdentifier) || !isValidDesktopFileId(running.bundleIdentifier)) {
            continue;
        }
        seen.insert(running.bundleIdentifier);
        LastSession::App app{running.bundleIdentifier, running.name, {}};
        const auto tabs = browserTabs ? browserTabs(running.bundleIdentifier) : std::nullopt;
        for (const BrowserTab& tab : tabs.value_or(QList<BrowserTab>{})) {
            if (sessionTabUrl(tab.url)) {
                app.tabs.append({tab.title, tab.url});
            }
        }
        session.apps.append(std::move(app));
    }
    if (session.apps.isEmpty()) {
        return; // the previous session stays offered
    }
    session.savedAt = m_clock.now();
    const QByteArray encoded = session.encode();
    if (encoded.isEmpty()) {
        return;
    }
    m_store.setObject(QString::fromLatin1(kLastSessionKey), encoded);
    m_store.setBool(QString::fromLatin1(kLastSessionOfferPendingKey), true);
    m_session = std::move(session);
    showOffer();
}

bool LastSessionController::hasPendingOffer() const
{
    const QVariant flag = m_store.object(QString::fromLatin1(kLastSessionOfferPendingKey));
    return m_session && flag.typeId() == QMetaType::Bool && flag.toBool();
}

std::optional<LastSessionOffer> LastSessionController::pendingOffer() const
{
    if (!hasPendingOffer()) {
        return std::nullopt;
    }
    return LastSessionOffer{int(m_session->apps.size()), m_session->tabCount()};
}

void LastSessionController::showOffer()
{
    if (!m_session || !setLastSessionWorkspace) {
        return;
    }
    setLastSessionWorkspace(lastSessionWorkspace(*m_session, m_clock.now(), bundlePath));
}

bool LastSessionController::reopen()
{
    dismissOffer();
    if (!m_session) {
        return false;
    }
    QStringList identifiers;
    for (const LastSession::App& app : m_session->apps) {
        if (isValidDesktopFileId(app.bundleIdentifier)) {
            identifiers << app.bundleIdentifier;
        }
    }
    // An app with tabs is started once, by opening its tabs.
    const bool launched = !identifiers.isEmpty() && launchApps && launchApps(identifiers, appsWithTabs(*m_session));
    openSessionTabs(*m_session, m_tabOpener);
    return launched || m_session->tabCount() > 0;
}

void LastSessionController::dismissOffer()
{
    m_store.setBool(QString::fromLatin1(kLastSessionOfferPendingKey), false);
}

QSet<QString> LastSessionController::workspaceTabApps(const QString& workspaceID) const
{
    return workspaceID == QLatin1String(kLastSessionWorkspaceID) && m_session ? appsWithTabs(*m_session) : QSet<QString> {};
}

void LastSessionController::openWorkspaceTabs(const QString& workspaceID)
{
    if (workspaceID == QLatin1String(kLastSessionWorkspaceID) && m_session) {
        openSessionTabs(*m_session, m_tabOpener);
    }
}

} // namespace brenlux

#include "settings/AIUsagePresenter.h"

#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/CLITool.h"
#include "ai_usage/CLIUsageController.h"
#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorUsage.h"
#include "ai_usage/UsageRing.h"
#include "preferences/SettingsFields.h"
#include "preferences/SettingsModel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace brenlux {

namespace {

// The services the list shows, in order.
constexpr std::array<AIService, 5> kListed {AIService::claude, AIService::grok, AIService::codex, AIService::cursor,
                                            AIService::other};

QVariantMap button(const QString& action, const QString& title)
{
    return {{QStringLiteral("action"), action}, {QStringLiteral("title"), title}};
}

QVariantList buttons(std::initializer_list<QVariantMap> list)
{
    QVariantList result;
    for (const QVariantMap& entry : list) {
        result.append(entry);
    }
    return result;
}

bool folderExists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

std::vector<AIService> movedRing(std::vector<AIService> order, AIService service, int index)
{
    const auto found = std::find(order.begin(), order.end(), service);
    if (found == order.end()) {
        return order;
    }
    order.erase(found);
    const int clamped = std::clamp(index, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + clamped, service);
    return order;
}

AIUsagePresenter::AIUsagePresenter(SettingsModel& model, QObject* parent)
    : QObject(parent)
    , m_model(&model)
{
    const auto watch = [this, &model](auto signal) {
        m_subscriptions << Subscription(connect(&model, signal, this, &AIUsagePresenter::publish));
    };
    watch(&SettingsModel::aiUsageChanged);
    watch(&SettingsModel::ringWindowsChanged);
    watch(&SettingsModel::isDemoChanged);
    watch(&SettingsModel::savesSettingsChanged);
    watch(&SettingsModel::aiUsageDetailChanged);
    watch(&SettingsModel::unavailableDetailChanged);
    watch(&SettingsModel::showsClaudeCodeChanged);
}

AIUsagePresenter::~AIUsagePresenter() = default;

void AIUsagePresenter::attach(const AIUsageControllers& controllers)
{
    m_claude = controllers.claude;
    m_codex = controllers.codex;
    m_cursor = controllers.cursor;
    m_cli.clear();
    for (const auto& [service, controller] : controllers.cli) {
        if (controller != nullptr) {
            m_cli[service] = controller;
        }
    }
    if (m_model) {
        m_model->claudeUsage = controllers.claude;
        m_model->codexUsage = controllers.codex;
        m_model->cursorUsage = controllers.cursor;
        m_model->cliUsage.clear();
        for (const auto& [service, controller] : m_cli) {
            m_model->cliUsage[service] = controller.data();
        }
    }
    // The model holds plain pointers: a controller that goes is taken out of it as well.
    const auto follow = [this](auto* controller, auto readingSignal, auto messageSignal) {
        m_subscriptions << Subscription(connect(controller, readingSignal, this, &AIUsagePresenter::publish));
        m_subscriptions << Subscription(connect(controller, messageSignal, this, &AIUsagePresenter::publish));
        UsageConnectionReporting* report = controller;
        m_subscriptions << Subscription(connect(controller, &QObject::destroyed, this, [this, report] {
            if (!m_model) {
                return;
            }
            for (UsageConnectionReporting** held : {&m_model->claudeUsage, &m_model->codexUsage, &m_model->cursorUsage}) {
                if (*held == report) {
                    *held = nullptr;
                }
            }
            std::erase_if(m_model->cliUsage, [report](const auto& entry) { return entry.second == report; });
            publish();
        }));
    };
    if (m_claude) {
        follow(m_claude.data(), &ClaudeUsageController::readingChanged, &ClaudeUsageController::setupMessageChanged);
    }
    if (m_codex) {
        follow(m_codex.data(), &FolderUsageController::readingChanged, &FolderUsageController::setupMessageChanged);
    }
    if (m_cursor) {
        follow(m_cursor.data(), &FolderUsageController::readingChanged, &FolderUsageController::setupMessageChanged);
    }
    for (const auto& [service, controller] : m_cli) {
        follow(controller.data(), &CLIUsageController::readingChanged, &CLIUsageController::signInStateChanged);
    }
    publish();
}

void AIUsagePresenter::publish()
{
    Q_EMIT changed();
}

QVariantList AIUsagePresenter::services() const
{
    QVariantList rows;
    if (!m_model) {
        return rows;
    }
    for (const AIService service : kListed) {
        rows.append(QVariantMap {
            {QStringLiteral("id"), toText(service)},
            {QStringLiteral("title"), title(service)},
            {QStringLiteral("summary"), summary(service)},
            {QStringLiteral("status"), toText(m_model->connectionStatus(service))},
            {QStringLiteral("hint"), service == AIService::claude ? tr("Shows Claude’s connection")
                                                                   : tr("Shows %1’s connection").arg(title(service))},
        });
    }
    return rows;
}

QVariantMap AIUsagePresenter::details() const
{
    if (!m_model) {
        return {};
    }
    return shownFields(aiUsageFields(), m_model->aiUsage());
}

QVariantList AIUsagePresenter::ringOrder() const
{
    QVariantList rows;
    if (!m_model) {
        return rows;
    }
    for (const AIService service : m_model->aiUsage().ringOrder) {
        rows.append(QVariantMap {{QStringLiteral("id"), toText(service)}, {QStringLiteral("title"), title(service)}});
    }
    return rows;
}

bool AIUsagePresenter::hasDefaultRingOrder() const
{
    return !m_model || m_model->aiUsage().ringOrder == AIUsageSettings::normalizeRingOrder({});
}

QString AIUsagePresenter::detail() const
{
    if (!m_model || !m_model->aiUsageDetail()) {
        return {};
    }
    return toText(*m_model->aiUsageDetail());
}

QVariantList AIUsagePresenter::percentageModes() const
{
    QVariantList list;
    for (const UsagePercentageMode mode : allCases<UsagePercentageMode>()) {
        list.append(QVariantMap {{QStringLiteral("value"), toText(mode)}, {QStringLiteral("title"), title(mode)}});
    }
    return list;
}

QVariantList AIUsagePresenter::ringWindowOptions() const
{
    QVariantList list;
    for (const AIRingWindow window : allCases<AIRingWindow>()) {
        list.append(QVariantMap {{QStringLiteral("value"), toText(window)}, {QStringLiteral("title"), title(window)}});
    }
    return list;
}

void AIUsagePresenter::openService(const QString& service)
{
    const auto chosen = fromText<AIService>(service);
    if (!chosen || !m_model) {
        return;
    }
    if (*chosen == AIService::claude) {
        m_model->setAIUsageDetail(AIService::claude);
        m_model->setShowsClaudeCode(false);
        return;
    }
    m_model->setUnavailableDetail(std::nullopt);
    m_model->setAIUsageDetail(*chosen);
}

QVariantList AIUsagePresenter::availableServices() const
{
    QVariantList rows;
    if (!m_model) {
        return rows;
    }
    for (const AIService service : {AIService::claude, AIService::codex, AIService::cursor, AIService::grok,
                                    AIService::gemini, AIService::kimi}) {
        rows.append(QVariantMap {
            {QStringLiteral("id"), toText(service)},
            {QStringLiteral("title"), title(service)},
            {QStringLiteral("connected"), m_model->connectionStatus(service) == AIServiceStatus::connected},
        });
    }
    return rows;
}

QVariantList AIUsagePresenter::catalog() const
{
    QVariantList rows;
    for (const AICatalog::Entry& entry : AICatalog::entries()) {
        rows.append(QVariantMap {{QStringLiteral("id"), entry.id}, {QStringLiteral("name"), entry.name}});
    }
    return rows;
}

void AIUsagePresenter::showService(const QString& service)
{
    if (const auto chosen = fromText<AIService>(service); chosen && m_model) {
        m_model->setAIUsageDetail(*chosen);
    }
}

void AIUsagePresenter::showUnavailable(const QString& id)
{
    if (m_model) {
        m_model->showUnavailableService(id);
    }
}

void AIUsagePresenter::returnToList()
{
    if (m_model) {
        m_model->returnToAIUsageList();
    }
}

void AIUsagePresenter::closeClaudeCode()
{
    if (m_model) {
        m_model->setShowsClaudeCode(false);
    }
}

void AIUsagePresenter::setDetail(const QString& field, const QVariant& value)
{
    if (!m_model || !m_model->canEdit()) {
        return;
    }
    AIUsageSettings usage = m_model->aiUsage();
    if (!setField(aiUsageFields(), field, value, usage)) {
        return;
    }
    m_model->setAIUsage(usage);
}

void AIUsagePresenter::moveRing(const QString& service, int index)
{
    const auto chosen = fromText<AIService>(service);
    if (!chosen || !m_model || !m_model->canEdit()) {
        return;
    }
    AIUsageSettings usage = m_model->aiUsage();
    std::vector<AIService> order = movedRing(usage.ringOrder, *chosen, index);
    if (order == usage.ringOrder) {
        return;
    }
    usage.ringOrder = std::move(order);
    m_model->setAIUsage(usage);
}

void AIUsagePresenter::resetRingOrder()
{
    if (!m_model || !m_model->canEdit() || hasDefaultRingOrder()) {
        return;
    }
    AIUsageSettings usage = m_model->aiUsage();
    usage.ringOrder = AIUsageSettings::normalizeRingOrder({});
    m_model->setAIUsage(usage);
}

QString AIUsagePresenter::ringWindow(const QString& service) const
{
    const auto chosen = fromText<AIService>(service);
    if (!chosen || !m_model) {
        return toText(AIRingWindow::session);
    }
    return toText(m_model->ringWindow(*chosen));
}

void AIUsagePresenter::setRingWindow(const QString& service, const QString& window)
{
    const auto chosenService = fromText<AIService>(service);
    const auto chosenWindow = fromText<AIRingWindow>(window);
    if (chosenService && chosenWindow && m_model) {
        m_model->setRingWindow(*chosenWindow, *chosenService);
    }
}

QVariantMap AIUsagePresenter::servicePage() const
{
    if (!m_model || m_model->selectedPage() != SettingsPage::aiUsage || !m_model->aiUsageDetail()) {
        return {};
    }
    const AIService service = *m_model->aiUsageDetail();
    switch (service) {
    case AIService::claude:
        return claudePage();
    case AIService::codex:
        return codexPage();
    case AIService::cursor:
        return cursorPage();
    case AIService::grok:
    case AIService::gemini:
    case AIService::kimi:
        if (m_cli.count(service) > 0 && m_cli.at(service)) {
            return cliPage(service);
        }
        return {};
    case AIService::other: {
        QVariantMap page {{QStringLiteral("service"), toText(service)}, {QStringLiteral("title"), title(service)}};
        if (const auto& id = m_model->unavailableDetail()) {
            if (const auto entry = AICatalog::entry(*id)) {
                page.insert(QStringLiteral("title"), entry->name);
                page.insert(QStringLiteral("reason"), entry->reason);
            }
        }
        return page;
    }
    }
    return {};
}

QVariantMap AIUsagePresenter::claudePage() const
{
    QVariantMap page {
        {QStringLiteral("service"), toText(AIService::claude)},
        {QStringLiteral("title"), title(AIService::claude)},
        {QStringLiteral("showsClaudeCode"), m_model->showsClaudeCode()},
        {QStringLiteral("hasController"), !m_claude.isNull()},
    };
    if (!m_claude) {
        return page;
    }
    const ClaudeUsageReading& reading = m_claude->reading();
    const bool connected = reading.kind != ClaudeUsageReading::Kind::notConnected;
    page.insert(QStringLiteral("intro"),
                tr("Claude Code reports your plan's usage (Pro, Max and Ultra plans) to its status line. Connect "
                   "Claude Code once and Brenlux shows your 5-hour and 7-day limits as percentages."));
    page.insert(QStringLiteral("status"), reading.connectionStatusText());
    page.insert(QStringLiteral("reported"), reading.kind == ClaudeUsageReading::Kind::reported);
    page.insert(QStringLiteral("buttons"), connected ? buttons({button(QStringLiteral("disconnect"), tr("Disconnect"))})
                                                     : buttons({button(QStringLiteral("connect"), tr("Connect Claude Code"))}));
    page.insert(QStringLiteral("message"), m_claude->setupMessageText());
    page.insert(QStringLiteral("messageIsError"), true);
    if (reading.kind == ClaudeUsageReading::Kind::waitingForReport) {
        page.insert(QStringLiteral("hint"), tr("Use Claude Code once (any message) and the usage appears here."));
    }
    page.insert(QStringLiteral("showsPicker"), connected);
    return page;
}

QVariantMap AIUsagePresenter::codexPage() const
{
    QVariantMap page {
        {QStringLiteral("service"), toText(AIService::codex)},
        {QStringLiteral("title"), title(AIService::codex)},
        {QStringLiteral("hasController"), !m_codex.isNull()},
    };
    if (!m_codex) {
        return page;
    }
    using Kind = CodexUsageReading::Kind;
    const CodexUsageReading& reading = m_codex->reading();
    const bool connected = reading.kind != Kind::notConnected;
    page.insert(QStringLiteral("intro"),
                tr("Codex keeps your ChatGPT sign-in on this computer. Connect it once and Brenlux shows your plan's "
                   "5-hour and weekly Codex limits as percentages, the same numbers Codex shows. ChatGPT's own chat "
                   "limits aren't shared with other apps."));
    page.insert(QStringLiteral("status"), m_codex->statusText());
    page.insert(QStringLiteral("reported"), reading.kind == Kind::reported);
    page.insert(QStringLiteral("buttons"), connected ? buttons({button(QStringLiteral("disconnect"), tr("Disconnect"))})
                                                     : buttons({button(QStringLiteral("connect"), tr("Connect Codex"))}));
    page.insert(QStringLiteral("showsPicker"), connected);
    page.insert(QStringLiteral("message"), m_codex->setupMessageText());
    page.insert(QStringLiteral("messageIsError"), true);
    if (reading.kind == Kind::notSignedIn || reading.kind == Kind::signInExpired) {
        page.insert(QStringLiteral("hint"), tr("Run codex in a terminal and sign in with ChatGPT, then come back here."));
    }
    page.insert(QStringLiteral("privacy"),
                tr("Brenlux reads only Codex's sign-in, uses it for this request to %1, and never stores, copies or "
                   "logs it.")
                    .arg(NetworkCodexUsageFetcher::defaultHost().host()));
    return page;
}

QVariantMap AIUsagePresenter::cursorPage() const
{
    QVariantMap page {
        {QStringLiteral("service"), toText(AIService::cursor)},
        {QStringLiteral("title"), title(AIService::cursor)},
        {QStringLiteral("hasController"), !m_cursor.isNull()},
    };
    if (!m_cursor) {
        return page;
    }
    const CursorUsageReading& reading = m_cursor->reading();
    const bool connected = reading.kind != CursorUsageReading::Kind::notConnected;
    page.insert(QStringLiteral("intro"),
                tr("Cursor keeps your sign-in on this computer. Connect it once and Brenlux shows this month's requests "
                   "against your plan's limit as a percentage, as Cursor's own usage page does."));
    page.insert(QStringLiteral("status"), m_cursor->statusText());
    page.insert(QStringLiteral("reported"), reading.kind == CursorUsageReading::Kind::reported);
    page.insert(QStringLiteral("buttons"), connected ? buttons({button(QStringLiteral("disconnect"), tr("Disconnect"))})
                                                     : buttons({button(QStringLiteral("connect"), tr("Connect Cursor"))}));
    page.insert(QStringLiteral("message"), m_cursor->setupMessageText());
    page.insert(QStringLiteral("messageIsError"), true);
    page.insert(QStringLiteral("privacy"),
                tr("Cursor counts one monthly limit, so its ring shows the month. Brenlux reads only Cursor's sign-in, "
                   "uses it for this request to %1, and never stores, copies or logs it.")
                    .arg(NetworkCursorUsageFetcher::defaultHost().host()));
    return page;
}

QVariantMap AIUsagePresenter::cliPage(AIService service) const
{
    const CLIUsageController* usage = m_cli.at(service).data();
    const std::optional<CLITool> tool = cliTool(service);
    if (!tool) {
        return {};
    }
    const QString name = title(service);
    const CLIUsageReading& reading = usage->reading();
    const bool connected = usage->isConnected();
    const bool reported = reading.kind == CLIUsageReading::Kind::reported;
    QVariantMap page {
        {QStringLiteral("service"), toText(service)},
        {QStringLiteral("title"), name},
        {QStringLiteral("hasController"), true},
        {QStringLiteral("intro"), tool->introduction},
        {QStringLiteral("status"), connected ? usage->statusText() : tr("Not connected")},
        {QStringLiteral("reported"), reported},
        {QStringLiteral("account"), reported && reading.account ? *reading.account : QString()},
        {QStringLiteral("showsPicker"), reported && reading.session && reading.weekly && reading.session->minutes > 0},
        {QStringLiteral("buttons"),
         connected ? buttons({button(QStringLiteral("signInAgain"), tr("Sign In Again")),
                              button(QStringLiteral("refresh"), tr("Refresh")),
                              button(QStringLiteral("disconnect"), tr("Disconnect"))})
                   : buttons({button(QStringLiteral("signIn"), tr("Sign In"))})},
        {QStringLiteral("privacy"),
         tr("Brenlux reads only %1's sign-in, uses it for the request to %1's own service, and never stores, copies "
            "or logs it. You sign in on %1's own page in your browser: Brenlux never sees your password.")
             .arg(name)},
    };
    if (!tool->warning.isEmpty()) {
        page.insert(QStringLiteral("warning"), tool->warning);
    }
    switch (usage->signInState()) {
    case CLISignInState::idle:
        break;
    case CLISignInState::waiting:
        page.insert(QStringLiteral("message"),
                    tr("Finish signing in in your browser. Brenlux shows %1's usage when you're done.").arg(name));
        page.insert(QStringLiteral("messageIsError"), false);
        break;
    case CLISignInState::notInstalled:
        page.insert(QStringLiteral("message"),
                    tr("%1 isn't on this computer, so its install page opened in your browser. Install it, then click "
                       "Sign In again.")
                        .arg(tool->longName));
        page.insert(QStringLiteral("messageIsError"), true);
        break;
    case CLISignInState::failed:
        page.insert(QStringLiteral("message"), tr("Signing in didn't finish. Click Sign In to try again."));
        page.insert(QStringLiteral("messageIsError"), true);
        break;
    }
    return page;
}

void AIUsagePresenter::act(const QString& action)
{
    if (!m_model || !m_model->aiUsageDetail()) {
        return;
    }
    const AIService service = *m_model->aiUsageDetail();
    const bool connect = action == QLatin1String("connect");
    const bool disconnect = action == QLatin1String("disconnect");
    if (service == AIService::claude && m_claude) {
        if (connect) {
            const QString folder = ClaudeUsageController::defaultFolder();
            if (!folderExists(folder)) {
                m_claude->setSetupMessage(tr("Claude Code isn't set up on this computer yet (there's no .claude "
                                             "folder). Run Claude Code once, then connect."));
            } else {
                m_claude->connectFolder(folder);
            }
        } else if (disconnect) {
            m_claude->disconnectFolder();
        }
        return;
    }
    FolderUsageController* folderUsage = nullptr;
    QString folder;
    QString missing;
    if (service == AIService::codex && m_codex) {
        folderUsage = m_codex;
        folder = CodexUsageController::defaultFolder();
        missing = tr("Codex isn't set up on this computer yet (there's no .codex folder). Sign in to Codex once, then "
                     "connect.");
    } else if (service == AIService::cursor && m_cursor) {
        folderUsage = m_cursor;
        folder = CursorUsageController::defaultFolder();
        missing = tr("Cursor isn't set up on this computer yet. Open Cursor and sign in once, then connect.");
    }
    if (folderUsage != nullptr) {
        if (connect) {
            if (!folderExists(folder)) {
                folderUsage->setSetupMessage(missing);
            } else {
                folderUsage->connectFolder(folder);
            }
        } else if (disconnect) {
            folderUsage->disconnectFolder();
        }
        return;
    }
    if (const auto found = m_cli.find(service); found != m_cli.end() && found->second) {
        CLIUsageController* usage = found->second.data();
        if (action == QLatin1String("signIn")) {
            usage->startSignIn(false);
        } else if (action == QLatin1String("signInAgain")) {
            usage->startSignIn(true);
        } else if (action == QLatin1String("refresh")) {
            usage->refresh();
        } else if (disconnect) {
            usage->disconnect();
        }
    }
}

void AIUsagePresenter::refreshShown()
{
    if (!m_model || !m_model->aiUsageDetail()) {
        return;
    }
    switch (*m_model->aiUsageDetail()) {
    case AIService::claude:
        if (m_claude) {
            m_claude->refresh();
        }
        return;
    case AIService::codex:
        if (m_codex) {
            m_codex->refresh();
        }
        return;
    case AIService::cursor:
        if (m_cursor) {
            m_cursor->refresh();
        }
        return;
    case AIService::grok:
    case AIService::gemini:
    case AIService::kimi:
        if (const auto found = m_cli.find(*m_model->aiUsageDetail()); found != m_cli.end() && found->second) {
            found->second->refresh();
        }
        return;
    case AIService::other:
        return;
    }
}

} // namespace brenlux

#pragma once

#include "core/Subscription.h"
#include "preferences/SettingsEnums.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <map>

namespace brenlux {

class ClaudeUsageController;
class CodexUsageController;
class CursorUsageController;
class CLIUsageController;
struct ClaudeUsageReading;
class SettingsModel;

// The app's usage controllers, as the AI pages use them.
struct AIUsageControllers {
    ClaudeUsageController* claude = nullptr;
    CodexUsageController* codex = nullptr;
    CursorUsageController* cursor = nullptr;
    std::map<AIService, CLIUsageController*> cli;
};

// What the AI Usage page and its service pages read and call: the "aiUsage" section, the ring
// windows, the navigation among the pages and each service's connection. It keeps nothing of
// its own; `changed` is emitted after the model or a controller publishes.
class AIUsagePresenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList services READ services NOTIFY changed)
    Q_PROPERTY(QVariantMap details READ details NOTIFY changed)
    Q_PROPERTY(QVariantList ringOrder READ ringOrder NOTIFY changed)
    Q_PROPERTY(bool hasDefaultRingOrder READ hasDefaultRingOrder NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QVariantMap servicePage READ servicePage NOTIFY changed)
    Q_PROPERTY(QVariantList availableServices READ availableServices NOTIFY changed)
    Q_PROPERTY(QVariantList catalog READ catalog CONSTANT)
    Q_PROPERTY(QVariantList percentageModes READ percentageModes CONSTANT)
    Q_PROPERTY(QVariantList ringWindowOptions READ ringWindowOptions CONSTANT)

public:
    explicit AIUsagePresenter(SettingsModel& model, QObject* parent = nullptr);
    ~AIUsagePresenter() override;

    // Hands the controllers to the pages, and to the model as connection reports. Made once at
    // start-up; a controller that goes away is dropped.
    void attach(const AIUsageControllers& controllers);

    QVariantList services() const;
    QVariantMap details() const;
    QVariantList ringOrder() const;
    bool hasDefaultRingOrder() const;
    QString detail() const;
    // The open service page ("service", "title", "hasController", "intro", "status",
    // "reported", "connected", "buttons", "message", "messageIsError", "hint", "privacy",
    // "showsPicker", "account", "warning", "showsClaudeCode"); empty when none is open.
    QVariantMap servicePage() const;
    QVariantList percentageModes() const;
    // The "Other" page: the services that can be connected ("id", "title", "connected") and the
    // catalog of those that cannot yet ("id", "name").
    QVariantList availableServices() const;
    QVariantList catalog() const;
    QVariantList ringWindowOptions() const;

    // A row of the list: Claude opens with its Claude Code sub-page closed; the others clear
    // the catalog entry first.
    Q_INVOKABLE void openService(const QString& service);
    // A row of the "Other" page: opens that service's page.
    Q_INVOKABLE void showService(const QString& service);
    Q_INVOKABLE void showUnavailable(const QString& id);
    Q_INVOKABLE void returnToList();
    Q_INVOKABLE void closeClaudeCode();
    // "showSessionUsage", ..., "percentageMode"; refused while the section cannot be edited.
    Q_INVOKABLE void setDetail(const QString& field, const QVariant& value);
    Q_INVOKABLE void moveRing(const QString& service, int index);
    Q_INVOKABLE void resetRingOrder();
    Q_INVOKABLE QString ringWindow(const QString& service) const;
    Q_INVOKABLE void setRingWindow(const QString& service, const QString& window);

    // The open service page's buttons: "connect", "disconnect", "signIn", "signInAgain",
    // "refresh".
    Q_INVOKABLE void act(const QString& action);
    // Asks the open page's controller for a fresh reading (each time a page is shown).
    Q_INVOKABLE void refreshShown();

Q_SIGNALS:
    void changed();

private:
    void publish();
    QVariantMap claudePage() const;
    QVariantMap codexPage() const;
    QVariantMap cursorPage() const;
    QVariantMap cliPage(AIService service) const;

    QPointer<SettingsModel> m_model;
    QPointer<ClaudeUsageController> m_claude;
    QPointer<CodexUsageController> m_codex;
    QPointer<CursorUsageController> m_cursor;
    std::map<AIService, QPointer<CLIUsageController>> m_cli;
    SubscriptionBag m_subscriptions;
};

// Moves `service` to `index` (clamped) in `order`; an order without it stays as it is.
std::vector<AIService> movedRing(std::vector<AIService> order, AIService service, int index);

} // namespace brenlux

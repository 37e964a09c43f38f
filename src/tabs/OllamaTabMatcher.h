#pragma once

#include "tabs/SemanticTabSearch.h"

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace brenlux {

class PreferenceStore;

// The model layer of the tab search over a local model server on this machine (the Ollama chat
// API). Used only when the user names a model under the defaults key "tabMeaningModel": tab
// titles and addresses are browsing history, so they go nowhere but the loopback address, never
// through a proxy, and redirects are not followed. Before anything is sent the kernel's table of
// TCP sockets must show that the socket that took the connection belongs to this user: another
// local user listening on the port gets nothing, and the search goes on without the model.
// Lives on the main thread.
class OllamaTabMatcher final : public TabMeaningModel {
public:
    static constexpr int kMaxTabs = 60;
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;
    static inline const QString kModelKey = QStringLiteral("tabMeaningModel");

    // `modelName` gives the model named in the defaults now (empty: none). `endpoint` must be a
    // loopback address; any other makes every match answer nothing. `serverOwner` is the user
    // whose server may be told the tabs.
    explicit OllamaTabMatcher(std::function<QString()> modelName,
                              QUrl endpoint = QUrl(QStringLiteral("http://127.0.0.1:11434/api/chat")),
                              std::chrono::milliseconds timeout = std::chrono::seconds(60),
                              uid_t serverOwner = ::geteuid());
    ~OllamaTabMatcher() override;

    QCoro::Task<std::optional<QSet<QString>>> match(QString query, QList<SearchableTab> tabs,
                                                    std::shared_ptr<TabMatchAbort> abort) override;

    // The model named in the defaults, trimmed; empty when there is none.
    static QString modelName(const PreferenceStore& defaults);
    // The instructions and the prompt the model is given.
    static QString instructions();
    static QString prompt(const QString& query, const QList<SearchableTab>& shown);
    // The ids of the tabs the answer names by number (1 = the first tab shown).
    static QSet<QString> tabIDs(const QString& answer, const QList<SearchableTab>& shown);
    // The JSON body of the chat request.
    static QByteArray requestBody(const QString& model, const QString& query, const QList<SearchableTab>& shown);

private:
    std::function<QString()> m_modelName;
    QUrl m_endpoint;
    std::chrono::milliseconds m_timeout;
    uid_t m_serverOwner;
    std::unique_ptr<QObject> m_requests;
    bool m_refusedOwnerLogged = false;
    std::optional<uid_t> m_refusedOwner;
};

} // namespace brenlux

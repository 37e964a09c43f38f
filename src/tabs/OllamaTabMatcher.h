#pragma once

#include "tabs/SemanticTabSearch.h"

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace brenlux {

class PreferenceStore;

// The model layer of the tab search over a local model server on this machine (the Ollama chat
// API). Used only when the user names a model under the defaults key "tabMeaningModel": tab
// titles and addresses are browsing history, so they go nowhere but the loopback address, never
// through a proxy, and redirects are not followed. Lives on the main thread.
class OllamaTabMatcher final : public TabMeaningModel {
public:
    static constexpr int kMaxTabs = 60;
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;
    static inline const QString kModelKey = QStringLiteral("tabMeaningModel");

    // `modelName` gives the model named in the defaults now (empty: none). `endpoint` must be a
    // loopback address; any other makes every match answer nothing.
    explicit OllamaTabMatcher(std::function<QString()> modelName,
                              QUrl endpoint = QUrl(QStringLiteral("http://127.0.0.1:11434/api/chat")),
                              std::chrono::milliseconds timeout = std::chrono::seconds(60));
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
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace brenlux

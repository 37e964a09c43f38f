#pragma once

#include "ai_usage/UsageFolders.h"
#include "ai_usage/UsageHttp.h"
#include "preferences/SettingsModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace brenlux {

class Clock;

// The readings a folder-backed usage controller sets by itself; every tool's reading has a kind
// of the same name for each.
enum class FolderUsageState {
    notConnected,      // no folder is connected
    folderUnavailable, // a folder is remembered but cannot be opened or read
    checking,          // a fetch is under way and no answer is on show
    unavailable,       // a fetch failed and no answer is on show
    signInExpired,     // the service refused the sign-in
};

// The kind of a tool's reading that has the state's name.
template <typename Kind>
constexpr Kind folderUsageKind(FolderUsageState state)
{
    switch (state) {
    case FolderUsageState::notConnected:
        return Kind::notConnected;
    case FolderUsageState::folderUnavailable:
        return Kind::folderUnavailable;
    case FolderUsageState::checking:
        return Kind::checking;
    case FolderUsageState::unavailable:
        return Kind::unavailable;
    case FolderUsageState::signInExpired:
        return Kind::signInExpired;
    }
    return Kind::notConnected;
}

// A tool whose sign-in is read from a folder the user connects and whose usage comes from a web
// service. Keeps the folder as a bookmark, the set-up message, one fetch at a time, and a
// generation that grows at every disconnect so that the answer of a fetch started before it is
// dropped. The subclass owns the reading, reads the sign-in and the answer, and calls start() at
// the end of its constructor.
class FolderUsageController : public QObject, public UsageConnectionReporting {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY readingChanged)
    Q_PROPERTY(QString setupMessage READ setupMessageText NOTIFY setupMessageChanged)

public:
    // Starts a fetch with the sign-in that was read; what it needs lives as long as the fetch.
    using Fetch = std::function<QCoro::Task<UsageFetchResult>()>;

    const std::optional<QString>& setupMessage() const { return m_setupMessage; }
    void setSetupMessage(std::optional<QString> message);
    const std::optional<QString>& folder() const { return m_folder; }
    bool isReadingSignIn() const { return m_readingSignIn; }
    bool isFetching() const { return m_fetching; }
    qint64 generation() const { return m_generation; }
    QString setupMessageText() const { return m_setupMessage.value_or(QString()); }
    virtual QString statusText() const = 0;

    // A folder of another name only gets the set-up message; nothing else changes.
    void connectFolder(const QString& folder);
    void disconnectFolder();
    void refresh();
    // Applies a fetch's result unless a disconnect happened since it started.
    void apply(const UsageFetchResult& result, qint64 generation);

signals:
    void readingChanged();
    void setupMessageChanged();

protected:
    // `folderName` is the exact name a folder must have to be connected.
    FolderUsageController(FolderBookmarkStore store, const Clock& clock, QString folderName, QObject* parent);

    // Resolves the stored bookmark, then refreshes once.
    void start();

    // The set-up message for a folder of another name.
    virtual QString chooseFolderMessage() const = 0;
    // Sets the reading of that name.
    virtual void showState(FolderUsageState state) = 0;
    // Whether an answer of the service is on show; a failed fetch leaves it there.
    virtual bool showsAnswer() const = 0;
    // Sets the reading of the service's answer.
    virtual void showAnswer(const QByteArray& body, const QDateTime& checkedAt) = 0;
    // Reads the sign-in in the connected folder: the fetch to start with it, or none once the
    // reading says why there is nothing to fetch. A tool whose files may be slow to read reads
    // them away from the main thread; once back, it sets no reading (and gives none) unless
    // `folder` is still the connected one, and it must not touch the controller when it is gone.
    // One read at a time: a refresh during one is made once the read is back.
    virtual QCoro::Task<std::optional<Fetch>> readSignIn(QString folder) = 0;

private:
    QCoro::Task<> readSignInAndFetch(QString folder);
    void fetchWith(Fetch fetch);

    FolderBookmarkStore m_store;
    const Clock* m_clock;
    QString m_folderName;
    std::optional<QString> m_setupMessage;
    std::optional<QString> m_folder;
    bool m_readingSignIn = false;
    bool m_refreshAfterRead = false;
    // The folder whose sign-in was last read; "Checking…" shows while one is read for the first time.
    std::optional<QString> m_folderRead;
    bool m_fetching = false;
    qint64 m_generation = 0;
};

} // namespace brenlux

#include "ai_usage/FolderUsageController.h"

#include "core/Clock.h"

#include <QFileInfo>
#include <QPointer>

namespace brenlux {

FolderUsageController::FolderUsageController(FolderBookmarkStore store, const Clock& clock, QString folderName,
                                             QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_clock(&clock)
    , m_folderName(std::move(folderName))
{
}

void FolderUsageController::start()
{
    if (const auto bookmark = m_store.bookmark()) {
        m_folder = resolveFolderBookmark(*bookmark);
        if (!m_folder) {
            showState(FolderUsageState::folderUnavailable);
        }
    }
    refresh();
}

void FolderUsageController::connectFolder(const QString& folder)
{
    if (QFileInfo(folder).fileName() != m_folderName) {
        setSetupMessage(chooseFolderMessage());
        return;
    }
    const auto bookmark = makeFolderBookmark(folder);
    if (!bookmark) {
        showState(FolderUsageState::folderUnavailable);
        return;
    }
    setSetupMessage(std::nullopt);
    m_store.save(*bookmark);
    m_folder = QString::fromUtf8(*bookmark);
    refresh();
}

void FolderUsageController::disconnectFolder()
{
    ++m_generation;
    m_store.save(std::nullopt);
    m_folder.reset();
    m_folderRead.reset();
    setSetupMessage(std::nullopt);
    m_fetching = false;
    showState(FolderUsageState::notConnected);
}

void FolderUsageController::refresh()
{
    if (!m_store.bookmark()) {
        showState(FolderUsageState::notConnected);
        return;
    }
    if (!m_folder) {
        showState(FolderUsageState::folderUnavailable);
        return;
    }
    if (m_readingSignIn) {
        m_refreshAfterRead = true;
        return;
    }
    readSignInAndFetch(*m_folder);
}

QCoro::Task<> FolderUsageController::readSignInAndFetch(QString folder)
{
    QPointer<FolderUsageController> self(this);
    m_readingSignIn = true;
    auto read = readSignIn(folder);
    if (!read.isReady() && m_folderRead != folder && !showsAnswer()) {
        showState(FolderUsageState::checking);
    }
    std::optional<Fetch> fetch = co_await std::move(read);
    if (!self) {
        co_return;
    }
    m_readingSignIn = false;
    if (m_folder == folder) {
        m_folderRead = folder;
    } else {
        fetch.reset();
    }
    if (fetch && !m_fetching) {
        fetchWith(std::move(*fetch));
    }
    if (m_refreshAfterRead) {
        m_refreshAfterRead = false;
        refresh();
    }
}

void FolderUsageController::fetchWith(Fetch fetch)
{
    m_fetching = true;
    if (!showsAnswer()) {
        showState(FolderUsageState::checking);
    }
    const auto run = [](QPointer<FolderUsageController> self, Fetch fetch, qint64 generation) -> QCoro::Task<> {
        const UsageFetchResult result = co_await fetch();
        if (self) {
            self->apply(result, generation);
        }
    };
    run(this, std::move(fetch), m_generation);
}

void FolderUsageController::apply(const UsageFetchResult& result, qint64 generation)
{
    if (generation != m_generation) {
        return;
    }
    m_fetching = false;
    switch (result.kind) {
    case UsageFetchResult::Kind::failed:
        if (!showsAnswer()) {
            showState(FolderUsageState::unavailable);
        }
        return;
    case UsageFetchResult::Kind::unauthorized:
        showState(FolderUsageState::signInExpired);
        return;
    case UsageFetchResult::Kind::body:
        showAnswer(result.body, m_clock->now());
        return;
    }
}

void FolderUsageController::setSetupMessage(std::optional<QString> message)
{
    if (message != m_setupMessage) {
        m_setupMessage = std::move(message);
        emit setupMessageChanged();
    }
}

} // namespace brenlux

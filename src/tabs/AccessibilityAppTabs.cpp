#include "tabs/AccessibilityAppTabs.h"

#include "core/SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

namespace brenlux {

namespace {

constexpr int kMaxSearchDepth = 14;   // levels below a window searched for tab lists
constexpr int kSearchBudget = 3999;   // elements looked at per window
constexpr int kMaxTitleDepth = 7;     // levels below a tab searched for its title and its press
constexpr qsizetype kReadsKept = 3;   // reads per app whose press targets are kept

QString targetKey(qint64 read, const QString& itemID)
{
    return QString::number(read) + QLatin1Char('|') + itemID;
}

// The read number of a target key; 0 when the key has none.
qint64 readOfKey(const QString& key)
{
    return key.section(QLatin1Char('|'), 0, 0).toLongLong();
}

void findTabLists(AccessibleTree& tree, const QList<AccessibleElement>& elements, int depth, int& budget,
                  QList<AccessibleElement>& found)
{
    for (const AccessibleElement& element : elements) {
        if (depth > kMaxSearchDepth || budget < 1) {
            continue;
        }
        --budget;
        if (tree.role(element) == AccessibleRole::tabList) {
            found.append(element); // a tab list inside it is not looked for
            continue;
        }
        findTabLists(tree, tree.children(element), depth + 1, budget, found);
    }
}

std::optional<QString> titleOf(AccessibleTree& tree, const AccessibleElement& element, int depth)
{
    if (depth > kMaxTitleDepth) {
        return std::nullopt;
    }
    for (const QString& text : {tree.name(element), tree.description(element)}) {
        if (!text.trimmed().isEmpty()) {
            return text;
        }
    }
    for (const AccessibleElement& child : tree.children(element)) {
        if (std::optional<QString> title = titleOf(tree, child, depth + 1)) {
            return title;
        }
    }
    return std::nullopt;
}

std::optional<AccessibleElement> pressTargetOf(AccessibleTree& tree, const AccessibleElement& element, int depth)
{
    if (depth > kMaxTitleDepth) {
        return std::nullopt;
    }
    if (tree.canPress(element)) {
        return element;
    }
    for (const AccessibleElement& child : tree.children(element)) {
        if (std::optional<AccessibleElement> target = pressTargetOf(tree, child, depth + 1)) {
            return target;
        }
    }
    return std::nullopt;
}

} // namespace

// What reads leave behind, shared with the work on the queue.
struct AccessibilityAppTabs::State {
    QMutex mutex;
    QHash<QString, AccessibleElement> targets; // target key -> element to press
    QHash<QString, QList<qint64>> reads;       // app -> its latest read numbers, oldest first
    qint64 nextRead = 0;
    QSet<ProcessIdentity> enabled;             // processes read at least once

    // Numbers the read, keeps its press targets and drops those of the app's older reads.
    QList<BrowserTab> record(const QString& bundleIdentifier, const QList<WalkedTab>& walked)
    {
        QMutexLocker lock(&mutex);
        const qint64 read = ++nextRead;
        QList<qint64>& numbers = reads[bundleIdentifier];
        numbers.append(read);
        if (numbers.size() > kReadsKept) {
            const QList<qint64> dropped = numbers.first(numbers.size() - kReadsKept);
            numbers.remove(0, dropped.size());
            targets.removeIf([&dropped](const auto& entry) { return dropped.contains(readOfKey(entry.key())); });
        }
        QList<BrowserTab> tabs;
        tabs.reserve(walked.size());
        for (const WalkedTab& found : walked) {
            BrowserTab tab {bundleIdentifier, found.window, found.index, found.title, QString(), read};
            targets.insert(targetKey(read, tab.itemID()), found.target);
            tabs.append(std::move(tab));
        }
        return tabs;
    }
};

AccessibilityAppTabs::AccessibilityAppTabs(std::shared_ptr<AccessibleTree> tree, SerialQueue& queue,
                                           TrustFunction isTrusted, ElectronFunction isElectron,
                                           ProcessFunction process, ActivateFunction activate, Timings timings)
    : m_tree(std::move(tree))
    , m_queue(queue)
    , m_isTrusted(std::move(isTrusted))
    , m_isElectron(std::move(isElectron))
    , m_process(std::move(process))
    , m_activate(std::move(activate))
    , m_timings(timings)
    , m_state(std::make_shared<State>())
{
}

AccessibilityAppTabs::~AccessibilityAppTabs() = default;

QList<AccessibilityAppTabs::WalkedTab> AccessibilityAppTabs::walk(AccessibleTree& tree,
                                                                  const AccessibleElement& application)
{
    QList<WalkedTab> tabs;
    const QList<AccessibleElement> windows = tree.children(application);
    for (qsizetype w = 0; w < windows.size(); ++w) {
        const AccessibleElement& window = windows.at(w);
        QList<AccessibleElement> lists;
        if (tree.role(window) == AccessibleRole::tabList) {
            lists.append(window);
        } else {
            int budget = kSearchBudget;
            findTabLists(tree, tree.children(window), 1, budget, lists);
        }
        qint64 index = 0;
        for (const AccessibleElement& list : lists) {
            for (const AccessibleElement& candidate : tree.children(list)) {
                if (tree.role(candidate) == AccessibleRole::button) {
                    continue; // the strip's scroll and new-tab buttons
                }
                const std::optional<QString> title = titleOf(tree, candidate, 0);
                if (!title) {
                    continue;
                }
                const std::optional<AccessibleElement> target = pressTargetOf(tree, candidate, 0);
                if (!target) {
                    continue;
                }
                tabs.append({w + 1, ++index, *title, *target});
            }
        }
    }
    return tabs;
}

QCoro::Task<BrowserReadResult> AccessibilityAppTabs::read(QString bundleIdentifier,
                                                          std::optional<ProcessIdentity> instance)
{
    const std::optional<ProcessIdentity> process = m_process ? m_process(bundleIdentifier, instance) : std::nullopt;
    auto work = [tree = m_tree, state = m_state, isTrusted = m_isTrusted, timings = m_timings, process,
                 bundleIdentifier]() -> BrowserReadResult {
        if (!isTrusted || !isTrusted()) {
            return BrowserReadResult::refused();
        }
        if (!process) {
            return BrowserReadResult::failure(BrowserTabErrors::notRunning);
        }
        bool first = false;
        {
            QMutexLocker lock(&state->mutex);
            first = !state->enabled.contains(*process);
            state->enabled.insert(*process);
        }
        // A process seen for the first time may still be building its tree.
        const auto deadline = std::chrono::steady_clock::now()
            + (first ? timings.firstReadWait : std::chrono::milliseconds::zero());
        QList<WalkedTab> walked;
        for (;;) {
            if (const std::optional<AccessibleElement> application = tree->application(*process)) {
                walked = walk(*tree, *application);
            }
            if (!walked.isEmpty() || std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            QThread::msleep(static_cast<unsigned long>(timings.poll.count()));
        }
        const QList<BrowserTab> tabs = state->record(bundleIdentifier, walked);
        return tabs.isEmpty() ? BrowserReadResult::notSupported() : BrowserReadResult::listed(tabs);
    };
    auto task = m_queue.run(std::move(work));
    const BrowserReadResult result = co_await std::move(task);
    co_return result;
}

QCoro::Task<bool> AccessibilityAppTabs::select(BrowserTab tab, std::optional<ProcessIdentity> instance)
{
    const ActivateFunction activate = m_activate;
    auto work = [tree = m_tree, state = m_state, isTrusted = m_isTrusted,
                 key = targetKey(tab.readID, tab.itemID())]() -> bool {
        if (!isTrusted || !isTrusted()) {
            return false;
        }
        std::optional<AccessibleElement> target;
        {
            QMutexLocker lock(&state->mutex);
            const auto found = state->targets.constFind(key);
            if (found != state->targets.constEnd()) {
                target = *found;
            }
        }
        return target && tree->press(*target);
    };
    auto task = m_queue.run(std::move(work));
    const bool pressed = co_await std::move(task);
    if (pressed && activate) {
        activate(tab.bundleIdentifier, instance);
    }
    co_return pressed;
}

bool AccessibilityAppTabs::handles(const QString& bundleIdentifier) const
{
    if (browserFamilies().contains(bundleIdentifier)) {
        return false;
    }
    return m_isElectron && m_isElectron(bundleIdentifier);
}

bool AccessibilityAppTabs::isBrowser(const QString&) const
{
    return false;
}

QString AccessibilityAppTabs::permissionMessage(const QString&, const QString& appName) const
{
    return QCoreApplication::translate("AccessibilityAppTabs",
                                       "Turn on assistive technologies in your desktop's accessibility settings "
                                       "to see %1's tabs.")
        .arg(appName);
}

void AccessibilityAppTabs::restoreAccessibilityFlags()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->enabled.clear();
}

ElectronAppTest::ElectronAppTest(ExecutableFunction executable)
    : m_executable(std::move(executable))
{
}

bool ElectronAppTest::operator()(const QString& bundleIdentifier) const
{
    QMutexLocker lock(&m_mutex);
    const auto cached = m_cache.constFind(bundleIdentifier);
    if (cached != m_cache.constEnd()) {
        return *cached;
    }
    const std::optional<QString> executable = m_executable ? m_executable(bundleIdentifier) : std::nullopt;
    if (!executable) {
        return false; // asked again once the app can be found
    }
    const bool answer = isElectronExecutable(*executable);
    m_cache.insert(bundleIdentifier, answer);
    return answer;
}

bool ElectronAppTest::isElectronExecutable(const QString& executablePath)
{
    const QFileInfo executable(executablePath);
    const QString resolved = executable.canonicalFilePath();
    if (resolved.isEmpty()) {
        return false;
    }
    QDir folder = QFileInfo(resolved).dir();
    const auto hasResources = [](const QDir& dir) {
        return QFileInfo::exists(dir.filePath(QStringLiteral("resources/app.asar")))
            || QFileInfo(dir.filePath(QStringLiteral("resources/app"))).isDir();
    };
    if (hasResources(folder)) {
        return true;
    }
    // A launcher script in the app's own bin folder (/usr/share/<app>/bin/<app>).
    return folder.dirName() == QLatin1String("bin") && folder.cdUp() && hasResources(folder);
}

} // namespace brenlux

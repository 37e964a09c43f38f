#pragma once

#include "system/AppListItem.h"
#include "system/AppOpeners.h"
#include "system/LeftPanelAppRows.h"
#include "system/RunningAppInstance.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brenlux {

// The source of the running applications.
class RunningAppSnapshotSource {
public:
    virtual ~RunningAppSnapshotSource() = default;
    // The running applications now, in the system's order.
    virtual std::vector<RunningAppInstancePtr> snapshot() = 0;
    // Called on the main thread whenever the list may have changed.
    std::function<void()> onChange;
    virtual void start() = 0;
};

// What the inventory asks of the browser tabs controller, when one is attached.
class RunningAppTabs {
public:
    virtual ~RunningAppTabs() = default;
    // Can the tab reader read the tabs of this app?
    virtual bool handles(const QString& bundleIdentifier) const = 0;
    // Is this one of the browsers read over their own scripting interface?
    virtual bool isScriptableBrowser(const QString& bundleIdentifier) const = 0;
    virtual bool isTabRow(const QString& rowID, const QString& bundleIdentifier) const = 0;
    virtual std::optional<QString> tabsLine(const QString& rowID, const QString& appName) const = 0;
    // Is this a browser row whose tabs were refused because the extension does not answer?
    virtual bool needsBrowserExtension(const QString& rowID) const = 0;
    // The tab children of a row; none when nothing was read for it.
    virtual std::optional<QList<AppListChild>> children(const QString& rowID) const = 0;
    virtual void retainRows(const QSet<QString>& rowIDs) = 0;
    virtual void prefetch(const QStringList& rowIDs) = 0;
};

// One included application instance, in the inventory's order.
struct RunningAppRecord {
    RunningAppInstancePtr instance;
    qint64 serial = 0;
    QString name;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> bundlePath;
    std::optional<ProcessIdentity> processIdentity;
    std::optional<double> launchTime; // seconds since 1970
    qsizetype snapshotIndex = 0;

    QString rowID() const;
    std::optional<QString> pinID() const;
};

// The left panel's list of running applications: which instances are listed, the serial
// each keeps while it runs, their order (oldest launch first), and the rows and search items
// made from them. Lives on the main thread.
class RunningAppsInventory : public QObject {
    Q_OBJECT
public:
    using ProcessIdentityFunction = std::function<std::optional<ProcessIdentity>(qint32)>;

    RunningAppsInventory(std::shared_ptr<LeftPanelAppRows> model, std::shared_ptr<RunningAppSnapshotSource> source,
                         ProcessIdentityFunction processIdentity, qint32 ownPID,
                         std::optional<QString> ownBundleIdentifier, QObject* parent = nullptr);
    ~RunningAppsInventory() override;

    void start();
    void refresh();

    std::optional<QString> bundleIdentifier(const QString& rowID) const;
    RunningAppInstancePtr runningInstance(const QString& bundleIdentifier) const;
    RunningAppInstancePtr liveInstance(const QString& rowID) const;
    void activateRow(const QString& rowID);
    std::optional<RunningAppMenuInstance> captureMenuInstance(const RunningAppRowOrigin& origin) const;
    void openMenuInstance(const RunningAppMenuInstance& menuInstance);
    void prefetchTabs();
    bool hasAccessibilityTabApp() const;

    const std::vector<RunningAppRecord>& records() const { return m_records; }
    bool isRunning() const { return m_isRunning; }
    qint64 run() const { return m_run; }
    DirectAppOpener& opener() { return *m_opener; }
    void setBrowserTabs(std::shared_ptr<RunningAppTabs> tabs) { m_browserTabs = std::move(tabs); }

    // The ordering rule of the records, exposed for its tests: does `a` come before `b`?
    static bool comesBefore(const RunningAppRecord& a, const RunningAppRecord& b);

signals:
    void recordsChanged();

private:
    std::vector<RunningAppRecord> reconcile(const std::vector<RunningAppInstancePtr>& snapshot);
    AppListItem row(const RunningAppRecord& record) const;
    // Rows (in the order of m_records) whose name another row shares get their window line.
    void markSharedNames(QList<AppListItem>& rows) const;
    bool snapshotHolds(const RunningAppInstance& instance) const;

    std::shared_ptr<LeftPanelAppRows> m_model;
    std::shared_ptr<RunningAppSnapshotSource> m_source;
    ProcessIdentityFunction m_processIdentity;
    qint32 m_ownPID = 0;
    std::optional<QString> m_ownBundleIdentifier;
    std::vector<RunningAppRecord> m_records;
    qint64 m_nextSerial = 0;
    std::unique_ptr<DirectAppOpener> m_opener;
    bool m_isRunning = false;
    qint64 m_run = 0;
    std::shared_ptr<RunningAppTabs> m_browserTabs;
    // The rows and search items last handed to the model.
    struct HandedOver {
        QList<AppListItem> rows;
        QList<LeftPanelSearchItem> search;
    };
    std::optional<HandedOver> m_handedOver;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brenlux

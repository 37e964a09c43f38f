#pragma once

#include "system/AppListItem.h"
#include "system/AutomationConsent.h"
#include "system/RunningAppsInventory.h"
#include "tabs/BrowserTabReading.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class SerialQueue;

// Keeps, for each running-app row of a browser or another tabbed app, the tab list last read
// for it, and turns those lists into the rows' tab children, the tab search items and the rows'
// status lines. Every read is numbered; an answer that a newer read of its row has overtaken is
// dropped. A tab is selected only while the list it was chosen from is still shown. Lives on
// the main thread.
class BrowserTabsController final : public QObject, public RunningAppTabs {
    Q_OBJECT
public:
    using BundleFunction = std::function<std::optional<QString>(const QString& rowID)>;
    using InstanceFunction = std::function<std::optional<ProcessIdentity>(const QString& rowID)>;

    // A tab as the user saw it: the row, the read of the list it came from, the tab.
    struct CapturedTab {
        QString rowID;
        qint64 read = 0;
        BrowserTab tab;
        bool operator==(const CapturedTab&) const = default;
    };

    // A tab found by its item id, with the row that shows it.
    struct FoundTab {
        QString rowID;
        BrowserTab tab;
        bool operator==(const FoundTab&) const = default;
    };

    // Where to look for an item id: the row a child belongs to, or the read a search item came
    // from. With neither, an id is answered only when exactly one row holds it.
    struct TabPlace {
        std::optional<QString> rowID;
        std::optional<qint64> read;
    };

    // `instance` gives the running process behind a row; `consentQueue` is where prefetching asks
    // for consent (off the main thread).
    BrowserTabsController(std::shared_ptr<BrowserTabReading> reader, BundleFunction bundle, InstanceFunction instance,
                          SerialQueue* consentQueue, QObject* parent = nullptr);
    ~BrowserTabsController() override;

    std::function<void()> tabsChanged;
    std::function<void(const QString&)> diagnostics;
    std::function<void()> searchTabsChanged;
    void setConsent(std::shared_ptr<AutomationConsentChecking> consent) { m_consent = std::move(consent); }

    // Reads: expanding a row, and the inventory's prefetch of apps already allowed.
    void readTabs(const QString& rowID, const QString& bundleIdentifier);
    // The app id of a row, as the bundle function gives it.
    std::optional<QString> bundle(const QString& rowID) const { return m_bundle ? m_bundle(rowID) : std::nullopt; }

    // RunningAppTabs, for the inventory.
    bool handles(const QString& bundleIdentifier) const override;
    bool isScriptableBrowser(const QString& bundleIdentifier) const override;
    bool isTabRow(const QString& rowID, const QString& bundleIdentifier) const override;
    std::optional<QString> tabsLine(const QString& rowID, const QString& appName) const override;
    bool needsBrowserExtension(const QString& rowID) const override;
    void retainRows(const QSet<QString>& rowIDs) override;
    void prefetch(const QStringList& rowIDs) override;

    // The tab children of a row; none when nothing was read for it.
    std::optional<QList<AppListChild>> children(const QString& rowID) const override;

    // Search.
    QList<LeftPanelSearchItem> searchItems() const;
    static LeftPanelSearchItem searchItem(const BrowserTab& tab, qint64 origin);
    static AppListChild child(const BrowserTab& tab);
    std::optional<FoundTab> tab(const QString& itemID, const TabPlace& place = {}) const;
    std::optional<CapturedTab> shownTab(const QString& itemID, const TabPlace& place = {}) const;

    // Switching.
    void select(const CapturedTab& captured);

    // All tabs of the rows of one app, joined; none when no such row has a list.
    std::optional<QList<BrowserTab>> tabs(const QString& bundleIdentifier) const;
    // The page the app's front window shows, through the reader.
    QCoro::Task<std::optional<FrontTab>> frontTab(QString bundleIdentifier);

private:
    void apply(const QString& rowID, const QString& bundleIdentifier, qint64 read, const BrowserReadResult& result);
    void notifyChanged();
    void readAgainIfHandled(const QString& rowID);
    void log(const QString& line) const;
    QCoro::Task<void> runRead(QString rowID, QString bundleIdentifier, qint64 read);
    QCoro::Task<void> runSelect(CapturedTab captured);
    QCoro::Task<void> runPrefetch(QList<QPair<QString, QString>> pairs);

    std::shared_ptr<BrowserTabReading> m_reader;
    BundleFunction m_bundle;
    InstanceFunction m_instance;
    SerialQueue* m_consentQueue = nullptr;
    std::shared_ptr<AutomationConsentChecking> m_consent;
    QHash<QString, QList<BrowserTab>> m_tabs;
    QSet<QString> m_refused;
    QSet<QString> m_hasListedTabs;
    QHash<QString, qint64> m_generation;
    qint64 m_nextGeneration = 0;
    QHash<QString, qint64> m_shown;
};

} // namespace brenlux

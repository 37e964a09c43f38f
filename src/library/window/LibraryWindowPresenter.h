#pragma once

#include "core/Subscription.h"
#include "library/LibraryTypes.h"
#include "library/window/LibraryWindowActions.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QMenu;
class QQuickItem;

namespace brenlux {

class LibraryActivityHeatmap;
class LibraryModel;
class LibraryOverviewHeatmap;
class LibraryUndoToast;
class LibraryWorkspacesPresenter;
class PinnedReorderStack;
struct WidgetSettings;
class SettingsModel;
class Scheduler;

// What the library window's view reads: the selected page with its title, the sidebar rows,
// the Search button, the Overview and Recents pages' values, the undo toast of the newest
// pending removal and the room the page leaves below for it, all built from the library model
// and the settings at each change of either. The Overview's values, the Recents page's and the
// Pinned page's each have their own change signal, sent only when they changed, so that a
// change of one list leaves the views of the others alone. The view's buttons call the actions
// here, which go to the model.
class LibraryWindowPresenter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedPage READ selectedPage NOTIFY changed)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(QVariantList sidebarRows READ sidebarRows CONSTANT)
    Q_PROPERTY(bool searchAvailable READ searchAvailable NOTIFY changed)
    Q_PROPERTY(double bottomPadding READ bottomPadding NOTIFY changed)
    Q_PROPERTY(QObject* toast READ toastObject CONSTANT)
    Q_PROPERTY(bool toastShown READ toastShown NOTIFY changed)
    Q_PROPERTY(double toastLeftShift READ toastLeftShift NOTIFY changed)
    Q_PROPERTY(double toastPaddingBelow READ toastPaddingBelow NOTIFY changed)
    Q_PROPERTY(QVariantMap overview READ overview NOTIFY overviewChanged)
    Q_PROPERTY(QObject* heatmap READ heatmapObject CONSTANT)
    Q_PROPERTY(bool hasRecents READ hasRecents NOTIFY recentsChanged)
    Q_PROPERTY(int recentsCount READ recentsCount NOTIFY recentsChanged)
    Q_PROPERTY(QString recentsFilter READ recentsFilter NOTIFY recentsChanged)
    Q_PROPERTY(QVariantList recentSections READ recentSections NOTIFY recentsChanged)
    Q_PROPERTY(QStringList displayedRecentIDs READ displayedRecentIDs NOTIFY recentsChanged)
    Q_PROPERTY(QString clearSelection READ clearSelection NOTIFY recentsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY recentsChanged)
    Q_PROPERTY(QVariantList filters READ filters CONSTANT)
    Q_PROPERTY(QVariantList clearRanges READ clearRanges CONSTANT)
    Q_PROPERTY(QObject* animation READ animationObject CONSTANT)
    Q_PROPERTY(bool hasPins READ hasPins NOTIFY pinnedChanged)
    Q_PROPERTY(QString pinnedFilter READ pinnedFilter NOTIFY pinnedChanged)
    Q_PROPERTY(QVariantList pinnedRows READ pinnedRows NOTIFY pinnedChanged)
    Q_PROPERTY(QObject* pinnedStack READ pinnedStackObject CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(QVariantMap widgetsPage READ widgetsPage NOTIFY changed)
    Q_PROPERTY(QObject* workspaces READ workspacesObject CONSTANT)
    Q_PROPERTY(QVariantMap activityPage READ activityPage NOTIFY changed)
    Q_PROPERTY(QObject* activityHeatmap READ activityHeatmapObject CONSTANT)

public:
    // Whether the window's views are made when the presenter is (see setViewsShown).
    enum class Views { shown, notMade };
    LibraryWindowPresenter(LibraryModel& model, SettingsModel& settings, std::function<bool()> reduceMotion,
                           Scheduler& scheduler, Views views = Views::shown, QObject* parent = nullptr);
    ~LibraryWindowPresenter() override;

    // The image source of an app icon for the pages' rows (empty: the lettered tile).
    void setIconSource(std::function<QString(const AppListIcon&)> source);
    // Whether the window's views are made (from the start: yes). While they are not, a change of
    // the library leaves the pages as they were; they are brought up to date when shown again.
    void setViewsShown(bool shown);

    QString selectedPage() const;
    QString pageTitle() const;
    QVariantList sidebarRows() const;
    bool searchAvailable() const;
    double bottomPadding() const { return m_placement.pageBottomPadding; }
    LibraryUndoToast& toast() const { return *m_toast; }
    QObject* toastObject() const;
    bool toastShown() const { return m_placement.content.has_value(); }
    double toastLeftShift() const { return m_placement.leftShift; }
    double toastPaddingBelow() const { return m_placement.paddingBelow; }
    // The Overview's cards: { workspaces, pinned, recents, widgets, integrations (lists of rows,
    // each with an "id"), their counts, activity, ... }, made at each read (the model's actions
    // that it tells of may be set at any time).
    QVariantMap overview() const;
    QObject* heatmapObject() const;
    bool hasRecents() const;
    int recentsCount() const;
    QString recentsFilter() const;
    // The day sections with entries of the chosen kind, in display order: [{ id, title, count }].
    QVariantList recentSections() const;
    // The rows [first, last) of a day section (its "id"), each { id, title, name, source,
    // timeAgo, iconSource }; the page asks only for the rows it shows.
    Q_INVOKABLE QVariantList recentRows(const QString& section, int first, int last) const;
    QStringList displayedRecentIDs() const;
    QString clearSelection() const;
    bool canClear() const;
    QVariantList filters() const;
    QVariantList clearRanges() const;
    QObject* animationObject() const;
    bool hasPins() const;
    QString pinnedFilter() const;
    QVariantList pinnedRows() const { return m_pinnedRows; }
    // The pinned rows whose places (laid out by the pinned stack) reach into [top, bottom] of
    // the list, and the rows of `keep` wherever they stand, in list order; each row also has its
    // place: "top" and "rowHeight".
    Q_INVOKABLE QVariantList pinnedRowsWithin(double top, double bottom, const QStringList& keep) const;
    QObject* pinnedStackObject() const;
    PinnedReorderStack& pinnedStack() const { return *m_pinnedStack; }
    bool reduceMotion() const { return m_reduceMotion && m_reduceMotion(); }
    // { active: [{id, title, summary}], available: [{id, title, summary, comingSoon}],
    //   canUpdate, canConfigure, canCustomize, orderMode, hasCustomOrder }
    QVariantMap widgetsPage() const;
    // The Workspaces page.
    LibraryWorkspacesPresenter& workspaces() const { return *m_workspaces; }
    QObject* workspacesObject() const;
    // { hasActivity, historyAvailable, historyRange, historyTitle, stats: [{title, value}], heatmap: [[level]],
    //   months, breakdown, topApps, topWorkspaces, recentDays: [{id, title, time, tone}] }
    QVariantMap activityPage() const;
    QObject* activityHeatmapObject() const;
    LibraryActivityHeatmap& activityHeatmap() const { return *m_activityHeatmap; }

    // Shows a row's menu at a point of the screen and returns once it has closed.
    std::function<void(QMenu&, QPoint)> runMenu;

    // The sidebar and the toolbar.
    Q_INVOKABLE void selectPage(const QString& page);
    Q_INVOKABLE void openSearch();
    // The greeting of the hour now (the model's clock, local time).
    Q_INVOKABLE QString greeting() const;

    // The Overview page.
    Q_INVOKABLE void newWorkspace();
    Q_INVOKABLE void connectService();
    // Asks the app for another activity history length ("threeMonths", ...).
    Q_INVOKABLE void setHistory(const QString& range);
    // The time pill's menu of history lengths below `anchor` (null: at the pointer); the chosen
    // one goes to the app. Nothing while the length cannot change.
    Q_INVOKABLE void showHistoryMenu(QQuickItem* anchor);

    // The Recents page.
    Q_INVOKABLE void selectRecentsFilter(const QString& filter);
    Q_INVOKABLE void removeRecent(const QString& id);
    // Where the focus goes when the focused entry `id` is removed: { kind, id, filter }, or an
    // empty map for none (the sidebar takes it).
    Q_INVOKABLE QVariantMap focusAfterRemoval(const QString& id) const;
    Q_INVOKABLE void beginClear();
    Q_INVOKABLE void selectClearRange(const QString& range);
    Q_INVOKABLE void cancelClear();
    Q_INVOKABLE void confirmClear();
    // Whether a visible recent lies outside the selected range (false without one).
    Q_INVOKABLE bool recentsRemainOutsideSelection() const;
    // Opens the entry's menu at the pointer (`anchor` null) or below `anchor`, and carries out
    // the chosen entry; answers "remove" when the row must remove the entry, else empty.
    Q_INVOKABLE QString showRecentMenu(const QString& id, QQuickItem* anchor);
    Q_INVOKABLE void copyRecentURL(const QString& id);
    // The Pinned page.
    Q_INVOKABLE void selectPinnedFilter(const QString& filter);
    // The pin button: unpins, or pins a pending unpin again.
    Q_INVOKABLE void togglePin(const QString& id);
    Q_INVOKABLE void movePinnedToTop(const QString& id);
    // Moves the pin to `target` among the reorderable pins (Move Up and Move Down).
    Q_INVOKABLE void movePinned(const QString& id, int target);
    Q_INVOKABLE void openPinned(const QString& id);
    // Opens the pin's menu at the pointer (`anchor` null) or below `anchor` on its right, and
    // carries out the chosen entry; `focus` is the part of the row that held the focus ("info",
    // "more", "pin" or empty). Answers the part that takes the focus next ("pin"), else empty.
    Q_INVOKABLE QString showPinnedMenu(const QString& id, QQuickItem* anchor, const QString& focus);
    // The Widgets page: each action is one change of the settings' widgets.
    Q_INVOKABLE void addWidget(const QString& widget);
    Q_INVOKABLE void removeWidget(const QString& widget);
    Q_INVOKABLE void resetWidgetOrder();
    Q_INVOKABLE void moveWidget(const QString& widget, int index);
    Q_INVOKABLE void configureWidget(const QString& widget);
    Q_INVOKABLE void setCustomizingWidgetOrder(bool on);

    // The toast speaks itself as an accessibility event on `target` (the view's card).
    Q_INVOKABLE void announceOn(QObject* target);

signals:
    void changed();
    void overviewChanged();
    void recentsChanged();
    void pinnedChanged();

private:
    void update();
    bool canUpdateWidgets() const;
    void changeWidgets(bool animated, const std::function<bool(WidgetSettings&)>& change);
    QVariantMap recentRow(const LibraryRecentItem& item) const;
    void updateRecents();
    void updatePinned();
    const LibraryRecentItem* visibleRecent(const QString& id) const;

    // The page values, made once per change of the model or the settings.
    // The Overview's values at the last change, to tell whether they changed.
    QVariantMap m_overview;
    QVariantList m_recentSections;
    // The rows of each section of m_recentSections, by section id.
    QHash<QString, QVariantList> m_recentSectionRows;
    QString m_recentsFilter;
    QString m_clearSelection;
    bool m_canClear = false;
    QVariantList m_pinnedRows;
    QString m_pinnedFilter;
    bool m_hasPins = false;
    bool m_viewsShown = true;
    QStringList m_displayedRecentIDs;
    int m_recentsCount = 0;

    std::function<QString(const AppListIcon&)> iconSource;
    QPointer<LibraryModel> m_model;
    QPointer<SettingsModel> m_settings;
    std::function<bool()> m_reduceMotion;
    std::unique_ptr<LibraryUndoToast> m_toast;
    std::unique_ptr<LibraryOverviewHeatmap> m_heatmap;
    std::unique_ptr<LibraryActivityHeatmap> m_activityHeatmap;
    std::unique_ptr<PinnedReorderStack> m_pinnedStack;
    std::unique_ptr<LibraryWorkspacesPresenter> m_workspaces;
    LibraryUndoToastPlacement m_placement;
    std::optional<LibraryUndoAction> m_toastAction;
    QMetaObject::Connection m_modelConnection;
    QMetaObject::Connection m_settingsConnection;
};

} // namespace brenlux

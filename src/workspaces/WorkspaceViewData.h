#pragma once

#include "left_panel/LeftPanelModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace brenlux {

// What one showing of a workspace screen (the list, a workspace's details or app level, the
// new-workspace wizard) reads of the left panel model, as plain QML values, and the calls its
// controls make. It takes the model's current screen session when it gets the model and passes
// it with every call, so that the controls of a screen that has been replaced do nothing; once
// its session is no longer current it keeps what it showed last.
class WorkspaceViewData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY stateChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY stateChanged)
    // The list.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    // Details and app level.
    Q_PROPERTY(QVariantMap workspace READ workspace NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap app READ app NOTIFY stateChanged)
    Q_PROPERTY(bool showsNoResults READ showsNoResults NOTIFY stateChanged)
    Q_PROPERTY(QVariantList apps READ apps NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY rowsChanged)
    Q_PROPERTY(QString appCountText READ appCountText NOTIFY stateChanged)
    Q_PROPERTY(QString tabCountText READ tabCountText NOTIFY stateChanged)
    Q_PROPERTY(int hiddenTabs READ hiddenTabs NOTIFY stateChanged)
    Q_PROPERTY(bool appsCollapsed READ appsCollapsed NOTIFY stateChanged)
    Q_PROPERTY(bool tabsCollapsed READ tabsCollapsed NOTIFY stateChanged)
    // The wizard.
    Q_PROPERTY(QString step READ step NOTIFY stateChanged)
    Q_PROPERTY(QString draftName READ draftName NOTIFY stateChanged)
    Q_PROPERTY(QVariantList candidateApps READ candidateApps NOTIFY candidatesChanged)
    Q_PROPERTY(QVariantList candidateTabs READ candidateTabs NOTIFY candidatesChanged)
    Q_PROPERTY(QString candidateAppCountText READ candidateAppCountText NOTIFY candidatesChanged)
    Q_PROPERTY(QString candidateTabCountText READ candidateTabCountText NOTIFY candidatesChanged)
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY selectionChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList reviewApps READ reviewApps NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList reviewTabs READ reviewTabs NOTIFY selectionChanged)
    Q_PROPERTY(QString appSummary READ appSummary NOTIFY selectionChanged)
    Q_PROPERTY(QString tabSummary READ tabSummary NOTIFY selectionChanged)

public:
    explicit WorkspaceViewData(QObject* parent = nullptr);

    LeftPanelModel* model() const { return m_model; }
    void setModel(LeftPanelModel* model);
    const std::optional<LeftPanelScreenSession>& session() const { return m_session; }

    // How an app's icon becomes an image source for QML; set by whoever registers the views.
    static void setIconSource(std::function<QString(const std::optional<AppListIcon>&)> source);

    QString screen() const { return m_screen; }
    bool isCurrent() const;
    const QVariantList& cards() const { return m_cards; }
    const QVariantMap& workspace() const { return m_workspace; }
    const QVariantMap& app() const { return m_app; }
    bool showsNoResults() const { return m_showsNoResults; }
    const QVariantList& apps() const { return m_apps; }
    const QVariantList& tabs() const { return m_tabs; }
    QString appCountText() const { return m_appCountText; }
    QString tabCountText() const { return m_tabCountText; }
    int hiddenTabs() const { return m_hiddenTabs; }
    bool appsCollapsed() const { return m_appsCollapsed; }
    bool tabsCollapsed() const { return m_tabsCollapsed; }
    QString step() const { return m_step; }
    QString draftName() const { return m_draftName; }
    const QVariantList& candidateApps() const { return m_candidateApps; }
    const QVariantList& candidateTabs() const { return m_candidateTabs; }
    QString candidateAppCountText() const { return m_candidateAppCountText; }
    QString candidateTabCountText() const { return m_candidateTabCountText; }
    const QVariantMap& selected() const { return m_selected; }
    QString selectedText() const { return m_selectedText; }
    bool hasItems() const { return m_hasItems; }
    bool allSelected() const { return m_allSelected; }
    const QVariantList& reviewApps() const { return m_reviewApps; }
    const QVariantList& reviewTabs() const { return m_reviewTabs; }
    QString appSummary() const { return m_appSummary; }
    QString tabSummary() const { return m_tabSummary; }

    // The list: opens a card's workspace; Return on a focused card (whether the key was taken).
    Q_INVOKABLE void openWorkspace(const QString& id);
    Q_INVOKABLE bool returnOnCard(const QString& id);
    // Details: a group header (0 apps, 1 tabs), an app row, the more button, the header's back.
    Q_INVOKABLE void toggleGroup(int group);
    Q_INVOKABLE void openApp(const QString& id);
    Q_INVOKABLE void showAllTabs();
    Q_INVOKABLE void back();
    // The options button: its menu under `anchor`, then the rename or removal prompt.
    Q_INVOKABLE void showOptions(QQuickItem* anchor);
    // The wizard.
    Q_INVOKABLE void creationBack();
    Q_INVOKABLE void renameDraft(const QString& name);
    Q_INVOKABLE void requestKeyboardInput();
    Q_INVOKABLE void openStep(const QString& step);
    Q_INVOKABLE void editItems();
    Q_INVOKABLE void toggleCurrentSetupApp(const QString& id);
    Q_INVOKABLE void toggleDraftApp(const QString& id);
    Q_INVOKABLE void toggleDraftTab(const QString& id);
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void review();
    Q_INVOKABLE void create();

    static QString stepName(LeftPanelCreationStep step);

Q_SIGNALS:
    void modelChanged();
    void stateChanged();
    void cardsChanged();
    void rowsChanged();
    void candidatesChanged();
    void selectionChanged();

private:
    QObject* modelObject() const { return m_model; }
    void setModelObject(QObject* model) { setModel(qobject_cast<LeftPanelModel*>(model)); }
    void refresh();
    void readList(const LeftPanelDisplay& display);
    void readDetails(const LeftPanelWorkspace& workspace, const std::optional<LeftPanelWorkspace::App>& app);
    void readDetailsGroups(const LeftPanelWorkspaceDetailsDisplay& details);
    void readCreation(const LeftPanelCreationDisplay& creation);
    bool pushStep(LeftPanelCreationStep expected, LeftPanelCreationStep next);

    QPointer<LeftPanelModel> m_model;
    QMetaObject::Connection m_connection;
    std::optional<LeftPanelScreenSession> m_session;
    QString m_screen;
    QVariantList m_cards;
    QVariantMap m_workspace;
    QVariantMap m_app;
    bool m_showsNoResults = false;
    QVariantList m_apps;
    QVariantList m_tabs;
    QString m_appCountText;
    QString m_tabCountText;
    int m_hiddenTabs = 0;
    bool m_appsCollapsed = false;
    bool m_tabsCollapsed = false;
    QString m_step;
    QString m_draftName;
    QVariantList m_candidateApps;
    QVariantList m_candidateTabs;
    QString m_candidateAppCountText;
    QString m_candidateTabCountText;
    QVariantMap m_selected;
    QString m_selectedText;
    bool m_hasItems = false;
    bool m_allSelected = false;
    QVariantList m_reviewApps;
    QVariantList m_reviewTabs;
    QString m_appSummary;
    QString m_tabSummary;
    QList<LeftPanelWorkspace> m_listed;
};

} // namespace brenlux

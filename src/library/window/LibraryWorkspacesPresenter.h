#pragma once

#include "library/LibraryTypes.h"
#include "library/window/LibraryWorkspaceActions.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QMenu;
class QQuickItem;

namespace brenlux {

class LibraryModel;

// What the Workspaces page shows and does: one row per saved workspace (the active one first),
// collapsed, expanded or being edited, with the open draft's apps and tabs for the editor, all
// made again at each change of the library model. Every change goes through the page's
// `LibraryWorkspaceActions`. The calls that move the keyboard focus answer the object name of
// the control that takes it next (empty for none); a removal, answered later, tells it through
// `focusRequested`.
class LibraryWorkspacesPresenter final : public QObject {
    Q_OBJECT
    // { canCreate, rows: [{ id, name, countText, isActive, hasDetails, isExpanded, isEditing,
    //   strip: [{name, iconSource}], more, apps: [{name, iconSource}], tabs: [{id, title, domain,
    //   name, iconSource}], lastOpened, canOpen, editor }] } where `editor`, only while the row is
    //   being edited, is { apps: [{id, name, iconSource}], tabs: [{id, title, domain, name,
    //   iconSource}], appIDs, tabIDs, canSave, canAdd }.
    Q_PROPERTY(QVariantMap page READ page NOTIFY changed)

public:
    // Shows the workspace options menu under `anchor`, then asks before removing or renaming;
    // `remove` and `rename` hear a confirmed answer.
    using OptionsFlow = std::function<void(QQuickItem& anchor, const QString& name, std::function<void()> remove,
                                           std::function<void(const QString& name)> rename)>;
    // Shows a menu at a point of the screen and returns once it has closed.
    using MenuRunner = std::function<void(QMenu&, QPoint)>;

    LibraryWorkspacesPresenter(LibraryModel& model, std::function<bool()> reduceMotion, MenuRunner runMenu,
                               QObject* parent = nullptr);
    ~LibraryWorkspacesPresenter() override;

    void setIconSource(std::function<QString(const AppListIcon&)> source);
    // The window's removal question before an item leaves the draft (none removes nothing).
    void setRemovalRequest(WorkspaceItemRemovalRequest request);
    void setOptionsFlow(OptionsFlow flow);
    const LibraryWorkspaceActions& actions() const { return m_actions; }
    QVariantMap page() const { return m_page; }

    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE QString collapse(const QString& id, bool hadFocus);
    Q_INVOKABLE void open(const QString& id);
    Q_INVOKABLE QString beginEditing(const QString& id, bool hadFocus);
    Q_INVOKABLE QString cancelEditing(bool hadFocus);
    Q_INVOKABLE QString save(bool hadFocus);
    // `kind` is "app" or "tab".
    Q_INVOKABLE void moveItem(const QString& kind, const QString& id, int index);
    Q_INVOKABLE void requestRemoval(const QString& kind, const QString& id, bool hadFocus);
    // "Add Item": the apps, then the tabs the draft does not hold, below `anchor`.
    Q_INVOKABLE void showAddItemMenu(QQuickItem* anchor);
    // The row's options menu (not while the workspace is being edited).
    Q_INVOKABLE void showMenu(const QString& id, QQuickItem* anchor);

signals:
    void changed();
    void focusRequested(const QString& name);

private:
    void update();
    void makeActions();
    QVariantMap app(const LibraryApp& entry) const;
    QVariantMap tab(const LibraryTab& entry) const;
    QVariantMap editor(const LibraryWorkspaceDraft& draft) const;

    QPointer<LibraryModel> m_model;
    std::function<bool()> m_reduceMotion;
    MenuRunner m_runMenu;
    WorkspaceItemRemovalRequest m_removalRequest;
    OptionsFlow m_optionsFlow;
    std::function<QString(const AppListIcon&)> m_iconSource;
    LibraryWorkspaceActions m_actions;
    QVariantMap m_page;
    QMetaObject::Connection m_modelConnection;
};

} // namespace brenlux

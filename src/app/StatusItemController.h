#pragma once

#include "app/AppWindow.h"
#include "panels/PanelSide.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QIcon;

namespace brenlux {

class PanelCoordinator;
class WindowCoordinator;

// The three things the status menu can ask for.
struct StatusMenuRoutes {
    std::function<void(PanelSide)> togglePanel;
    std::function<void(AppWindow)> openWindow;
    std::function<void()> quit;

    // The routes over the two coordinators (held weakly) and the application's quit.
    static StatusMenuRoutes make(PanelCoordinator* panels, WindowCoordinator* windows);
};

namespace StatusMenuTag {
inline constexpr int toggleLeft = 1;
inline constexpr int toggleRight = 2;
inline constexpr int settings = 3;
inline constexpr int library = 4;
inline constexpr int quit = 5;
inline constexpr int update = 9001;
inline constexpr int updateSeparator = 9002;
} // namespace StatusMenuTag

// Turns a menu item's tag into a route call; unknown tags do nothing.
class StatusMenuDispatcher final : public QObject {
    Q_OBJECT

public:
    explicit StatusMenuDispatcher(StatusMenuRoutes routes, QObject* parent = nullptr);
    void performMenuItem(int tag) const;

    StatusMenuRoutes routes;
};

// The app's tray icon and its menu: toggles the side panels, opens the settings and library
// windows, quits, and offers an available update (first item, a dot on the icon, a tooltip).
class StatusItemController final : public QObject {
    Q_OBJECT

public:
    StatusItemController(PanelCoordinator* panels, WindowCoordinator* windows, QObject* parent = nullptr);
    ~StatusItemController() override;

    // Builds the fixed menu; `extraItems` go between "Library…" and "Quit Brenlux".
    static std::unique_ptr<QMenu> makeStatusMenu(StatusMenuDispatcher& dispatcher, const QList<QAction*>& extraItems);

    void setAvailableUpdate(const std::optional<QString>& version, std::function<void()> install);
    void syncUpdateMenuItem(const std::optional<QString>& version, QMenu& menu);
    void setUpdateDotVisible(bool visible);
    void updateFromMenu();
    void showOnboardingPreview();
    void setVisible(bool visible);

    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    QMenu* menu() const { return m_menu.get(); }
    StatusMenuDispatcher& dispatcher() { return m_dispatcher; }
    bool isUpdateDotVisible() const { return m_updateDotVisible; }

    // The tray glyph, with or without the update dot.
    static QIcon makeIcon(bool withDot);

    std::function<void()> installUpdate;
    std::function<void()> showOnboarding;

private:
    QPointer<PanelCoordinator> m_panels;
    QPointer<WindowCoordinator> m_windows;
    StatusMenuDispatcher m_dispatcher;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    bool m_updateDotVisible = false;
};

} // namespace brenlux

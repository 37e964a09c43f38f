#include "app/StatusItemController.h"

#include "app/WindowCoordinator.h"
#include "core/Log.h"
#include "panels/PanelCoordinator.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace brenlux {

BRENLUX_LOG(lcStatusItem, "app")

namespace {


QAction* addRouteItem(QMenu& menu, const QString& title, int tag, StatusMenuDispatcher& dispatcher)
{
    QAction* action = menu.addAction(title);
    action->setData(tag);
    QPointer<StatusMenuDispatcher> target(&dispatcher);
    QObject::connect(action, &QAction::triggered, &dispatcher, [target, action] {
        if (target) {
            target->performMenuItem(action->data().toInt());
        }
    });
    return action;
}

QAction* findTagged(const QMenu& menu, int tag)
{
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == tag) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

StatusMenuRoutes StatusMenuRoutes::make(PanelCoordinator* panels, WindowCoordinator* windows)
{
    QPointer<PanelCoordinator> weakPanels(panels);
    QPointer<WindowCoordinator> weakWindows(windows);
    StatusMenuRoutes routes;
    routes.togglePanel = [weakPanels](PanelSide side) {
        if (weakPanels) {
            weakPanels->toggle(side);
        }
    };
    routes.openWindow = [weakWindows](AppWindow window) {
        if (weakWindows) {
            weakWindows->open(window, false);
        }
    };
    routes.quit = [] { QCoreApplication::quit(); };
    return routes;
}

StatusMenuDispatcher::StatusMenuDispatcher(StatusMenuRoutes routes, QObject* parent)
    : QObject(parent)
    , routes(std::move(routes))
{
}

void StatusMenuDispatcher::performMenuItem(int tag) const
{
    switch (tag) {
    case StatusMenuTag::toggleLeft:
        if (routes.togglePanel) {
            routes.togglePanel(PanelSide::left);
        }
        break;
    case StatusMenuTag::toggleRight:
        if (routes.togglePanel) {
            routes.togglePanel(PanelSide::right);
        }
        break;
    case StatusMenuTag::settings:
        if (routes.openWindow) {
            routes.openWindow(AppWindow::settings);
        }
        break;
    case StatusMenuTag::library:
        if (routes.openWindow) {
            routes.openWindow(AppWindow::library);
        }
        break;
    case StatusMenuTag::quit:
        if (routes.quit) {
            routes.quit();
        }
        break;
    default:
        break;
    }
}

StatusItemController::StatusItemController(PanelCoordinator* panels, WindowCoordinator* windows, QObject* parent)
    : QObject(parent)
    , m_panels(panels)
    , m_windows(windows)
    , m_dispatcher(StatusMenuRoutes::make(panels, windows))
{
    m_statusItem = std::make_unique<QSystemTrayIcon>();
    m_statusItem->setIcon(makeIcon(false));
    // The icon's name for people and assistive technology while no update is offered.
    m_statusItem->setToolTip(QStringLiteral("Brenlux"));
    m_menu = makeStatusMenu(m_dispatcher, {});
    m_statusItem->setContextMenu(m_menu.get());
    // A plain click opens the same menu, as the right button does.
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_menu) {
            m_menu->popup(QCursor::pos());
        }
    });
    m_statusItem->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Nothing else shows that the app runs: say how to reach it.
        qCInfo(lcStatusItem) << "no system tray yet: the tray icon appears when a tray starts; "
                                "starting Brenlux again opens Settings";
    }
}

StatusItemController::~StatusItemController()
{
    if (m_statusItem) {
        m_statusItem->setContextMenu(nullptr);
    }
}

std::unique_ptr<QMenu> StatusItemController::makeStatusMenu(StatusMenuDispatcher& dispatcher,
                                                            const QList<QAction*>& extraItems)
{
    auto menu = std::make_unique<QMenu>();
    addRouteItem(*menu, tr("Toggle Left Panel"), StatusMenuTag::toggleLeft, dispatcher);
    addRouteItem(*menu, tr("Toggle Right Panel"), StatusMenuTag::toggleRight, dispatcher);
    menu->addSeparator();
    addRouteItem(*menu, tr("Settings…"), StatusMenuTag::settings, dispatcher)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addRouteItem(*menu, tr("Library…"), StatusMenuTag::library, dispatcher);
    if (!extraItems.isEmpty()) {
        menu->addSeparator();
        menu->addActions(extraItems);
    }
    menu->addSeparator();
    addRouteItem(*menu, tr("Quit Brenlux"), StatusMenuTag::quit, dispatcher)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return menu;
}

void StatusItemController::setAvailableUpdate(const std::optional<QString>& version, std::function<void()> install)
{
    installUpdate = std::move(install);
    if (m_menu) {
        syncUpdateMenuItem(version, *m_menu);
    }
    setUpdateDotVisible(version.has_value());
    m_statusItem->setToolTip(version ? tr("Brenlux %1 is available").arg(*version)
                                     : QStringLiteral("Brenlux"));
}

void StatusItemController::syncUpdateMenuItem(const std::optional<QString>& version, QMenu& menu)
{
    QAction* item = findTagged(menu, StatusMenuTag::update);
    if (version) {
        const QString title = tr("Update to Brenlux %1…").arg(*version);
        if (item != nullptr) {
            item->setText(title);
            return;
        }
        const QList<QAction*> existing = menu.actions();
        QAction* first = existing.isEmpty() ? nullptr : existing.first();
        auto* update = new QAction(title, &menu);
        update->setData(StatusMenuTag::update);
        QPointer<StatusItemController> self(this);
        connect(update, &QAction::triggered, this, [self] {
            if (self) {
                self->updateFromMenu();
            }
        });
        auto* separator = new QAction(&menu);
        separator->setSeparator(true);
        separator->setData(StatusMenuTag::updateSeparator);
        menu.insertAction(first, separator);
        menu.insertAction(separator, update);
        return;
    }
    for (const int tag : {StatusMenuTag::update, StatusMenuTag::updateSeparator}) {
        if (QAction* tagged = findTagged(menu, tag)) {
            menu.removeAction(tagged);
            tagged->deleteLater();
        }
    }
}

void StatusItemController::setUpdateDotVisible(bool visible)
{
    if (visible == m_updateDotVisible) {
        return;
    }
    m_updateDotVisible = visible;
    m_statusItem->setIcon(makeIcon(visible));
}

void StatusItemController::updateFromMenu()
{
    if (installUpdate) {
        installUpdate();
    }
}

void StatusItemController::showOnboardingPreview()
{
    if (showOnboarding) {
        showOnboarding();
    }
}

void StatusItemController::setVisible(bool visible)
{
    m_statusItem->setVisible(visible);
}

QIcon StatusItemController::makeIcon(bool withDot)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = size / 22.0;
        // A rounded rectangle split in three columns: the two side panels and the screen. A
        // dark halo under the light strokes keeps it visible on light and dark trays alike.
        const QRectF frame(2.5 * unit, 5 * unit, 17 * unit, 12 * unit);
        const qreal third = frame.width() / 3.0;
        const std::pair<QColor, qreal> strokes[] {{QColor(0x20, 0x20, 0x24, 0xc0), 3.0 * unit},
                                                  {QColor(0xf2, 0xf2, 0xf4), 1.5 * unit}};
        for (const auto& [color, width] : strokes) {
            painter.setPen(QPen(color, width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame, 2.5 * unit, 2.5 * unit);
            painter.drawLine(QPointF(frame.left() + third, frame.top()), QPointF(frame.left() + third, frame.bottom()));
            painter.drawLine(QPointF(frame.left() + 2 * third, frame.top()),
                             QPointF(frame.left() + 2 * third, frame.bottom()));
        }
        if (withDot) {
            // A 6-point dot, 2 points in from the top and right edges (scaled with the icon).
            const qreal dot = 6 * unit;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x0a, 0x84, 0xff));
            painter.drawEllipse(QRectF(size - 2 * unit - dot, 2 * unit, dot, dot));
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace brenlux

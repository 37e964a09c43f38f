#include "app/AppWindowPresenter.h"

#include "services/login/LaunchAtLoginController.h"
#include "panels/ReduceMotionSource.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsServices.h"
#include "settings/SettingsViews.h"
#include "panels/ForcedAppearance.h"
#include "ui/WindowAppearance.h"
#include "workspaces/WorkspaceRemovalPrompt.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace brenlux {

AppWindowPresenter::AppWindowPresenter(SettingsModel* settings, ReduceMotionSource* reduceMotionSource,
                                       SettingsServices* settingsServices, std::function<bool()> libraryReduceMotion,
                                       QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_libraryReduceMotion(std::move(libraryReduceMotion))
    , m_reduceMotionSource(reduceMotionSource)
    , m_settingsServices(settingsServices)
{
}

AppWindowPresenter::~AppWindowPresenter() = default;

void AppWindowPresenter::setLibraryRemovalPrompt(std::unique_ptr<WorkspaceRemovalPrompt> prompt)
{
    m_libraryRemovalPrompt = std::move(prompt);
    if (m_libraryRemovalPrompt) {
        m_libraryRemovalPrompt->window = existingWindow(AppWindow::library);
    }
}

QQuickWindow* AppWindowPresenter::existingWindow(AppWindow window) const
{
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

std::optional<AppWindow> AppWindowPresenter::windowKind(const QWindow* window) const
{
    for (const auto& [kind, made] : m_windows) {
        if (made.get() == window) {
            return kind;
        }
    }
    return std::nullopt;
}

QQuickWindow* AppWindowPresenter::makeWindow(AppWindow window)
{
    if (QQuickWindow* existing = existingWindow(window)) {
        return existing;
    }
    auto made = window == AppWindow::library ? makeLibraryWindow() : makeSettingsWindow();
    prepare(*made, window);
    QQuickWindow* result = made.get();
    m_windows.emplace(window, std::move(made));
    if (window == AppWindow::library && m_libraryRemovalPrompt) {
        m_libraryRemovalPrompt->window = result;
    }
    if (onWindowMade) {
        onWindowMade(window, result);
    }
    return result;
}

void AppWindowPresenter::prepare(QQuickWindow& window, AppWindow kind)
{
    window.setTitle(windowTitle(kind));
    // Both windows draw dark, on the catalog's window background.
    forceDarkAppearance(window);
    WindowAppearance* appearance = WindowAppearance::of(&window);
    const auto paintBackground = [&window, appearance] {
        window.setColor(appearance->color(QStringLiteral("Window Background")));
    };
    paintBackground();
    connect(appearance, &WindowAppearance::changed, &window, paintBackground);
    window.setMinimumSize(kMinimumSize);
    if (m_reduceMotionSource) {
        ReduceMotionRoot::install(&window, m_reduceMotionSource);
    }
    QPointer<QQuickWindow> guard(&window);
    connect(&window, &QWindow::activeChanged, this, [this, guard, kind] {
        if (!guard) {
            return;
        }
        if (guard->isActive()) {
            windowDidBecomeKey(kind);
        } else {
            windowDidResignKey(kind);
        }
    });
    // A closed window is hidden, never deleted: the next open shows the same window.
    window.installEventFilter(this);
}

bool AppWindowPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (const auto kind = windowKind(window)) {
            windowWillClose(*kind, window);
        }
    } else if (event->type() == QEvent::Expose) {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        const auto kind = windowKind(window);
        if (kind && window->isExposed() && m_comingBack.erase(*kind) > 0) {
            // Back on screen, it took the focus it was asked for; the window asked for after it
            // comes forward again.
            QQuickWindow* front = m_frontWindow.data();
            if (front != nullptr && front != window && front->isVisible()) {
                front->raise();
                front->requestActivate();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<QQuickWindow> AppWindowPresenter::makeSettingsWindow()
{
    // The settings pages become this window's content when they are built.
    return brenlux::makeSettingsWindow();
}

QSize AppWindowPresenter::librarySize(std::optional<QSize> availableSize)
{
    if (!availableSize) {
        return {840, 795};
    }
    return {std::max(std::min(availableSize->width(), 840), 700), std::max(std::min(availableSize->height(), 795), 420)};
}

std::unique_ptr<QQuickWindow> AppWindowPresenter::makeLibraryWindow()
{
    auto window = std::make_unique<QQuickWindow>();
    std::optional<QSize> available;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        available = screen->availableSize();
    }
    window->resize(librarySize(available));
    // Like the settings view, the library view runs to the window's top edge and draws its own
    // frame; the window keeps its title for task bars.
    window->setFlag(Qt::FramelessWindowHint);
    // The library view becomes this window's content when it is built.
    return window;
}

void AppWindowPresenter::setViews(AppWindow kind, Views views)
{
    m_views[kind] = std::move(views);
    m_viewsMade.erase(kind);
    QQuickWindow* window = existingWindow(kind);
    if (window != nullptr && window->isVisible()) {
        makeViews(kind, *window);
    }
}

void AppWindowPresenter::makeViews(AppWindow kind, QQuickWindow& window)
{
    const auto views = m_views.find(kind);
    if (views == m_views.end() || m_viewsMade.count(kind) > 0) {
        return;
    }
    m_viewsMade.insert(kind);
    if (views->second.make) {
        views->second.make(window);
    }
}

void AppWindowPresenter::dropViewsOfClosed(AppWindow kind)
{
    const QQuickWindow* window = existingWindow(kind);
    const auto views = m_views.find(kind);
    // Opened again before this ran: the views stay.
    if (window == nullptr || window->isVisible() || views == m_views.end() || m_viewsMade.count(kind) == 0) {
        return;
    }
    m_viewsMade.erase(kind);
    if (views->second.drop) {
        views->second.drop();
    }
    if (onViewsDropped) {
        onViewsDropped(kind);
    }
}

void AppWindowPresenter::showWindow(AppWindow kind)
{
    QQuickWindow* window = makeWindow(kind);
    makeViews(kind, *window);
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    window->requestActivate();
    m_frontWindow = window;
    QPointer<QQuickWindow> guard(window);
    QTimer::singleShot(0, this, [this, guard] { clearInitialFocus(guard.data()); });
}

void AppWindowPresenter::clearInitialFocus(QQuickWindow* window)
{
    if (window == nullptr) {
        return;
    }
    // The root item takes the focus, so no field of the page starts focused.
    window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
}

void AppWindowPresenter::focusWindow(AppWindow kind)
{
    QQuickWindow* window = makeWindow(kind);
    makeViews(kind, *window);
    if (window->windowStates().testFlag(Qt::WindowMinimized)) {
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        m_comingBack.insert(kind);
    }
    window->show();
    window->raise();
    window->requestActivate();
    m_frontWindow = window;
}

void AppWindowPresenter::windowDidBecomeKey(AppWindow kind)
{
    if (kind != AppWindow::settings || !m_settingsServices) {
        return;
    }
    if (LaunchAtLoginController* launchAtLogin = m_settingsServices->launchAtLogin()) {
        launchAtLogin->refresh();
    }
}

void AppWindowPresenter::windowDidResignKey(AppWindow kind)
{
    if (kind == AppWindow::settings) {
        stopShortcutRecording();
    }
}

void AppWindowPresenter::stopShortcutRecording()
{
    if (!m_settingsServices) {
        return;
    }
    ShortcutRecorder& recorder = m_settingsServices->shortcutRecorder();
    if (recorder.isRecording()) {
        recorder.stopRecording();
    }
}

void AppWindowPresenter::windowWillClose(AppWindow kind, QQuickWindow* window)
{
    m_comingBack.erase(kind);
    clearInitialFocus(window);
    if (kind == AppWindow::settings) {
        stopShortcutRecording();
    }
    // Closing the library window also drops its workspace draft and Clear Recents selection,
    // once the library model exists.
    if (onClose) {
        onClose(kind);
    }
    // Once the close has gone through and the window is hidden.
    QTimer::singleShot(0, this, [this, kind] { dropViewsOfClosed(kind); });
}

} // namespace brenlux

#include "settings/SettingsHarness.h"

#include "services/login/LaunchAtLoginController.h"
#include "services/login/LoginItemService.h"
#include "core/Scheduler.h"
#include "panels/PanelContent.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsPersistence.h"
#include "preferences/SettingsServices.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "settings/SettingsPresenter.h"
#include "settings/SettingsViews.h"
#include "support/TestEnvironment.h"
#include "panels/ForcedAppearance.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace brenlux::test {

SettingsHarness::SettingsHarness(const QString& folder, bool attachSaver, bool showView)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    m_store = std::make_unique<UserDefaultsPreferenceStore>(defaultsPath());
    m_preferences = std::make_unique<AppPreferences>(*m_store);
    auto service = std::make_shared<XdgAutostartLoginItemService>(
        autostartFolder(), QStringLiteral("org.brenlux.Brenlux"), QStringList {QStringLiteral("/usr/bin/brenlux")});
    m_launchAtLogin = std::make_unique<LaunchAtLoginController>(service, LaunchAtLoginController::kOperationTimeout,
                                                                QtScheduler::shared());
    m_launchAtLogin->refresh();
    m_recorder = std::make_unique<ShortcutRecorder>();
    m_services = std::make_unique<SettingsServices>(*m_preferences, m_launchAtLogin.get(), *m_recorder);
    m_model = std::make_unique<SettingsModel>();
    m_model->setCalendar(CalendarSettings::standard());
    m_model->setAIUsage(AIUsageSettings::standard());
    SettingsSaver::applyStandardSections(*m_model);
    if (attachSaver) {
        m_saver = std::make_unique<SettingsSaver>(*m_store);
        m_saver->attach(*m_model);
    }
    m_presenter = std::make_unique<SettingsPresenter>(*m_model, m_services.get());
    m_presenter->openUrl = [](const QUrl&) {};

    m_engine = std::make_unique<QQmlEngine>();
    m_window = makeSettingsWindow();
    forceDarkAppearance(*m_window);
    if (!showView) {
        return;
    }
    m_content = hostSettingsWindowView(*m_window, *m_engine, *m_presenter);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        qWarning("the settings window was never exposed");
    }
    settle();
}

SettingsHarness::~SettingsHarness()
{
    m_content.reset();
    m_window.reset();
}

QQuickItem* SettingsHarness::view() const
{
    return m_content ? m_content->item() : nullptr;
}

QString SettingsHarness::error() const
{
    return m_content ? m_content->errorText() : QString();
}

QString SettingsHarness::defaultsPath() const
{
    return m_folder + QStringLiteral("/defaults.json");
}

QString SettingsHarness::autostartFolder() const
{
    return m_folder + QStringLiteral("/autostart");
}

QVariantMap SettingsHarness::storedDefaults() const
{
    QFile file(defaultsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return UserDefaultsPreferenceStore::decode(file.readAll()).value_or(QVariantMap());
}

bool SettingsHarness::showPage(const QString& page)
{
    m_presenter->selectPage(page);
    return waitUntil([&] {
        QQuickItem* loader = find(QStringLiteral("settingsPage"));
        auto* shown = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
        return shown != nullptr && shown->isVisible() && m_presenter->selectedPage() == page;
    });
}

QQuickItem* SettingsHarness::find(const QString& objectName) const
{
    QList<QQuickItem*> pending {m_window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == objectName) {
            return item;
        }
        pending.append(item->childItems());
    }
    return nullptr;
}

void SettingsHarness::click(QQuickItem* item)
{
    if (item == nullptr) {
        return;
    }
    // Scrolls the page so that the item is in view, as a person would.
    if (QQuickItem* scroller = find(QStringLiteral("settingsScroller"))) {
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        if (content != nullptr && content->isAncestorOf(item)) {
            const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal contentY = scroller->property("contentY").toReal();
            const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
            if (top < contentY + 72 || top + item->height() > contentY + scroller->height() - 12) {
                scroller->setProperty("contentY", std::clamp(top - 120, 0.0, maximum));
                settle();
            }
        }
    }
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre);
    settle();
}

void SettingsHarness::settle()
{
    QCoreApplication::processEvents();
    QTest::qWait(20);
}

QImage SettingsHarness::grab() const
{
    return m_window->grabWindow();
}

} // namespace brenlux::test

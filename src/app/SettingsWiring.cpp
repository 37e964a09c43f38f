#include "app/SettingsWiring.h"

#include "app/AppWindowPresenter.h"
#include "core/Log.h"
#include "panels/PanelContent.h"
#include "platform/xdg/DesktopEntryIndex.h"
#include "settings/PatientAppsPicker.h"
#include "settings/SettingsPresenter.h"
#include "settings/SettingsViews.h"

#include <QQuickWindow>

namespace brenlux {

BRENLUX_LOG(lcSettingsWindow, "settings-window")

namespace {

// The installed applications of the desktop entries: those a menu would show.
class DesktopEntryListing final : public InstalledAppsListing {
public:
    explicit DesktopEntryListing(DesktopEntryIndex& index)
        : m_index(&index)
    {
    }

    std::vector<InstalledAppChoice> installedApps() const override
    {
        std::vector<InstalledAppChoice> apps;
        if (!m_index) {
            return apps;
        }
        for (const DesktopEntry& entry : m_index->entries()) {
            if (entry.type == QLatin1String("Application") && !entry.noDisplay && !entry.hidden) {
                apps.push_back(choice(entry));
            }
        }
        return apps;
    }

    std::optional<InstalledAppChoice> installedApp(const QString& id) const override
    {
        if (!m_index) {
            return std::nullopt;
        }
        const auto entry = m_index->entry(id);
        return entry ? std::optional(choice(*entry)) : std::nullopt;
    }

private:
    static InstalledAppChoice choice(const DesktopEntry& entry) { return {entry.id, entry.name, entry.icon}; }

    QPointer<DesktopEntryIndex> m_index;
};

} // namespace

SettingsWiring::SettingsWiring(SettingsModel& model, SettingsServices& services, QQmlEngine& engine)
    : m_engine(engine)
    , m_presenter(std::make_unique<SettingsPresenter>(model, &services))
{
}

SettingsWiring::~SettingsWiring() = default;

void SettingsWiring::setShortcutController(PanelShortcutController& controller)
{
    m_presenter->setShortcutController(&controller);
}

void SettingsWiring::listApplications(DesktopEntryIndex& index, const QString& ownIdentifier)
{
    PatientAppsPicker* picker = m_presenter->patientAppsPicker();
    if (picker == nullptr) {
        return;
    }
    picker->ownIdentifier = ownIdentifier;
    picker->setListing(std::make_shared<DesktopEntryListing>(index));
    QObject::connect(&index, &DesktopEntryIndex::changed, picker, &PatientAppsPicker::changed);
    QObject::connect(&index, &DesktopEntryIndex::changed, picker, &PatientAppsPicker::pickerChanged);
}

void SettingsWiring::hostIn(AppWindowPresenter& windows)
{
    if (QQuickWindow* made = windows.existingWindow(AppWindow::settings)) {
        host(*made);
    }
    auto earlier = std::move(windows.onWindowMade);
    windows.onWindowMade = [this, earlier = std::move(earlier)](AppWindow kind, QQuickWindow* window) {
        if (earlier) {
            earlier(kind, window);
        }
        if (kind == AppWindow::settings && window != nullptr) {
            host(*window);
        }
    };
}

void SettingsWiring::host(QQuickWindow& window)
{
    m_content = hostSettingsWindowView(window, m_engine, *m_presenter);
    if (!m_content->errorText().isEmpty()) {
        qCWarning(lcSettingsWindow) << "the settings view could not be made:" << m_content->errorText();
    }
}

} // namespace brenlux
